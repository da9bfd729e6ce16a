// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The net-worth statement: an assets sheet and a liabilities sheet of up to
// 30 rows of a category name and a value, rows named "Sub Total" that add up
// the values above them, the two totals and the net worth, and the texts the
// two grids and the net worth label show. No Qt here.

#include "core/common/grid_model.h"
#include "core/common/money.h"

#include <array>
#include <string>

namespace tallimar {

// A sheet cell holds nothing, a text or an amount: names are texts, values
// amounts, and either is empty until something is typed.
class SheetCell
{
public:
    enum class Kind { Empty, Text, Number };

    SheetCell() = default;
    static SheetCell text(std::string text);
    static SheetCell number(Money value);

    Kind kind() const { return kind_; }
    bool isNumber() const { return kind_ == Kind::Number; }
    // Nothing, or an empty text.
    bool isBlank() const;
    // The cell as an amount: empty counts as 0, a text as its leading number.
    Money amount() const;
    // The cell as a name: an amount is shown as a plain number.
    std::string asText() const;

    friend bool operator==(const SheetCell &a, const SheetCell &b)
    {
        return a.kind_ == b.kind_ && a.text_ == b.text_ && a.number_ == b.number_;
    }

private:
    Kind kind_ = Kind::Empty;
    std::string text_;
    Money number_;
};

struct SheetRow
{
    SheetCell name;
    SheetCell value;
    friend bool operator==(const SheetRow &a, const SheetRow &b)
    {
        return a.name == b.name && a.value == b.value;
    }
};

// The most rows a sheet holds; row 0 and the row after the last stay empty.
constexpr int SheetRowLimit = 30;

// Rows 0..31; rows 1..30 are used.
using Sheet = std::array<SheetRow, SheetRowLimit + 2>;

enum class SheetSide { Assets, Liabilities };

struct NetWorthSheets
{
    Sheet assets {};
    Sheet liabilities {};
    int assetCount = 0;
    int liabilityCount = 0;
    Money totalAssets;
    Money totalLiabilities;
    Money netWorth;

    Sheet &sheet(SheetSide side) { return side == SheetSide::Assets ? assets : liabilities; }
    const Sheet &sheet(SheetSide side) const
    {
        return side == SheetSide::Assets ? assets : liabilities;
    }
    int &count(SheetSide side) { return side == SheetSide::Assets ? assetCount : liabilityCount; }
    int count(SheetSide side) const
    {
        return side == SheetSide::Assets ? assetCount : liabilityCount;
    }
    Money total(SheetSide side) const
    {
        return side == SheetSide::Assets ? totalAssets : totalLiabilities;
    }
};

// "Sub Total" in any letter case, blanks not trimmed.
bool isSubTotalName(const SheetCell &name);

// Whether a value can be held as a money amount (the totals are money).
bool fitsMoney(double value);

// Closes the gaps left by nameless rows (a value without a name goes with
// its row), fills every "Sub Total" row with the sum of the values above it
// back to the previous one, and sets the counts, the totals and the net
// worth. Returns 0, or message 3 when a total leaves the money range; the
// sheets are then unchanged.
int totalNetWorth(NetWorthSheets &sheets);

// Whether any row of either sheet holds a name or a value.
bool hasEntries(const NetWorthSheets &sheets);

// Whether the two statements hold the same names and values in the same
// rows (an emptied cell counts as never typed); counts and totals aside.
bool sameEntries(const NetWorthSheets &a, const NetWorthSheets &b);

// The grid of a sheet as ShowNetWorthSheets draws it: the heading, the rows
// in use with every value that is not zero, and the total two rows below.
GridModel netWorthGrid(const NetWorthSheets &sheets, SheetSide side, const std::string &currency);
// The layout of an empty sheet grid: columns, widths, heading, alignment.
GridModel emptyNetWorthGrid(SheetSide side);

// The net worth label: the symbol, then the amount ("$-1,250.00" when negative).
std::string netWorthLabelText(Money netWorth, const std::string &currency);

// A value cell while it is typed into.
std::string typedValueText(Money value);

// Inserts a row named "BlankLine" at row n, moving the rows from n down one;
// the assets row gets no value, the liabilities row the value 0. Nothing
// happens for n outside 1..28 or a full sheet. Returns whether a row went in.
bool insertBlankLine(NetWorthSheets &sheets, SheetSide side, int n);

// The Quick Help text of the net-worth screen.
std::string netWorthHelpText();

} // namespace tallimar
