// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/import/statement_import.h"

#include "core/common/codepage.h"
#include "core/common/csv.h"
#include "core/common/number_format.h"
#include "core/common/sequential_file.h"
#include "core/import/csv_statement.h"
#include "core/import/ofx_statement.h"
#include "core/import/qif_statement.h"
#include "core/ledger/transaction_rules.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace tallimar {

namespace {

// The grid and the report format their figures with these two patterns through shownNumber, and
// the export passes the same two to exportNumber, so a change here reaches all three. They differ
// from the pair below in the place before the point, # here and 0 there.
constexpr std::string_view SharePattern = "####,,###.0000";
constexpr std::string_view AmountPattern = "####,,###.00";
// The figures in a verdict's words: "10.0000 held", "total 0.00".
constexpr std::string_view SaidShares = "####,,##0.0000";
constexpr std::string_view SaidAmount = "####,,##0.00";
// The price of a split's record, as the entry screen stores a split.
constexpr Money SplitPrice = Money::fromUnits(1);
// A cent in the money's units: a total within it (and the rounding of the
// price) agrees.
constexpr std::int64_t CentUnits = 100;

using RecordKey
    = std::tuple<std::string, int, unsigned, unsigned, char, std::int64_t, std::int64_t>;

// Two records with equal keys count as the same transaction. The fund goes in by its name's key,
// not by its number, so a remembered transaction can be looked up with the fund name stored beside
// it. Price and commission stay out of the key: a purchase that divides its cost between them
// differently still matches when date, code, shares and book value agree.
RecordKey keyOf(const std::string &fundName, const LedgerRecord &record)
{
    return { fundKey(fundName), int(record.date.year()), unsigned(record.date.month()),
        unsigned(record.date.day()), letterOf(record.code), record.shares.units(),
        record.bookValue.units() };
}

Money absolute(Money amount)
{
    return amount < Money() ? -amount : amount;
}

// What a line of the code lacks, said of the line: "a purchase needs a
// number of shares".
std::string refusalText(TransactionCode code, const TypedAmounts &amounts)
{
    // Called after recordFromAmounts has given nothing, so this only looks for the words: shares
    // are tested first, then price, then commission, and the first that fails is named. The last
    // return catches a refusal that none of these tests explains.
    const TransactionRule &rule = transactionRuleOf(code);
    std::string what;
    switch (code) {
    case TransactionCode::Bought:
        what = "a purchase";
        break;
    case TransactionCode::Sold:
        what = "a sale";
        break;
    case TransactionCode::CashDividend:
        return "a cash dividend needs an amount above 0";
    case TransactionCode::DividendShares:
        what = "a reinvested dividend";
        break;
    case TransactionCode::FeeCash:
        return "a fee needs an amount above 0";
    case TransactionCode::UnitFee:
        what = "a sale of units for a fee";
        break;
    }
    if (rule.shares == AmountRule::Positive && !(amounts.shares > Money()))
        return what + " needs a number of shares";
    if (rule.price == AmountRule::Positive && !(amounts.price > Money()))
        return what + " needs a price per share";
    if (amounts.commission < Money())
        return what + " cannot have a negative commission";
    return what + " has amounts that make no record";
}

bool writableDate(Date date)
{
    // ok() is asked first, so a date that is not in the calendar fails before its year is compared
    // with the range of 1 to 9999.
    return date.ok() && int(date.year()) >= 1 && int(date.year()) <= 9999;
}

// The shares a fund holds: before a date (a split's holding, the records of
// its own day not counted), or up to it (a sale's).
Money sharesHeld(const Ledger &ledger, int fund, Date date, bool sameDay)
{
    // Both callers pass the plan's result, not the ledger it began with, so shares brought in by
    // lines planned earlier are counted. Shares are signed, sales being negative, so a plain sum
    // gives the holding: 100 bought and 30 sold leave 70. Records marked for deletion are passed
    // over.
    Money held;
    for (const LedgerRecord &record : ledger.records())
        if (record.fund == fund && !record.markedForDeletion
            && (record.date < date || (sameDay && record.date == date)))
            held += record.shares;
    return held;
}

bool isSplitRecord(const LedgerRecord &record)
{
    // A split leaves no mark of its own in the ledger. It is known by the price of 0.0001 that
    // sharesOfSplit gives it, together with one of the two codes it can get there.
    return record.price == SplitPrice
        && (record.code == TransactionCode::DividendShares
            || record.code == TransactionCode::UnitFee);
}

// Overwrites whatever verdict the line had, so a line already marked Corrected becomes Refused
// when it turns out to sell too much. The detail is put into the line's reason; a catalogue
// message, when given, is shown before it by verdictText.
void refuse(ImportLine &line, RefusalKind kind, std::string detail,
    std::optional<Message> message = std::nullopt)
{
    line.verdict = ImportVerdict::Refused;
    line.refusalKind = kind;
    line.refusal = message;
    line.reason = std::move(detail);
}

} // namespace

bool holdsInvestmentTransaction(const Statement &statement)
{
    // One line with a code is enough, even if that line is refused later; the plan is not
    // consulted.
    return std::any_of(statement.lines.begin(), statement.lines.end(),
        [](const StatementLine &line) { return line.code.has_value(); });
}

namespace {

// The lines in date order, undated lines last, the file's order among equals.
std::vector<std::size_t> importOrder(const Statement &statement)
{
    // A sale or units sold, not a split: on its day it comes after the
    // shares that came in, whatever order the statement lists them in
    // (many list the newest first), so that a same-day purchase is held.
    const auto disposal = [&](std::size_t index) {
        const StatementLine &line = statement.lines[index];
        return line.code && !line.splitRatio
            && (*line.code == TransactionCode::Sold || *line.code == TransactionCode::UnitFee);
    };
    // Indexes are sorted, not the lines, so the plan can work in date order and still store each
    // result at the line's place in the file.
    std::vector<std::size_t> order(statement.lines.size());
    std::iota(order.begin(), order.end(), std::size_t { 0 });
    // The sort has to be stable, because lines that compare equal keep the file's order only
    // through it.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const auto &da = statement.lines[a].date;
        const auto &db = statement.lines[b].date;
        if (da.has_value() != db.has_value())
            return da.has_value();
        // Both lines have a date here or neither has. Two undated lines give false in either
        // direction and so count as equal, and no empty date is read.
        if (!da || *da != *db)
            return da && *da < *db;
        // Same day: a disposal goes after a line that is none. If the file lists a sale at index 3
        // and a purchase of that day at index 4, index 4 is planned first and its shares are in
        // the result when the sale is checked.
        return !disposal(a) && disposal(b);
    });
    return order;
}

