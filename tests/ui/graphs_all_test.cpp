// SPDX-License-Identifier: GPL-3.0-or-later
// The chart screen: its buttons in the flat and 3D views, printing, the
// return to the calling screen, and a picture of every kind of chart.

#include "core/common/grid_model.h"
#include "ui/app/mdi_container.h"
#include "ui/charts/chart_view.h"
#include "ui/charts/graphs_all.h"
#include "ui/common/fonts.h"
#include "ui/common/grid_control.h"
#include "ui/recording_interaction.h"
#include "ui/retirement/retire_calc.h"

#include "core/fresh_state.h"

#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <tuple>

using namespace tallimar;
using namespace tallimar::ui;
using tallimar::testing::freshState;

// Fills an AppState with results, by hand or by running a calculator in the main window, opens the
// chart on it, presses its buttons and compares style, picture, focus and state with what is
// expected. The state is filled before GraphsAll is built: chartKind and modeCode select the
// chart, tableRowCount says how many rows it has. RecordingInteraction plays the user, giving the
// prepared yes/no answers and collecting questions, messages and printed images. The last test
// works on a ChartView alone. The metatype declarations let these types travel through the QTest
// data tables.
Q_DECLARE_METATYPE(ChartStyle)
Q_DECLARE_METATYPE(ModeCode)
Q_DECLARE_METATYPE(ScreenId)

