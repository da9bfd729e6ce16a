// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A broken invariant of the program itself (a table index out of range, a
// state that cannot happen): a bug, never bad input. Tests fail on it, the
// desktop program shows message 3 and names it on standard error, and
// tallimar-cli exits with status 3.

#include <stdexcept>
#include <string>

namespace tallimar {

class InternalError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

} // namespace tallimar
