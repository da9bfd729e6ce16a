// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/loans/mortgage_calc.h"

#include "core/common/csv.h"
#include "core/common/messages.h"
#include "core/common/number_format.h"
#include "core/loans/loan_display.h"
#include "core/loans/loan_layout.h"
#include "core/state/amortization_state.h"
#include "core/state/chart_state.h"
#include "ui/common/accessible_names.h"
#include "ui/common/busy_cursor.h"
#include "ui/common/grid_control.h"
#include "ui/common/modal_forms.h"
#include "ui/common/quick_help_panel.h"
#include "ui/common/screen_host.h"
#include "ui/common/text_box_rules.h"
#include "ui/common/user_interaction.h"
#include "ui/loans/loan_dialogs.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tallimar::ui {

namespace {

// These two texts name what a click will switch to, not what is shown: this one stands on the
// button while payment numbers are in use, NumbersCaption while dates are. toggleDates() must
// change the text and showPaymentDates together, or the button would announce the view already
// chosen.
constexpr const char *DatesCaption = "&View payment date";
const QString NumbersCaption = QStringLiteral("&View payment No.");

// The screen's controls in twips (left, top, width, height).

// The result captions along the top, each with its white label over it.
struct ResultPlace
{
    const char *caption;
    // modeText() falls back to caption when this is null, so a null entry is valid in either mode.
    const char *loanCaption; // nullptr: the same in both modes
    QRect captionTwips;
    const char *name;
    QRect labelTwips;
};
// The order is a contract: addResultLabels() puts row i into results_[i], and calculate() writes
// loanResultLabels() item i to that same label. A row moved here alone would put a figure under
// the wrong caption, and the table needs at least as many rows as results_. Some neighbours
// overlap by 15 twips: the first caption ends at 0 + 825 = 825 and the second starts at 810.
const ResultPlace ResultPlaces[] = {
    { " Days      in year.", nullptr, { 0, 0, 825, 735 }, "InDays", { 45, 450, 720, 240 } },
    { " Interest rate  factor.", nullptr, { 810, 0, 1215, 735 }, "PeriodicR",
        { 870, 450, 1095, 240 } },
    { " No. of payments  each year.", nullptr, { 2010, 0, 1530, 735 }, "NumPmtsYear",
        { 2130, 450, 1260, 240 } },
    { " No. of years to  final payment.", " No. months to   final payment.", { 3540, 0, 1395, 735 },
        "EndMortYear", { 3600, 450, 1260, 240 } },
    { " Principal+Interest  payment.", nullptr, { 4920, 0, 1650, 735 }, "InMonthPI",
        { 5070, 450, 1410, 240 } },
    { " Total paid over   life of mortgage", " Total paid over   life of the loan.",
        { 6570, 0, 1500, 735 }, "AllPayments", { 6660, 450, 1350, 240 } },
    { " Total interest    savings.", nullptr, { 8055, 0, 1410, 735 }, "TotSavd",
        { 8100, 450, 1320, 240 } },
};

// Pixels between a result's text and the sides of its box.
constexpr int ResultTextGap = 2;

// The inputs down the left side: principal, rate, term and the two lists.
struct InputPlace
{
    const char *caption;
    const char *loanCaption;
    QRect captionTwips;
    const char *name;
    QRect boxTwips;
};
// The values index InputPlaces, so both must keep the same order. The first three also index
// boxes_, which makes the order in which addInputBoxes() creates the entry boxes part of the same
// rule.
enum InputRow { PrincipalRow, RateRow, TermRow, CompoundingRow, FrequencyRow };
const InputPlace InputPlaces[] = {
    { " Principal amount of    mortgage.", " Principal amount of    the loan.",
        { 0, 780, 1905, 750 }, "InPrincipal", { 135, 1230, 1680, 300 } },
    { " Annual interest          rate %", " Annual interest          rate %.",
        { 0, 1530, 1905, 765 }, "InRate", { 120, 1950, 1680, 315 } },
    { " Amortization period    in years.", " Payback period of     the loan in months.",
        { 0, 2280, 1905, 780 }, "InTerm", { 135, 2730, 1680, 315 } },
    { " Interest compound     periods per year.", nullptr, { 0, 3060, 1905, 780 }, "Comperiod",
        { 135, 3510, 1680, 315 } },
    { " Frequency and type   of each payment.", nullptr, { 0, 3840, 1905, 780 }, "FreqPmt",
        { 120, 4290, 1680, 315 } },
};

// The grey panel of the three dialog buttons and the view options.
struct ButtonPlace
{
    const char *caption;
    const char *name;
    QRect twips;
};
// The panel runs from 4635 to 4635 + 1725 = 6360, just below the last input caption, which ends at
// 3840 + 780 = 4620. The buttons and view options placed over it have to stay within that range.
constexpr QRect OptionPanelTwips { 0, 4635, 1905, 1725 };
// addOptionPanel() hands these out by position as the date, additional payment and days buttons.
// Reordering the rows without changing those assignments would connect the captions to the wrong
// actions.
const ButtonPlace DialogButtonPlaces[] = {
    { DatesCaption, "MDateNumber", { 60, 4710, 1785, 300 } },
    { "&Additional payment", "MAddPrePay", { 60, 5065, 1785, 300 } },
    { "&Days in year", "MShowIRF", { 60, 5420, 1785, 300 } },
};
constexpr QRect ShowPaymentsTwips { 60, 5760, 1785, 510 };
const ButtonPlace ViewOptionPlaces[] = {
    { "All ", "Option1", { 180, 6030, 615, 195 } },
    { "Annual", "Option2", { 855, 6030, 915, 195 } },
};

// The grid leaves a row under it for the comparison of two plans.
constexpr QRect GridTwips { 1935, 780, 7530, 4725 };
// The grid ends at 780 + 4725 = 5505, this row of controls runs from 5550 to 5550 + 330 = 5880,
// and the button bar starts at 6000. A change to one height has to be checked against the other
// two.
constexpr QRect KeepTwips { 1995, 5550, 2295, 330 };
constexpr QRect CompareTwips { 4380, 5550, 1350, 330 };
constexpr QRect KeptTwips { 5820, 5550, 3585, 330 };
constexpr ButtonBar LoanButtonBar { .exitX = 2025,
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
    .frameWidth = 7525 };

// CurrentRow at load: the rows of the empty grid.
constexpr int CurrentRowAtLoad = 26;

// A list of choices: each item shows the choice's text and holds its value.
template <typename Choice>
void fillChoices(
    QComboBox *box, std::span<const Choice> choices, const std::string &(*text)(Choice))
{
    // The enumerator travels as the item's data, and calculate() casts it back from currentData().
    // The position of an item in the list therefore carries no meaning, and choices can be
    // reordered freely.
    for (Choice choice : choices)
        box->addItem(QString::fromStdString(text(choice)), static_cast<int>(choice));
}

} // namespace

