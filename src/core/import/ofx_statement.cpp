// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/import/ofx_statement.h"

#include "core/import/ofx_scan.h"

#include <libofx/libofx.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

// libofx's switches for what it writes to standard error.
extern int ofx_PARSER_msg;
extern int ofx_DEBUG_msg;
extern int ofx_DEBUG1_msg;
extern int ofx_DEBUG2_msg;
extern int ofx_DEBUG3_msg;
extern int ofx_DEBUG4_msg;
extern int ofx_DEBUG5_msg;
extern int ofx_STATUS_msg;
extern int ofx_INFO_msg;
extern int ofx_WARNING_msg;
extern int ofx_ERROR_msg;

namespace tallimar {

namespace {

// Lower-cases one byte at a time, so the length and every position stay those of the input. The
// cast to unsigned char matters because tolower is undefined for the negative values a plain char
// can hold.
std::string lowered(std::string_view text)
{
    std::string low(text);
    std::transform(low.begin(), low.end(), low.begin(),
        [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return low;
}

// Gives the size of the value without its sign: -250.5 becomes 250.5. A caller that needs the sign
// has to put it back, as ofxStatementLine does for the total.
std::optional<Money> moneyOf(std::optional<double> value)
{
    // A missing, non-finite or very large value is turned away before the conversion. The isfinite
    // test is needed because NaN compares false with the limit and would otherwise pass.
    if (!value || !std::isfinite(*value) || std::fabs(*value) > 9.0e14)
        return std::nullopt;
    return Money::fromDouble(std::fabs(*value));
}

// For fields where absence means zero: what moneyOf turns away also reads as 0, and the sign is
// dropped here too.
Money moneyOr0(std::optional<double> value)
{
    return moneyOf(value).value_or(Money());
}

Money signedMoney(double value)
{
    const Money money = moneyOr0(value);
    return value < 0 ? -money : money;
}

// Turns libofx's pair of flag and value into an optional, so that a reported 0 stays distinct from
// a value not reported.
std::optional<double> valueIf(int valid, double value)
{
    return valid ? std::optional<double>(value) : std::nullopt;
}

// An amount libofx leaves out, read from the file's text: a decimal point,
// or a decimal comma when the number has no point.
std::optional<double> ofxNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const bool comma
        = text.find(',') != std::string_view::npos && text.find('.') == std::string_view::npos;
    const std::optional<Money> value = parseStatementNumber(text, comma ? ',' : '.');
    return value ? std::optional<double>(value->toDouble()) : std::nullopt;
}

struct Reported
{
    std::map<std::string, std::string> securities; // unique id -> name
    int securityCount = 0;
    std::vector<OfxTransaction> transactions;
    std::vector<StatementPosition> positions;
};

int securityFound(const OfxSecurityData data, void *reported)
{
    auto *all = static_cast<Reported *>(reported);
    ++all->securityCount;
    if (!data.unique_id_valid)
        return 0;
    std::string name;
    if (data.secname_valid)
        name = data.secname;
    else if (data.ticker_valid)
        name = data.ticker;
    // A security listed twice keeps the name it is given.
    std::string &kept = all->securities[data.unique_id];
    if (kept.empty())
        kept = name;
    return 0;
}

using Kind = OfxTransaction::Kind;

std::pair<Kind, const char *> kindOf(InvTransactionType type)
{
    switch (type) {
    case OFX_BUYDEBT:
        return { Kind::Buy, "BUYDEBT" };
    case OFX_BUYMF:
        return { Kind::Buy, "BUYMF" };
    case OFX_BUYOPT:
        return { Kind::Buy, "BUYOPT" };
    case OFX_BUYOTHER:
        return { Kind::Buy, "BUYOTHER" };
    case OFX_BUYSTOCK:
        return { Kind::Buy, "BUYSTOCK" };
    case OFX_SELLDEBT:
        return { Kind::Sell, "SELLDEBT" };
    case OFX_SELLMF:
        return { Kind::Sell, "SELLMF" };
    case OFX_SELLOPT:
        return { Kind::Sell, "SELLOPT" };
    case OFX_SELLOTHER:
        return { Kind::Sell, "SELLOTHER" };
    case OFX_SELLSTOCK:
        return { Kind::Sell, "SELLSTOCK" };
    case OFX_INCOME:
        return { Kind::Income, "INCOME" };
    case OFX_REINVEST:
        return { Kind::Reinvest, "REINVEST" };
    case OFX_SPLIT:
        return { Kind::Split, "SPLIT" };
    case OFX_INVEXPENSE:
        return { Kind::Expense, "INVEXPENSE" };
    case OFX_CLOSUREOPT:
        return { Kind::Other, "CLOSUREOPT" };
    case OFX_JRNLFUND:
        return { Kind::Other, "JRNLFUND" };
    case OFX_JRNLSEC:
        return { Kind::Other, "JRNLSEC" };
    case OFX_MARGININTEREST:
        return { Kind::Other, "MARGININTEREST" };
    case OFX_RETOFCAP:
        return { Kind::Other, "RETOFCAP" };
    case OFX_TRANSFER:
        return { Kind::Transfer, "TRANSFER" };
    case OFX_INVBANKTRAN:
        return { Kind::Bank, "INVBANKTRAN" };
    }
    return { Kind::Other, "OTHER" };
}

int transactionFound(const OfxTransactionData data, void *reported)
{
    auto *all = static_cast<Reported *>(reported);
    OfxTransaction t;
    if (data.invtransactiontype_valid) {
        const auto [kind, name] = kindOf(data.invtransactiontype);
        t.kind = kind;
        t.typeName = name;
    } else {
        t.kind = Kind::Bank;
        t.typeName = "STMTTRN";
    }
    if (data.unique_id_valid)
        t.securityId = data.unique_id;
    if (data.fi_id_valid)
        t.transactionId = data.fi_id;
    t.units = valueIf(data.units_valid, data.units);
    t.unitPrice = valueIf(data.unitprice_valid, data.unitprice);
    t.amount = valueIf(data.amount_valid, data.amount);
    t.commission = valueIf(data.commission_valid, data.commission);
    t.fees = valueIf(data.fees_valid, data.fees);
    t.load = valueIf(data.load_valid, data.load);
    t.taxes = valueIf(data.taxes_valid, data.taxes);
    t.oldUnits = valueIf(data.oldunits_valid, data.oldunits);
    t.newUnits = valueIf(data.newunits_valid, data.newunits);
    t.numerator = valueIf(data.numerator_valid, data.numerator);
    t.denominator = valueIf(data.denominator_valid, data.denominator);
    t.averageCostBasis = valueIf(data.avg_cost_basis_valid, data.avg_cost_basis);
    if (data.transfer_action_valid)
        t.transfer = data.transfer_action == OfxTransactionData::OFX_TFERACTION_OUT
            ? TransferKind::Out
            : TransferKind::In;
    if (t.kind == Kind::Bank && data.name_valid)
        t.security = data.name;
    all->transactions.push_back(std::move(t));
    return 0;
}

int positionFound(const OfxPositionData data, void *reported)
{
    auto *all = static_cast<Reported *>(reported);
    StatementPosition position;
    if (data.unique_id_valid)
        position.securityId = data.unique_id;
    if (data.units_valid)
        position.units = signedMoney(data.units);
    if (data.unit_price_valid)
        position.unitPrice = moneyOf(data.unit_price);
    all->positions.push_back(std::move(position));
    return 0;
}

// libofx keeps its message switches in globals and takes its temporary
// folder from the environment: one parse at a time.
std::mutex &libofxLock()
{
    // A local static is created once, on first use, even when several threads arrive together.
    static std::mutex lock;
    return lock;
}

std::string temporaryRoot(const OfxReadOptions &options)
{
    if (!options.temporaryRoot.empty())
        return options.temporaryRoot;
    const char *root = std::getenv("TMPDIR");
    return root && *root ? std::string(root) : std::string("/tmp");
}

// The folders of ours in root that no running process uses: left by a
// process that was killed while libofx read, they hold a statement in clear.
void removeStaleFolders(const std::string &root)
{
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::directory_iterator entry(root, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.rfind(OfxFolderPrefix, 0) != 0)
            continue;
        const char *digits = name.c_str() + OfxFolderPrefix.size();
        const char *last = name.c_str() + name.size();
        pid_t pid = 0;
        const auto [past, fault] = std::from_chars(digits, last, pid);
        if (fault != std::errc() || past == digits || past == last || *past != '-' || pid <= 0)
            continue;
        struct stat info = {};
        if (::lstat(entry->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode)
            || info.st_uid != ::geteuid())
            continue;
        // Reads are one at a time: a folder of this process is an old one's
        // whose number it has been given again.
        const bool running = pid != ::getpid() && (::kill(pid, 0) == 0 || errno != ESRCH);
        if (!running) {
            std::error_code ignored;
            fs::remove_all(entry->path(), ignored);
        }
    }
}

// A folder of ours for libofx's copy: 0700, removed with all it holds.
class PrivateFolder
{
public:
    explicit PrivateFolder(const std::string &root)
    {
        std::string pattern
            = root + "/" + std::string(OfxFolderPrefix) + std::to_string(::getpid()) + "-XXXXXX";
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    PrivateFolder(const PrivateFolder &) = delete;
    PrivateFolder &operator=(const PrivateFolder &) = delete;
    ~PrivateFolder()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

// TMPDIR names the folder while libofx reads, and is set back afterwards.
// Where it was not set it is left at /tmp, its meaning then, so that the
// environment is never resized again while other threads may read it.
class TemporaryFolderVariable
{
public:
    explicit TemporaryFolderVariable(const std::string &folder)
    {
        const char *old = std::getenv("TMPDIR");
        old_ = old ? old : "/tmp";
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    TemporaryFolderVariable(const TemporaryFolderVariable &) = delete;
    TemporaryFolderVariable &operator=(const TemporaryFolderVariable &) = delete;
    ~TemporaryFolderVariable() { ::setenv("TMPDIR", old_.c_str(), 1); }

private:
    std::string old_;
};

// libofx reads a file by name: it is given the bytes already read, in a
// memory file, so that nothing but those bytes is ever opened.
class MemoryFile
{
public:
    explicit MemoryFile(std::string_view bytes)
        : fd_(::memfd_create("tallimar-statement", MFD_CLOEXEC))
    {
        std::size_t done = 0;
        while (fd_ >= 0 && done < bytes.size()) {
            const ssize_t wrote = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (wrote <= 0) {
                ::close(fd_);
                fd_ = -1;
            } else {
                done += static_cast<std::size_t>(wrote);
            }
        }
    }
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;
    ~MemoryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

void quietLibofx()
{
    for (int *quiet : { &ofx_PARSER_msg, &ofx_DEBUG_msg, &ofx_DEBUG1_msg, &ofx_DEBUG2_msg,
             &ofx_DEBUG3_msg, &ofx_DEBUG4_msg, &ofx_DEBUG5_msg, &ofx_STATUS_msg, &ofx_INFO_msg,
             &ofx_WARNING_msg, &ofx_ERROR_msg })
        *quiet = 0;
}

// libofx's reading of the memory file, in a private folder: its status,
// or nothing when no such folder can be made.
std::optional<int> runLibofx(
    const std::string &memoryPath, const OfxReadOptions &options, Reported &reported)
{
    const std::lock_guard<std::mutex> guard(libofxLock());
    std::string root = temporaryRoot(options);
    removeStaleFolders(root);
    std::optional<PrivateFolder> folder;
    folder.emplace(root);
    if (folder->path().empty() && root != "/tmp" && options.temporaryRoot.empty()) {
        root = "/tmp";
        removeStaleFolders(root);
        folder.emplace(root);
    }
    if (folder->path().empty())
        return std::nullopt;
    const TemporaryFolderVariable variable(folder->path());
    if (options.beforeLibofx)
        options.beforeLibofx(folder->path());
    quietLibofx();
    LibofxContextPtr context = libofx_get_new_context();
    ofx_set_security_cb(context, securityFound, &reported);
    ofx_set_transaction_cb(context, transactionFound, &reported);
    ofx_set_position_cb(context, positionFound, &reported);
    const int status = libofx_proc_file(context, memoryPath.c_str(), OFX);
    libofx_free_context(context);
    return status;
}

// For each of the file's items, the one libofx reported for it: by its
// key (FITID, security id) where libofx gives one, else the next in order;
// npos where libofx reported none.
template <typename Item, typename Key>
std::vector<std::size_t> pairWithFile(
    const std::vector<Item> &reported, const std::vector<std::string> &fileKeys, Key keyOf)
{
    std::unordered_map<std::string, std::vector<std::size_t>> byKey;
    for (std::size_t i = fileKeys.size(); i > 0; --i)
        if (!fileKeys[i - 1].empty())
            byKey[fileKeys[i - 1]].push_back(i - 1);
    std::vector<std::size_t> pairs(fileKeys.size(), std::string::npos);
    std::size_t next = 0;
    for (std::size_t item = 0; item < reported.size(); ++item) {
        const std::string &key = keyOf(reported[item]);
        auto keyed = key.empty() ? byKey.end() : byKey.find(key);
        while (keyed != byKey.end() && !keyed->second.empty()
            && pairs[keyed->second.back()] != std::string::npos)
            keyed->second.pop_back();
        if (keyed != byKey.end() && !keyed->second.empty()) {
            pairs[keyed->second.back()] = item;
            continue;
        }
        while (next < pairs.size() && pairs[next] != std::string::npos)
            ++next;
        if (next < pairs.size())
            pairs[next] = item;
    }
    return pairs;
}

bool allPaired(const std::vector<std::size_t> &pairs)
{
    return std::find(pairs.begin(), pairs.end(), std::string::npos) == pairs.end();
}

// Whether libofx reported every transaction of the file with its security,
// and every security of its list with its name: a copy of the file that
// ended early (a full disk) gives fewer, or a last one cut short.
bool readWhole(const Reported &reported, const OfxScan &scan, const std::vector<std::size_t> &pairs)
{
    for (std::size_t at = 0; at < pairs.size(); ++at) {
        if (pairs[at] == std::string::npos)
            return false;
        if (!scan.transactions[at].securityId.empty()
            && reported.transactions[pairs[at]].securityId.empty())
            return false;
    }
    if (reported.securityCount < static_cast<int>(scan.securities.size()))
        return false;
    return std::all_of(
        scan.securities.begin(), scan.securities.end(), [&](const OfxSecurityText &security) {
            if (!security.named || security.securityId.empty())
                return true;
            // libofx keeps an id to the length OFX allows.
            const auto found
                = reported.securities.find(security.securityId.substr(0, OFX_UNIQUE_ID_LENGTH - 1));
            return found != reported.securities.end() && !found->second.empty();
        });
}

// The date a transaction is dated by, as the file writes it.
const std::string &dateTextOf(const OfxTransactionText &text)
{
    if (text.aggregate == "STMTTRN" || text.aggregate == "INVBANKTRAN")
        return text.userDate.empty() ? text.postedDate : text.userDate;
    return text.tradeDate.empty() ? text.settleDate : text.tradeDate;
}

// The amounts of an investment transaction as the file writes them, where
// it does: libofx drops one written out of the order of its document type
// (a LOAD before the FEES) and reads no withholding or penalty.
void amountsFromFile(OfxTransaction &t, const OfxTransactionText &text)
{
    const auto take = [](std::optional<double> &field, const std::string &written) {
        if (const std::optional<double> value = ofxNumber(written))
            field = value;
    };
    take(t.units, text.units);
    take(t.unitPrice, text.unitPrice);
    take(t.commission, text.commission);
    take(t.fees, text.fees);
    take(t.load, text.load);
    take(t.taxes, text.taxes);
    take(t.amount, text.total);
    take(t.withholding, text.withholding);
    take(t.stateWithholding, text.stateWithholding);
    take(t.penalty, text.penalty);
    take(t.averageCostBasis, text.averageCostBasis);
    take(t.oldUnits, text.oldUnits);
    take(t.newUnits, text.newUnits);
    take(t.numerator, text.numerator);
    take(t.denominator, text.denominator);
    const std::string action = lowered(text.transferAction);
    if (action == "in")
        t.transfer = TransferKind::In;
    else if (action == "out")
        t.transfer = TransferKind::Out;
}

// What libofx reported, completed from the file's own text.
void completeFromFile(OfxTransaction &t, const OfxTransactionText &text, const Reported &reported)
{
    t.line = text.line;
    t.dateText = dateTextOf(text);
    t.date = ofxDate(t.dateText);
    if (t.transactionId.empty())
        t.transactionId = text.transactionId;
    if (t.kind != Kind::Bank)
        amountsFromFile(t, text);
    if (t.kind != Kind::Bank) {
        const auto security = reported.securities.find(t.securityId);
        t.security = security != reported.securities.end() && !security->second.empty()
            ? security->second
            : t.securityId;
    }
}

std::vector<StatementLine> linesOf(
    Reported &reported, const OfxScan &scan, const std::vector<std::size_t> &pairs)
{
    std::vector<StatementLine> lines;
    lines.reserve(reported.transactions.size());
    std::vector<bool> paired(reported.transactions.size(), false);
    for (std::size_t at = 0; at < pairs.size(); ++at) {
        OfxTransaction &t = reported.transactions[pairs[at]];
        completeFromFile(t, scan.transactions[at], reported);
        lines.push_back(ofxStatementLine(t));
        paired[pairs[at]] = true;
    }
    // One the scan did not see has no date the file writes: it is shown, and refused.
    for (std::size_t item = 0; item < paired.size(); ++item) {
        if (!paired[item]) {
            OfxTransaction &t = reported.transactions[item];
            completeFromFile(t, OfxTransactionText {}, reported);
            lines.push_back(ofxStatementLine(t));
        }
    }
    return lines;
}

std::vector<StatementPosition> positionsOf(
    Reported &reported, const OfxScan &scan, const std::vector<std::size_t> &pairs)
{
    std::vector<StatementPosition> positions;
    positions.reserve(pairs.size());
    for (std::size_t at = 0; at < pairs.size(); ++at) {
        StatementPosition position = reported.positions[pairs[at]];
        const OfxPositionText &text = scan.positions[at];
        position.date = ofxDate(text.priceDate.empty() ? text.statementDate : text.priceDate);
        if (const std::optional<double> units = ofxNumber(text.units))
            position.units = signedMoney(*units);
        if (const std::optional<double> price = ofxNumber(text.unitPrice))
            position.unitPrice = moneyOf(price);
        const auto security = reported.securities.find(position.securityId);
        position.fund
            = cleanFundName(security != reported.securities.end() && !security->second.empty()
                    ? security->second
                    : position.securityId);
        positions.push_back(std::move(position));
    }
    return positions;
}

// The refusals of a file before libofx reads it: no statement, nested too
// deep, no <OFX> element.
std::optional<StatementError> refusalBeforeLibofx(
    std::string_view bytes, const std::string &file, const OfxScan &scan)
{
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
        const int line = 1
            + static_cast<int>(
                std::count(bytes.begin(), bytes.begin() + static_cast<long>(nul), '\n'));
        return unknownEncodingError(file, line);
    }
    if (!looksLikeOfx(bytes))
        return StatementError { file, 1, "not an OFX statement (no OFX header or <OFX> element)" };
    if (scan.tooDeepLine > 0)
        return StatementError { file, scan.tooDeepLine,
            "elements nested more than " + std::to_string(OfxNestingLimit)
                + " deep, deeper than any OFX statement" };
    if (scan.ofxLine == 0)
        return StatementError { file, scan.lines,
            "the OFX header is not followed by an <OFX> element" };
    return std::nullopt;
}

// A purchase or sale: every cost of the trade is its commission, so that
// the book value is the file's total.
void trade(StatementLine &line, const OfxTransaction &t)
{
    line.code = t.kind == Kind::Buy ? TransactionCode::Bought : TransactionCode::Sold;
    line.amounts.shares = moneyOr0(t.units);
    line.amounts.price = moneyOr0(t.unitPrice);
    try {
        Money costs
            = moneyOr0(t.commission) + moneyOr0(t.fees) + moneyOr0(t.load) + moneyOr0(t.taxes);
        if (t.kind == Kind::Sell)
            costs = costs + moneyOr0(t.withholding) + moneyOr0(t.stateWithholding)
                + moneyOr0(t.penalty);
        line.amounts.commission = costs;
    } catch (const MoneyOverflow &) {
        line.refusal = Message::WrongEntry;
    }
}

// The ledger writes a split as the shares it adds (or removes) at 0.0001:
// the new units less the old, or, where the file gives only its ratio, the
// ratio, which the import turns into shares from the holding on its date.
void split(StatementLine &line, const OfxTransaction &t)
{
    line.amounts.price = Money::fromUnits(1);
    if (!t.oldUnits && !t.newUnits && t.numerator && t.denominator && *t.numerator > 0
        && *t.denominator > 0) {
        line.code = TransactionCode::DividendShares;
        line.splitRatio = *t.numerator / *t.denominator;
        return;
    }
    const double gained = t.newUnits.value_or(0.0) - t.oldUnits.value_or(0.0);
    line.code = gained < 0 ? TransactionCode::UnitFee : TransactionCode::DividendShares;
    line.amounts.shares = moneyOr0(gained);
}

// Shares moved from or to another account: in as bought, out as units
// sold, at their cost basis a share, else at the unit price the file
// gives, else at the price of the day.
void transfer(StatementLine &line, const OfxTransaction &t)
{
    const bool out = t.transfer == TransferKind::Out
        || (t.transfer == TransferKind::None && t.units && *t.units < 0);
    line.transfer = out ? TransferKind::Out : TransferKind::In;
    line.code = out ? TransactionCode::UnitFee : TransactionCode::Bought;
    line.amounts.shares = moneyOr0(t.units);
    const Money basis = moneyOr0(t.averageCostBasis);
    line.amounts.price = basis > Money() ? basis : moneyOr0(t.unitPrice);
    line.pricedAtDay = line.amounts.price <= Money();
}

} // namespace

bool looksLikeOfx(std::string_view bytes)
{
    const std::string head = lowered(bytes.substr(0, 2048));
    return head.find("ofxheader") != std::string::npos || startsWithOfxElement(bytes);
}

StatementLine ofxStatementLine(const OfxTransaction &t)
{
    StatementLine line;
    line.line = t.line;
    line.action = t.typeName;
    line.fund = cleanFundName(t.security);
    line.transactionId = t.transactionId;
    line.securityId = t.securityId;
    line.date = t.date;
    line.dateText = !t.dateText.empty() || !t.date ? t.dateText : isoDate(*t.date);
    line.total = t.amount ? moneyOf(t.amount) : std::nullopt;
    if (line.total && t.amount && *t.amount < 0)
        line.total = -*line.total;
    switch (t.kind) {
    case Kind::Buy:
    case Kind::Sell:
        trade(line, t);
        break;
    case Kind::Income:
        line.code = TransactionCode::CashDividend;
        line.amounts.cashDividend = moneyOr0(t.amount);
        // Income taken back (a correction) is no dividend the ledger can hold.
        if (t.amount && *t.amount < 0) {
            line.refusal = Message::WrongEntry;
            line.reason = "a negative income";
        }
        break;
    case Kind::Reinvest:
        line.code = TransactionCode::DividendShares;
        line.amounts.shares = moneyOr0(t.units);
        line.amounts.price = moneyOr0(t.unitPrice);
        break;
    case Kind::Split:
        split(line, t);
        break;
    case Kind::Expense:
        if (t.units && *t.units != 0.0) {
            line.code = TransactionCode::UnitFee;
            line.amounts.shares = moneyOr0(t.units);
            line.amounts.price = moneyOr0(t.unitPrice);
        } else {
            line.code = TransactionCode::FeeCash;
            line.amounts.commission = moneyOr0(t.amount);
        }
        break;
    case Kind::Transfer:
        transfer(line, t);
        break;
    case Kind::Other:
        line.reason = t.typeName + " is no purchase, sale, income or fee of a fund";
        break;
    case Kind::Bank:
        line.reason = "a line of a bank or cash account";
        break;
    }
    if (line.code && line.fund.empty()) {
        line.code.reset();
        line.reason = t.typeName + " names no security";
    }
    return line;
}

StatementRead parseOfxStatement(
    std::string_view bytes, const std::string &file, const OfxReadOptions &options)
{
    StatementRead read;
    const OfxScan scan = scanOfx(bytes);
    if (std::optional<StatementError> refusal = refusalBeforeLibofx(bytes, file, scan)) {
        read.error = std::move(*refusal);
        return read;
    }
    const MemoryFile memory(bytes);
    if (!memory.ok()) {
        read.error = { file, 0, "cannot be read (no memory file)" };
        return read;
    }
    Reported reported;
    const std::optional<int> status = runLibofx(memory.path(), options, reported);
    if (!status) {
        read.error = { file, 0, "cannot be read (no temporary folder can be made)" };
        return read;
    }
    std::vector<std::string> ids;
    ids.reserve(scan.transactions.size());
    for (const OfxTransactionText &text : scan.transactions)
        ids.push_back(text.transactionId);
    const std::vector<std::size_t> pairs = pairWithFile(reported.transactions, ids,
        [](const OfxTransaction &t) -> const std::string & { return t.transactionId; });
    ids.clear();
    for (const OfxPositionText &text : scan.positions)
        ids.push_back(text.securityId);
    const std::vector<std::size_t> positionPairs = pairWithFile(reported.positions, ids,
        [](const StatementPosition &p) -> const std::string & { return p.securityId; });
    if (!readWhole(reported, scan, pairs) || !allPaired(positionPairs)) {
        read.error = { file, 0, "cannot read " + file + " completely", true };
        return read;
    }
    if (*status != 0 && reported.transactions.empty() && reported.positions.empty()) {
        read.error = { file, 0, "libofx cannot read it as an OFX statement" };
        return read;
    }
    Statement statement;
    statement.format = StatementFormat::Ofx;
    statement.lines = linesOf(reported, scan, pairs);
    statement.positions = positionsOf(reported, scan, positionPairs);
    read.statement = std::move(statement);
    return read;
}

} // namespace tallimar
