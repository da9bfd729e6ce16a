// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one reader of the program's data files (Personal.tlm, net-worth
// statements, ledgers): lines of comma-separated items, each a quoted text,
// a plain number (a sign, digits and a decimal point, with or without a digit
// before it), a date between "#" signs (#yyyy-mm-dd#) or nothing at all.
// Lines end with CR LF or a lone LF; blanks around items are skipped. Texts
// are returned as the file's bytes (Windows-1252): converting them is the
// caller's job.
//
// Reading is bounded: only a regular file is read (a FIFO, a device or a link
// to one is refused without blocking), at most a size the caller gives, and
// no line longer than a bound. Anything else is one SequentialError; no
// exception leaves the reader. Nothing is half-read: on an error no lines are
// returned.
//
// Typical use:
//     auto file = readSequentialFile(path, 64 * 1024);
//     if (!file.ok()) -> the caller's "wrong format" message
//     ItemCursor items(file.lines[0]);
//     auto count = items.readInteger();   // std::nullopt when not a number
//
// The writer side, SequentialLineWriter, builds a line in the same form.
// No Qt here.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallimar {

class Money;

enum class SequentialError {
    None,
    CannotOpen, // missing, no permission
    NotRegularFile, // FIFO, device, folder, socket
    TooLarge, // beyond the caller's size bound
    LineTooLong,
    WrongFormat, // an unclosed quote, text after a closing quote or "#", a bad date
};

struct SequentialItem
{
    enum class Kind { Empty, Text, Number, Date };
    Kind kind = Kind::Empty;
    // Text: the bytes between the quotes, or an unquoted item that is no
    // number, without the blanks around it; Number: the number as written
    // (already checked); Date: the yyyy-mm-dd between the "#" signs.
    std::string value;
    bool quoted = false; // a text between double quotes
};

using SequentialLine = std::vector<SequentialItem>;

struct SequentialFile
{
    SequentialError error = SequentialError::None;
    std::vector<SequentialLine> lines;

    bool ok() const { return error == SequentialError::None; }
};

// Whether the error means the file could not be read at all (missing, no
// permission, a folder, a FIFO, a device, a socket), as against read and
// found to be no file of the kind asked for.
constexpr bool cannotRead(SequentialError error)
{
    return error == SequentialError::CannotOpen || error == SequentialError::NotRegularFile;
}

constexpr std::size_t DefaultMaxLineLength = 4096;

// The file's contents, parsed; lines after the last line end that hold
// nothing are not lines. A last line without its line end is taken as it is.
SequentialFile parseSequentialText(
    std::string_view bytes, std::size_t maxLineLength = DefaultMaxLineLength);
SequentialFile readSequentialFile(const std::string &path, std::size_t maxBytes,
    std::size_t maxLineLength = DefaultMaxLineLength);

// The bytes of a file by the same bounds, unparsed, for the readers of
// other forms (the statements of the import).
struct BoundedBytes
{
    SequentialError error = SequentialError::None;
    std::string bytes;
};
BoundedBytes readBoundedFile(const std::string &path, std::size_t maxBytes);

// Reads the items of one line in order. A read whose item has another kind
// (or when the line has no more items) returns std::nullopt and does not
// move on, so the caller may try another kind.
class ItemCursor
{
public:
    explicit ItemCursor(const SequentialLine &line)
        : line_(&line)
    {
    }

    // A quoted text, or an unquoted item that is no number.
    std::optional<std::string> readText();
    std::optional<double> readNumber();
    // A number written without a decimal point, within the 64-bit range.
    std::optional<std::int64_t> readInteger();
    // A number with at most four decimals, exact (no detour through double).
    std::optional<Money> readMoney();
    std::optional<std::chrono::year_month_day> readDate();
    // An item with nothing in it (two adjacent commas).
    bool readEmpty();

    bool atEnd() const { return next_ >= line_->size(); }
    std::size_t remaining() const { return atEnd() ? 0 : line_->size() - next_; }

private:
    const SequentialItem *peek(SequentialItem::Kind kind) const;

    const SequentialLine *line_;
    std::size_t next_ = 0;
};

// Builds one line: items separated by commas, ended by CR LF.
class SequentialLineWriter
{
public:
    // The text between double quotes, unchanged (the caller keeps quotes out).
    SequentialLineWriter &text(std::string_view text);
    // Plain decimal: a minus when negative, no grouping, no trailing zeros
    // after the point and no point for whole values (105, -950, 10.5, 0.0001).
    SequentialLineWriter &number(const Money &amount);
    SequentialLineWriter &number(std::int64_t whole);
    SequentialLineWriter &date(std::chrono::year_month_day date);
    SequentialLineWriter &empty();

    // The line with its CR LF.
    std::string line() const { return line_ + "\r\n"; }

private:
    void separate();

    std::string line_;
    bool first_ = true;
};

} // namespace tallimar