namespace {

Money m(double value)
{
    return Money::fromDouble(value);
}

// Year rows 1..n of WorkTable with column 4 from value(year), and the totals row.
void fillYears(AppState &state, int n, const std::function<double(int)> &value)
{
    // Table rows count from 1, and at() takes the column first, then the row.
    for (int y = 1; y <= n; ++y) {
        state.workTable.at(1, y) = Money::fromInt(y);
        state.workTable.at(4, y) = m(value(y));
    }
    // The totals row repeats the last year: for n = 3 and 1000 * y, row 4 holds 3 and 3000. It
    // lies beyond tableRowCount, which stays at n.
    state.workTable.at(1, n + 1) = Money::fromInt(n);
    state.workTable.at(4, n + 1) = m(value(n));
    state.tableRowCount = n;
}

// Names go to nameTable column 0 and amounts to summaryTable column 5, both from row 1, so a name
// and its amount share a row number. Unlike fillYears it adds no totals row. Both helpers set
// tableRowCount, so the one called last decides it.
void fillItems(AppState &state, const std::vector<std::pair<std::string, double>> &items)
{
    for (size_t i = 0; i < items.size(); ++i) {
        state.nameTable.at(0, int(i) + 1) = items[i].first;
        state.summaryTable.at(5, int(i) + 1) = m(items[i].second);
    }
    state.tableRowCount = int(items.size());
}

// A few results of every chart kind, as the calculators leave them.
struct Example
{
    QString name;
    // Run on a fresh state, so it sets just the fields its chart needs and leaves the rest at
    // their starting values.
    std::function<void(AppState &)> fill;
};

// The current value of all funds as the investment manager leaves it:
// the gain in percent in column 5 and the current total in column 3.
void fillFunds(AppState &s)
{
    s.chartKind = ChartKind::FundValues;
    // Clears any mode left from another calculation, so that the kind alone selects the fund
    // chart.
    s.modeCode.reset();
    // One loss and two totals with cents are among the funds on purpose: fundChartsAndTheirButtons
    // expects the gains to keep their decimals and the totals to lose theirs.
    const std::vector<std::tuple<std::string, double, double>> funds { { "Growth Fund", 101.68,
                                                                           1200.75 },
        { "Bond Fund", -4.25, 830.2 }, { "Money Market", 2.1, 410 }, { "Index Fund", 38.5, 2650 } };
    for (size_t i = 0; i < funds.size(); ++i) {
        const auto &[name, gain, total] = funds[i];
        s.nameTable.at(0, int(i) + 1) = name;
        s.summaryTable.at(5, int(i) + 1) = m(gain);
        s.summaryTable.at(3, int(i) + 1) = m(total);
    }
    s.tableRowCount = int(funds.size());
}

std::vector<Example> examples()
{
    return {
        { "kind0-current-value-of-funds", fillFunds },
        { "kind1-savings-25-years",
            [](AppState &s) {
                s.chartKind = ChartKind::Savings;
                s.modeCode.setSavingsMode(SavingsMode::Calculation);
                s.chartHeading = "Investment value at end of each Year";
                // The value of 2000 paid in at the start of each year and growing by 20%: year 1
                // gives 2000 * (1.44 - 1.2) / 0.2 = 2400, year 2 gives (2400 + 2000) * 1.2 = 5280.
                fillYears(s, 25, [](int y) { return 2000 * (std::pow(1.2, y + 1) - 1.2) / 0.2; });
            } },
        { "kind1-savings-comparisons",
            [](AppState &s) {
                s.chartKind = ChartKind::Savings;
                s.modeCode.setSavingsMode(SavingsMode::Comparisons);
                s.chartHeading = "Savings Comparisons";
                std::vector<std::pair<std::string, double>> rows;
                // 22 rows rising with the square of k, from 49,000 to 4,396,000, give a crowded
                // chart whose smallest bars are tiny beside the largest.
                for (int k = 1; k <= 22; ++k)
                    rows.push_back({ "Row  " + std::to_string(k), 40000 + 9000.0 * k * k });
                fillItems(s, rows);
            } },
        { "kind2-retirement-percentage-one-year",
            [](AppState &s) {
                s.chartKind = ChartKind::RetirementPercentage;
                s.chartHeading = "Retirement value at end of each Year";
                // The shortest table: tableRowCount is 1, and rows 1 and 2 hold the same amount.
                // picturesOfEveryKind still expects at least two points from it.
                fillYears(s, 1, [](int) { return 525000.0005; });
            } },
        { "kind3-retirement-fixed-amount-17-years",
            [](AppState &s) {
                s.chartKind = ChartKind::RetirementFixedAmount;
                s.modeCode.setWithdrawalChoice(WithdrawalChoice::FixedAmount);
                s.chartHeading = "Retirement value at start of each Year";
                // The amount at the start, which the fixed amount chart shows as its first value;
                // the table rows follow from there.
                s.inputValues[1] = Money::fromInt(100000);
                // The balance falls by 6100 a year to 2400 in year 16. Year 17 would come to
                // -3700, so it is set to zero, as money that has run out.
                fillYears(s, 17, [](int y) { return y == 17 ? 0.0 : 100000 - 6100.0 * y; });
            } },
        { "kind4-mortgage-annual",
            [](AppState &s) {
                s.chartKind = ChartKind::LoanBalance;
                s.modeCode.setScheduleView(ScheduleView::Annual);
                s.chartHeading = "Mortgage balance at start of each Year";
                s.inputValues[1] = Money::fromInt(100000);
                s.loan.paymentsPerYear = 12;
                s.loan.yearsToFinalPayment = 25;
                fillYears(s, 25, [](int y) {
                    // The balance left on 100,000 at 6.25% with equal yearly payments: about
                    // 98,240 after year 1 and exactly zero after year 25, where the two powers are
                    // equal.
                    return 100000 * (1 - (std::pow(1.0625, y) - 1) / (std::pow(1.0625, 25) - 1));
                });
            } },
        { "kind4-loan-every-payment-7-months",
            [](AppState &s) {
                s.chartKind = ChartKind::LoanBalance;
                s.modeCode.setScheduleView(ScheduleView::AllPayments);
                s.chartHeading = "Personal Loan balance at start of each Year";
                s.inputValues[1] = Money::fromInt(7000);
                s.loan.paymentsPerYear = 12;
                // Seven months as a fraction of a year, which at 12 payments a year makes the
                // seven payments filled in below. Keep the three numbers in step when changing
                // one.
                s.loan.yearsToFinalPayment = 7.0f / 12.0f;
                for (int j = 1; j <= 7; ++j)
                    s.workTable.at(4, j) = Money::fromInt(7000 - 1000 * j);
                // Set by hand because fillYears is not used here: one more than the seven
                // balances, which run from 6000 down to 0.
                s.tableRowCount = 8;
            } },
        { "kind5-capital-required-50-years",
            [](AppState &s) {
                s.chartKind = ChartKind::CapitalRequired;
                s.chartHeading = "Investment value at end of each Year";
                // The same growth as in the savings example from a very small payment: 11.40 in
                // year 1 and about 518,668 in year 50, so the early bars nearly vanish.
                fillYears(s, 50, [](int y) { return 9.5 * (std::pow(1.2, y + 1) - 1.2) / 0.2; });
            } },
        { "kind6-compound-growth-with-losses",
            [](AppState &s) {
                s.chartKind = ChartKind::CompoundGrowth;
                s.chartHeading = "Annual compound growth comparisons";
                // Mixes a loss among the gains, so that the axis has to reach below zero, with
                // names of very different lengths.
                fillItems(s,
                    { { "House on Elm Street", 7.18 }, { "Bonds", 3.05 }, { "Gold coins", -2.5 },
                        { "", 12.4 }, { "Growth fund of the bank", 18.72 },
                        { "Savings account", 1.25 } });
            } },
        { "kind7-401k-50-years",
            [](AppState &s) {
                s.chartKind = ChartKind::Plan401K;
                s.chartHeading = "Investment value at end of each Year";
                // Row 0 holds the opening balance. fillYears starts at row 1 and leaves it alone,
                // and the formula below gives the same 10,000 for y = 0.
                s.workTable.at(4, 0) = Money::fromInt(10000);
                fillYears(s, 50, [](int y) { return 10000 * std::pow(1.1, y) + 4500.0 * y * y; });
            } },
    };
}

// Grey means equal red, green and blue. Only every third pixel of every third row is looked at,
// which is quick and enough for chart areas, but a coloured detail between the samples goes
// unnoticed.
bool greyOnly(const QImage &image)
{
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                return false;
        }
    return true;
}

} // namespace

