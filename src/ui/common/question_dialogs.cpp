// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/question_dialogs.h"

#include "core/common/number_format.h"
#include "ui/common/accessible_names.h"
#include "ui/common/entry_box.h"
#include "ui/common/fonts.h"
#include "ui/common/full_screen.h"
#include "ui/common/message_box.h"
#include "ui/common/modal_forms.h"
#include "ui/common/text_box_rules.h"
#include "ui/common/user_interaction.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace tallimar::ui {

namespace {

// Builds three modal forms, one yes/no question and two one-line inputs, on a base that refuses to
// close until a button handler has stored the answer and called unload(). Each constructor places
// its form, lays out the controls in twips at the caller's scale, wires the buttons and then grows
// the form around them. The input forms leave the wiring to finish(), so the box and both buttons
// must exist before that call. The answer stays in the form object, where the caller reads it
// afterwards.
QLabel *cyanLabel(const QString &text, QWidget *parent)
{
    auto label = new QLabel(text, parent);
    label->setFrameShape(QFrame::Box);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    label->setMargin(2);
    setBackgroundColour(label, colour::Cyan);
    return label;
}

QPushButton *formButton(const QString &caption, QWidget *parent)
{
    auto button = new QPushButton(caption, parent);
    // Enter presses an auto-default button that has the focus, which is what completes an input
    // after Enter in the box has moved on to the accept button.
    button->setAutoDefault(true);
    return button;
}

} // namespace

// The scale comes from the caller itself, while the owner is the window formOwner() picks. scale_
// has to be set here because the derived constructors call px() at once.
SmallForm::SmallForm(QWidget *parent)
    : QDialog(formOwner(parent))
    , scale_(scaleOf(parent))
{
    fitLabelsWhenShown(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setBackgroundColour(this, colour::Grey);
}

void SmallForm::closeEvent(QCloseEvent *event)
{
    // The base class is not called, so a close request never turns into reject(). It is dropped
    // until unload() has set the flag.
    if (!unloading_)
        event->ignore();
}

void SmallForm::reject()
{
    // QDialog sends Escape here. Clicking the button runs its normal handler, so Escape stores the
    // same result as the mouse would, and a hidden or disabled button makes Escape do nothing.
    if (escapeButton_ && escapeButton_->isVisible() && escapeButton_->isEnabled())
        escapeButton_->click();
}

void SmallForm::unload()
{
    // The flag goes first so that a close event caused by accept() is let through. The dialog
    // result is Accepted for Yes, No and Cancel alike, so callers must read the stored answer
    // instead.
    unloading_ = true;
    accept();
}

int SmallForm::px(int twips) const
{
    // Rounds to the nearest pixel: at 1/15 pixel per twip, 345 twips give 23 pixels and 325 twips
    // (21.67) give 22.
    return int(std::lround(twips * scale_));
}

void SmallForm::fitContents()
{
    // right() and bottom() name the last pixel inside the rectangle, hence the + 1. The margin is
    // added only on overflow: in a form 100 pixels high, a control whose bottom() is 104 needs
    // 105, so with a margin of 4 the height becomes 109, while one ending exactly at 100 changes
    // nothing.
    const QRect used = childrenRect();
    const int margin = px(60);
    const int w = used.right() + 1 > width() ? used.right() + 1 + margin : width();
    const int h = used.bottom() + 1 > height() ? used.bottom() + 1 + margin : height();
    if (w != width() || h != height())
        setFixedSize(w, h);
}

AllYesNo::AllYesNo(const QString &question, QWidget *parent)
    : SmallForm(parent)
{
    setObjectName(QStringLiteral("AllYesNo"));
    setWindowTitle(QStringLiteral("Help"));
    placeDialog(this, parent, 2000, 3450, 1335, 2700);
    const QFont font = scaledFont(QStringLiteral("MS Sans Serif"), 8.25, true, scale_);
    setFont(font);

    label_ = cyanLabel(question, this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setGeometry(px(45), 0, px(2595), px(870));

    yes_ = formButton(QStringLiteral("&Yes"), this);
    yes_->setObjectName(QStringLiteral("AllYes"));
    yes_->setGeometry(px(225), px(945), px(675), px(345));
    no_ = formButton(QStringLiteral("&No"), this);
    no_->setObjectName(QStringLiteral("AllNo"));
    no_->setGeometry(px(1800), px(945), px(705), px(345));
    connect(yes_, &QPushButton::clicked, this, [this] {
        yesAnswered_ = true;
        unload();
    });
    connect(no_, &QPushButton::clicked, this, [this] {
        yesAnswered_ = false;
        unload();
    });
    fitContents();
    // With the focus on Yes, pressing Enter straight away answers yes. No escape button is set
    // here, so Escape leaves the question open.
    yes_->setFocus();
}

LineInputForm::LineInputForm(QWidget *parent)
    : SmallForm(parent)
{
}

void LineInputForm::finish(TextBoxRules *rules)
{
    rules->onEnter([this] { accept_->setFocus(Qt::TabFocusReason); });
    connect(accept_, &QPushButton::clicked, this, [this] {
        // An empty box still gives an answer, an empty string, which differs from the missing
        // answer after Cancel. The text is stored as UTF-8.
        answer_ = box_->text().toStdString();
        unload();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        answer_.reset();
        unload();
    });
    setEscapeButton(cancel_);
    fitContents();
    box_->setFocus();
}

PrinterHeaderInput::PrinterHeaderInput(UserInteraction &user, QWidget *parent)
    : LineInputForm(parent)
{
    setObjectName(QStringLiteral("PrinterHeaderInput"));
    setWindowTitle(QStringLiteral("Input"));
    placeDialog(this, parent, 2500, 3500, 1830, 4110);
    setFont(scaledFont(QStringLiteral("MS Sans Serif"), 9.75, true, scale_));

    label_ = cyanLabel(QStringLiteral(" Type in one line header information."), this);
    label_->setObjectName(QStringLiteral("FName"));
    label_->setGeometry(px(120), px(120), px(3705), px(735));
    // The box lies inside the label's rectangle (510 to 795 within 120 to 855 twips down) and is
    // seen because later siblings stack above earlier ones, so the label has to be created first.
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("InFName"));
    makeYellow(box_);
    nameByCaption(box_, label_);
    box_->setGeometry(px(240), px(510), px(3480), px(285));
    accept_ = formButton(QStringLiteral("Continue &Printout"), this);
    accept_->setObjectName(QStringLiteral("Acept"));
    accept_->setGeometry(px(300), px(1050), px(1815), px(315));
    cancel_ = formButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("NAcept"));
    cancel_->setGeometry(px(2640), px(1050), px(1095), px(315));

    // A double quote would break the quoted texts of the data files.
    auto rules = new TextBoxRules(
        box_, user, [](char32_t c) { return c == '"' ? KeyVerdict::Drop : KeyVerdict::Type; });
    finish(rules);
}

