#include "ui/loans/mortgage_calc.h"

#include "core/common/messages.h"
#include "core/common/number_format.h"
#include "core/loans/amortization_state.h"
#include "core/loans/loan_display.h"
#include "ui/common/grid_control.h"
#include "ui/common/quick_help_panel.h"
#include "ui/common/screen_host.h"
#include "ui/common/user_interaction.h"
#include "ui/loans/loan_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tallimar::ui {

namespace {

const QString DatesCaption = QStringLiteral("&View payment date");
const QString NumbersCaption = QStringLiteral("&View payment No.");

// The hourglass while the schedule is computed.
class BusyPointer
{
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { restore(); }
    void restore()
    {
        if (shown_)
            QApplication::restoreOverrideCursor();
        shown_ = false;
    }

private:
    bool shown_ = true;
};

// A list of choices: each item shows the choice's text and holds its value.
template <typename Choice>
void fillChoices(
    QComboBox *box, std::span<const Choice> choices, const std::string &(*text)(Choice))
{
    for (Choice choice : choices)
        box->addItem(QString::fromStdString(text(choice)), static_cast<int>(choice));
}

} // namespace

MortgageCalc::MortgageCalc(ScreenContext context, QWidget *parent)
    : CalculatorScreen(context, parent)
    , mode_(loanModeFromCode(context.state.loanMode))
{
    const bool mortgage = mode_ == LoanMode::Mortgage;
    setObjectName(QStringLiteral("MortgageCalc"));
    setWindowTitle(
        mortgage ? QStringLiteral("Mortgage Tables") : QStringLiteral("Personal Loan Tables"));
    host_.setCaption(
        mortgage ? QStringLiteral(" Mortgage Tables") : QStringLiteral(" Loan Tables"));

    // The shared tables, afresh.
    sizeLoanTables(state_);
    state_.loan.additionalPaymentsApplied.clear();
    state_.loan.additionalPaymentsListed = 0;
    state_.inputValues.assign(6, Money());
    state_.reportNotes.assign(3, std::string());
    state_.reportLines.assign(4, std::string());
    state_.helpShown = 0;
    state_.entryEdited = 0;
    state_.currentRow = 26;

    // The result captions along the top, the white labels over them.
    struct Result
    {
        const char *caption;
        QRect captionRect;
        const char *name;
        QRect labelRect;
    };
    const Result results[] = {
        { " Days      in year.", { 0, 0, 825, 735 }, "InDays", { 45, 450, 720, 240 } },
        { " Interest rate  factor.", { 810, 0, 1215, 735 }, "PeriodicR", { 870, 450, 1095, 240 } },
        { " No. of payments  each year.", { 2010, 0, 1530, 735 }, "NumPmtsYear",
            { 2130, 450, 1260, 240 } },
        { mortgage ? " No. of years to  final payment." : " No. months to   final payment.",
            { 3540, 0, 1395, 735 }, "EndMortYear", { 3600, 450, 1260, 240 } },
        { " Principal+Interest  payment.", { 4920, 0, 1650, 735 }, "InMonthPI",
            { 5070, 450, 1410, 240 } },
        { mortgage ? " Total paid over   life of mortgage" : " Total paid over   life of the loan.",
            { 6570, 0, 1500, 735 }, "AllPayments", { 6660, 450, 1350, 240 } },
        { " Total interest    savings.", { 8055, 0, 1410, 735 }, "TotSavd",
            { 8100, 450, 1320, 240 } },
    };
    for (size_t i = 0; i < results_.size(); ++i) {
        const Result &r = results[i];
        addCaption(QString::fromLatin1(r.caption), r.captionRect.x(), r.captionRect.y(),
            r.captionRect.width(), r.captionRect.height());
        auto label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(r.name));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Box);
        setBackgroundColour(label, colour::White);
        if (i == 0) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, colour::Red);
            label->setPalette(palette);
        }
        results_[i] = place(
            label, r.labelRect.x(), r.labelRect.y(), r.labelRect.width(), r.labelRect.height());
    }

    // The inputs down the left side.
    addCaption(mortgage ? QStringLiteral(" Principal amount of    mortgage.")
                        : QStringLiteral(" Principal amount of    the loan."),
        0, 780, 1905, 750);
    auto principalEdit = place(new QLineEdit(this), 135, 1230, 1680, 300);
    auto principal = new EntryBox(principalEdit, { .index = 1, .form = DisplayForm::money(16) },
        state_, user_, [this] { clearResults(); });
    boxes_.push_back(principal);
    addCaption(mortgage ? QStringLiteral(" Annual interest          rate %")
                        : QStringLiteral(" Annual interest          rate %."),
        0, 1530, 1905, 765);
    auto rate = addEntryBox(addComboBox(120, 1950, 1680, 315),
        { .index = 2, .form = DisplayForm::rate(14, "###.000") },
        { "6 ", "7 ", "8 ", "9 ", "10 " });
    addCaption(mortgage ? QStringLiteral(" Amortization period    in years.")
                        : QStringLiteral(" Payback period of     the loan in months."),
        0, 2280, 1905, 780);
    auto term = addEntryBox(addComboBox(135, 2730, 1680, 315),
        { .index = 3,
            .filter = KeyFilter::Integer,
            .form = DisplayForm::count(16),
            .limit = loanTermLimit(mode_),
            .limitMessage = msg::YearLimit40,
            .limitText = loanTermLimitText(mode_),
            .limitSetsEdited = true },
        mortgage ? QStringList { "25", "30", "40" } : QStringList { "24", "36", "48", "60" });
    // The term is kept in years; a new term discards the additional payments,
    // which belong to the old one.
    term->setStore([this, term](Money typed) {
        const Money years = storedLoanTerm(mode_, typed);
        state_.inputValues[3] = years;
        term->edit()->setText(QString::fromStdString(loanTermText(mode_, years, 16)));
        discardAdditionalPayments();
    });
    connect(static_cast<QComboBox *>(term->widget()), &QComboBox::activated, this,
        &MortgageCalc::discardAdditionalPayments);
    principalEdit->setObjectName(QStringLiteral("InPrincipal"));
    rate->widget()->setObjectName(QStringLiteral("InRate"));
    term->widget()->setObjectName(QStringLiteral("InTerm"));

    addCaption(QStringLiteral(" Interest compound     periods per year."), 0, 3060, 1905, 780);
    compounding_ = place(new QComboBox(this), 135, 3510, 1680, 315);
    compounding_->setObjectName(QStringLiteral("Comperiod"));
    fillChoices(compounding_, compoundingChoices(), compoundingText);
    addChoiceBox(compounding_);
    addCaption(QStringLiteral(" Frequency and type   of each payment."), 0, 3840, 1905, 780);
    frequency_ = place(new QComboBox(this), 120, 4290, 1680, 315);
    frequency_->setObjectName(QStringLiteral("FreqPmt"));
    fillChoices(frequency_, frequencyChoices(), frequencyText);
    addChoiceBox(frequency_);

    addCaption(QString(), 0, 4635, 1905, 1725);
    dateButton_ = place(makeButton(DatesCaption, this), 60, 4710, 1785, 300);
    dateButton_->setObjectName(QStringLiteral("MDateNumber"));
    additionalButton_
        = place(makeButton(QStringLiteral("&Additional payment"), this), 60, 5065, 1785, 300);
    additionalButton_->setObjectName(QStringLiteral("MAddPrePay"));
    daysButton_ = place(makeButton(QStringLiteral("&Days in year"), this), 60, 5420, 1785, 300);
    daysButton_->setObjectName(QStringLiteral("MShowIRF"));
    addCaption(QStringLiteral(" Show payments."), 60, 5760, 1785, 510);
    all_ = place(new QRadioButton(QStringLiteral("All "), this), 180, 6030, 615, 195);
    annual_ = place(new QRadioButton(QStringLiteral("Annual"), this), 855, 6030, 915, 195);
    all_->setObjectName(QStringLiteral("Option1"));
    annual_->setObjectName(QStringLiteral("Option2"));
    for (QRadioButton *option : { all_, annual_ })
        setBackgroundColour(option, colour::Yellow);
    connect(all_, &QRadioButton::clicked, this, [this] { chooseView(ScheduleView::AllPayments); });
    connect(annual_, &QRadioButton::clicked, this, [this] { chooseView(ScheduleView::Annual); });
    connect(dateButton_, &QPushButton::clicked, this, &MortgageCalc::toggleDates);
    connect(additionalButton_, &QPushButton::clicked, this, &MortgageCalc::showAdditionalPayments);
    connect(daysButton_, &QPushButton::clicked, this, &MortgageCalc::showDaysInYear);

    addGridAndHelp(1935, 780, 7530, 5115, true);
    grid_->setObjectName(QStringLiteral("MGrid"));
    help_->setObjectName(QStringLiteral("MTextBox"));
    addButtonBar({ .exitX = 2025,
        .printerX = 3660,
        .graphsX = 5070,
        .helpX = 6660,
        .calcX = 8220,
        .y = 6000,
        .exitWidth = 1485,
        .printerWidth = 1245,
        .otherWidth = 1440,
        .height = 330,
        .helpWidth = 1395,
        .calcWidth = 1155,
        .frameX = 1935,
        .frameWidth = 7525 });
    exit_->setObjectName(QStringLiteral("MExit"));
    printer_->setObjectName(QStringLiteral("MPrinter"));
    graphs_->setObjectName(QStringLiteral("MGraphs"));
    helpButton_->setObjectName(QStringLiteral("MHelp"));
    calc_->setObjectName(QStringLiteral("MCalc"));

    // Enter runs down the boxes and the two lists to "&Calculate".
    principal->setNext(rate->widget());
    rate->setNext(term->widget());
    term->setNext(compounding_);
    help_->setFirstBox(principalEdit);
    setTabOrder(principalEdit, rate->widget());
    setTabOrder(rate->widget(), term->widget());
    setTabOrder(term->widget(), compounding_);
    setTabOrder(compounding_, frequency_);
    setTabOrder(frequency_, calc_);

    grid_->setCells(loanGridLayout(mode_));
    annual_->setChecked(true);
    chooseView(ScheduleView::Annual);
    state_.loan.showPaymentDates = 0;
    state_.loan.daysInYearChoice = DefaultDaysInYearChoice;
    const DaysInYearFactor days = daysInYearFactor(DefaultDaysInYearChoice);
    state_.loan.daysInYear = days.daysInYear;
    state_.loan.twoWeekPeriodsPerYear = days.twoWeekPeriodsPerYear;
    state_.loan.oneWeekPeriodsPerYear = days.oneWeekPeriodsPerYear;

    const LoanInput defaults = LoanInput::defaults(mode_);
    principal->setValue(defaults.principal);
    principalEdit->setText(QStringLiteral("   ")
        + QString::fromStdString(
            state_.currency() + formatNumber(defaults.principal, "####,,###.00")));
    rate->setValue(defaults.ratePercent, mortgage ? 14 : 15);
    state_.inputValues[3] = defaults.termYears;
    term->edit()->setText(QString::fromStdString(loanTermText(mode_, defaults.termYears, 14)));
    state_.entryEdited = 0;
}

