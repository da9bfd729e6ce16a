// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// OFX and QFX statements (OFX 1.x SGML and 2.x XML), read with libofx. The
// investment transactions become statement lines: BUY* as B (units, unit
// price, and as commission every cost of the trade: commission, fees, load,
// taxes), SELL* as S (the same plus withholding, state withholding and
// penalty), INCOME as C (refused when it is negative), REINVEST as D, SPLIT
// as D or U at 0.0001 (the shares gained or lost, or its ratio where the
// file gives no units), INVEXPENSE as F (or U when it is paid in units),
// TRANSFER in as B and out as U at the cost basis. Securities are named by
// the security list; positions (INVPOSLIST) come with the statement. Every
// other transaction is listed as not imported.
//
// Dates are the calendar dates the file writes, whatever their time and
// offset and the computer's zone; amounts are the file's own texts where
// libofx drops them (an element out of the order it expects). A file
// nested more than 64 elements deep is refused before libofx reads it; so
// is one of which libofx reads fewer transactions, positions or securities
// than the file holds. No Qt here.

#include "core/import/statement.h"

#include <functional>
#include <string>
#include <string_view>

namespace tallimar {

// Whether the bytes begin like an OFX file: an OFXHEADER in their first
// lines, or <OFX> as their first tag (after blanks, a byte-order mark or an
// XML declaration).
bool looksLikeOfx(std::string_view bytes);

// libofx copies the statement into a file of its own in TMPDIR; it is
// given a folder of ours instead (mode 0700, named with the process id,
// removed afterwards; those of processes that no longer run are removed
// by the next read).
struct OfxReadOptions
{
    std::string temporaryRoot; // where that folder is made; empty: TMPDIR, else /tmp
    // Called with the folder just before libofx reads the statement, so
    // that tests can make its copy fail.
    std::function<void(const std::string &folder)> beforeLibofx;
};

StatementRead parseOfxStatement(
    std::string_view bytes, const std::string &file, const OfxReadOptions &options = {});

// The beginning of the name of those folders.
constexpr std::string_view OfxFolderPrefix = "tallimar-ofx-";

// The mapping of one investment transaction as libofx gives it, apart from
// libofx so that it can be tested and fuzzed by itself.
struct OfxTransaction
{
    enum class Kind { Buy, Sell, Income, Reinvest, Split, Expense, Transfer, Other, Bank };
    Kind kind = Kind::Other;
    std::string typeName; // BUYSTOCK, TRANSFER, ...
    std::string security; // the security's name
    std::optional<Date> date;
    std::optional<double> units, unitPrice, amount, commission, fees, oldUnits, newUnits;
    // The other costs of a trade; withholding, state withholding and
    // penalty count for a sale only.
    std::optional<double> load, taxes, withholding, stateWithholding, penalty;
    std::optional<double> averageCostBasis; // of a transfer, a share
    std::optional<double> numerator, denominator; // of a split: new shares to old
    TransferKind transfer = TransferKind::None; // TFERACTION; None: by the sign of the units
    std::string dateText; // as the file writes it; empty: taken from date
    int line = 0;
    std::string transactionId; // FITID
    std::string securityId; // UNIQUEID
};
StatementLine ofxStatementLine(const OfxTransaction &transaction);

} // namespace tallimar
