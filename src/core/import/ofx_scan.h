// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One linear pass over the tags of an OFX/QFX file (SGML or XML), before
// libofx sees it and beside what libofx gives back: how deeply its elements
// nest, where each transaction, position and security stands, and the
// texts that libofx converts in a way of its own (dates, by the computer's
// time zone) or drops (withholding, penalty). An SGML element that holds a
// value needs no end tag; an end tag closes every element opened after its
// own start tag. No Qt here.

#include "core/common/dates.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallimar {

// No OFX statement nests its elements more than about a dozen deep.
constexpr int OfxNestingLimit = 64;

// A transaction aggregate (BUYMF, INCOME, ..., INVBANKTRAN, STMTTRN) as
// the file writes it; the texts are its first such leaves, blanks trimmed.
struct OfxTransactionText
{
    std::string aggregate; // upper case
    int line = 0; // of its start tag
    std::string transactionId; // FITID
    std::string securityId; // UNIQUEID
    std::string tradeDate, settleDate; // DTTRADE, DTSETTLE
    std::string userDate, postedDate; // DTUSER, DTPOSTED (STMTTRN)
    // The amounts, which libofx drops when they stand out of the order its
    // document type expects.
    std::string units, unitPrice, commission, fees, load, taxes, total;
    std::string withholding, stateWithholding, penalty; // of a sale
    std::string averageCostBasis, transferAction; // of a transfer: AVGCOSTBASIS, TFERACTION
    std::string oldUnits, newUnits, numerator, denominator; // of a split
};

// An INVPOS aggregate of a position list.
struct OfxPositionText
{
    int line = 0;
    std::string securityId; // UNIQUEID
    std::string priceDate; // DTPRICEASOF
    std::string units, unitPrice;
    std::string statementDate; // the DTASOF of the statement that lists it
};

// A SECINFO aggregate of a security list.
struct OfxSecurityText
{
    std::string securityId; // UNIQUEID
    bool named = false; // it has a SECNAME or a TICKER
};

struct OfxScan
{
    int tooDeepLine = 0; // where the nesting first went beyond the limit; 0 when it never did
    int ofxLine = 0; // the line of the <OFX> start tag; 0 when there is none
    int lines = 1; // the file's number of lines
    std::vector<OfxTransactionText> transactions; // in the file's order
    std::vector<OfxPositionText> positions;
    std::vector<OfxSecurityText> securities;
};

// Stops at the first start tag beyond OfxNestingLimit, so that a hostile
// file costs no more than its first few kilobytes.
OfxScan scanOfx(std::string_view bytes);

// Whether the first tag of the bytes is <OFX>, after blanks, a byte-order
// mark, an XML declaration and other processing instructions or comments.
bool startsWithOfxElement(std::string_view bytes);

// The calendar date an OFX date-time writes, its first eight digits
// YYYYMMDD, whatever its time and offset: YYYYMMDD[HH[MM[SS[.XXX]]]][offset:zone].
// Nothing for a text that is no such date (20240230, 00000000, 999990101).
std::optional<Date> ofxDate(std::string_view text);

} // namespace tallimar