// QTest runs the private slots in the order they are declared, and a slot ending in _data supplies
// the rows for the test of the same name.
class GraphsAllTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test, so the substitutes are in place before any widget measures
    // or draws text.
    void initTestCase() { installFontSubstitutes(); }
    void flatAnd3DButtons_data();
    void flatAnd3DButtons();
    void printingAsksTwoQuestions();
    void fundChartsAndTheirButtons();
    void exitShowsTheCallerWithItsGrid_data();
    void exitShowsTheCallerWithItsGrid();
    void picturesOfEveryKind();
    void repaintShowsTheChartAsItStands();
};

// The kind alone does not settle the look: kind 1 draws item bars only with the comparisons mode,
// so each row carries its mode too. The kind travels as a plain int and is cast back in the test.
void GraphsAllTest::flatAnd3DButtons_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<ModeCode>("mode");
    QTest::addColumn<ChartStyle>("flat");
    QTest::addColumn<ChartStyle>("threeD");
    QTest::addColumn<double>("reloaded"); // first point after the tables change
    ModeCode annual;
    annual.setScheduleView(ScheduleView::Annual);
    ModeCode comparisons;
    comparisons.setSavingsMode(SavingsMode::Comparisons);
    QTest::newRow("table bars") << 5 << ModeCode() << ChartStyle::TableBars
                                << ChartStyle::TableBars3D << 1500.0;
    QTest::newRow("loan table bars")
        << 4 << annual << ChartStyle::TableBars << ChartStyle::TableBars3D << 6.0;
    QTest::newRow("item bars") << 6 << ModeCode() << ChartStyle::ItemBars << ChartStyle::ItemBars3D
                               << 6.0;
    QTest::newRow("comparison bars")
        << 1 << comparisons << ChartStyle::ItemBars << ChartStyle::ItemBars3D << 6.0;
}

