// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which of the program's data files a file named from outside (the command
// line, the file manager) is: its extension says, .KVW a statement and .KVS
// a ledger, in any letter case; a name with neither is taken by its first
// line, as the desktop's MIME types take it: a ledger's goes on with
// "All Records" and "31" after its two counts, a statement's holds its two
// counts alone. No Qt here.

#include <optional>
#include <string>
#include <string_view>

namespace tallimar {

enum class DataFileKind {
    Statement, // net worth, *.KVW
    Ledger, // investment manager, *.KVS
};

// By the name alone; nothing for another extension.
std::optional<DataFileKind> dataFileKindOfName(std::string_view path);
// By the first bytes of a file; nothing when they are neither.
std::optional<DataFileKind> dataFileKindOfText(std::string_view start);
// By the name, else by the first bytes of the file; nothing when neither
// says (also for a file that cannot be read and has no known extension).
std::optional<DataFileKind> dataFileKindOf(const std::string &path);

} // namespace tallimar
