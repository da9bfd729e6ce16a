// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/modal_forms.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace tallimar::ui {

namespace {
int formsRunning = 0;
std::vector<QPointer<QWidget>> screensToDelete;

void deletePendingScreens()
{
    // deleteLater from here, outside every form's event loop, is carried out
    // by the loop this code returns to, not by a form opened later.
    std::vector<QPointer<QWidget>> screens;
    screens.swap(screensToDelete);
    for (const QPointer<QWidget> &screen : screens)
        if (screen)
            screen->deleteLater();
}
} // namespace

bool formOpen()
{
    return formsRunning > 0 || QApplication::activeModalWidget() != nullptr;
}

QWidget *formOwner(QWidget *over)
{
    return over ? over->window() : nullptr;
}

int runForm(QDialog &form)
{
    ++formsRunning;
    struct Closing
    {
        ~Closing()
        {
            if (--formsRunning == 0 && !QApplication::activeModalWidget())
                deletePendingScreens();
        }
    } closing;
    return form.exec();
}

bool handlerBlocked(const QWidget *where)
{
    if (!where)
        return false;
    const QWidget *form = QApplication::activeModalWidget();
    return form && where->window() != form;
}

void deleteScreenLater(QWidget *screen)
{
    if (!screen)
        return;
    screen->hide();
    if (!formOpen()) {
        screen->deleteLater();
        return;
    }
    screensToDelete.emplace_back(screen);
    // A form shown without a loop of its own (QDialog::open) lets the
    // screens go once it is finished.
    if (formsRunning == 0)
        if (auto form = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            QObject::connect(
                form, &QDialog::finished, form,
                [] {
                    if (!formOpen())
                        deletePendingScreens();
                },
                Qt::SingleShotConnection);
}

} // namespace tallimar::ui
