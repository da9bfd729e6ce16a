// The desktop program: the outer window with the main menu.

#include "core/common/messages.h"
#include "core/common/program_files.h"
#include "ui/app/guarded_application.h"
#include "ui/app/mdi_container.h"
#include "ui/common/fonts.h"
#include "ui/common/user_interaction.h"

#include <QDir>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    tallimar::ui::GuardedApplication app(argc, argv);
    std::setlocale(LC_TIME, "");
    tallimar::ui::installFontSubstitutes();

    // The settings file, the help files and the samples are found from the
    // program's folder, in the build tree and once installed.
    const QString folder = QCoreApplication::applicationDirPath();
    QDir::setCurrent(folder);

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
    // TALLIMAR_QUIT_AFTER_MS=N: the start-up check of an installed copy. The
    // program names the folders it found on standard error and leaves N ms
    // after the main menu shows.
    if (const char *after = std::getenv("TALLIMAR_QUIT_AFTER_MS"); after && *after) {
        const tallimar::ProgramFiles files = tallimar::findProgramFiles(folder.toStdString());
        std::fprintf(stderr, "help files: %s\nsamples: %s\n", files.helpFolder.c_str(),
            files.sampleFolder.c_str());
        QTimer::singleShot(std::atoi(after), &app, &QCoreApplication::quit);
    }
    const int status = app.exec();
    // The window goes before the application object.
    app.setFailureHandler({});
    return status;
}
