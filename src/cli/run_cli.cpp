// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/run_cli.h"

#include "cli/commands.h"
#include "cli/help.h"
#include "core/common/messages.h"
#include "core/common/money.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>

namespace tallimar::cli {

namespace {

const Command *findCommand(const std::vector<Command> &commands, const std::string &name)
{
    for (const Command &command : commands)
        if (name == command.name)
            return &command;
    return nullptr;
}

// The text of a finished result; a failed or short write is a usage error.
int writeResult(const std::string &text, std::ostream &out, std::ostream &err)
{
    errno = 0;
    out << text;
    out.flush();
    if (out)
        return 0;
    const int cause = errno;
    err << "cannot write standard output"
        << (cause != 0 ? std::string(": ") + std::strerror(cause) : std::string()) << "\n";
    return 2;
}

int internalError(std::ostream &err, const char *what)
{
    err << "internal error: " << what << "\n";
    return 3;
}

} // namespace

int runCli(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    return runCommands(commands(), args, out, err);
}

int runCommands(const std::vector<Command> &commands, const std::vector<std::string> &args,
    std::ostream &out, std::ostream &err)
{
    if (args.empty()) {
        err << "usage: tallimar-cli COMMAND [OPTIONS] (tallimar-cli --help lists the commands)\n";
        return 2;
    }
    const std::string &first = args.front();
    if (first == "--help" || first == "-h" || first == "help") {
        if (args.size() == 1)
            return writeResult(helpText(), out, err);
        const std::optional<std::string> help = commandHelpText(args[1]);
        if (!help || args.size() > 2) {
            err << (help ? "help takes one command" : "unknown command " + args[1]) << "\n";
            return 2;
        }
        return writeResult(*help, out, err);
    }
    if (first == "--version") {
        if (args.size() > 1) {
            err << "--version takes no arguments\n";
            return 2;
        }
        return writeResult(versionText(), out, err);
    }
    const Command *command = findCommand(commands, first);
    if (!command) {
        err << "unknown command " << args.front() << "\n";
        return 2;
    }
    // "COMMAND --help" is that command's help.
    if (args.size() == 2 && (args[1] == "--help" || args[1] == "-h"))
        if (const std::optional<std::string> help = commandHelpText(command->name))
            return writeResult(*help, out, err);
    std::string text;
    try {
        const Args parsed({ args.begin() + 1, args.end() }, command->valueOptions,
            command->repeatable, command->flags, command->positionals);
        // Nothing reaches standard output unless the whole result was made.
        text = command->run(parsed);
    } catch (const UsageError &error) {
        err << error.what() << "\n";
        return 2;
    } catch (const Refusal &refusal) {
        err << (refusal.text.empty() ? messageText(refusal.message) : refusal.text) << "\n";
        return 1;
    } catch (const MoneyOverflow &) {
        // An amount out of the money range that an engine did not catch is
        // still refused as the desktop program refuses it.
        err << messageText(Message::WrongEntry) << "\n";
        return 1;
    } catch (const std::exception &error) {
        // Anything else is a bug (an index out of range, a broken
        // invariant), never a refusal of the input.
        return internalError(err, error.what());
    } catch (...) {
        return internalError(err, "unknown exception");
    }
    return writeResult(text, out, err);
}

} // namespace tallimar::cli