// The order of the steps matters. openLoanScreen() sizes the shared state before any value goes
// into it, the controls exist before they are named or linked in keyboard order, and
// loadDefaults() comes last because it fills the boxes and, through chooseView(), clears results
// in labels and buttons that must already be there.
MortgageCalc::MortgageCalc(ScreenContext context, QWidget *parent)
    : CalculatorScreen(context, parent)
    , mode_(context.state.loanMode)
{
    openLoanScreen();
    addResultLabels();
    addInputBoxes();
    addOptionPanel();
    addGridAndHelp(GridTwips.x(), GridTwips.y(), GridTwips.width(), GridTwips.height(), true);
    grid_->setObjectName(QStringLiteral("MGrid"));
    showTableName();
    help_->setObjectName(QStringLiteral("MTextBox"));
    addButtonBar(LoanButtonBar);
    exit_->setObjectName(QStringLiteral("MExit"));
    printer_->setObjectName(QStringLiteral("MPrinter"));
    graphs_->setObjectName(QStringLiteral("MGraphs"));
    helpButton_->setObjectName(QStringLiteral("MHelp"));
    calc_->setObjectName(QStringLiteral("MCalc"));
    addComparisonButtons();
    setKeyboardOrder();
    grid_->setCells(loanGridLayout(mode_));
    loadDefaults();
}

