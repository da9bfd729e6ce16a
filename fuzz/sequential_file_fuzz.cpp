// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of the comma-separated sequential form: any bytes are read or
// refused as one error; every item of a line that was read can be taken by
// its kind, and a line written again from its items reads back the same.

#include "core/common/money.h"
#include "core/common/sequential_file.h"
#include "fuzz_support.h"

namespace {

using namespace tallimar;

struct Item
{
    SequentialItem::Kind kind;
    std::string text;
    Money amount;
    std::chrono::year_month_day date;
};

// The items of a line as a caller takes them, or nothing when one of them
// cannot be taken or written again (a number beyond four decimals or beyond
// a double, a date that is no day of the calendar).
std::optional<std::vector<Item>> takeItems(const SequentialLine &line)
{
    std::vector<Item> items;
    bool writable = true;
    ItemCursor cursor(line);
    for (const SequentialItem &item : line) {
        Item taken { item.kind, {}, {}, {} };
        switch (item.kind) {
        case SequentialItem::Kind::Empty:
            FUZZ_CHECK(cursor.readEmpty());
            break;
        case SequentialItem::Kind::Text: {
            const auto text = cursor.readText();
            FUZZ_CHECK(text && *text == item.value);
            taken.text = *text;
            break;
        }
        case SequentialItem::Kind::Number: {
            // A number too long for a double is no amount either.
            ItemCursor again = cursor;
            const auto money = again.readMoney();
            again = cursor;
            again.readInteger();
            if (!cursor.readNumber())
                return std::nullopt;
            writable = writable && money;
            if (money)
                taken.amount = *money;
            break;
        }
        case SequentialItem::Kind::Date: {
            const auto date = cursor.readDate();
            if (!date)
                return std::nullopt;
            writable = writable && date->ok();
            taken.date = *date;
            break;
        }
        }
        items.push_back(taken);
    }
    FUZZ_CHECK(cursor.atEnd());
    if (!writable)
        return std::nullopt;
    return items;
}

std::string writeItems(const std::vector<Item> &items)
{
    SequentialLineWriter writer;
    for (const Item &item : items) {
        switch (item.kind) {
        case SequentialItem::Kind::Empty:
            writer.empty();
            break;
        case SequentialItem::Kind::Text:
            writer.text(item.text);
            break;
        case SequentialItem::Kind::Number:
            writer.number(item.amount);
            break;
        case SequentialItem::Kind::Date:
            writer.date(item.date);
            break;
        }
    }
    return writer.line();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Bytes bytes(data, size);
    // A short line bound now and then, so that its refusal is reached too.
    const std::size_t maxLine = bytes.take<std::uint8_t>() < 32 ? 40 : DefaultMaxLineLength;
    const SequentialFile file = parseSequentialText(bytes.rest(), maxLine);
    if (!file.ok()) {
        FUZZ_CHECK(file.lines.empty());
        return 0;
    }
    for (const SequentialLine &line : file.lines) {
        const auto items = takeItems(line);
        if (!items || items->empty())
            continue;
        const SequentialFile again = parseSequentialText(writeItems(*items), 1 << 20);
        FUZZ_CHECK(again.ok() && again.lines.size() == 1);
        const auto back = takeItems(again.lines[0]);
        FUZZ_CHECK(back && back->size() == items->size());
        for (std::size_t i = 0; i < items->size(); ++i) {
            const Item &a = (*items)[i];
            const Item &b = (*back)[i];
            FUZZ_CHECK(a.kind == b.kind && a.text == b.text && a.amount == b.amount);
            FUZZ_CHECK(a.kind != SequentialItem::Kind::Date || a.date == b.date);
        }
    }
    return 0;
}