void PrinterHeaderInput::setPrompt(const QString &text)
{
    label_->setText(text);
    // The constructor named the box after the first question, so the naming is repeated once the
    // text has changed.
    nameByCaption(box_, label_);
}

void PrinterHeaderInput::setAcceptCaption(const QString &caption)
{
    accept_->setText(caption);
}

void PrinterHeaderInput::setText(const QString &text)
{
    box_->setText(text);
    box_->selectAll();
}

FundCurValInput::FundCurValInput(const ValuePrompt &prompt, UserInteraction &user, QWidget *parent)
    : LineInputForm(parent)
{
    setObjectName(QStringLiteral("FundCurValInput"));
    setWindowTitle(QStringLiteral("Input "));
    placeDialog(this, parent, 3500, 3340, 2100, 2520);
    setFont(scaledFont(QStringLiteral("MS Sans Serif"), 8.25, true, scale_));

    // The choice depends on whether a row was given, not on its value: row 12 asks "at line number
    // 12 ?", row 0 would still ask about inserting, and no row asks for the price.
    const std::string question = prompt.insertAtRow ? "   Insert a blank line       at line number "
            + std::to_string(*prompt.insertAtRow) + " ?"
                                                    : "   Current Price per         Share";
    label_ = cyanLabel(QString::fromStdString(question), this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setGeometry(px(180), px(90), px(1995), px(1005));
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("CurVal"));
    makeYellow(box_);
    nameByCaption(box_, label_);
    box_->setFont(scaledFont(QStringLiteral("MS Sans Serif"), 9.75, true, scale_));
    box_->setGeometry(px(450), px(660), px(1545), px(360));
    accept_ = formButton(QStringLiteral("&OK"), this);
    accept_->setObjectName(QStringLiteral("Accept"));
    accept_->setGeometry(px(1260), px(1290), px(1005), px(325));
    cancel_ = formButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("NoAccept"));
    cancel_->setGeometry(px(90), px(1290), px(1050), px(325));

    auto rules = new TextBoxRules(box_, user, [](char32_t c) {
        // Only a result of 0 matters; any other lets the typed character through as it is. Keys
        // are judged one by one, and the answer is the raw text, not a checked number.
        return filterDecimalKey(static_cast<int>(c)) == 0 ? KeyVerdict::Refuse : KeyVerdict::Type;
    });
    finish(rules);
}

} // namespace tallimar::ui
