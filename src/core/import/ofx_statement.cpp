// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/import/ofx_statement.h"

#include <libofx/libofx.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <map>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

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

// A transaction with the id of its security, not yet its name. The name is looked up after the
// whole file is read, so it makes no difference whether the security list comes before or after
// the transactions.
struct RawTransaction
{
    OfxTransaction transaction;
    std::string securityId;
};

// What the two libofx callbacks fill through their void pointer. It has to outlive the
// libofx_proc_file call that runs them.
struct Collected
{
    std::map<std::string, std::string> securities; // unique id -> name
    std::vector<RawTransaction> transactions;
};

// Turns libofx's pair of flag and value into an optional, so that a reported 0 stays distinct from
// a value not reported.
std::optional<double> valueIf(int valid, double value)
{
    return valid ? std::optional<double>(value) : std::nullopt;
}

// Takes the calendar day in the local time zone of the process, so a time near midnight can fall
// on another day in another zone.
std::optional<Date> dateOf(time_t when)
{
    std::tm local {};
    if (!::localtime_r(&when, &local))
        return std::nullopt;
    // tm counts years from 1900 and months from 0: 124 and 2 become March 2024.
    const Date date { std::chrono::year(local.tm_year + 1900),
        std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
        std::chrono::day(static_cast<unsigned>(local.tm_mday)) };
    if (!date.ok())
        return std::nullopt;
    return date;
}

// libofx calls this for a security of the list. Without a unique id there is no key to find it by,
// so it is passed over. The name falls back to the ticker, and may stay empty; parseOfxStatement
// then shows the id.
int securityFound(const OfxSecurityData data, void *collected)
{
    auto *all = static_cast<Collected *>(collected);
    if (!data.unique_id_valid)
        return 0;
    std::string name;
    if (data.secname_valid)
        name = data.secname;
    else if (data.ticker_valid)
        name = data.ticker;
    // An id reported twice keeps the name given last.
    all->securities[data.unique_id] = name;
    return 0;
}

using Kind = OfxTransaction::Kind;

// Pairs the kind, which decides how ofxStatementLine fills the line, with the type name shown as
// its action. The names are string literals, so the pointer stays valid after the return.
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
        // The types from here to TRANSFER have no transaction code; they still become lines, with
        // a reason in place of a code.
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
        return { Kind::Other, "TRANSFER" };
    case OFX_INVBANKTRAN:
        return { Kind::Bank, "INVBANKTRAN" };
    }
    // Reached by a value that none of the cases names. With no default label, a compiler can warn
    // when an enumerator is left out.
    return { Kind::Other, "OTHER" };
}

// libofx calls this for a transaction. The data is copied into Collected without judging it; what
// can be imported is decided later in ofxStatementLine.
int transactionFound(const OfxTransactionData data, void *collected)
{
    auto *all = static_cast<Collected *>(collected);
    RawTransaction raw;
    OfxTransaction &t = raw.transaction;
    // A transaction with no investment type is a plain bank line, so it is marked Bank and ends up
    // listed but not imported.
    if (data.invtransactiontype_valid) {
        const auto [kind, name] = kindOf(data.invtransactiontype);
        t.kind = kind;
        t.typeName = name;
    } else {
        t.kind = Kind::Bank;
        t.typeName = "STMTTRN";
    }
    if (data.unique_id_valid)
        raw.securityId = data.unique_id;
    // The day the transaction was made is preferred; the posting day stands in when it is absent.
    // With neither, the date stays empty.
    if (data.date_initiated_valid)
        t.date = dateOf(data.date_initiated);
    else if (data.date_posted_valid)
        t.date = dateOf(data.date_posted);
    t.units = valueIf(data.units_valid, data.units);
    t.unitPrice = valueIf(data.unitprice_valid, data.unitprice);
    t.amount = valueIf(data.amount_valid, data.amount);
    t.commission = valueIf(data.commission_valid, data.commission);
    t.fees = valueIf(data.fees_valid, data.fees);
    t.oldUnits = valueIf(data.oldunits_valid, data.oldunits);
    t.newUnits = valueIf(data.newunits_valid, data.newunits);
    // A bank line has no entry in the security list, so its own name is shown in that place. For
    // the other kinds the field is filled after the parse.
    if (t.kind == Kind::Bank && data.name_valid)
        t.security = data.name;
    all->transactions.push_back(std::move(raw));
    return 0;
}

