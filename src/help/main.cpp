// SPDX-License-Identifier: GPL-3.0-or-later
// tallimar-help FILE: shows one of the program's help files (HTML) in its own
// maximized window. A bare name (Tlmuse.hlp) is looked up in the program's
// help folder, beside it in the build tree or in share/tallimar/help once
// installed.

#include "core/common/program_files.h"
#include "core/common/version.h"

#include "help/help_window.h"
#include "ui/common/display_check.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    // Answered before any window, so that no display is needed.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tallimar-help %s\n", tallimar::ProgramVersion);
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: tallimar-help FILE\n"
                    "Shows a Tallimar help file (Tlmuse.hlp, tlmdata.grs or a path) in its own\n"
                    "window. See tallimar-help(1).\n");
        return 0;
    }
    if (tallimar::ui::refuseWithoutDisplay("tallimar-help", argc, argv))
        return 1;
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        QMessageBox::warning(
            nullptr, QStringLiteral("Tallimar Help"), QStringLiteral("Usage: tallimar-help FILE"));
        return 2;
    }
    QString path = args.at(1);
    if (!path.contains(QLatin1Char('/')) && !QFileInfo::exists(path))
        path = QString::fromStdString(
            (tallimar::findProgramFiles().helpFolder / path.toStdString()).string());
    tallimar::help::HelpWindow window;
    if (!window.openFile(path)) {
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
