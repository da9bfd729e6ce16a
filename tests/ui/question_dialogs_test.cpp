// SPDX-License-Identifier: GPL-3.0-or-later
// The yes/no form, the header line form and the value form: their texts,
// their key rules and their answers, and the shared values the answers
// leave behind.

#include "ui/common/question_dialogs.h"
#include "ui/screen_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace tallimar;
using namespace tallimar::ui;

// Puts the yes/no form, the two line forms and the shared answer rules through their paces from
// two sides. Most tests drive real widgets with key presses and button clicks, then read the
// form's answer, focus and visibility. Others call the ask functions of a RecordingInteraction,
// whose queued answers stand in for a user, and then look at the AppState passed in. Every test
// builds its own forms and interaction, so none depends on another having run first.
class QuestionDialogsTest : public QObject
{
    Q_OBJECT
private slots:
    void questionTexts_data();
    void questionTexts();
    void yesAndNoAnswer();
    void onlyTheButtonsClose();
    void controlsLieInsideTheForm();
    void headerLineKeys();
    void headerLineAnswers();
    void valueFormQuestion_data();
    void valueFormQuestion();
    void valueFormKeysAndAnswers();
    void answersLeaveTheSharedValues();
};

// The question column holds the number that questionTexts() casts to a Question, so the rows
// follow that enumeration's values 1 to 4.
void QuestionDialogsTest::questionTexts_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<QString>("loadedFile");
    QTest::addColumn<QString>("text");
    QTest::newRow("continue") << 1 << ""
                              << " Continue with Printout.";
    QTest::newRow("colour") << 2 << ""
                            << " Print in Color.";
    // The loaded file's name stands in front of " file in memory". With no name loaded the text
    // therefore starts with the space, which is what the next row expects.
    QTest::newRow("erase, a file loaded")
        << 3 << "BUDGET.KVW"
        << "BUDGET.KVW file in memory will be erased. Do you wish to go back and save it to Disk?.";
    QTest::newRow("erase, no file")
        << 3 << ""
        << " file in memory will be erased. Do you wish to go back and save it to Disk?.";
    QTest::newRow("delete") << 4 << ""
                            << "Are you sure you wish to delete the current record.";
}

// Checks a text at both ends: as askYesNo() hands it to the presenting side, and as the form shows
// it.
void QuestionDialogsTest::questionTexts()
{
    QFETCH(int, question);
    QFETCH(QString, loadedFile);
    QFETCH(QString, text);
    AppState state;
    state.loadedFileName = loadedFile.toStdString();
    RecordingInteraction user;
    // No answer is queued, so this counts as a "no"; the call matters here for the text it
    // records.
    user.askYesNo(state, static_cast<Question>(question), nullptr);
    QCOMPARE(QString::fromStdString(user.questionTexts.back()), text);
    AllYesNo form(text, nullptr);
    QCOMPARE(form.questionLabel()->text(), text);
    QCOMPARE(form.windowTitle(), QStringLiteral("Help"));
}

// A fresh form is used for each button, so the "no" cannot be a leftover of the earlier "yes".
// click() runs its handlers before it returns, so the answer can be read at once.
void QuestionDialogsTest::yesAndNoAnswer()
{
    const QString question = QString::fromStdString(questionText(Question::DeleteRecord));
    {
        AllYesNo form(question, nullptr);
        form.show();
        form.yesButton()->click();
        QVERIFY(form.answeredYes());
        QVERIFY(!form.isVisible());
    }
    AllYesNo form(question, nullptr);
    form.show();
    form.noButton()->click();
    QVERIFY(!form.answeredYes());
    QVERIFY(!form.isVisible());
}

void QuestionDialogsTest::onlyTheButtonsClose()
{
    RecordingInteraction user;
    // The question form keeps its rule: neither Escape nor the close request
    // closes it.
    AllYesNo question(QString::fromStdString(questionText(Question::ContinuePrintout)), nullptr);
    question.show();
    // Being exposed is enough here, because the key goes straight to the form and not to whatever
    // widget has the focus.
    QVERIFY(QTest::qWaitForWindowExposed(&question));
    QTest::keyClick(&question, Qt::Key_Escape);
    question.close();
    QVERIFY(question.isVisible());
    // The refused close leaves the form open, so hide() takes it off the screen before the line
    // forms need the active window.
    question.hide();
    // The line forms: the close request is ignored, Escape is "&Cancel", even
    // with something typed into the box.
    PrinterHeaderInput header(user, nullptr);
    FundCurValInput value({}, user, nullptr);
    // Both forms are handled through their common base, so one set of checks holds for the two of
    // them.
    for (LineInputForm *form : std::initializer_list<LineInputForm *> { &header, &value }) {
        form->show();
        // focusWidget() is null while no window of the program is active, so the typing below
        // needs this wait.
        QVERIFY(QTest::qWaitForWindowActive(form));
        form->close();
        QVERIFY(form->isVisible());
        // Digits are used because the value form's box refuses letters.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!form->isVisible());
        // The typed "12" must not come back as an answer.
        QVERIFY(!form->answer());
        QCOMPARE(form->result(), int(QDialog::Accepted)); // as "&Cancel" closes it
    }
}