void MortgageCalc::addComparisonButtons()
{
    keepButton_ = placeAt(makeButton(QStringLiteral("&Keep for Comparison"), this), KeepTwips);
    keepButton_->setObjectName(QStringLiteral("MKeep"));
    compareButton_ = placeAt(makeButton(QStringLiteral("C&ompare"), this), CompareTwips);
    compareButton_->setObjectName(QStringLiteral("MCompare"));
    keptLabel_ = placeCaption(QStringLiteral(" No plan kept."), KeptTwips);
    keptLabel_->setObjectName(QStringLiteral("MKept"));
    connect(keepButton_, &QPushButton::clicked, this, guard([this] { keepForComparison(); }));
    connect(compareButton_, &QPushButton::clicked, this, guard([this] { compare(); }));
    // No plan has been calculated yet, so this first call leaves both buttons disabled.
    updateComparisonButtons();
}

// The enabled state is worked out from the plans alone, so each change to shownPlan_, keptPlan_,
// shownPlanIsKept_ or comparison_ on a live screen must be followed by a call to this.
void MortgageCalc::updateComparisonButtons()
{
    keepButton_->setEnabled(shownPlan_.has_value() && !comparison_);
    // Comparing takes two plans, and shownPlanIsKept_ stops a plan from being compared with itself
    // just after it was kept. The next successful calculate() clears that flag, even if the inputs
    // are the same as before.
    compareButton_->setEnabled(
        shownPlan_.has_value() && keptPlan_.has_value() && !shownPlanIsKept_ && !comparison_);
}

void MortgageCalc::keepForComparison()
{
    if (!shownPlan_)
        return;
    // This is a full copy of the input and result. clearResults() empties shownPlan_ but leaves
    // the kept plan alone, so the inputs can be changed and a second plan calculated against it.
    // Keeping again replaces the earlier plan.
    keptPlan_ = shownPlan_;
    shownPlanIsKept_ = true;
    const LoanInput &in = keptPlan_->input;
    const bool loan = in.mode == LoanMode::PersonalLoan;
    // LoanInput holds the term in years in both modes, while a personal loan is described in
    // months: 3 years gives 3 * 12 = 36 months.
    const Money term = loan ? in.termYears * Money::fromInt(12) : in.termYears;
    keptLabel_->setText(QString::fromStdString(" Plan A: " + state_.currency()
        + formatNumber(in.principal, "####,,###.00") + " at "
        + formatNumber(in.ratePercent, "##0.0##") + "%, " + formatNumber(term, "##0.##")
        + (loan ? " months, " : " years, ") + foldBlanks(frequencyText(in.frequency))));
    updateComparisonButtons();
    compareButton_->setFocus();
}

// Turns the screen from the schedule of the shown plan to a comparison with the kept one. The kept
// plan is passed first and is plan A throughout, the shown plan second. The comparison stays until
// clearResults() drops it.
void MortgageCalc::compare()
{
    // The plans are dereferenced below, so a call without both of them has to end here.
    if (!shownPlan_ || !keptPlan_)
        return;
    comparison_ = compareLoans(*keptPlan_, *shownPlan_);
    grid_->setCells(loanComparisonGrid(*keptPlan_, *shownPlan_, *comparison_, state_.currency()));
    // The name depends on comparison_, so this must come after it is set.
    showTableName();
    // The plans are captured by value, so the export keeps describing the comparison on the grid
    // even after the members are reset or replaced.
    grid_->exportTable = [a = *keptPlan_, b = *shownPlan_, c = *comparison_] {
        return loanComparisonExport(a, b, c);
    };
    handComparisonToChart(state_, *comparison_);
    updateComparisonButtons();
}

QString MortgageCalc::modeText(const char *mortgageText, const char *loanText) const
{
    // The loan text is used only in loan mode and only when there is one; every other case gives
    // the mortgage text.
    return QString::fromLatin1(
        mode_ == LoanMode::PersonalLoan && loanText ? loanText : mortgageText);
}

// Sets the titles for the mode and resets the parts of AppState this screen works on. It has to
// run before the boxes and defaults, because loadDefaults() stores into the input values that are
// emptied here.
void MortgageCalc::openLoanScreen()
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
    state_.helpShown = false;
    state_.entryEdited = false;
    state_.currentRow = CurrentRowAtLoad;
}

