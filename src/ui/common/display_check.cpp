// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/display_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tallimar::ui {

namespace {

// Decides from the environment and the command line whether a window could be opened, and prints
// advice when not; nothing here tries to connect to a display. A variable set to an empty string
// counts as unset.
bool isSet(const char *variable)
{
    const char *value = std::getenv(variable);
    return value && *value;
}

} // namespace

bool hasDisplay(int argc, char *argv[])
{
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM"))
        return true;
    // Starts at 1 to pass over the program name; only the option's presence counts, not the value
    // after it.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

bool refuseWithoutDisplay(const char *program, int argc, char *argv[])
{
    if (hasDisplay(argc, argv))
        return false;
    std::fprintf(stderr,
        "%s: no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
        "Start it from your desktop session, give it a display (DISPLAY=:0, ssh -X, or\n"
        "xvfb-run), or use tallimar-cli, which needs none.\n",
        program);
    return true;
}

} // namespace tallimar::ui
