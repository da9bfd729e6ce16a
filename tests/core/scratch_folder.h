// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files on disk for the tests: a folder of a test's own, and what a file holds.

#include "core/common/atomic_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include <stdlib.h>

namespace tallimar::testing {

// A new, empty folder under the temporary folder, named tallimar-NAME-
// and six letters of its own (the same test runs at once in the other
// locale runs of its program), removed with all it holds when it goes.
class ScratchFolder
{
public:
    explicit ScratchFolder(const std::string &name)
    {
        std::string pattern
            = std::filesystem::temp_directory_path() / ("tallimar-" + name + "-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no temporary folder for " + name);
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    const std::filesystem::path &path() const { return path_; }
    // How many files and folders it holds.
    int entries() const
    {
        return static_cast<int>(std::distance(
            std::filesystem::directory_iterator(path_), std::filesystem::directory_iterator()));
    }

private:
    std::filesystem::path path_;
};

// Lays down a file a test starts from (a statement, a lock, a damaged
// copy, another program's change) through the program's own writer.
inline void putFile(const std::filesystem::path &file, std::string_view bytes)
{
    if (!writeFileAtomically(file.string(), bytes))
        throw std::runtime_error("cannot write " + file.string());
}

// The bytes of a file; empty when it cannot be read.
inline std::string contents(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace tallimar::testing
