// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// QIF files: the records of !Type:Invst sections become statement lines
// (Buy/BuyX, Sell/SellX, Div/DivX, IntInc, CGLong, CGShort, ReinvDiv,
// ReinvInt, ReinvLg, ReinvSh, MiscExp); StkSplit is a ratio (Q: new shares
// for ten old ones), ShrsIn and ShrsOut transfers at their cost basis. The
// records of other account types are listed as no investment transactions.
// Dates are M/D/YY, M/D'YY, M/D/YYYY or D.M.YYYY, a blank standing for a
// leading zero (3/ 5'24); the mapping's date order settles the ones that
// could be read either way. Without a chosen decimal mark, dotted dates or
// amounts such as 1.234,56 mean the decimal comma, and a file that writes
// both forms is refused. No Qt here.

#include "core/import/import_mapping.h"
#include "core/import/statement.h"

#include <string>
#include <string_view>

namespace tallimar {

// Whether the bytes look like a QIF file (a "!Type:" or "!Account" line first).
bool looksLikeQif(std::string_view bytes);

StatementRead parseQifStatement(
    std::string_view bytes, const std::string &file, const ImportMapping &mapping);

} // namespace tallimar
