#include "cli/commands.h"

namespace tallimar::cli {

const std::vector<Command> &commands()
{
    static const std::vector<Command> list = {
        { "capital", { "--capital", "--rate", "--years" }, {}, runCapital },
    };
    return list;
}

} // namespace tallimar::cli
