// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a statement's columns and words are read: for a CSV file the columns
// of the seven fields, the delimiter, the decimal mark, the date order, the
// header lines skipped and the action words with their codes; for a QIF
// file the date order, the decimal mark and any action words mapped beyond
// the built-in ones (ShrsIn, ShrsOut). A mapping is saved as a named
// profile and offered again for a file with the same header line. No Qt here.

#include "core/common/atomic_file.h"
#include "core/import/statement.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallimar {

enum class CsvField { Date, Fund, Action, Shares, Price, Commission, Amount };
constexpr int CsvFieldCount = 7;
// The field names of the mapping form and --map: "date", "fund", "action",
// "shares", "price", "commission", "amount".
std::string_view csvFieldName(CsvField field);

struct ImportMapping
{
    std::string name; // the profile's name; empty for a mapping not saved
    std::string headerKey; // the header line of the files it was made for
    std::array<int, CsvFieldCount> columns {}; // 1-based; 0: not in the file
    char delimiter = ','; // ',', ';', '\t' or '|'
    char decimalMark = '.'; // '.' or ','
    std::optional<DateOrder> dateOrder; // nothing: guessed from the dates
    int skipLines = 1; // header lines before the first transaction
    // Action words (compared without regard to case and blanks) and their codes.
    std::vector<std::pair<std::string, TransactionCode>> actions;

    int column(CsvField field) const { return columns[static_cast<std::size_t>(field)]; }
    void setColumn(CsvField field, int column)
    {
        columns[static_cast<std::size_t>(field)] = column;
    }
    // The code of an action word of this mapping, if it has one.
    std::optional<TransactionCode> codeOf(std::string_view word) const;
    friend bool operator==(const ImportMapping &, const ImportMapping &) = default;
};

// --map MAPPING: items separated by ";", each NAME=VALUE: a field name and its
// column number, delimiter=comma|semicolon|tab|pipe, decimal=point|comma,
// dates=MDY|DMY|YMD, skip=N, and any other word with a code letter
// (Kauf=B). Nothing, with the reason in error, for a spec it cannot read.
std::optional<ImportMapping> parseMappingSpec(std::string_view spec, std::string &error);
std::string mappingSpec(const ImportMapping &mapping);

std::string delimiterName(char delimiter);
std::optional<char> delimiterOf(std::string_view name);

// The date order that reads every one of the texts: a first part above 12
// means day first, a second part above 12 month first; otherwise day first
// when the dates are written with "." and month first else.
DateOrder guessDateOrder(const std::vector<std::string> &dateTexts);

// The saved profiles: Profiles.tlm in the settings folder, one line per
// profile in the program's own comma-separated form.
constexpr std::string_view ProfilesFileName = "Profiles.tlm";
std::vector<ImportMapping> parseProfiles(std::string_view bytes);
std::string profilesText(const std::vector<ImportMapping> &profiles);
// A missing or unreadable file has no profiles.
std::vector<ImportMapping> readProfiles(const std::filesystem::path &file);
// Adds the profile or replaces the one of the same name (compared without
// regard to case and blanks) and writes the file whole. A name that is
// empty or holds a double quote is refused before anything is written.
WriteResult saveProfile(const std::filesystem::path &file, const ImportMapping &profile);
WriteResult saveProfile(
    const std::filesystem::path &file, const ImportMapping &profile, FileOperations &operations);
// Where Profiles.tlm is read and written: beside Personal.tlm, by the same
// rules (settings.h).
std::filesystem::path profilesReadPath(const std::filesystem::path &programFolder);
std::filesystem::path profilesWritePath(const std::filesystem::path &programFolder);
// The user's profiles, then those of the sample folder (the sample
// broker's), which a user's profile of the same name replaces.
std::vector<ImportMapping> loadProfiles(
    const std::filesystem::path &programFolder, const std::filesystem::path &sampleFolder);
// The profile made for files whose first line (split by the profile's
// delimiter) is the header line of this text (already UTF-8).
std::optional<ImportMapping> profileForText(
    const std::vector<ImportMapping> &profiles, std::string_view text);
// The profile of this name.
std::optional<ImportMapping> profileNamed(
    const std::vector<ImportMapping> &profiles, std::string_view name);

} // namespace tallimar
