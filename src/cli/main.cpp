// tallimar-cli COMMAND [OPTIONS]: the calculators without a window.

#include "cli/commands.h"
#include "core/common/messages.h"

#include <clocale>
#include <iostream>

int main(int argc, char *argv[])
{
    using namespace tallimar::cli;
    std::setlocale(LC_TIME, "");
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty()) {
        std::cerr << "usage: tallimar-cli COMMAND [OPTIONS]\n";
        return 2;
    }
    try {
        for (const Command &command : commands()) {
            if (words.front() != command.name)
                continue;
            const Args args({ words.begin() + 1, words.end() }, command.valueOptions,
                command.repeatable, command.flags);
            // Nothing reaches standard output unless the whole result was made.
            const std::string out = command.run(args);
            std::cout << out;
            return 0;
        }
        std::cerr << "unknown command " << words.front() << "\n";
        return 2;
    } catch (const UsageError &error) {
        std::cerr << error.what() << "\n";
        return 2;
    } catch (const Refusal &refusal) {
        std::cerr << tallimar::messageText(refusal.message) << "\n";
        return 1;
    } catch (const std::exception &) {
        // A calculation that failed past its own checks (an amount out of
        // the money range) is refused as the desktop program refuses it.
        std::cerr << tallimar::messageText(tallimar::Message::WrongEntry) << "\n";
        return 1;
    }
}