// A line without a code, refused when it was read or without a date goes no
// further: false then, with its verdict given.
bool readyForRecord(ImportLine &line, const StatementLine &source)
{
    // The tests go from the least to the most specific, and later code relies on them: codeOf
    // reads the code and recordOf the date without asking again. A line without a code is
    // NotImported rather than Refused, even if its reader also set a refusal.
    if (!source.code) {
        line.verdict = ImportVerdict::NotImported;
        line.reason = source.reason;
        return false;
    }
    if (source.refusal) {
        refuse(line, RefusalKind::Rules, source.reason, *source.refusal);
        return false;
    }
    if (!source.date) {
        // cleanFundName serves here for its effect on any text: control characters and double
        // quotes in the file's date text become blanks, so the quotes put around it stay the only
        // ones.
        refuse(line, RefusalKind::Rules, "\"" + cleanFundName(source.dateText) + "\"",
            Message::InvalidDate);
        return false;
    }
    if (!writableDate(*source.date)) {
        refuse(line, RefusalKind::FileLimit,
            "the ledger keeps dates of the years 1 to 9999, not " + isoDate(*source.date));
        return false;
    }
    return true;
}

// A split becomes the shares it adds to or takes from those held: false,
// with the line refused, when it cannot.
bool sharesOfSplit(
    ImportLine &line, double ratio, Money held, TransactionCode &code, TypedAmounts &amounts)
{
    // Written as a negated comparison so that a ratio that is not a number is refused too; a plain
    // "ratio <= 0" would let it through.
    if (!(ratio > 0.0) || !std::isfinite(ratio) || ratio > 1.0e6) {
        refuse(line, RefusalKind::Rules, "a split ratio of " + std::to_string(ratio));
        return false;
    }
    if (held <= Money()) {
        refuse(line, RefusalKind::Rules, "a split needs shares held on its date");
        return false;
    }
    // Only the change in the holding is recorded. With 100 shares held, a ratio of 2 gives 100 *
    // (2 - 1) = 100 shares to add, and a ratio of 0.1 gives 100 * (0.1 - 1) = -90, recorded as 90
    // units sold.
    const double change = held.toDouble() * (ratio - 1.0);
    // Tested before the conversion to Money, which counts in 64-bit units of 0.0001: 9.0e14 shares
    // are 9.0e18 units, just under the largest such integer of about 9.22e18.
    if (std::fabs(change) > 9.0e14) {
        refuse(line, RefusalKind::Rules, "a split ratio of " + std::to_string(ratio));
        return false;
    }
    const Money shares = Money::fromDouble(std::fabs(change));
    // The direction of the split is kept in the code, as the shares passed on are positive. A
    // ratio of 1 gives a change of 0 and goes on as dividend shares of 0, left to
    // recordFromAmounts to judge.
    code = change < 0 ? TransactionCode::UnitFee : TransactionCode::DividendShares;
    amounts = { SplitPrice, shares, Money(), Money() };
    return true;
}

// The code of a transfer: in as bought, out as units sold.
TransactionCode codeOf(const StatementLine &source)
{
    // The transfer kind outranks the line's own code. The code is read last and must be there,
    // which readyForRecord has made sure of.
    if (source.transfer == TransferKind::In)
        return TransactionCode::Bought;
    if (source.transfer == TransferKind::Out)
        return TransactionCode::UnitFee;
    return *source.code;
}

// Plans one line at a time against a growing copy of the ledger. For each line, plan() finds the
// fund, works out the record, compares totals, looks for the record in the original ledger, checks
// holdings and limits, and only then adds or replaces. Later lines see what earlier ones added, so
// lines must come in the order of importOrder. The ids learned are held back until rememberIds, to
// be called once after the last line.
class Planner
{
public:
    Planner(ImportPlan &plan, const Ledger &ledger, const ImportMemory &memory,
        const ImportChoices &choices)
        : plan_(plan)
        , ledger_(ledger)
        , choices_(choices)
    {
        // From here on there are two ledgers: result takes the changes, while ledger_ stays as it
        // was and gives the row numbers used by inLedger_ and matched_. Equal records are kept as
        // several rows under one key, so that each can be matched by a line of its own.
        plan_.result = ledger;
        for (int row = 1; row <= ledger.recordCount(); ++row) {
            const LedgerRecord &record = ledger.record(row);
            inLedger_[keyOf(ledger.fundName(record.fund), record)].push_back(row);
        }
        // An id is kept while its record is in the ledger: one deleted, or
        // whose import was undone, is forgotten.
        for (const KnownTransaction &known : memory.transactions)
            if (inLedger_.count(keyOf(known.fundName, known.record)) > 0)
                plan_.memory.transactions.push_back(known);
        // A second loop, because known_ points into the vector the first loop fills: pointers
        // taken while it was still growing could be left dangling. For the same reason nothing may
        // be added to plan_.memory.transactions while lines are being planned.
        for (const KnownTransaction &known : plan_.memory.transactions)
            known_[known.id] = &known;
        plan_.memory.links = memory.links;
        // A link chosen by the user is remembered only if its fund name is found in the ledger.
        // For this import fundOf reads choices_.links directly, so a link not remembered here is
        // still tried there.
        for (const SecurityLink &link : choices.links)
            if (fundNamed(link.fundName) && fundNamed(link.fundName) <= ledger.fundCount())
                plan_.memory.remember(link);
    }

