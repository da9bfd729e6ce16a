// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever a user types, every calculator either shows its result or a
// catalogue message, and the program goes on: huge amounts, huge rates, zero,
// the limits, many comparison rows, every loan choice over the longest term,
// dates at month ends and leap days, an additional payment in the last year.
// After a result its report, its chart and the chart's printout are made too.

#include "ui/recording_interaction.h"

#include "core/common/messages.h"
#include "core/loans/amortization.h"
#include "core/loans/loan_choices.h"
#include "ui/app/mdi_container.h"
#include "ui/app/screen_registry.h"
#include "ui/charts/graphs_all.h"
#include "ui/common/calculator_screen.h"
#include "ui/common/editable_grid.h"
#include "ui/common/entry_box.h"
#include "ui/growth/savings_calc.h"
#include "ui/growth/year_save_calc.h"
#include "ui/loans/loan_dialogs.h"
#include "ui/loans/mortgage_calc.h"
#include "ui/retirement/retire_calc.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>

using namespace tallimar;
using namespace tallimar::ui;

// Drives the calculators through the real main window: open a screen, type into its boxes, press
// calculate, and let checkOutcome judge what happened. RecordingInteraction collects the messages
// and printouts, so the tests compare its lists before and after a press. The message count must
// therefore be taken right before the calculate click. The number of table rows in the shared
// AppState decides whether checkOutcome expects a message or goes on to the printout and the
// chart. Each data row gets a new window and an empty recording.
Q_DECLARE_METATYPE(ScreenId)

namespace {

// Fifteen nines still fit a signed 64-bit integer, whose limit is about 9.2e18; the twenty-three
// nines below do not.
const QString Huge = QStringLiteral("999999999999999");
const QString Beyond = QStringLiteral("99999999999999999999999");

// A loan set-up beyond the boxes: the choices, the dates and one additional payment.
struct LoanSetup
{
    // Both numbers are positions in the screen's choice lists, not periods per year.
    int compounding = 0;
    int frequency = 0;
    // True clicks the option for all payments, false the annual one.
    bool allPayments = false;
    // Without a date the state's first payment date and its display switch are left as they are.
    std::optional<Date> firstPayment;
    // Zero means that no additional payment is set up.
    Money lastYearPayment;
};

} // namespace
// Qt Test needs these declarations to carry the types as data columns.
Q_DECLARE_METATYPE(LoanSetup)
Q_DECLARE_METATYPE(std::optional<Date>)

class ExtremeInputsTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Starts the lists of messages and printouts empty for each row.
        user_ = RecordingInteraction();
        // Far more header lines than a row can print: 25 presses with a report and a chart
        // printout each make 50.
        user_.headerLines.assign(1000, "Header");
        window_ = std::make_unique<MDIContainer>(
            std::filesystem::path(folder_.path().toStdString()), user_);
        window_->start();
        window_->show();
        // Keyboard focus works dependably just in an active window, and typeInto moves the focus
        // from box to box.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    // The window was given user_, so it goes before the next init assigns a new recording.
    void cleanup() { window_.reset(); }

    void calculatorsGoOn_data();
    void calculatorsGoOn();
    void loanChoicesGoOn_data();
    void loanChoicesGoOn();
    void yearFormGoesOn_data();
    void yearFormGoesOn();
    void additionalPaymentsTakeAnyAmount();
    void dateFormTakesAnyText_data();
    void dateFormTakesAnyText();

