// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears: on every screen and form each yellow box is an
// editable text (a pick list a combo box) named by its caption, which is its
// label; each result label is labelled by its caption, each radio button is
// in a group named by its caption; every access key shown is a shortcut of
// its control; every grid and the chart have a name and a description.

#include "core/ledger_records.h"
#include "screen_test_support.h"
#include "ui/app/change_fnt.h"
#include "ui/app/menu_main.h"
#include "ui/app/screen_registry.h"
#include "ui/charts/chart_view.h"
#include "ui/charts/graphs_all.h"
#include "ui/common/accessible_names.h"
#include "ui/common/grid_control.h"
#include "ui/common/question_dialogs.h"
#include "ui/growth/year_save_calc.h"
#include "ui/ledger/fund_curr_value.h"
#include "ui/ledger/fund_record_entry.h"
#include "ui/ledger/fund_table.h"
#include "ui/loans/loan_dialogs.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace tallimar;
using namespace tallimar::ui;

namespace {

// The boxes a user types into or picks from: line edits of their own and
// combo boxes (the line edit inside a combo box answers for it).
QList<QWidget *> boxesOf(QWidget *window)
{
    QList<QWidget *> boxes;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // isVisibleTo asks whether the widget would show once the window does, so this also works
        // before show() and leaves out boxes on hidden pages.
        if (!w->isVisibleTo(window))
            continue;
        if (qobject_cast<QComboBox *>(w)
            || (qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w->parentWidget())))
            boxes << w;
    }
    return boxes;
}

// Class and object name, to tell in a failure message which widget was meant.
QString describe(const QWidget *w)
{
    return QStringLiteral("%1 %2").arg(
        QLatin1String(w->metaObject()->className()), w->objectName());
}

// Each box: the role of what it is, a name that reads as its caption, and
// that caption as its label.
void expectHeardBoxes(QWidget *window)
{
    // QVERIFY2 and QCOMPARE return from this helper alone, not from the test that called it.
    // Callers that go on afterwards have to ask QTest::currentTestFailed().
    const QList<QWidget *> boxes = boxesOf(window);
    for (QWidget *box : boxes) {
        const QString where = describe(box);
        QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(box);
        QVERIFY2(heard, qPrintable(where));
        auto combo = qobject_cast<QComboBox *>(box);
        // An editable combo box counts as a text box, since the user can type into it; one with a
        // fixed list is a pick list.
        const bool pickList = combo && !combo->isEditable();
        QCOMPARE(heard->role(), pickList ? QAccessible::ComboBox : QAccessible::EditableText);
        // A pick list too is named by its caption, its value apart.
        const QString name = heard->text(QAccessible::Name);
        if (pickList)
            QCOMPARE(heard->text(QAccessible::Value), combo->currentText());
        QVERIFY2(!name.isEmpty(), qPrintable(where));
        // simplified() trims the ends and turns runs of blanks into one, so "Amount of  Lump Sum"
        // would fail here. The "&" test also rules out a real ampersand: a box captioned "Profit
        // && Loss" would be named "Profit & Loss" and fail.
        QVERIFY2(!name.contains(QLatin1Char('&')) && name == name.simplified(),
            qPrintable(where + ": " + name));

        // Exactly one label is wanted; with two, a reader could announce a caption that belongs to
        // another box.
        const auto labels = heard->relations(QAccessible::Label);
        QVERIFY2(labels.size() == 1, qPrintable(where));
        auto caption = qobject_cast<QLabel *>(labels.front().first->object());
        // The link is checked from both ends: the box names the label, and the label has the box
        // as its buddy, which is also where its access key leads.
        QVERIFY2(caption && caption->buddy() == box, qPrintable(where));
        // The label's text may hold "&" marks and layout blanks, so it goes through spokenName
        // first.
        QCOMPARE(name, spokenName(caption->text()));

        // Plain line edits and pick lists are done here; what follows holds for editable combo
        // boxes.
        if (!combo || pickList)
            continue;
        // An editable combo box reads out its text, not its list.
        QCOMPARE(heard->text(QAccessible::Value), combo->currentText());
        QAccessibleTextInterface *text = heard->textInterface();
        QVERIFY2(text, qPrintable(where));
        QCOMPARE(text->text(0, text->characterCount()), combo->lineEdit()->text());
        // Neither the inner line edit nor the list may appear as a child, or the reader would meet
        // the same box twice.
        QCOMPARE(heard->childCount(), 0);
        QVERIFY(heard->state().editable);
    }
}

