// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/text_box_rules.h"

#include "core/common/codepage.h"
#include "ui/common/user_interaction.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace tallimar::ui {

// Puts a line edit under a per-character rule by watching its events before the box sees them. Key
// presses, input method commits, pastes and middle-button releases all end in filtered(), which
// tests Windows-1252 first and then asks the box's own rule. In eventFilter(), true swallows an
// event and false lets the box act on it. The beforeTyping action runs only when something was
// accepted, and before it goes in.
KeyVerdict cp1252Verdict(char32_t character)
{
    return fitsCp1252(character) ? KeyVerdict::Type : KeyVerdict::Refuse;
}

// Reading the text as UCS-4 keeps a character outside the basic plane whole instead of taking half
// a surrogate pair. Code 127 gets through here, so keyPress() tests for it itself.
char32_t typedCharacter(const QKeyEvent &key, Qt::KeyboardModifiers blocking)
{
    if (key.modifiers() & blocking)
        return 0;
    const QList<uint> characters = key.text().toUcs4();
    if (characters.isEmpty() || characters.front() < 32)
        return 0;
    return characters.front();
}

// The box becomes the parent, so the rules are destroyed with it and nobody else has to own them.
TextBoxRules::TextBoxRules(
    QLineEdit *box, UserInteraction &user, std::function<KeyVerdict(char32_t)> rule)
    : QObject(box)
    , box_(box)
    , user_(user)
    , rule_(std::move(rule))
{
    // The edit menu and dropping would bypass the rules.
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setAcceptDrops(false);
    box->installEventFilter(this);
}

// refused is only ever set, not cleared, so callers start it at false. With a rule that types
// digits, drops blanks and refuses letters, "1 a2" gives "12" with refused true.
QString TextBoxRules::filtered(const QString &text, bool &refused) const
{
    QString out;
    for (const char32_t c : text.toUcs4()) {
        // Backspace skips the code page test, but the rule still decides whether it works.
        KeyVerdict verdict = c == 8 ? KeyVerdict::Type : cp1252Verdict(c);
        if (verdict == KeyVerdict::Type)
            verdict = rule_(c);
        if (verdict == KeyVerdict::Refuse)
            refused = true;
        else if (verdict == KeyVerdict::Type)
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

void TextBoxRules::paste(QClipboard::Mode mode)
{
    bool refused = false;
    QString text = QGuiApplication::clipboard()->text(mode);
    // A line break becomes one blank: "a\r\nb" reaches the rule as "a b".
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
    const QString accepted = filtered(text, refused);
    if (refused)
        user_.beep();
    if (accepted.isEmpty())
        return;
    if (beforeTyping_)
        beforeTyping_();
    // insert() replaces any selected text, as typing would.
    box_->insert(accepted);
}

bool TextBoxRules::keyPress(QKeyEvent *key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (enter_)
            enter_();
        return true;
    }
    // Must come before the Ctrl test below, which would hand Ctrl+V to the box and paste
    // unfiltered.
    if (key->matches(QKeySequence::Paste)
        || (key->key() == Qt::Key_Insert && key->modifiers() == Qt::ShiftModifier)) {
        paste();
        return true;
    }
    if (key->modifiers() & Qt::ControlModifier)
        return false;
    char32_t code = 8;
    if (key->key() != Qt::Key_Backspace) {
        code = typedCharacter(*key);
        if (code == 0 || code == 127)
            return false; // arrows, Home, End, Delete, Tab: the box handles them
    }
    bool refused = false;
    const bool typed = !filtered(QString::fromUcs4(&code, 1), refused).isEmpty();
    if (refused)
        user_.beep();
    if (typed && beforeTyping_)
        beforeTyping_();
    // An accepted key is not inserted here: false lets the box type it from the event.
    return !typed;
}

bool TextBoxRules::inputMethod(QInputMethodEvent *input)
{
    // Text still being composed passes through; only committed text is checked.
    if (input->commitString().isEmpty())
        return false;
    bool refused = false;
    const QString accepted = filtered(input->commitString(), refused);
    if (refused)
        user_.beep();
    if (!accepted.isEmpty() && beforeTyping_)
        beforeTyping_();
    // An unchanged commit is left to the box; inserting it here too would type it twice.
    if (accepted == input->commitString())
        return false;
    if (!accepted.isEmpty())
        box_->insert(accepted);
    return true;
}

bool TextBoxRules::mouseRelease(QMouseEvent *event)
{
    // The middle button pastes the text selected elsewhere, past the keys.
    if (event->button() != Qt::MiddleButton)
        return false;
    if (QGuiApplication::clipboard()->supportsSelection())
        paste(QClipboard::Selection);
    // Swallowed even when there is no selection clipboard, so the box's own middle-button paste
    // does not run.
    return true;
}

bool TextBoxRules::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != box_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(static_cast<QKeyEvent *>(event));
    case QEvent::InputMethod:
        return inputMethod(static_cast<QInputMethodEvent *>(event));
    case QEvent::MouseButtonPress:
        // The middle button is left out because its release pastes; other presses still reach the
        // box, which places the cursor.
        if (click_ && static_cast<QMouseEvent *>(event)->button() != Qt::MiddleButton)
            click_();
        return false;
    case QEvent::MouseButtonRelease:
        return mouseRelease(static_cast<QMouseEvent *>(event));
    case QEvent::FocusOut: {
        // Only a move of the focus inside the window leaves the box.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (lostFocus_ && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            lostFocus_();
        return false;
    }
    default:
        return false;
    }
}

} // namespace tallimar::ui