void GraphsAllTest::flatAnd3DButtons()
{
    QFETCH(int, kind);
    QFETCH(ModeCode, mode);
    QFETCH(ChartStyle, flat);
    QFETCH(ChartStyle, threeD);
    QFETCH(double, reloaded);
    AppState state = freshState();
    state.chartKind = static_cast<ChartKind>(kind);
    state.modeCode = mode;
    state.loan.yearsToFinalPayment = 3;
    state.loan.paymentsPerYear = 12;
    // Both sets of tables are filled so that one test body serves charts by year and charts by
    // item. Each has three rows, so tableRowCount is 3 whichever helper runs last, and three
    // points are expected in every case.
    fillYears(state, 3, [](int y) { return 1000.0 * y; });
    fillItems(state, { { "A", 5 }, { "B", 7 }, { "C", 9 } });
    RecordingInteraction user;
    GraphsAll screen(state, user);
    screen.resize(948, 638);
    screen.show();
    // The focus checks and the Alt key below need an active window; without one focusWidget()
    // would be null.
    QApplication::setActiveWindow(&screen);
    QVERIFY(QTest::qWaitForWindowActive(&screen));

    // Used twice, for the screen as it opens and after the return from 3D, so both must look the
    // same to the user.
    auto checkFlat = [&] {
        QCOMPARE(screen.chartStyle(), flat);
        QCOMPARE(screen.graph()->picture().type, ChartType::FlatBars);
        QVERIFY(screen.threeDButton()->isEnabled());
        QVERIFY(screen.flatButton()->isVisible());
        QVERIFY(!screen.flatButton()->isEnabled());
        QVERIFY(!screen.gainLossButton()->isVisible());
        QVERIFY(!screen.fundValueButton()->isVisible());
        QVERIFY(screen.exitButton()->isVisible());
        QVERIFY(screen.printerButton()->isVisible());
    };
    checkFlat();
    QCOMPARE(screen.graph()->points(), 3);

    QTest::mouseClick(screen.threeDButton(), Qt::LeftButton);
    QCOMPARE(screen.chartStyle(), threeD);
    QCOMPARE(screen.graph()->picture().type, ChartType::Bars3D);
    QVERIFY(screen.flatButton()->isEnabled());
    QVERIFY(!screen.threeDButton()->isEnabled());
    // The button just clicked is now disabled and cannot keep the focus, so it passes to the one
    // that leads back.
    QCOMPARE(QApplication::focusWidget(), screen.flatButton());
    QCOMPARE(screen.graph()->points(), 3);

    // Back to flat: the data is reloaded and the buttons swap again.
    state.summaryTable.at(5, 1) = Money::fromInt(6);
    state.workTable.at(5, 1) = Money::fromInt(1500);
    QTest::mouseClick(screen.flatButton(), Qt::LeftButton);
    checkFlat();
    QCOMPARE(QApplication::focusWidget(), screen.threeDButton());
    // The fills left 5 and 1000 as first amounts. Seeing either here would mean that the old
    // series was merely redrawn in the flat style.
    QCOMPARE(screen.graph()->picture().values.front(), reloaded);

    // And once more, by the keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3, Qt::AltModifier);
    // Waits with the event loop running, since the shortcut need not have taken effect when
    // keyClick returns.
    QTRY_COMPARE(screen.chartStyle(), threeD);
}

void GraphsAllTest::fundChartsAndTheirButtons()
{
    AppState state = freshState();
    fillFunds(state);
    RecordingInteraction user;
    GraphsAll screen(state, user);
    screen.resize(948, 638);
    screen.show();
    QApplication::setActiveWindow(&screen);
    QVERIFY(QTest::qWaitForWindowActive(&screen));

    // Bound once by reference; the checks below rely on it following each change of view.
    const ChartPicture &picture = screen.graph()->picture();
    QCOMPARE(screen.chartStyle(), ChartStyle::FundGainBars);
    QCOMPARE(picture.type, ChartType::FlatBars);
    QCOMPARE(picture.title, QStringLiteral("Current Value "));
    QCOMPARE(picture.valueAxisTitle, QStringLiteral("Gain %"));
    QCOMPARE(picture.values, (std::vector<double> { 101.68, -4.25, 2.1, 38.5 }));
    QVERIFY(screen.gainLossButton()->isVisible());
    QVERIFY(screen.fundValueButton()->isVisible());
    // Fund charts have no use for the flat button: the gain button is their way back to flat bars.
    QVERIFY(!screen.flatButton()->isVisible());
    QVERIFY(screen.threeDButton()->isEnabled());

    QTest::keyClick(&screen, Qt::Key_V, Qt::AltModifier);
    QTRY_COMPARE(screen.chartStyle(), ChartStyle::FundPie);
    QCOMPARE(picture.type, ChartType::Pie);
    QCOMPARE(picture.title, QStringLiteral("Distribution"));
    QCOMPARE(picture.valueAxisTitle, QStringLiteral("Value"));
    // Fractions are cut off, not rounded: 1200.75 becomes 1200 where rounding would give 1201, and
    // 830.2 becomes 830.
    QCOMPARE(picture.values, (std::vector<double> { 1200, 830, 410, 2650 }));

    // 3D keeps the distribution loaded and hands the focus back to its button.
    QTest::mouseClick(screen.threeDButton(), Qt::LeftButton);
    QCOMPARE(screen.chartStyle(), ChartStyle::Fund3D);
    QCOMPARE(picture.type, ChartType::Bars3D);
    QCOMPARE(picture.values.front(), 1200.0);
    QVERIFY(!screen.threeDButton()->isEnabled());
    QCOMPARE(QApplication::focusWidget(), screen.fundValueButton());

    // Leaving 3D by this button has to load the gains again, as the distribution is still in the
    // picture: the first value goes from 1200 back to 101.68.
    QTest::mouseClick(screen.gainLossButton(), Qt::LeftButton);
    QCOMPARE(screen.chartStyle(), ChartStyle::FundGainBars);
    QCOMPARE(picture.type, ChartType::FlatBars);
    QVERIFY(screen.threeDButton()->isEnabled());
    QCOMPARE(picture.values.front(), 101.68);
}