void MortgageCalc::addResultLabels()
{
    // The count comes from results_, not from the table, so adding a result means extending both.
    for (size_t i = 0; i < results_.size(); ++i) {
        const ResultPlace &r = ResultPlaces[i];
        QLabel *caption = placeCaption(modeText(r.caption, r.loanCaption), r.captionTwips);
        auto label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(r.name));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Box);
        // A long amount shrinks its font to keep clear of the box's sides.
        label->setMargin(ResultTextGap);
        setBackgroundColour(label, colour::White);
        // The first result, the days in the year, is the one written in red.
        if (i == 0) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, colour::TextRed);
            label->setPalette(palette);
        }
        results_[i] = placeAt(label, r.labelTwips);
        tieToCaption(label, caption);
    }
}

void MortgageCalc::addInputBoxes()
{
    const InputPlace &principalPlace = InputPlaces[PrincipalRow];
    QLabel *principalCaption = placeCaption(
        modeText(principalPlace.caption, principalPlace.loanCaption), principalPlace.captionTwips);
    auto principalEdit = placeAt(new QLineEdit(this), principalPlace.boxTwips);
    // The principal is a plain line edit, so its EntryBox is built here directly and given the
    // callback that clears outdated results. It must be the first one added to boxes_, since
    // PrincipalRow is 0.
    boxes_.push_back(new EntryBox(principalEdit,
        { .index = indexOf(LoanSlot::Principal), .form = DisplayForm::money(16) }, state_, user_,
        [this] { clearResults(); }));

    const InputPlace &ratePlace = InputPlaces[RateRow];
    QLabel *rateCaption
        = placeCaption(modeText(ratePlace.caption, ratePlace.loanCaption), ratePlace.captionTwips);
    addEntryBox(comboBoxAt(ratePlace.boxTwips),
        { .index = indexOf(LoanSlot::Rate), .form = DisplayForm::rate(14, "###.000") },
        { "6 ", "7 ", "8 ", "9 ", "10 " });

    const InputPlace &termPlace = InputPlaces[TermRow];
    QLabel *termCaption
        = placeCaption(modeText(termPlace.caption, termPlace.loanCaption), termPlace.captionTwips);
    EntryBox *term = addEntryBox(comboBoxAt(termPlace.boxTwips),
        { .index = indexOf(LoanSlot::Term),
            .filter = KeyFilter::Integer,
            .form = DisplayForm::count(16),
            .limit = loanTermLimit(mode_),
            .limitMessage = Message::YearLimit40,
            .limitText = loanTermLimitText(mode_),
            .limitSetsEdited = true },
        mode_ == LoanMode::Mortgage ? QStringList { "25", "30", "40" }
                                    : QStringList { "24", "36", "48", "60" });
    // The term is kept in years; a new term discards the additional payments,
    // which belong to the old one.
    term->setStore([this, term](Money typed) {
        // The typed number is in the unit of the mode and is turned into years before it is
        // stored. The box text is then made again from the stored years, so the box shows what was
        // kept rather than the raw typing.
        const Money years = storedLoanTerm(mode_, typed);
        state_.setInputValue(LoanSlot::Term, years);
        term->edit()->setText(QString::fromStdString(loanTermText(mode_, years, 16)));
        discardAdditionalPayments();
    });
    // Qt sends activated for each pick by the user, even of the item already chosen, so picking
    // the same term again discards the additional payments too. The cast holds because the term's
    // widget was made by comboBoxAt().
    connect(static_cast<QComboBox *>(term->widget()), &QComboBox::activated, this,
        guard([this] { discardAdditionalPayments(); }));
    // Relies on boxes_ holding principal, rate and term in this order.
    for (int row : { PrincipalRow, RateRow, TermRow })
        boxes_[size_t(row)]->widget()->setObjectName(QString::fromLatin1(InputPlaces[row].name));
    nameByCaption(principalEdit, principalCaption);
    nameByCaption(boxes_[size_t(RateRow)]->widget(), rateCaption);
    nameByCaption(term->widget(), termCaption);

    // The two lists are not entry boxes and store nothing in the input values. calculate() reads
    // them directly, and eventFilter() handles their keys.
    compounding_ = addChoiceBox(CompoundingRow);
    fillChoices(compounding_, compoundingChoices(), compoundingText);
    frequency_ = addChoiceBox(FrequencyRow);
    fillChoices(frequency_, frequencyChoices(), frequencyText);
}

