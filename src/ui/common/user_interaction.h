#pragma once
// How the screens talk to the user: catalogue messages, the beep, and (as
// they are built) the question and input dialogs and the printer. The real
// implementation shows the program's own dialogs; tests answer through a
// recording implementation without any modal loop.

#include "core/common/app_state.h"

#include <QString>

class QWidget;

namespace tallimar::ui {

class UserInteraction
{
public:
    virtual ~UserInteraction() = default;

    // Sets MessageCode and shows the message box modally over parent.
    virtual void showMessage(AppState &state, int code, QWidget *parent) = 0;
    // The system beep for a key that a box refuses.
    virtual void beep() = 0;
};

// The desktop implementation: the message box AMsgbox and the system beep.
class DialogInteraction : public UserInteraction
{
public:
    void showMessage(AppState &state, int code, QWidget *parent) override;
    void beep() override;
};

} // namespace tallimar::ui
