// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/fund_returns.h"

#include "core/common/csv.h"
#include "core/common/help_text.h"
#include "core/common/number_format.h"
#include "core/ledger/ledger_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace tallimar {

namespace {

// The flows as the solver sees them: years from the first date, and the
// amount; flows of one day are added together.
struct TimedAmount
{
    double years;
    double amount;
};

// Works on its own copy of the flows, so the caller's order is untouched. The result has strictly
// increasing years and no zero amounts, which signChanges and scaledValue both depend on.
std::vector<TimedAmount> timedAmounts(std::vector<CashFlow> flows)
{
    std::stable_sort(flows.begin(), flows.end(),
        [](const CashFlow &a, const CashFlow &b) { return a.date < b.date; });
    std::vector<TimedAmount> timed;
    // front() must not be called on an empty list; no flows give no timed amounts.
    if (flows.empty())
        return timed;
    const std::chrono::sys_days first { flows.front().date };
    for (const CashFlow &flow : flows) {
        // Years are whole days over a fixed 365, so 730 days give exactly 2.0 and a leap year
        // counts slightly more than 1.
        const double years
            = static_cast<double>((std::chrono::sys_days { flow.date } - first).count()) / 365.0;
        // Comparing doubles for equality is sound here: equal day counts divided by the same 365
        // give the same double. After the sort, flows of one day are neighbours, so looking at the
        // last entry is enough.
        if (!timed.empty() && timed.back().years == years)
            timed.back().amount += flow.amount.toDouble();
        else
            timed.push_back({ years, flow.amount.toDouble() });
    }
    // This has to follow the merging, because +100 and -100 on one day cancel only then. A zero
    // left in the list would count as negative in signChanges and could invent a change of sign.
    std::erase_if(timed, [](const TimedAmount &t) { return t.amount == 0.0; });
    return timed;
}

// Counts neighbours of opposite sign: -100, -50, +200 gives 1, and -100, +300, -210 gives 2. An
// empty list or a single amount gives 0.
int signChanges(const std::vector<TimedAmount> &timed)
{
    int changes = 0;
    for (size_t i = 1; i < timed.size(); ++i)
        if ((timed[i].amount > 0) != (timed[i - 1].amount > 0))
            ++changes;
    return changes;
}

// The present value in t = ln(1 + r), scaled by a positive factor that keeps
// every power within the double range: for t < 0 it is taken at the last
// flow's date, for t >= 0 at the first. The factor changes neither the sign
// nor the roots. The derivative is of the same scaled function.
struct Value
{
    double f;
    double slope;
};

Value scaledValue(const std::vector<TimedAmount> &timed, double t)
{
    // The list must not be empty here; annualizedReturn returns before solving when it holds fewer
    // than two amounts. With this origin, t and span never have opposite signs, so the exponent -t
    // * span is never above 0 and each power stays at or below 1.
    const double origin = t < 0 ? timed.back().years : 0.0;
    Value v { 0.0, 0.0 };
    for (const TimedAmount &flow : timed) {
        const double span = flow.years - origin;
        const double term = flow.amount * std::exp(-t * span);
        v.f += term;
        // The derivative of amount * exp(-t * span) with respect to t is -span times that same
        // term, so one pass yields both value and slope.
        v.slope -= span * term;
    }
    return v;
}

const double LowestT = std::log1p(LowestAnnualRate);
const double HighestT = std::log1p(HighestAnnualRate);

// A root of the scaled value between a and b, whose values have opposite
// signs: Newton's method from start, kept inside the bracket, with a
// bisection step wherever Newton would leave it or stalls.
double rootBetween(const std::vector<TimedAmount> &timed, double a, double b, double start)
{
    // Just the sign of fa matters. It tells which end of the bracket a new point replaces, and the
    // value at b is taken to have the other sign.
    double fa = scaledValue(timed, a).f;
    double t = std::clamp(start, a, b);
    // Starting with the whole bracket as the last step lets the first Newton step cover up to half
    // of it.
    double lastStep = b - a;
    // The count bounds the work; if the tolerance is not met in 200 rounds, the latest estimate is
    // returned.
    for (int i = 0; i < 200; ++i) {
        const Value v = scaledValue(timed, t);
        if (v.f == 0.0)
            return t;
        // A value with the sign found at a means that the root lies between t and b, so a moves up
        // to t; otherwise b moves down. The root thus stays enclosed after every round.
        if ((v.f > 0) == (fa > 0)) {
            a = t;
            fa = v.f;
        } else {
            b = t;
        }
        // With a slope of 0 there is no Newton step. The value a - 1.0 lies outside the bracket on
        // purpose, so the next test falls back to bisection without a division by 0.
        double next = v.slope != 0.0 ? t - v.f / v.slope : a - 1.0;
        // The condition is written as a negation so that a NaN, for which both comparisons are
        // false, also leads to bisection. The second part rejects a Newton step longer than half
        // the previous step, which forces the steps to shrink.
        if (!(next > a && next < b) || std::abs(next - t) > 0.5 * lastStep)
            next = 0.5 * (a + b);
        lastStep = std::abs(next - t);
        t = next;
        // 1e-13 in ln(1 + r) is below 1e-11 in the rate over the whole range.
        if (lastStep < 1e-13 || b - a < 1e-13)
            return t;
    }
    return t;
}

// A first guess: the rate that turns the money paid out into the money
// received over the flows' money-weighted mean span.
double startingGuess(const std::vector<TimedAmount> &timed)
{
    // For -100 at year 0 and +121 at year 2, out is 100, in is 121 and the span is 2, so the guess
    // is ln(1.21) / 2 = 0.0953, which is a rate of 10 %.
    double out = 0, in = 0, weightedYears = 0;
    for (const TimedAmount &flow : timed) {
        if (flow.amount < 0) {
            out -= flow.amount;
            weightedYears -= flow.amount * flow.years;
        } else {
            in += flow.amount;
        }
    }
    // The span runs from the money-weighted mean date of the payments to the last flow, as if
    // everything received came in on that last date.
    const double span = timed.back().years - (out > 0 ? weightedYears / out : 0.0);
    // These cases would put a zero or negative number into the logarithm or the divisor. With +100
    // at year 0 and -121 at year 1, for example, the span is 0. The guess only starts the search,
    // so 0 serves, being inside the range.
    if (out <= 0 || in <= 0 || span <= 0)
        return 0.0;
    return std::clamp(std::log(in / out) / span, LowestT, HighestT);
}

// Flows that change sign more than once may have several rates. The range
// is searched in steps outwards from 0, on whichever side the next step is
// nearer 0 in rate, for a change of sign; the first root found on a side is
// that side's nearest, and a side is searched no further than the best rate
// found so far.
std::optional<double> nearestRoot(const std::vector<TimedAmount> &timed)
{
    // One step is about 0.0346 in t, or roughly 3.5 % in the rate near 0.
    const double step = (HighestT - LowestT) / 400;
    const double atZero = scaledValue(timed, 0.0).f;
    if (atZero == 0.0)
        return 0.0;
    struct Side
    {
        // +1 walks towards HighestT, -1 towards LowestT.
        double direction;
        double end;
        // lastT and lastF hold the last point tested on this side; together with the next point
        // they form the bracket in which a change of sign is looked for.
        double lastT = 0.0;
        double lastF;
        bool open = true;
    };
    std::array<Side, 2> sides { Side { 1.0, HighestT, 0.0, atZero },
        Side { -1.0, LowestT, 0.0, atZero } };
    // Distance is measured in the rate, not in t, because the two sides differ: t = 0.5 is a rate
    // of about +65 %, t = -0.5 one of about -39 %.
    auto distance = [](double t) { return std::abs(std::expm1(t)); };
    std::optional<double> best;
    // Each pass moves one side a step outwards or closes it, so the loop ends once both sides have
    // met a root, their limit or the best rate.
    while (sides[0].open || sides[1].open) {
        // The upper side goes next when the lower one is closed or when it has come no further
        // from 0 in rate; a tie goes to the upper side.
        const bool up = !sides[1].open
            || (sides[0].open && distance(sides[0].lastT) <= distance(sides[1].lastT));
        Side &side = sides[up ? 0 : 1];
        double t = side.lastT + side.direction * step;
        // Multiplying by the direction lets one test serve both sides. The last step is cut to the
        // limit itself, so the limit is still tested before the side closes.
        if (side.direction * (t - side.end) >= 0) {
            t = side.end;
            side.open = false;
        }
        const double f = scaledValue(timed, t).f;
        // A value of exactly 0 is a root by itself and needs no bracket. Otherwise differing signs
        // at lastT and t are just what rootBetween requires, and min and max put the two in the
        // order that its clamp needs.
        if (f == 0.0 || (f > 0) != (side.lastF > 0)) {
            const double a = std::min(side.lastT, t), b = std::max(side.lastT, t);
            const double rate = std::expm1(f == 0.0 ? t : rootBetween(timed, a, b, 0.5 * (a + b)));
            if (!best || std::abs(rate) < std::abs(*best))
                best = rate;
            side.open = false;
        }
        side.lastT = t;
        side.lastF = f;
        // Roots further out on a side are further from 0 in rate, so a side that has come as far
        // as the best rate cannot improve on it. With a best rate of +20 %, the lower side stops
        // once it has reached -20 %.
        if (best)
            for (Side &s : sides)
                s.open = s.open && distance(s.lastT) < std::abs(*best);
    }
    return best;
}

// Adds up signed book values, so purchases and fees come out positive and sales and cash dividends
// negative. AllRecordsFund matches no record's own number and stands for all of them.
Money sumOf(const Ledger &ledger, int fund, std::initializer_list<TransactionCode> codes)
{
    Money sum;
    for (const LedgerRecord &record : ledger.records())
        if ((fund == AllRecordsFund || record.fund == fund)
            && std::find(codes.begin(), codes.end(), record.code) != codes.end())
            sum += record.bookValue;
    return sum;
}

// Looks at every matching record, because the ledger keeps them in the order they were stored,
// which need not be the order of their dates.
std::optional<Date> firstDateOf(const Ledger &ledger, int fund)
{
    std::optional<Date> first;
    for (const LedgerRecord &record : ledger.records())
        if ((fund == AllRecordsFund || record.fund == fund) && (!first || record.date < *first))
            first = record.date;
    return first;
}

FundReturn returnOf(const Ledger &ledger, int fund, Money currentValue, Date asOf)
{
    FundReturn r;
    r.firstDate = firstDateOf(ledger, fund);
    r.moneyPutIn = sumOf(ledger, fund, { TransactionCode::Bought, TransactionCode::FeeCash });
    // The book values of sales and dividends are negative, so the sum is negated: a sale with a
    // book value of -455 counts as 455 taken out.
    r.moneyTakenOut
        = -sumOf(ledger, fund, { TransactionCode::Sold, TransactionCode::CashDividend });
    r.currentValue = currentValue;
    // With 105 put in, 20 taken out and a current value of 100, the gain is 15 and the total
    // return about 14.29 %.
    r.gain = r.moneyTakenOut + r.currentValue - r.moneyPutIn;
    // Without money put in there is nothing to divide by, and the total return stays empty.
    if (r.moneyPutIn > Money())
        r.totalReturnPercent
            = Money::fromDouble(r.gain.toDouble() / r.moneyPutIn.toDouble() * 100.0);
    std::vector<CashFlow> flows = fundCashFlows(ledger, fund);
    // The current value enters as if everything were sold on asOf. It goes last, but the order is
    // free because annualizedReturn sorts; a value of 0 is dropped there.
    flows.push_back({ asOf, currentValue });
    r.annualRate = annualizedReturn(std::move(flows));
    return r;
}

constexpr const char *AmountPattern = "####,,###.00";
constexpr const char *PercentPattern = "####,,##0.00";

std::string amount(Money value)
{
    return formatNumber(value, AmountPattern);
}

std::string percentText(Money percent)
{
    return formatNumber(percent, PercentPattern) + "%";
}

std::string csvRate(std::optional<double> rate)
{
    if (!rate)
        return "";
    // The rates of annualizedReturn need at most 12 characters ("10000.000000"). to_chars writes a
    // point whatever the locale and no terminating zero, so the string is built from the end
    // pointer.
    char text[32];
    const auto result
        = std::to_chars(text, text + sizeof text, *rate * 100.0, std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}

} // namespace

// The annual rate as the csv writes it, six decimals of a percent; the
// workbook holds the same value.
ExportCell rateCell(std::optional<double> rate)
{
    if (!rate)
        return {};
    const std::string text = csvRate(rate);
    double value = 0;
    // Reading the number back from the text, rather than using rate * 100, gives the workbook the
    // same six-decimal rounding as the csv: 0.0725 becomes "7.250000" and then 7.25.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return exportPercent(value, text, PercentPattern);
}

Money ratePercent(double rate)
{
    return Money::fromDouble(rate * 100.0);
}

double presentValue(const std::vector<CashFlow> &flows, double rate, std::optional<Date> at)
{
    if (flows.empty())
        return 0.0;
    // The flows may come in any order, so the earliest date is searched for rather than taken from
    // the front.
    const auto first = std::min_element(flows.begin(), flows.end(),
        [](const CashFlow &a, const CashFlow &b) { return a.date < b.date; });
    const std::chrono::sys_days start { at.value_or(first->date) };
    double value = 0.0;
    for (const CashFlow &flow : flows) {
        const double years
            = static_cast<double>((std::chrono::sys_days { flow.date } - start).count()) / 365.0;
        // Flows before the chosen date have negative years and are compounded forward: 100 paid
        // one year earlier at a rate of 0.1 counts as 110. The rate must lie above -1, since pow
        // with a negative base and a fractional exponent gives NaN.
        value += flow.amount.toDouble() / std::pow(1.0 + rate, years);
    }
    return value;
}

std::optional<double> annualizedReturn(std::vector<CashFlow> flows)
{
    const std::vector<TimedAmount> timed = timedAmounts(std::move(flows));
    const int changes = signChanges(timed);
    // One sign, or everything on one day: no rate makes the value 0.
    if (changes == 0 || timed.size() < 2)
        return std::nullopt;
    // With a single change, comparing the signs at both limits settles whether a rate exists. For
    // -100 and +110 a year later the scaled value is about +110 at the lowest rate and about -99
    // at the highest, so the solver runs and gives 0.10.
    if (changes == 1) {
        // Flows that change sign once have one rate at most.
        if ((scaledValue(timed, LowestT).f > 0) == (scaledValue(timed, HighestT).f > 0))
            return std::nullopt;
        return std::expm1(rootBetween(timed, LowestT, HighestT, startingGuess(timed)));
    }
    return nearestRoot(timed);
}

std::vector<CashFlow> fundCashFlows(const Ledger &ledger, int fund)
{
    std::vector<CashFlow> flows;
    // Records that moved no money are left out, and the sign is turned to the owner's view: a
    // purchase with a book value of 105 becomes a flow of -105.
    for (const LedgerRecord &record : ledger.records())
        if ((fund == AllRecordsFund || record.fund == fund) && !record.bookValue.isZero())
            flows.push_back({ record.date, -record.bookValue });
    return flows;
}

std::optional<Date> lastRecordDate(const Ledger &ledger)
{
    std::optional<Date> last;
    for (const LedgerRecord &record : ledger.records())
        if (!last || record.date > *last)
            last = record.date;
    return last;
}

FundReturns computeFundReturns(const Ledger &ledger, const FundPrices &prices, Date asOf)
{
    const CurrentValues values = computeCurrentValues(ledger, prices);
    FundReturns returns;
    returns.asOf = asOf;
    for (int i = 1; i <= ledger.fundCount(); ++i) {
        FundReturn r
            = returnOf(ledger, i, values.funds[static_cast<size_t>(i - 1)].currentTotal, asOf);
        r.name = ledger.fundName(i);
        returns.funds.push_back(std::move(r));
    }
    // The total is solved from the flows of all funds together; annual rates cannot be added or
    // averaged from the funds' own rates. Its name stays empty, and the table and reports supply
    // "Total:".
    returns.total = returnOf(ledger, AllRecordsFund, values.total.currentTotal, asOf);
    return returns;
}

std::string returnPercentText(std::optional<double> rate)
{
    if (!rate)
        return std::string(NoRateText);
    return percentText(ratePercent(*rate));
}

GridModel fundReturnsGrid(const FundReturns &returns, const std::string &currency)
{
    GridModel grid;
    grid.setCols(8);
    // Rows count from 0. With the limit of 30 funds the totals fall on row 33 and the valuation
    // date on row 34, the last one.
    grid.setRows(35);
    grid.setRowHeight0(570);
    grid.setWidthIncrements({ 1950, 450, 595, 595, 616, 595, 420, 420 });
    grid.setColAlignment(0, CellAlignment::Centre);
    grid.setColAlignment(1, CellAlignment::Centre);
    for (int c = 2; c < 8; ++c)
        grid.setColAlignment(c, CellAlignment::Right);
    grid.setHeadings({ "    Name of      Fund/Company", "   First       Date",
        "  Money     Put In ", "   Money    Taken Out", "Current    Value ",
        "Gain or  Loss " + currency, "  Total    Return %", " Annual   Return %" });

    // The sign is the currency symbol put before the four amounts; the fund rows pass an empty
    // one. Percentages never carry it.
    auto put = [&](int row, const FundReturn &r, const std::string &name, const std::string &sign) {
        grid.setText(row, 0, name);
        if (r.firstDate)
            grid.setText(row, 1, shortDate(*r.firstDate));
        grid.setText(row, 2, sign + amount(r.moneyPutIn));
        grid.setText(row, 3, sign + amount(r.moneyTakenOut));
        grid.setText(row, 4, sign + amount(r.currentValue));
        grid.setText(row, 5, sign + amount(r.gain));
        grid.setText(row, 6,
            r.totalReturnPercent ? percentText(*r.totalReturnPercent) : std::string(NoRateText));
        grid.setText(row, 7, returnPercentText(r.annualRate));
    };
    const int funds = static_cast<int>(returns.funds.size());
    for (int i = 1; i <= funds; ++i) {
        const FundReturn &r = returns.funds[static_cast<size_t>(i - 1)];
        put(i, r, r.name, "");
    }
    put(funds + 3, returns.total, "Total:", currency);
    // The date is invalid when fundReturnsExport builds the grid from an empty FundReturns for its
    // headings, and the line is then left out.
    if (returns.asOf.ok())
        grid.setText(funds + 4, 0, "Valued on " + shortDate(returns.asOf));
    grid.setCurrent(1, 0);
    return grid;
}

ExportTable fundReturnsExport(const FundReturns &returns, const std::string &currency)
{
    // The headings come from the grid itself, so both tables share one set. The cells pushed below
    // must keep the order of those eight headings.
    ExportTable sheet { headingCells(fundReturnsGrid(FundReturns {}, currency)), {} };
    // The grid shows the totals' amounts with the symbol.
    auto line = [&sheet](const FundReturn &r, const std::string &name, bool total) {
        sheet.rows.push_back({ name, r.firstDate ? exportDate(*r.firstDate) : ExportCell(),
            exportNumber(r.moneyPutIn, AmountPattern, total),
            exportNumber(r.moneyTakenOut, AmountPattern, total),
            exportNumber(r.currentValue, AmountPattern, total),
            exportNumber(r.gain, AmountPattern, total),
            r.totalReturnPercent ? exportPercent(*r.totalReturnPercent, PercentPattern)
                                 : ExportCell(),
            rateCell(r.annualRate) });
    };
    for (const FundReturn &r : returns.funds)
        line(r, r.name, false);
    line(returns.total, "Total:", true);
    return sheet;
}

namespace {

constexpr size_t FigureColumns = 6;
using FigureTexts = std::array<std::string, FigureColumns>;

// The order of these six texts has to match the headings in printFundReturnsReport, since layout,
// headings and figures are paired by index alone.
FigureTexts figureTexts(const FundReturn &r, const std::string &sign)
{
    return { sign + amount(r.moneyPutIn), sign + amount(r.moneyTakenOut),
        sign + amount(r.currentValue), sign + amount(r.gain),
        r.totalReturnPercent ? percentText(*r.totalReturnPercent) : std::string(NoRateText),
        returnPercentText(r.annualRate) };
}

// Where the figure columns of the printout start and how wide they are:
// as wide as usual, or wider where a figure needs it (with one blank
// before it), so that every figure stays under its heading; a page too
// wide for its paper is set smaller.
struct FigureLayout
{
    std::array<int, FigureColumns> column {}, width {};
    int end = 0; // the column after the last field
};

FigureLayout figureLayout(const FundReturns &returns, const std::string &currency)
{
    FigureLayout layout;
    // These are the least widths. Starting at column 12 they end at column 80; a figure of 14
    // characters widens its field from 12 to 15 and moves the later columns 3 to the right.
    layout.width = { 12, 12, 12, 12, 10, 10 };
    auto widen = [&layout](const FigureTexts &texts) {
        for (size_t i = 0; i < FigureColumns; ++i)
            layout.width[i] = std::max(layout.width[i], characterCount(texts[i]) + 1);
    };
    for (const FundReturn &r : returns.funds)
        widen(figureTexts(r, ""));
    // The totals are measured with the currency symbol, as they are printed, or a long symbol
    // could overrun its field.
    widen(figureTexts(returns.total, currency));
    int column = 12;
    for (size_t i = 0; i < FigureColumns; ++i) {
        layout.column[i] = column;
        column += layout.width[i];
    }
    layout.end = column;
    return layout;
}

} // namespace

void printFundReturnsReport(const FundReturns &returns, const ReportContext &context, Printout &p)
{
    openCalculatorReport(p, context);

    printLine(p, 24, "Annualized Return of all Funds on " + printedDate(returns.asOf) + ".");
    p.endLine();
    const FigureLayout layout = figureLayout(returns, context.currency);
    // Two heading lines, each heading ending where its column's figures end.
    const std::array<std::array<std::string, FigureColumns>, 2> headings { {
        { "Money", "Money", "Current", "Gain/", "Total", "Annual" },
        { "Put In", "Taken Out", "Value", "Loss " + context.currency, "Return %", "Return %" },
    } };
    for (size_t line = 0; line < headings.size(); ++line) {
        p.printAt(3, line == 0 ? "First" : "Date");
        for (size_t i = 0; i < FigureColumns; ++i)
            p.printRight(layout.column[i], layout.width[i], headings[line][i]);
        p.endLine();
    }
    // The rule follows the layout: one blank and then underscores, 79 characters in all for the
    // usual end of 80, and longer when a column was widened.
    const std::string rule = " " + std::string(static_cast<size_t>(layout.end - 2), '_');
    printLine(p, 1, rule);
    p.endLine();

    auto figures = [&p, &layout](const FundReturn &r, const std::string &sign) {
        if (r.firstDate)
            p.printAt(2, printedDate(*r.firstDate));
        const FigureTexts texts = figureTexts(r, sign);
        for (size_t i = 0; i < FigureColumns; ++i)
            p.printRight(layout.column[i], layout.width[i], texts[i]);
        p.endLine();
    };

    FundBlockPages pages(p, context);
    for (const FundReturn &r : returns.funds) {
        printLine(p, 2, r.name);
        p.endLine();
        figures(r, "");
        p.endLine();
        // Reported once per fund, after both its name and its figures are written, so a fund
        // counts as one block.
        pages.blockPrinted();
    }
    printLine(p, 1, rule);
    p.endLine();
    printLine(p, 2, "Total:");
    figures(returns.total, context.currency);
    p.endDocument();
}

std::string fundReturnsHelpText()
{
    // The limits of the rate are written out in this text, so they must be changed along with
    // LowestAnnualRate and HighestAnnualRate; the sign for a missing rate is taken from
    // NoRateText.
    return HelpText()
        .line("What the money in each fund earned, counting when it went in and came out.")
        .empty()
        .line("Money Put In: purchases with their commission, and cash fees.")
        .line("Money Taken Out: the proceeds of sales and the cash dividends.")
        .line("Current Value: the shares held at the current price you typed.")
        .line("Gain or Loss: taken out + current value - put in.")
        .line("Total Return %: the gain as a percentage of the money put in.")
        .empty()
        .line("Annual Return %: the yearly rate that the money earned, weighted by")
        .line("how long each amount was invested (actual days / 365, as a")
        .line("spreadsheet's XIRR counts them). The current value counts as money")
        .line("received on the valuation date.")
        .empty()
        .line(std::string(NoRateText) + " means that no yearly rate exists: every amount went one")
        .line("way (nothing put in, or nothing received and no value left), all")
        .line("happened on one day, or the rate would lie beyond -99.99 % or")
        .line("+10,000 % a year. Where two rates fit, the one nearest 0 is shown.")
        .empty()
        .end()
        .text();
}

} // namespace tallimar
