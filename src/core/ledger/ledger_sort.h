// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two sorts of "Sort Records": funds into the order of their names,
// records into the order of their dates. Both are the same in-place Shell
// sort (gaps m/2, m/4, .. 1), which is not stable: the order it leaves
// among equal keys is part of what the user sees, so it is kept as it is
// rather than replaced by a library sort. No Qt here.

#include "core/ledger/ledger.h"

#include <string_view>

namespace tallimar {

// Names compare byte by byte by character code (upper case before lower
// case, a shorter name before a longer one it begins), whatever the user's
// language; DeletedFundName comes after every other name. Exchanging two
// funds renumbers their records, so that every record stays with its name.
void sortFunds(Ledger &ledger);

// Records by date; a record marked for deletion comes after every other
// record, whatever its date. False ("Cannot sort file.") when a record that
// is not marked carries a date that is no calendar date: the sort stops
// there and the records keep the order reached so far.
bool sortRecords(Ledger &ledger);

// The order the fund sort uses: whether name a sorts before or with b.
bool fundNameNotAfter(std::string_view a, std::string_view b);

} // namespace tallimar
