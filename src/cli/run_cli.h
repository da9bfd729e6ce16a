// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole of tallimar-cli as one call: the words after the program name
// in, the exit status out (0 printed, 1 refused with a catalogue message,
// 2 usage error or output that cannot be written, 3 internal error). The
// result goes to out only when it was made whole; every explanation goes
// to err as one line.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tallimar::cli {

struct Command;

// The text with every C0 and C1 control character but those kept written as
// "?" (what reaches a terminal from a file or an echoed argument).
std::string withoutControls(std::string_view text, std::string_view kept = {});

// outIsTerminal: out is a terminal, which a workbook (--format xlsx) is
// never written to.
int runCli(const std::vector<std::string> &args, std::ostream &out, std::ostream &err,
    bool outIsTerminal = false);
// The same over a list of commands of its own.
int runCommands(const std::vector<Command> &commands, const std::vector<std::string> &args,
    std::ostream &out, std::ostream &err, bool outIsTerminal = false);

} // namespace tallimar::cli
