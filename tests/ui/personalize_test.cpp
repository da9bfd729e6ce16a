// SPDX-License-Identifier: GPL-3.0-or-later
// The Personalize form: the font options, the currency and name boxes, the
// settings file it writes, and its round trip from the main menu.

#include "ui/app/change_fnt.h"
#include "ui/app/mdi_container.h"
#include "ui/app/menu_main.h"
#include "ui/screen_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <iterator>

using namespace tallimar;
using namespace tallimar::ui;

namespace {

// Reads in binary mode so that the line ends are compared as written, "\r\n" included. A file that
// cannot be opened gives an empty string, which then fails the comparison.
std::string fileBytes(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// Most tests build a ChangeFnt directly on an AppState and a settings path, work its controls, and
// then compare the state in memory and the bytes on disk. The last two go through MDIContainer,
// where the form is modal and has to be driven from a timer. The folder and file members are
// renewed by init(), so no settings carry over from one test to the next.
class PersonalizeTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void loadShowsTheSettings();
    void fontOptionHoldsAtOnce();
    void currencyBox_data();
    void currencyBox();
    void nameBox();
    void writesTheSettingsFile();
    void escapeIsExit();
    void unwritableFileIsIgnored();
    void fromTheMenuAndBack();
    void installedProgramKeepsNothingBesideItself();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::filesystem::path file_;
};

// Qt Test calls this before every test function and every data row. Replacing the pointer deletes
// the previous folder. The settings file is only named here, not created, so each test starts
// without one.
void PersonalizeTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    file_ = std::filesystem::path(dir_->path().toStdString()) / "Personal.tlm";
}