void expectDescribedGrids(QWidget *window)
{
    // Takes "1 row, 3 columns" as well as "0 rows, 3 columns". The optional "s" leaves wrong
    // plurals unnoticed here; aGridDescriptionFollowsItsRows compares the exact words.
    static const QRegularExpression size(QStringLiteral("^\\d+ rows?, \\d+ columns?$"));
    for (GridControl *grid : window->findChildren<GridControl *>()) {
        if (!grid->isVisibleTo(window))
            continue;
        QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(grid);
        QVERIFY2(!heard->text(QAccessible::Name).isEmpty(), qPrintable(describe(grid)));
        QVERIFY2(size.match(heard->text(QAccessible::Description)).hasMatch(),
            qPrintable(describe(grid) + ": " + heard->text(QAccessible::Description)));
    }
}

// Each radio button is heard inside a group named by the caption over the
// options, which also labels each of them.
void expectGroupedOptions(QWidget *window)
{
    for (QRadioButton *option : window->findChildren<QRadioButton *>()) {
        if (!option->isVisibleTo(window))
            continue;
        const QString where = describe(option);
        // This is the parent in the accessibility tree, which need not be the parent widget.
        QAccessibleInterface *group = QAccessible::queryAccessibleInterface(option)->parent();
        QVERIFY2(group && group->role() == QAccessible::Grouping, qPrintable(where));
        const QString name = group->text(QAccessible::Name);
        QVERIFY2(!name.isEmpty() && name == name.simplified(), qPrintable(where + ": " + name));
        const auto labels
            = QAccessible::queryAccessibleInterface(option)->relations(QAccessible::Label);
        // An option may have further labels; it is enough that one of them is the same object as
        // the group.
        QVERIFY2(
            std::any_of(labels.begin(), labels.end(),
                [group](const auto &label) { return label.first->object() == group->object(); }),
            qPrintable(where));
    }
}

// The access key a caption shows: the letter after a single "&".
QChar accessKey(const QString &caption)
{
    // Stops one short of the end, because a key needs a letter after its "&"; a lone "&" at the
    // end gives none.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1].toUpper();
        // Steps over the second "&" of a pair. Without this "A&&B" would give B as its key. With
        // it "Save && E&xit" passes the pair and gives X.
        ++i;
    }
    // A null character, which the caller takes as no access key.
    return {};
}

// Every control whose caption shows an access key, underlined, offers it as
// the shortcut of its press action; a label's key is its box's.
void expectAccessKeysHeard(QWidget *window)
{
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Disabled controls are left out, as their keys do nothing while they are disabled.
        if (!w->isVisibleTo(window) || !w->isEnabled())
            continue;
        QChar key;
        QWidget *control = w;
        // QAbstractButton covers push buttons, radio buttons and check boxes alike.
        if (auto button = qobject_cast<QAbstractButton *>(w)) {
            key = accessKey(button->text());
        } else if (auto label = qobject_cast<QLabel *>(w); label && label->buddy()) {
            key = accessKey(label->text());
            // A label cannot be pressed: its key goes to its buddy, so the shortcut is looked for
            // there. A label without a buddy leaves the key null and is passed over below.
            control = label->buddy();
        }
        if (key.isNull())
            continue;
        const QString where = describe(w);
        const QString shortcut = QStringLiteral("Alt+") + key;
        QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(control);
        QAccessibleActionInterface *actions = heard->actionInterface();
        // The first action offered is taken as the press action. Without an action the list stays
        // empty, so the check below fails with a message that shows what was wanted.
        const QStringList bindings = actions && !actions->actionNames().isEmpty()
            ? actions->keyBindingsForAction(actions->actionNames().front())
            : QStringList();
        // The key has to be given both as a binding of the action and as the accelerator text.
        // "&Type in your name", for instance, asks for "Alt+T" in both places.
        QVERIFY2(bindings.contains(shortcut, Qt::CaseInsensitive)
                && heard->text(QAccessible::Accelerator).compare(shortcut, Qt::CaseInsensitive)
                    == 0,
            qPrintable(where + ": " + bindings.join(QLatin1Char(',')) + " / "
                + heard->text(QAccessible::Accelerator) + ", wanted " + shortcut));
    }
}

