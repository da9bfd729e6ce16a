// The yes/no form, the header line form and the value form: their texts,
// their key rules and their answers.

#include "ui/common/question_dialogs.h"
#include "ui/screen_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace tallimar;
using namespace tallimar::ui;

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
};

void QuestionDialogsTest::questionTexts_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<QString>("loadedFile");
    QTest::addColumn<QString>("text");
    QTest::newRow("continue") << 1 << ""
                              << " Continue with Printout.";
    QTest::newRow("colour") << 2 << ""
                            << " Print in Color.";
    QTest::newRow("erase, a file loaded")
        << 3 << "BUDGET.KVW"
        << "BUDGET.KVW file in memory will be erased. Do you wish to go back and save it to Disk?.";
    QTest::newRow("erase, no file")
        << 3 << ""
        << " file in memory will be erased. Do you wish to go back and save it to Disk?.";
    QTest::newRow("delete") << 4 << ""
                            << "Are you sure you wish to delete the current record.";
}

void QuestionDialogsTest::questionTexts()
{
    QFETCH(int, question);
    QFETCH(QString, loadedFile);
    QFETCH(QString, text);
    AppState state;
    state.dialogAnswer = question;
    state.loadedFileName = loadedFile.toStdString();
    AllYesNo form(state, nullptr);
    QCOMPARE(form.questionLabel()->text(), text);
    QCOMPARE(form.windowTitle(), QStringLiteral("Help"));
}

void QuestionDialogsTest::yesAndNoAnswer()
{
    AppState state;
    state.dialogAnswer = 4;
    {
        AllYesNo form(state, nullptr);
        form.show();
        form.yesButton()->click();
        QCOMPARE(state.dialogAnswer, 6);
        QVERIFY(!form.isVisible());
    }
    state.dialogAnswer = 4;
    AllYesNo form(state, nullptr);
    form.show();
    form.noButton()->click();
    QCOMPARE(state.dialogAnswer, 0);
    QVERIFY(!form.isVisible());
}

void QuestionDialogsTest::onlyTheButtonsClose()
{
    AppState state;
    RecordingInteraction user;
    state.dialogAnswer = 1;
    AllYesNo question(state, nullptr);
    PrinterHeaderInput header(state, user, nullptr);
    FundCurValInput value(state, user, nullptr);
    for (QDialog *form : std::initializer_list<QDialog *> { &question, &header, &value }) {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QTest::keyClick(form, Qt::Key_Escape);
        form->close();
        QVERIFY2(form->isVisible(), qPrintable(form->objectName()));
        form->hide();
    }
}

void QuestionDialogsTest::controlsLieInsideTheForm()
{
    AppState state;
    RecordingInteraction user;
    QWidget outer;
    outer.resize(1200, 800);
    for (int question = 1; question <= 4; ++question) {
        state.dialogAnswer = question;
        AllYesNo form(state, &outer);
        QVERIFY(form.rect().contains(form.childrenRect()));
    }
    PrinterHeaderInput header(state, user, &outer);
    QVERIFY(header.rect().contains(header.childrenRect()));
    FundCurValInput value(state, user, &outer);
    QVERIFY(value.rect().contains(value.childrenRect()));
}

void QuestionDialogsTest::headerLineKeys()
{
    AppState state;
    RecordingInteraction user;
    PrinterHeaderInput form(state, user, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QLineEdit *box = form.lineBox();
    QVERIFY(box->hasFocus());
    QCOMPARE(form.promptLabel()->text(), QStringLiteral(" Type in one line header information."));

    // A double quote goes without a beep; a character the data files
    // cannot hold is refused with one.
    QTest::keyClicks(box, QStringLiteral("Plan \"A\" 2024"));
    QCOMPARE(box->text(), QStringLiteral("Plan A 2024"));
    QCOMPARE(user.beeps, 0);
    typeCharacter(box, QStringLiteral("\u03a9"));
    typeCharacter(box, QStringLiteral("\u00e9"));
    QCOMPARE(box->text(), QStringLiteral("Plan A 2024\u00e9"));
    QCOMPARE(user.beeps, 1);

    // Enter moves to "Continue &Printout" without pressing it.
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(form.acceptButton()->hasFocus());
    QVERIFY(form.isVisible());
    QVERIFY(state.printHeaderLine.empty());
}

void QuestionDialogsTest::headerLineAnswers()
{
    struct Case
    {
        const char *typed;
        bool cancel;
        const char *answer;
    };
    const Case cases[] = { { "Retirement plan", false, "Retirement plan" }, { "", false, "" },
        { "anything", true, "1" } };
    for (const Case &c : cases) {
        AppState state;
        RecordingInteraction user;
        PrinterHeaderInput form(state, user, nullptr);
        form.show();
        QTest::keyClicks(form.lineBox(), QString::fromLatin1(c.typed));
        (c.cancel ? form.cancelButton() : form.acceptButton())->click();
        QCOMPARE(state.printHeaderLine, std::string(c.answer));
        QVERIFY(!form.isVisible());
    }
    // A caller may reword the form for its own question.
    AppState state;
    RecordingInteraction user;
    PrinterHeaderInput form(state, user, nullptr);
    form.setPrompt(QStringLiteral(" Type in the Fund name."));
    form.setAcceptCaption(QStringLiteral("&Save Fund"));
    QCOMPARE(form.acceptButton()->text(), QStringLiteral("&Save Fund"));
}

void QuestionDialogsTest::valueFormQuestion_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::newRow("assets") << 1 << "   Insert a blank line       at line number 7 ?";
    QTest::newRow("liabilities") << 2 << "   Insert a blank line       at line number 7 ?";
    QTest::newRow("price") << 0 << "   Current Price per         Share";
}

void QuestionDialogsTest::valueFormQuestion()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    AppState state;
    RecordingInteraction user;
    state.modeCode = mode;
    state.insertRowNumber = 7;
    FundCurValInput form(state, user, nullptr);
    QCOMPARE(form.questionLabel()->text(), text);
    QCOMPARE(state.insertRowNumber, 0);
}

void QuestionDialogsTest::valueFormKeysAndAnswers()
{
    AppState state;
    RecordingInteraction user;
    {
        FundCurValInput form(state, user, nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QLineEdit *box = form.valueBox();
        QTest::keyClicks(box, QStringLiteral("12a.5$"));
        QCOMPARE(box->text(), QStringLiteral("12.5"));
        QCOMPARE(user.beeps, 2);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("12."));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(form.acceptButton()->hasFocus());
        QVERIFY(form.isVisible());
        form.acceptButton()->click();
        QCOMPARE(state.valueInputText, std::string("12."));
    }
    FundCurValInput form(state, user, nullptr);
    form.show();
    QTest::keyClicks(form.valueBox(), QStringLiteral("3"));
    form.cancelButton()->click();
    QVERIFY(state.valueInputText.empty());
}

QTEST_MAIN(QuestionDialogsTest)
#include "question_dialogs_test.moc"
