// SPDX-License-Identifier: GPL-3.0-or-later
// The amortization engine: payments, schedules, dates, additional payments
// and what the screen shows of them.

#include "core/common/messages.h"
#include "core/common/number_format.h"
#include "core/loans/loan_display.h"
#include "core/state/amortization_state.h"
#include "money_printer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tallimar;

namespace {

Money money(double value)
{
    return Money::fromDouble(value);
}

// The help example: 100,000.00 at 6.125 % over 25 years, compounded monthly.
LoanInput helpExample(PaymentFrequency frequency = PaymentFrequency::Monthly,
    ScheduleView view = ScheduleView::AllPayments)
{
    LoanInput input;
    input.principal = Money::fromInt(100000);
    input.ratePercent = money(6.125);
    input.termYears = Money::fromInt(25);
    input.frequency = frequency;
    input.view = view;
    return input;
}

// The term is given in months but stored in years, so 30 months become 2.5. Principal and rate
// come from the defaults, and the tests below count on those being 20,000.00 at 10.125 %.
LoanInput personalLoan(int months, ScheduleView view = ScheduleView::AllPayments)
{
    LoanInput input = LoanInput::defaults(LoanMode::PersonalLoan);
    input.termYears = storedLoanTerm(LoanMode::PersonalLoan, Money::fromInt(months));
    input.view = view;
    return input;
}

Date date(int y, unsigned m, unsigned d)
{
    return Date(std::chrono::year(y), std::chrono::month(m), std::chrono::day(d));
}

// Comparing dates as text makes a failed expectation readable. The text takes 10 characters and a
// terminator, and snprintf is bounded by the buffer size.
std::string iso(Date d)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", int(d.year()), unsigned(d.month()),
        unsigned(d.day()));
    return buffer;
}

} // namespace

TEST(LoanSchedule, HelpExampleMonthlyRunsTheWholeTerm)
{
    const LoanResult result = calculateLoanSchedule(helpExample());
    // These are ASSERTs because the lines below index into the payments and call back(), which
    // must not happen on an empty schedule.
    ASSERT_EQ(result.message, std::nullopt);
    ASSERT_EQ(result.paymentCount, 300);
    const auto labels = loanResultLabels(result, "$");
    EXPECT_EQ(labels[0], "Normal");
    // Numeric labels are right-aligned in 12 characters, so the leading spaces are part of the
    // expected value.
    EXPECT_EQ(labels[2], "          12");
    EXPECT_EQ(labels[3], "       25.00");
    // The base factor 1 + r / 12 is single precision: in double precision the
    // payment would be 651.96.
    EXPECT_EQ(labels[4], "     $651.97");
    EXPECT_EQ(labels[6], "        $.00");
    // The last payment is what was owed before it.
    const LoanRow &last = result.payments.back();
    EXPECT_EQ(last.balance, Money());
    // The vector counts from 0: index 298 is payment 299, and its balance is what payment 300 has
    // to clear.
    EXPECT_EQ(last.principal, result.payments[298].balance);
    EXPECT_EQ(last.cumulativePrincipal, Money::fromInt(100000));
    // The sums are compared exactly, without a tolerance, because the three totals are Money
    // values and must agree to the last unit.
    EXPECT_EQ(result.totalPaid, last.cumulativeInterest + last.cumulativePrincipal);
}

