// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/import/statement_import.h"

#include "core/common/csv.h"
#include "core/common/number_format.h"
#include "core/import/csv_statement.h"
#include "core/import/ofx_statement.h"
#include "core/import/qif_statement.h"
#include "core/ledger/transaction_rules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>
#include <utility>

namespace tallimar {

namespace {

constexpr std::string_view SharePattern = "####,,###.0000";
constexpr std::string_view AmountPattern = "####,,###.00";

using RecordKey
    = std::tuple<std::string, int, unsigned, unsigned, char, std::int64_t, std::int64_t>;

RecordKey keyOf(const std::string &fundName, const LedgerRecord &record)
{
    return { fundKey(fundName), int(record.date.year()), unsigned(record.date.month()),
        unsigned(record.date.day()), letterOf(record.code), record.shares.units(),
        record.bookValue.units() };
}

// Why the rules refuse the amounts: a missing price, shares of 0, or the
// entry rules in general.
Message refusalOf(TransactionCode code, const TypedAmounts &amounts)
{
    const TransactionRule &rule = transactionRuleOf(code);
    if (rule.price == AmountRule::Positive && amounts.price.isZero())
        return Message::MissingEntry;
    return Message::RecordNotSaved;
}

// The shares a fund holds before a date, in the ledger as it grows: the
// records of the split's own day (an earlier import of the same split
// among them) do not count.
Money sharesHeld(const Ledger &ledger, int fund, Date date)
{
    Money held;
    for (const LedgerRecord &record : ledger.records())
        if (record.fund == fund && record.date < date && !record.markedForDeletion)
            held += record.shares;
    return held;
}

std::optional<int> fundNumberOf(const Ledger &ledger, const std::string &key)
{
    for (int fund = 1; fund <= ledger.fundCount(); ++fund)
        if (fundKey(ledger.fundName(fund)) == key)
            return fund;
    return std::nullopt;
}

void refuse(ImportLine &line, Message message, std::string detail = {})
{
    line.verdict = ImportVerdict::Refused;
    line.refusal = message;
    line.reason = std::move(detail);
}

} // namespace

bool holdsInvestmentTransaction(const Statement &statement)
{
    return std::any_of(statement.lines.begin(), statement.lines.end(),
        [](const StatementLine &line) { return line.code.has_value(); });
}

namespace {

// The lines in date order, undated lines last, the file's order among equals.
std::vector<std::size_t> importOrder(const Statement &statement)
{
    std::vector<std::size_t> order(statement.lines.size());
    std::iota(order.begin(), order.end(), std::size_t { 0 });
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const auto &da = statement.lines[a].date;
        const auto &db = statement.lines[b].date;
        if (da.has_value() != db.has_value())
            return da.has_value();
        return da && *da < *db;
    });
    return order;
}

// A line without a code, refused when it was read or without a date goes no
// further: false then, with its verdict given.
bool readyForRecord(ImportLine &line, const StatementLine &source)
{
    if (!source.code) {
        line.verdict = ImportVerdict::NotImported;
        line.reason = source.reason;
        return false;
    }
    if (source.refusal) {
        refuse(line, *source.refusal, source.reason);
        return false;
    }
    if (!source.date) {
        refuse(line, Message::InvalidDate, "\"" + cleanFundName(source.dateText) + "\"");
        return false;
    }
    return true;
}

// A split becomes the shares it adds to or takes from those held: false,
// with the line refused, when it cannot.
bool sharesOfSplit(
    ImportLine &line, double ratio, Money held, TransactionCode &code, TypedAmounts &amounts)
{
    if (!(ratio > 0.0) || !std::isfinite(ratio) || ratio > 1.0e6) {
        refuse(line, Message::WrongEntry, "a split ratio of " + std::to_string(ratio));
        return false;
    }
    if (held <= Money()) {
        refuse(line, Message::RecordNotSaved, "no shares held to split");
        return false;
    }
    const double change = held.toDouble() * (ratio - 1.0);
    if (std::fabs(change) > 9.0e14) {
        refuse(line, Message::WrongEntry);
        return false;
    }
    const Money shares = Money::fromDouble(std::fabs(change));
    code = change < 0 ? TransactionCode::UnitFee : TransactionCode::DividendShares;
    amounts = { Money::fromUnits(1), shares, Money(), Money() };
    return true;
}

