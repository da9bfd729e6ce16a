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

std::string withoutControls(std::string_view text, std::string_view kept)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // C1 controls, as UTF-8 writes them: C2 80 to C2 9F.
        if (c == 0xC2 && i + 1 < text.size()
            && (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80) {
            out.push_back('?');
            ++i;
        } else if ((c < 0x20 || c == 0x7F) && kept.find(text[i]) == std::string_view::npos) {
            out.push_back('?');
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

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

// "--help", "--help COMMAND" and "--version": their exit status, or nothing
// when the first argument is not one of them.
std::optional<int> runSuiteOption(
    const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const std::string &first = args.front();
    if (first == "--help" || first == "-h" || first == "help") {
        if (args.size() == 1)
            return writeResult(helpText(), out, err);
        const std::optional<std::string> help = commandHelpText(args[1]);
        if (!help || args.size() > 2) {
            err << withoutControls(help ? "help takes one command" : "unknown command " + args[1])
                << "\n";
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
    return std::nullopt;
}

} // namespace

int runCli(
    const std::vector<std::string> &args, std::ostream &out, std::ostream &err, bool outIsTerminal)
{
    return runCommands(commands(), args, out, err, outIsTerminal);
}

int runCommands(const std::vector<Command> &commands, const std::vector<std::string> &args,
    std::ostream &out, std::ostream &err, bool outIsTerminal)
{
    if (args.empty()) {
        err << "usage: tallimar-cli COMMAND [OPTIONS] (tallimar-cli --help lists the commands)\n";
        return 2;
    }
    if (const std::optional<int> status = runSuiteOption(args, out, err))
        return *status;
    const Command *command = findCommand(commands, args.front());
    if (!command) {
        err << withoutControls("unknown command " + args.front()) << "\n";
        return 2;
    }
    // "COMMAND --help" is that command's help.
    if (args.size() == 2 && (args[1] == "--help" || args[1] == "-h"))
        if (const std::optional<std::string> help = commandHelpText(command->name))
            return writeResult(*help, out, err);
    std::string text;
    bool asMade = false;
    try {
        const Args parsed({ args.begin() + 1, args.end() }, command->valueOptions,
            command->repeatable, command->flags, command->positionals);
        asMade = parsed.format() == Format::Csv || parsed.format() == Format::Xlsx;
        if (parsed.format() == Format::Xlsx && outIsTerminal)
            throw UsageError("--format xlsx writes a spreadsheet file: send standard output to a "
                             "file (tallimar-cli ... --format xlsx > table.xlsx)");
        // Nothing reaches standard output unless the whole result was made.
        text = command->run(parsed);
    } catch (const UsageError &error) {
        // One line, whatever the argument it names holds.
        err << withoutControls(error.what()) << "\n";
        return 2;
    } catch (const Refusal &refusal) {
        err << withoutControls(refusal.text.empty() ? messageText(refusal.message) : refusal.text)
            << "\n";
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
    // Texts from files reach the terminal without control characters; the
    // grid keeps its tabs and line ends, the report its page breaks, csv is
    // left as its quoting has it and a workbook as its bytes are.
    return writeResult(asMade ? text : withoutControls(text, "\t\n\f"), out, err);
}

} // namespace tallimar::cli
