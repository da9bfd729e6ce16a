// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/export_table.h"

#include "core/common/csv.h"
#include "core/common/grid_model.h"
#include "core/common/number_format.h"

#include <charconv>
#include <utility>

namespace tallimar {

// Turns values, or the texts a grid shows, into typed cells and writes tables of them as csv or as
// HTML. The export functions settle a cell's kind, csv text, value and pattern once, and the
// writers work from those fields without looking at the source again. Where there is only a grid,
// gridTable types each shown text through exportShown, which recognises amounts, percentages and
// dates. The currency symbol is not stored in a cell, only the flag that one belongs there, so the
// formatting functions take it as an argument. No state is kept between calls.
ExportCell::ExportCell(std::string shown)
    : kind(shown.empty() ? Kind::Empty : Kind::Text)
    , text(std::move(shown))
{
}

// Lets a string literal stand directly in a braced row: without it the literal would need two
// user-defined conversions, which C++ does not chain implicitly. The pointer must not be null,
// since a std::string is built from it.
ExportCell::ExportCell(const char *shown)
    : ExportCell(std::string(shown))
{
}

ExportCell exportNumber(Money value, std::string pattern, bool currency)
{
    ExportCell cell;
    cell.kind = ExportCell::Kind::Number;
    // The text comes from the Money itself and not from the double below, so the csv does not
    // depend on a conversion to floating point.
    cell.text = plainNumber(value);
    cell.value = value.toDouble();
    cell.pattern = std::move(pattern);
    cell.currency = currency;
    return cell;
}

ExportCell exportCount(long long value)
{
    ExportCell cell;
    cell.kind = ExportCell::Kind::Number;
    cell.text = std::to_string(value);
    cell.value = static_cast<double>(value);
    cell.pattern = "0";
    return cell;
}

ExportCell exportNumber(double value, std::string csvText, std::string pattern)
{
    ExportCell cell;
    cell.kind = ExportCell::Kind::Number;
    cell.text = std::move(csvText);
    cell.value = value;
    cell.pattern = std::move(pattern);
    return cell;
}

ExportCell exportPercent(Money value, std::string pattern)
{
    // Built as a number first so that text, value and pattern are filled in one place; only the
    // kind differs. The value stays 7.25 for 7.25 %, and a writer that needs the fraction divides
    // by 100 itself.
    ExportCell cell = exportNumber(value, std::move(pattern));
    cell.kind = ExportCell::Kind::Percent;
    return cell;
}

ExportCell exportPercent(double value, std::string csvText, std::string pattern)
{
    ExportCell cell = exportNumber(value, std::move(csvText), std::move(pattern));
    cell.kind = ExportCell::Kind::Percent;
    return cell;
}

ExportCell exportDate(Date date)
{
    ExportCell cell;
    cell.kind = ExportCell::Kind::Date;
    cell.text = isoDate(date);
    cell.date = date;
    return cell;
}

std::string tableCsv(const ExportTable &table)
{
    // The heading line is written even when the table has no rows.
    std::string out = csvLine(table.headings);
    std::vector<std::string> fields;
    for (const ExportRow &row : table.rows) {
        fields.clear();
        for (const ExportCell &cell : row)
            fields.push_back(cell.text);
        out += csvLine(fields);
    }
    return out;
}

namespace {

std::string trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    // Both searches find something here, because a text of blanks alone has already returned. For
    // " 7 " first is 1 and the last non-blank is 1, so one character is taken.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The pattern an amount's text shows: grouped when it holds a comma, with
// as many decimals as it shows.
std::string shownPattern(const std::string &shown)
{
    // "$1,234.50" gives "#,##0.00", "7.5" gives "0.0" and "12" gives "0".
    std::string pattern = shown.find(',') != std::string::npos ? "#,##0" : "0";
    const size_t point = shown.find('.');
    if (point != std::string::npos) {
        size_t decimals = 0;
        // Counting stops at the first character that is no digit, so the "%" of "7.25%" is not
        // counted as a decimal.
        while (point + 1 + decimals < shown.size() && shown[point + 1 + decimals] >= '0'
            && shown[point + 1 + decimals] <= '9')
            ++decimals;
        if (decimals > 0)
            pattern += "." + std::string(decimals, '0');
    }
    return pattern;
}

// "1234.5", "-0.25", "7": what csvCell makes of an amount.
bool isPlainNumber(const std::string &text)
{
    // A leading minus is stepped over, then only digits and at most one point may follow. The last
    // test asks for a digit, so "-", "." and an empty text are refused.
    const size_t start = !text.empty() && text.front() == '-' ? 1 : 0;
    const size_t point = text.find('.');
    return text.size() > start && text.find_first_not_of("0123456789.", start) == std::string::npos
        && (point == std::string::npos || text.find('.', point + 1) == std::string::npos)
        && text.find_first_of("0123456789") != std::string::npos;
}

} // namespace

// The order of the tests matters: an amount is tried first, then a date, and whatever is left
// becomes a text, or an empty cell when nothing remains after trimming.
ExportCell exportShown(const std::string &shown)
{
    const std::string text = trimmed(shown);
    const std::string number = csvCell(text);
    if (!isPlainNumber(number)) {
        // A date counts only if writing it back gives the same text. With M/D/YYYY, "1/5/26"
        // parses as 2026 but is written "1/5/2026", so it stays a text.
        if (const std::optional<Date> date = parseDate(text); date && shortDate(*date) == text) {
            ExportCell cell = exportDate(*date);
            // Replaces the ISO text with the shown one, so tableCsv writes the date as the grid
            // has it, while htmlCell takes the ISO form from the date field.
            cell.text = text;
            return cell;
        }
        return ExportCell(text);
    }
    const bool percent = text.back() == '%';
    // The first character after a minus sign: "-$5" gives "$", "-5" gives "5". Anything but a
    // digit or a point there is taken for a currency symbol.
    const char lead = text[text.front() == '-' && text.size() > 1 ? 1 : 0];
    const bool symbol = lead != '.' && (lead < '0' || lead > '9');
    double value = 0;
    // from_chars reads a point as the decimal sign in every locale, which is the form
    // isPlainNumber has just checked.
    std::from_chars(number.data(), number.data() + number.size(), value);
    ExportCell cell = exportNumber(value, number, shownPattern(text));
    cell.kind = percent ? ExportCell::Kind::Percent : ExportCell::Kind::Number;
    cell.currency = symbol && !percent;
    return cell;
}

ExportTable gridTable(const GridModel &grid)
{
    ExportTable table { headingCells(grid), {} };
    const int last = grid.lastRowWithText();
    // Row 0 is passed over because the headings come from headingCells; the last row with text is
    // included.
    for (int r = 1; r <= last; ++r) {
        ExportRow row;
        bool blank = true;
        for (int c = 0; c < grid.cols(); ++c) {
            row.push_back(exportShown(grid.text(r, c)));
            blank = blank && row.back().kind == ExportCell::Kind::Empty;
        }
        // The blank rows that set a total apart on screen are left out.
        if (!blank)
            table.rows.push_back(std::move(row));
    }
    return table;
}

std::string spreadsheetFormat(const ExportCell &cell, const std::string &currency)
{
    // The grid's patterns are written in the spreadsheet's own digit places;
    // only their doubled thousands comma is one comma there.
    std::string format;
    // Drops a comma that follows a comma, so "####,,###.00" becomes "####,###.00".
    for (const char c : cell.pattern)
        if (c != ',' || format.empty() || format.back() != ',')
            format.push_back(c);
    // Decimals that show only what there is would leave a lone point on a
    // whole number.
    const size_t point = format.find('.');
    // "###.##" has no 0 after its point and becomes "General"; "###.00" is kept.
    if (point != std::string::npos && format.find('0', point) == std::string::npos)
        format = "General";
    if (format.empty())
        format = "General";
    if (cell.kind == ExportCell::Kind::Percent)
        return format + "%";
    if (!cell.currency || currency.empty())
        return format;
    std::string quoted = "\"";
    for (const char c : currency) {
        if (c == '"')
            quoted += "\\";
        quoted.push_back(c);
    }
    return quoted + "\"" + format;
}

std::string gridCurrency(const GridModel &grid)
{
    // The first number shown with a symbol decides for the whole grid; percentages, dates and
    // texts are passed over.
    for (int r = 1; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c) {
            const std::string &shown = grid.text(r, c);
            if (shown.empty())
                continue;
            const ExportCell cell = exportShown(shown);
            if (cell.kind != ExportCell::Kind::Number || !cell.currency)
                continue;
            std::string text = trimmed(shown);
            if (text.front() == '-')
                text.erase(0, 1);
            // Cuts where the amount begins: "$1,234.50" leaves "$", and so does "$-5", as a minus
            // also ends the symbol.
            const size_t end = text.find_first_of("-.0123456789");
            return text.substr(0, end);
        }
    return {};
}

namespace {

std::string escaped(const std::string &text)
{
    std::string out;
    // One pass over the source, so the "&" of an entity just written is not escaped again. Going
    // byte by byte is sound for UTF-8, whose multi-byte characters contain no ASCII bytes.
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

std::string numberText(double value)
{
    char text[40];
    // Writes the shortest text that reads back as the same double, with a point in every locale.
    // That takes at most 24 characters, so the buffer cannot run out and the error code is not
    // looked at.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// The days since 1899-12-30, as spreadsheets count dates.
long long serialDay(Date date)
{
    using namespace std::chrono;
    // 1899-12-31 is day 1 and 2000-01-01 is day 36526; earlier dates come out negative.
    return (sys_days(date) - sys_days(year_month_day(year(1899), month(12), day(30)))).count();
}

// x:num is read by one family of spreadsheets, sdval and sdnum (its
// language 1033 and format) by the other; both are free of the reader's
// language. The text stays the stored value.
std::string htmlCell(const ExportCell &cell)
{
    switch (cell.kind) {
    case ExportCell::Kind::Empty:
        return "<td></td>";
    case ExportCell::Kind::Number:
        return "<td x:num=\"" + numberText(cell.value) + "\" sdval=\"" + numberText(cell.value)
            + "\" sdnum=\"1033;0;General\">" + escaped(cell.text) + "</td>";
    case ExportCell::Kind::Percent: {
        // The percent format multiplies by 100 when it shows a value, so 7.25 is handed over as
        // 0.0725 and appears as 7.25%.
        const std::string value = numberText(cell.value / 100.0);
        return "<td x:num=\"" + value + "\" sdval=\"" + value
            + "\" sdnum=\"1033;0;0.00%\" style=\"mso-number-format:'0\\.00%'\">"
            + escaped(cell.text) + "%</td>";
    }
    case ExportCell::Kind::Date: {
        const std::string day = std::to_string(serialDay(cell.date));
        return "<td x:num=\"" + day + "\" sdval=\"" + day
            + "\" sdnum=\"1033;0;YYYY-MM-DD\" style=\"mso-number-format:'yyyy\\-mm\\-dd'\">"
            + escaped(isoDate(cell.date)) + "</td>";
    }
    case ExportCell::Kind::Text:
        break;
    }
    // Texts leave the switch and end here; the "@" format keeps one such as "007" from becoming
    // the number 7.
    return "<td x:str style=\"mso-number-format:'\\@'\">" + escaped(cell.text) + "</td>";
}

} // namespace

std::string tableHtml(const ExportTable &table, bool headings)
{
    std::string html = "<html xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><head><meta "
                       "charset=\"utf-8\"></head><body><table>";
    if (headings) {
        html += "<tr>";
        for (const std::string &heading : table.headings)
            html += "<th x:str style=\"mso-number-format:'\\@'\">" + escaped(heading) + "</th>";
        html += "</tr>";
    }
    for (const ExportRow &row : table.rows) {
        html += "<tr>";
        for (const ExportCell &cell : row)
            html += htmlCell(cell);
        html += "</tr>";
    }
    return html + "</table></body></html>";
}

std::string shownCellText(const ExportCell &cell, const std::string &currency)
{
    switch (cell.kind) {
    case ExportCell::Kind::Number:
        return (cell.currency ? currency : std::string()) + formatNumber(cell.value, cell.pattern);
    case ExportCell::Kind::Percent:
        return formatNumber(cell.value, cell.pattern) + "%";
    case ExportCell::Kind::Date:
        // As wide as the widest short form of any language, so that the
        // workbook is the same in every one.
        return "2000-12-31 ";
    default:
        return cell.text;
    }
}

} // namespace tallimar
