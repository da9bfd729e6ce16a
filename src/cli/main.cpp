// SPDX-License-Identifier: GPL-3.0-or-later
// tallimar-cli COMMAND [OPTIONS]: the calculators without a window.

#include "cli/run_cli.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <unistd.h>

int main(int argc, char *argv[])
{
    std::setlocale(LC_TIME, "");
    const int status = tallimar::cli::runCli(
        { argv + 1, argv + argc }, std::cout, std::cerr, isatty(STDOUT_FILENO) == 1);
    // What is still buffered must reach its file too: a full disk is an error.
    errno = 0;
    if (status == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
        std::cerr << "cannot write standard output: " << std::strerror(errno) << "\n";
        return 2;
    }
    return status;
}