    void plan(const StatementLine &source, ImportLine &line, std::size_t index);
    // The ids the lines gave, remembered once every line is planned.
    void rememberIds() { plan_.memory.remember(std::move(learned_)); }
    // Public because checkHoldings finds the fund of a stated position by the same steps as the
    // lines.
    std::optional<int> fundOf(std::string_view securityId, std::string_view name) const;

private:
    std::optional<int> fundNamed(std::string_view name) const;
    bool alreadyKnown(ImportLine &line, const LedgerRecord &record, std::optional<int> existing);
    bool refusedForItsTotal(ImportLine &line, const LedgerRecord &record, std::size_t index);
    bool refusedBeforeAdding(ImportLine &line, const LedgerRecord &record,
        std::optional<int> existing, std::size_t index);
    std::optional<LedgerRecord> recordOf(
        ImportLine &line, const StatementLine &source, std::optional<int> existing, int fund);
    void add(ImportLine &line, LedgerRecord record, std::optional<int> existing);
    bool chosen(const std::vector<bool> &choice, std::size_t index) const
    {
        // A line beyond the end of the vector counts as not chosen, so a caller may pass an empty
        // or short vector.
        return index < choice.size() && choice[index];
    }
    // The row of the ledger's record of the key that no line has matched.
    std::optional<int> unmatchedRow(const RecordKey &key) const;
    void match(int row);

    // The plan is the caller's and is changed in place, as are its result and memory; it has to
    // outlive the planner.
    ImportPlan &plan_;
    const Ledger &ledger_;
    const ImportChoices &choices_;
    // Rows of the original ledger by key. Records added by this plan are not entered, so two equal
    // lines of one statement do not match each other and both can be added.
    std::map<RecordKey, std::vector<int>> inLedger_;
    std::unordered_map<std::string, const KnownTransaction *> known_;
    // Kept apart from plan_.memory until the end, since known_ points into the list there.
    std::vector<KnownTransaction> learned_;
    // Indexed by row number, hence the extra entry, with place 0 unused. Its size is read from
    // ledger_, which must therefore stay declared before it.
    std::vector<bool> matched_ = std::vector<bool>(std::size_t(ledger_.recordCount()) + 1);
};

std::optional<int> Planner::fundNamed(std::string_view name) const
{
    // Searches the result, so a fund made by an earlier line of the same statement is found and
    // not made twice. Funds are numbered from 1, and the first match wins.
    const Ledger &result = plan_.result;
    const std::string key = fundKey(name);
    for (int fund = 1; fund <= result.fundCount(); ++fund)
        if (fundKey(result.fundName(fund)) == key)
            return fund;
    return std::nullopt;
}

// The user's link and a link by the security's id first, then the name
// (case and blanks ignored, then punctuation too), then a link by the name.
std::optional<int> Planner::fundOf(std::string_view securityId, std::string_view name) const
{
    const ImportMemory &memory = plan_.memory;
    // A link that has a security id is compared by the id alone; one without is compared by the
    // loose name key. If the fund a link names is not in the result, the search goes on instead of
    // failing.
    for (const SecurityLink &link : choices_.links)
        if ((!link.securityId.empty() && link.securityId == securityId)
            || (link.securityId.empty()
                && securityNameKey(link.statementName) == securityNameKey(name)))
            if (const std::optional<int> fund = fundNamed(link.fundName))
                return fund;
    // add() remembers a security's link at once, so a later line with the same id finds the fund
    // here even if the statement spells the name differently.
    if (!securityId.empty())
        for (const SecurityLink &link : memory.links)
            if (link.securityId == securityId)
                if (const std::optional<int> fund = fundNamed(link.fundName))
                    return fund;
    // The name as the ledger keeps it first (case and blanks ignored), so
    // that a name of punctuation alone, which has no loose key, still finds
    // the fund an earlier import made for it.
    if (const std::optional<int> fund = fundNamed(name))
        return fund;
    const Ledger &result = plan_.result;
    const std::string key = securityNameKey(name);
    // An empty key stops the loop before it begins; otherwise a name of punctuation alone would
    // match whichever fund name also has an empty key.
    for (int fund = 1; fund <= result.fundCount() && !key.empty(); ++fund)
        if (securityNameKey(result.fundName(fund)) == key)
            return fund;
    if (const SecurityLink *link = memory.link({}, name))
        return fundNamed(link->fundName);
    return std::nullopt;
}

std::optional<int> Planner::unmatchedRow(const RecordKey &key) const
{
    // With two equal purchases in the ledger, the first equal line of the statement takes one row
    // and the second the other. A third finds none free and goes on as a new record.
    const auto rows = inLedger_.find(key);
    if (rows == inLedger_.end())
        return std::nullopt;
    for (const int row : rows->second)
        if (!matched_[std::size_t(row)])
            return row;
    return std::nullopt;
}

void Planner::match(int row)
{
    // A mark is not taken back. A correction that the user leaves out, or that is then refused as
    // oversold, still holds its row, so no other line can claim it.
    matched_[std::size_t(row)] = true;
}

