// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// OFX and QFX statements (OFX 1.x SGML and 2.x XML), read with libofx. The
// investment transactions become statement lines: BUY* as B (units, unit
// price, commission plus fees), SELL* as S, INCOME as C, REINVEST as D,
// SPLIT as D or U at 0.0001 (the shares gained or lost), INVEXPENSE as F
// (or U when it is paid in units). Securities are named by the security
// list. Every other transaction is listed as not imported. No Qt here.

#include "core/import/statement.h"

#include <string>
#include <string_view>

namespace tallimar {

// Whether the bytes begin like an OFX file (an OFXHEADER or <?xml ... <OFX>).
bool looksLikeOfx(std::string_view bytes);

StatementRead parseOfxStatement(std::string_view bytes, const std::string &file);

// The mapping of one investment transaction as libofx gives it, apart from
// libofx so that it can be tested and fuzzed by itself.
struct OfxTransaction
{
    enum class Kind { Buy, Sell, Income, Reinvest, Split, Expense, Other, Bank };
    Kind kind = Kind::Other;
    std::string typeName; // BUYSTOCK, TRANSFER, ...
    std::string security; // the security's name
    std::optional<Date> date;
    std::optional<double> units, unitPrice, amount, commission, fees, oldUnits, newUnits;
};
StatementLine ofxStatementLine(const OfxTransaction &transaction);

} // namespace tallimar
