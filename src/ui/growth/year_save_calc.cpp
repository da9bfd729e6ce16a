// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/growth/year_save_calc.h"
#include "ui/common/accessible_names.h"
#include "ui/common/fonts.h"
#include "ui/common/modal_forms.h"
#include "ui/common/screen_parts.h"

#include "core/growth/growth_layout.h"
#include "ui/common/calculator_screen.h"
#include "ui/common/entry_box.h"
#include "ui/common/full_screen.h"
#include "ui/common/message_box.h"
#include "ui/common/user_interaction.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace tallimar::ui {

namespace {
// Works out what equal investments made several times a year amount to at the end of that year,
// and offers the amount to the screen that opened the form. The two boxes keep their numbers in
// the shared state_.inputValues, where calculate() reads them together with the chosen option.
// insert() passes the amount to a callback, and the Insert button is enabled only while there is a
// shown amount to pass. Leaving goes through exitForm(), which zeroes both shared values; Escape
// is routed there too, and other close requests are ignored.
const InvestmentFrequency Frequencies[] = { InvestmentFrequency::Monthly,
    InvestmentFrequency::Quarterly, InvestmentFrequency::Semiannually };

// InputValues of the form: the amount of each investment and the annual rate.
constexpr int EachAmountIndex = indexOf(SavingsSlot::YearFormEach);
// The constructor sizes InputValues by EachAmountIndex alone, so this index has to be the lower of
// the two.
constexpr int RateIndex = indexOf(SavingsSlot::YearFormRate);

// The form's layout in twips.
struct TwipsRect
{
    int x, y, width, height;
};
// The label column ends at 90 + 2535 = 2625, which leaves a gap of 30 twips before the boxes.
constexpr int BoxX = 2655;
constexpr int BoxWidth = 1365;
constexpr int RowHeight = 315;
constexpr int LabelX = 90;
constexpr int LabelWidth = 2535;
constexpr int DepositY = 135;
constexpr int RateY = 585;
constexpr int ResultY = 1035;
constexpr TwipsRect OptionFrame { 4095, 120, 1545, 1230 };
constexpr int OptionX = 4140;
// Measured from the top of the form, not of the frame. The last option ends at 930 + 255 = 1185,
// inside the frame's lower edge at 1350.
constexpr int OptionY[] = { 360, 630, 930 };
constexpr TwipsRect ButtonStrip { 0, 1530, 5775, 420 };
constexpr int ButtonY = 1590;
constexpr int ButtonHeight = 325;
} // namespace

// state and user are kept as references and have to outlive the form. The fonts are initialised
// from scale_, so scale_ has to stay declared ahead of them in the class.
YearSaveCalc::YearSaveCalc(AppState &state, UserInteraction &user,
    std::function<void(Money)> insertAmount, QWidget *parent)
    : QDialog(formOwner(parent))
    , state_(state)
    , user_(user)
    , insertAmount_(std::move(insertAmount))
    , scale_(scaleOf(parent))
    , smallFont_(scaledFont(QStringLiteral("MS Sans Serif"), 8.25, true, scale_))
    , largeFont_(scaledFont(QStringLiteral("MS Sans Serif"), 9.75, true, scale_))
{
    fitLabelsWhenShown(this);
    setObjectName(QStringLiteral("YearSaveCalc"));
    setWindowTitle(QStringLiteral("Investments made during each Year"));
    // Naming the hints one by one leaves a title bar without a close button, in line with
    // closeEvent().
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setBackgroundColour(this, colour::Grey);
    placeDialog(this, parent, 2325, 2910, 2355, 5910);
    // The savings screen sized InputValues for its boxes; the form's two come after them.
    if (static_cast<int>(state_.inputValues.size()) <= EachAmountIndex)
        state_.inputValues.resize(EachAmountIndex + 1);

    addBoxes();
    addOptions();
    addButtons();
    // Needs the boxes, options and buttons made by the three calls above.
    setKeyboardOrder();
    // Connected only after addOptions() has checked the first option, so that opening the form
    // does not start a calculation on boxes nobody has filled in.
    for (QRadioButton *o : options_)
        connect(o, &QRadioButton::toggled, this, [this](bool checked) {
            // Changing the option toggles two buttons, one off and one on. Reacting to the checked
            // one alone gives a single calculation.
            if (checked)
                calculate();
        });
    connect(
        calc_, &QPushButton::clicked, this, guarded(state_, user_, this, [this] { calculate(); }));
    connect(
        insert_, &QPushButton::clicked, this, guarded(state_, user_, this, [this] { insert(); }));
    connect(
        exit_, &QPushButton::clicked, this, guarded(state_, user_, this, [this] { exitForm(); }));
    deposit_->widget()->setFocus(Qt::OtherFocusReason);
}