TEST(LoanSchedule, EveryFrequencyPaysTheLoanOff)
{
    const LoanResult monthly = calculateLoanSchedule(helpExample());
    struct Case
    {
        PaymentFrequency frequency;
        double shareOfMonthly; // of the monthly payment
        bool accelerated; // ends years early with a real saving
    };
    // The ordinary frequencies spread twelve monthly payments over the year, so a two-weekly
    // payment is 12 / 26 of the monthly one. The accelerated ones take a plain half or quarter: 26
    // × 0.5 and 52 × 0.25 both make 13 monthly payments a year, one more than the loan needs, and
    // that ends it early.
    const Case cases[] = {
        { PaymentFrequency::Monthly, 1, false },
        { PaymentFrequency::Semimonthly, 0.5, false },
        { PaymentFrequency::TwoWeeks, 12.0 / 26, false },
        { PaymentFrequency::OneWeek, 12.0 / 52, false },
        { PaymentFrequency::BiweeklyAcc, 0.5, true },
        { PaymentFrequency::WeeklyAcc, 0.25, true },
    };
    for (const Case &c : cases) {
        // The checks are the same lines for each case, so the trace is what tells which frequency
        // failed.
        SCOPED_TRACE(frequencyText(c.frequency));
        const LoanResult result = calculateLoanSchedule(helpExample(c.frequency));
        ASSERT_EQ(result.message, std::nullopt);
        // The payment is compared before any rounding to cents, hence the very small tolerance.
        // All shares refer to the monthly schedule calculated once above.
        EXPECT_NEAR(result.payment, monthly.payment * c.shareOfMonthly, 1e-9);
        EXPECT_EQ(result.payments.back().balance, Money());
        EXPECT_EQ(result.payments.back().cumulativePrincipal, Money::fromInt(100000));
        if (c.accelerated) {
            // Thirteen monthly payments a year must end the 25-year loan at least three years
            // early. The ordinary frequencies get a bound of 24.8 years instead of 25, which
            // leaves room for about ten weekly payments.
            EXPECT_LT(result.yearsToFinalPayment, 22.0f);
            EXPECT_GT(result.savings, 10000);
        } else {
            EXPECT_GE(result.yearsToFinalPayment, 24.8f);
        }
    }
}

// The single-precision payment of a large principal leaves more than a
// rounding remainder owed after the last row: the final payment settles it,
// whatever its size, and the savings figure no longer counts it as saved.
TEST(LoanSchedule, FinalPaymentSettlesALargeRemainder)
{
    LoanInput input = personalLoan(60);
    input.principal = money(1116264.613);
    input.ratePercent = money(1.87);
    input.compounding = Compounding::Bimonthly;
    // Both views are run because the settlement has to reach the yearly totals too, not only the
    // list of payments.
    for (const ScheduleView view : { ScheduleView::AllPayments, ScheduleView::Annual }) {
        input.view = view;
        const LoanResult result = calculateLoanSchedule(input);
        ASSERT_EQ(result.message, std::nullopt);
        ASSERT_EQ(result.paymentCount, 60);
        const LoanRow &last = result.payments.back();
        EXPECT_EQ(last.balance, Money());
        // Index 58 is payment 59. The final payment's principal must equal that balance in full,
        // however far it lies from an ordinary payment.
        EXPECT_EQ(last.principal, result.payments[58].balance);
        // The principal has a third decimal, so the sum is held to half a cent and not to
        // equality.
        EXPECT_NEAR(last.cumulativePrincipal.toDouble(), input.principal.toDouble(), 0.005);
        // This loan has no accelerated frequency and no additional payments, so there is nothing
        // to save. The absolute value catches a remainder counted in either direction.
        EXPECT_LT(std::abs(result.savings), 1.0);
        if (view == ScheduleView::Annual) {
            EXPECT_EQ(result.years.back().balance, Money());
        }
    }
}

TEST(LoanSchedule, AnnualViewTotalsTheYears)
{
    // The same loan is calculated in both views, so that the yearly rows can be checked against
    // the payments they are made of.
    const LoanResult all = calculateLoanSchedule(helpExample());
    const LoanResult annual
        = calculateLoanSchedule(helpExample(PaymentFrequency::Monthly, ScheduleView::Annual));
    ASSERT_EQ(annual.currentRow(), 25);
    EXPECT_EQ(annual.tableRowCount, 25);
    // The view of all payments counts one table row more than its 300 payments, while the annual
    // view counts exactly its years.
    EXPECT_EQ(all.tableRowCount, 301);
    Money interest;
    // Year 1 consists of payments 1 to 12, and n is the payment number, one above the index. The
    // total must match exactly, so the yearly figure has to be a sum of the rows and not a
    // separate calculation.
    for (int n = 1; n <= 12; ++n)
        interest += all.payments[n - 1].interest;
    EXPECT_EQ(annual.years[0].interest, interest);
    // A year's balance is the one after its last payment, here payment 12 at index 11.
    EXPECT_EQ(annual.years[0].balance, all.payments[11].balance);
    EXPECT_EQ(annual.years[24].balance, Money());
    EXPECT_EQ(annual.years[24].cumulativePrincipal, Money::fromInt(100000));
}

