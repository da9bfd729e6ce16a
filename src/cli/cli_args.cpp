// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_args.h"

#include "core/common/number_format.h"
#include "core/common/program_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <unistd.h>

namespace tallimar::cli {

namespace {

// Sorts the words after a command into flags, options with values and positionals, then turns the
// common options into a format, settings and a header. The constructor must run the two steps in
// that order, since the second looks up what the first stored in values_. A misplaced word or a
// bad common value throws UsageError, while the command's own values stay plain text until
// number() or the command reads them.
bool contains(const std::vector<std::string> &list, const std::string &word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

} // namespace

// Drops whitespace and lowers the rest, so "Day Month" and "daymonth" give one key. The loop takes
// unsigned char because isspace and tolower are undefined for negative values.
std::string choiceKey(const std::string &name)
{
    std::string key;
    for (unsigned char c : name)
        if (!std::isspace(c))
            key.push_back(static_cast<char>(std::tolower(c)));
    return key;
}

Args::Args(const std::vector<std::string> &words, const std::vector<std::string> &valueOptions,
    const std::vector<std::string> &repeatable, const std::vector<std::string> &flags,
    const std::vector<std::string> &positionals)
{
    readWords(words, valueOptions, repeatable, flags, positionals);
    readCommonOptions();
}

void Args::readWords(const std::vector<std::string> &words,
    const std::vector<std::string> &valueOptions, const std::vector<std::string> &repeatable,
    const std::vector<std::string> &flags, const std::vector<std::string> &positionals)
{
    const std::vector<std::string> common
        = { "--format", "--currency", "--font-choice", "--header" };
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string &word = words[i];
        if (contains(flags, word)) {
            // A flag stores an empty value, so that has() finds it and text() still has a front()
            // to return. Repeating a flag is no error.
            values_[word].push_back({});
            continue;
        }
        const bool option = word.rfind("--", 0) == 0;
        // Positionals fill up in the order given and may stand between options; once all are
        // filled, a further plain word is refused below.
        if (!option && positionals_.size() < positionals.size()) {
            positionals_.push_back(word);
            continue;
        }
        const bool known
            = contains(valueOptions, word) || contains(repeatable, word) || contains(common, word);
        if (!known)
            throw UsageError(option ? "unknown option " + word : "unexpected argument " + word);
        if (i + 1 >= words.size())
            throw UsageError("option " + word + " needs a value");
        if (values_.count(word) && !contains(repeatable, word))
            throw UsageError("option " + word + " is given twice");
        // The next word is the value whatever it looks like, so "--rate -5" works; stepping i past
        // it keeps it from being read as an option or positional.
        values_[word].push_back(words[++i]);
    }
    // The count of words found is also the index of the first missing name: with one of two given,
    // positionals[1] is named.
    if (positionals_.size() < positionals.size())
        throw UsageError("missing " + positionals[positionals_.size()]);
}

void Args::readCommonOptions()
{
    // The saved settings are read first, so the options below replace only what they name.
    settings = readSettings(settingsReadPath(findProgramFiles().settingsFolder)).settings;
    if (has("--format")) {
        const std::string f = text("--format");
        if (f == "grid")
            format_ = Format::Grid;
        else if (f == "report")
            format_ = Format::Report;
        else if (f == "csv")
            format_ = Format::Csv;
        else if (f == "xlsx")
            format_ = Format::Xlsx;
        else
            throw UsageError("--format takes grid, report, csv or xlsx");
    }
    if (has("--currency")) {
        settings.currencySymbol = text("--currency");
        if (characterCount(settings.currencySymbol) > 2
            || settings.currencySymbol.find('"') != std::string::npos)
            throw UsageError("--currency takes 0 to 2 characters, no double quote");
    }
    if (has("--font-choice")) {
        const std::string f = text("--font-choice");
        // The length test turns away "12", which the test of the first digit alone would accept.
        if (f.size() != 1 || f[0] < '0' || f[0] > '3')
            throw UsageError("--font-choice takes 0, 1, 2 or 3");
        settings.printerFontChoice = f[0] - '0';
    }
    header = text("--header");
}

ReportContext reportContext(const Args &args)
{
    return { args.settings.currencySymbol, args.header, args.settings.printerFontChoice };
}

bool Args::has(const std::string &option) const
{
    return values_.count(option) != 0;
}

std::string Args::text(const std::string &option, const std::string &fallback) const
{
    const auto it = values_.find(option);
    // Only the first value of a repeatable option comes back here; all() gives every one.
    return it == values_.end() ? fallback : it->second.front();
}

const std::vector<std::string> &Args::all(const std::string &option) const
{
    // Static, because the caller gets a reference that must outlive this call.
    static const std::vector<std::string> none;
    const auto it = values_.find(option);
    return it == values_.end() ? none : it->second;
}

Money Args::number(const std::string &option, Money fallback) const
{
    // The fallback serves only an absent option; one given with an empty text is still parsed.
    return has(option) ? parseBoxText(text(option)) : fallback;
}

} // namespace tallimar::cli
