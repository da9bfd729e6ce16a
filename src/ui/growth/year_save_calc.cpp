#include "ui/growth/year_save_calc.h"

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
const InvestmentFrequency Frequencies[] = { InvestmentFrequency::Monthly,
    InvestmentFrequency::Quarterly, InvestmentFrequency::Semiannually };
} // namespace

YearSaveCalc::YearSaveCalc(AppState &state, UserInteraction &user,
    std::function<void(Money)> insertAmount, QWidget *parent)
    : QDialog(parent)
    , state_(state)
    , user_(user)
    , insertAmount_(std::move(insertAmount))
{
    setObjectName(QStringLiteral("YearSaveCalc"));
    setWindowTitle(QStringLiteral("Investments made during each Year"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setBackgroundColour(this, colour::Grey);
    placeDialog(this, parent, 2325, 2910, 2355, 5910);
    const double s = scaleOf(parent);
    auto px = [s](int twips) { return int(std::lround(twips * s)); };
    if (state_.inputValues.size() < 9)
        state_.inputValues.resize(9);

    const QFont small = scaledFont(QStringLiteral("MS Sans Serif"), 8.25, true, s);
    const QFont large = scaledFont(QStringLiteral("MS Sans Serif"), 9.75, true, s);
    auto place = [px](QWidget *w, int x, int y, int width, int height, const QFont &font) {
        w->setGeometry(px(x), px(y), px(width), px(height));
        w->setFont(font);
        return w;
    };
    auto label = [&](const QString &text, int x, int y, int w, int h, const QColor &colour) {
        auto l = new QLabel(text, this);
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setBackgroundColour(l, colour);
        place(l, x, y, w, h, small);
        return l;
    };
    auto box = [&](const char *name, int y, EntryRules rules) {
        auto edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        place(edit, 2655, y, 1365, 315, small);
        return new EntryBox(edit, std::move(rules), state_, user_, [this] { clearResult(); });
    };
    auto button = [&](const QString &caption, const char *name, int x, int w) {
        auto b = makeButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        place(b, x, 1590, w, 325, large);
        return b;
    };

    label(QStringLiteral(" Amount of each Investment"), 90, 135, 2535, 315, colour::Cyan);
    deposit_ = box("inDeposit", 135, { .index = 8, .form = DisplayForm::money() });
    label(QStringLiteral(" Annual Interest/Growth (%)"), 90, 585, 2535, 315, colour::Cyan);
    rate_ = box("inRate", 585, { .index = 7, .form = DisplayForm::rate(15) });
    label(QStringLiteral(" Amount at end of Year"), 90, 1035, 2535, 315, colour::Cyan);
    resultAnt_ = label(QString(), 2655, 1035, 1365, 315, QColor(0, 255, 0));
    resultAnt_->setObjectName(QStringLiteral("ResultAnt"));
    resultAnt_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(QStringLiteral("       Invested"), 4095, 120, 1545, 1230, colour::Cyan);
    const int optionY[] = { 360, 630, 930 };
    for (int i = 0; i < 3; ++i) {
        auto o = new QRadioButton(QString::fromStdString(frequencyCaption(Frequencies[i])), this);
        o->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        // The options stand on the cyan frame; their circles stay white.
        QPalette palette = o->palette();
        palette.setColor(QPalette::Window, colour::Cyan);
        palette.setColor(QPalette::Button, colour::Cyan);
        o->setPalette(palette);
        o->setAutoFillBackground(true);
        place(o, 4140, optionY[i], 1440, 255, small);
        options_[i] = o;
    }
    options_[0]->setChecked(true);
    label(QString(), 0, 1530, 5775, 420, colour::Grey);
    exit_ = button(QStringLiteral("E&xit"), "YExit", 135, 1215);
    insert_ = button(QStringLiteral("&Insert"), "YInsert", 2205, 1365);
    calc_ = button(QStringLiteral("&Calculate"), "YCalc", 4365, 1215);
    insert_->setEnabled(false); // until an amount is calculated

    deposit_->setNext(rate_->widget());
    rate_->setNext(calc_);
    setTabOrder(deposit_->widget(), rate_->widget());
    setTabOrder(rate_->widget(), options_[0]);
    setTabOrder(options_[0], calc_);
    setTabOrder(calc_, insert_);
    setTabOrder(insert_, exit_);

    for (QRadioButton *o : options_)
        connect(o, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                calculate();
        });
    connect(calc_, &QPushButton::clicked, this, &YearSaveCalc::calculate);
    connect(insert_, &QPushButton::clicked, this, &YearSaveCalc::insert);
    connect(exit_, &QPushButton::clicked, this, &YearSaveCalc::exitForm);
    deposit_->widget()->setFocus(Qt::OtherFocusReason);
}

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
    state_.entryEdited = 1;
}

void YearSaveCalc::calculate()
{
    yearAmount_ = Money();
    insert_->setEnabled(false);
    const YearAmountResult result
        = calculateYearAmount(state_.inputValues[8], state_.inputValues[7], frequency());
    resultAnt_->setText(QString::fromStdString(yearAmountText(result, state_.currency())));
    if (result.message) {
        user_.showMessage(state_, *result.message, this);
        return;
    }
    yearAmount_ = result.amount;
    insert_->setEnabled(result.shown);
}

void YearSaveCalc::insert()
{
    if (insertAmount_ && insert_->isEnabled())
        insertAmount_(yearAmount_);
}

void YearSaveCalc::exitForm()
{
    state_.inputValues[8] = Money();
    state_.inputValues[7] = Money();
    exiting_ = true;
    accept();
}

void YearSaveCalc::closeEvent(QCloseEvent *event)
{
    if (!exiting_)
        event->ignore();
}

} // namespace tallimar::ui
