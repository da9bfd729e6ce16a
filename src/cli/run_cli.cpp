#include "cli/run_cli.h"

#include "cli/commands.h"
#include "core/common/messages.h"
#include "core/common/money.h"

#include <cerrno>
#include <cstring>
#include <exception>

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
        err << "usage: tallimar-cli COMMAND [OPTIONS]\n";
        return 2;
    }
    const Command *command = findCommand(commands, args.front());
    if (!command) {
        err << "unknown command " << args.front() << "\n";
        return 2;
    }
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
