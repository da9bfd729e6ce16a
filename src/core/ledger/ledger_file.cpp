// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/ledger_file.h"

#include "core/common/backup_file.h"
#include "core/common/codepage.h"
#include "core/common/sequential_file.h"

#include <vector>

namespace tallimar {

namespace {

// Turns a ledger into its file's bytes and back. Writing builds the whole text and hands it to the
// backup writer. Reading has the bytes split into items and takes them one by one in the order the
// writer put them: counts, pseudo-fund, funds, records. The counts at the front decide how many
// items are asked for, and the fund count limits the fund numbers of the records. The first item
// that does not fit ends the reading with nothing, never with part of a ledger.
bool writableDate(Date date)
{
    return date.ok() && int(date.year()) >= 1 && int(date.year()) <= 9999;
}

} // namespace

std::optional<std::string> ledgerFileText(const Ledger &ledger)
{
    std::string text;
    const auto append = [&text](const SequentialLineWriter &line) {
        const std::string bytes = line.line();
        // The 2 bytes left out are the line's CR LF. A line that is too long is not added to the
        // text.
        if (bytes.size() - 2 > DefaultMaxLineLength)
            return false;
        text += bytes;
        return true;
    };
    SequentialLineWriter header;
    header.number(std::int64_t { ledger.recordCount() })
        .number(std::int64_t { ledger.fundCount() })
        .text(AllRecordsName)
        .text(std::to_string(AllRecordsFund));
    append(header);
    for (int fund = 1; fund <= ledger.fundCount(); ++fund) {
        // Converted first, so that the quote and length tests see the bytes that go into the file:
        // an é is two bytes in UTF-8 but one in Windows-1252.
        const std::string name = utf8ToCp1252(ledger.fundName(fund));
        // A quote would end the text early: such a name cannot be read back.
        if (name.find('"') != std::string::npos)
            return std::nullopt;
        SequentialLineWriter line;
        line.text(name).text(Ledger::fundNumberText(fund));
        if (!append(line))
            return std::nullopt;
    }
    for (const LedgerRecord &record : ledger.records()) {
        if (record.markedForDeletion || !writableDate(record.date))
            return std::nullopt;
        const char code[] = { letterOf(record.code), '\0' };
        SequentialLineWriter line;
        // recordOf reads these eight items by position alone, so a change of order here needs the
        // same change there.
        line.number(std::int64_t { record.fund })
            .number(record.price)
            .number(record.shares)
            .number(record.commission)
            .number(record.cashDividend)
            .number(record.bookValue)
            .text(code)
            .date(record.date);
        append(line);
    }
    return text;
}

namespace {

// The items of the file one after the other, whatever line they are on.
class ItemStream
{
public:
    // Keeps pointers to the file's items, so the file must outlive the stream.
    explicit ItemStream(const SequentialFile &file)
    {
        for (const SequentialLine &line : file.lines)
            for (const SequentialItem &item : line)
                items_.push_back(&item);
    }

