// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file named on the desktop program's command line (or by the file
// manager): why it cannot be opened, said before any window shows, or
// nothing when it can. No Qt here.

#include <optional>
#include <string>

namespace tallimar {

// Names the file and says why: it does not exist or cannot be read, it is
// not a regular file, it is neither a statement nor a ledger (a broker's
// statement is imported from the Investment Manager), or its contents are
// not those of its kind.
std::optional<std::string> givenFileProblem(const std::string &path);

} // namespace tallimar
