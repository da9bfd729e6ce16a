// SPDX-License-Identifier: GPL-3.0-or-later
// Under a dark desktop palette (Fusion with light text on dark grey) every
// screen still reads: each text the screens, their grids, the main menu and
// the forms show stands on its background with a contrast of at least 4.5:1.

#include "core/ledger/ledger_file.h"
#include "recording_interaction.h"
#include "screen_test_support.h"
#include "ui/app/menu_main.h"
#include "ui/app/screen_registry.h"
#include "ui/common/full_screen.h"
#include "ui/common/message_box.h"
#include "ui/common/question_dialogs.h"
#include "ui/ledger/fund_curr_value.h"
#include "ui/ledger/fund_record_entry.h"
#include "ui/ledger/fund_table.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTest>
#include <QTextEdit>

#include <memory>
#include <optional>

using namespace tallimar;
using namespace tallimar::ui;

namespace {

// The colour the widget's own area is filled with: its own background when
// it fills it, else its nearest filling parent's.
QColor backgroundOf(const QWidget *widget, QPalette::ColorRole role)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w == widget && role == QPalette::Base)
            return w->palette().color(QPalette::Base);
        // A label that does not fill itself inside a panel that does gets the panel's colour. A
        // top-level window ends the walk whether or not it sets autoFillBackground, because it has
        // no parent surface to show through.
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(w->backgroundRole());
    }
    return QApplication::palette().color(QPalette::Window);
}

// One text with its two colours; where holds the class, object name and, for labels and push
// buttons, the caption, so that a failed check names the widget.
struct Checked
{
    QString where;
    QColor text;
    QColor background;
};

// Each text of the window: labels and buttons of options on their
// background, push buttons' and lists' captions on their face, the text of boxes,
// lists and grids on their base.
std::vector<Checked> textsOf(QWidget *window)
{
    std::vector<Checked> out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // isVisibleTo() asks whether the widget would show along with window, so pages and
        // controls hidden on purpose are left out. Disabled widgets are skipped too, which keeps
        // the limit to text in its enabled colours.
        if (!w->isVisibleTo(window) || !w->isEnabled())
            continue;
        const QString name = QStringLiteral("%1 %2").arg(
            QLatin1String(w->metaObject()->className()), w->objectName());
        // The order of the branches matters for combo boxes: one that is not editable is drawn
        // like a button and is caught early, so only an editable one reaches the last branch and
        // is measured as Text on Base. A label with blank text matches no branch and adds nothing.
        if (auto label = qobject_cast<QLabel *>(w); label && !label->text().trimmed().isEmpty())
            out.push_back({ name + " \"" + label->text().left(30) + "\"",
                w->palette().color(QPalette::WindowText), backgroundOf(w, QPalette::Window) });
        else if (auto list = qobject_cast<QComboBox *>(w); list && !list->isEditable())
            out.push_back({ name, w->palette().color(QPalette::ButtonText),
                w->palette().color(QPalette::Button) });
        else if (auto button = qobject_cast<QPushButton *>(w))
            out.push_back({ name + " \"" + button->text() + "\"",
                w->palette().color(QPalette::ButtonText), w->palette().color(QPalette::Button) });
        else if (qobject_cast<QRadioButton *>(w))
            out.push_back({ name, w->palette().color(QPalette::WindowText),
                backgroundOf(w, QPalette::Window) });
        else if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractItemView *>(w)
            || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w)
            || qobject_cast<QComboBox *>(w))
            out.push_back(
                { name, w->palette().color(QPalette::Text), w->palette().color(QPalette::Base) });
    }
    return out;
}

} // namespace

// The palette is set once for the whole run. Each test then builds a window in a given state and
// hands it to checkReads(), which shows it, draws it and measures the colours its child widgets
// report, not the pixels drawn.
class DarkPaletteTest : public QObject
{
    Q_OBJECT

