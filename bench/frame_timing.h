// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen benchmarks' clock: from the user's action to the end of the
// last frame that paints its result, counted by the paints of the widgets
// that show it.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <utility>

namespace tallimar::bench {

using Clock = std::chrono::steady_clock;

// Counts the paints of the widgets `counts` picks, wherever they are, once
// installed as the application's event filter.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(std::function<bool(const QObject *)> counts)
        : counts_(std::move(counts))
    {
    }
    int count = 0;
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && counts_(object))
            ++count;
        return false;
    }

private:
    std::function<bool(const QObject *)> counts_;
};

// Delivers events until the counted widgets have painted since `before`,
// then until they stand still (no paint in the next passes of the event
// loop, the views' delayed layouts done): the seconds from start to the end
// of the last frame that painted, which shows the result whole.
inline double secondsUntilShownWhole(
    const PaintCounter &paints, int before, Clock::time_point start)
{
    for (int i = 0; paints.count == before; ++i) {
        if (i > 1000000)
            std::abort();
        QCoreApplication::processEvents();
    }
    Clock::time_point last = Clock::now();
    for (int idle = 0; idle < 50; ++idle) {
        const int painted = paints.count;
        QCoreApplication::processEvents();
        if (paints.count != painted) {
            last = Clock::now();
            idle = 0;
        }
    }
    return std::chrono::duration<double>(last - start).count();
}

} // namespace tallimar::bench