// Converts twips to pixels: at a scale of 1/15, x = 2655 becomes 177. For a child of the option
// group, the group's own origin is subtracted: an option at 4140 is pixel 276, the group at 4095
// is pixel 273, so the option sits at 3 inside it. The group therefore has to be placed before its
// options.
void YearSaveCalc::place(QWidget *widget, int x, int y, int width, int height, const QFont &font)
{
    auto px = [this](int twips) { return int(std::lround(twips * scale_)); };
    QRect pixels(px(x), px(y), px(width), px(height));
    // An option inside its group is placed in the form's twips too.
    if (QWidget *parent = widget->parentWidget(); parent != this)
        pixels.translate(-parent->mapTo(this, QPoint()));
    widget->setGeometry(pixels);
    widget->setFont(font);
}

QLabel *YearSaveCalc::addLabel(
    const QString &text, int x, int y, int width, int height, const QColor &colour)
{
    auto label = new QLabel(text, this);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundColour(label, colour);
    place(label, x, y, width, height, smallFont_);
    return label;
}

// Both boxes share the callback to clearResult(), so an amount does not stay on show beside inputs
// it was not calculated from.
EntryBox *YearSaveCalc::addBox(const char *name, int y, EntryRules rules)
{
    auto edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    place(edit, BoxX, y, BoxWidth, RowHeight, smallFont_);
    return new EntryBox(edit, std::move(rules), state_, user_, [this] { clearResult(); });
}

