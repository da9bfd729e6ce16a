// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How an entry box shows its stored value: money with the currency symbol in
// front, a rate with "%" after the aligned field, or a plain count.

#include "core/common/money.h"

#include <string>

namespace tallimar {

struct DisplayForm
{
    enum class Kind { Money, Rate, Count };
    Kind kind = Kind::Money;
    std::string pattern;
    int width = 13;

    static DisplayForm money(int width = 13, std::string pattern = "####,,###.00")
    {
        return { Kind::Money, std::move(pattern), width };
    }
    static DisplayForm rate(int width = 14, std::string pattern = "###.00")
    {
        return { Kind::Rate, std::move(pattern), width };
    }
    static DisplayForm count(int width = 17, std::string pattern = "###")
    {
        return { Kind::Count, std::move(pattern), width };
    }
};

std::string displayText(const DisplayForm &form, Money value, const std::string &currency);

} // namespace tallimar
