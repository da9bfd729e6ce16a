#pragma once
// GuardedApplication: the desktop program's application object. A failure
// that leaves an event handler or a slot (an amount out of the money range,
// a cell outside its table) would otherwise end the program; here it is
// caught where Qt delivers the event, the user sees "Wrong or missing entry,
// try again." and the program goes on.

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
