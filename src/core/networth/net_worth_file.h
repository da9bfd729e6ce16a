// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The net-worth file (*.KVW): 32 lines of comma-separated items ended by
// CR LF, in Windows-1252. Line 1 holds the two row counts; lines 2..32 hold
// row 1..31 of both sheets: asset name, asset value, liability name,
// liability value. Names are quoted texts, values plain numbers, an empty
// cell is written as nothing, and row 31 is always empty. No Qt here.

#include "core/common/atomic_file.h"
#include "core/common/sequential_file.h"
#include "core/networth/net_worth.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tallimar {

// The longest file a statement makes, with room to spare: 32 lines of at
// most the reader's line length.
constexpr std::size_t NetWorthFileLimit = std::size_t { 32 } * 4096;

// The file's bytes for the sheets as they are held, gaps included, with the
// counts of the last totalling. Nothing when a line would be longer than
// the reader takes back.
std::optional<std::string> netWorthFileText(const NetWorthSheets &sheets);

// The statement in a file's bytes, totalled again (nameless rows dropped,
// sub-totals, counts and totals recomputed). Nothing when the text is not a
// statement: a first line without two numbers, fewer than 32 lines, too few
// items, a value that is no number or lies beyond the money range, totals
// beyond it.
std::optional<NetWorthSheets> parseNetWorthFile(std::string_view bytes);

// The two file operations of the screen and the CLI. Reading refuses
// anything but a regular file within the size bound. Writing replaces the
// file whole or leaves it as it was; the file it replaces is kept as
// NAME.KVW~.
std::optional<NetWorthSheets> readNetWorthFile(const std::string &path);
// The same, telling why nothing was read: readError is the reader's error
// (SequentialError::None when the file was read but holds no statement).
std::optional<NetWorthSheets> readNetWorthFile(const std::string &path, SequentialError &readError);
WriteResult writeNetWorthFile(const std::string &path, const NetWorthSheets &sheets);
WriteResult writeNetWorthFile(
    const std::string &path, const NetWorthSheets &sheets, FileOperations &operations);

} // namespace tallimar
