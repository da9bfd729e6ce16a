// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/entry_box.h"

#include "core/common/number_format.h"
#include "ui/common/full_screen.h"
#include "ui/common/text_box_rules.h"
#include "ui/common/user_interaction.h"

#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

namespace tallimar::ui {

void makeYellow(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour::Yellow);
    palette.setColor(QPalette::Window, colour::Yellow);
    palette.setColor(QPalette::Button, colour::Yellow);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    widget->setPalette(palette);
}

EntryBox::EntryBox(QComboBox *box, EntryRules rules, AppState &state, UserInteraction &user,
    std::function<void()> clearResults)
    : QObject(box)
    , focusWidget_(box)
    , edit_(box->lineEdit())
    , rules_(std::move(rules))
    , state_(state)
    , user_(user)
{
    box->setInsertPolicy(QComboBox::NoInsert);
    // Inline completion from the list would add digits the user did not type.
    box->setCompleter(nullptr);
    // Leaving the box with a text that equals a list entry would count as a
    // pick from the list and clear the results again after the value is
    // stored, even while the screen is being closed.
    QObject::disconnect(box->lineEdit(), &QLineEdit::editingFinished, box, nullptr);
    // A pick from the list clears the results; the text is taken when the box is left.
    connect(box, &QComboBox::activated, this, [this] { clearResults_(); });
    init(std::move(clearResults));
}

EntryBox::EntryBox(QLineEdit *box, EntryRules rules, AppState &state, UserInteraction &user,
    std::function<void()> clearResults)
    : QObject(box)
    , focusWidget_(box)
    , edit_(box)
    , rules_(std::move(rules))
    , state_(state)
    , user_(user)
{
    init(std::move(clearResults));
}

void EntryBox::init(std::function<void()> clearResults)
{
    clearResults_ = std::move(clearResults);
    makeYellow(focusWidget_);
    makeYellow(edit_);
    // The display forms align their numbers with blanks, which a proportional
    // font makes uneven; the right edge keeps them level.
    edit_->setAlignment(Qt::AlignRight);
    // Pasting, dropping and the edit menu would bypass the key filter.
    edit_->setContextMenuPolicy(Qt::NoContextMenu);
    edit_->setAcceptDrops(false);
    focusWidget_->setContextMenuPolicy(Qt::NoContextMenu);
    focusWidget_->installEventFilter(this);
    if (edit_ != focusWidget_)
        edit_->installEventFilter(this);
}

void EntryBox::setValue(Money value, int width)
{
    if (static_cast<int>(state_.inputValues.size()) <= rules_.index)
        state_.inputValues.resize(static_cast<size_t>(rules_.index) + 1);
    state_.inputValues[static_cast<size_t>(rules_.index)] = value;
    DisplayForm form = rules_.form;
    if (width > 0)
        form.width = width;
    edit_->setText(QString::fromStdString(displayText(form, value, state_.currency())));
}

void EntryBox::startNewValue()
{
    edit_->clear();
    clearResults_();
}

bool EntryBox::keyPress(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (next_)
            next_->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (key == Qt::Key_Delete) {
        // KeyDown of Delete: clear the results, then delete as usual.
        if (rules_.deleteEmptiesBox)
            edit_->clear();
        clearResults_();
        return false;
    }
    if (event->matches(QKeySequence::Paste)
        || (key == Qt::Key_Insert && (event->modifiers() & Qt::ShiftModifier))) {
        typeText(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
        return true;
    }
    if (event->modifiers() & Qt::ControlModifier)
        return !(event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll));

    const int code = key == Qt::Key_Backspace ? 8 : static_cast<int>(typedCharacter(*event));
    if (code == 0)
        return false; // arrows, Home, End, Tab: the box handles them itself

    if (code == '-' && rules_.minusAllowed) {
        startNewValue();
        return false;
    }
    const int passed
        = rules_.filter == KeyFilter::Decimal ? filterDecimalKey(code) : filterIntegerKey(code);
    if (passed == 0)
        user_.beep();
    if (!state_.entryEdited)
        startNewValue();
    return passed == 0;
}

void EntryBox::typeText(const QString &text)
{
    // Pasted text is typed one character at a time under the key rules: the
    // first character starts a new value and clears the results, the filter
    // drops what the box cannot hold.
    for (const QChar c : text) {
        if (c.unicode() < 32)
            continue; // line ends and tabs of the pasted text
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        if (!keyPress(&key))
            edit_->insert(QString(c));
    }
}

void EntryBox::lostFocus()
{
    const std::string text = edit_->text().toStdString();
    if (rules_.limit > 0 && parseBoxText(text) > Money::fromInt(rules_.limit)) {
        user_.showMessage(state_, rules_.limitMessage, focusWidget_);
        edit_->setText(QString::fromLatin1(rules_.limitText));
        if (rules_.limitSetsEdited)
            state_.entryEdited = true;
    }
    if (!state_.entryEdited)
        return;
    const Money typed = parseBoxText(edit_->text().toStdString());
    if (store_)
        store_(typed);
    else
        setValue(typed);
    state_.entryEdited = false;
}

bool EntryBox::mouseRelease(QObject *watched, QMouseEvent *event)
{
    // The middle button pastes the text selected elsewhere (the X11
    // primary selection), past the key events.
    if (watched != edit_ || event->button() != Qt::MiddleButton)
        return false;
    if (QGuiApplication::clipboard()->supportsSelection())
        typeText(QGuiApplication::clipboard()->text(QClipboard::Selection));
    return true;
}

bool EntryBox::inputMethod(QObject *watched, QInputMethodEvent *input)
{
    // Text composed by an input method arrives without key events.
    if (watched != edit_ || (input->commitString().isEmpty() && input->preeditString().isEmpty()))
        return false;
    typeText(input->commitString());
    return true;
}

void EntryBox::focusChange(QObject *watched, QEvent *event)
{
    // Only a move of the focus inside the window enters or leaves the box;
    // a popup or another window taking the focus does not.
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    if (watched != focusWidget_ || reason == Qt::PopupFocusReason
        || reason == Qt::ActiveWindowFocusReason)
        return;
    if (event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, edit_, [edit = edit_] { edit->selectAll(); });
    else
        lostFocus();
}

bool EntryBox::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == focusWidget_ || edit_ == focusWidget_)
            return keyPress(static_cast<QKeyEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        if (mouseRelease(watched, static_cast<QMouseEvent *>(event)))
            return true;
        break;
    case QEvent::InputMethod:
        if (inputMethod(watched, static_cast<QInputMethodEvent *>(event)))
            return true;
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        focusChange(watched, event);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tallimar::ui
