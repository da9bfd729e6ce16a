// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wait pointer over the whole program while a long step runs (reading
// or writing a file, drawing a printout or a chart, a long schedule): shown
// when the pointer is made, taken back when it goes out of scope, on every
// way out, or earlier by release() when a message follows the step.

#include <QCursor>
#include <QGuiApplication>

namespace tallimar::ui {

class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { release(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    // Takes the wait pointer back now; going out of scope later does nothing.
    void release()
    {
        if (shown_)
            QGuiApplication::restoreOverrideCursor();
        shown_ = false;
    }

private:
    bool shown_ = true;
};

} // namespace tallimar::ui
