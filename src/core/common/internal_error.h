#pragma once
// InternalError: a broken invariant of the program itself (a table cell
// outside its table, a state that cannot happen), never bad input. It fails
// the tests; the desktop program shows message 3 and names it on standard
// error.

#include <stdexcept>

namespace tallimar {

class InternalError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

} // namespace tallimar
