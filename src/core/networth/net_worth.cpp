#include "core/networth/net_worth.h"

#include "core/common/number_format.h"

#include <charconv>
#include <cmath>

namespace tallimar {

SheetCell SheetCell::text(std::string text)
{
    SheetCell cell;
    cell.kind_ = Kind::Text;
    cell.text_ = std::move(text);
    return cell;
}

SheetCell SheetCell::number(double value)
{
    SheetCell cell;
    cell.kind_ = Kind::Number;
    cell.number_ = value;
    return cell;
}

bool SheetCell::isBlank() const
{
    return kind_ == Kind::Empty || (kind_ == Kind::Text && text_.empty());
}

double SheetCell::asNumber() const
{
    switch (kind_) {
    case Kind::Empty:
        return 0;
    case Kind::Number:
        return number_;
    case Kind::Text:
        return parseBoxText(text_).toDouble();
    }
    return 0;
}

std::string SheetCell::asText() const
{
    if (kind_ == Kind::Text)
        return text_;
    if (kind_ == Kind::Empty)
        return {};
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number_);
    return std::string(buffer, result.ptr);
}

bool isSubTotalName(const SheetCell &name)
{
    if (name.kind() != SheetCell::Kind::Text)
        return false;
    static constexpr std::string_view SubTotal = "sub total";
    const std::string text = name.asText();
    if (text.size() != SubTotal.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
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

SheetTotal totalSheet(const Sheet &old)
{
    SheetTotal result;
    double subTotal = 0;
    for (int r = 1; r <= SheetRowLimit; ++r) {
        const SheetRow &row = old[static_cast<size_t>(r)];
        if (row.name.isBlank())
            continue;
        SheetRow &copy = result.sheet[static_cast<size_t>(++result.count)];
        copy = row;
        const bool subTotalRow = isSubTotalName(row.name);
        if (subTotalRow)
            copy.value = SheetCell();
        const double value = copy.value.asNumber();
        result.total += Money::fromDouble(value);
        subTotal += value;
        if (subTotalRow) {
            copy.value = SheetCell::number(subTotal);
            subTotal = 0;
        }
    }
    return result;
}

} // namespace

int totalNetWorth(NetWorthSheets &sheets)
{
    try {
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
        const double value = row.value.asNumber();
        if (value != 0)
            grid.setText(r, 1, formatNumber(value, "####,,###.00"));
    }
    grid.setText(count + 3, 0, side == SheetSide::Assets ? "Total Assets" : "Total Liabilities");
    grid.setText(count + 3, 1, currency + formatNumber(sheets.total(side), "####,,##0.00"));
    return grid;
}

std::string netWorthLabelText(Money netWorth, const std::string &currency)
{
    return currency + formatNumber(netWorth, "####,,###.00");
}

std::string typedValueText(double value)
{
    return formatNumber(value, "###,,###.00");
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
        if (row.name.kind() != SheetCell::Kind::Empty || row.value.kind() != SheetCell::Kind::Empty)
            last = r;
    }
    if (last >= SheetRowLimit)
        return false;
    count = last + 1;
    for (int r = count; r > n; --r)
        sheet[static_cast<size_t>(r)] = sheet[static_cast<size_t>(r - 1)];
    sheet[static_cast<size_t>(n)].name = SheetCell::text("BlankLine");
    sheet[static_cast<size_t>(n)].value
        = side == SheetSide::Assets ? SheetCell() : SheetCell::number(0);
    return true;
}

} // namespace tallimar
