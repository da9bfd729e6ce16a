// The desktop program: the outer window with the main menu.

#include "ui/app/mdi_container.h"
#include "ui/common/fonts.h"
#include "ui/common/user_interaction.h"

#include <QApplication>
#include <QDir>

#include <clocale>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    std::setlocale(LC_TIME, "");
    tallimar::ui::installFontSubstitutes();

    // The settings file and the help files are found beside the program.
    const QString folder = QCoreApplication::applicationDirPath();
    QDir::setCurrent(folder);

    tallimar::ui::DialogInteraction user;
    tallimar::ui::MDIContainer window(folder.toStdString(), user);
    window.start();
    window.show();
    return app.exec();
}
