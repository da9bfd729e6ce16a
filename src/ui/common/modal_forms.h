// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Modal forms and the screens they are shown over.
//
// A form never belongs to the screen that starts it: its owner is the outer
// window (formOwner), which outlives every screen, so nothing can delete a
// running form with its screen. While a form is open the windows behind it
// take no action (handlerBlocked; guarded drops their handlers): a key
// typed just before the form appeared, such as a quick Alt+X after the key
// that opened it, would otherwise act on the screen under the form. A screen
// unloaded while a form is open anyway is deleted only once every form is
// closed (deleteScreenLater).

class QDialog;
class QWidget;

namespace tallimar::ui {

// The owner of a form shown over `over`: the window that holds it (the outer
// window for a screen, the form itself for a form's own messages).
QWidget *formOwner(QWidget *over);

// Shows the form modally and returns its result (QDialog::exec), counted as
// an open form for deleteScreenLater.
int runForm(QDialog &form);

// Whether a modal form is open (or running, between two of its loops).
bool formOpen();

// Whether a handler of `where` must not run now: a modal form is open that
// `where` is not part of. A button clicks a moment after its access key; by
// then a form may have opened over its screen. (A button whose screen was
// put away meanwhile does not click at all: GuardedApplication.)
bool handlerBlocked(const QWidget *where);

// Hides the screen and deletes it once control is back in the event loop
// with no form open.
void deleteScreenLater(QWidget *screen);

} // namespace tallimar::ui
