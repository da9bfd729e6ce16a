// tallimar-help FILE: shows one of the program's help files (HTML) in its own
// maximized window. A bare name (Tlmuse.hlp) is looked up in the program's
// help folder, beside it in the build tree or in share/tallimar/help once
// installed.

#include "core/common/program_files.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>

int main(int argc, char *argv[])
{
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(nullptr, QStringLiteral("Tallimar Help"),
            QStringLiteral("The help file %1 could not be opened.")
                .arg(QFileInfo(args.at(1)).fileName()));
        return 1;
    }
    const QString html = QString::fromUtf8(file.readAll());

    QMainWindow window;
    auto browser = new QTextBrowser(&window);
    browser->setOpenExternalLinks(false);
    browser->setSearchPaths({ QFileInfo(file).absolutePath() });
    browser->setHtml(html);
    window.setCentralWidget(browser);
    const auto title = QRegularExpression(QStringLiteral("<title>(.*?)</title>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption)
                           .match(html);
    window.setWindowTitle(
        title.hasMatch() ? title.captured(1).trimmed() : QStringLiteral("Tallimar Help"));
    // Sized to the screen as well, for desktops that do not maximize windows.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    window.activateWindow();
    return app.exec();
}
