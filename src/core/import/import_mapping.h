// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a statement's columns and words are read: for a CSV file the columns
// of the seven fields (and of the transaction's and the security's ids),
// the delimiter, the decimal mark, the date order, the header lines skipped
// and the action words with what they become; for a QIF file the date
// order, the decimal mark and any action words mapped beyond the built-in
// ones. A mapping is saved as a named profile and offered again for a file
// with the same header line. No Qt here.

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

enum class CsvField { Date, Fund, Action, Shares, Price, Commission, Amount, Id, Symbol };
// The fields of a transaction's date, fund, action and amounts.
constexpr int CsvFieldCount = 7;
// Those and the ids: the transaction's own id (a reference number) and the
// security's (a ticker symbol, CUSIP or ISIN).
constexpr int CsvColumnCount = 9;
// The field names of the mapping form and --map: "date", "fund", "action",
// "shares", "price", "commission", "amount", "id", "symbol".
std::string_view csvFieldName(CsvField field);

// What an action word becomes beyond a plain code: shares transferred in
// (bought at their cost basis) or out (units sold at cost), or a split
// (dividend shares or units sold at 0.0001 for the shares it adds or takes).
enum class ActionKind { Code, TransferIn, TransferOut, Split };

struct ActionChoice
{
    TransactionCode code = TransactionCode::Bought;
    ActionKind kind = ActionKind::Code;

    constexpr ActionChoice() = default;
    // A plain code.
    constexpr ActionChoice(TransactionCode plain) // NOLINT(google-explicit-constructor)
        : code(plain)
    {
    }
    static constexpr ActionChoice of(ActionKind kind)
    {
        ActionChoice choice;
        choice.kind = kind;
        choice.code = kind == ActionKind::TransferOut ? TransactionCode::UnitFee
            : kind == ActionKind::Split               ? TransactionCode::DividendShares
                                                      : TransactionCode::Bought;
        return choice;
    }
    friend bool operator==(const ActionChoice &, const ActionChoice &) = default;
};

// The text of a choice in --map and the profiles: the code letter, or
// "transfer in", "transfer out", "split".
std::string actionChoiceName(ActionChoice choice);
// The choice of such a text (blanks and case ignored); nothing for another.
std::optional<ActionChoice> actionChoiceOf(std::string_view text);

struct ImportMapping
{
    std::string name; // the profile's name; empty for a mapping not saved
    std::string headerKey; // the header line of the files it was made for
    std::array<int, CsvColumnCount> columns {}; // 1-based; 0: not in the file
    // Columns whose costs are added to those of the commission's column
    // (commission=8+9).
    std::vector<int> addedCommissionColumns;
    char delimiter = ','; // ',', ';', '\t' or '|'
    char decimalMark = '.'; // '.' or ','
    // Whether the decimal mark was chosen; a QIF file's point is otherwise
    // guessed from its amounts and dates.
    bool decimalMarkGiven = false;
    std::optional<DateOrder> dateOrder; // nothing: guessed from the dates
    int skipLines = 1; // header lines before the first transaction
    // Action words (compared without regard to case and blanks) and what they
    // become. A word ending in "*" is a prefix: "YOU BOUGHT*" takes every
    // action that starts with those words; the longest match wins.
    std::vector<std::pair<std::string, ActionChoice>> actions;

    int column(CsvField field) const { return columns[static_cast<std::size_t>(field)]; }
    void setColumn(CsvField field, int column)
    {
        columns[static_cast<std::size_t>(field)] = column;
    }
    // The code of an action word of this mapping, if it has one.
    std::optional<TransactionCode> codeOf(std::string_view word) const;
    // What the action word becomes, if the mapping knows it.
    std::optional<ActionChoice> choiceOf(std::string_view word) const;
    friend bool operator==(const ImportMapping &, const ImportMapping &) = default;
};

// The action words of a mapping, ready to match many lines quickly.
class ActionMatcher
{
public:
    explicit ActionMatcher(const ImportMapping &mapping);
    std::optional<ActionChoice> choiceOf(std::string_view word) const;

private:
    struct Word
    {
        std::string key;
        bool prefix = false;
        ActionChoice choice;
    };
    std::vector<Word> words_;
};

// --map MAPPING: items separated by ";", each NAME=VALUE: a field name and its
// column number (commission=8+9 adds the costs of several columns),
// delimiter=comma|semicolon|tab|pipe, decimal=point|comma, dates=MDY|DMY|YMD,
// skip=N, and any other word with a code letter or "transfer in", "transfer
// out", "split" (Kauf=B, YOU BOUGHT*=B). Nothing, with the reason in error,
// for items it cannot read.
std::optional<ImportMapping> parseMappingSpec(std::string_view items, std::string &error);
// The mapping with the items put over it: their columns,
// settings and action words replace the base's (a --profile extended by --map).
std::optional<ImportMapping> extendMapping(
    const ImportMapping &base, std::string_view items, std::string &error);
std::string mappingSpec(const ImportMapping &mapping);

std::string delimiterName(char delimiter);
std::optional<char> delimiterOf(std::string_view name);

// The date order that reads every one of the texts: a first part above 12
// means day first, a second part above 12 month first; otherwise day first
// when the dates are written with "." and month first else.
DateOrder guessDateOrder(const std::vector<std::string> &dateTexts);
// The same, taking the texts one by one.
class DateOrderGuess
{
public:
    void add(std::string_view text);
    DateOrder order() const;

private:
    std::optional<DateOrder> settled_;
    bool dotted_ = false;
};

// The decimal mark a statement's number shows by its form: "1.234,56",
// "346,3" and "0,125" a comma, "1,234.56", "30.5" and "0.125" a point;
// nothing for a number that could be either ("1,234", "5.785", "12").
std::optional<char> decimalMarkShownBy(std::string_view number);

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
// The profile made for files whose header line (split by the profile's
// delimiter, the last of its skipped lines or the one found in the text) is
// the header line of this text (already UTF-8); its skipped lines follow the
// header where the text has it.
std::optional<ImportMapping> profileForText(
    const std::vector<ImportMapping> &profiles, std::string_view text);
// The profile of this name.
std::optional<ImportMapping> profileNamed(
    const std::vector<ImportMapping> &profiles, std::string_view name);

} // namespace tallimar
