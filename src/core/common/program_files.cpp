// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/program_files.h"

namespace tallimar {

namespace {

// Works out where the help, sample and settings folders are by testing which folders exist around
// the program's own. The call without arguments asks the system for the running executable and
// hands its folder to the one that takes a path. The installed layout is tried first and ends the
// search; otherwise everything is looked for beside the program.
bool isFolder(const std::filesystem::path &path)
{
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

} // namespace

ProgramFiles findProgramFiles(const std::filesystem::path &programFolder)
{
    ProgramFiles files;
    files.programFolder = programFolder.lexically_normal();
    // A trailing slash leaves an empty last name, so "/opt/t/bin/" becomes "/opt/t/bin"; a bare
    // root stays as it is.
    if (files.programFolder.filename().empty() && files.programFolder.has_relative_path())
        files.programFolder = files.programFolder.parent_path();
    const auto shared = (files.programFolder / ".." / "share" / "tallimar").lexically_normal();
    // The help folder alone decides; samples without it do not count as installed.
    if (isFolder(shared / "help")) {
        files.installed = true;
        files.helpFolder = shared / "help";
        if (isFolder(shared / "samples"))
            files.sampleFolder = shared / "samples";
        return files;
    }
    files.helpFolder = files.programFolder;
    if (isFolder(files.programFolder / "samples"))
        files.sampleFolder = files.programFolder / "samples";
    files.settingsFolder = files.programFolder;
    return files;
}

ProgramFiles findProgramFiles()
{
    return findProgramFiles(runningProgramFolder());
}

std::filesystem::path runningProgramFolder()
{
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return exe.parent_path();
    // Success clears error, so the test below speaks of this call and not of the failed link.
    const auto current = std::filesystem::current_path(error);
    return error ? std::filesystem::path(".") : current;
}

} // namespace tallimar
