// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GuardedApplication: the desktop program's application object. The screens
// wrap their handlers (screen_parts.h), so nothing should leave one; this is
// the last net for what still does (an event handler of a widget): the
// failure is caught where Qt delivers the event, the user sees "Wrong or
// missing entry, try again.", anything but an amount out of the money range
// is named on standard error as an internal error, and the program goes on.
//
// It also makes the keypad's decimal key type the decimal point in every box
// and grid, whatever the keyboard layout puts on it, and keeps a button
// whose screen was hidden from clicking late after its access key.

#include <QApplication>

#include <functional>

namespace tallimar::ui {

class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int &argc, char **argv);

    // Shows the message once a handler failed; without one a plain message
    // box shows it over the active window.
    void setFailureHandler(std::function<void()> handler);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void reportFailure();

    std::function<void()> onFailure_;
    bool reporting_ = false;
};

} // namespace tallimar::ui