// A line already in the ledger, by its id or its figures, or a correction
// of a record an id made: true, with its verdict given.
bool Planner::alreadyKnown(
    ImportLine &line, const LedgerRecord &record, std::optional<int> existing)
{
    const StatementLine &source = line.source;
    const std::string fundName
        = existing ? plan_.result.fundName(*existing) : cleanFundName(source.fund);
    // The id is tried before the figures, because it still finds the record when the statement has
    // changed its amounts or date.
    const auto found
        = source.transactionId.empty() ? known_.end() : known_.find(source.transactionId);
    if (found != known_.end()) {
        const KnownTransaction *known = found->second;
        // The row is looked up by the figures remembered with the id, not by those of the line. If
        // another line has already matched it, the search goes on by figures below.
        const std::optional<int> row = unmatchedRow(keyOf(known->fundName, known->record));
        if (row) {
            LedgerRecord old = ledger_.record(*row);
            LedgerRecord now = record;
            // The fund is compared through existing, so its number is made equal first. Without
            // that, a line whose fund is not found would carry the number of a fund still to be
            // made.
            now.fund = old.fund;
            match(*row);
            if (existing && *existing == old.fund && now == old) {
                line.verdict = ImportVerdict::AlreadyInLedger;
                return true;
            }
            // A correction returns false although its row is matched: plan() has to go on to the
            // check of holdings and the user's choice, and add() then replaces the record kept in
            // line.previous.
            line.verdict = ImportVerdict::Corrected;
            line.previous = old;
            return false;
        }
    }
    // A fund numbered above the original count was made during this plan, so the original ledger
    // has no record of it to match.
    if (!existing || *existing > ledger_.fundCount())
        return false;
    // A split is matched by fund, date and kind, not by its shares. These were worked out from the
    // shares held before that day, and would differ if earlier purchases have been added since.
    if (source.splitRatio) {
        for (int row = 1; row <= ledger_.recordCount(); ++row) {
            const LedgerRecord &old = ledger_.record(row);
            if (old.fund == *existing && old.date == record.date && isSplitRecord(old)
                && !matched_[std::size_t(row)]) {
                match(row);
                line.verdict = ImportVerdict::AlreadyInLedger;
                return true;
            }
        }
    }
    const RecordKey key = keyOf(fundName, record);
    if (const std::optional<int> row = unmatchedRow(key)) {
        match(*row);
        line.verdict = ImportVerdict::AlreadyInLedger;
        // The id is learned although nothing is added, so that a later statement can find this
        // record by id even with corrected figures.
        if (!source.transactionId.empty())
            learned_.push_back(KnownTransaction { source.transactionId, fundName, record });
        return true;
    }
    return false;
}

// The record of a dated line with a code for the fund; nothing, with the
// line refused, when the rules refuse it.
std::optional<LedgerRecord> Planner::recordOf(
    ImportLine &line, const StatementLine &source, std::optional<int> existing, int fund)
{
    TransactionCode code = codeOf(source);
    TypedAmounts amounts = source.amounts;
    // The holding is taken from before the split's date, leaving out the records of its own day. A
    // fund not yet in the ledger holds nothing, so its split is refused by sharesOfSplit.
    if (source.splitRatio) {
        const Money held
            = existing ? sharesHeld(plan_.result, *existing, *source.date, false) : Money();
        if (!sharesOfSplit(line, *source.splitRatio, held, code, amounts))
            return std::nullopt;
    }
    std::optional<LedgerRecord> record = recordFromAmounts(code, *source.date, amounts, fund);
    if (!record)
        refuse(line, RefusalKind::Rules, refusalText(code, amounts));
    return record;
}

// The checks of a line that would be added: its total, the shares it
// sells, the user's choice and the ledger's limits. True when refused or
// left out.
// A trade whose total is not its worked book value is refused, unless
// accepted, before it is looked for in the ledger: a refused line takes no
// record of the same figures from the lines that match it.
bool Planner::refusedForItsTotal(ImportLine &line, const LedgerRecord &record, std::size_t index)
{
    const StatementLine &source = line.source;
    // Lines planned as dividends, fees or units sold pass without this test. A transfer in is
    // planned as bought, so it is tested when the statement gives a total.
    const bool trade
        = record.code == TransactionCode::Bought || record.code == TransactionCode::Sold;
    if (!trade || !source.total || source.splitRatio)
        return false;
    // Signs are dropped on both sides: a purchase stated as -329.95 agrees with a worked 329.95.
    const Money stated = absolute(*source.total);
    const Money worked = absolute(record.bookValue);
    // A cent, and what rounding the price to the ledger's four decimals can
    // move: half a unit of the price per share.
    const std::int64_t allowed = CentUnits + absolute(record.shares).units() / 20000;
    // For 1,000 shares, 10,000,000 units / 20000 = 500, and with the cent 600 units, or 0.06: the
    // cent plus 1,000 times 0.00005. For 10 shares the allowance is 105 units, hardly more than
    // the cent.
    if (absolute(stated - worked).units() <= allowed)
        return false;
    // Both figures are stored before acceptance is looked at, because addedText names them for an
    // accepted line too.
    line.statedTotal = stated;
    line.workedTotal = worked;
    line.totalAccepted = choices_.acceptAllTotals || chosen(choices_.acceptedTotals, index);
    if (line.totalAccepted)
        return false;
    refuse(line, RefusalKind::TotalMismatch,
        "statement total " + formatNumber(stated, SaidAmount) + ", worked "
            + formatNumber(worked, SaidAmount));
    return true;
}

bool Planner::refusedBeforeAdding(
    ImportLine &line, const LedgerRecord &record, std::optional<int> existing, std::size_t index)
{
    const StatementLine &source = line.source;
    // Negative shares mark a disposal, whatever its code. A split that takes shares away is
    // exempt, since its shares were worked out from the holding itself.
    if (record.shares < Money() && !source.splitRatio) {
        Money held = existing ? sharesHeld(plan_.result, *existing, record.date, true) : Money();
        // The record to be replaced must not count against its own correction. Say a fund held
        // 100, the ledger has a sale of 10 and the statement now says 95: the sum gives 90, taking
        // away -10 makes it 100 again, and the sale of 95 passes. A previous record dated after
        // the line was not in the sum, so it is not taken out.
        if (line.previous && line.previous->date <= record.date)
            held -= line.previous->shares;
        if (held < -record.shares) {
            refuse(line, RefusalKind::Oversold,
                "sells " + formatNumber(-record.shares, SaidShares) + " shares, "
                    + formatNumber(held, SaidShares) + " held on " + shortDate(record.date));
            return true;
        }
    }
    // Decided before the record limit, as a replacement leaves the number of records as it is. For
    // a correction, leaving out means keeping the ledger's record: the verdict stays Corrected and
    // replacesPrevious tells the two cases apart.
    if (line.verdict == ImportVerdict::Corrected) {
        line.replacesPrevious = !chosen(choices_.leftOut, index);
        return !line.replacesPrevious;
    }
    // Comes after the check of holdings, so a line that sells too much is shown as refused even
    // when the user has left it out.
    if (chosen(choices_.leftOut, index)) {
        line.verdict = ImportVerdict::LeftOut;
        return true;
    }
    if (!existing && plan_.result.fundCount() >= FundLimit) {
        refuse(line, RefusalKind::FundLimit, {}, Message::FundLimit30);
        return true;
    }
    // Counts the records this plan has added so far. With room for one more, the first new line in
    // planning order gets it and the later ones are refused.
    if (plan_.result.recordCount() >= RecordLimit) {
        refuse(line, RefusalKind::RecordLimit, {}, Message::RecordLimit1000);
        return true;
    }
    return false;
}