    void checkReads(QWidget *window)
    {
        // Callers pass the window unshown. A failed QVERIFY in here returns from this helper only,
        // so a test that checks several windows still goes on to the next.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Drawn once, as the user sees it.
        QVERIFY(!window->grab().isNull());
        const std::vector<Checked> texts = textsOf(window);
        // Without this, a window in which no text was found would pass, as the loop below would
        // have nothing to compare.
        QVERIFY(!texts.empty());
        // The ratio runs from 1:1 for equal colours to 21:1 for black on white. The message prints
        // it with two decimals, as in "#808080 on #ffffff, 3.95:1", which falls short of 4.5.
        for (const Checked &c : texts)
            QVERIFY2(contrastRatio(c.text, c.background) >= 4.5,
                qPrintable(QStringLiteral("%1: %2 on %3, %4:1")
                               .arg(c.where, c.text.name(), c.background.name())
                               .arg(contrastRatio(c.text, c.background), 0, 'f', 2)));
    }

private slots:
    void initTestCase()
    {
        // The style comes first because setting a style can put the application's palette back to
        // its default, which would undo the dark one.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkPalette());
    }

    void everyScreenReads_data()
    {
        QTest::addColumn<int>("screen");
        for (const auto &[name, id] : MenuScreenRows)
            QTest::newRow(name) << int(id);
    }

    void everyScreenReads()
    {
        QFETCH(int, screen);
        const auto id = static_cast<ScreenId>(screen);
        ScreenParts parts;
        parts.restart();
        setModeForScreen(id, parts.state);
        QWidget window;
        window.resize(1280, 1024);
        const ScreenFactory make = screenFactory(id);
        // A row of MenuScreenRows whose id has no factory fails here instead of in the call
        // through an empty factory.
        QVERIFY(make);
        QWidget *shown = make({ parts.state, parts.user, parts.host }, &window);
        shown->resize(window.size());
        if (auto calculator = qobject_cast<CalculatorScreen *>(shown)) {
            // With results in the grid.
            calculator->show();
            // The click comes before checkReads() collects the texts, so the grid is measured in
            // the state that follows a calculation. A calculator without a button named Calc is
            // checked as it stands.
            if (auto calculate = calculator->findChild<QPushButton *>(QStringLiteral("Calc")))
                calculate->click();
        }
        checkReads(&window);
    }

    // The Investment Manager's screens over the sample ledger: record entry,
    // the price grid and the table of all records.
    void theManagerScreensRead_data()
    {
        QTest::addColumn<QString>("screen");
        for (const char *name : { "record entry", "prices", "all records" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void theManagerScreensRead()
    {
        QFETCH(QString, screen);
        ScreenParts parts;
        parts.restart();
        std::optional<Ledger> sample = readLedgerFile(TALLIMAR_SAMPLES "/DtaSampl.KVS");
        QVERIFY(sample);
        // The sample is moved into the shared state before any screen is built, so the
        // constructors below already find its records.
        parts.state.ledger.ledger = std::move(*sample);
        QWidget window;
        window.resize(1280, 1024);
        const ScreenContext context { parts.state, parts.user, parts.host };
        QWidget *shown = nullptr;
        if (screen == QLatin1String("record entry"))
            shown = new FundRecordEntry(context, &window);
        else if (screen == QLatin1String("prices"))
            shown = new FundCurrValue(context, &window);
        else {
            // Both the mode and the selection are set before the table is constructed; context was
            // built from parts.state earlier, and the screen gets these values through it.
            parts.state.modeCode.setFundValuesShown();
            parts.state.ledger.selectedFund = AllRecordsFund;
            shown = new FundTable(context, &window);
        }
        shown->resize(window.size());
        checkReads(&window);
    }

    void theMenuAndTheFormsRead()
    {
        {
            // The inner block destroys the menu and its window before the forms are built, so each
            // is checked with no other window of this test on show.
            QWidget window;
            window.resize(1280, 1024);
            auto menu = new MenuMain(&window);
            menu->resize(window.size());
            checkReads(&window);
        }
        RecordingInteraction user;
        QWidget parent;
        parent.resize(1280, 1024);
        // The parent is never shown; each form is a window of its own, and checkReads() shows it
        // without waiting for an answer. It is hidden again before the next one appears.
        AMsgbox message(QStringLiteral("A message in its cyan box."), &parent);
        checkReads(&message);
        message.hide();
        AllYesNo question(QStringLiteral("A question?"), &parent);
        checkReads(&question);
        question.hide();
        PrinterHeaderInput header(user, &parent);
        checkReads(&header);
        header.hide();
    }
};

QTEST_MAIN(DarkPaletteTest)
#include "dark_palette_test.moc"
