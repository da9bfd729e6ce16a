// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a desktop program has a display to open its window on, asked
// before the application object is made: without one Qt aborts.
#pragma once

namespace tallimar::ui {

// An X or Wayland session, or a platform chosen outright (QT_QPA_PLATFORM,
// -platform).
bool hasDisplay(int argc, char *argv[]);

// Without a display: says so on standard error, naming the program, and
// answers true (the program then leaves with status 1).
bool refuseWithoutDisplay(const char *program, int argc, char *argv[]);

} // namespace tallimar::ui