TEST(LoanSchedule, PersonalLoanOfSevenMonths)
{
    const LoanInput input = personalLoan(7);
    // Seven months are 0.58333 of a year and are stored as 0.5833. Multiplied back by 12 that is
    // 6.9996, so the engine must round to reach 7 payments; cutting would give 6.
    EXPECT_EQ(input.termYears, money(0.5833));
    const LoanResult result = calculateLoanSchedule(input);
    ASSERT_EQ(result.message, std::nullopt);
    EXPECT_EQ(result.paymentCount, 7);
    EXPECT_EQ(result.payments.back().balance, Money());
    // For a personal loan this label is in months, while the mortgage above shows years in the
    // same place.
    EXPECT_EQ(loanResultLabels(result, "$")[3], "        7.00");
    const LoanResult annual = calculateLoanSchedule(personalLoan(7, ScheduleView::Annual));
    // A part year still gets its own row, and that single row carries the whole principal.
    EXPECT_EQ(annual.currentRow(), 1);
    EXPECT_EQ(annual.years[0].cumulativePrincipal, Money::fromInt(20000));
}

TEST(LoanSchedule, DaysInYearChangesOnlyTheWeeklyAndTwoWeeklyPayments)
{
    for (PaymentFrequency frequency : { PaymentFrequency::Monthly, PaymentFrequency::Semimonthly,
             PaymentFrequency::TwoWeeks, PaymentFrequency::OneWeek, PaymentFrequency::BiweeklyAcc,
             PaymentFrequency::WeeklyAcc }) {
        SCOPED_TRACE(frequencyText(frequency));
        LoanInput usual = helpExample(frequency);
        LoanInput short363 = usual;
        // The argument is the number of a choice and not a count of days: 3 stands for the 363-day
        // year, and 0, used below, for the 365.25-day one.
        short363.days = daysInYearFactor(3);
        const LoanResult a = calculateLoanSchedule(usual);
        const LoanResult b = calculateLoanSchedule(short363);
        // The accelerated frequencies are affected too, since they also pay by the week or by two
        // weeks. Monthly and semimonthly schedules ignore the setting.
        const bool affected
            = frequency != PaymentFrequency::Monthly && frequency != PaymentFrequency::Semimonthly;
        // Comparing the inequality with a bool checks both directions at once: the rate must
        // change where the setting applies and must stay identical where it does not.
        EXPECT_EQ(a.periodicRate != b.periodicRate, affected);
        EXPECT_EQ(a.totalPaid != b.totalPaid, affected);
        // Where the setting has no effect the label reads "Normal", even though a 363-day year was
        // passed in.
        EXPECT_EQ(loanResultLabels(b, "$")[0], affected ? "363" : "Normal");
    }
    LoanInput quarterDay = helpExample(PaymentFrequency::WeeklyAcc);
    quarterDay.days = daysInYearFactor(0);
    EXPECT_EQ(loanResultLabels(calculateLoanSchedule(quarterDay), "$")[0], "365.25");
}

TEST(LoanSchedule, AdditionalPaymentsAtTheStartOfTheirYear)
{
    LoanInput plain = personalLoan(48); // 20,000.00 at 10.125 %
    LoanInput input = plain;
    // The year itself is the index, so 46 entries reach up to year 45 and entry 0 stays unused.
    input.additionalPayments.assign(46, Money());
    input.additionalPayments[2] = Money::fromInt(1000); // paid with payment 13
    input.additionalPayments[3] = Money::fromInt(50000); // more than is owed: skipped
    input.additionalPayments[9] = Money::fromInt(100); // after the final payment
    // Years 2 and 3 are counted because they lie within the four-year term; year 9 lies beyond it.
    input.additionalPaymentCount = 2;
    const LoanResult without = calculateLoanSchedule(plain);
    const LoanResult result = calculateLoanSchedule(input);
    ASSERT_EQ(result.message, std::nullopt);
    // Index 11 is the last payment of year 1. Up to there the additional payment must not have
    // changed anything.
    EXPECT_EQ(result.payments[11].balance, without.payments[11].balance);
    // At payment 13 both loans still owe the same, so the interest is equal and the principal
    // differs only by the additional 1,000.00.
    EXPECT_NEAR(
        (result.payments[12].principal - without.payments[12].principal).toDouble(), 1000, 0.001);
    // Payment 25 begins year 3. Its principal stays that of an ordinary payment, which shows that
    // the amount larger than the balance was dropped entirely and not cut down to fit.
    EXPECT_LT(result.payments[24].principal, Money::fromInt(1000));
    EXPECT_LT(result.paymentCount, 48);
    EXPECT_EQ(result.payments.back().balance, Money());
    EXPECT_EQ(result.payments.back().cumulativePrincipal, Money::fromInt(20000));
    // Only what was really paid is reported: neither the skipped year 3 nor the unreached year 9
    // may appear.
    ASSERT_EQ(result.additionalPaymentsApplied.size(), 1u);
    EXPECT_EQ(result.additionalPaymentsApplied[0].year, 2);
    EXPECT_EQ(result.additionalPaymentsApplied[0].amount, Money::fromInt(1000));
}