// Shows the window and runs the four checks in turn, stopping at the first that fails. A caller
// with more to do afterwards has to look at currentTestFailed() itself.
void showAndCheck(QWidget *window)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The checks loop over what they find and would pass on an empty window, so at least one box
    // or grid is required first.
    QVERIFY(!boxesOf(window).isEmpty() || !window->findChildren<GridControl *>().isEmpty());
    expectHeardBoxes(window);
    // A failed QVERIFY in a helper does not end the test, so each step asks before going on.
    if (QTest::currentTestFailed())
        return;
    expectDescribedGrids(window);
    if (QTest::currentTestFailed())
        return;
    expectGroupedOptions(window);
    if (QTest::currentTestFailed())
        return;
    expectAccessKeysHeard(window);
}

// Funds are numbered from 1 in the order they are added: 1 is "Growth Fund", the name expected
// when theLedgerTablesAreHeard selects fund 1. Each fund gets one record, dated 1 March 2001.
Ledger twoFunds()
{
    Ledger ledger;
    ledger.addFund("Growth Fund");
    ledger.addFund("Bond Fund");
    for (int fund : { 1, 2 })
        ledger.addRecord(testing::bought(fund, 10, 100, std::chrono::year(2001) / 3 / 1));
    return ledger;
}

} // namespace

// Qt Test calls each private slot by itself, initTestCase first. A slot ending in _data fills a
// table, and the slot of the same name then runs once for each row, reading it with QFETCH.
class AccessibilityTest : public QObject
{
    Q_OBJECT
private slots:
    // As the program starts.
    void initTestCase() { installAccessibleInterfaces(); }
    void everyScreenIsHeard_data();
    void everyScreenIsHeard();
    void everyFormIsHeard_data();
    void everyFormIsHeard();
    void theLedgerTablesAreHeard_data();
    void theLedgerTablesAreHeard();
    void theRecordEntryIsHeard();
    void resultsAreHeardWithTheirCaptions_data();
    void resultsAreHeardWithTheirCaptions();
    void theMenusOfferTheirAccessKeys();
    void aGridDescriptionFollowsItsRows();
    void aCaptionThatChangesRenamesItsBox();
    void theChartIsNamedByItsHeading();
    void spokenNames_data();
    void spokenNames();
};

void AccessibilityTest::everyScreenIsHeard_data()
{
    // The screen travels as an int and is cast back in the test, which spares registering ScreenId
    // as a type for test data.
    QTest::addColumn<int>("screen");
    // The manager's menu holds no boxes; its screens are heard below.
    for (const auto &[name, id] : MenuScreenRows)
        if (id != ScreenId::Manager)
            QTest::newRow(name) << int(id);
}

