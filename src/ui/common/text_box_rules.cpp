// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/text_box_rules.h"

#include "core/common/codepage.h"
#include "ui/common/user_interaction.h"

#include <QClipboard>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>

namespace tallimar::ui {

// An event filter on a line edit judges text before the box takes it. Key presses and pasted,
// dropped or composed text go through filtered(), which asks cp1252Verdict and then the box's own
// rule. Accepted text is either left to the box, by returning false from the filter, or inserted
// by typeText, and then the event is swallowed by returning true. The rule must be set; the other
// callbacks are optional and tested before they are called.
KeyVerdict cp1252Verdict(char32_t character)
{
    return fitsCp1252(character) ? KeyVerdict::Type : KeyVerdict::Refuse;
}

char32_t typedCharacter(const QKeyEvent &key, Qt::KeyboardModifiers blocking)
{
    if (key.modifiers() & blocking)
        return 0;
    // Read as whole code points, so a character that takes two QChars counts as one.
    const QList<uint> characters = key.text().toUcs4();
    if (characters.isEmpty() || characters.front() < 32)
        return 0;
    return characters.front();
}

TextBoxRules::TextBoxRules(
    QLineEdit *box, UserInteraction &user, std::function<KeyVerdict(char32_t)> rule)
    : QObject(box)
    , box_(box)
    , user_(user)
    , rule_(std::move(rule))
{
    // The edit menu would bypass the rules; a drop is typed under them.
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setAcceptDrops(true);
    box->installEventFilter(this);
}

// Backspace (8) skips the code page check and goes straight to the rule. refused is set but never
// cleared here, so a caller starts it at false and can gather it over several calls. With a rule
// that types digits and refuses letters, "1a2" gives "12" and refused true.
QString TextBoxRules::filtered(const QString &text, bool &refused) const
{
    QString out;
    for (const char32_t c : text.toUcs4()) {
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

void TextBoxRules::refuse()
{
    if (refused_)
        refused_();
    else
        user_.beep();
}

void TextBoxRules::typeText(QString text)
{
    // "a\r\nb" becomes "a b": the pair leaves one blank, not two.
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
    bool refused = false;
    // One character at a time, so that a rule that looks at the box finds the earlier characters
    // already in it.
    for (const char32_t c : text.toUcs4()) {
        const QString typed = filtered(QString::fromUcs4(&c, 1), refused);
        if (typed.isEmpty())
            continue;
        if (beforeTyping_)
            beforeTyping_();
        if (box_)
            box_->insert(typed);
    }
    if (refused)
        refuse();
}

void TextBoxRules::paste(QClipboard::Mode mode)
{
    typeText(QGuiApplication::clipboard()->text(mode));
}

bool TextBoxRules::drop(QDropEvent *event)
{
    if (!event->mimeData()->hasText() || box_->isReadOnly())
        return false;
    box_->setCursorPosition(box_->cursorPositionAt(event->position().toPoint()));
    // insert() replaces a selection, so text dragged from this box would be overwritten if it were
    // still selected.
    box_->deselect();
    // Copied, never moved: the text dragged from this box stays where it was.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    box_->setFocus(Qt::MouseFocusReason);
    // Last: a refusal's message may outlive the box.
    typeText(event->mimeData()->text());
    return true;
}

bool TextBoxRules::keyPress(QKeyEvent *key)
{
    // Swallowed even with no action set, so that Enter does not go on to press the default button
    // of a dialog.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (enter_)
            enter_();
        return true;
    }
    // Must come before the Ctrl test below, which would leave Ctrl+V to the box's own paste, past
    // the rule.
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
    // Nothing is inserted here: for an accepted key the false return lets the box type or delete
    // by itself, while a dropped or refused key is swallowed.
    const bool typed = !filtered(QString::fromUcs4(&code, 1), refused).isEmpty();
    if (typed && beforeTyping_)
        beforeTyping_();
    if (refused)
        refuse();
    return !typed;
}

bool TextBoxRules::inputMethod(QInputMethodEvent *input)
{
    const QString &commit = input->commitString();
    if (commit.isEmpty())
        return false;
    // One accepted character goes in with the event, which also carries the
    // next composition; more are typed one by one.
    bool refused = false;
    // A single character that fails falls through to typeText, which judges it again and gives the
    // beep; refused is not read here.
    if (commit.toUcs4().size() == 1 && filtered(commit, refused) == commit) {
        if (beforeTyping_)
            beforeTyping_();
        return false;
    }
    typeText(commit);
    return true;
}

bool TextBoxRules::mouseRelease(QMouseEvent *event)
{
    // The middle button pastes the text selected elsewhere, past the keys.
    if (event->button() != Qt::MiddleButton)
        return false;
    // Where the platform has no selection clipboard nothing is pasted, but the release is still
    // swallowed.
    if (QGuiApplication::clipboard()->supportsSelection())
        paste(QClipboard::Selection);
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
        // The middle button is left out because it pastes on release.
        if (click_ && static_cast<QMouseEvent *>(event)->button() != Qt::MiddleButton)
            click_();
        return false;
    case QEvent::MouseButtonRelease:
        return mouseRelease(static_cast<QMouseEvent *>(event));
    case QEvent::Drop:
        return drop(static_cast<QDropEvent *>(event));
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