void MortgageCalc::addChoiceBox(QComboBox *box)
{
    makeYellow(box);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->installEventFilter(this);
    // A pick clears the results; the list stores nothing, so no box is left
    // half edited.
    connect(box, &QComboBox::activated, this, [this] {
        clearResults();
        state_.entryEdited = 0;
    });
}

bool MortgageCalc::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == compounding_ || watched == frequency_) && event->type() == QEvent::KeyPress) {
        auto key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            (watched == compounding_ ? static_cast<QWidget *>(frequency_) : calc_)
                ->setFocus(Qt::TabFocusReason);
            return true;
        }
        // The lists take no typing: a typed character is refused.
        if (!key->text().isEmpty() && key->text().at(0).unicode() >= 32
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            user_.beep();
            clearResults();
            state_.entryEdited = 0;
            return true;
        }
    }
    return CalculatorScreen::eventFilter(watched, event);
}

void MortgageCalc::clearResults()
{
    for (QLabel *label : results_)
        label->clear();
    CalculatorScreen::clearResults();
}

void MortgageCalc::chooseView(ScheduleView view)
{
    (view == ScheduleView::AllPayments ? all_ : annual_)->setChecked(true);
    state_.modeCode = static_cast<int>(view);
    clearResults();
    state_.entryEdited = 0;
}

