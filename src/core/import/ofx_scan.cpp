// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/import/ofx_scan.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tallimar {

namespace {

// Compares against fixed ASCII characters, so the answer does not depend on the locale, and bytes
// above 0x7F in a name or value are neither blank nor digit nor lower case to the helpers here.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Only a to z change; other bytes pass through. Tag names go through here before any comparison,
// so the name tables and literals must be upper case.
std::string upper(std::string_view text)
{
    std::string name(text);
    for (char &c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The aggregates libofx reports as one transaction each; one inside
// another (the STMTTRN of an INVBANKTRAN) is part of it.
constexpr std::array<std::string_view, 22> TransactionAggregates { "BUYDEBT", "BUYMF", "BUYOPT",
    "BUYOTHER", "BUYSTOCK", "CLOSUREOPT", "INCOME", "INVBANKTRAN", "INVEXPENSE", "JRNLFUND",
    "JRNLSEC", "MARGININTEREST", "REINVEST", "RETOFCAP", "SELLDEBT", "SELLMF", "SELLOPT",
    "SELLOTHER", "SELLSTOCK", "SPLIT", "STMTTRN", "TRANSFER" };

// The binary search below works only on a sorted list. A name added out of alphabetical order
// stops the build here instead of being missed at run time.
static_assert(std::is_sorted(TransactionAggregates.begin(), TransactionAggregates.end()));

bool isTransactionAggregate(std::string_view name)
{
    return std::binary_search(TransactionAggregates.begin(), TransactionAggregates.end(), name);
}

// An empty field counts as not yet set, so a blank first leaf does not keep a later one with text
// from being taken.
void keepFirst(std::string &field, std::string_view value)
{
    if (field.empty())
        field = value;
}

struct OpenElement
{
    std::string name;
    int statement = -1; // the index of the statement it opens (a *STMTRS)
};

// Walks the bytes once, from one tag to the next, with the open elements on a stack. run() repeats
// step(), which sorts each tag into an aggregate start (open), a value (leaf) or an end tag
// (close). A leaf's text goes to the record whose aggregate is open: transaction first, then
// position, then security. Records are appended to scan_ when their aggregate opens, so the open
// one is the last of its list. Serves for one run, since the result is moved out.
class Scanner
{
public:
    explicit Scanner(std::string_view bytes)
        : bytes_(bytes)
    {
    }

    OfxScan run();

private:
    std::size_t step(std::size_t at);
    int lineAt(std::size_t offset);
    std::size_t skipMarkup(std::size_t lt) const;
    bool open(std::string name, int line);
    void close(std::string_view name);
    void leaf(std::string_view name, std::string_view value);
    void popTo(std::size_t depth);

    std::string_view bytes_;
    std::size_t counted_ = 0;
    int line_ = 1;
    OfxScan scan_;
    std::vector<OpenElement> stack_;
    std::vector<std::string> asOf_; // DTASOF of each statement
    std::string lastLeaf_; // the leaf just read, whose XML end tag may follow
    // The open transaction and position, and the depth their aggregates
    // stand at; 0 when none is open.
    std::size_t transactionDepth_ = 0;
    // Depths are stack sizes taken after the push, hence at least 1, which leaves 0 free to mean
    // none.
    std::size_t positionDepth_ = 0;
    std::size_t securityDepth_ = 0;
    // Runs parallel to scan_.positions: for each position the index into asOf_ of its statement,
    // or -1 when it stands in none.
    std::vector<int> positionStatement_;
};

// Lines end at LF, CR LF or a lone CR.
int Scanner::lineAt(std::size_t offset)
{
    for (; counted_ < offset && counted_ < bytes_.size(); ++counted_) {
        const char c = bytes_[counted_];
        if (c == '\n'
            || (c == '\r' && (counted_ + 1 == bytes_.size() || bytes_[counted_ + 1] != '\n')))
            ++line_;
    }
    return line_;
}

// Past a processing instruction, comment, marked section or declaration
// starting at lt; npos when it is no such thing.
std::size_t Scanner::skipMarkup(std::size_t lt) const
{
    // The longer openings are tested before the plain "<!", which would match them as well and end
    // a comment at the first ">" within it.
    const std::string_view rest = bytes_.substr(lt);
    std::string_view end;
    if (rest.substr(0, 2) == "<?")
        end = "?>";
    else if (rest.substr(0, 4) == "<!--")
        end = "-->";
    else if (rest.substr(0, 9) == "<![CDATA[")
        end = "]]>";
    else if (rest.substr(0, 2) == "<!")
        end = ">";
    else
        return std::string_view::npos;
    // A section that never ends, or a marked section of another keyword
    // (which libofx's parser may read on as tags), hides nothing from the
    // count of the nesting: only its opening declaration is passed over.
    std::size_t at = bytes_.find(end, lt + 2);
    if (at == std::string_view::npos) {
        end = ">";
        at = bytes_.find(end, lt + 2);
    }
    return at == std::string_view::npos ? bytes_.size() : at + end.size();
}

// A tag's name without its brackets, slash and anything after a blank.
struct Tag
{
    std::string_view name;
    bool end = false; // </NAME>
    bool empty = false; // <NAME/>
};

// For "/STMTTRN " this gives the name STMTTRN with end set, for "MEMO/" the name MEMO with empty
// set. The name is a view into the scanned bytes, in the file's own case, and is empty for "<>" or
// "</>".
Tag tagOf(std::string_view inside)
{
    Tag tag;
    tag.end = !inside.empty() && inside.front() == '/';
    if (tag.end)
        inside.remove_prefix(1);
    tag.empty = !tag.end && !inside.empty() && inside.back() == '/';
    if (tag.empty)
        inside.remove_suffix(1);
    inside = trimmed(inside);
    tag.name = inside.substr(0,
        static_cast<std::size_t>(
            std::find_if(inside.begin(), inside.end(), isBlank) - inside.begin()));
    return tag;
}

OfxScan Scanner::run()
{
    std::size_t at = 0;
    while (at < bytes_.size())
        at = step(at);
    scan_.lines = lineAt(bytes_.size());
    // Done after the scan because a statement's DTASOF may come after its positions; only now is
    // every entry of asOf_ final.
    for (std::size_t i = 0; i < scan_.positions.size(); ++i) {
        const int statement = positionStatement_[i];
        if (statement >= 0)
            scan_.positions[i].statementDate = asOf_[static_cast<std::size_t>(statement)];
    }
    return std::move(scan_);
}

// Reads the next tag from at: where the one after it may start, or the
// end of the bytes when there is none or the scan stops.
std::size_t Scanner::step(std::size_t at)
{
    const std::size_t lt = bytes_.find('<', at);
    if (lt == std::string_view::npos)
        return bytes_.size();
    // Here npos means an ordinary tag. Markup that runs to the end of the file gives bytes_.size()
    // instead, which ends the loop in run().
    if (const std::size_t past = skipMarkup(lt); past != std::string_view::npos)
        return past;
    const std::size_t gt = bytes_.find('>', lt);
    if (gt == std::string_view::npos)
        return bytes_.size();
    const Tag tag = tagOf(bytes_.substr(lt + 1, gt - lt - 1));
    if (tag.name.empty())
        return gt + 1;
    if (tag.end) {
        close(upper(tag.name));
        return gt + 1;
    }
    // What follows the tag decides its kind, as an SGML value has no end tag. In
    // "<UNITS>10<UNITPRICE>" the text "10" makes UNITS a leaf, and scanning goes on at the next
    // "<". A start tag with only blanks before the next "<" is opened as an element, so an empty
    // "<MEMO></MEMO>" is pushed and popped again.
    const std::size_t next = std::min(bytes_.find('<', gt + 1), bytes_.size());
    const std::string_view value = trimmed(bytes_.substr(gt + 1, next - gt - 1));
    if (tag.empty || !value.empty()) {
        leaf(upper(tag.name), value);
        return next;
    }
    return open(upper(tag.name), lineAt(lt)) ? gt + 1 : bytes_.size();
}

bool Scanner::open(std::string name, int line)
{
    lastLeaf_.clear();
    // With 64 elements open the 65th is refused and not pushed; returning false makes step() jump
    // to the end of the bytes, and the records gathered so far stay in the result.
    if (stack_.size() >= static_cast<std::size_t>(OfxNestingLimit)) {
        scan_.tooDeepLine = line;
        return false;
    }
    int statement = -1;
    // Matches STMTRS itself and longer names such as INVSTMTRS. The slot is added to asOf_
    // together with its index, so the index stays valid even if no DTASOF follows.
    if (endsWith(name, "STMTRS")) {
        statement = static_cast<int>(asOf_.size());
        asOf_.emplace_back();
    }
    stack_.push_back({ std::move(name), statement });
    const std::string &tag = stack_.back().name;
    if (tag == "OFX" && scan_.ofxLine == 0)
        scan_.ofxLine = line;
    // While a transaction is open an inner aggregate starts no record of its own: the leaves of a
    // STMTTRN inside an INVBANKTRAN go to the INVBANKTRAN's entry.
    if (transactionDepth_ == 0 && isTransactionAggregate(tag)) {
        transactionDepth_ = stack_.size();
        OfxTransactionText transaction;
        transaction.aggregate = tag;
        transaction.line = line;
        scan_.transactions.push_back(std::move(transaction));
    } else if (tag == "INVPOS" && positionDepth_ == 0) {
        positionDepth_ = stack_.size();
        scan_.positions.emplace_back().line = line;
        int within = -1;
        // The stack runs from the outermost element inwards, so the last match is the innermost
        // enclosing statement.
        for (const OpenElement &outer : stack_)
            if (outer.statement >= 0)
                within = outer.statement;
        positionStatement_.push_back(within);
    } else if (tag == "SECINFO" && securityDepth_ == 0) {
        securityDepth_ = stack_.size();
        scan_.securities.emplace_back();
    }
    return true;
}

// Cuts the stack to depth elements and ends whichever records stood above that. A transaction
// opened at depth 6 ends with popTo(5) but survives popTo(6).
void Scanner::popTo(std::size_t depth)
{
    stack_.resize(depth);
    if (transactionDepth_ > depth)
        transactionDepth_ = 0;
    if (positionDepth_ > depth)
        positionDepth_ = 0;
    if (securityDepth_ > depth)
        securityDepth_ = 0;
}

void Scanner::close(std::string_view name)
{
    // A leaf was never pushed, so its XML end tag must not pop anything; without this test it
    // could close an outer element of the same name. It is cleared at once, so a second such end
    // tag is matched against the stack.
    if (!lastLeaf_.empty() && lastLeaf_ == name) {
        lastLeaf_.clear();
        return;
    }
    lastLeaf_.clear();
    // Searches from the innermost element outwards and drops all that was opened after the match:
    // with OFX, A, B open, an end tag for A leaves only OFX. An end tag that matches nothing
    // changes nothing.
    for (std::size_t depth = stack_.size(); depth > 0; --depth) {
        if (stack_[depth - 1].name == name) {
            popTo(depth - 1);
            return;
        }
    }
}

void Scanner::leaf(std::string_view name, std::string_view value)
{
    lastLeaf_ = name;
    if (transactionDepth_ > 0) {
        OfxTransactionText &t = scan_.transactions.back();
        static constexpr std::pair<std::string_view, std::string OfxTransactionText::*> Fields[] {
            { "FITID", &OfxTransactionText::transactionId },
            { "UNIQUEID", &OfxTransactionText::securityId },
            { "DTTRADE", &OfxTransactionText::tradeDate },
            { "DTSETTLE", &OfxTransactionText::settleDate },
            { "DTUSER", &OfxTransactionText::userDate },
            { "DTPOSTED", &OfxTransactionText::postedDate },
            { "UNITS", &OfxTransactionText::units },
            { "UNITPRICE", &OfxTransactionText::unitPrice },
            { "COMMISSION", &OfxTransactionText::commission },
            { "FEES", &OfxTransactionText::fees },
            { "LOAD", &OfxTransactionText::load },
            { "TAXES", &OfxTransactionText::taxes },
            { "TOTAL", &OfxTransactionText::total },
            { "AVGCOSTBASIS", &OfxTransactionText::averageCostBasis },
            { "TFERACTION", &OfxTransactionText::transferAction },
            { "OLDUNITS", &OfxTransactionText::oldUnits },
            { "NEWUNITS", &OfxTransactionText::newUnits },
            { "NUMERATOR", &OfxTransactionText::numerator },
            { "DENOMINATOR", &OfxTransactionText::denominator },
            { "WITHHOLDING", &OfxTransactionText::withholding },
            { "STATEWITHHOLDING", &OfxTransactionText::stateWithholding },
            { "PENALTY", &OfxTransactionText::penalty },
        };
        // Leaves not in the table are dropped. A new text needs a member in OfxTransactionText and
        // a row here.
        for (const auto &[tag, field] : Fields)
            if (name == tag)
                keepFirst(t.*field, value);
    } else if (positionDepth_ > 0) {
        OfxPositionText &p = scan_.positions.back();
        if (name == "UNIQUEID")
            keepFirst(p.securityId, value);
        else if (name == "DTPRICEASOF")
            keepFirst(p.priceDate, value);
        else if (name == "UNITS")
            keepFirst(p.units, value);
        else if (name == "UNITPRICE")
            keepFirst(p.unitPrice, value);
    } else if (securityDepth_ > 0) {
        OfxSecurityText &security = scan_.securities.back();
        if (name == "UNIQUEID")
            keepFirst(security.securityId, value);
        else if ((name == "SECNAME" || name == "TICKER") && !value.empty())
            security.named = true;
    } else if (name == "DTASOF" && !stack_.empty() && stack_.back().statement >= 0) {
        keepFirst(asOf_[static_cast<std::size_t>(stack_.back().statement)], value);
    }
}

// Digits that are not there pass, so one call per part serves every allowed length. The caller
// must have made sure that the text holds digits only.
bool twoDigitsWithin(std::string_view digits, std::size_t at, int highest)
{
    if (digits.size() < at + 2)
        return true;
    const int value = (digits[at] - '0') * 10 + (digits[at + 1] - '0');
    return value <= highest;
}

} // namespace

OfxScan scanOfx(std::string_view bytes)
{
    return Scanner(bytes).run();
}

bool startsWithOfxElement(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    // Each round removes one instruction or comment with the blanks before it. One that never ends
    // gives false, as does any other text or declaration before the tag.
    while (true) {
        bytes = trimmed(bytes);
        const bool instruction = bytes.substr(0, 2) == "<?";
        if (!instruction && bytes.substr(0, 4) != "<!--")
            break;
        const std::size_t end = bytes.find(instruction ? "?>" : "-->");
        if (end == std::string_view::npos)
            return false;
        bytes.remove_prefix(end + (instruction ? 2 : 3));
    }
    // The fifth byte must end the name, so "<OFXY>" and a bare "<OFX" are refused while "<ofx>" is
    // accepted.
    if (bytes.size() < 5 || upper(bytes.substr(0, 4)) != "<OFX")
        return false;
    return bytes[4] == '>' || isBlank(bytes[4]);
}

std::optional<Date> ofxDate(std::string_view text)
{
    text = trimmed(text);
    const auto digitsEnd
        = std::find_if(text.begin(), text.end(), [](char c) { return !isDigit(c); });
    const std::string_view digits
        = text.substr(0, static_cast<std::size_t>(digitsEnd - text.begin()));
    // Only whole parts are allowed: a date, then hours, minutes and seconds of two digits each.
    // This also guarantees the eight digits that number() reads below without checking. 999990101
    // has nine and is refused.
    if (digits.size() != 8 && digits.size() != 10 && digits.size() != 12 && digits.size() != 14)
        return std::nullopt;
    // The time, when given, must be one too: hours, minutes, seconds (a leap second allowed).
    if (!twoDigitsWithin(digits, 8, 23) || !twoDigitsWithin(digits, 10, 59)
        || !twoDigitsWithin(digits, 12, 60))
        return std::nullopt;
    std::string_view rest = text.substr(digits.size());
    // A fraction may follow only full seconds. "20240315.5" keeps its point and fails the test for
    // "[" below.
    if (!rest.empty() && rest.front() == '.' && digits.size() == 14) {
        rest.remove_prefix(1);
        while (!rest.empty() && isDigit(rest.front()))
            rest.remove_prefix(1);
    }
    rest = trimmed(rest);
    // What stands inside the bracket is not examined and does not shift the day:
    // "20240315233000[-5:EST]" gives 2024-03-15.
    if (!rest.empty() && rest.front() != '[')
        return std::nullopt;
    const auto number = [&](std::size_t at, std::size_t size) {
        int value = 0;
        for (std::size_t i = at; i < at + size; ++i)
            value = value * 10 + (digits[i] - '0');
        return value;
    };
    const Date date { std::chrono::year(number(0, 4)),
        std::chrono::month(static_cast<unsigned>(number(4, 2))),
        std::chrono::day(static_cast<unsigned>(number(6, 2))) };
    // Year 0 is a valid year to std::chrono, so ok() alone would let it through; ok() turns down
    // days such as 20240230.
    if (number(0, 4) == 0 || !date.ok())
        return std::nullopt;
    return date;
}

} // namespace tallimar
