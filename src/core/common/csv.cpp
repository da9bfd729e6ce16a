#include "core/common/csv.h"

#include "core/common/grid_model.h"

#include <cstdlib>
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

} // namespace tallimar