// The record of a dated line with a code for the fund; nothing, with the
// line refused, when the rules refuse it.
std::optional<LedgerRecord> importedRecord(ImportLine &line, const StatementLine &source,
    const Ledger &result, std::optional<int> existing, int fund)
{
    TransactionCode code = *source.code;
    TypedAmounts amounts = source.amounts;
    if (source.splitRatio) {
        const Money held = existing ? sharesHeld(result, *existing, *source.date) : Money();
        if (!sharesOfSplit(line, *source.splitRatio, held, code, amounts))
            return std::nullopt;
    }
    std::optional<LedgerRecord> record = recordFromAmounts(code, *source.date, amounts, fund);
    if (!record)
        refuse(line, refusalOf(code, amounts));
    return record;
}

// Whether the ledger held a record like this one that no earlier line
// matched; it is matched now.
bool matchInLedger(std::map<RecordKey, int> &inLedger, const RecordKey &key)
{
    const auto match = inLedger.find(key);
    if (match == inLedger.end() || match->second <= 0)
        return false;
    --match->second;
    return true;
}

} // namespace

ImportPlan planImport(
    const Ledger &ledger, const Statement &statement, const std::vector<bool> &leftOut)
{
    ImportChoices choices;
    choices.leftOut = leftOut;
    return planImport(ledger, ImportMemory(), statement, choices);
}

ImportPlan planImport(const Ledger &ledger, const ImportMemory &memory, const Statement &statement,
    const ImportChoices &choices)
{
    const std::vector<bool> &leftOut = choices.leftOut;
    ImportPlan plan;
    plan.result = ledger;
    plan.memory = memory;
    Ledger &result = plan.result;

    std::map<RecordKey, int> inLedger;
    for (const LedgerRecord &record : ledger.records())
        ++inLedger[keyOf(ledger.fundName(record.fund), record)];

    plan.lines.resize(statement.lines.size());
    for (const std::size_t index : importOrder(statement)) {
        const StatementLine &source = statement.lines[index];
        ImportLine &line = plan.lines[index];
        line.source = source;
        line.fundName = source.fund;
        if (!readyForRecord(line, source))
            continue;
        const std::string key = fundKey(source.fund);
        const std::optional<int> existing = fundNumberOf(result, key);
        if (existing)
            line.fundName = result.fundName(*existing);
        const int fund = existing.value_or(result.fundCount() + 1);

        const std::optional<LedgerRecord> record
            = importedRecord(line, source, result, existing, fund);
        if (!record)
            continue;
        line.record = record;
        if (existing && matchInLedger(inLedger, keyOf(result.fundName(*existing), *record))) {
            line.verdict = ImportVerdict::AlreadyInLedger;
            ++plan.alreadyInLedger;
            continue;
        }
        if (index < leftOut.size() && leftOut[index]) {
            line.verdict = ImportVerdict::LeftOut;
            continue;
        }
        if (!existing && result.fundCount() >= FundLimit) {
            refuse(line, Message::FundLimit30);
            continue;
        }
        if (result.recordCount() >= RecordLimit) {
            refuse(line, Message::RecordLimit1000);
            continue;
        }
        if (!existing) {
            result.addFund(cleanFundName(source.fund));
            line.fundName = result.fundName(fund);
        }
        result.addRecord(*record);
        line.verdict = ImportVerdict::Added;
        ++plan.added;
    }
    return plan;
}

std::string verdictText(const ImportLine &line)
{
    switch (line.verdict) {
    case ImportVerdict::Added:
        return "will be added";
    case ImportVerdict::AlreadyInLedger:
        return "already in the ledger";
    case ImportVerdict::Corrected:
        return "corrected by the statement";
    case ImportVerdict::LeftOut:
        return "left out";
    case ImportVerdict::NotImported:
        return "not imported: " + line.reason;
    case ImportVerdict::Refused: {
        std::string text = "refused: ";
        if (line.refusal)
            text += messageText(*line.refusal);
        if (!line.reason.empty())
            text += (line.refusal ? " (" + line.reason + ")" : line.reason);
        return text;
    }
    }
    return {};
}

namespace {

struct ShownAmounts
{
    Money shares, price, commission, amount;
    bool known = false;
};

ShownAmounts shownAmounts(const ImportLine &line)
{
    ShownAmounts shown;
    if (line.record) {
        shown.shares = line.record->shares;
        shown.price = line.record->price;
        shown.commission = line.record->commission;
        shown.amount = line.record->code == TransactionCode::CashDividend
            ? line.record->cashDividend
            : line.record->bookValue;
        shown.known = true;
    } else if (line.source.code) {
        const TypedAmounts &a = line.source.amounts;
        shown.shares = a.shares;
        shown.price = a.price;
        shown.commission = a.commission;
        shown.amount
            = a.cashDividend.isZero() ? line.source.total.value_or(Money()) : a.cashDividend;
        shown.known = true;
    } else if (line.source.total) {
        shown.amount = *line.source.total;
    }
    return shown;
}

std::string codeText(const ImportLine &line)
{
    if (line.record)
        return std::string(1, letterOf(line.record->code));
    if (line.source.code && !line.source.splitRatio)
        return std::string(1, letterOf(*line.source.code));
    return {};
}

} // namespace