void AccessibilityTest::everyScreenIsHeard()
{
    QFETCH(int, screen);
    const auto id = static_cast<ScreenId>(screen);
    ScreenParts parts;
    parts.restart();
    // The mode goes into the state before the screen is built from that state.
    setModeForScreen(id, parts.state);
    // Declared after parts and so destroyed before it: the screen, a child of this window, is gone
    // before the state it was built on.
    QWidget window;
    window.resize(960, 646);
    QWidget *shown = screenFactory(id)({ parts.state, parts.user, parts.host }, &window);
    shown->resize(window.size());
    // Where a screen has a Calc button it is pressed first, so the checks meet the screen as it is
    // after a calculation. Other screens are checked as they open.
    if (auto calculate = shown->findChild<QPushButton *>(QStringLiteral("Calc"))) {
        shown->show();
        calculate->click();
    }
    // Handled apart from the other screens, because the number of sheets and the names of the
    // insert buttons are checked as well.
    if (id == ScreenId::NetWorth) {
        // The sheets hold no boxes; they are heard as grids.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        expectDescribedGrids(&window);
        // findChildren counts hidden widgets too, so this is the number of grids on the whole
        // screen, seen or not.
        QCOMPARE(shown->findChildren<GridControl *>().size(), 2);
        expectAccessKeysHeard(&window);
        // The two insert buttons say which sheet they insert into.
        for (const auto &[button, sheet] :
            { std::pair { "InsertAss", "Assets" }, std::pair { "InsertLiab", "Liabilities" } }) {
            auto insert = shown->findChild<QPushButton *>(QLatin1String(button));
            QVERIFY(insert);
            const QString name
                = QAccessible::queryAccessibleInterface(insert)->text(QAccessible::Name);
            // With the same name on both, a listener could not tell which sheet a new line would
            // go to.
            QCOMPARE(name, QStringLiteral("Insert blank line in the ") + QLatin1String(sheet));
        }
        return;
    }
    showAndCheck(&window);
}

void AccessibilityTest::everyFormIsHeard_data()
{
    QTest::addColumn<int>("form");
    const char *forms[] = { "year amount", "first payment date", "additional payments",
        "personalize", "header line", "current price" };
    // The row carries its place in forms, which is the case number in everyFormIsHeard. The order
    // here and the cases there have to change together.
    for (int i = 0; i < int(std::size(forms)); ++i)
        QTest::newRow(forms[i]) << i;
}

void AccessibilityTest::everyFormIsHeard()
{
    QFETCH(int, form);
    ScreenParts parts;
    parts.restart();
    // Ten zero amounts, so that an index such as the 3 used below exists.
    parts.state.inputValues.assign(10, Money());
    QWidget parent;
    parent.resize(960, 646);
    // Declared after parent, so the form is destroyed first and takes itself off the parent's list
    // of children; otherwise both would delete it.
    std::unique_ptr<QWidget> shown;
    switch (form) {
    case 0:
        shown = std::make_unique<YearSaveCalc>(
            parts.state, parts.user, [](Money) {}, &parent);
        break;
    case 1:
        shown = std::make_unique<MortDateInput>(parts.state, parts.user, &parent);
        break;
    case 2:
        // The table gets its size and the loan its length before the form is built on them.
        parts.state.loan.additionalPaymentTable.size(2, 45);
        parts.state.inputValues[3] = Money::fromInt(4); // a 48-month loan
        shown = std::make_unique<MortPrePay>(parts.state, parts.user, &parent);
        break;
    case 3:
        // The file named here lies in the temporary folder, away from a user's own settings.
        shown = std::make_unique<ChangeFnt>(parts.state, parts.user,
            QDir::temp().filePath(QStringLiteral("a11y.ini")).toStdString(), &parent);
        break;
    case 4:
        shown = std::make_unique<PrinterHeaderInput>(parts.user, &parent);
        break;
    // Takes form 5, "current price". A form added to the list without a case of its own would also
    // end up here and be checked as this one.
    default:
        shown = std::make_unique<FundCurValInput>(ValuePrompt {}, parts.user, &parent);
        break;
    }
    // If closing deleted the form, the unique_ptr would delete it a second time.
    shown->setAttribute(Qt::WA_DeleteOnClose, false);
    showAndCheck(shown.get());
}

void AccessibilityTest::theLedgerTablesAreHeard_data()
{
    // Tables 0 and 1 are both shown by FundTable and differ by the mode set beforehand; table 2 is
    // the FundCurrValue screen.
    QTest::addColumn<int>("table");
    QTest::newRow("records") << 0;
    QTest::newRow("current value") << 1;
    QTest::newRow("current prices") << 2;
}

