// tallimar-help FILE: shows one of the program's help files (HTML) in its own
// maximized window.

#include "help/help_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        QMessageBox::warning(
            nullptr, QStringLiteral("Tallimar Help"), QStringLiteral("Usage: tallimar-help FILE"));
        return 2;
    }
    tallimar::help::HelpWindow window;
    if (!window.openFile(args.at(1))) {
        QMessageBox::warning(nullptr, QStringLiteral("Tallimar Help"),
            QStringLiteral("The help file %1 could not be opened.")
                .arg(QFileInfo(args.at(1)).fileName()));
        return 1;
    }
    // Sized to the screen as well, for desktops that do not maximize windows.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    window.activateWindow();
    return app.exec();
}
