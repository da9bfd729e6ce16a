// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program: the outer window with the main menu.
//     tallimar [FILE.KVW | FILE.KVS]    opens the file's screen with it loaded
//     tallimar --version | --help

#include "core/common/messages.h"
#include "core/common/program_files.h"
#include "core/common/version.h"
#include "core/state/given_file.h"
#include "ui/app/guarded_application.h"
#include "ui/app/mdi_container.h"
#include "ui/app/program_icon.h"
#include "ui/common/accessible_names.h"
#include "ui/common/display_check.h"
#include "ui/common/focus_style.h"
#include "ui/common/fonts.h"
#include "ui/common/user_interaction.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

constexpr const char *Usage = "usage: tallimar [FILE.KVW | FILE.KVS]\n"
                              "       tallimar --version\n";

// A file that cannot be opened is named, with the reason, before any window
// shows; the main menu opens without it.
void dropUnopenable(std::optional<std::string> &given)
{
    if (!given)
        return;
    const std::optional<std::string> problem = tallimar::givenFileProblem(*given);
    if (!problem)
        return;
    std::fprintf(stderr, "tallimar: %s\n", problem->c_str());
    QMessageBox box(QMessageBox::Warning, QStringLiteral(" Tallimar"),
        QString::fromStdString(*problem), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("GivenFileProblem"));
    box.exec();
    given.reset();
}

} // namespace

int main(int argc, char *argv[])
{
    // Answered before any window, so that no display is needed.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tallimar %s\n", tallimar::ProgramVersion);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("%sOpens the Tallimar window; a statement (.KVW) or a ledger (.KVS)\n"
                        "opens on its screen. See tallimar(1).\n",
                Usage);
            return 0;
        }
    }
    if (tallimar::ui::refuseWithoutDisplay("tallimar", argc, argv))
        return 1;

    tallimar::ui::GuardedApplication app(argc, argv);
    std::setlocale(LC_TIME, "");
    // The desktop matches the window to its launcher and menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tallimar.Tallimar"));
    QApplication::setWindowIcon(tallimar::ui::programIcon());

    // A file to open, taken before the current folder moves.
    std::optional<std::string> given;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i].startsWith(QLatin1Char('-')) || given) {
            std::fprintf(stderr, "%s", Usage);
            return 2;
        }
        given = QFileInfo(args[i]).absoluteFilePath().toStdString();
    }
    tallimar::ui::installFontSubstitutes();
    tallimar::ui::installFocusRingStyle();
    tallimar::ui::installAccessibleInterfaces();

    // The settings file, the help files and the samples are found from the
    // program's folder, in the build tree and once installed.
    const QString folder = QCoreApplication::applicationDirPath();
    QDir::setCurrent(folder);

    dropUnopenable(given);

    tallimar::ui::DialogInteraction user;
    tallimar::ui::MDIContainer window(folder.toStdString(), user);
    // A calculation that fails past its own checks shows message 3 over
    // whatever the user is working in, as the screens' own refusals do.
    app.setFailureHandler([&user, &window] {
        QWidget *over = QApplication::activeModalWidget();
        if (!over)
            over = window.chartScreen() ? window.chartScreen() : window.currentScreen();
        user.showMessage(window.state(), tallimar::Message::WrongEntry, over ? over : &window);
    });
    window.start();
    window.show();
    if (given)
        QTimer::singleShot(0, &window, [&window, &given] { window.openStartFile(*given); });
    // TALLIMAR_QUIT_AFTER_MS=N: the start-up check of an installed copy. The
    // program names the folders it found on standard error and leaves N ms
    // after the main menu shows, naming the caption of the screen then shown.
    if (const char *after = std::getenv("TALLIMAR_QUIT_AFTER_MS"); after && *after) {
        const tallimar::ProgramFiles files = tallimar::findProgramFiles(folder.toStdString());
        std::fprintf(stderr, "help files: %s\nsamples: %s\n", files.helpFolder.c_str(),
            files.sampleFolder.c_str());
        QTimer::singleShot(std::atoi(after), &app, [&window] {
            std::fprintf(stderr, "caption: %s\n", window.windowTitle().toUtf8().constData());
            QCoreApplication::quit();
        });
    }
    const int status = app.exec();
    // The window goes before the application object.
    app.setFailureHandler({});
    return status;
}