// The line of the first element named, 0 when there is none.
int lineOfText(std::string_view bytes, std::string_view lowerNeedle)
{
    // The needle must already be lower case, since just the text is lowered here.
    const std::string low = lowered(bytes);
    const std::size_t at = low.find(lowerNeedle);
    if (at == std::string::npos)
        return 0;
    return 1 + static_cast<int>(std::count(low.begin(), low.begin() + static_cast<long>(at), '\n'));
}

// libofx keeps its message switches in globals: one parse at a time.
std::mutex &libofxLock()
{
    // A local static is created once, on first use, even when several threads arrive together.
    static std::mutex lock;
    return lock;
}

} // namespace

// Searches the first 2048 bytes without regard to case. Shorter input is searched whole, and empty
// input gives false.
bool looksLikeOfx(std::string_view bytes)
{
    const std::string head = lowered(bytes.substr(0, 2048));
    return head.find("ofxheader") != std::string::npos;
}

// Fills the fields common to all kinds, then the code and amounts by kind. A line that ends
// without a code is one the import leaves out, and its reason says why.
StatementLine ofxStatementLine(const OfxTransaction &t)
{
    StatementLine line;
    line.action = t.typeName;
    line.fund = cleanFundName(t.security);
    line.date = t.date;
    if (t.date) {
        const auto &d = *t.date;
        // Written as year-month-day with zeros added, for example 2024-03-07.
        line.dateText = std::to_string(int(d.year())) + "-" + (unsigned(d.month()) < 10 ? "0" : "")
            + std::to_string(unsigned(d.month())) + "-" + (unsigned(d.day()) < 10 ? "0" : "")
            + std::to_string(unsigned(d.day()));
    }
    // The total keeps the sign of the statement: for -1200.5, moneyOf gives 1200.5 and the next
    // step negates it. The amounts in the switch below are stored without a sign.
    line.total = t.amount ? moneyOf(t.amount) : std::nullopt;
    if (line.total && t.amount && *t.amount < 0)
        line.total = -*line.total;
    switch (t.kind) {
    case Kind::Buy:
    case Kind::Sell:
        // The code alone carries the direction, so a sale reported with -10 units is stored as 10
        // shares sold.
        line.code = t.kind == Kind::Buy ? TransactionCode::Bought : TransactionCode::Sold;
        line.amounts.shares = moneyOr0(t.units);
        line.amounts.price = moneyOr0(t.unitPrice);
        // Commission and fees may each be in range while their sum is more than Money can hold.
        // That refuses this one line instead of ending the whole import.
        try {
            line.amounts.commission = moneyOr0(t.commission) + moneyOr0(t.fees);
        } catch (const MoneyOverflow &) {
            line.refusal = Message::WrongEntry;
        }
        break;
    case Kind::Income:
        line.code = TransactionCode::CashDividend;
        line.amounts.cashDividend = moneyOr0(t.amount);
        break;
    case Kind::Reinvest:
        line.code = TransactionCode::DividendShares;
        line.amounts.shares = moneyOr0(t.units);
        line.amounts.price = moneyOr0(t.unitPrice);
        break;
    case Kind::Split: {
        // The ledger writes a split as the shares it adds (or removes) at 0.0001.
        const double gained = t.newUnits.value_or(0.0) - t.oldUnits.value_or(0.0);
        // The sign picks the code before moneyOr0 drops it. From 100 to 200 units gives 100 shares
        // as DividendShares; from 100 to 25 gives 75 shares as UnitFee.
        line.code = gained < 0 ? TransactionCode::UnitFee : TransactionCode::DividendShares;
        line.amounts.price = Money::fromUnits(1);
        line.amounts.shares = moneyOr0(gained);
        break;
    }
    case Kind::Expense:
        // Nonzero units mean the expense was paid by giving up shares; otherwise it is a cash fee,
        // and its amount goes into the commission field.
        if (t.units && *t.units != 0.0) {
            line.code = TransactionCode::UnitFee;
            line.amounts.shares = moneyOr0(t.units);
            line.amounts.price = moneyOr0(t.unitPrice);
        } else {
            line.code = TransactionCode::FeeCash;
            line.amounts.commission = moneyOr0(t.amount);
        }
        break;
    case Kind::Other:
        line.reason = t.typeName + " is no purchase, sale, income or fee of a fund";
        break;
    case Kind::Bank:
        line.reason = "a line of a bank or cash account";
        break;
    }
    // Checked after the switch so that it covers every kind that got a code. Dropping the code
    // turns the line into one listed with a reason. Other and Bank lines have no code here and
    // keep the reason they were given.
    if (line.code && line.fund.empty()) {
        line.code.reset();
        line.reason = t.typeName + " names no security";
    }
    return line;
}

