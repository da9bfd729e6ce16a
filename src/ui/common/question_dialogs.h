#pragma once
// The question and input forms: AllYesNo (the yes/no questions),
// PrinterHeaderInput (one line of text: the header of a printout, or a fund
// name) and FundCurValInput (one number: a share price, or the row at which
// a blank line goes in). Each is modal over its caller, answers through the
// shared values of AppState and closes only through its buttons.

#include "core/common/app_state.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tallimar::ui {

class TextBoxRules;
class UserInteraction;

// A small form without a control box: Escape and the window's close request
// are ignored, only its buttons close it.
class SmallForm : public QDialog
{
    Q_OBJECT
public:
    explicit SmallForm(QWidget *parent);

protected:
    void reject() override { }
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
};

// Asks question DialogAnswer (1..4); DialogAnswer becomes 6 for "&Yes", 0 for "&No".
class AllYesNo : public SmallForm
{
    Q_OBJECT
public:
    AllYesNo(AppState &state, QWidget *parent);
    QLabel *questionLabel() const { return label_; }
    QPushButton *yesButton() const { return yes_; }
    QPushButton *noButton() const { return no_; }

private:
    QLabel *label_;
    QPushButton *yes_;
    QPushButton *no_;
};

// A form that asks for one line of text in a box under its question, with a
// button that takes the answer and one that cancels it.
class LineInputForm : public SmallForm
{
    Q_OBJECT
public:
    QPushButton *acceptButton() const { return accept_; }
    QPushButton *cancelButton() const { return cancel_; }

protected:
    explicit LineInputForm(QWidget *parent);
    // The end of the constructor, once the controls are in place: Enter in
    // the box moves on to the accept button, which sets answer to the typed
    // text; the cancel button sets it to cancelled. Either closes the form.
    // The box takes the focus.
    void finish(TextBoxRules *rules, std::string &answer, const std::string &cancelled);

    QLabel *label_ = nullptr;
    QLineEdit *box_ = nullptr;
    QPushButton *accept_ = nullptr;
    QPushButton *cancel_ = nullptr;
};

// Asks for one line; PrintHeaderLine becomes the typed text, or "1" after "&Cancel".
class PrinterHeaderInput : public LineInputForm
{
    Q_OBJECT
public:
    PrinterHeaderInput(AppState &state, UserInteraction &user, QWidget *parent);
    // The caller may change the question and the caption of the continue
    // button before the form is shown (record entry asks for a fund name).
    void setPrompt(const QString &text);
    void setAcceptCaption(const QString &caption);

    QLabel *promptLabel() const { return label_; }
    QLineEdit *lineBox() const { return box_; }
};

// Asks for one number: the insert question when ModeCode is 1 or 2, else the
// current price. ValueInputText becomes the typed text, empty after "&Cancel".
// Loading sets InsertRowNumber back to 0.
class FundCurValInput : public LineInputForm
{
    Q_OBJECT
public:
    FundCurValInput(AppState &state, UserInteraction &user, QWidget *parent);
    QLabel *questionLabel() const { return label_; }
    QLineEdit *valueBox() const { return box_; }
};

} // namespace tallimar::ui