void MortgageCalc::discardAdditionalPayments()
{
    tallimar::discardAdditionalPayments(state_.loan);
}

void MortgageCalc::toggleDates()
{
    clearResults();
    if (state_.loan.showPaymentDates == 0) {
        dateButton_->setText(NumbersCaption);
        state_.loan.showPaymentDates = 1;
        MortDateInput dialog(state_, user_, this);
        dialog.exec();
    } else {
        dateButton_->setText(DatesCaption);
        state_.loan.showPaymentDates = 0;
    }
    state_.entryEdited = 0;
}

void MortgageCalc::showAdditionalPayments()
{
    clearResults();
    state_.entryEdited = 0;
    MortPrePay dialog(state_, user_, this);
    dialog.exec();
}

void MortgageCalc::showDaysInYear()
{
    MortIRFTable dialog(state_, this);
    dialog.exec();
    clearResults();
    // The dialog stores nothing in a box: leaving a box untouched must not
    // store its formatted text.
    state_.entryEdited = 0;
}

void MortgageCalc::calculate()
{
    state_.loan.annualTable.size(AnnualTableLastColumn, LoanYearTableLastRow);
    beginCalculation();
    state_.loan.additionalPaymentsListed = 0;
    state_.loan.additionalPaymentsApplied.clear();
    if (state_.reportLines.size() < 4)
        state_.reportLines.resize(4);
    state_.reportLines[1].clear();

    BusyPointer busy;
    const LoanInput input
        = loanInputFromState(state_, static_cast<Compounding>(compounding_->currentData().toInt()),
            static_cast<PaymentFrequency>(frequency_->currentData().toInt()));
    const LoanResult result = calculateLoanSchedule(input);
    if (!result.calculated()) {
        busy.restore();
        showMessage(result.messageCode);
        return;
    }
    const auto labels = loanResultLabels(result, state_.currency());
    for (size_t i = 0; i < labels.size(); ++i)
        results_[i]->setText(QString::fromStdString(labels[i]));
    showLoanSchedule(grid_->cells(), result, state_.currency());
    grid_->refresh();
    storeLoanSchedule(state_, result);
    reportFigures_ = loanReportFigures(input, result);
}

void MortgageCalc::printReport()
{
    printWith([this](AppState &state, Printout &printout) {
        printLoanReport(state, printout, reportFigures_);
    });
}

std::string MortgageCalc::quickHelpText() const
{
    return loanHelpText(mode_);
}

void MortgageCalc::exitToMenu()
{
    state_.entryEdited = 0;
    state_.loan.release();
    state_.summaryTable.release();
    state_.currentRow = 0;
    help_->clear();
    CalculatorScreen::exitToMenu();
}

} // namespace tallimar::ui
