// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line run in process, with what it writes to each stream caught.

#include "cli/run_cli.h"

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

struct CliRun
{
    int status = -1;
    std::string out;
    std::string err;
};

// What runner(out, err) returns and writes.
template <class Runner> CliRun captureRun(Runner &&runner)
{
    std::ostringstream out, err;
    CliRun r;
    r.status = runner(out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

inline CliRun run(const std::vector<std::string> &args)
{
    return captureRun([&args](std::ostream &out, std::ostream &err) {
        return tallimar::cli::runCli(args, out, err);
    });
}