    // Past the end each call returns null, which the readers below refuse like an item of the
    // wrong kind; a file that is too short needs no test of its own.
    const SequentialItem *next() { return next_ < items_.size() ? items_[next_++] : nullptr; }

private:
    std::vector<const SequentialItem *> items_;
    std::size_t next_ = 0;
};

std::optional<Money> amountOf(const SequentialItem *item)
{
    if (!item || item->kind != SequentialItem::Kind::Number)
        return std::nullopt;
    const SequentialLine line { *item };
    ItemCursor exact(line);
    if (const auto amount = exact.readMoney())
        return amount;
    ItemCursor rounded(line);
    const auto number = rounded.readNumber();
    if (!number)
        return std::nullopt;
    // A number beyond the money range counts as a wrong item instead of reaching the caller as an
    // exception.
    try {
        return Money::fromDouble(*number);
    } catch (const MoneyOverflow &) {
        return std::nullopt;
    }
}

// A count or a fund number: a number item with a whole value in [low, high].
std::optional<int> wholeNumberOf(const SequentialItem *item, int low, int high)
{
    const auto amount = amountOf(item);
    // Money counts in units, Scale of them to 1, so a remainder means a fraction: 2.5 is refused,
    // 2 passes. The range test below comes before the cast to int, which therefore loses nothing.
    if (!amount || amount->units() % Money::Scale != 0)
        return std::nullopt;
    const std::int64_t whole = amount->units() / Money::Scale;
    if (whole < low || whole > high)
        return std::nullopt;
    return static_cast<int>(whole);
}

// A text as the manager reads it into its name table: a quoted or unquoted
// text, a number as it was written, or nothing.
std::optional<std::string> textOf(const SequentialItem *item)
{
    if (!item || item->kind == SequentialItem::Kind::Date)
        return std::nullopt;
    return item->value;
}

// The fund number text: the number with blanks around it, which must be
// the fund's row.
bool isFundNumberText(const std::string &text, int fund)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const auto last = text.find_last_not_of(" \t");
    // Compared as text, not as a value: for fund 5, " 5" fits, but "05" and "5.0" do not.
    return text.substr(first, last - first + 1) == std::to_string(fund);
}

// The next record of the file: fund, five amounts, code and date.
std::optional<LedgerRecord> recordOf(ItemStream &items, int funds)
{
    LedgerRecord record;
    const auto fund = wholeNumberOf(items.next(), 1, funds);
    if (!fund)
        return std::nullopt;
    record.fund = *fund;
    // In the order of the file's columns: 1,12,-40,25,0,-455 gives price 12, shares -40,
    // commission 25, cash dividend 0 and book value -455.
    Money *amounts[] = { &record.price, &record.shares, &record.commission, &record.cashDividend,
        &record.bookValue };
    for (Money *amount : amounts) {
        const auto value = amountOf(items.next());
        if (!value)
            return std::nullopt;
        *amount = *value;
    }
    const SequentialItem *code = items.next();
    // The size test also makes sure that value[0] below exists.
    if (!code || code->kind != SequentialItem::Kind::Text || code->value.size() != 1)
        return std::nullopt;
    const auto transaction = transactionCodeOf(code->value[0]);
    if (!transaction)
        return std::nullopt;
    record.code = *transaction;
    const SequentialItem *date = items.next();
    if (!date || date->kind != SequentialItem::Kind::Date)
        return std::nullopt;
    const SequentialLine line { *date };
    const auto day = ItemCursor(line).readDate();
    if (!day)
        return std::nullopt;
    record.date = *day;
    return record;
}

std::optional<Ledger> ledgerOf(const SequentialFile &file)
{
    if (!file.ok())
        return std::nullopt;
    ItemStream items(file);
    // Each call of next() moves on, so the two counts must be read in this order. Both then lie
    // within the ledger's limits, so addFund and addRecord below cannot return false.
    const auto records = wholeNumberOf(items.next(), 0, RecordLimit);
    const auto funds = wholeNumberOf(items.next(), 0, FundLimit);
    if (!records || !funds)
        return std::nullopt;
    // The pseudo-fund's name and number: the manager always writes
    // "All Records" and "31" and takes its own, so others are let pass.
    for (int k = 0; k < 2; ++k) {
        const SequentialItem *item = items.next();
        if (!item || item->kind == SequentialItem::Kind::Empty
            || item->kind == SequentialItem::Kind::Date)
            return std::nullopt;
    }
    Ledger ledger;
    for (int fund = 1; fund <= *funds; ++fund) {
        const auto name = textOf(items.next());
        const auto number = textOf(items.next());
        if (!name || !number || !isFundNumberText(*number, fund))
            return std::nullopt;
        ledger.addFund(cp1252ToUtf8(*name));
    }
    for (int row = 1; row <= *records; ++row) {
        // The fund number is checked against the count of funds just added, so addRecord cannot
        // throw for it.
        const std::optional<LedgerRecord> record = recordOf(items, *funds);
        if (!record)
            return std::nullopt;
        ledger.addRecord(*record);
    }
    return ledger;
}

} // namespace

std::optional<Ledger> parseLedgerFile(std::string_view bytes)
{
    return ledgerOf(parseSequentialText(bytes));
}

std::optional<Ledger> readLedgerFile(const std::string &path)
{
    return ledgerOf(readSequentialFile(path, LedgerFileLimit));
}

std::optional<Ledger> readLedgerFile(const std::string &path, SequentialError &readError)
{
    const SequentialFile file = readSequentialFile(path, LedgerFileLimit);
    readError = file.error;
    return ledgerOf(file);
}

WriteResult writeLedgerFile(
    const std::string &path, const Ledger &ledger, FileOperations &operations)
{
    // The text is complete before the path is touched, so a refused ledger leaves the existing
    // file as it is.
    const std::optional<std::string> text = ledgerFileText(ledger);
    if (!text)
        return { false, "the ledger holds a name or a date that its file cannot hold" };
    return writeFileKeepingBackup(path, *text, operations);
}

WriteResult writeLedgerFile(const std::string &path, const Ledger &ledger)
{
    return writeLedgerFile(path, ledger, posixFileOperations());
}

} // namespace tallimar