void MortgageCalc::addOptionPanel()
{
    // This empty caption is the panel's background. It is created before the buttons because Qt
    // stacks later siblings on top; made afterwards, it would cover them.
    placeCaption(QString(), OptionPanelTwips);
    std::array<QPushButton *, 3> buttons {};
    for (size_t i = 0; i < buttons.size(); ++i) {
        const ButtonPlace &b = DialogButtonPlaces[i];
        buttons[i] = placeAt(makeButton(QString::fromLatin1(b.caption), this), b.twips);
        buttons[i]->setObjectName(QString::fromLatin1(b.name));
    }
    dateButton_ = buttons[0];
    additionalButton_ = buttons[1];
    daysButton_ = buttons[2];
    QLabel *viewCaption = placeCaption(QStringLiteral(" Show payments."), ShowPaymentsTwips);
    auto *views = placeAt(new OptionGroup(viewCaption, this), ShowPaymentsTwips);
    std::array<QRadioButton *, 2> options {};
    for (size_t i = 0; i < options.size(); ++i) {
        const ButtonPlace &o = ViewOptionPlaces[i];
        // Radio buttons with the same parent exclude each other in Qt, so both must be children of
        // views.
        options[i] = placeAt(new QRadioButton(QString::fromLatin1(o.caption), views), o.twips);
        options[i]->setObjectName(QString::fromLatin1(o.name));
        setBackgroundColour(options[i], colour::Yellow);
    }
    all_ = options[0];
    annual_ = options[1];
    // The clicked signal is sent for the user's clicks but not for setChecked(), so chooseView()
    // can set the button itself without being called again.
    connect(all_, &QRadioButton::clicked, this,
        guard([this] { chooseView(ScheduleView::AllPayments); }));
    connect(
        annual_, &QRadioButton::clicked, this, guard([this] { chooseView(ScheduleView::Annual); }));
    connect(dateButton_, &QPushButton::clicked, this, guard([this] { toggleDates(); }));
    connect(additionalButton_, &QPushButton::clicked, this,
        guard([this] { showAdditionalPayments(); }));
    connect(daysButton_, &QPushButton::clicked, this, guard([this] { showDaysInYear(); }));
}

void MortgageCalc::setKeyboardOrder()
{
    // Enter runs down the boxes and the two lists to "&Calculate".
    principalBox()->setNext(rateBox()->widget());
    rateBox()->setNext(termBox()->widget());
    // The chain of boxes ends at the first list. From there eventFilter() carries Enter on to the
    // second list and then to the calculate button.
    termBox()->setNext(compounding_);
    help_->setFirstBox(principalBox()->edit());
    // Each call puts the second widget after the first, so the pairs must overlap and run in order
    // to form one chain.
    setTabOrder(principalBox()->widget(), rateBox()->widget());
    setTabOrder(rateBox()->widget(), termBox()->widget());
    setTabOrder(termBox()->widget(), compounding_);
    setTabOrder(compounding_, frequency_);
    setTabOrder(frequency_, calc_);
}

// The load defaults: the annual view, payment numbers, 365 days a year and
// the example loan of the mode.
void MortgageCalc::loadDefaults()
{
    annual_->setChecked(true);
    chooseView(ScheduleView::Annual);
    // Matches the caption the date button was created with, so the first click on it switches to
    // dates.
    state_.loan.showPaymentDates = false;
    chooseDaysInYear(state_.loan, DefaultDaysInYearChoice);

    const LoanInput defaults = LoanInput::defaults(mode_);
    principalBox()->setValue(defaults.principal);
    // Replaces the text shown for the principal with one that has the currency sign, such as
    // 100000 shown with two decimals. The stored value was set by the line before and is not
    // changed.
    principalBox()->edit()->setText(QStringLiteral("   ")
        + QString::fromStdString(
            state_.currency() + formatNumber(defaults.principal, "####,,###.00")));
    rateBox()->setValue(defaults.ratePercent, mode_ == LoanMode::Mortgage ? 14 : 15);
    // The default goes straight into the state and its text into the box, without the term's store
    // function, which would read a number in the unit of the mode and discard additional payments.
    state_.setInputValue(LoanSlot::Term, defaults.termYears);
    termBox()->edit()->setText(QString::fromStdString(loanTermText(mode_, defaults.termYears, 14)));
    // The texts above were put in by the program, not typed, so the screen must start with no
    // entry marked as edited.
    state_.entryEdited = false;
}

