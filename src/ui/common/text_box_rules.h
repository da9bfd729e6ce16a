// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The typing rules of the plain text boxes of the small forms (header line,
// value form, Personalize): each typed character is typed, dropped quietly
// or refused (with the beep, unless the box says otherwise); Enter is
// swallowed and moves on. Pasted, dropped and composed text goes through the
// same verdicts, typed character by character, as if its keys were pressed.

#include <QClipboard>
#include <QObject>
#include <QPointer>

#include <functional>

class QDropEvent;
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
    // Before each accepted character goes into the box (Backspace included).
    void beforeTyping(std::function<void()> action) { beforeTyping_ = std::move(action); }
    // A refused key, or a pasted or dropped text holding a refused character
    // (once, after its accepted characters): the beep unless this is set.
    void onRefused(std::function<void()> action) { refused_ = std::move(action); }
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
    // Types text at the cursor as its keys would; line ends become blanks.
    void typeText(QString text);
    void refuse();
    void paste(QClipboard::Mode mode = QClipboard::Clipboard);
    bool drop(QDropEvent *event);
    bool keyPress(QKeyEvent *key);
    bool inputMethod(QInputMethodEvent *input);
    bool mouseRelease(QMouseEvent *event);

    QPointer<QLineEdit> box_;
    UserInteraction &user_;
    std::function<KeyVerdict(char32_t)> rule_;
    std::function<void()> enter_, beforeTyping_, refused_, lostFocus_, click_;
};

} // namespace tallimar::ui