void Planner::add(ImportLine &line, LedgerRecord record, std::optional<int> existing)
{
    Ledger &result = plan_.result;
    const StatementLine &source = line.source;
    // The record already carries the number fundCount() + 1 given in plan(), so the fund has to be
    // added before its name is read and before the record is stored.
    if (!existing) {
        result.addFund(cleanFundName(source.fund));
        line.newFund = true;
    }
    line.fundName = result.fundName(record.fund);
    if (line.verdict == ImportVerdict::Corrected) {
        // The old record is searched for by value, because earlier lines have changed the result
        // and its rows need not be those of the original ledger. The loop stops at the first
        // match, so of several equal records one is replaced.
        for (int row = 1; row <= result.recordCount(); ++row)
            if (result.record(row) == *line.previous) {
                result.replaceRecord(row, record);
                break;
            }
    } else {
        result.addRecord(record);
        line.verdict = ImportVerdict::Added;
    }
    line.record = record;
    if (!source.transactionId.empty())
        learned_.push_back(KnownTransaction { source.transactionId, line.fundName, record });
    // Unlike the ids, the link is remembered at once: nothing holds a pointer into the links, and
    // the lines that follow can use it.
    if (!source.securityId.empty())
        plan_.memory.remember(SecurityLink { source.securityId, source.fund, line.fundName });
}

void Planner::plan(const StatementLine &source, ImportLine &line, std::size_t index)
{
    // The line keeps its own copy, as planImport may pass an adjusted line that ends with its loop
    // step.
    line.source = source;
    // The statement's name stands in until a fund is found, so a line that stops early still shows
    // which security it was about.
    line.fundName = source.fund;
    if (!readyForRecord(line, source))
        return;
    if (source.fund.size() > ImportMemoryTextLimit) {
        // Its security's link could not be kept beside the ledger, and the
        // next import would not find its fund the same way.
        refuse(line, RefusalKind::FileLimit,
            "a name longer than " + std::to_string(ImportMemoryTextLimit) + " characters");
        return;
    }
    const std::optional<int> existing = fundOf(source.securityId, source.fund);
    if (existing)
        line.fundName = plan_.result.fundName(*existing);
    else if (cleanFundName(source.fund).empty()) {
        refuse(line, RefusalKind::Rules, "a line needs the name of its security");
        return;
    }
    // The number a new fund will get, used in the record before the fund exists. It holds because
    // add() is the only step that makes funds, and it does so for this line before the next is
    // planned.
    const int fund = existing.value_or(plan_.result.fundCount() + 1);
    std::optional<LedgerRecord> record = recordOf(line, source, existing, fund);
    if (!record)
        return;
    // Stored before the checks, so a refused or left-out line still shows the figures worked out
    // for it.
    line.record = record;
    // The order matters and the first true ends it. alreadyKnown marks a row as matched, so a line
    // refused for its total must not reach it, and refusedBeforeAdding needs the Corrected verdict
    // and the previous record that alreadyKnown sets.
    if (refusedForItsTotal(line, *record, index) || alreadyKnown(line, *record, existing)
        || refusedBeforeAdding(line, *record, existing, index))
        return;
    add(line, *record, existing);
}

void countVerdicts(ImportPlan &plan)
{
    for (const ImportLine &line : plan.lines) {
        switch (line.verdict) {
        case ImportVerdict::Added:
            ++plan.added;
            break;
        case ImportVerdict::AlreadyInLedger:
            ++plan.alreadyInLedger;
            break;
        // A correction that replaces its record counts twice, as corrected and as added, so the
        // counts can add up to more than the lines. One that is left out counts as corrected only.
        case ImportVerdict::Corrected:
            ++plan.corrected;
            plan.added += line.replacesPrevious ? 1 : 0;
            break;
        case ImportVerdict::Refused:
            ++plan.refused;
            // A part of refused, not an addition to it: a line refused at a limit is counted in
            // both.
            plan.refusedAtLimits += line.refusalKind == RefusalKind::FundLimit
                    || line.refusalKind == RefusalKind::RecordLimit
                ? 1
                : 0;
            break;
        case ImportVerdict::NotImported:
            ++plan.notImported;
            break;
        case ImportVerdict::LeftOut:
            ++plan.leftOut;
            break;
        }
    }
}

void checkHoldings(ImportPlan &plan, const Planner &planner, const Statement &statement)
{
    for (const StatementPosition &position : statement.positions) {
        // Needs the finished result, so it runs after the last line. A position whose fund is not
        // found keeps ledger units of 0 and is compared with that.
        HoldingCheck check;
        check.fundName = position.fund;
        check.securityId = position.securityId;
        check.date = position.date;
        check.statementUnits = position.units;
        if (const std::optional<int> fund = planner.fundOf(position.securityId, position.fund)) {
            check.knownFund = true;
            check.fundName = plan.result.fundName(*fund);
            // Records up to and including the position's date are counted; a position without a
            // date is compared with the whole holding.
            for (const LedgerRecord &record : plan.result.records())
                if (record.fund == *fund && (!position.date || record.date <= *position.date))
                    check.ledgerUnits += record.shares;
        }
        // One unit of 0.0001 is let pass: 10.0000 against 10.0001 agrees, against 10.0002 differs.
        check.differs = absolute(check.ledgerUnits - check.statementUnits).units() > 1;
        plan.holdingDifferences += check.differs ? 1 : 0;
        plan.holdings.push_back(std::move(check));
    }
}

} // namespace

ImportPlan planImport(
    const Ledger &ledger, const Statement &statement, const std::vector<bool> &leftOut)
{
    // The short form starts with an empty memory, so lines are matched by their figures alone and
    // no links are known.
    ImportChoices choices;
    choices.leftOut = leftOut;
    return planImport(ledger, ImportMemory(), statement, choices);
}

