// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ledger file (*.KVS): lines of comma-separated items ended by CR LF,
// in Windows-1252. Line 1: the record count, the fund count, "All Records"
// and "31". Then one line per fund: its name and its number text (" 1").
// Then one line per record: fund number, price, shares, commission, cash
// dividend, book value (plain numbers without trailing zeros), the
// transaction code as a one-letter text and the date as #yyyy-mm-dd#.
//     2,1,"All Records","31"
//     "XYZ mutual fund."," 1"
//     1,10,10,5,0,105,"B",#1998-12-31#
//     1,12,-40,25,0,-455,"S",#1999-03-15#
// No Qt here.

#include "core/common/atomic_file.h"
#include "core/common/sequential_file.h"
#include "core/ledger/ledger.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tallimar {

// The largest file read: a full ledger with room to spare.
constexpr std::size_t LedgerFileLimit = std::size_t { 1 } << 20;

// The file's bytes for the ledger. Nothing when the ledger cannot be
// written so that it reads back the same: a fund name holding a double
// quote or too long for a line, a record marked for deletion, a date that
// is no calendar date or lies outside the years 1..9999.
std::optional<std::string> ledgerFileText(const Ledger &ledger);

// The ledger in a file's bytes. Nothing ("File not found or wrong format.")
// when the text is not a ledger: counts that are no whole numbers or lie
// outside 0..1000 records and 0..30 funds, too few lines, an item of the
// wrong kind or missing, a fund line whose number text is not its row, a
// record whose fund number is not a whole number from 1 to the fund count,
// a transaction code that is none of B S C D F U, an amount with more than
// four decimals or beyond the money range.
std::optional<Ledger> parseLedgerFile(std::string_view bytes);

// The file operations of the manager and the CLI. Reading refuses anything
// but a regular file within LedgerFileLimit. Writing replaces the file
// whole or leaves it as it was; the file it replaces is kept as NAME.KVS~.
std::optional<Ledger> readLedgerFile(const std::string &path);
// The same, telling why nothing was read: readError is the reader's error
// (SequentialError::None when the file was read but holds no ledger).
std::optional<Ledger> readLedgerFile(const std::string &path, SequentialError &readError);
WriteResult writeLedgerFile(const std::string &path, const Ledger &ledger);
WriteResult writeLedgerFile(
    const std::string &path, const Ledger &ledger, FileOperations &operations);

} // namespace tallimar