private:
    CalculatorScreen *open(ScreenId id)
    {
        // Gives null when the current screen is not a calculator, which the callers check before
        // they use it.
        window_->openScreen(id);
        return qobject_cast<CalculatorScreen *>(window_->currentScreen());
    }
    // Types each text into its box (an empty text leaves the box alone) and
    // leaves the last box for the calculate button.
    void typeInto(const QList<EntryBox *> &boxes, const QStringList &texts)
    {
        // Stops at the shorter list, so a caller may pass fewer texts than there are boxes.
        for (int i = 0; i < texts.size() && i < boxes.size(); ++i) {
            if (texts[i].isEmpty())
                continue;
            QWidget *box = boxes[i]->widget();
            box->setFocus(Qt::MouseFocusReason);
            QCoreApplication::processEvents();
            QTest::keyClicks(box, texts[i]);
            // A click made by code does not move the focus. Taking it away here lets the box
            // handle being left, the last one included, before the calculation starts.
            box->parentWidget()->setFocus(Qt::MouseFocusReason);
            QCoreApplication::processEvents();
        }
    }
    // A calculation ends in a result or a catalogue message; a result also
    // prints, and its chart shows and prints.
    void checkOutcome(CalculatorScreen *calc, size_t messagesBefore)
    {
        const AppState &state = window_->state();
        // Rows in the table count as a result even if a message came with them; the message is
        // looked at just when there are none.
        if (state.tableRowCount == 0) {
            // No result rows: a message, or a table without rows (a zero
            // term), which the printer button answers with its message.
            if (user_.messages.size() > messagesBefore) {
                QVERIFY(!messageText(user_.messages.back()).empty());
            } else {
                calc->printerButton()->click();
                QCOMPARE(user_.messages.back(), Message::NoDataToPrint);
            }
            return;
        }
        // Exactly one more printout is expected, so a report that is silently skipped or printed
        // twice fails.
        const size_t printouts = user_.printouts.size();
        calc->printerButton()->click();
        QCOMPARE(user_.printouts.size(), printouts + 1);
        calc->graphsButton()->click();
        auto chart = qobject_cast<GraphsAll *>(window_->chartScreen());
        QVERIFY(chart);
        // Grabbing forces the chart to be painted. It is done before and after the 3-D button, so
        // that both ways of drawing meet the extreme values.
        chart->grab();
        chart->threeDButton()->click();
        chart->grab();
        chart->printerButton()->click();
        chart->exitButton()->click();
        // Objects given to deleteLater are destroyed here at once, without a return to the main
        // event loop, so a closed chart is gone before the next press.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(window_->currentScreen(), calc);
    }

    // The folder is declared first and the window last. Members are destroyed in reverse order, so
    // the window goes while the folder and the recording still exist.
    QTemporaryDir folder_;
    RecordingInteraction user_;
    std::unique_ptr<MDIContainer> window_;
};

void ExtremeInputsTest::calculatorsGoOn_data()
{
    QTest::addColumn<ScreenId>("screen");
    QTest::addColumn<bool>("fixedAmount");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("presses");

    // boxes is how many entry boxes the row fills, counted among those visible once the option is
    // chosen.
    struct Screen
    {
        const char *name;
        ScreenId id;
        bool fixedAmount;
        int boxes;
    };
    // The retirement screen appears twice, because its percentage form has four boxes to fill and
    // its fixed form three.
    const Screen screens[] = { { "savings", ScreenId::Savings, false, 6 },
        { "comparisons", ScreenId::SavingComp, false, 6 },
        { "capital", ScreenId::HowMuch, false, 3 },
        { "retirement-percentage", ScreenId::Retirement, false, 4 },
        { "retirement-fixed", ScreenId::Retirement, true, 3 },
        { "401k", ScreenId::Plan401K, false, 8 }, { "compound", ScreenId::Compound, false, 3 },
        { "mortgage", ScreenId::Canadian, false, 3 }, { "loan", ScreenId::LoanPmt, false, 3 } };
    // Each value goes into each box whatever the box means, so "50" is a limit in one place and an
    // ordinary amount in another. 51 lies above both limits named here.
    const struct
    {
        const char *name;
        QString text;
    } values[] = { { "huge", Huge }, { "beyond-range", Beyond }, { "rate-99999", "99999" },
        { "zero", "0" }, { "tiny", ".0001" }, { "limit-50", "50" }, { "limit-40", "40" },
        { "over-limit", "51" }, { "long", QString(60, '9') } };
    // A screen with 6 boxes gets 7 rows for each of the 9 values, 63 in all; the nine screens
    // together make 432 rows.
    for (const Screen &s : screens) {
        for (const auto &v : values) {
            // Every box at once, and each box alone.
            QTest::addRow("%s-all-%s", s.name, v.name)
                << s.id << s.fixedAmount << QStringList(s.boxes, v.text) << 1;
            // The other texts stay empty, so the remaining boxes keep the values the screen opened
            // with.
            for (int b = 0; b < s.boxes; ++b) {
                QStringList texts(s.boxes, QString());
                texts[b] = v.text;
                QTest::addRow("%s-box%d-%s", s.name, b + 1, v.name)
                    << s.id << s.fixedAmount << texts << 1;
            }
        }
    }
    // More comparison rows than the grid holds.
    QTest::addRow("comparisons-many-rows") << ScreenId::SavingComp << false << QStringList() << 25;
    // No texts at all: the same opening values are calculated 25 times over.
    QTest::addRow("compound-many-rows") << ScreenId::Compound << false << QStringList() << 25;
    QTest::addRow("compound-many-huge-rows")
        << ScreenId::Compound << false << QStringList { Huge, Huge, "1" } << 25;
    // The empty texts keep the places of the three boxes between, so that 50 reaches the sixth.
    QTest::addRow("comparisons-many-huge-rows")
        << ScreenId::SavingComp << false << QStringList { Huge, Huge, "", "", "", "50" } << 25;
}