void AccessibilityTest::theLedgerTablesAreHeard()
{
    QFETCH(int, table);
    ScreenParts parts;
    parts.restart();
    parts.state.ledger.ledger = twoFunds();
    parts.state.ledger.selectedFund = 1;
    // Despite the name of the call, with this mode FundTable is expected to list the records of
    // the selected fund, and without it the current value of all funds.
    if (table == 0)
        parts.state.modeCode.setFundValuesShown();
    QWidget window;
    window.resize(960, 646);
    // The two classes are different pointer types, so one branch is cast to QWidget to give the
    // conditional expression a common type.
    QWidget *shown = table == 2 ? static_cast<QWidget *>(
                         new FundCurrValue({ parts.state, parts.user, parts.host }, &window))
                                : new FundTable({ parts.state, parts.user, parts.host }, &window);
    shown->resize(window.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    expectDescribedGrids(&window);
    const QString name = shown->findChild<GridControl *>()->accessibleName();
    // In the order of the table numbers in the data function, since table is the index.
    const char *expected[]
        = { "Growth Fund records", "Current Value of all Funds", "Current Prices" };
    QCOMPARE(name, QString::fromLatin1(expected[table]));
}

void AccessibilityTest::theRecordEntryIsHeard()
{
    ScreenParts parts;
    parts.restart();
    parts.state.ledger.ledger = twoFunds();
    QWidget window;
    window.resize(960, 646);
    auto entry = new FundRecordEntry({ parts.state, parts.user, parts.host }, &window);
    entry->resize(window.size());
    // The first pass checks the form as it opens; the loop below repeats the box checks with the
    // focus moved.
    showAndCheck(&window);
    if (QTest::currentTestFailed())
        return;
    // The code box's caption says more while the box has the focus: each
    // box in turn has it.
    for (QWidget *box : boxesOf(&window)) {
        // A disabled box cannot take the focus. Combo boxes are passed over as well, leaving the
        // line edits.
        if (!box->isEnabled() || !qobject_cast<QLineEdit *>(box))
            continue;
        // A widget gets the focus just while its window is active, so the window is activated
        // before each move.
        window.activateWindow();
        box->setFocus(Qt::TabFocusReason);
        // Lets pending events run, so that changes made in answer to the focus are in place before
        // the names are read.
        QCoreApplication::processEvents();
        // All boxes are checked again, not just the focused one: a caption that changed must still
        // agree with the name of its box, and leaving a box may change its caption back.
        expectHeardBoxes(&window);
        if (QTest::currentTestFailed())
            return;
    }
}

void AccessibilityTest::resultsAreHeardWithTheirCaptions_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("caption");
    // Each pair is the object name of a result label and its caption as spoken, without access
    // marks or layout blanks.
    const std::pair<const char *, const char *> loanResults[] = { { "InDays", "Days in year." },
        { "PeriodicR", "Interest rate factor." }, { "NumPmtsYear", "No. of payments each year." },
        { "EndMortYear", "No. of years to final payment." },
        { "InMonthPI", "Principal+Interest payment." },
        { "AllPayments", "Total paid over life of mortgage" },
        { "TotSavd", "Total interest savings." } };
    for (const auto &[name, caption] : loanResults)
        QTest::newRow(name) << "mortgage" << name << caption;
    QTest::newRow("year amount") << "year amount"
                                 << "ResultAnt"
                                 << "Amount at end of Year";
    QTest::newRow("net worth") << "net worth"
                               << "Net"
                               << "Net Worth =";
    QTest::newRow("book value") << "record entry"
                                << "Label13"
                                << "Book Value.";
    QTest::newRow("record number") << "record entry"
                                   << "Label8"
                                   << "Record Number";
    QTest::newRow("fund count") << "record entry"
                                << "NumFunds"
                                << "Funds =";
    QTest::newRow("manager information") << "manager"
                                         << "InfoBox"
                                         << "Information";
}