GridModel importPreviewGrid(const ImportPlan &plan, const std::string &currencySymbol)
{
    GridModel grid;
    grid.setCols(9);
    grid.setRows(static_cast<int>(plan.lines.size()) + 1);
    grid.setHeadings(
        { "Line", "Date", "Fund", "Code", "Shares", "Price", "Commission", "Amount", "Verdict" });
    grid.setWidthIncrements({ 0, 700, 2400, 0, 900, 900, 700, 900, 5000 });
    for (const int col : { 0, 4, 5, 6, 7 })
        grid.setColAlignment(col, CellAlignment::Right);
    grid.setColAlignment(3, CellAlignment::Centre);
    int row = 1;
    for (const ImportLine &line : plan.lines) {
        if (line.source.line > 0)
            grid.setText(row, 0, std::to_string(line.source.line));
        grid.setText(
            row, 1, line.source.date ? shortDate(*line.source.date) : line.source.dateText);
        grid.setText(row, 2, line.fundName);
        grid.setText(row, 3, codeText(line));
        const ShownAmounts shown = shownAmounts(line);
        if (shown.known) {
            grid.setText(row, 4, formatNumber(shown.shares, SharePattern));
            grid.setText(row, 5, formatNumber(shown.price, SharePattern));
            grid.setText(row, 6, formatNumber(shown.commission, AmountPattern));
        }
        if (shown.known || line.source.total)
            grid.setText(row, 7, currencySymbol + formatNumber(shown.amount, AmountPattern));
        grid.setText(row, 8, verdictText(line));
        ++row;
    }
    return grid;
}

std::string importPreviewCsv(const ImportPlan &plan)
{
    std::string text = csvLine(
        { "Line", "Date", "Fund", "Code", "Shares", "Price", "Commission", "Amount", "Verdict" });
    for (const ImportLine &line : plan.lines) {
        const ShownAmounts shown = shownAmounts(line);
        std::vector<std::string> fields {
            line.source.line > 0 ? std::to_string(line.source.line) : std::string(),
            line.source.date ? isoDate(*line.source.date) : line.source.dateText,
            line.fundName,
            codeText(line),
            shown.known ? plainNumber(shown.shares) : std::string(),
            shown.known ? plainNumber(shown.price) : std::string(),
            shown.known ? plainNumber(shown.commission) : std::string(),
            shown.known || line.source.total ? plainNumber(shown.amount) : std::string(),
            verdictText(line),
        };
        text += csvLine(fields);
    }
    return text;
}

std::vector<std::string> importNotices(const ImportPlan &)
{
    return {};
}

std::vector<std::size_t> shownLines(const ImportPlan &plan, std::size_t &hiddenLines)
{
    hiddenLines = 0;
    std::vector<std::size_t> shown(plan.lines.size());
    std::iota(shown.begin(), shown.end(), std::size_t { 0 });
    return shown;
}

std::string holdingText(const HoldingCheck &)
{
    return {};
}

std::string importReport(const ImportPlan &plan, const std::string &, const std::string &)
{
    return importPreviewCsv(plan);
}

bool needsMapping(std::string_view bytes)
{
    return !looksLikeOfx(bytes) && !looksLikeQif(bytes);
}

StatementRead parseStatement(
    std::string_view bytes, const std::string &file, const std::optional<ImportMapping> &mapping)
{
    if (looksLikeOfx(bytes))
        return parseOfxStatement(bytes, file);
    if (looksLikeQif(bytes))
        return parseQifStatement(bytes, file, mapping.value_or(ImportMapping()));
    if (!mapping) {
        StatementRead read;
        read.error
            = { file, 0, "not an OFX or QIF statement; a CSV file needs a mapping of its columns" };
        return read;
    }
    return parseCsvStatement(bytes, file, *mapping);
}

StatementRead readStatementFile(
    const std::string &path, const std::optional<ImportMapping> &mapping)
{
    const StatementBytes bytes = readStatementBytes(path);
    if (!bytes.bytes) {
        StatementRead read;
        read.error = bytes.error;
        return read;
    }
    return parseStatement(*bytes.bytes, path, mapping);
}

} // namespace tallimar
