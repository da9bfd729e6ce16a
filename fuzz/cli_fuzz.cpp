// SPDX-License-Identifier: GPL-3.0-or-later
// The whole of tallimar-cli in process: any words give a result (exit 0), a
// refusal (1) or a usage error (2), never an internal error (3), a crash or a
// hang; a result alone goes to standard output, anything else is one line on
// standard error. Input: the words, one a line, as in tests/cli/cases.

#include "cli/run_cli.h"
#include "fuzz_support.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    tallimar::fuzz::Bytes bytes(data, size);
    std::vector<std::string> words;
    while (!bytes.rest().empty() && words.size() < 64)
        words.emplace_back(bytes.line());
    // Writing files is left to the tests: a fuzzed name could be any path.
    for (const std::string &word : words)
        if (word.rfind("--save", 0) == 0)
            return 0;

    std::ostringstream out;
    std::ostringstream err;
    const int status = tallimar::cli::runCli(words, out, err);
    if (status == 3)
        std::fprintf(stderr, "%s", err.str().c_str());
    FUZZ_CHECK(status >= 0 && status <= 2);
    if (status != 0) {
        FUZZ_CHECK(out.str().empty());
        const std::string message = err.str();
        FUZZ_CHECK(!message.empty() && message.find('\n') == message.size() - 1);
    }
    return 0;
}
