// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/csv.h"

#include "core/common/grid_model.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace tallimar {

namespace {

bool isPlainNumberText(const std::string &text)
{
    size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            digits = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

// A spreadsheet takes a cell that begins with one of these as a formula; an
// apostrophe in front keeps it a text. Negative amounts stay numbers.
bool readAsFormula(const std::string &text)
{
    return !text.empty()
        && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos
        && !isPlainNumberText(text);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The length of a currency symbol at the front of text: one or two
// characters that are neither letters, digits, blanks nor part of a number.
size_t symbolLength(std::string_view text)
{
    size_t at = 0;
    for (int characters = 0; characters < 2 && at < text.size(); ++characters) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            if (std::isalnum(lead) || lead <= ' '
                || std::string_view("-.,%").find(text[at]) != std::string_view::npos)
                break;
            ++at;
        } else {
            ++at; // the rest of a UTF-8 character
            while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
                ++at;
        }
    }
    return at;
}

// The digits of an amount's whole part, grouped by commas in threes;
// nothing when a comma is out of place or a character is no digit.
std::optional<std::string> wholeDigits(std::string_view whole)
{
    std::string digits;
    int group = -1; // digits since the last comma; -1 before the first comma
    for (const char c : whole) {
        if (c == ',') {
            if (digits.empty() || (group >= 0 && group != 3) || (group < 0 && digits.size() > 3))
                return std::nullopt;
            group = 0;
        } else if (isDigit(c)) {
            digits.push_back(c);
            if (group >= 0)
                ++group;
        } else {
            return std::nullopt;
        }
    }
    if (group >= 0 && group != 3)
        return std::nullopt;
    return digits;
}

// The plain number of a shown amount: digits grouped by commas in threes,
// decimals after a point, a minus before or after the currency symbol and a
// percent sign at the end; empty when the text is no amount.
std::string amountAsPlainNumber(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    text.remove_prefix(symbolLength(text));
    if (!negative && !text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (!text.empty() && text.back() == '%')
        text.remove_suffix(1);
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    std::string_view fraction
        = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() && fraction.empty())
        return {};
    const std::optional<std::string> grouped = wholeDigits(whole);
    if (!grouped)
        return {};
    const std::string &digits = *grouped;
    if (point != std::string_view::npos && fraction.empty() && digits.empty())
        return {};
    for (char c : fraction)
        if (!isDigit(c))
            return {};
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    const size_t significant = digits.find_first_not_of('0');
    std::string out = significant == std::string::npos ? "0" : digits.substr(significant);
    if (!fraction.empty())
        out += "." + std::string(fraction);
    return negative && out != "0" ? "-" + out : out;
}

} // namespace

std::string csvLine(const std::vector<std::string> &fields)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line.push_back(',');
        const std::string f = readAsFormula(fields[i]) ? "'" + fields[i] : fields[i];
        if (f.find_first_of(",\"\r\n") == std::string::npos) {
            line += f;
            continue;
        }
        line.push_back('"');
        for (char c : f) {
            if (c == '"')
                line.push_back('"');
            line.push_back(c);
        }
        line.push_back('"');
    }
    return line + "\r\n";
}

std::string formulaGuarded(const std::string &shown)
{
    const size_t first = shown.find_first_not_of(' ');
    if (first == std::string::npos || !readAsFormula(shown.substr(first)))
        return shown;
    if (!amountAsPlainNumber(trimmed(shown)).empty())
        return shown;
    return "'" + shown;
}

std::string plainNumber(Money value)
{
    const std::int64_t units = value.units();
    const bool negative = units < 0;
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(units)
                                                  : static_cast<unsigned long long>(units);
    std::string out = (negative ? "-" : "") + std::to_string(magnitude / Money::Scale);
    std::string fraction = std::to_string(magnitude % Money::Scale);
    fraction.insert(0, 4 - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        out += "." + fraction;
    return out;
}

std::string foldBlanks(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out.push_back(c);
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::vector<std::string> headingCells(const GridModel &layout)
{
    std::vector<std::string> heading;
    heading.reserve(static_cast<size_t>(layout.cols()));
    for (int c = 0; c < layout.cols(); ++c)
        heading.push_back(foldBlanks(layout.text(0, c)));
    return heading;
}

std::string csvCell(const std::string &shown)
{
    std::string text = trimmed(shown);
    std::string number = amountAsPlainNumber(text);
    return number.empty() ? text : number;
}

std::string gridCsv(const GridModel &grid)
{
    std::string out = csvLine(headingCells(grid));
    const int last = grid.lastRowWithText();
    for (int r = 1; r <= last; ++r) {
        std::vector<std::string> cells;
        bool blank = true;
        for (int c = 0; c < grid.cols(); ++c) {
            cells.push_back(csvCell(grid.text(r, c)));
            blank = blank && cells.back().empty();
        }
        // The blank rows that set a total apart on screen are left out.
        if (!blank)
            out += csvLine(cells);
    }
    return out;
}

} // namespace tallimar