void ExtremeInputsTest::calculatorsGoOn()
{
    QFETCH(ScreenId, screen);
    QFETCH(bool, fixedAmount);
    QFETCH(QStringList, texts);
    QFETCH(int, presses);
    CalculatorScreen *calc = open(screen);
    QVERIFY(calc);
    // The option comes before the boxes are gathered, because just the visible ones are kept and
    // the choice changes which those are.
    if (fixedAmount)
        qobject_cast<RetireCalc *>(calc)->fixedAmountOption()->click();
    QList<EntryBox *> boxes;
    // The texts are matched to the boxes in child order. A box inserted among the others shifts
    // the texts after it.
    for (EntryBox *box : calc->findChildren<EntryBox *>())
        if (box->widget()->isVisible())
            boxes.push_back(box);
    typeInto(boxes, texts);
    for (int k = 0; k < presses; ++k) {
        // Counted anew for each press, so a message from an earlier press cannot pass for this
        // one's outcome.
        const size_t before = user_.messages.size();
        calc->calculateButton()->click();
        checkOutcome(calc, before);
        // A failed check inside checkOutcome leaves that method alone, so the loop has to stop
        // itself.
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(window_->isVisible());
}

void ExtremeInputsTest::loanChoicesGoOn_data()
{
    QTest::addColumn<ScreenId>("screen");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<LoanSetup>("setup");

    using namespace std::chrono;
    // The first entry sets no date; the others are a leap day and two month ends, one of them also
    // the end of a year.
    const std::optional<Date> dates[] = { std::nullopt, Date { year(2000), February, day(29) },
        Date { year(2024), January, day(31) }, Date { year(2023), December, day(31) } };
    // Taken from the text lists, so a choice added there brings its own rows.
    const int compoundings = static_cast<int>(compoundingTexts().size());
    const int frequencies = static_cast<int>(frequencyTexts().size());
    for (ScreenId id : { ScreenId::Canadian, ScreenId::LoanPmt }) {
        const bool mortgage = id == ScreenId::Canadian;
        // 480 is twelve times 40: the two screens take the longest term in different units.
        const QString longest = mortgage ? "40" : "480";
        for (int c = 0; c < compoundings; ++c) {
            for (int f = 0; f < frequencies; ++f) {
                for (int d = 0; d < 4; ++d) {
                    // The four values of d cover the pairs of choices. 0 is annual without an
                    // additional payment, 1 is all payments without one, 2 is annual with
                    // 999,999,999 and 3 is all payments with it.
                    const LoanSetup setup { c, f, d % 2 == 1, dates[d],
                        d >= 2 ? Money::fromInt(999999999) : Money() };
                    QTest::addRow("%s-c%d-f%d-d%d", mortgage ? "mortgage" : "loan", c, f, d)
                        << id << QStringList { "", "", longest } << setup;
                }
                QTest::addRow("%s-c%d-f%d-huge", mortgage ? "mortgage" : "loan", c, f)
                    << id << QStringList { Huge, "99999", longest }
                    << LoanSetup { c, f, true, {}, {} };
                // The smallest amount meets the highest rate and an additional payment at the top
                // of the 64-bit range, where adding even one unit in plain arithmetic would
                // overflow.
                QTest::addRow("%s-c%d-f%d-huge-rate-small", mortgage ? "mortgage" : "loan", c, f)
                    << id << QStringList { ".01", "99999", longest }
                    << LoanSetup { c, f, true, {}, Money::fromUnits(INT64_MAX) };
                // The opposite end: a tiny amount and rate over a term of 1.
                QTest::addRow("%s-c%d-f%d-tiny", mortgage ? "mortgage" : "loan", c, f)
                    << id << QStringList { ".01", ".0001", "1" }
                    << LoanSetup { c, f, false, {}, {} };
            }
        }
    }
}

void ExtremeInputsTest::loanChoicesGoOn()
{
    QFETCH(ScreenId, screen);
    QFETCH(QStringList, texts);
    QFETCH(LoanSetup, setup);
    // One class serves both the mortgage and the loan screen, so the same accessors work for
    // either.
    auto calc = qobject_cast<MortgageCalc *>(open(screen));
    QVERIFY(calc);
    AppState &state = window_->state();
    typeInto({ calc->principalBox(), calc->rateBox(), calc->termBox() }, texts);
    calc->compoundingBox()->setCurrentIndex(setup.compounding);
    calc->frequencyBox()->setCurrentIndex(setup.frequency);
    (setup.allPayments ? calc->allOption() : calc->annualOption())->click();
    // The date is written straight into the state, without the date form, and its display is
    // switched on so that the schedule has to work with it.
    if (setup.firstPayment) {
        state.loan.showPaymentDates = true;
        state.firstPaymentDate = *setup.firstPayment;
    }
    if (!setup.lastYearPayment.isZero()) {
        // The table gets its size before cells are written. Row 1 holds the year number, stored as
        // Money, and row 2 the payment for that column. The first column gets the payment as well,
        // so the work covers both ends of the term.
        state.loan.additionalPaymentTable.size(2, AdditionalPaymentLastYear);
        state.loan.additionalPaymentTable.at(1, AdditionalPaymentLastYear)
            = Money::fromInt(AdditionalPaymentLastYear);
        state.loan.additionalPaymentTable.at(2, AdditionalPaymentLastYear) = setup.lastYearPayment;
        state.loan.additionalPaymentTable.at(2, 1) = setup.lastYearPayment;
        state.loan.additionalPaymentCount = 2;
    }
    const size_t before = user_.messages.size();
    calc->calculateButton()->click();
    checkOutcome(calc, before);
}

void ExtremeInputsTest::yearFormGoesOn_data()
{
    QTest::addColumn<QString>("deposit");
    QTest::addColumn<QString>("rate");
    QTest::newRow("huge-deposit") << Huge << "10";
    QTest::newRow("beyond-range") << Beyond << Beyond;
    QTest::newRow("huge-rate") << "1000"
                               << "99999";
    QTest::newRow("both-huge") << Huge << "99999";
    QTest::newRow("zero") << "0"
                          << "0";
}

void ExtremeInputsTest::yearFormGoesOn()
{
    QFETCH(QString, deposit);
    QFETCH(QString, rate);
    auto savings = qobject_cast<SavingsCalc *>(open(ScreenId::Savings));
    QVERIFY(savings);
    AppState &state = window_->state();
    // The three frequencies share one savings screen, so an amount inserted in one round is still
    // there when the next form opens.
    for (auto frequency : { InvestmentFrequency::Monthly, InvestmentFrequency::Quarterly,
             InvestmentFrequency::Semiannually }) {
        // The function passed here carries the form's amount into the annual box. The form itself
        // lives for one round of the loop.
        YearSaveCalc form(
            state, user_, [savings](Money amount) { savings->annualBox()->setValue(amount); },
            savings);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.option(frequency)->click();
        typeInto({ form.depositBox(), form.rateBox() }, { deposit, rate });
        form.calculateButton()->click();
        form.insertButton()->click();
        // The form is modal: the screen takes clicks again once it is gone.
        form.hide();
        // The savings screen calculates with whatever was put into its box.
        const size_t again = user_.messages.size();
        // The count was taken after the form's own clicks, so a message from the form is not
        // mistaken for the savings screen's answer.
        savings->calculateButton()->click();
        checkOutcome(savings, again);
    }
}

// Any amount typed into any year of the additional payments, up to the last
// year, goes into the schedule or is refused with a message.
void ExtremeInputsTest::additionalPaymentsTakeAnyAmount()
{
    auto calc = qobject_cast<MortgageCalc *>(open(ScreenId::Canadian));
    QVERIFY(calc);
    // The longest term is typed before the dialog opens, so that payments may be entered up to the
    // last year.
    typeInto({ calc->termBox() }, { "40" });
    calc->allOption()->click();
    AppState &state = window_->state();
    for (const QString &amount : { Huge, Beyond, QString("5") }) {
        // Queued before the button is clicked, because the dialog runs its own event loop and the
        // click does not return until it closes. The timer fires inside that loop, fills the grid
        // and accepts.
        QTimer::singleShot(0, [this, amount] {
            auto dialog = window_->findChild<MortPrePay *>();
            QVERIFY(dialog);
            auto grid = dialog->findChild<EditableGrid *>();
            QVERIFY(grid);
            // The rows cover the first year, a middle one, one five years before the last and year
            // 40.
            for (int row : { 1, 20, AdditionalPaymentLastYear - 5, 40 }) {
                grid->chooseCell(row, 1);
                QTest::keyClicks(grid, amount);
            }
            dialog->accept();
        });
        calc->additionalButton()->click();
        // Taken once the dialog is closed, so a refusal it raised does not count as the outcome of
        // the calculation.
        const size_t before = user_.messages.size();
        calc->calculateButton()->click();
        checkOutcome(calc, before);
    }
    // At least one of the typed amounts must have reached the state; otherwise the rounds would
    // have calculated without additional payments.
    QVERIFY(state.loan.additionalPaymentCount > 0);
}

void ExtremeInputsTest::dateFormTakesAnyText_data()
{
    using namespace std::chrono;
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::optional<Date>>("taken");
    // The accepted rows use two notations, month/day/year with slashes and year-month-day with
    // hyphens.
    QTest::newRow("leap day") << "2/29/2000"
                              << std::optional(Date { year(2000), February, day(29) });
    QTest::newRow("month end") << "2024-04-30"
                               << std::optional(Date { year(2024), April, day(30) });
    QTest::newRow("no leap day") << "2/29/2001" << std::optional<Date>();
    // Eleven digits exceed a 32-bit integer, so the reader has to refuse the number and not wrap
    // it round to some valid day.
    QTest::newRow("day beyond any number") << "2024-01-99999999999" << std::optional<Date>();
    QTest::newRow("month beyond any number") << "99999999999/1/2024" << std::optional<Date>();
    QTest::newRow("long text") << QString(300, '1') << std::optional<Date>();
}

// The first payment date takes a date or refuses the text with its message.
void ExtremeInputsTest::dateFormTakesAnyText()
{
    QFETCH(QString, typed);
    QFETCH(std::optional<Date>, taken);
    auto calc = qobject_cast<MortgageCalc *>(open(ScreenId::Canadian));
    QVERIFY(calc);
    AppState &state = window_->state();
    // Kept so that a refused text can be shown to leave the date untouched.
    const Date before = state.firstPaymentDate;
    MortDateInput form(state, user_, calc);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.dateBox()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(form.dateBox(), typed);
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("OkExit")), Qt::LeftButton);
    if (taken) {
        QVERIFY(user_.messages.empty());
        QCOMPARE(state.firstPaymentDate, *taken);
    } else {
        // Compares the whole list: one message and no second one.
        QCOMPARE(user_.messages, std::vector<Message> { Message::InvalidDate });
        QCOMPARE(state.firstPaymentDate, before);
    }
}

QTEST_MAIN(ExtremeInputsTest)
#include "extreme_inputs_test.moc"
