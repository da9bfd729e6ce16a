// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The typing rules of the plain text boxes of the small forms (header line,
// value form, Personalize): each typed character is typed, dropped quietly
// or refused with the beep; Enter is swallowed and moves on; a paste goes
// through the same rules character by character.

#include <QClipboard>
#include <QObject>
#include <QPointer>

#include <functional>

class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QMouseEvent;

namespace tallimar::ui {

class UserInteraction;

enum class KeyVerdict { Type, Drop, Refuse };

// Characters that the data files (Windows-1252) cannot hold are refused.
KeyVerdict cp1252Verdict(char32_t character);

// The character a key press types, for every box and list: the first of its
// text unless that is a control character below the blank, or unless one of
// the modifiers of blocking is held with it; 0 for the keys that type
// nothing (arrows, Tab, Enter, Ctrl+C).
char32_t typedCharacter(const QKeyEvent &key, Qt::KeyboardModifiers blocking = {});

class TextBoxRules : public QObject
{
    Q_OBJECT
public:
    // rule decides each character (8 is the backspace key); characters that
    // Windows-1252 cannot hold are refused before the rule is asked.
    TextBoxRules(QLineEdit *box, UserInteraction &user, std::function<KeyVerdict(char32_t)> rule);

    // Enter: swallowed, then this runs (the focus moves on).
    void onEnter(std::function<void()> action) { enter_ = std::move(action); }
    // Before an accepted character goes into the box.
    void beforeTyping(std::function<void()> action) { beforeTyping_ = std::move(action); }
    // The box loses the focus to another control of its window.
    void onLostFocus(std::function<void()> action) { lostFocus_ = std::move(action); }
    // A mouse click into the box.
    void onClick(std::function<void()> action) { click_ = std::move(action); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The text with the dropped and refused characters taken out; refused
    // tells whether the beep is due.
    QString filtered(const QString &text, bool &refused) const;
    void paste(QClipboard::Mode mode = QClipboard::Clipboard);
    bool keyPress(QKeyEvent *key);
    bool inputMethod(QInputMethodEvent *input);
    bool mouseRelease(QMouseEvent *event);

    QPointer<QLineEdit> box_;
    UserInteraction &user_;
    std::function<KeyVerdict(char32_t)> rule_;
    std::function<void()> enter_, beforeTyping_, lostFocus_, click_;
};

} // namespace tallimar::ui