TEST(LoanSchedule, TheListNamesExactlyTheYearsApplied)
{
    // Year 2 is skipped (more than is owed) and year 3 is applied: the list
    // must name year 3, not the skipped year 2.
    LoanInput input = personalLoan(48);
    input.additionalPayments.assign(46, Money());
    input.additionalPayments[2] = Money::fromInt(30000);
    input.additionalPayments[3] = Money::fromInt(500);
    // The input counts two amounts although only one will be applied, so a list built from this
    // count would be wrong.
    input.additionalPaymentCount = 2;
    const LoanResult result = calculateLoanSchedule(input);
    ASSERT_EQ(result.additionalPaymentsApplied.size(), 1u);
    EXPECT_EQ(result.additionalPaymentsApplied[0].year, 3);
    // The report uses CR LF line ends, and its year number and amount are padded to fixed columns.
    EXPECT_EQ(additionalPaymentsReportText(result),
        "Additional  Payments     Applied\r\n\r\n Year     3                500.00\r\n");
    GridModel grid = loanGridLayout(LoanMode::PersonalLoan);
    showLoanSchedule(grid, result, "$");
    const int rows = result.currentRow();
    // The list stands below the total line, which is at rows + 2. Its heading is at rows + 4 and
    // its first year at rows + 6.
    EXPECT_EQ(grid.text(rows + 4, 0), "Additional ");
    EXPECT_EQ(grid.text(rows + 6, 0), "Year    3");
    EXPECT_EQ(grid.text(rows + 6, 2), "500.00");
    // Nothing may follow the one applied year; a line for the skipped year would move the last row
    // down.
    EXPECT_EQ(grid.lastRowWithText(), rows + 6);

    // Nothing applied: no list at all.
    input.additionalPayments[3] = Money();
    input.additionalPaymentCount = 1;
    const LoanResult none = calculateLoanSchedule(input);
    EXPECT_TRUE(none.additionalPaymentsApplied.empty());
    EXPECT_EQ(additionalPaymentsReportText(none), "");
}

TEST(LoanSchedule, OnePaymentSchedulePaysThePrincipal)
{
    // A one-month loan, and a loan that an additional payment clears at the
    // first payment: the final payment is the whole balance before it.
    LoanInput oneMonth = personalLoan(1);
    LoanInput cleared = personalLoan(12);
    cleared.additionalPayments.assign(46, Money());
    // After 19,900.00 only 100.00 is left of the 20,000.00, far less than the principal in an
    // ordinary first payment of this loan, so payment 1 ends it.
    cleared.additionalPayments[1] = Money::fromInt(19900);
    for (const LoanInput &input : { oneMonth, cleared }) {
        const LoanResult result = calculateLoanSchedule(input);
        ASSERT_EQ(result.message, std::nullopt);
        ASSERT_EQ(result.paymentCount, 1);
        const LoanRow &row = result.payments[0];
        // The row holds the ordinary and the additional principal together, so both loans show the
        // full 20,000.00 in one payment.
        EXPECT_EQ(row.principal, Money::fromInt(20000));
        EXPECT_EQ(row.cumulativePrincipal, Money::fromInt(20000));
        EXPECT_EQ(row.cumulativeInterest, row.interest);
        EXPECT_EQ(row.balance, Money());
        EXPECT_EQ(result.totalPaid, Money::fromInt(20000) + row.interest);
    }
}

TEST(LoanSchedule, ShortLoansStillCountAsAResult)
{
    // Half a year rounds to an even 0 years; the result must still count.
    for (int months : { 1, 6, 7 }) {
        SCOPED_TRACE(months);
        // One and six months round to 0 years and seven months round to 1, so the cases cover both
        // sides of the rounding.
        const LoanResult result = calculateLoanSchedule(personalLoan(months, ScheduleView::Annual));
        ASSERT_EQ(result.message, std::nullopt);
        EXPECT_EQ(result.currentRow(), 1);
        EXPECT_GE(result.tableRowCount, 1);
        AppState state;
        storeLoanSchedule(state, result);
        // The count is checked again after storing, because the state keeps its own copy of it.
        EXPECT_GE(state.tableRowCount, 1);
    }
}

