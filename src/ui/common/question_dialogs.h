// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The question and input forms: AllYesNo (the yes/no questions),
// PrinterHeaderInput (one line of text: the header of a printout, or a fund
// name) and FundCurValInput (one number: a share price, or the row at which
// a blank line goes in). Each is modal over its caller, closes only through
// its buttons and keeps the answer for its caller to take; UserInteraction
// puts it into the shared values.

#include "ui/common/user_interaction.h"

#include <QDialog>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tallimar::ui {

class TextBoxRules;
class UserInteraction;

// A small form without a control box: the window's close request is
// ignored, only its buttons close it. Escape presses the form's Cancel (or
// Exit) button when it has one, and does nothing otherwise.
class SmallForm : public QDialog
{
    Q_OBJECT
public:
    explicit SmallForm(QWidget *parent);

protected:
    void reject() override;
    // The button Escape presses.
    void setEscapeButton(QPushButton *button) { escapeButton_ = button; }
    void closeEvent(QCloseEvent *event) override;
    // Closes the form; the buttons call it once they have set the answer.
    void unload();
    // Twips to pixels at the caller's scale.
    int px(int twips) const;
    // Grows the form where its controls reach beyond its client area (the
    // question form's buttons lie lower than its height leaves room for).
    void fitContents();
    double scale_;

private:
    bool unloading_ = false;
    QPushButton *escapeButton_ = nullptr;
};

// Asks one yes/no question; answeredYes() once "&Yes" was pressed.
class AllYesNo : public SmallForm
{
    Q_OBJECT
public:
    AllYesNo(const QString &question, QWidget *parent);
    QLabel *questionLabel() const { return label_; }
    QPushButton *yesButton() const { return yes_; }
    QPushButton *noButton() const { return no_; }
    bool answeredYes() const { return yesAnswered_; }

private:
    QLabel *label_;
    QPushButton *yes_;
    QPushButton *no_;
    bool yesAnswered_ = false;
};

// A form that asks for one line of text in a box under its question, with a
// button that takes the answer and one that cancels it.
class LineInputForm : public SmallForm
{
    Q_OBJECT
public:
    QPushButton *acceptButton() const { return accept_; }
    QPushButton *cancelButton() const { return cancel_; }
    // The typed text once the accept button was pressed; nothing before
    // that or after the cancel button.
    const std::optional<std::string> &answer() const { return answer_; }

protected:
    explicit LineInputForm(QWidget *parent);
    // The end of the constructor, once the controls are in place: Enter in
    // the box moves on to the accept button, which takes the typed text as
    // the answer; the cancel button leaves none. Either closes the form.
    // The box takes the focus.
    void finish(TextBoxRules *rules);

    QLabel *label_ = nullptr;
    QLineEdit *box_ = nullptr;
    QPushButton *accept_ = nullptr;
    QPushButton *cancel_ = nullptr;

private:
    std::optional<std::string> answer_;
};

// Asks for one line of text (a double quote cannot be typed).
class PrinterHeaderInput : public LineInputForm
{
    Q_OBJECT
public:
    PrinterHeaderInput(UserInteraction &user, QWidget *parent);
    // The caller may change the question and the caption of the continue
    // button before the form is shown (record entry asks for a fund name).
    void setPrompt(const QString &text);
    void setAcceptCaption(const QString &caption);
    // A text offered in the box, selected so that typing replaces it.
    void setText(const QString &text);

    QLabel *promptLabel() const { return label_; }
    QLineEdit *lineBox() const { return box_; }
};

// Asks for one number: whether to insert a blank line at a row, or the
// current price. Only the keys of a decimal number can be typed.
class FundCurValInput : public LineInputForm
{
    Q_OBJECT
public:
    FundCurValInput(const ValuePrompt &prompt, UserInteraction &user, QWidget *parent);
    QLabel *questionLabel() const { return label_; }
    QLineEdit *valueBox() const { return box_; }
};

} // namespace tallimar::ui
