// The desktop program: the outer window with the main menu.

#include "core/common/messages.h"
#include "ui/app/guarded_application.h"
#include "ui/app/mdi_container.h"
#include "ui/common/fonts.h"
#include "ui/common/user_interaction.h"

#include <QDir>

#include <clocale>

int main(int argc, char *argv[])
{
    tallimar::ui::GuardedApplication app(argc, argv);
    std::setlocale(LC_TIME, "");
    tallimar::ui::installFontSubstitutes();

    // The settings file and the help files are found beside the program.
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
    const int status = app.exec();
    // The window goes before the application object.
    app.setFailureHandler({});
    return status;
}
