// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// QIF files: the records of !Type:Invst sections become statement lines
// (Buy/BuyX, Sell/SellX, Div/DivX, IntInc, CGLong, CGShort, ReinvDiv,
// ReinvInt, ReinvLg, ReinvSh, StkSplit, MiscExp); ShrsIn and ShrsOut are
// listed and imported only when the mapping gives them a code. The records
// of other account types are listed as no investment transactions. Dates
// are M/D/YY, M/D'YY, M/D/YYYY or D.M.YYYY; the mapping's date order
// settles the ones that could be read either way. No Qt here.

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