StatementRead parseOfxStatement(std::string_view bytes, const std::string &file)
{
    StatementRead read;
    // A zero byte does not occur in ordinary OFX text but does in UTF-16, so it is reported as an
    // unknown encoding, at the line where it stands.
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
        const int line = 1
            + static_cast<int>(
                std::count(bytes.begin(), bytes.begin() + static_cast<long>(nul), '\n'));
        read.error = unknownEncodingError(file, line);
        return read;
    }
    if (!looksLikeOfx(bytes)) {
        read.error = { file, 1, "not an OFX statement (no OFXHEADER at the start)" };
        return read;
    }
    // The second form finds an element written with attributes.
    if (lineOfText(bytes, "<ofx>") == 0 && lineOfText(bytes, "<ofx ") == 0) {
        const int lines = 1 + static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
        read.error = { file, lines, "the OFX header is not followed by an <OFX> element" };
        return read;
    }

    // libofx reads a file by name: hand it the bytes already read, in a
    // memory file, so that nothing but those bytes is ever opened.
    const int memory = ::memfd_create("tallimar-statement", MFD_CLOEXEC);
    if (memory < 0) {
        read.error = { file, 0, "cannot be read (no memory file)" };
        return read;
    }
    std::size_t done = 0;
    // write may take fewer bytes than asked, so it is repeated from where it stopped. A result of
    // 0 counts as failure too, as the loop would otherwise never end.
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(memory, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0) {
            ::close(memory);
            read.error = { file, 0, "cannot be read (no memory file)" };
            return read;
        }
        done += static_cast<std::size_t>(wrote);
    }
    // This path names the open descriptor, so the memory file must stay open until
    // libofx_proc_file has returned.
    const std::string memoryPath = "/proc/self/fd/" + std::to_string(memory);

    Collected collected;
    int status = 0;
    {
        // Held from setting the switches until the context is freed, so two imports cannot run
        // inside libofx together.
        const std::lock_guard<std::mutex> guard(libofxLock());
        // The switches belong to the whole process and are left at 0 afterwards.
        for (int *quiet : { &ofx_PARSER_msg, &ofx_DEBUG_msg, &ofx_DEBUG1_msg, &ofx_DEBUG2_msg,
                 &ofx_DEBUG3_msg, &ofx_DEBUG4_msg, &ofx_DEBUG5_msg, &ofx_STATUS_msg, &ofx_INFO_msg,
                 &ofx_WARNING_msg, &ofx_ERROR_msg })
            *quiet = 0;
        LibofxContextPtr context = libofx_get_new_context();
        // Both callbacks must be registered before the file is processed, because they run during
        // that call. Once it returns, collected is complete.
        ofx_set_security_cb(context, securityFound, &collected);
        ofx_set_transaction_cb(context, transactionFound, &collected);
        status = libofx_proc_file(context, memoryPath.c_str(), OFX);
        libofx_free_context(context);
    }
    ::close(memory);
    // A bad status is tolerated when transactions did arrive, so a partly readable statement still
    // gives its lines. A good status with no transactions gives an empty statement, not an error.
    if (status != 0 && collected.transactions.empty()) {
        read.error = { file, 0, "libofx cannot read it as an OFX statement" };
        return read;
    }

    Statement statement;
    statement.format = StatementFormat::Ofx;
    for (RawTransaction &raw : collected.transactions) {
        // Bank lines already hold their own name and are not looked up.
        if (raw.transaction.kind != Kind::Bank) {
            const auto security = collected.securities.find(raw.securityId);
            // An id that is not in the list, or is listed without a name, is shown itself, so the
            // line can still be matched to a fund.
            raw.transaction.security
                = security != collected.securities.end() && !security->second.empty()
                ? security->second
                : raw.securityId;
        }
        statement.lines.push_back(ofxStatementLine(raw.transaction));
    }
    read.statement = std::move(statement);
    return read;
}

} // namespace tallimar