void PersonalizeTest::loadShowsTheSettings()
{
    AppState state;
    RecordingInteraction user;
    // The settings must be in place before the form is built: the form is never shown in this
    // test, so its boxes can only have been filled during construction.
    state.settings = { .currencySymbol = "Fr", .printerFontChoice = 2, .userName = "Ann" };
    ChangeFnt form(state, user, file_, nullptr);
    QVERIFY(form.fontOption(2)->isChecked());
    QCOMPARE(form.currencyBox()->text(), QStringLiteral("Fr"));
    QCOMPARE(form.nameBox()->text(), QStringLiteral("Ann"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Personalize"));
}

// The setting is read straight after each click, with the form still open. Choosing a font does
// not wait for the exit button.
void PersonalizeTest::fontOptionHoldsAtOnce()
{
    AppState state;
    RecordingInteraction user;
    ChangeFnt form(state, user, file_, nullptr);
    form.show();
    form.fontOption(3)->click();
    QCOMPARE(state.settings.printerFontChoice, 3);
    form.fontOption(1)->click();
    QCOMPARE(state.settings.printerFontChoice, 1);
}

// The shown column is the box after it loses the focus, and stored is the setting after the exit
// button. They differ because the box pads the symbol to two places while the setting holds it
// without the padding.
void PersonalizeTest::currencyBox_data()
{
    QTest::addColumn<bool>("click");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    QTest::newRow("two letters") << true << "Fr"
                                 << "Fr"
                                 << "Fr";
    QTest::newRow("one character stands after a blank") << true << "\u00a3"
                                                        << " \u00a3"
                                                        << "\u00a3";
    // The box is not clicked here, so it still holds "$" when the key arrives. The result has no
    // "$" in it, so the first key replaces the old symbol instead of adding to it.
    QTest::newRow("first key empties the box") << false << "\u20ac"
                                               << " \u20ac"
                                               << "\u20ac";
    // The settings file puts the symbol between double quotes, so one inside the symbol would end
    // the field early.
    QTest::newRow("double quote dropped") << true << "\"k\"r"
                                          << "kr"
                                          << "kr";
    // Nothing is typed after the click. The box is still padded to two blanks on leaving, but
    // those blanks must not reach the setting.
    QTest::newRow("emptied") << true << ""
                             << "  "
                             << "";
}

void PersonalizeTest::currencyBox()
{
    QFETCH(bool, click);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    AppState state;
    RecordingInteraction user;
    ChangeFnt form(state, user, file_, nullptr);
    form.show();
    // Focus changes and keys reach the box properly only in an active window, so the test waits
    // for that first.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QLineEdit *box = form.currencyBox();
    box->setFocus();
    QCOMPARE(box->text(), QStringLiteral("$"));
    // A mouse click empties the box and marks an entry as being edited. The mark has to be gone
    // again once the box is left, which is checked further down.
    if (click) {
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->text().isEmpty());
        QVERIFY(state.entryEdited);
    }
    // The characters go in one by one, so the box can treat the first differently from the rest
    // and refuse single ones.
    for (const QChar c : typed)
        typeCharacter(box, c);
    // Enter moves on to the name box; leaving aligns the symbol in two places.
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(form.nameBox()->hasFocus());
    QCOMPARE(box->text(), shown);
    QVERIFY(!state.entryEdited);
    form.exitButton()->click();
    QCOMPARE(QString::fromStdString(state.settings.currencySymbol), stored);
    // A dropped quote is silent, unlike the character that the name box refuses with a beep.
    QCOMPARE(user.beeps, 0);
}

// Two kinds of refusal are told apart: the double quotes vanish without a sound, while the Chinese
// character is refused with exactly one beep. The rest of the name is kept, spaces included.
void PersonalizeTest::nameBox()
{
    AppState state;
    RecordingInteraction user;
    ChangeFnt form(state, user, file_, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QLineEdit *box = form.nameBox();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("Jo \"Q\" Smith"));
    typeCharacter(box, QStringLiteral("\u4e2d"));
    QCOMPARE(box->text(), QStringLiteral("Jo Q Smith"));
    QCOMPARE(user.beeps, 1);
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(form.exitButton()->hasFocus());
    // Enter alone has stored the name; the exit button has the focus but has not been pressed.
    QCOMPARE(state.settings.userName, std::string("Jo Q Smith"));
}

void PersonalizeTest::writesTheSettingsFile()
{
    AppState state;
    RecordingInteraction user;
    // The old name is there so that clearing the box makes a difference: an empty name has to
    // replace it both in memory and in the file.
    state.settings = { .currencySymbol = "$", .printerFontChoice = 0, .userName = "Old name" };
    ChangeFnt form(state, user, file_, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.fontOption(2)->click();
    form.nameBox()->setFocus();
    form.nameBox()->clear();
    // The exit button is pressed while the name box still holds the focus.
    QTest::keyClick(form.nameBox(), Qt::Key_X, Qt::AltModifier);
    QTRY_VERIFY(!form.isVisible());
    // The file is one line: the symbol in quotes, the font number without, the name in quotes,
    // then "\r\n".
    QCOMPARE(fileBytes(file_), std::string("\"$\",2,\"\"\r\n"));
    QVERIFY(state.settings.userName.empty());
}

void PersonalizeTest::escapeIsExit()
{
    AppState state;
    RecordingInteraction user;
    ChangeFnt form(state, user, file_, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.close(); // no control box: the close request is ignored
    QVERIFY(form.isVisible());
    form.fontOption(2)->click();
    form.nameBox()->setFocus();
    QTest::keyClicks(form.nameBox(), "Ann");
    // Escape is pressed while the name box still has the focus, so its text has not yet been
    // stored by leaving the box. Closing the form has to take it over first.
    QTest::keyClick(form.nameBox(), Qt::Key_Escape);
    QTRY_VERIFY(!form.isVisible());
    // What "E&xit to Menu" does: everything typed is kept and written.
    QCOMPARE(state.settings.userName, std::string("Ann"));
    QCOMPARE(fileBytes(file_), std::string("\"$\",2,\"Ann\"\r\n"));
}

void PersonalizeTest::unwritableFileIsIgnored()
{
    AppState state;
    RecordingInteraction user;
    // The path runs through a folder that does not exist, so the file cannot be opened for
    // writing. The form must still close without a message, and the choice holds in memory for the
    // rest of the run.
    ChangeFnt form(state, user, file_ / "no-such-folder" / "Personal.tlm", nullptr);
    form.show();
    form.fontOption(3)->click();
    form.exitButton()->click();
    QVERIFY(!form.isVisible());
    QCOMPARE(state.settings.printerFontChoice, 3);
    QVERIFY(user.messages.empty());
}

void PersonalizeTest::fromTheMenuAndBack()
{
    RecordingInteraction user;
    MDIContainer window(dir_->path().toStdString(), user);
    window.start();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.menu()->nameLabel()->isVisible());

    bool seen = false;
    QString captionWhileOpen;
    bool menuHidden = false;
    // The click further down does not return until the modal form closes. The timer is therefore
    // set first and fires inside the form's own event loop, where it can find the form, fill it in
    // and close it.
    QTimer::singleShot(0, this, [&] {
        auto form = qobject_cast<ChangeFnt *>(QApplication::activeModalWidget());
        // A failed check here leaves only the lambda, not the test. The seen flag tells the test
        // afterwards whether this point was passed.
        QVERIFY(form);
        seen = true;
        // The caption and the menu's visibility are only noted here and compared after the form
        // has closed, because both change back on return. Checking them on the spot could leave
        // the lambda before the exit button is pressed, with the form still open.
        captionWhileOpen = window.windowTitle();
        menuHidden = !window.menu()->isVisible();
        form->nameBox()->setFocus();
        QTest::keyClicks(form->nameBox(), QStringLiteral("Ann Lee"));
        form->exitButton()->click();
    });
    QPushButton *personalize = window.menu()->button(QStringLiteral("InitCurrFont"));
    QVERIFY(personalize->isEnabled());
    personalize->click();

    QVERIFY(seen);
    QCOMPARE(captionWhileOpen, QStringLiteral(" Personalize"));
    QVERIFY(menuHidden);
    QCOMPARE(window.windowTitle(), QStringLiteral(" Tallimar Menu"));
    QVERIFY(window.menu()->isVisible());
    QVERIFY(window.menu()->nameLabel()->isVisible());
    QCOMPARE(window.menu()->nameLabel()->text(), QStringLiteral("Ann Lee"));
    // Font number 0 and "$" are the defaults that were never touched; only the name was entered.
    QCOMPARE(fileBytes(file_), std::string("\"$\",0,\"Ann Lee\"\r\n"));
}

// Installed under a prefix, the program's folder is no place for settings
// (it is the system's, writable by root alone): a file there is not read,
// and personalizing writes the user's own copy even when that folder could
// be written.
void PersonalizeTest::installedProgramKeepsNothingBesideItself()
{
    const std::filesystem::path root(dir_->path().toStdString());
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / "share" / "tallimar" / "help");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the window starts. Its values differ from the defaults, so reading it by mistake
    // would show.
    std::ofstream(root / "bin" / "Personal.tlm", std::ios::binary) << "\"kr\",1,\"Stray\"\r\n";
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // qgetenv gives the same empty result for an unset variable and an empty one, so this flag is
    // needed to put back the right one. It has to be taken before the variable is changed below.
    const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((root / "config").string()));
    // A failed QCOMPARE returns from the test at once; the guard puts the variable back on that
    // path too.
    const auto restore = qScopeGuard([&] {
        if (hadConfig)
            qputenv("XDG_CONFIG_HOME", oldConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
    });

    RecordingInteraction user;
    MDIContainer window(root / "bin", user);
    window.start();
    window.show();
    // The default "$" instead of "kr", and the hidden name label below, show that the file beside
    // the program was not read.
    QCOMPARE(window.state().settings.currencySymbol, std::string("$"));
    QVERIFY(!window.menu()->nameLabel()->isVisible());
    // Starting alone must write nothing: the configuration folder appears only once the form has
    // been used.
    QVERIFY(!std::filesystem::exists(root / "config"));

    // The same pattern as in fromTheMenuAndBack: queued before the click, run while the modal form
    // is open.
    QTimer::singleShot(0, this, [&] {
        auto form = qobject_cast<ChangeFnt *>(QApplication::activeModalWidget());
        QVERIFY(form);
        form->nameBox()->setFocus();
        QTest::keyClicks(form->nameBox(), QStringLiteral("Ann Lee"));
        form->exitButton()->click();
    });
    window.menu()->button(QStringLiteral("InitCurrFont"))->click();
    QCOMPARE(fileBytes(root / "config" / "tallimar" / "Personal.tlm"),
        std::string("\"$\",0,\"Ann Lee\"\r\n"));
    // The file beside the program must be byte for byte what the test wrote, although its folder
    // is writable here.
    QCOMPARE(fileBytes(root / "bin" / "Personal.tlm"), std::string("\"kr\",1,\"Stray\"\r\n"));
}

QTEST_MAIN(PersonalizeTest)
#include "personalize_test.moc"
