// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/sequential_file.h"

#include "core/common/dates.h"
#include "core/common/money.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tallimar {

namespace {

// Turns the bytes of a data file into lines of typed items, hands those items out one by one, and
// builds lines of the same form. readSequentialFile gets the bytes from readBoundedFile, and
// parseSequentialText cuts them at the line feeds; parseLine then walks each line with one
// position that readItem and its helpers move forward. A failure at any of these steps returns an
// error and no lines. ItemCursor keeps its own position in a parsed line and leaves it in place
// when a read fails, so the caller's reads must follow the order of the items.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// An optional sign, digits and at most one decimal point, with at least one
// digit somewhere.
bool isPlainNumber(std::string_view text)
{
    // Accepts "-.5" and "12." but refuses ".", "+" and "1e5"; readBareItem keeps a refused item as
    // a text.
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        ++pos;
    bool digit = false;
    bool point = false;
    for (; pos < text.size(); ++pos) {
        if (isDigit(text[pos]))
            digit = true;
        else if (text[pos] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

// Takes exactly yyyy-mm-dd: ten characters, dashes at 4 and 7, digits elsewhere. ok() then refuses
// days the calendar lacks, so 2024-02-29 passes and 2023-02-29 does not.
std::optional<std::chrono::year_month_day> isoDate(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    int parts[3] = {};
    const std::pair<std::size_t, std::size_t> fields[3] = { { 0, 4 }, { 5, 2 }, { 8, 2 } };
    for (int i = 0; i < 3; ++i) {
        const auto [start, length] = fields[i];
        for (std::size_t k = start; k < start + length; ++k) {
            if (!isDigit(text[k]))
                return std::nullopt;
            parts[i] = parts[i] * 10 + (text[k] - '0');
        }
    }
    const std::chrono::year_month_day date { std::chrono::year { parts[0] },
        std::chrono::month { unsigned(parts[1]) }, std::chrono::day { unsigned(parts[2]) } };
    if (!date.ok())
        return std::nullopt;
    return date;
}

// The readers of an item start at pos and move pos past it; false on a
// wrong format.

// A text in quotes, kept as written between them.
bool readQuotedText(std::string_view line, std::size_t &pos, SequentialItem &item)
{
    // A quote has no escape: the next one closes the text. In "a""b" parseLine then finds a quote
    // where a comma is due and refuses the line. Commas before the closing quote belong to the
    // text.
    const auto close = line.find('"', pos + 1);
    if (close == std::string_view::npos)
        return false; // a cut line
    item.kind = SequentialItem::Kind::Text;
    item.value = line.substr(pos + 1, close - pos - 1);
    item.quoted = true;
    pos = close + 1;
    return true;
}

// A date between two "#".
bool readDateItem(std::string_view line, std::size_t &pos, SequentialItem &item)
{
    const auto close = line.find('#', pos + 1);
    if (close == std::string_view::npos)
        return false;
    const auto text = line.substr(pos + 1, close - pos - 1);
    if (!isoDate(text))
        return false;
    item.kind = SequentialItem::Kind::Date;
    item.value = text;
    pos = close + 1;
    return true;
}

// A number or a text without quotes, up to the next comma; nothing at all
// is an empty item.
bool readBareItem(std::string_view line, std::size_t &pos, SequentialItem &item)
{
    auto end = line.find(',', pos);
    if (end == std::string_view::npos)
        end = line.size();
    auto text = line.substr(pos, end - pos);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (text.find('"') != std::string_view::npos)
        return false; // a quote inside an unquoted item: no text could be written so
    // An item with nothing in it keeps the kind Empty it was created with.
    if (!text.empty()) {
        item.kind = isPlainNumber(text) ? SequentialItem::Kind::Number : SequentialItem::Kind::Text;
        item.value = text;
        item.quoted = false;
    }
    // pos stops on the comma itself, because parseLine looks at it to learn whether another item
    // follows.
    pos = end;
    return true;
}

bool readItem(std::string_view line, std::size_t &pos, SequentialItem &item)
{
    if (pos < line.size() && line[pos] == '"')
        return readQuotedText(line, pos, item);
    if (pos < line.size() && line[pos] == '#')
        return readDateItem(line, pos, item);
    return readBareItem(line, pos, item);
}

// One line without its line end into items; false on a wrong format.
bool parseLine(std::string_view line, SequentialLine &items)
{
    std::size_t pos = 0;
    if (line.find_first_not_of(" \t") == std::string_view::npos)
        return true; // a blank line holds no items
    while (true) {
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        SequentialItem item;
        if (!readItem(line, pos, item))
            return false;
        items.push_back(std::move(item));
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        if (pos >= line.size())
            return true;
        if (line[pos] != ',')
            return false; // something after a closing quote or "#"
        // After a comma another item is read even at the end of the line: "5," gives a Number and
        // then an Empty item.
        ++pos;
    }
}

} // namespace

SequentialFile parseSequentialText(std::string_view bytes, std::size_t maxLineLength)
{
    SequentialFile file;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        auto end = bytes.find('\n', pos);
        const bool ended = end != std::string_view::npos;
        if (!ended)
            end = bytes.size();
        auto line = bytes.substr(pos, end - pos);
        // The CR is dropped before the length is checked, so it does not count toward
        // maxLineLength. In a last line without its line feed a CR stays part of the line.
        if (ended && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > maxLineLength)
            return { SequentialError::LineTooLong, {} };
        SequentialLine items;
        if (!parseLine(line, items))
            return { SequentialError::WrongFormat, {} };
        // A blank line is stored as a line with no items, so an index in file.lines matches the
        // line's place in the text.
        file.lines.push_back(std::move(items));
        pos = ended ? end + 1 : end;
    }
    return file;
}

BoundedBytes readBoundedFile(const std::string &path, std::size_t maxBytes)
{
    // O_NONBLOCK: opening a FIFO for reading must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return { SequentialError::CannotOpen, {} };
    // The checks are made on the open descriptor and not on the path, so they hold for the very
    // file read below, even if the path is replaced meanwhile.
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return { SequentialError::NotRegularFile, {} };
    }
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return { SequentialError::TooLarge, {} };
    }
    // Read at most one byte past the bound, so a file that grows meanwhile is
    // still caught.
    std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t done = 0;
    // read may deliver less than was asked for, so it is repeated until the buffer is full or the
    // file ends. A call interrupted by a signal is tried again.
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return { SequentialError::CannotOpen, {} };
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (done > maxBytes)
        return { SequentialError::TooLarge, {} };
    // Cuts off the zero bytes that filled the buffer beyond what was read.
    bytes.resize(done);
    return { SequentialError::None, std::move(bytes) };
}

