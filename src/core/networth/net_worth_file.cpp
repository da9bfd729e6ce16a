#include "core/networth/net_worth_file.h"

#include "core/common/codepage.h"
#include "core/common/csv.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace tallimar {

namespace {

std::string item(const SheetCell &cell)
{
    switch (cell.kind()) {
    case SheetCell::Kind::Empty:
        return {};
    case SheetCell::Kind::Text:
        // Names cannot hold a double quote: the screen swallows it.
        return '"' + cell.asText() + '"';
    case SheetCell::Kind::Number:
        if (fitsMoney(cell.asNumber()))
            return plainNumber(Money::fromDouble(cell.asNumber()));
        return cell.asText();
    }
    return {};
}

} // namespace

std::string netWorthFileText(const NetWorthSheets &sheets)
{
    std::string text
        = std::to_string(sheets.assetCount) + "," + std::to_string(sheets.liabilityCount) + "\r\n";
    for (int r = 1; r <= SheetRowLimit + 1; ++r) {
        if (r > SheetRowLimit) {
            text += ",,,\r\n";
            break;
        }
        const SheetRow &asset = sheets.assets[static_cast<size_t>(r)];
        const SheetRow &liability = sheets.liabilities[static_cast<size_t>(r)];
        text += item(asset.name) + "," + item(asset.value) + "," + item(liability.name) + ","
            + item(liability.value) + "\r\n";
    }
    return utf8ToCp1252(text);
}

namespace {

struct Item
{
    bool quoted = false;
    std::string text;
};

// The items of the file, read one after the other across its lines.
std::vector<Item> readItems(std::string_view text)
{
    std::vector<Item> items;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        while (i < n && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        Item current;
        if (i < n && text[i] == '"') {
            const size_t end = text.find('"', i + 1);
            const size_t stop = end == std::string_view::npos ? n : end;
            current.quoted = true;
            current.text = std::string(text.substr(i + 1, stop - i - 1));
            i = stop == n ? n : stop + 1;
            while (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n')
                ++i;
        } else {
            const size_t stop = text.find_first_of(",\r\n", i);
            const size_t end = stop == std::string_view::npos ? n : stop;
            std::string_view raw = text.substr(i, end - i);
            while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t'))
                raw.remove_suffix(1);
            current.text = std::string(raw);
            i = end;
        }
        items.push_back(std::move(current));
        if (i < n && text[i] == ',') {
            ++i;
            // A comma at the end of a line leaves one more, empty item.
            if (i >= n || text[i] == '\r' || text[i] == '\n')
                items.push_back(Item {});
        }
        if (i < n && text[i] == '\r')
            ++i;
        if (i < n && text[i] == '\n')
            ++i;
    }
    return items;
}

std::optional<double> plainNumberOf(const Item &item)
{
    if (item.quoted || item.text.empty())
        return std::nullopt;
    const char *first = item.text.data();
    const char *last = first + item.text.size();
    double value = 0;
    const auto result = std::from_chars(first, last, value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<SheetCell> nameCell(const Item &item)
{
    if (item.quoted)
        return SheetCell::text(item.text);
    if (item.text.empty())
        return SheetCell();
    if (const auto number = plainNumberOf(item))
        return SheetCell::number(*number);
    return SheetCell::text(item.text);
}

std::optional<SheetCell> valueCell(const Item &item)
{
    if (!item.quoted && item.text.empty())
        return SheetCell();
    const auto number = plainNumberOf(item);
    if (!number || !fitsMoney(*number))
        return std::nullopt;
    return SheetCell::number(*number);
}

} // namespace

std::optional<NetWorthSheets> parseNetWorthFile(std::string_view bytes)
{
    const std::vector<Item> items = readItems(cp1252ToUtf8(bytes));
    constexpr size_t Needed = 2 + 4 * (SheetRowLimit + 1);
    if (items.size() < Needed)
        return std::nullopt;
    const auto assetCount = plainNumberOf(items[0]);
    const auto liabilityCount = plainNumberOf(items[1]);
    if (!assetCount || !liabilityCount)
        return std::nullopt;
    NetWorthSheets sheets;
    size_t next = 2;
    for (int r = 1; r <= SheetRowLimit + 1; ++r) {
        const auto assetName = nameCell(items[next++]);
        const auto assetValue = valueCell(items[next++]);
        const auto liabilityName = nameCell(items[next++]);
        const auto liabilityValue = valueCell(items[next++]);
        if (!assetName || !assetValue || !liabilityName || !liabilityValue)
            return std::nullopt;
        // Row 31 is read as the file holds it and left out of the sheets.
        if (r > SheetRowLimit)
            break;
        sheets.assets[static_cast<size_t>(r)] = { *assetName, *assetValue };
        sheets.liabilities[static_cast<size_t>(r)] = { *liabilityName, *liabilityValue };
    }
    if (totalNetWorth(sheets) != 0)
        return std::nullopt;
    return sheets;
}

} // namespace tallimar
