// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/networth/net_worth.h"

#include "core/common/csv.h"
#include "core/common/number_format.h"

#include <algorithm>
#include <cmath>

namespace tallimar {

// Keeps the two sheets of a net-worth statement and derives their totals and grid texts. Cells are
// read through amount and asText, whatever kind they hold. totalNetWorth rebuilds both sheets
// through totalSheet and stores the counts and totals that netWorthGrid later draws from, so it
// has to run after an edit before the grid shows correct sums. insertBlankLine changes rows and
// the count but leaves the totals as they were.
SheetCell SheetCell::text(std::string text)
{
    SheetCell cell;
    cell.kind_ = Kind::Text;
    cell.text_ = std::move(text);
    return cell;
}

SheetCell SheetCell::number(Money value)
{
    SheetCell cell;
    cell.kind_ = Kind::Number;
    cell.number_ = value;
    return cell;
}

bool SheetCell::isBlank() const
{
    // A text of one space is not blank, which is how a user keeps an empty-looking row through a
    // calculation.
    return kind_ == Kind::Empty || (kind_ == Kind::Text && text_.empty());
}

Money SheetCell::amount() const
{
    switch (kind_) {
    case Kind::Empty:
        return Money();
    case Kind::Number:
        return number_;
    case Kind::Text:
        return parseBoxText(text_);
    }
    return Money();
}

std::string SheetCell::asText() const
{
    if (kind_ == Kind::Text)
        return text_;
    if (kind_ == Kind::Empty)
        return {};
    return plainNumber(number_);
}

bool isSubTotalName(const SheetCell &name)
{
    if (name.kind() != SheetCell::Kind::Text)
        return false;
    static constexpr std::string_view SubTotal = "sub total";
    const std::string text = name.asText();
    // Equal lengths are required first, which also keeps the index into SubTotal in bounds below.
    if (text.size() != SubTotal.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only A to Z are folded, so the match does not depend on the locale.
        const char c
            = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != SubTotal[i])
            return false;
    }
    return true;
}

bool fitsMoney(double value)
{
    if (!std::isfinite(value))
        return false;
    // The conversion is done only to see whether it throws; its result is dropped.
    try {
        Money::fromDouble(value);
        return true;
    } catch (const MoneyOverflow &) {
        return false;
    }
}

namespace {

struct SheetTotal
{
    Sheet sheet {};
    int count = 0;
    Money total;
};

// Builds a compacted copy and leaves the given sheet alone. With values 100 and 250, a Sub Total,
// then 40 and another Sub Total, the two rows get 350 and 40 and the total is 390. A MoneyOverflow
// passes to the caller.
SheetTotal totalSheet(const Sheet &old)
{
    SheetTotal result;
    double subTotal = 0;
    for (int r = 1; r <= SheetRowLimit; ++r) {
        const SheetRow &row = old[static_cast<size_t>(r)];
        if (row.name.isBlank())
            continue;
        // The count never runs ahead of r, so the target row is always within the sheet.
        SheetRow &copy = result.sheet[static_cast<size_t>(++result.count)];
        copy = row;
        const bool subTotalRow = isSubTotalName(row.name);
        // The figure from the previous calculation is cleared before adding, otherwise each new
        // calculation would count the group twice.
        if (subTotalRow)
            copy.value = SheetCell();
        const Money value = copy.value.amount();
        result.total += value;
        subTotal += value.toDouble();
        if (subTotalRow) {
            copy.value = SheetCell::number(Money::fromDouble(subTotal));
            // The next group starts from zero, while the sheet's total keeps running.
            subTotal = 0;
        }
    }
    return result;
}

} // namespace

int totalNetWorth(NetWorthSheets &sheets)
{
    try {
        // All money arithmetic, the subtraction included, comes before the first assignment to
        // sheets. An overflow in the liabilities therefore cannot leave new assets beside old
        // totals.
        SheetTotal assets = totalSheet(sheets.assets);
        SheetTotal liabilities = totalSheet(sheets.liabilities);
        const Money netWorth = assets.total - liabilities.total;
        sheets.assets = assets.sheet;
        sheets.assetCount = assets.count;
        sheets.totalAssets = assets.total;
        sheets.liabilities = liabilities.sheet;
        sheets.liabilityCount = liabilities.count;
        sheets.totalLiabilities = liabilities.total;
        sheets.netWorth = netWorth;
        return 0;
    } catch (const MoneyOverflow &) {
        return 3;
    }
}

GridModel emptyNetWorthGrid(SheetSide side)
{
    GridModel grid;
    grid.setCols(2);
    grid.setRows(35);
    grid.setRowHeight0(300);
    grid.setFixedColumns(0);
    grid.setWidthIncrements({ 2350, 920 });
    grid.setColAlignment(1, CellAlignment::Right);
    grid.setText(0, 0, side == SheetSide::Assets ? " Assets" : " Liabilities");
    return grid;
}