void YearSaveCalc::addBoxes()
{
    QLabel *depositCaption = addLabel(QStringLiteral(" Amount of each Investment"), LabelX,
        DepositY, LabelWidth, RowHeight, colour::Cyan);
    deposit_
        = addBox("inDeposit", DepositY, { .index = EachAmountIndex, .form = DisplayForm::money() });
    nameByCaption(deposit_->widget(), depositCaption);
    QLabel *rateCaption = addLabel(QStringLiteral(" Annual Interest/Growth (%)"), LabelX, RateY,
        LabelWidth, RowHeight, colour::Cyan);
    rate_ = addBox("inRate", RateY, { .index = RateIndex, .form = DisplayForm::rate(15) });
    nameByCaption(rate_->widget(), rateCaption);
    QLabel *resultCaption = addLabel(QStringLiteral(" Amount at end of Year"), LabelX, ResultY,
        LabelWidth, RowHeight, colour::Cyan);
    resultAnt_ = addLabel(QString(), BoxX, ResultY, BoxWidth, RowHeight, QColor(0, 255, 0));
    tieToCaption(resultAnt_, resultCaption);
    resultAnt_->setObjectName(QStringLiteral("ResultAnt"));
    // Replaces the top left alignment that addLabel() gives to captions.
    resultAnt_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void YearSaveCalc::addOptions()
{
    QLabel *caption = addLabel(QStringLiteral("       Invested"), OptionFrame.x, OptionFrame.y,
        OptionFrame.width, OptionFrame.height, colour::Cyan);
    auto *group = new OptionGroup(caption, this);
    place(group, OptionFrame.x, OptionFrame.y, OptionFrame.width, OptionFrame.height, smallFont_);
    // The index ties Frequencies, OptionY and options_ together; option() and frequency() rely on
    // the same order.
    for (int i = 0; i < 3; ++i) {
        auto o = new QRadioButton(QString::fromStdString(frequencyCaption(Frequencies[i])), group);
        o->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        // The options stand on the cyan frame; their circles stay white.
        QPalette palette = o->palette();
        palette.setColor(QPalette::Window, colour::Cyan);
        palette.setColor(QPalette::Button, colour::Cyan);
        palette.setColor(QPalette::WindowText, readableTextOn(colour::Cyan));
        palette.setColor(QPalette::ButtonText, readableTextOn(colour::Cyan));
        o->setPalette(palette);
        o->setAutoFillBackground(true);
        place(o, OptionX, OptionY[i], 1440, 255, smallFont_);
        options_[i] = o;
    }
    // Makes sure one option is chosen from the start, the monthly one.
    options_[0]->setChecked(true);
}

void YearSaveCalc::addButtons()
{
    addLabel(QString(), ButtonStrip.x, ButtonStrip.y, ButtonStrip.width, ButtonStrip.height,
        colour::Grey);
    auto button = [this](const QString &caption, const char *name, int x, int width) {
        auto b = makeButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        place(b, x, ButtonY, width, ButtonHeight, largeFont_);
        return b;
    };
    exit_ = button(QStringLiteral("E&xit"), "YExit", 135, 1215);
    insert_ = button(QStringLiteral("&Insert"), "YInsert", 2205, 1365);
    calc_ = button(QStringLiteral("&Calculate"), "YCalc", 4365, 1215);
    insert_->setEnabled(false); // until an amount is calculated
}

// Enter and Tab take different ways: Enter goes from the rate straight to Calculate, while Tab
// stops at the options in between.
void YearSaveCalc::setKeyboardOrder()
{
    deposit_->setNext(rate_->widget());
    rate_->setNext(calc_);
    setTabOrder(deposit_->widget(), rate_->widget());
    setTabOrder(rate_->widget(), options_[0]);
    setTabOrder(options_[0], calc_);
    setTabOrder(calc_, insert_);
    setTabOrder(insert_, exit_);
}

// Returns null for a frequency that has no option on the form.
QRadioButton *YearSaveCalc::option(InvestmentFrequency frequency) const
{
    for (int i = 0; i < 3; ++i)
        if (Frequencies[i] == frequency)
            return options_[i];
    return nullptr;
}

InvestmentFrequency YearSaveCalc::frequency() const
{
    for (int i = 0; i < 3; ++i)
        if (options_[i]->isChecked())
            return Frequencies[i];
    // Reached only if no option is checked; it matches the option checked at the start.
    return InvestmentFrequency::Monthly;
}

void YearSaveCalc::clearResult()
{
    // What the label shows and what "&Insert" puts in stay the same: with
    // no amount shown there is nothing to insert, and the savings screen's
    // annual amount is not overwritten by 0.
    resultAnt_->clear();
    yearAmount_ = Money();
    insert_->setEnabled(false);
    state_.entryEdited = true;
}

void YearSaveCalc::calculate()
{
    // The old amount is withdrawn first, so a calculation that ends in a message leaves nothing to
    // insert.
    yearAmount_ = Money();
    insert_->setEnabled(false);
    const YearAmountResult result = calculateYearAmount(
        state_.inputValue(EachAmountIndex), state_.inputValue(RateIndex), frequency());
    resultAnt_->setText(QString::fromStdString(yearAmountText(result, state_.currency())));
    if (result.message) {
        user_.showMessage(state_, *result.message, this);
        return;
    }
    yearAmount_ = result.amount;
    // An amount that the result does not mark as shown cannot be inserted, even though yearAmount_
    // holds it.
    insert_->setEnabled(result.shown);
}

void YearSaveCalc::insert()
{
    // insert() is public and can be called without the button, so it checks the button's state
    // itself. Calling an empty std::function would throw, hence the first test.
    if (insertAmount_ && insert_->isEnabled())
        insertAmount_(yearAmount_);
}

void YearSaveCalc::exitForm()
{
    // state_ lives on after the form, so both values are set back to zero instead of staying
    // behind for the next opening.
    state_.setInputValue(EachAmountIndex, Money());
    state_.setInputValue(RateIndex, Money());
    // Set before accept(), so that a close event arriving while the dialog ends is no longer
    // ignored.
    exiting_ = true;
    accept();
}

void YearSaveCalc::reject()
{
    // Escape takes the same guarded path as a click on the button, so the shared values are reset
    // here too and the dialog ends with accept().
    exit_->click();
}

// The event is not handed to QDialog, whose own handler would call reject() and so leave the form.
void YearSaveCalc::closeEvent(QCloseEvent *event)
{
    if (!exiting_)
        event->ignore();
}

} // namespace tallimar::ui
