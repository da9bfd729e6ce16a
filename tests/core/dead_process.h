// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The id of a process that has ended, for the tests of stale locks and of
// the copies left by a program that no longer runs.

#include <sys/wait.h>
#include <unistd.h>

namespace tallimar::testing {

inline long deadPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace tallimar::testing