GridModel netWorthGrid(const NetWorthSheets &sheets, SheetSide side, const std::string &currency)
{
    GridModel grid = emptyNetWorthGrid(side);
    const Sheet &sheet = sheets.sheet(side);
    const int count = sheets.count(side);
    for (int r = 1; r <= count; ++r) {
        const SheetRow &row = sheet[static_cast<size_t>(r)];
        grid.setText(r, 0, row.name.asText());
        // Every value that is not zero is shown, so a negative value read
        // from a file is seen where it is counted.
        const Money value = row.value.amount();
        if (!value.isZero())
            grid.setText(r, 1, formatNumber(value, "####,,###.00"));
    }
    // Two rows stay empty between the last entry and the total. A full sheet of 30 puts it in row
    // 33, which still fits the 35 rows of the layout.
    grid.setText(count + 3, 0, side == SheetSide::Assets ? "Total Assets" : "Total Liabilities");
    grid.setText(count + 3, 1, currency + formatNumber(sheets.total(side), "####,,##0.00"));
    return grid;
}

std::string netWorthLabelText(Money netWorth, const std::string &currency)
{
    return currency + formatNumber(netWorth, "####,,###.00");
}

std::string typedValueText(Money value)
{
    return formatNumber(value, "###,,###.00");
}

bool hasEntries(const NetWorthSheets &sheets)
{
    const auto typed
        = [](const SheetRow &row) { return !row.name.isBlank() || !row.value.isBlank(); };
    // The whole arrays are searched, not just the counted rows, so entries typed since the last
    // calculation are found too.
    return std::ranges::any_of(sheets.assets, typed)
        || std::ranges::any_of(sheets.liabilities, typed);
}

bool sameEntries(const NetWorthSheets &a, const NetWorthSheets &b)
{
    const auto sameCell = [](const SheetCell &x, const SheetCell &y) {
        // An untouched cell and an emptied text differ in kind, so == alone would report a change.
        // Cells with content must match in kind as well: the text "5" is not the number 5.
        return (x.isBlank() && y.isBlank()) || x == y;
    };
    const auto sameRow = [&](const SheetRow &x, const SheetRow &y) {
        return sameCell(x.name, y.name) && sameCell(x.value, y.value);
    };
    return std::ranges::equal(a.assets, b.assets, sameRow)
        && std::ranges::equal(a.liabilities, b.liabilities, sameRow);
}

bool insertBlankLine(NetWorthSheets &sheets, SheetSide side, int n)
{
    if (n < 1 || n >= 29)
        return false;
    Sheet &sheet = sheets.sheet(side);
    int &count = sheets.count(side);
    // Rows typed below the last total move down too, so none is written over.
    int last = count;
    for (int r = count + 1; r <= SheetRowLimit; ++r) {
        const SheetRow &row = sheet[static_cast<size_t>(r)];
        // The test is on the kind and not isBlank, so a row holding an emptied text still counts
        // as used and is moved.
        if (row.name.kind() != SheetCell::Kind::Empty || row.value.kind() != SheetCell::Kind::Empty)
            last = r;
    }
    // The last row would be pushed off the sheet, so the insertion is refused before anything has
    // changed.
    if (last >= SheetRowLimit)
        return false;
    count = last + 1;
    // Runs from the bottom up so that each row is copied before it is overwritten. With last = 4
    // and n = 2, row 4 goes to 5, 3 to 4 and 2 to 3.
    for (int r = count; r > n; --r)
        sheet[static_cast<size_t>(r)] = sheet[static_cast<size_t>(r - 1)];
    // Both cells are replaced because row n may still hold the entry just copied down. The name
    // also keeps the row from being dropped by totalSheet.
    sheet[static_cast<size_t>(n)].name = SheetCell::text("BlankLine");
    sheet[static_cast<size_t>(n)].value
        = side == SheetSide::Assets ? SheetCell() : SheetCell::number(Money());
    return true;
}

std::string netWorthHelpText()
{
    static constexpr const char *Paragraphs[] = {
        "Open File from disk or start a new file. Load NetSampl.KVW to try out the various "
        "features.",
        "To start new file, Click on either spreadsheet, choose cell by clicking on it or use "
        "arrow keys. Selected Cell will show dotted line around it, enter your data.",
        "Place catagory names in first column and values in the second column. Delete an entry "
        "with the Backspace key.",
        "Enter the exact words Sub Total in first column at the end of each group where you want "
        "it to appear.",
        "Empty rows are not allowed, for a blank row enter a space in column one. (It's no longer "
        "empty). To remove a row, delete all entries in that row then Calculate.",
        "Column two will only accept figures and the period key as the decimal separator. Names "
        "or Values can be changed at any time.",
        "To insert a row, Click the row where it is required then the Insert Blank Line button, "
        "type in the row number shown in the Dialog box then OK.",
        "You must Calculate after any changes, to reformat the spreadsheet and Totals.",
    };
    std::string text;
    // A line break on both sides of each paragraph leaves an empty line between neighbours.
    for (const char *paragraph : Paragraphs)
        text += std::string("\r\n") + paragraph + "\r\n";
    return text + "\r\n" + std::string(70, ' ') + "End";
}

} // namespace tallimar