// The grid is heard as the schedule, or as the comparison it shows instead.
void MortgageCalc::showTableName()
{
    // The choice rests on comparison_, so callers set or reset that member first.
    const bool loans = mode_ == LoanMode::PersonalLoan;
    if (comparison_)
        grid_->setTableName(loans ? QStringLiteral("Comparison of Two Loans")
                                  : QStringLiteral("Comparison of Two Mortgages"));
    else
        grid_->setTableName(
            loans ? QStringLiteral("Loan Tables") : QStringLiteral("Mortgage Tables"));
}

QLabel *MortgageCalc::placeCaption(const QString &text, const QRect &twips)
{
    return addCaption(text, twips.x(), twips.y(), twips.width(), twips.height());
}

QComboBox *MortgageCalc::comboBoxAt(const QRect &twips)
{
    return addComboBox(twips.x(), twips.y(), twips.width(), twips.height());
}

QComboBox *MortgageCalc::addChoiceBox(int row)
{
    const InputPlace &place = InputPlaces[row];
    QLabel *caption = placeCaption(QString::fromLatin1(place.caption), place.captionTwips);
    auto box = placeAt(new PickList(this), place.boxTwips);
    nameByCaption(box, caption);
    box->setObjectName(QString::fromLatin1(place.name));
    makeYellow(box);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    // Without this filter the list's key presses would not reach eventFilter(), and Enter and
    // typed characters would get the list's own handling.
    box->installEventFilter(this);
    // A pick clears the results; the list stores nothing, so no box is left
    // half edited.
    connect(box, &QComboBox::activated, this, guard([this] {
        clearResults();
        state_.entryEdited = false;
    }));
    return box;
}

bool MortgageCalc::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the two lists are handled here. Everything else, including a key for
    // which typedCharacter() gives 0, goes on to the base class.
    if ((watched == compounding_ || watched == frequency_) && event->type() == QEvent::KeyPress) {
        auto key = static_cast<QKeyEvent *>(event);
        // Tested before the typed characters, so that Enter moves on and is not refused with a
        // beep. Return and the keypad's Enter are separate keys in Qt.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            (watched == compounding_ ? static_cast<QWidget *>(frequency_) : calc_)
                ->setFocus(Qt::TabFocusReason);
            // Returning true ends the event here, so the list does not act on the key as well.
            return true;
        }
        // The lists take no typing: a typed character is refused.
        if (typedCharacter(*key, Qt::ControlModifier | Qt::AltModifier) != 0) {
            user_.beep();
            clearResults();
            state_.entryEdited = false;
            return true;
        }
    }
    return CalculatorScreen::eventFilter(watched, event);
}

// Takes the screen back to having no calculated plan. Changed inputs and options pass through
// here, so that no figures remain that belong to other inputs. The kept plan survives on purpose
// of the comparison: it is the one to set against the next calculation.
void MortgageCalc::clearResults()
{
    for (QLabel *label : results_)
        label->clear();
    // Order matters inside: comparison_ is reset before showTableName(), which would otherwise
    // still name the grid as a comparison.
    if (comparison_) {
        // The schedule's own grid again.
        comparison_.reset();
        grid_->setCells(loanGridLayout(mode_));
        showTableName();
    }
    // With no shown plan, both comparison buttons become disabled until the next successful
    // calculation.
    shownPlan_.reset();
    // Allows for a call made while the screen is being built, before the comparison buttons exist.
    if (keepButton_)
        updateComparisonButtons();
    CalculatorScreen::clearResults();
}

void MortgageCalc::chooseView(ScheduleView view)
{
    (view == ScheduleView::AllPayments ? all_ : annual_)->setChecked(true);
    // The view is kept in the shared mode code, and the results are cleared because the schedule
    // shown was made for the earlier view. The user has to calculate again to see the new one.
    state_.modeCode.setScheduleView(view);
    clearResults();
    state_.entryEdited = false;
}

void MortgageCalc::discardAdditionalPayments()
{
    // The qualified name is needed: inside the class, the member of the same name hides the free
    // function, and an unqualified call with an argument would not compile.
    tallimar::discardAdditionalPayments(state_.loan);
}

