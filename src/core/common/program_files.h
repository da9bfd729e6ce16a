// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the programs find their own files. In the build tree the help files
// stand beside the programs and the samples in samples/ beside them; once
// installed under a prefix the programs are in PREFIX/bin and their files in
// PREFIX/share/tallimar/help and PREFIX/share/tallimar/samples. Both are found
// from the folder of the running program, so that an installed copy moved to
// another prefix (or unpacked from its package anywhere) still finds its own.

#include <filesystem>

namespace tallimar {

struct ProgramFiles
{
    // The folder of the running program.
    std::filesystem::path programFolder;
    // The folder of Tlmuse.hlp and tlmdata.grs.
    std::filesystem::path helpFolder;
    // The sample statements and ledgers; empty when there is none.
    std::filesystem::path sampleFolder;
    // Where a settings file beside the program is read and written: the
    // program's folder in the build tree or a copy of its own; empty for an
    // installed program, whose settings live only in the user's configuration
    // folder.
    std::filesystem::path settingsFolder;
    bool installed = false;
};

// The files of a program whose executable stands in programFolder.
ProgramFiles findProgramFiles(const std::filesystem::path &programFolder);
// The same for the running program.
ProgramFiles findProgramFiles();

// The folder of the running executable (the current folder when the system
// does not say).
std::filesystem::path runningProgramFolder();

} // namespace tallimar
