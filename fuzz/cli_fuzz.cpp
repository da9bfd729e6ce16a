// SPDX-License-Identifier: GPL-3.0-or-later
// The whole of tallimar-cli in process: any words give a result (exit 0), a
// refusal (1) or a usage error (2), never an internal error (3), a crash or a
// hang; a result alone goes to standard output, anything else is one line on
// standard error. Input: the words, one a line, as in tests/cli/cases.
//
// Saving is fuzzed in a scratch folder of the run's own: the value of --save
// is taken as a name in that folder (its last part, in safe characters), and
// a word "scratch:NAME" names a file there; scratch:in.KVS is a small ledger
// made afresh for each input. A save that reports success leaves a file that
// reads back as a ledger.

#include "cli/run_cli.h"
#include "core/ledger/ledger_file.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path &scratchFolder()
{
    // Never destroyed, so that the removal at exit can still name it.
    static const fs::path *folder = [] {
        std::string pattern = (fs::temp_directory_path() / "tallimar-fuzz-cli-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return new fs::path(pattern);
    }();
    static const bool removedAtExit = [] {
        return std::atexit([] {
            std::error_code ignored;
            fs::remove_all(*folder, ignored);
        }) == 0;
    }();
    static_cast<void>(removedAtExit);
    return *folder;
}

// A name inside the scratch folder for any word: its last part, with
// anything but letters, digits, '.', '-' and '_' dropped.
std::string scratchPath(const std::string &word)
{
    std::string name
        = word.substr(word.find_last_of('/') == std::string::npos ? 0 : word.find_last_of('/') + 1);
    std::erase_if(name, [](char c) {
        return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '.' || c == '-' || c == '_');
    });
    if (name.empty() || name == "." || name == "..")
        name = "out.KVS";
    return (scratchFolder() / name.substr(0, 64)).string();
}

void freshScratchFolder()
{
    std::error_code ignored;
    for (const auto &entry : fs::directory_iterator(scratchFolder(), ignored))
        fs::remove_all(entry.path(), ignored);
    std::ofstream(scratchFolder() / "in.KVS", std::ios::binary)
        << "2,2,\"All Records\",\"31\"\r\n\"XYZ fund\",\" 1\"\r\n\"ABC fund\",\" 2\"\r\n"
           "1,10,10,5,0,105,\"B\",#1998-12-31#\r\n2,12,5,0,0,60,\"B\",#1999-03-15#\r\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    tallimar::fuzz::Bytes bytes(data, size);
    std::vector<std::string> words;
    while (!bytes.rest().empty() && words.size() < 64)
        words.emplace_back(bytes.line());
    // Every file written lands in the scratch folder.
    std::vector<std::string> saved;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].rfind("scratch:", 0) == 0) {
            words[i] = scratchPath(words[i].substr(8));
        } else if (words[i] == "--save" && i + 1 < words.size()) {
            words[i + 1] = scratchPath(words[i + 1]);
            saved.push_back(words[++i]);
        } else if (words[i].rfind("--save", 0) == 0) {
            return 0; // no other spelling of the option may name a path
        }
    }
    freshScratchFolder();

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
    } else {
        for (const std::string &file : saved)
            FUZZ_CHECK(tallimar::readLedgerFile(file).has_value());
    }
    // Nothing but the saved files and their backups: no temporary file of
    // the writer (.NAME.PID.N.tmp) is left behind. A saved file may itself
    // be named with a dot first; its name ends at a NUL, as the system reads it.
    std::vector<std::string> savedNames;
    for (const std::string &file : saved) {
        const std::string name = fs::path(file.c_str()).filename().string();
        savedNames.push_back(name);
        savedNames.push_back(name + "~");
    }
    std::error_code ignored;
    for (const auto &entry : fs::directory_iterator(scratchFolder(), ignored)) {
        const std::string name = entry.path().filename().string();
        FUZZ_CHECK(name.rfind(".", 0) != 0
            || std::find(savedNames.begin(), savedNames.end(), name) != savedNames.end());
    }
    return 0;
}
