// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/guarded_application.h"

#include "core/common/messages.h"
#include "core/common/money.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>

#include <exception>
#include <iostream>
#include <optional>

namespace tallimar::ui {

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

void GuardedApplication::setFailureHandler(std::function<void()> handler)
{
    onFailure_ = std::move(handler);
}

namespace {
// The keypad's decimal key as the decimal point. A decimal-comma layout
// makes it KP_Separator, typing ",", which every amount box refuses; the
// comma key of the main block keeps its own meaning.
std::optional<QKeyEvent> asDecimalPoint(const QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return std::nullopt;
    const auto key = static_cast<const QKeyEvent *>(event);
    if (!key->modifiers().testFlag(Qt::KeypadModifier)
        || (key->key() != Qt::Key_Comma && key->key() != Qt::Key_Period)
        || (key->key() == Qt::Key_Period && key->text() == QStringLiteral(".")))
        return std::nullopt;
    return std::make_optional<QKeyEvent>(type, Qt::Key_Period, key->modifiers(),
        key->nativeScanCode(), key->nativeVirtualKey(), key->nativeModifiers(), QStringLiteral("."),
        key->isAutoRepeat(), key->count());
}
} // namespace

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    // A button clicks a tenth of a second after its access key. When its
    // screen was put away meanwhile (a screen of the manager opened over the
    // menu, the chart over its caller), the click is carried out unheard.
    if (event->type() == QEvent::Timer)
        if (auto button = qobject_cast<QAbstractButton *>(receiver);
            button && !button->isVisible()) {
            const QSignalBlocker unheard(button);
            return QApplication::notify(receiver, event);
        }
    if (std::optional<QKeyEvent> point = asDecimalPoint(event)) {
        point->setAccepted(event->isAccepted());
        const bool done = notify(receiver, &*point);
        event->setAccepted(point->isAccepted());
        return done;
    }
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
