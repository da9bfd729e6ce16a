// SPDX-License-Identifier: GPL-3.0-or-later
// A screen fits its labels' fonts to their boxes once per change: a label
// whose text needs a smaller font settles on it, and the screen then stands
// still instead of fitting its labels again and again. Every form shows the
// whole text of every label, above any box that lies over its lower part,
// at every window size.

#include "core/ledger/ledger.h"
#include "recording_interaction.h"
#include "ui/app/change_fnt.h"
#include "ui/common/file_info.h"
#include "ui/common/fonts.h"
#include "ui/common/full_screen.h"
#include "ui/common/message_box.h"
#include "ui/common/question_dialogs.h"
#include "ui/growth/year_save_calc.h"
#include "ui/ledger/fund_choose.h"
#include "ui/loans/loan_dialogs.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace tallimar;
using namespace tallimar::ui;

namespace {
// Counts the font changes of the widget it watches.
class FontChanges : public QObject
{
public:
    // Counts from the moment the filter is installed and is not reset by the test, so a later
    // check sees the total since then.
    int count = 0;

protected:
    // The base class returns false, so the label still gets the event after it is counted;
    // returning true would swallow it and alter the behaviour being measured.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

// Checks label fitting from two sides: that it comes to rest after a change, and that its result
// leaves the whole text readable in the program's dialogs.
class LabelFitTest : public QObject
{
    Q_OBJECT

private slots:
    // Reads the size the label settled on, then lets the event loop run idle: a fit that set off
    // another fit would show up as further font changes.
    void aShrunkLabelLeavesTheScreenStill()
    {
        FullScreen screen;
        auto *label = screen.place(new QLabel(&screen), 100, 100, 1500, 400, 12);
        label->setWordWrap(true);
        label->setText(QStringLiteral("A caption far too long for its small box at this size"));
        screen.resize(800, 600);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Handles what is still queued after the window appears, so the size read next is the
        // settled one and not one from halfway through the fitting.
        QCoreApplication::processEvents();
        const int fitted = label->font().pixelSize();

        // Installed only now, so the font changes of the first fit are left out. Declared after
        // the screen, it is destroyed first, and Qt then drops it from the label's filters.
        FontChanges changes;
        label->installEventFilter(&changes);
        // The wait runs the event loop; a plain sleep would let no repeated fit happen and the
        // check would prove nothing.
        QTest::qWait(100);
        QCOMPARE(changes.count, 0);
        QCOMPARE(label->font().pixelSize(), fitted);

        // A new text is fitted again, once.
        label->setText(QStringLiteral("Short"));
        QTest::qWait(100);
        QVERIFY(label->font().pixelSize() > fitted);
        // The count was still 0 before the new text, so it belongs to this text alone. A fit that
        // stepped through several sizes on the label itself would exceed 1.
        QVERIFY2(changes.count <= 1, qPrintable(QString::number(changes.count)));
    }

    void everyFormShowsItsLabelsWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1280x1024") << QSize(1280, 1024);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }

    // Builds each form in turn over a window of the given size and measures its labels while it is
    // shown. A failed check ends the run for that size, so later forms are then not looked at.
    void everyFormShowsItsLabelsWhole()
    {
        QFETCH(QSize, size);
        FullScreen window;
        window.resize(size);
        AppState state;
        state.settings.currencySymbol = "$";
        RecordingInteraction user;
        QTemporaryDir folder;
        Ledger ledger;
        ledger.addFund("Stock, common");
        using Make = std::function<QDialog *()>;
        // Holds functions instead of dialogs, so that a form is built only when its turn comes,
        // one at a time. They capture the locals above by reference and must not be called after
        // this method returns.
        const std::vector<std::pair<const char *, Make>> forms = {
            { "question",
                [&] {
                    return new AllYesNo(
                        QString::fromStdString(questionText(Question::FileWillBeErased)), &window);
                } },
            { "header line", [&] { return new PrinterHeaderInput(user, &window); } },
            { "Add New Fund",
                [&] {
                    // The same dialog as the entry before, but with other captions set after
                    // construction, which checks that a replaced text is fitted too.
                    auto form = new PrinterHeaderInput(user, &window);
                    form->setPrompt(QStringLiteral(" Type in the name of the fund or company."));
                    form->setAcceptCaption(QStringLiteral("&Add Fund Name"));
                    return form;
                } },
            { "insert a blank line",
                [&] { return new FundCurValInput(ValuePrompt { 12 }, user, &window); } },
            { "current price", [&] { return new FundCurValInput(ValuePrompt {}, user, &window); } },
            { "Personalize",
                [&] {
                    return new ChangeFnt(
                        state, user, (folder.path() + "/Personal.tlm").toStdString(), &window);
                } },
            { "Year",
                [&] {
                    return new YearSaveCalc(
                        state, user, [](Money) {}, &window);
                } },
            { "accelerated payments", [&] { return new MortIRFTable(state, &window); } },
            { "additional payments", [&] { return new MortPrePay(state, user, &window); } },
            { "first payment date", [&] { return new MortDateInput(state, user, &window); } },
            { "file chooser",
                [&] {
                    return new FileInfo(
                        FileKind::NetWorth, FileMode::Save, QString(), folder.path(), &window);
                } },
            { "message",
                [&] {
                    return new AMsgbox(
                        QString::fromStdString(messageText(Message::WrongEntry)), &window);
                } },
            { "fund chooser", [&] { return new FundChoose(ledger, &window); } },
        };
        for (const auto &[name, make] : forms) {
            // The window is the form's parent, yet the form is deleted here at the end of each
            // pass; Qt takes it off the parent's child list, so it is not deleted twice.
            std::unique_ptr<QDialog> form(make());
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            for (const QLabel *label : form->findChildren<QLabel *>()) {
                // Empty labels have no text to measure. Visibility is asked relative to the form,
                // so a label hidden inside it is skipped.
                if (label->text().isEmpty() || !label->isVisibleTo(form.get()))
                    continue;
                // On failure the message gives the form's name and the label's text, since the
                // data row only tells the window size.
                QVERIFY2(labelTextFits(label, labelTextRoom(label)),
                    qPrintable(
                        QStringLiteral("%1: \"%2\"").arg(QLatin1String(name), label->text())));
            }
            form->hide();
        }
    }
};

QTEST_MAIN(LabelFitTest)
#include "label_fit_test.moc"