ImportPlan planImport(const Ledger &ledger, const ImportMemory &memory, const Statement &statement,
    const ImportChoices &choices)
{
    ImportPlan plan;
    Planner planner(plan, ledger, memory, choices);
    // Sized once before planning, because lines are planned in date order and each writes to its
    // own place in file order.
    plan.lines.resize(statement.lines.size());
    // An id the statement gives to more than one line names no one
    // transaction: those lines are found by their figures alone.
    std::map<std::string_view, int> idCount;
    // The keys are views of the ids inside the statement, which stays unchanged while they are in
    // use.
    for (const StatementLine &line : statement.lines)
        if (!line.transactionId.empty())
            ++idCount[line.transactionId];
    // A security id too long to be kept beside the ledger is no id either.
    for (const std::size_t index : importOrder(statement)) {
        const StatementLine &line = statement.lines[index];
        // The id is cleared on a copy of the line, so it is neither looked up nor learned. Two
        // lines that both carry the id 17 are each matched by their figures.
        const bool sharedId = !line.transactionId.empty() && idCount[line.transactionId] > 1;
        const bool longSecurityId = line.securityId.size() > ImportMemoryTextLimit;
        if (!sharedId && !longSecurityId) {
            planner.plan(line, plan.lines[index], index);
            continue;
        }
        StatementLine adjusted = line;
        if (sharedId)
            adjusted.transactionId.clear();
        if (longSecurityId)
            adjusted.securityId.clear();
        planner.plan(adjusted, plan.lines[index], index);
    }
    // Only now may the remembered transactions change, as no more lookups go through known_. The
    // holdings check afterwards uses fundOf, which reads the links and not the ids.
    planner.rememberIds();
    countVerdicts(plan);
    checkHoldings(plan, planner, statement);
    return plan;
}

namespace {

// A record's figures as a correction shows them: "B 10.0000 at 32.5000, 329.95".
std::string figuresOf(const LedgerRecord &record)
{
    // A cash dividend's money is in a field of its own; for the other codes the book value is
    // shown. The shares are shown without their sign, as the code letter already tells a sale from
    // a purchase.
    const Money amount
        = record.code == TransactionCode::CashDividend ? record.cashDividend : record.bookValue;
    return std::string(1, letterOf(record.code)) + " " + shortDate(record.date) + " "
        + formatNumber(absolute(record.shares), SaidShares) + " at "
        + formatNumber(record.price, SaidShares) + ", " + formatNumber(amount, SaidAmount);
}

std::string addedText(const ImportLine &line)
{
    std::string text = "will be added";
    if (line.newFund)
        text += ", new fund " + line.fundName;
    if (line.source.transfer == TransferKind::In)
        text += line.source.pricedAtDay ? ", shares transferred in, bought at the price of the day"
                                        : ", shares transferred in, bought at their cost basis";
    else if (line.source.transfer == TransferKind::Out)
        text += ", shares transferred out, sold as units at cost";
    // Both totals appear only for a line accepted in spite of its mismatch, so the user sees which
    // figure the ledger will hold.
    if (line.totalAccepted && line.statedTotal && line.workedTotal)
        text += ", statement total " + formatNumber(*line.statedTotal, SaidAmount)
            + " accepted as worked " + formatNumber(*line.workedTotal, SaidAmount);
    return text;
}

} // namespace