SequentialFile readSequentialFile(
    const std::string &path, std::size_t maxBytes, std::size_t maxLineLength)
{
    BoundedBytes read = readBoundedFile(path, maxBytes);
    if (read.error != SequentialError::None)
        return { read.error, {} };
    return parseSequentialText(read.bytes, maxLineLength);
}

// The check shared by the read methods: null at the end of the line or for another kind, with
// next_ left alone. The pointer leads into the caller's line, which must outlive the cursor.
const SequentialItem *ItemCursor::peek(SequentialItem::Kind kind) const
{
    if (atEnd() || (*line_)[next_].kind != kind)
        return nullptr;
    return &(*line_)[next_];
}

std::optional<std::string> ItemCursor::readText()
{
    const auto *item = peek(SequentialItem::Kind::Text);
    if (!item)
        return std::nullopt;
    ++next_;
    return item->value;
}

std::optional<double> ItemCursor::readNumber()
{
    const auto *item = peek(SequentialItem::Kind::Number);
    if (!item)
        return std::nullopt;
    std::string_view text = item->value;
    // from_chars takes a leading minus but no plus. The text has a first character, since
    // isPlainNumber asks for a digit.
    if (text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    ++next_;
    return value;
}

std::optional<std::int64_t> ItemCursor::readInteger()
{
    const auto *item = peek(SequentialItem::Kind::Number);
    if (!item)
        return std::nullopt;
    std::string_view text = item->value;
    if (text.front() == '+')
        text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at a decimal point, so "12.0" ends early and is refused. next_ has not
    // moved yet, and readMoney can still take the same item.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    ++next_;
    return value;
}

// Builds the count of units digit by digit. "-12.5" splits into 12 and 5; the four steps after the
// point turn 12 into 125, 1250, 12500 and 125000, and the result is -125000 units.
std::optional<Money> ItemCursor::readMoney()
{
    const auto *item = peek(SequentialItem::Kind::Number);
    if (!item)
        return std::nullopt;
    std::string_view text = item->value;
    const bool negative = text.front() == '-';
    if (text.front() == '-' || text.front() == '+')
        text.remove_prefix(1);
    const auto point = text.find('.');
    const auto whole = text.substr(0, point);
    const auto fraction
        = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // A fifth decimal is refused rather than rounded, even when it is a zero.
    if (fraction.size() > 4)
        return std::nullopt;
    // Units as an unsigned count, so that the most negative amount fits too.
    WideUnsigned units = 0;
    for (char c : whole) {
        units = units * 10 + unsigned(c - '0');
        // Stopping here keeps a long run of digits from wrapping the count. The final range check,
        // which depends on the sign, is left to signedUnits.
        if (units > (static_cast<WideUnsigned>(1) << 63))
            return std::nullopt;
    }
    for (std::size_t i = 0; i < 4; ++i)
        units = units * 10 + (i < fraction.size() ? unsigned(fraction[i] - '0') : 0u);
    const std::optional<std::int64_t> count = signedUnits(units, negative);
    if (!count)
        return std::nullopt;
    ++next_;
    return Money::fromUnits(*count);
}

std::optional<std::chrono::year_month_day> ItemCursor::readDate()
{
    const auto *item = peek(SequentialItem::Kind::Date);
    if (!item)
        return std::nullopt;
    // readDateItem has already put this text through isoDate, so the conversion succeeds again for
    // a parsed item.
    ++next_;
    return isoDate(item->value);
}

bool ItemCursor::readEmpty()
{
    if (!peek(SequentialItem::Kind::Empty))
        return false;
    ++next_;
    return true;
}

// The flag, and not an empty line_, tells the first item: after empty() line_ is still empty, yet
// the next item needs its comma, as in ",5".
void SequentialLineWriter::separate()
{
    if (!first_)
        line_ += ',';
    first_ = false;
}

SequentialLineWriter &SequentialLineWriter::text(std::string_view text)
{
    separate();
    line_ += '"';
    line_ += text;
    line_ += '"';
    return *this;
}

SequentialLineWriter &SequentialLineWriter::number(const Money &amount)
{
    separate();
    const std::int64_t units = amount.units();
    // Work on the magnitude unsigned, so that the most negative amount prints.
    const bool negative = units < 0;
    const std::uint64_t magnitude
        = negative ? std::uint64_t(0) - static_cast<std::uint64_t>(units) : std::uint64_t(units);
    if (negative)
        line_ += '-';
    line_ += std::to_string(magnitude / Money::Scale);
    std::uint64_t rest = magnitude % Money::Scale;
    if (rest != 0) {
        // Adding Scale keeps the zeros in front: a rest of 1 becomes "10001" and then "0001",
        // while 5000 becomes "5000" and is trimmed to "5". The rest is not zero, so the trimming
        // stops at a digit.
        std::string decimals = std::to_string(rest + Money::Scale).substr(1);
        while (decimals.back() == '0')
            decimals.pop_back();
        line_ += '.';
        line_ += decimals;
    }
    return *this;
}

SequentialLineWriter &SequentialLineWriter::number(std::int64_t whole)
{
    separate();
    line_ += std::to_string(whole);
    return *this;
}

SequentialLineWriter &SequentialLineWriter::date(std::chrono::year_month_day date)
{
    separate();
    line_ += '#' + isoDate(date) + '#';
    return *this;
}

SequentialLineWriter &SequentialLineWriter::empty()
{
    separate();
    return *this;
}

} // namespace tallimar