void GraphsAllTest::printingAsksTwoQuestions()
{
    AppState state = freshState();
    state.chartKind = ChartKind::Plan401K;
    state.chartHeading = "Investment value at end of each Year";
    fillYears(state, 10, [](int y) { return 1000.0 * y; });
    RecordingInteraction user;
    GraphsAll screen(state, user);
    screen.resize(948, 638);
    screen.show();

    // "No" to the first question: nothing is asked after it, nothing printed.
    user.yesNoAnswers = { false };
    screen.printerButton()->click();
    QCOMPARE(user.questions, std::vector<Question>({ Question::ContinuePrintout }));
    QVERIFY(user.images.empty());
    QCOMPARE(screen.chartStyle(), ChartStyle::TableBars);

    // Black and white.
    user.questions.clear();
    // One answer per question, in the order asked: yes to going on, no to colour.
    user.yesNoAnswers = { true, false };
    screen.printerButton()->click();
    QCOMPARE(user.questions,
        std::vector<Question>({ Question::ContinuePrintout, Question::PrintInColour }));
    QCOMPARE(screen.printInColour(), 0);
    QCOMPARE(user.images.size(), size_t(1));
    // The size comes from a static function, so the printed image does not depend on how large the
    // window is.
    QCOMPARE(user.images[0].size(), GraphsAll::printImageSize());
    QVERIFY(greyOnly(user.images[0]));

    // In colour from the 3D view: the 3D chart is printed, and the colour
    // choice stays for the next draws.
    screen.threeDButton()->click();
    // The questions are not cleared this time because they are not compared again. Images keep
    // adding up, so this print is images[1].
    user.yesNoAnswers = { true, true };
    screen.printerButton()->click();
    QCOMPARE(screen.printInColour(), 1);
    QCOMPARE(user.images.size(), size_t(2));
    QVERIFY(!greyOnly(user.images[1]));
    QCOMPARE(screen.chartStyle(), ChartStyle::TableBars3D);
    QCOMPARE(screen.graph()->picture().type, ChartType::Bars3D);
    screen.flatButton()->click();
    // A redraw in the other style must not put the colour choice back to black and white.
    QVERIFY(screen.graph()->printInColour());
}

// Charts by year expect a title and an empty axis title, charts by item the reverse. The two
// retirement rows share a screen: fixedAmount moves the second from kind 2 to kind 3 and its title
// from the end to the start of the year.
void GraphsAllTest::exitShowsTheCallerWithItsGrid_data()
{
    QTest::addColumn<ScreenId>("screen");
    QTest::addColumn<bool>("fixedAmount");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("axisTitle");
    const QString endOfYear = QStringLiteral("Investment value at end of each Year");
    QTest::newRow("savings") << ScreenId::Savings << false << 1 << endOfYear << QString();
    QTest::newRow("savings comparisons")
        << ScreenId::SavingComp << false << 1 << QString() << QStringLiteral("Value $");
    QTest::newRow("401(k)") << ScreenId::Plan401K << false << 7 << endOfYear << QString();
    QTest::newRow("capital required") << ScreenId::HowMuch << false << 5 << endOfYear << QString();
    QTest::newRow("retirement, percentage")
        << ScreenId::Retirement << false << 2
        << QStringLiteral("Retirement value at end of each Year") << QString();
    QTest::newRow("retirement, fixed amount")
        << ScreenId::Retirement << true << 3
        << QStringLiteral("Retirement value at start of each Year") << QString();
    QTest::newRow("compound growth")
        << ScreenId::Compound << false << 6 << QString() << QStringLiteral("Gain %");
}