TEST(LoanSchedule, TheTableHoldsTheRowBound)
{
    // Nothing to pay off: a 40-year weekly schedule runs to its bound of
    // 52 × 40 + 50 = 2,130 payments.
    for (const Money principal : { Money(), Money::fromUnits(1) }) {
        // The first principal is zero and the second the smallest amount Money can hold. Weekly
        // payments over the longest allowed term give the longest schedule, so this is the largest
        // table the engine can ask for.
        LoanInput input = helpExample(PaymentFrequency::OneWeek);
        input.principal = principal;
        input.termYears = Money::fromInt(40);
        const LoanResult result = calculateLoanSchedule(input);
        ASSERT_EQ(result.message, std::nullopt);
        EXPECT_EQ(result.rowBound, 2130);
        AppState state;
        // The table is sized to its fixed last row first, and storing the longest schedule must
        // then succeed without an exception.
        state.workTable.size(7, ScheduleTableLastRow);
        ASSERT_NO_THROW(storeLoanSchedule(state, result));
        const int last = result.paymentCount;
        // Row n of the table holds payment n, with the payment number in column 1.
        EXPECT_EQ(state.workTable.at(1, last), Money::fromInt(last));
        EXPECT_EQ(state.tableRowCount, last + 1);
    }
}

TEST(LoanSchedule, PaymentDatesFollowTheFirstDate)
{
    struct Case
    {
        PaymentFrequency frequency;
        Date first;
        std::vector<std::string> dates;
    };
    // Semimonthly dates come in pairs: 15 January and 14 days later the 29th, then the same pair a
    // month on. The two-weekly and weekly dates simply add 14 or 7 days, across the year end (20
    // December to 3 January) and across a leap day (26 February to 4 March 2024).
    const Case cases[] = {
        { PaymentFrequency::Semimonthly, date(2024, 1, 15),
            { "2024-01-15", "2024-01-29", "2024-02-15", "2024-02-29", "2024-03-15" } },
        // A first date on the 31st: the last day of shorter months, then back to the 31st.
        { PaymentFrequency::Monthly, date(2024, 1, 31),
            { "2024-01-31", "2024-02-29", "2024-03-31", "2024-04-30", "2024-05-31" } },
        { PaymentFrequency::BiweeklyAcc, date(2024, 12, 20),
            { "2024-12-20", "2025-01-03", "2025-01-17", "2025-01-31", "2025-02-14" } },
        { PaymentFrequency::OneWeek, date(2024, 2, 26),
            { "2024-02-26", "2024-03-04", "2024-03-11", "2024-03-18", "2024-03-25" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(frequencyText(c.frequency));
        LoanInput input = helpExample(c.frequency);
        input.showPaymentDates = true;
        input.firstPaymentDate = c.first;
        const LoanResult result = calculateLoanSchedule(input);
        for (size_t n = 0; n < c.dates.size(); ++n)
            EXPECT_EQ(iso(result.payments[n].date), c.dates[n]) << "payment " << n + 1;
    }
    // The annual view dates each year from the first date.
    LoanInput annual = helpExample(PaymentFrequency::Monthly, ScheduleView::Annual);
    annual.showPaymentDates = true;
    // Each year is counted from the first date and not from the row before. Otherwise the 28th of
    // February 2025 would carry on, and 2028 could not return to the 29th.
    annual.firstPaymentDate = date(2024, 2, 29);
    const LoanResult years = calculateLoanSchedule(annual);
    EXPECT_EQ(iso(years.years[0].date), "2024-02-29");
    EXPECT_EQ(iso(years.years[1].date), "2025-02-28");
    EXPECT_EQ(iso(years.years[4].date), "2028-02-29");
}

TEST(LoanSchedule, RefusedInputs)
{
    struct Case
    {
        const char *what;
        LoanInput input;
        std::optional<Message> message;
    };
    LoanInput fortyOne = helpExample();
    fortyOne.termYears = Money::fromInt(41);
    LoanInput forty = helpExample(PaymentFrequency::WeeklyAcc);
    forty.termYears = Money::fromInt(40);
    LoanInput noRate = helpExample();
    noRate.ratePercent = Money();
    LoanInput noTerm = helpExample();
    noTerm.termYears = Money();
    LoanInput huge = helpExample();
    // This is the largest value Money can represent, so the calculation has to overflow. The
    // engine must answer with a message and not with an exception or a wrapped amount.
    huge.principal = Money::fromUnits(INT64_MAX);
    // The limit is inclusive and holds for the stored years: 480 months are exactly 40 years and
    // pass, while 481 months are about 40.08 and are refused. An empty message means the input is
    // accepted.
    const Case cases[] = {
        { "41 years", fortyOne, Message::YearLimit40 },
        { "40 years", forty, std::nullopt },
        { "480 months", personalLoan(480), std::nullopt },
        { "481 months", personalLoan(481), Message::YearLimit40 },
        { "zero rate", noRate, Message::WrongEntry },
        { "zero term", noTerm, Message::WrongEntry },
        { "overflow", huge, Message::WrongEntry },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const LoanResult result = calculateLoanSchedule(c.input);
        EXPECT_EQ(result.message, c.message);
        // A refused input must leave no partial result: no payments, no table rows and an empty
        // payment label instead of a zero amount.
        if (c.message) {
            EXPECT_TRUE(result.payments.empty());
            EXPECT_EQ(result.tableRowCount, 0);
            EXPECT_EQ(loanResultLabels(result, "$")[4], "");
        }
    }
}

TEST(LoanSchedule, TermBoxOfEachMode)
{
    EXPECT_EQ(loanTermLimit(LoanMode::Mortgage), 40);
    // The limit is in the unit of the term box, years for a mortgage and months for a personal
    // loan. Both stand for 40 years once stored.
    EXPECT_EQ(loanTermLimit(LoanMode::PersonalLoan), 480);
    EXPECT_EQ(storedLoanTerm(LoanMode::PersonalLoan, Money::fromInt(30)), money(2.5));
    EXPECT_EQ(storedLoanTerm(LoanMode::PersonalLoan, Money::fromInt(480)), Money::fromInt(40));
    EXPECT_EQ(storedLoanTerm(LoanMode::Mortgage, Money::fromInt(25)), Money::fromInt(25));
    // The stored 0.5833 gives 6.9996 months and must come back as the 7 that was typed. The text
    // is padded to 16 characters.
    EXPECT_EQ(loanTermText(LoanMode::PersonalLoan, money(0.5833)), std::string(15, ' ') + "7");
    EXPECT_EQ(loanTermText(LoanMode::Mortgage, Money::fromInt(25)), std::string(14, ' ') + "25");
}

TEST(LoanSchedule, RulesTheScreenAndTheCommandShare)
{
    // The term box refuses only what is above its limit.
    EXPECT_FALSE(loanTermAboveLimit(LoanMode::Mortgage, Money::fromInt(40)));
    // The term is compared as entered: rounded half to even, 40.5 would become 40 and slip
    // through.
    EXPECT_TRUE(loanTermAboveLimit(LoanMode::Mortgage, money(40.5)));
    EXPECT_FALSE(loanTermAboveLimit(LoanMode::PersonalLoan, Money::fromInt(480)));
    EXPECT_TRUE(loanTermAboveLimit(LoanMode::PersonalLoan, Money::fromInt(481)));

    // The dialog offers the term in whole years, halves to even, and counts
    // only the offered years with an amount.
    struct Case
    {
        int months;
        int offered;
        int counted; // of amounts in years 1, 2, 3 and 45
    };
    // 30 months are 2.5 years and round to 2, so the amounts of years 1 and 2 count. 42 months are
    // 3.5 and round to 4, which takes in year 3 as well. 6 months round to 0 and offer nothing.
    // Year 45 is never counted, as even 480 months offer only 40 years.
    const Case cases[] = { { 30, 2, 2 }, { 42, 4, 3 }, { 48, 4, 3 }, { 6, 0, 0 }, { 480, 40, 3 } };
    std::vector<Money> amounts(AdditionalPaymentLastYear + 1);
    for (int year : { 1, 2, 3, 45 })
        amounts[size_t(year)] = Money::fromInt(100);
    for (const Case &c : cases) {
        const Money term = storedLoanTerm(LoanMode::PersonalLoan, Money::fromInt(c.months));
        EXPECT_EQ(offeredAdditionalPaymentYears(term), c.offered) << c.months << " months";
        EXPECT_EQ(countAdditionalPayments(amounts, term), c.counted) << c.months << " months";
    }
    // An empty list is valid input, although 25 years are offered; the count must not read past
    // its end.
    EXPECT_EQ(countAdditionalPayments({}, Money::fromInt(25)), 0);

    // The years listed: a part year counts unless it is a hundredth or less.
    EXPECT_EQ(listedScheduleYears(25.0f), 25);
    // One week is about 0.019 of a year and adds a row, while the 0.005 in the next line is below
    // a hundredth and does not.
    EXPECT_EQ(listedScheduleYears(25.0f + 1.0f / 52), 26);
    EXPECT_EQ(listedScheduleYears(25.005f), 25);
    EXPECT_EQ(listedScheduleYears(7.0f / 12), 1);
    EXPECT_EQ(listedScheduleYears(0.0f), 0);
}

TEST(LoanScreenTexts, GridOfEachView)
{
    LoanInput input = personalLoan(30);
    // The first date is set for every case, so only the showPaymentDates flag decides whether the
    // grid shows dates.
    input.firstPaymentDate = date(2024, 1, 31);
    struct Case
    {
        ScheduleView view;
        bool dates;
        const char *heading;
        const char *firstCell;
        int rows;
    };
    // Thirty months give 30 payment rows, or 3 annual rows as the half year gets its own. In the
    // annual view the heading stays the same with dates on; only the cells change.
    const Case cases[] = {
        { ScheduleView::AllPayments, false, "  Payment   No.  Year", "   1       1", 30 },
        { ScheduleView::AllPayments, true, " Payment  Date", "1/31/2024", 30 },
        { ScheduleView::Annual, false, " Payment  Year", "   1", 3 },
        { ScheduleView::Annual, true, " Payment  Year", "1/31/2024", 3 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.heading);
        input.view = c.view;
        input.showPaymentDates = c.dates;
        const LoanResult result = calculateLoanSchedule(input);
        ASSERT_EQ(result.currentRow(), c.rows);
        GridModel grid = loanGridLayout(LoanMode::PersonalLoan);
        showLoanSchedule(grid, result, "$");
        // The grid never has fewer than 23 rows: 30 payments need 34, while 3 years would need
        // only 7 and get 23.
        EXPECT_EQ(grid.rows(), std::max(23, c.rows + 4));
        EXPECT_EQ(grid.text(0, 0), c.heading);
        EXPECT_EQ(grid.text(1, 0), c.firstCell);
        // rows() gives the rows of the chosen view, so the same check fits payments and years. Row
        // 0 is the heading and the data begins at row 1.
        EXPECT_EQ(grid.text(1, 1), formatNumber(result.rows()[0].interest, "####,,###.00"));
        EXPECT_EQ(grid.text(c.rows, 3), ".00");
        // One row is left blank between the last data row and the totals. Without additional
        // payments the totals are the last text in the grid.
        EXPECT_EQ(grid.text(c.rows + 2, 0), "Total:");
        EXPECT_EQ(grid.text(c.rows + 2, 3), "$.00");
        EXPECT_EQ(grid.text(c.rows + 2, 5), "$20,000.00");
        EXPECT_EQ(grid.lastRowWithText(), c.rows + 2);
    }
    // The thirteenth payment begins year 2.
    input.view = ScheduleView::AllPayments;
    input.showPaymentDates = false;
    GridModel grid = loanGridLayout(LoanMode::PersonalLoan);
    showLoanSchedule(grid, calculateLoanSchedule(input), "$");
    EXPECT_EQ(grid.text(13, 0), "  13       2");
}

TEST(LoanScreenTexts, LabelsOfALoan)
{
    LoanInput input = personalLoan(48);
    input.frequency = PaymentFrequency::BiweeklyAcc;
    const LoanResult result = calculateLoanSchedule(input);
    const auto labels = loanResultLabels(result, "$");
    // A two-weekly frequency depends on the length of the year, so the label gives the days and
    // not "Normal".
    EXPECT_EQ(labels[0], "365");
    EXPECT_EQ(labels[2], "          26");
    // Months to the final payment: 12 × payments / 26.
    EXPECT_EQ(labels[3], rightAlign(formatNumber(12.0 * result.paymentCount / 26, "###.00"), 12));
    EXPECT_EQ(labels[1], formatNumber(result.periodicRate, "0.########"));
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // rate is a fraction per payment: 10.125 % over 26 payments is about 0.0039.
    EXPECT_EQ(labels[1].rfind("0.00", 0), 0u);
}
