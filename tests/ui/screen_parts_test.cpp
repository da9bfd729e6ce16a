// SPDX-License-Identifier: GPL-3.0-or-later
// The parts a screen is assembled from: a screen with two sheets, no chart
// and a question on leaving; a menu whose screens return to it; handlers
// that no failure leaves.

#include "ui/recording_interaction.h"

#include "core/common/internal_error.h"
#include "core/common/money.h"
#include "core/common/tables.h"
#include "ui/common/full_screen.h"
#include "ui/common/grid_control.h"
#include "ui/common/quick_help_panel.h"
#include "ui/common/screen_parts.h"

#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace tallimar;
using namespace tallimar::ui;

namespace {

// Two sheets side by side, a bar without a graph button but with a button
// of its own, Quick Help over both sheets, and a question on leaving while
// something changed.
class TwoSheetScreen : public FullScreen
{
public:
    // Members are initialised in the order they are declared below, and later ones use earlier
    // ones: open is added to bar, and help takes bar's Help button. Declaring bar after either of
    // them would read it before it is constructed.
    TwoSheetScreen(const ScreenContext &context, QWidget *parent = nullptr)
        : FullScreen(parent)
        , context_(context)
        , left(placeGrid(this, { 0, 90, 4700, 5145 }))
        , right(placeGrid(this, { 4770, 90, 4695, 5145 }))
        , bar(this, ButtonRow::StandardFrame,
              { { BarButton::Exit, { 210, 6000, 1455, 325 } },
                  { BarButton::Printer, { 1890, 6000, 1230, 325 } },
                  { BarButton::Help, { 3330, 6000, 1365, 325 } },
                  { BarButton::Calculate, { 8010, 6000, 1230, 325 } } })
        , open(bar.add(QStringLiteral("&Open File"), { 4950, 6000, 1230, 325 }))
        , help(new QuickHelp(
              this, context, { 0, 1290, 9450, 4650 }, false, bar.button(BarButton::Help)))
    {
        // Both sheets are registered before the panel can open, because opening hides the covered
        // grids and closing shows them again; the Printer button is likewise disabled for as long
        // as the panel is open.
        help->covers(left);
        help->covers(right);
        help->disables(bar.button(BarButton::Printer));
        // The condition is a function, so changed is read when the user leaves and not when the
        // screen is built. The tests set it after construction.
        leaving.ask(Question::FileWillBeErased, [this] { return changed; });
        leaving.release([this] { ++released; });
        // The handler asks the panel whether it is open, not the button's caption, so a caption
        // set from elsewhere cannot turn a close into a second open.
        connect(bar.button(BarButton::Help), &QPushButton::clicked, this,
            guarded(context, this, [this] {
                if (help->isOpen())
                    help->close();
                else
                    help->open("First line\r\nSecond line");
            }));
        // Exit goes through the ExitSequence, which puts the question first; released grows by one
        // when the user really leaves and stays at 0 when the answer keeps the screen open.
        connect(bar.button(BarButton::Exit), &QPushButton::clicked, this,
            guarded(context, this, [this] { leaving.run(context_, this); }));
    }
    // Uses the same ExitSequence as the Exit button, so the question registered in the constructor
    // guards closing the program too.
    bool mayClose() override { return leaving.mayLeave(context_, this); }

    // Kept by value, as the tests pass a braced temporary that is gone once the constructor
    // returns, while the Exit handler and mayClose() need the context later.
    ScreenContext context_;
    GridControl *left;
    GridControl *right;
    ButtonRow bar;
    QPushButton *open;
    QuickHelp *help;
    ExitSequence leaving;
    bool changed = false;
    int released = 0;
};

} // namespace

class ScreenPartsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function. Tests that loop over a table also call it by
    // hand, so that counts and recorded messages of one row do not leak into the next.
    void init()
    {
        state_ = AppState();
        user_ = RecordingInteraction();
        host_ = RecordingHost();
    }

    void aScreenTakesOnlyTheButtonsItHas()
    {
        TwoSheetScreen screen({ state_, user_, host_ });
        // A button not listed for the bar is null, not hidden, so code that uses an optional
        // button has to test the pointer first.
        QVERIFY(!screen.bar.button(BarButton::Graph));
        QCOMPARE(screen.bar.button(BarButton::Exit)->text(), QStringLiteral("E&xit to Menu"));
        QCOMPARE(screen.bar.button(BarButton::Calculate)->text(), QStringLiteral("&Calculate"));
        QCOMPARE(screen.open->text(), QStringLiteral("&Open File"));
        // In twips, Help ends at 3330 + 1365 = 4695, the own button runs from 4950 to 6180 and
        // Calculate starts at 8010. The two comparisons check that this order survives the
        // conversion to pixels.
        screen.resize(948, 638);
        // Placed in twips: the own button lies between help and calculate.
        QVERIFY(screen.open->x() > screen.bar.button(BarButton::Help)->geometry().right());
        QVERIFY(screen.open->geometry().right() < screen.bar.button(BarButton::Calculate)->x());
    }

    // The open state is the part's own: a caption changed by anyone else
    // does not change it.
    void quickHelpKeepsItsOwnState()
    {
        TwoSheetScreen screen({ state_, user_, host_ });
        // Without this the isVisible() checks below would fail, since a child of a window that is
        // not shown does not count as visible.
        screen.show();
        QPushButton *helpButton = screen.bar.button(BarButton::Help);
        helpButton->click();
        QVERIFY(screen.help->isOpen());
        QVERIFY(state_.helpShown);
        QCOMPARE(helpButton->text(), QStringLiteral("Close &Help"));
        QVERIFY(screen.help->panel()->isVisible());
        QVERIFY(!screen.left->isVisible() && !screen.right->isVisible());
        QVERIFY(!screen.bar.button(BarButton::Printer)->isEnabled());
        QCOMPARE(screen.help->panel()->toPlainText(), QStringLiteral("First line\nSecond line"));

        // The caption now reads as if the panel were closed. A handler that went by the caption
        // would open it again on the next click, and the checks after the click would fail.
        helpButton->setText(QStringLiteral("Quick &Help"));
        QVERIFY(screen.help->isOpen());
        helpButton->click();
        QVERIFY(!screen.help->isOpen());
        QVERIFY(!state_.helpShown);
        QCOMPARE(helpButton->text(), QStringLiteral("Quick &Help"));
        QVERIFY(!screen.help->panel()->isVisible());
        QVERIFY(screen.left->isVisible() && screen.right->isVisible());
        QVERIFY(screen.bar.button(BarButton::Printer)->isEnabled());
    }

    // A panel that closes when the user works elsewhere: its own button
    // does not count, as the button closes it itself.
    void quickHelpClosesWhenLeft()
    {
        TwoSheetScreen screen({ state_, user_, host_ });
        screen.help->closesWhenLeft();
        screen.show();
        // Keyboard focus is given only within the active window, so hasFocus() could not hold
        // before this wait succeeds.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QPushButton *helpButton = screen.bar.button(BarButton::Help);
        helpButton->click();
        QVERIFY(screen.help->panel()->hasFocus());
        // If the panel closed on this change of focus, a real click on the button would then find
        // it closed and open it again.
        helpButton->setFocus(Qt::MouseFocusReason);
        QVERIFY(screen.help->isOpen());
        // Focus returns to the panel first, so that the next move is one from the panel to a
        // foreign button.
        screen.help->panel()->setFocus(Qt::OtherFocusReason);
        screen.open->setFocus(Qt::MouseFocusReason);
        QVERIFY(!screen.help->isOpen());
        QVERIFY(!screen.help->panel()->isVisible());
        QCOMPARE(helpButton->text(), QStringLiteral("Quick &Help"));
        QVERIFY(!state_.helpShown);
    }

    void exitAsksWhileSomethingChanged()
    {
        struct Case
        {
            const char *what;
            bool changed;
            std::vector<bool> answers;
            bool left;
        };
        // The question offers to go back and save, so "yes" (true) keeps the user on the screen
        // and "no" (false) leaves it. The first row queues no answer because no question may come.
        const Case cases[] = {
            { "nothing changed: no question", false, {}, true },
            { "yes: go back and save", true, { true }, false },
            { "no: leave", true, { false }, true },
        };
        for (const Case &c : cases) {
            init();
            TwoSheetScreen screen({ state_, user_, host_ });
            screen.changed = c.changed;
            // These values differ from what leaving sets, so the reset shows: on leaving, 4 rows
            // become 0 and Savings becomes FundValues, while on staying both are kept.
            state_.loadedFileName = "BUDGET.KVW";
            state_.chartKind = ChartKind::Savings;
            state_.tableRowCount = 4;
            user_.yesNoAnswers = c.answers;
            screen.bar.button(BarButton::Exit)->click();
            QVERIFY2(host_.returns == (c.left ? 1 : 0), c.what);
            QCOMPARE(user_.questions.size(), c.changed ? size_t(1) : size_t(0));
            if (c.changed)
                QCOMPARE(user_.questionTexts.front(),
                    std::string("BUDGET.KVW file in memory will be erased. Do you wish to go back "
                                "and save it to Disk?."));
            QCOMPARE(screen.released, c.left ? 1 : 0);
            QCOMPARE(state_.tableRowCount, c.left ? 0 : 4);
            QCOMPARE(state_.chartKind, c.left ? ChartKind::FundValues : ChartKind::Savings);
        }
        // Closing the program asks the same question.
        init();
        TwoSheetScreen screen({ state_, user_, host_ });
        screen.changed = true;
        // One answer is queued for two calls: the first takes the "yes" and refuses to close, the
        // second finds the queue empty.
        user_.yesNoAnswers = { true };
        QVERIFY(!screen.mayClose());
        QVERIFY(screen.mayClose()); // answered "no"
    }

    // A menu screen's own screens lie where it lies and come back to it.
    void subMenuScreensReturnToTheirMenu()
    {
        QWidget client;
        client.resize(948, 638);
        auto menu = new FullScreen(&client);
        menu->setGeometry(client.rect());
        client.show();
        SubMenuHost subMenu(host_, menu, QStringLiteral(" Investment Management Menu"));
        // Built without a parent; opening it through subMenu gives it the menu's parent and
        // geometry, as checked below. It gets subMenu as its host, which is what makes Exit lead
        // back to the menu.
        auto screen = new TwoSheetScreen({ state_, user_, subMenu });
        subMenu.open(screen);
        subMenu.setCaption(QStringLiteral(" Current Prices"));
        QCOMPARE(host_.caption, QStringLiteral(" Current Prices"));
        QVERIFY(!menu->isVisible());
        QCOMPARE(screen->parentWidget(), &client);
        QCOMPARE(screen->geometry(), client.rect());

        // A QPointer becomes null when its object is destroyed, so it can be tested after the
        // screen is gone, which the plain pointer cannot.
        QPointer<QWidget> gone = screen;
        screen->bar.button(BarButton::Exit)->click();
        // The outer host sees no return: the sub-menu host took it and put back its own caption
        // and menu.
        QCOMPARE(host_.returns, 0);
        QCOMPARE(host_.caption, QStringLiteral(" Investment Management Menu"));
        QVERIFY(menu->isVisible());
        QTRY_VERIFY(!gone);
    }

    // No failure leaves a guarded handler: message 3 in every case, and a
    // bug is reported as an internal error besides.
    void guardedHandlersShowMessage3()
    {
        struct Case
        {
            const char *what;
            std::function<void()> failure;
            const char *internalError; // nullptr: the user's input, no bug
        };
        // The first row adds one to the largest whole amount that fits, which is the user's input
        // and no bug. In the second, size(2, 2) gives indexes 0 to 2, hence "3 by 3", and row 3 is
        // the first one outside.
        const Case cases[] = {
            { "money out of range",
                [] { Money::fromInt(INT64_MAX / Money::Scale) + Money::fromInt(1); }, nullptr },
            { "cell outside the table",
                [] {
                    MoneyTable table;
                    table.size(2, 2);
                    table.at(3, 0) = Money();
                },
                "table cell (3, 0) outside a table of 3 by 3" },
            { "broken invariant", [] { throw InternalError("no sheet"); }, "no sheet" },
            { "any other exception", [] { static_cast<void>(std::stoi("99999999999999")); },
                "stoi" },
        };
        for (const Case &c : cases) {
            init();
            // Three of the four rows report an internal error on purpose, so the recorder must not
            // fail the test for it.
            user_.failOnInternalError = false;
            QPushButton button;
            int clicks = 0;
            connect(&button, &QPushButton::clicked, &button, guarded(state_, user_, &button, [&] {
                // The count goes up before the failure and only the first click fails. The second
                // click thus shows that the connection still works and adds no further message.
                if (++clicks == 1)
                    c.failure();
            }));
            button.click();
            QCOMPARE(user_.messages, std::vector<Message> { Message::WrongEntry });
            QVERIFY(state_.messageCode == Message::WrongEntry);
            QCOMPARE(user_.internalErrors.size(), size_t(c.internalError ? 1 : 0));
            if (c.internalError)
                QCOMPARE(QString::fromStdString(user_.internalErrors.front()),
                    QString::fromLatin1(c.internalError));
            button.click(); // the next click works again
            QCOMPARE(clicks, 2);
            QCOMPARE(user_.messages.size(), size_t(1));
        }
    }

    // A guarded handler takes as many of the signal's arguments as it wants.
    void guardedHandlersTakeTheSignalsArguments()
    {
        // A new spin box holds 0 and allows 0 to 99, so setting 7 is one change and emits
        // valueChanged once.
        QSpinBox box;
        int seen = 0, calls = 0;
        connect(&box, &QSpinBox::valueChanged, &box,
            guarded(state_, user_, &box, [&](int value) { seen = value; }));
        connect(
            &box, &QSpinBox::valueChanged, &box, guarded(state_, user_, &box, [&] { ++calls; }));
        box.setValue(7);
        QCOMPARE(seen, 7);
        QCOMPARE(calls, 1);
    }

private:
    AppState state_;
    RecordingInteraction user_;
    RecordingHost host_;
};

// Supplies main() with a QApplication, which widgets need. The .moc include that follows is
// required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ScreenPartsTest)
#include "screen_parts_test.moc"