// Each calculator's "Show Graph" opens its own chart; the chart's exit shows
// the calculator again, hidden meanwhile, with its grid as it was.
void GraphsAllTest::exitShowsTheCallerWithItsGrid()
{
    QFETCH(ScreenId, screen);
    QFETCH(bool, fixedAmount);
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, axisTitle);
    // Declared before the window, as is the user, so both outlive it: the folder is removed only
    // after the window is gone.
    QTemporaryDir folder;
    RecordingInteraction user;
    MDIContainer window(std::filesystem::path(folder.path().toStdString()), user);
    window.start();
    window.show();
    window.openScreen(screen);
    auto calc = qobject_cast<CalculatorScreen *>(window.currentScreen());
    QVERIFY(calc);
    if (fixedAmount)
        qobject_cast<RetireCalc *>(calc)->fixedAmountOption()->click();
    calc->calculateButton()->click();
    // The calculator has to accept its starting inputs as they are; a message would mean that
    // there is no result to chart.
    QVERIFY(user.messages.empty());
    const AppState &state = window.state();
    const int rows = state.tableRowCount;
    QVERIFY(rows > 0);
    // A copy of the whole grid as text, compared again after the chart has closed.
    const std::string grid = gridAsText(calc->grid()->cells());
    // A result cell as the grid shows it.
    int row = 0;
    // Looks for the first row with text in column 1. If there is none, row ends at rowCount, the
    // index is invalid, the text is empty and the check below fails.
    while (row < calc->grid()->model()->rowCount()
        && calc->grid()->model()->index(row, 1).data().toString().isEmpty())
        ++row;
    const QString shown = calc->grid()->model()->index(row, 1).data().toString();
    QVERIFY(!shown.isEmpty());
    const QString caption = window.windowTitle();

    calc->graphsButton()->click();
    auto chart = qobject_cast<GraphsAll *>(window.chartScreen());
    QVERIFY(chart);
    QVERIFY(chart->isVisible());
    QVERIFY(!calc->isVisible());
    QCOMPARE(window.windowTitle(), caption);
    QCOMPARE(static_cast<int>(state.chartKind), kind);
    const ChartPicture &picture = chart->graph()->picture();
    QCOMPARE(chart->graph()->points(), chartPoints(rows));
    QCOMPARE(picture.title, title);
    QCOMPARE(picture.valueAxisTitle, axisTitle);
    // A fixed amount chart shows the start of each year, so its first value is the amount entered.
    // Other charts by year start with the first table row. Charts labelled with names are left
    // out, as their values do not come from that column.
    if (fixedAmount)
        QCOMPARE(picture.values.front(), state.inputValues[1].toDouble());
    else if (!picture.labelsAreNames)
        QCOMPARE(picture.values.front(), state.workTable.at(4, 1).toDouble());

    // Kept for looking at, beside the pictures of every kind.
    const QString pictures = QCoreApplication::applicationDirPath() + "/chart-pictures";
    QDir().mkpath(pictures);
    // Makes a file name of the row's tag by turning each run of other characters into one hyphen:
    // "401(k)" gives "401-k-", "retirement, fixed amount" gives "retirement-fixed-amount".
    const QString name = QString::fromLatin1(QTest::currentDataTag())
                             .replace(QRegularExpression("[^A-Za-z0-9]+"), "-");
    window.resize(948, 660);
    QVERIFY(chart->grab().save(pictures + "/screen-" + name + ".png"));

    // Changes the view first, so the exit is tried from a chart that no longer looks as it did on
    // opening.
    chart->threeDButton()->click();
    chart->exitButton()->click();
    // Carries out pending deleteLater() calls now. No event loop runs between these lines, so a
    // chart closed that way would otherwise still exist at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window.chartScreen());
    // The same object as before, not a new calculator with the same contents.
    QCOMPARE(window.currentScreen(), calc);
    QVERIFY(calc->isVisible());
    QCOMPARE(gridAsText(calc->grid()->cells()), grid);
    QCOMPARE(calc->grid()->model()->index(row, 1).data().toString(), shown);
    // The chart is built from these two, so they must survive the exit for the second opening
    // below to work.
    QCOMPARE(state.tableRowCount, rows);
    QCOMPARE(static_cast<int>(state.chartKind), kind);

    // The chart opens again from the same result.
    calc->graphsButton()->click();
    QVERIFY(window.chartScreen());
}