void AccessibilityTest::resultsAreHeardWithTheirCaptions()
{
    QFETCH(QString, screen);
    QFETCH(QString, result);
    QFETCH(QString, caption);
    ScreenParts parts;
    parts.restart();
    parts.state.inputValues.assign(10, Money());
    parts.state.ledger.ledger = twoFunds();
    QWidget window;
    window.resize(960, 646);
    const ScreenContext context { parts.state, parts.user, parts.host };
    // Owns the form for "year amount" alone. The other screens are children of window, which
    // deletes them.
    std::unique_ptr<QWidget> form;
    QWidget *shown = nullptr;
    if (screen == QLatin1String("year amount")) {
        form = std::make_unique<YearSaveCalc>(
            parts.state, parts.user, [](Money) {}, &window);
        shown = form.get();
    } else if (screen == QLatin1String("record entry")) {
        shown = new FundRecordEntry(context, &window);
    } else {
        // "mortgage" opens the Canadian screen. Any name not listed here falls through to the
        // manager, so a new row in the data needs a branch of its own.
        const ScreenId id = screen == QLatin1String("mortgage") ? ScreenId::Canadian
            : screen == QLatin1String("net worth")              ? ScreenId::NetWorth
                                                                : ScreenId::Manager;
        setModeForScreen(id, parts.state);
        shown = screenFactory(id)(context, &window);
    }
    shown->resize(window.size());
    auto label = shown->findChild<QLabel *>(result);
    // findChild gives null if no label has this object name, so a renamed label stops the test
    // here.
    QVERIFY(label);
    const auto labels = QAccessible::queryAccessibleInterface(label)->relations(QAccessible::Label);
    // One caption for each result, as for the boxes; none or several would fail.
    QCOMPARE(labels.size(), 1);
    // The caption is itself a label, and its name may still hold marks or blanks, so it is brought
    // into spoken form before comparing.
    QCOMPARE(spokenName(labels.front().first->text(QAccessible::Name)), caption);
}

void AccessibilityTest::theMenusOfferTheirAccessKeys()
{
    QWidget window;
    window.resize(960, 646);
    auto menu = new MenuMain(&window);
    menu->resize(window.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    expectAccessKeysHeard(&window);
    ScreenParts parts;
    parts.restart();
    // The manager has a menu of its own, so it is opened in a second window and has its keys
    // checked there. everyScreenIsHeard leaves it out.
    setModeForScreen(ScreenId::Manager, parts.state);
    QWidget managerWindow;
    managerWindow.resize(960, 646);
    screenFactory(ScreenId::Manager)({ parts.state, parts.user, parts.host }, &managerWindow)
        ->resize(managerWindow.size());
    managerWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&managerWindow));
    expectAccessKeysHeard(&managerWindow);
}

void AccessibilityTest::aGridDescriptionFollowsItsRows()
{
    GridControl grid;
    grid.setTableName(QStringLiteral("Plans"));
    GridModel cells;
    cells.setRows(10);
    cells.setCols(3);
    cells.setText(0, 0, "Year");
    grid.setCells(cells);
    // The same interface is read after each change below, so the description has to follow the
    // grid and not stay as it was when first asked for.
    QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(&grid);
    QCOMPARE(heard->text(QAccessible::Name), QStringLiteral("Plans"));
    // Row 0 holds the heading and is not counted, nor are the nine blank rows under it.
    QCOMPARE(heard->text(QAccessible::Description), QStringLiteral("0 rows, 3 columns"));
    // The text goes straight into the grid's model, and refreshCell then tells the control which
    // cell changed.
    grid.cells().setText(1, 2, "7");
    grid.refreshCell(1, 2);
    QCOMPARE(heard->text(QAccessible::Description), QStringLiteral("1 row, 3 columns"));
    grid.cells().setText(4, 0, "x");
    grid.refresh();
    // Counted to the last row with text: row 4 makes it four, although rows 2 and 3 are blank.
    QCOMPARE(heard->text(QAccessible::Description), QStringLiteral("4 rows, 3 columns"));
}

