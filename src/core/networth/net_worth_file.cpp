// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/networth/net_worth_file.h"

#include "core/common/backup_file.h"
#include "core/common/codepage.h"
#include "core/common/sequential_file.h"

#include <vector>

namespace tallimar {

namespace {

// Turns both sheets into the bytes of a net-worth file and back. Writing builds the whole text in
// memory, gives up if a row line is too long, and only then hands the text to the writer that
// keeps a backup. The parser and both readers end in statementOf, which checks the shape, takes
// the items in the order they were written and totals the sheets again before it returns them. A
// refusal gives nullopt, so the caller gets a full statement or nothing.
void writeName(SequentialLineWriter &line, const SheetCell &name)
{
    if (name.kind() == SheetCell::Kind::Empty)
        line.empty();
    else
        // Names never hold a double quote: the screen swallows it.
        line.text(utf8ToCp1252(name.asText()));
}

void writeValue(SequentialLineWriter &line, const SheetCell &value)
{
    if (value.kind() == SheetCell::Kind::Empty)
        line.empty();
    else
        line.number(value.amount());
}

} // namespace

std::optional<std::string> netWorthFileText(const NetWorthSheets &sheets)
{
    std::string text = SequentialLineWriter()
                           .number(std::int64_t { sheets.assetCount })
                           .number(std::int64_t { sheets.liabilityCount })
                           .line();
    // One pass more than there are rows to write: the last one writes row 31 as four empty items
    // and does not touch the sheets.
    for (int r = 1; r <= SheetRowLimit + 1; ++r) {
        SequentialLineWriter line;
        if (r > SheetRowLimit) {
            line.empty().empty().empty().empty();
        } else {
            const SheetRow &asset = sheets.assets[static_cast<size_t>(r)];
            const SheetRow &liability = sheets.liabilities[static_cast<size_t>(r)];
            writeName(line, asset.name);
            writeValue(line, asset.value);
            writeName(line, liability.name);
            writeValue(line, liability.value);
        }
        const std::string bytes = line.line();
        // The two bytes taken off are the CR LF that ends the line. It is always there, so the
        // unsigned subtraction cannot wrap.
        if (bytes.size() - 2 > DefaultMaxLineLength)
            return std::nullopt;
        text += bytes;
    }
    return text;
}

namespace {

// A name written as a number is taken as the text it was written as.
std::optional<SheetCell> nameCell(const SequentialItem &item)
{
    switch (item.kind) {
    case SequentialItem::Kind::Empty:
        return SheetCell();
    case SequentialItem::Kind::Text:
        return SheetCell::text(cp1252ToUtf8(item.value));
    case SequentialItem::Kind::Number:
        return SheetCell::text(item.value);
    case SequentialItem::Kind::Date:
        return std::nullopt;
    }
    return std::nullopt;
}

// A value is an amount of the money range; digits past the fourth decimal
// are rounded away as an amount typed into a box is.
std::optional<SheetCell> valueCell(const SequentialItem &item)
{
    if (item.kind == SequentialItem::Kind::Empty)
        return SheetCell();
    if (item.kind != SequentialItem::Kind::Number)
        return std::nullopt;
    // The item is wrapped in a line of its own so that it can be read twice, each time by a fresh
    // cursor: first exactly as money, then as a double. 12.34567 fails the exact reading and
    // becomes 12.3457.
    const SequentialLine line { item };
    ItemCursor exact(line);
    if (const auto amount = exact.readMoney())
        return SheetCell::number(*amount);
    ItemCursor rounded(line);
    const auto number = rounded.readNumber();
    // The range is checked before the conversion, so a number too large for money refuses the file
    // here.
    if (!number || !fitsMoney(*number))
        return std::nullopt;
    return SheetCell::number(Money::fromDouble(*number));
}

std::optional<NetWorthSheets> statementOf(const SequentialFile &file)
{
    // The counts line, the 30 rows and row 31 make 32.
    constexpr size_t Lines = SheetRowLimit + 2;
    if (!file.ok() || file.lines.size() < Lines)
        return std::nullopt;
    // The two counts have to be numbers, but their values are dropped: the totalling below sets
    // them anew.
    ItemCursor counts(file.lines[0]);
    if (!counts.readNumber() || !counts.readNumber())
        return std::nullopt;
    // The row items are read one after the other, whatever line they are on.
    std::vector<const SequentialItem *> items;
    // The pointers refer to items owned by file, which outlives the list.
    for (size_t l = 1; l < file.lines.size(); ++l)
        for (const SequentialItem &item : file.lines[l])
            items.push_back(&item);
    // 4 items for each of 31 rows make 124. With that many present, next cannot run past the end
    // below; items after them are ignored.
    if (items.size() < 4 * static_cast<size_t>(SheetRowLimit + 1))
        return std::nullopt;
    NetWorthSheets sheets;
    size_t next = 0;
    for (int r = 1; r <= SheetRowLimit + 1; ++r) {
        // Each call takes the next item, so these four statements must keep the order in which
        // netWorthFileText writes them.
        const auto assetName = nameCell(*items[next++]);
        const auto assetValue = valueCell(*items[next++]);
        const auto liabilityName = nameCell(*items[next++]);
        const auto liabilityValue = valueCell(*items[next++]);
        // Row 31 is checked as well: a date there refuses the file although the row is not kept.
        if (!assetName || !assetValue || !liabilityName || !liabilityValue)
            return std::nullopt;
        // Row 31 is read and left out: it stays empty.
        if (r > SheetRowLimit)
            break;
        sheets.assets[static_cast<size_t>(r)] = { *assetName, *assetValue };
        sheets.liabilities[static_cast<size_t>(r)] = { *liabilityName, *liabilityValue };
    }
    if (totalNetWorth(sheets) != 0)
        return std::nullopt;
    return sheets;
}

} // namespace

std::optional<NetWorthSheets> parseNetWorthFile(std::string_view bytes)
{
    return statementOf(parseSequentialText(bytes));
}

std::optional<NetWorthSheets> readNetWorthFile(const std::string &path)
{
    return statementOf(readSequentialFile(path, NetWorthFileLimit));
}

std::optional<NetWorthSheets> readNetWorthFile(const std::string &path, SequentialError &readError)
{
    const SequentialFile file = readSequentialFile(path, NetWorthFileLimit);
    readError = file.error;
    return statementOf(file);
}

WriteResult writeNetWorthFile(
    const std::string &path, const NetWorthSheets &sheets, FileOperations &operations)
{
    const std::optional<std::string> text = netWorthFileText(sheets);
    // The text is complete before the path is touched, so a refused statement leaves the old file
    // alone.
    if (!text)
        return { false, "the statement holds an amount or a name too long for its file" };
    return writeFileKeepingBackup(path, *text, operations);
}

WriteResult writeNetWorthFile(const std::string &path, const NetWorthSheets &sheets)
{
    return writeNetWorthFile(path, sheets, posixFileOperations());
}

} // namespace tallimar