std::string verdictText(const ImportLine &line)
{
    switch (line.verdict) {
    case ImportVerdict::Added:
        return addedText(line);
    case ImportVerdict::AlreadyInLedger:
        return "already in the ledger";
    // Both records are shown, whether or not the correction is taken, so the user can compare them
    // before choosing.
    case ImportVerdict::Corrected: {
        std::string text = "corrected by the statement";
        if (line.previous && line.record)
            text += ": ledger " + figuresOf(*line.previous) + "; statement "
                + figuresOf(*line.record);
        return text + (line.replacesPrevious ? ", replaces the ledger's record" : ", left out");
    }
    case ImportVerdict::LeftOut:
        return "left out";
    case ImportVerdict::NotImported:
        return "not imported: " + line.reason;
    // With a catalogue message, the detail follows it in parentheses; without one the detail
    // stands alone, as in "refused: sells 20.0000 shares, 10.0000 held on" and the date.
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

std::string holdingText(const HoldingCheck &check)
{
    // The parts are joined in a fixed order. A fund that is not found reads "holding: statement
    // 10.0000, no such fund in the ledger, differs by 10.0000".
    std::string text = "holding: statement " + formatNumber(check.statementUnits, SaidShares);
    if (check.date)
        text += " on " + shortDate(*check.date);
    text += check.knownFund ? ", ledger " + formatNumber(check.ledgerUnits, SaidShares)
                            : ", no such fund in the ledger";
    if (!check.differs)
        return text + ", agrees";
    return text + ", differs by "
        + formatNumber(absolute(check.statementUnits - check.ledgerUnits), SaidShares);
}

std::vector<std::size_t> shownLines(const ImportPlan &plan, std::size_t &hiddenLines)
{
    // Lines the user can tick and refused lines are shown however many there are; the limit only
    // cuts the rest.
    const auto mustShow = [](const ImportLine &line) {
        return line.tickable() || line.verdict == ImportVerdict::Refused;
    };
    const auto must
        = static_cast<std::size_t>(std::count_if(plan.lines.begin(), plan.lines.end(), mustShow));
    // The comparison keeps the unsigned subtraction from wrapping round when the lines that must
    // be shown exceed the limit. Were the limit 100 with 40 such lines, the first 60 others would
    // be shown and the rest counted as hidden.
    std::size_t room = must < ImportShownLimit ? ImportShownLimit - must : 0;
    hiddenLines = 0;
    std::vector<std::size_t> shown;
    for (std::size_t index = 0; index < plan.lines.size(); ++index) {
        if (mustShow(plan.lines[index])) {
            shown.push_back(index);
        } else if (room > 0) {
            shown.push_back(index);
            --room;
        } else {
            ++hiddenLines;
        }
    }
    return shown;
}

namespace {

std::string linesText(int count)
{
    return formatNumber(Money::fromInt(count), "####,,##0") + (count == 1 ? " line" : " lines");
}

std::string hiddenText(std::size_t hidden)
{
    return formatNumber(Money::fromInt(static_cast<std::int64_t>(hidden)), "####,,##0")
        + " more lines already in the ledger or not imported, not shown";
}

} // namespace

std::vector<std::string> importNotices(const ImportPlan &plan)
{
    // The notices come in the order of this table, and a refusal kind missing from it would give
    // no notice. The limits are written out in the words here while the checks use FundLimit and
    // RecordLimit, so both have to be changed together.
    static constexpr std::pair<RefusalKind, std::string_view> Reasons[] = {
        { RefusalKind::FundLimit, "the ledger holds 30 funds, its limit" },
        { RefusalKind::RecordLimit, "the ledger holds 1,000 records, its limit" },
        { RefusalKind::TotalMismatch, "the statement's total is not the worked figure" },
        { RefusalKind::Oversold, "they sell more shares than are held" },
        { RefusalKind::FileLimit, "a date or a name the ledger's file cannot hold" },
        { RefusalKind::Rules, "their figures make no record" },
    };
    std::vector<std::string> notices;
    for (const auto &reason : Reasons) {
        const RefusalKind kind = reason.first;
        const auto count = static_cast<int>(
            std::count_if(plan.lines.begin(), plan.lines.end(), [kind](const ImportLine &line) {
                return line.verdict == ImportVerdict::Refused && line.refusalKind == kind;
            }));
        if (count > 0)
            notices.push_back(linesText(count) + " refused: " + std::string(reason.second));
    }
    return notices;
}

namespace {

struct ShownAmounts
{
    Money shares, price, commission, amount;
    // True when shares, price and commission come from a record or a coded line. When false, the
    // cells for these stay blank instead of showing zeros.
    bool known = false;
};

ShownAmounts shownAmounts(const ImportLine &line)
{
    ShownAmounts shown;
    // The worked record comes first, then the amounts of a line with a code that got no record,
    // then the bare total. In the last case known stays false and just the amount is of use.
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
    // A split without a record shows no code, since its code depends on the shares held and was
    // not settled.
    if (line.source.code && !line.source.splitRatio)
        return std::string(1, letterOf(*line.source.code));
    return {};
}

} // namespace

namespace {

// How the cells show a number of each kind.
enum class Figure { Shares, Commission, Amount };
using NumberText = std::function<std::string(Money, Figure)>;

NumberText shownNumber(const std::string &currencySymbol)
{
    // The symbol is captured by value, so the returned function does not depend on the caller's
    // string. Only amounts carry the symbol.
    return [currencySymbol](Money value, Figure figure) {
        switch (figure) {
        case Figure::Shares:
            return formatNumber(value, SharePattern);
        case Figure::Commission:
            return formatNumber(value, AmountPattern);
        case Figure::Amount:
            break;
        }
        return currencySymbol + formatNumber(value, AmountPattern);
    };
}

const std::vector<std::string> &previewHeadings()
{
    // The order of these columns is relied on by lineCells, holdingCells, the grid's widths and
    // alignments and the rows of the export. A new column has to be added in each.
    static const std::vector<std::string> headings { "Line", "Date", "Fund", "Code", "Shares",
        "Price", "Commission", "Amount", "Verdict" };
    return headings;
}

// The nine cells of a line as the grid shows them: dates in the short form,
// amounts through the given form.
std::vector<std::string> lineCells(const ImportLine &line, const NumberText &number)
{
    const ShownAmounts shown = shownAmounts(line);
    // The file's own date text is shown when it could not be read as a date, so the user can see
    // what was refused.
    std::string date = line.source.dateText;
    if (line.source.date)
        date = shortDate(*line.source.date);
    return {
        line.source.line > 0 ? std::to_string(line.source.line) : std::string(),
        date,
        line.fundName,
        codeText(line),
        shown.known ? number(shown.shares, Figure::Shares) : std::string(),
        shown.known ? number(shown.price, Figure::Shares) : std::string(),
        shown.known ? number(shown.commission, Figure::Commission) : std::string(),
        shown.known || line.source.total ? number(shown.amount, Figure::Amount) : std::string(),
        verdictText(line),
    };
}

std::vector<std::string> holdingCells(const HoldingCheck &check, const NumberText &number)
{
    std::string date;
    if (check.date)
        date = shortDate(*check.date);
    // The ledger's units go in the Shares column; the statement's are told in the verdict.
    return { std::string(), date, check.fundName, std::string(),
        number(check.ledgerUnits, Figure::Shares), std::string(), std::string(), std::string(),
        holdingText(check) };
}

// Every row of the preview after the headings: the shown lines, the count of
// the others, the holdings.
std::vector<std::vector<std::string>> previewRows(const ImportPlan &plan, const NumberText &number)
{
    std::size_t hidden = 0;
    std::vector<std::vector<std::string>> rows;
    for (const std::size_t index : shownLines(plan, hidden))
        rows.push_back(lineCells(plan.lines[index], number));
    if (hidden > 0) {
        // A row of blanks with the count in its last cell, the Verdict column.
        std::vector<std::string> row(previewHeadings().size());
        row.back() = hiddenText(hidden);
        rows.push_back(std::move(row));
    }
    for (const HoldingCheck &check : plan.holdings)
        rows.push_back(holdingCells(check, number));
    return rows;
}

} // namespace

GridModel importPreviewGrid(const ImportPlan &plan, const std::string &currencySymbol)
{
    const std::vector<std::vector<std::string>> rows
        = previewRows(plan, shownNumber(currencySymbol));
    GridModel grid;
    grid.setCols(9);
    // One row more than the data, as row 0 holds the headings; the data are written from row 1.
    grid.setRows(static_cast<int>(rows.size()) + 1);
    grid.setHeadings(previewHeadings());
    grid.setWidthIncrements({ 0, 700, 2400, 0, 900, 900, 700, 900, 5000 });
    for (const int col : { 0, 4, 5, 6, 7 })
        grid.setColAlignment(col, CellAlignment::Right);
    grid.setColAlignment(3, CellAlignment::Centre);
    int row = 1;
    for (const std::vector<std::string> &cells : rows) {
        for (int col = 0; col < 9; ++col)
            if (!cells[std::size_t(col)].empty())
                grid.setText(row, col, cells[std::size_t(col)]);
        ++row;
    }
    return grid;
}

ExportTable importPreviewExport(const ImportPlan &plan)
{
    ExportTable table { previewHeadings(), {} };
    const std::string shares(SharePattern), amount(AmountPattern);
    std::size_t hidden = 0;
    for (const std::size_t index : shownLines(plan, hidden)) {
        const ImportLine &line = plan.lines[index];
        const ShownAmounts shown = shownAmounts(line);
        // The same nine columns as lineCells, but numbers and dates go out through the export's
        // own cell functions instead of as finished text. The two must be kept in the same order.
        table.rows.push_back({
            line.source.line > 0 ? exportCount(line.source.line) : ExportCell(),
            line.source.date ? exportDate(*line.source.date) : ExportCell(line.source.dateText),
            line.fundName,
            codeText(line),
            shown.known ? exportNumber(shown.shares, shares) : ExportCell(),
            shown.known ? exportNumber(shown.price, shares) : ExportCell(),
            shown.known ? exportNumber(shown.commission, amount) : ExportCell(),
            shown.known || line.source.total ? exportNumber(shown.amount, amount, true)
                                             : ExportCell(),
            verdictText(line),
        });
    }
    if (hidden > 0) {
        ExportRow row(previewHeadings().size());
        row.back() = hiddenText(hidden);
        table.rows.push_back(std::move(row));
    }
    for (const HoldingCheck &check : plan.holdings)
        table.rows.push_back({ ExportCell(), check.date ? exportDate(*check.date) : ExportCell(),
            check.fundName, ExportCell(), exportNumber(check.ledgerUnits, shares), ExportCell(),
            ExportCell(), ExportCell(), holdingText(check) });
    return table;
}

std::string importCounts(const ImportPlan &plan)
{
    // Added, already in the ledger, refused and not imported are told even when 0; corrected and
    // left out appear only when there are some. Two new lines and one replacing correction read "3
    // will be added" and "1 corrected by the statement".
    std::string text = std::to_string(plan.added) + " will be added, "
        + std::to_string(plan.alreadyInLedger) + " already in the ledger";
    if (plan.corrected > 0)
        text += ", " + std::to_string(plan.corrected) + " corrected by the statement";
    text += ", " + std::to_string(plan.refused) + " refused, " + std::to_string(plan.notImported)
        + " not imported";
    if (plan.leftOut > 0)
        text += ", " + std::to_string(plan.leftOut) + " left out";
    if (!plan.holdings.empty())
        text += "; " + std::to_string(plan.holdingDifferences) + " of "
            + std::to_string(plan.holdings.size()) + " holdings differ from the statement";
    return text;
}

namespace {

// A line of the report: where it stands, its date, fund and code with the
// figures it has, then its verdict.
std::string reportLine(const ImportLine &line, const NumberText &number)
{
    std::string text
        = line.source.line > 0 ? "Line " + std::to_string(line.source.line) + ": " : std::string();
    text += line.source.date ? shortDate(*line.source.date) : line.source.dateText;
    if (!line.fundName.empty())
        text += "  " + line.fundName;
    const std::string code = codeText(line);
    const ShownAmounts shown = shownAmounts(line);
    std::vector<std::string> figures;
    // Figures of zero are dropped, so a cash dividend is not reported with empty shares or a price
    // of 0.
    if (!shown.shares.isZero())
        figures.push_back(number(shown.shares, Figure::Shares) + " shares");
    if (!shown.price.isZero())
        figures.push_back("at " + number(shown.price, Figure::Shares));
    if (!shown.commission.isZero())
        figures.push_back("commission " + number(shown.commission, Figure::Commission));
    if (shown.known || line.source.total)
        figures.push_back("amount " + number(shown.amount, Figure::Amount));
    if (!code.empty())
        text += "  " + code;
    // The price joins the shares with a blank and the rest follow with commas: "10.0000 shares at
    // 32.5000, commission 4.95, amount $329.95". Without a price, the second figure gets a comma
    // too.
    for (std::size_t i = 0; i < figures.size(); ++i)
        text += (i == 0 ? "  " : i == 1 && !shown.price.isZero() ? " " : ", ") + figures[i];
    return text + "\n  " + verdictText(line) + "\n";
}

} // namespace

std::string importReport(
    const ImportPlan &plan, const std::string &file, const std::string &currencySymbol)
{
    std::string text = "Import of " + file + "\n" + importCounts(plan) + "\n";
    for (const std::string &notice : importNotices(plan))
        text += notice + "\n";
    const NumberText number = shownNumber(currencySymbol);
    std::size_t hidden = 0;
    // Uses shownLines like the grid and the export, so all three show the same lines and the same
    // hidden count.
    for (const std::size_t index : shownLines(plan, hidden))
        text += "\n" + reportLine(plan.lines[index], number);
    if (hidden > 0)
        text += "\n" + hiddenText(hidden) + "\n";
    if (!plan.holdings.empty())
        text += "\nHoldings after the import\n";
    for (const HoldingCheck &check : plan.holdings)
        text += check.fundName + ": " + holdingText(check) + "\n";
    return text;
}

bool needsMapping(std::string_view bytes)
{
    // The same two tests as in parseStatement, and they have to stay so: a file for which this is
    // false is read there without a mapping.
    return !looksLikeOfx(bytes) && !looksLikeQif(bytes);
}

StatementRead parseStatement(
    std::string_view bytes, const std::string &file, const std::optional<ImportMapping> &mapping)
{
    // OFX is tested first, then QIF, and what is neither is taken as CSV. A QIF file is read with
    // the default mapping when none is given; an OFX file ignores the mapping.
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
    // A file that cannot be read keeps the reader's own error and is not parsed. The path serves
    // as the file's name in errors from parsing.
    const StatementBytes bytes = readStatementBytes(path);
    if (!bytes.bytes) {
        StatementRead read;
        read.error = bytes.error;
        return read;
    }
    return parseStatement(*bytes.bytes, path, mapping);
}

} // namespace tallimar
