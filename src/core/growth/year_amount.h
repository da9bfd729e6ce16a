// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The amount reached at the end of a year by investments made monthly,
// quarterly or half-yearly during it. Interest within the year is simple at
// the periodic rate: the first investment earns it for every period, the
// last for one. The result is brought to whole cents, halves upward.

#include "core/common/export_table.h"
#include "core/common/messages.h"
#include "core/common/money.h"

#include <optional>
#include <string>

namespace tallimar {

enum class InvestmentFrequency { Monthly, Quarterly, Semiannually };

// 12, 4 or 2 investments a year.
int investmentsPerYear(InvestmentFrequency frequency);
// "Monthly", "Quarterly", "Semiannually": the captions of the options.
std::string frequencyCaption(InvestmentFrequency frequency);

struct YearAmountResult
{
    std::optional<Message> message; // none: calculated; else the catalogue message to show
    bool shown = false; // a zero rate shows nothing
    Money amount; // 0 unless shown
};

YearAmountResult calculateYearAmount(Money each, Money ratePercent, InvestmentFrequency frequency);

// The result label's text: the currency symbol and the amount, right-aligned
// in 13, or empty when nothing is shown.
std::string yearAmountText(const YearAmountResult &result, const std::string &currency);

ExportTable yearAmountExport(
    Money each, Money ratePercent, InvestmentFrequency frequency, const YearAmountResult &result);

} // namespace tallimar