void MortgageCalc::toggleDates()
{
    clearResults();
    // The flag and caption change before the date form opens, so payment dates stay switched on
    // however the form is closed. Switching back to numbers asks for nothing.
    if (!state_.loan.showPaymentDates) {
        dateButton_->setText(NumbersCaption);
        state_.loan.showPaymentDates = true;
        MortDateInput dialog(state_, user_, this);
        runForm(dialog);
    } else {
        dateButton_->setText(QString::fromLatin1(DatesCaption));
        state_.loan.showPaymentDates = false;
    }
    state_.entryEdited = false;
}

void MortgageCalc::showAdditionalPayments()
{
    // Cleared before the form opens, because a schedule on the screen would not match the payments
    // entered there.
    clearResults();
    state_.entryEdited = false;
    MortPrePay dialog(state_, user_, this);
    runForm(dialog);
}

void MortgageCalc::showDaysInYear()
{
    MortIRFTable dialog(state_, this);
    runForm(dialog);
    // The results go after the form closes, whether or not another factor was chosen.
    clearResults();
    // The dialog stores nothing in a box: leaving a box untouched must not
    // store its formatted text.
    state_.entryEdited = false;
}

// Prepares the shared tables, collects the input, calculates, and then hands the result to the
// labels, the grid, the shared state and the comparison. A refused input ends the work before any
// of these receives a result.
void MortgageCalc::calculate()
{
    state_.loan.annualTable.size(AnnualTableLastColumn, LoanYearTableLastRow);
    beginCalculation();
    state_.loan.additionalPaymentsListed = 0;
    state_.loan.additionalPaymentsApplied.clear();
    if (state_.reportLines.size() < 4)
        state_.reportLines.resize(4);
    state_.reportLines[1].clear();

    BusyCursor busy;
    // The lists supply their enumerators from the item data that fillChoices() stored; the other
    // inputs come from the shared state.
    const LoanInput input
        = loanInputFromState(state_, static_cast<Compounding>(compounding_->currentData().toInt()),
            static_cast<PaymentFrequency>(frequency_->currentData().toInt()));
    const LoanResult result = calculateLoanSchedule(input);
    // A result that was not calculated carries a message instead. The busy cursor is released
    // first, so that it does not stay over the message while the user answers it. The return
    // leaves shownPlan_ unset by this calculation.
    if (!result.calculated()) {
        busy.release();
        showMessage(*result.message);
        return;
    }
    const auto labels = loanResultLabels(result, state_.currency());
    // The loop follows the number of labels returned, so results_ must have a place for each of
    // them.
    for (size_t i = 0; i < labels.size(); ++i)
        results_[i]->setText(QString::fromStdString(labels[i]));
    // The schedule is written into the grid's own cells, unlike the setCells() calls elsewhere,
    // and so refresh() has to follow.
    showLoanSchedule(grid_->cells(), result, state_.currency());
    // The result is captured by value because the local variable is gone by the time an export is
    // asked for.
    grid_->exportTable = [result] { return loanScheduleExport(result); };
    grid_->refresh();
    storeLoanSchedule(state_, result);
    // printReport() uses these copies, so the report is made from the input of this calculation
    // and not from whatever has been typed since.
    calculatedInput_ = input;
    calculated_ = result;
    shownPlan_ = LoanPlan { input, result };
    // A newly calculated plan counts as a different one from the kept plan, which makes comparing
    // possible.
    shownPlanIsKept_ = false;
    updateComparisonButtons();
}

void MortgageCalc::printReport()
{
    // compare() sets comparison_ only when both plans are there, and clearResults() drops it
    // together with shownPlan_. That is what allows the three to be dereferenced here without a
    // test.
    if (comparison_) {
        printWith([this](AppState &state, Printout &printout) {
            printLoanComparison(
                *keptPlan_, *shownPlan_, *comparison_, state.reportContext(), printout);
        });
        return;
    }
    printWith([this](AppState &state, Printout &printout) {
        printLoanReport(calculatedInput_, calculated_, state.reportContext(), printout);
    });
}

std::string MortgageCalc::quickHelpText() const
{
    return loanHelpText(mode_);
}

void MortgageCalc::exitToMenu()
{
    // The screen drops its own plan and gives back the shared tables before the base class leaves
    // the screen. openLoanScreen() sizes the loan tables again when the screen is next created.
    keptPlan_.reset();
    state_.entryEdited = false;
    state_.loan.release();
    state_.summaryTable.release();
    state_.currentRow = 0;
    help_->clear();
    CalculatorScreen::exitToMenu();
}

} // namespace tallimar::ui