void AccessibilityTest::aCaptionThatChangesRenamesItsBox()
{
    // The retirement screen's withdrawal box takes the caption of the choice.
    ScreenParts parts;
    parts.restart();
    QWidget window;
    window.resize(960, 646);
    QWidget *shown
        = screenFactory(ScreenId::Retirement)({ parts.state, parts.user, parts.host }, &window);
    shown->resize(window.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto drawn = shown->findChild<QComboBox *>(QStringLiteral("InRateDrawn"));
    // Read before the click as a copy, so it can be compared with the name afterwards.
    const QString before = QAccessible::queryAccessibleInterface(drawn)->text(QAccessible::Name);
    shown->findChild<QRadioButton *>(QStringLiteral("Option2"))->click();
    const QString after = QAccessible::queryAccessibleInterface(drawn)->text(QAccessible::Name);
    // The names are compared with each other and not with fixed words, so rewording the captions
    // does not break the test.
    QVERIFY2(before != after, qPrintable(after));
    // Being different is not enough: the new name must also equal the caption now shown, which the
    // box checks confirm.
    expectHeardBoxes(&window);
}

void AccessibilityTest::theChartIsNamedByItsHeading()
{
    ChartView chart;
    ChartSeries series;
    // The double blank is deliberate: the name below has to come out with a single one.
    series.title = "Growth of  the Investment";
    series.valueAxisTitle = "Dollars";
    series.labels = { "1", "2", "3" };
    series.values = { Money::fromInt(1), Money::fromInt(2), Money::fromInt(3) };
    chart.setSeries(series);
    QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(&chart);
    QCOMPARE(heard->role(), QAccessible::Chart);
    QCOMPARE(heard->text(QAccessible::Name), QStringLiteral("Growth of the Investment"));
    // A chart starts as a bar chart. The number is that of the values, and the unit is the title
    // of the value axis.
    QCOMPARE(
        heard->text(QAccessible::Description), QStringLiteral("Bar chart of 3 values, in Dollars"));
    // Changing the type must show in the description through the interface already held.
    chart.setType(ChartType::Pie);
    QCOMPARE(
        heard->text(QAccessible::Description), QStringLiteral("Pie chart of 3 values, in Dollars"));

    // The chart screen's chart after a calculation.
    ScreenParts parts;
    parts.restart();
    QWidget window;
    window.resize(960, 646);
    QWidget *shown
        = screenFactory(ScreenId::Savings)({ parts.state, parts.user, parts.host }, &window);
    shown->show();
    // The calculation comes first, since GraphsAll draws from the results it leaves in
    // parts.state. The kind of chart is set before GraphsAll is built, too.
    shown->findChild<QPushButton *>(QStringLiteral("SCalc"))->click();
    parts.state.chartKind = ChartKind::Savings;
    GraphsAll graphs(parts.state, parts.user);
    heard = QAccessible::queryAccessibleInterface(graphs.graph());
    QCOMPARE(heard->text(QAccessible::Name), graphs.graph()->picture().title.simplified());
    // The comparison above would also hold for two empty titles, so the name must have some text
    // as well.
    QVERIFY(!heard->text(QAccessible::Name).isEmpty());
    QVERIFY(heard->text(QAccessible::Description).contains(QStringLiteral("chart of")));
}

void AccessibilityTest::spokenNames_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    // The first row has blanks at the start and in two places inside; those at the ends go and
    // each run inside becomes one.
    QTest::newRow("layout blanks") << " Amount of  Lump Sum      Invested at Start."
                                   << "Amount of Lump Sum Invested at Start.";
    QTest::newRow("access key") << "&Type in your name"
                                << "Type in your name";
    // A doubled "&" stands for a real one and is kept as a single "&", while the lone "&" of the
    // row above is dropped.
    QTest::newRow("a real ampersand") << "Profit && Loss"
                                      << "Profit & Loss";
    QTest::newRow("line break") << "Current Price\nper Share"
                                << "Current Price per Share";
    QTest::newRow("empty") << ""
                           << "";
}

// The other checks use spokenName to work out the name they expect. Here its results are compared
// with names written out by hand, so a mistake in it cannot hide behind those checks.
void AccessibilityTest::spokenNames()
{
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QCOMPARE(spokenName(caption), name);
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
