// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/guarded_application.h"

#include "core/common/messages.h"
#include "core/common/money.h"

#include <QMessageBox>

#include <exception>
#include <iostream>

namespace tallimar::ui {

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

void GuardedApplication::setFailureHandler(std::function<void()> handler)
{
    onFailure_ = std::move(handler);
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const MoneyOverflow &) {
        reportFailure();
        return true;
    } catch (const std::exception &error) {
        // The screens catch their own failures; one that comes this far is a bug.
        std::cerr << "tallimar: internal error: " << error.what() << std::endl;
        reportFailure();
        return true;
    }
}

void GuardedApplication::reportFailure()
{
    // A failure while the message is being shown is not reported again.
    if (reporting_)
        return;
    reporting_ = true;
    try {
        if (onFailure_)
            onFailure_();
        else
            QMessageBox::warning(activeWindow(), QStringLiteral("Help"),
                QString::fromStdString(messageText(Message::WrongEntry)));
    } catch (const std::exception &) {
    }
    reporting_ = false;
}

} // namespace tallimar::ui