void QuestionDialogsTest::controlsLieInsideTheForm()
{
    RecordingInteraction user;
    QWidget outer;
    outer.resize(1200, 800);
    for (int question = 1; question <= 4; ++question) {
        AllYesNo form(
            QString::fromStdString(questionText(static_cast<Question>(question))), &outer);
        // childrenRect() is the bounding rectangle of the child widgets in the form's own
        // coordinates, as rect() is. One comparison thus finds a control that reaches past any
        // edge.
        QVERIFY(form.rect().contains(form.childrenRect()));
    }
    PrinterHeaderInput header(user, &outer);
    QVERIFY(header.rect().contains(header.childrenRect()));
    FundCurValInput value({ 12 }, user, &outer);
    QVERIFY(value.rect().contains(value.childrenRect()));
}

void QuestionDialogsTest::headerLineKeys()
{
    RecordingInteraction user;
    PrinterHeaderInput form(user, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QLineEdit *box = form.lineBox();
    QVERIFY(box->hasFocus());
    QCOMPARE(form.promptLabel()->text(), QStringLiteral(" Type in one line header information."));

    // A double quote goes without a beep; a character the data files
    // cannot hold is refused with one.
    QTest::keyClicks(box, QStringLiteral("Plan \"A\" 2024"));
    // The two quotes are dropped and the rest is kept, so the beep count stays at 0.
    QCOMPARE(box->text(), QStringLiteral("Plan A 2024"));
    QCOMPARE(user.beeps, 0);
    // The Greek letter is refused with a beep and the accented letter after it is accepted: the
    // box gains one character and the count goes from 0 to 1.
    typeCharacter(box, QStringLiteral("\u03a9"));
    typeCharacter(box, QStringLiteral("\u00e9"));
    QCOMPARE(box->text(), QStringLiteral("Plan A 2024\u00e9"));
    QCOMPARE(user.beeps, 1);

    // Enter moves to "Continue &Printout" without pressing it.
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(form.acceptButton()->hasFocus());
    QVERIFY(form.isVisible());
    // Moving the focus is not an answer; until a button is pressed the form reports no value.
    QVERIFY(!form.answer());
}

void QuestionDialogsTest::headerLineAnswers()
{
    struct Case
    {
        const char *typed;
        bool cancel;
        // An empty string and no value are different answers. Accepting an empty box gives "",
        // while cancelling gives std::nullopt even after "anything" was typed.
        std::optional<std::string> answer;
    };
    const Case cases[] = { { "Retirement plan", false, "Retirement plan" }, { "", false, "" },
        { "anything", true, std::nullopt } };
    for (const Case &c : cases) {
        RecordingInteraction user;
        PrinterHeaderInput form(user, nullptr);
        form.show();
        // The keys are sent to the box itself, so the form need not be the active window.
        QTest::keyClicks(form.lineBox(), QString::fromLatin1(c.typed));
        (c.cancel ? form.cancelButton() : form.acceptButton())->click();
        QCOMPARE(form.answer(), c.answer);
        QVERIFY(!form.isVisible());
    }
    // A caller may reword the form for its own question.
    RecordingInteraction user;
    PrinterHeaderInput form(user, nullptr);
    // The wording is changed after construction, so the accept button must take the new caption
    // then.
    form.setPrompt(QStringLiteral(" Type in the Fund name."));
    form.setAcceptCaption(QStringLiteral("&Save Fund"));
    QCOMPARE(form.acceptButton()->text(), QStringLiteral("&Save Fund"));
}

void QuestionDialogsTest::valueFormQuestion_data()
{
    QTest::addColumn<int>("row"); // 0: no row
    QTest::addColumn<QString>("text");
    // The runs of spaces belong to the expected text, and the comparison is exact.
    QTest::newRow("insert") << 7 << "   Insert a blank line       at line number 7 ?";
    QTest::newRow("price") << 0 << "   Current Price per         Share";
}

void QuestionDialogsTest::valueFormQuestion()
{
    QFETCH(int, row);
    QFETCH(QString, text);
    RecordingInteraction user;
    ValuePrompt prompt;
    // Row 0 leaves the member unset, and the form then asks for the price. Row 7 sets it, and the
    // question names line number 7.
    if (row != 0)
        prompt.insertAtRow = row;
    FundCurValInput form(prompt, user, nullptr);
    QCOMPARE(form.questionLabel()->text(), text);
}

void QuestionDialogsTest::valueFormKeysAndAnswers()
{
    RecordingInteraction user;
    {
        FundCurValInput form({}, user, nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QLineEdit *box = form.valueBox();
        QTest::keyClicks(box, QStringLiteral("12a.5$"));
        // Of the six keys, "a" and "$" are refused with a beep each, which leaves "12.5" and a
        // count of 2.
        QCOMPARE(box->text(), QStringLiteral("12.5"));
        QCOMPARE(user.beeps, 2);
        // Backspace must pass the character filter, or a typing mistake could not be taken back.
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("12."));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(form.acceptButton()->hasFocus());
        QVERIFY(form.isVisible());
        form.acceptButton()->click();
        // The answer is the text as typed: "12." keeps its trailing point and is not turned into a
        // number.
        QCOMPARE(form.answer(), std::optional<std::string>("12."));
    }
    FundCurValInput form({}, user, nullptr);
    form.show();
    QTest::keyClicks(form.valueBox(), QStringLiteral("3"));
    form.cancelButton()->click();
    // The "3" is dropped, as cancelling gives no value whatever the box holds.
    QVERIFY(!form.answer());
}

// Every implementation leaves the same shared values: DialogAnswer 6 or 0,
// PrintHeaderLine the text or "1", ValueInputText the text or empty.
void QuestionDialogsTest::answersLeaveTheSharedValues()
{
    AppState state;
    RecordingInteraction user;
    // One answer is taken per call, in this order, so the second call has to replace the Yes that
    // the first one left.
    user.yesNoAnswers = { true, false };
    QVERIFY(user.askYesNo(state, Question::PrintInColour, nullptr));
    QVERIFY(state.dialogAnswer == DialogAnswer::Yes);
    QVERIFY(!user.askYesNo(state, Question::PrintInColour, nullptr));
    QVERIFY(state.dialogAnswer == DialogAnswer::No);

    // A header typed as the single character 1 is a cancel, as the
    // cancelled form leaves it; an empty header is a header.
    user.headerLines = { "Plan", "1", "" };
    QCOMPARE(user.askHeaderLine(state, nullptr), std::optional<std::string>("Plan"));
    QCOMPARE(state.printHeaderLine, std::string("Plan"));
    QCOMPARE(user.askHeaderLine(state, nullptr), std::nullopt);
    QCOMPARE(state.printHeaderLine, std::string("1"));
    QCOMPARE(user.askHeaderLine(state, nullptr), std::optional<std::string>(""));
    QCOMPARE(state.printHeaderLine, std::string());
    QCOMPARE(user.askHeaderLine(state, nullptr), std::nullopt); // cancelled
    // The queue of three is used up, which makes the fourth call a cancel. The call before it left
    // an empty string, so the "1" found here was written by the cancel.
    QCOMPARE(state.printHeaderLine, std::string("1"));

    // An empty value is a cancel; the insert row goes back to 0.
    user.values = { "12.5", "" };
    // Set beforehand so that the 0 checked below comes from askValue() and is not merely the
    // starting value.
    state.insertRowNumber = 7;
    QCOMPARE(user.askValue(state, { 7 }, nullptr), std::optional<std::string>("12.5"));
    QCOMPARE(state.valueInputText, std::string("12.5"));
    QCOMPARE(state.insertRowNumber, 0);
    QCOMPARE(user.askValue(state, {}, nullptr), std::nullopt);
    // The call before left "12.5" here, so an empty text shows that a cancel clears it.
    QVERIFY(state.valueInputText.empty());

    // The chooser's folder always ends with "/"; a cancel leaves the last choice.
    user.files = { { "/home/ann/data", "BUDGET.KVW" } };
    const auto chosen = user.chooseFile(
        state, FileKind::NetWorth, FileMode::Save, "BUDGET.KVW", "/home/ann/", nullptr);
    QVERIFY(chosen);
    // The chooser gave the folder without its final "/", which is added on the way into the state.
    QCOMPARE(state.chosenFolder, std::string("/home/ann/data/"));
    QCOMPARE(state.chosenFileName, std::string("BUDGET.KVW"));
    // The one queued file was taken by the save above, so this request is cancelled.
    QVERIFY(!user.chooseFile(state, FileKind::NetWorth, FileMode::Open, "", "/tmp/", nullptr));
    QCOMPARE(state.chosenFolder, std::string("/home/ann/data/"));
    // The request is recorded although it was cancelled, with the caller's folder and not the one
    // chosen earlier.
    QCOMPARE(user.fileRequests.back().lastFolder, std::string("/tmp/"));
}

QTEST_MAIN(QuestionDialogsTest)
#include "question_dialogs_test.moc"
