// SPDX-License-Identifier: GPL-3.0-or-later
// The focus can be seen: on the main menu, the manager's menu and every
// screen of the menu, each button and option with the focus shows a mark
// that stands out from what is there without the focus by at least 3:1, in
// the desktop's light palette and in a dark one; and the main menu starts
// with the focus on its first button.

#include "screen_test_support.h"

#include "ui/app/mdi_container.h"
#include "ui/app/menu_main.h"
#include "ui/common/focus_style.h"
#include "ui/common/full_screen.h"
#include "ui/ledger/fund_menu.h"

#include <QApplication>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <functional>

using namespace tallimar;
using namespace tallimar::ui;

namespace {

struct FocusMark
{
    int pixels = 0; // pixels that change by at least 3:1 with the focus
    double strongest = 1; // the largest change of any pixel
};

// The control drawn with the focus and without it (the focus on another
// control), pixel by pixel.
FocusMark focusMark(QAbstractButton *control, QWidget *elsewhere)
{
    control->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QImage focused = control->grab().toImage();
    elsewhere->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QImage unfocused = control->grab().toImage();
    FocusMark mark;
    if (focused.size() != unfocused.size())
        return mark;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x) {
            const double ratio
                = contrastRatio(focused.pixelColor(x, y), unfocused.pixelColor(x, y));
            mark.strongest = std::max(mark.strongest, ratio);
            if (ratio >= 3)
                ++mark.pixels;
        }
    return mark;
}

// Every visible, enabled button and option of the window that takes the
// focus by Tab shows its focus; at least one is checked.
void expectVisibleFocus(QWidget *window)
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QList<QAbstractButton *> controls;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(window) && b->isEnabled() && (b->focusPolicy() & Qt::TabFocus))
            controls << b;
    QVERIFY(controls.size() >= 2);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        QAbstractButton *control = controls[i];
        const FocusMark mark = focusMark(control, controls[(i + 1) % controls.size()]);
        // As much as a one-pixel line all round the control, at least.
        const int outline = control->width() + control->height();
        QVERIFY2(mark.pixels >= outline,
            qPrintable(QStringLiteral("%1 \"%2\": %3 pixels at 3:1 or more (%4 wanted), "
                                      "the strongest %5:1")
                           .arg(control->objectName(), control->text())
                           .arg(mark.pixels)
                           .arg(outline)
                           .arg(mark.strongest, 0, 'f', 2)));
    }
}

} // namespace

class FocusVisibleTest : public QObject
{
    Q_OBJECT

    void checkBothPalettes(const std::function<void(QWidget *)> &build)
    {
        for (const bool dark : { false, true }) {
            QApplication::setPalette(dark ? darkPalette() : light_);
            QWidget window;
            window.resize(1280, 1024);
            build(&window);
            expectVisibleFocus(&window);
            if (QTest::currentTestFailed()) {
                qWarning() << (dark ? "in the dark palette" : "in the light palette");
                return;
            }
        }
    }

private slots:
    void initTestCase()
    {
        // The desktop's style under the program's, as the program starts it.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        installFocusRingStyle();
        light_ = QApplication::palette();
    }
    void cleanup() { QApplication::setPalette(light_); }

    void theMainMenuStartsOnItsFirstButton()
    {
        QTemporaryDir folder;
        RecordingInteraction user;
        MDIContainer window(folder.path().toStdString(), user);
        window.start();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(QApplication::focusWidget(), window.menu()->button(QStringLiteral("Savings")));
    }

    void theMenusShowTheFocus()
    {
        checkBothPalettes([](QWidget *window) {
            auto menu = new MenuMain(window);
            menu->resize(window->size());
        });
        ScreenParts parts;
        checkBothPalettes([&parts](QWidget *window) {
            parts.restart();
            auto menu = new FundMenu({ parts.state, parts.user, parts.host }, window);
            menu->resize(window->size());
        });
    }

    void everyScreenShowsTheFocus_data()
    {
        QTest::addColumn<int>("screen");
        for (const auto &[name, id] : MenuScreenRows)
            QTest::newRow(name) << int(id);
    }

    void everyScreenShowsTheFocus()
    {
        QFETCH(int, screen);
        const auto id = static_cast<ScreenId>(screen);
        ScreenParts parts;
        checkBothPalettes([&parts, id](QWidget *window) {
            parts.restart();
            setModeForScreen(id, parts.state);
            const ScreenFactory make = screenFactory(id);
            QVERIFY(make);
            QWidget *shown = make({ parts.state, parts.user, parts.host }, window);
            shown->resize(window->size());
        });
    }

private:
    QPalette light_;
};

QTEST_MAIN(FocusVisibleTest)
#include "focus_visible_test.moc"
