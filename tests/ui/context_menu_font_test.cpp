// SPDX-License-Identifier: GPL-3.0-or-later
// Every context menu of the screens (the manager's menu, the net-worth
// sheets and screen, a result grid, the main menu's buttons) takes the
// program's font at its screen's scale, not the desktop's small one.

#include "screen_test_support.h"

#include "ui/app/mdi_container.h"
#include "ui/app/menu_main.h"
#include "ui/common/full_screen.h"
#include "ui/common/grid_control.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

using namespace tallimar;
using namespace tallimar::ui;

namespace {

// The font of the menu that a context-menu request to widget opens.
std::optional<QFont> menuFontOf(QWidget *widget)
{
    std::optional<QFont> font;
    // The probe is queued before the event is sent: a menu that runs its own event loop keeps
    // sendEvent() from returning, so the zero timer fires inside that loop, reads the font and
    // closes the menu to let the call finish.
    QTimer::singleShot(0, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            font = menu->font();
            menu->close();
        }
    });
    QContextMenuEvent request(
        QContextMenuEvent::Keyboard, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(widget, &request);
    // A popup shown without a loop of its own is still open here. It is closed before the queued
    // probe can see it, so font stays empty and the caller's QVERIFY(font) fails.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    return font;
}

QFont programFont(const FullScreen *screen)
{
    return scaledFont(QStringLiteral("MS Sans Serif"), 8.25, true, screen->scale());
}

} // namespace

class ContextMenuFontTest : public QObject
{
    Q_OBJECT
private slots:
    void theScreensMenusTakeTheProgramsFont_data()
    {
        // The id travels as an int and is cast back in the test, so the column needs no metatype
        // for ScreenId.
        QTest::addColumn<int>("screen");
        QTest::addColumn<bool>("onTheGrid"); // else on the screen itself
        QTest::newRow("manager menu") << int(ScreenId::Manager) << false;
        QTest::newRow("net worth") << int(ScreenId::NetWorth) << false;
        QTest::newRow("net worth sheet") << int(ScreenId::NetWorth) << true;
        QTest::newRow("capital grid") << int(ScreenId::HowMuch) << true;
    }
    void theScreensMenusTakeTheProgramsFont()
    {
        QFETCH(int, screen);
        QFETCH(bool, onTheGrid);
        // Declared before window, so the screen, a child of window, is destroyed before the state
        // it was handed.
        ScreenParts parts;
        parts.restart();
        const auto id = static_cast<ScreenId>(screen);
        setModeForScreen(id, parts.state);
        QWidget window;
        window.resize(1280, 1024);
        auto *shown = qobject_cast<FullScreen *>(
            screenFactory(id)({ parts.state, parts.user, parts.host }, &window));
        QVERIFY(shown);
        shown->resize(window.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget *target = shown;
        if (onTheGrid)
            target = shown->findChild<GridControl *>();
        // findChild() gives null when the screen has no grid, and menuFontOf() dereferences its
        // argument.
        QVERIFY(target);
        const std::optional<QFont> font = menuFontOf(target);
        QVERIFY(font);
        QCOMPARE(*font, programFont(shown));
        // pixelSize() is -1 for a font sized in points, so the first half proves a size set in
        // pixels; the second rules out a match with the desktop's own font.
        QVERIFY(font->pixelSize() > 0 && *font != QApplication::font());
    }

    void theMainMenusButtonMenuTakesIt()
    {
        // Declared first, so the folder the container works in is removed only after the window is
        // gone.
        QTemporaryDir folder;
        RecordingInteraction user;
        MDIContainer window(folder.path().toStdString(), user);
        window.resize(1280, 1024);
        window.start();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPushButton *netWorth = window.menu()->button(QStringLiteral("NetWorth"));
        const std::optional<QFont> font = menuFontOf(netWorth);
        QVERIFY(font);
        QCOMPARE(*font, programFont(window.menu()));
    }
};

QTEST_MAIN(ContextMenuFontTest)
#include "context_menu_font_test.moc"