// Draws every kind of chart, flat and in 3D, on screen and for the printer,
// into chart-pictures/ beside the test program, to be looked at.
void GraphsAllTest::picturesOfEveryKind()
{
    const QString folder = QCoreApplication::applicationDirPath() + "/chart-pictures";
    QDir().mkpath(folder);
    for (const Example &example : examples()) {
        // A new state for each example, so no table rows or modes of the one before show up in its
        // picture.
        AppState state = freshState();
        example.fill(state);
        RecordingInteraction user;
        GraphsAll screen(state, user);
        screen.resize(948, 638);
        screen.show();
        QVERIFY2(screen.graph()->points() >= 2, qPrintable(example.name));
        QVERIFY(screen.grab().save(folder + "/" + example.name + "-flat.png"));
        screen.threeDButton()->click();
        // One and a half times the first size in both directions, to show how the text and bars
        // grow with the window.
        screen.resize(1422, 957);
        QVERIFY(screen.grab().save(folder + "/" + example.name + "-3d.png"));
        // Yes to printing, no to colour. The 3D view is still chosen, so the printed picture is
        // the 3D one.
        user.yesNoAnswers = { true, false };
        screen.printerButton()->click();
        QCOMPARE(user.images.size(), size_t(1));
        QVERIFY(user.images[0].save(folder + "/" + example.name + "-print-bw.png"));
    }
    // The pie, drawn by the same component.
    ChartPicture picture;
    // Built by hand and painted without a screen. Labels and values belong together by position,
    // so both lists need the same length.
    picture.title = "Distribution";
    picture.valueAxisTitle = "Value";
    picture.labelsAreNames = true;
    picture.labels = { "Growth fund", "Bond fund", "Index fund", "Money market", "Gold" };
    picture.values = { 42000, 23500, 61000, 8000, 3000 };
    picture.type = ChartType::Pie;
    for (bool colour : { true, false }) {
        QImage image(948, 590, QImage::Format_RGB32);
        QPainter painter(&image);
        paintChart(painter, QRectF(image.rect()), picture, colour);
        // Ends the painting before the image is saved, while the painter object itself still
        // exists.
        painter.end();
        QVERIFY(image.save(folder + (colour ? "/pie-colour.png" : "/pie-bw.png")));
    }
}

// The chart keeps its last picture for repaints; a new series, another look
// or another size draws afresh.
void GraphsAllTest::repaintShowsTheChartAsItStands()
{
    ChartView view;
    // Paints the view's current picture from scratch at its current size, giving the image that
    // the view must match. An outdated kept picture would differ from it.
    auto freshlyPainted = [&view] {
        QImage image(view.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintChart(painter, QRectF(image.rect()), view.picture(), true);
        return image;
    };
    // Converted because two images with the same pixels but different formats do not compare
    // equal.
    auto shown = [&view] { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    ChartSeries series;
    series.title = "Investment value at end of each Year";
    series.labels = { "1", "2", "3" };
    series.values = { m(1000), m(2500), m(4000) };
    view.setSeries(series);
    view.resize(400, 300);
    const QImage flat = shown();
    QCOMPARE(flat, freshlyPainted());
    // Nothing has changed since the first grab, so a second one must give the same pixels.
    QCOMPARE(shown(), flat);

    view.setType(ChartType::Bars3D);
    QCOMPARE(shown(), freshlyPainted());
    // Shows that the two styles really differ here; otherwise the comparison above would pass even
    // with the flat picture still kept.
    QVERIFY(shown() != flat);
    // Title, labels and number of points stay the same and only one value changes sign, so the
    // view has to notice a change in the values alone.
    series.values[2] = m(-4000);
    view.setSeries(series);
    QCOMPARE(shown(), freshlyPainted());
    // Wider but lower than before, so stretching the kept picture would not give the right result.
    view.resize(500, 280);
    QCOMPARE(shown(), freshlyPainted());
}

// Supplies main() with the QApplication that widgets need. The moc file is included below because
// the test class is declared in this source file and not in a header.
QTEST_MAIN(GraphsAllTest)
#include "graphs_all_test.moc"
