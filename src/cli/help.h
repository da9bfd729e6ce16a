// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What tallimar-cli says about itself: --help (-h, help) lists the commands
// with their options, help COMMAND one command, --version the version.

#include <optional>
#include <string>
#include <vector>

namespace tallimar::cli {

struct CommandHelp
{
    const char *name;
    // The command and its options, as the usage line shows them.
    const char *synopsis;
    // What it does, and its defaults; lines of at most 72 characters.
    const char *summary;
};

const std::vector<CommandHelp> &commandHelp();

// The whole help text, ending with a line end.
std::string helpText();
// One command's help, or nothing when there is no such command.
std::optional<std::string> commandHelpText(const std::string &name);
// "tallimar-cli VERSION".
std::string versionText();

} // namespace tallimar::cli
