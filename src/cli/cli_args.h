// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Command-line words of tallimar-cli: the command, its options and the common
// ones (--format, --currency, --font-choice, --header).

#include "core/common/messages.h"
#include "core/common/money.h"
#include "core/common/printout.h"
#include "core/common/settings.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tallimar::cli {

// A usage error: exit status 2 with this one-line explanation.
struct UsageError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A refusal with a catalogue message: exit status 1.
struct Refusal
{
    Message message;
    // A refusal of a statement file names the file and its line instead.
    std::string text = {};
};

enum class Format { Grid, Report, Csv, Xlsx };

class Args
{
public:
    // words are the arguments after the command; valueOptions the command's
    // own options that take a value (the repeatable ones may come more than
    // once); positionals names the words the command takes that are not
    // options (a file name), all of them required, in order.
    Args(const std::vector<std::string> &words, const std::vector<std::string> &valueOptions,
        const std::vector<std::string> &repeatable, const std::vector<std::string> &flags = {},
        const std::vector<std::string> &positionals = {});

    bool has(const std::string &option) const;
    std::string text(const std::string &option, const std::string &fallback = {}) const;
    const std::vector<std::string> &all(const std::string &option) const;
    // Read as an entry box reads its text.
    Money number(const std::string &option, Money fallback) const;
    // The words that are not options, in the order given.
    const std::vector<std::string> &positionals() const { return positionals_; }

    Format format() const { return format_; }
    Settings settings; // currency and font choice, as given or from the settings file
    std::string header;

private:
    void readWords(const std::vector<std::string> &words,
        const std::vector<std::string> &valueOptions, const std::vector<std::string> &repeatable,
        const std::vector<std::string> &flags, const std::vector<std::string> &positionals);
    void readCommonOptions();

    std::map<std::string, std::vector<std::string>> values_;
    std::vector<std::string> positionals_;
    Format format_ = Format::Grid;
};

// What a report needs besides its figures: the currency, header and font.
ReportContext reportContext(const Args &args);

// A choice name compared without regard to case and blanks.
std::string choiceKey(const std::string &name);

} // namespace tallimar::cli
