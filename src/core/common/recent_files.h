// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statements and ledgers opened or saved last, which the file chooser
// lists first and the main menu opens again on request: eight of each kind,
// newest first, kept in Recent.tlm in the state folder (it is state, not a
// setting; earlier versions kept it in the configuration folder, from which
// it is moved once), one line per file, its kind and its full path as quoted
// texts:
//     "KVW","/home/ann/Documents/Home.KVW"
//     "KVS","/home/ann/Documents/Funds.KVS"
// The list is a convenience: a damaged or missing file is an empty list,
// never an error, and a file that has gone is no longer listed. No Qt here.

#include "core/common/atomic_file.h"
#include "core/common/data_file_kind.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tallimar {

constexpr std::size_t RecentFilesPerKind = 8;
// A list longer than eight lines of the longest path is no list of ours.
constexpr std::size_t RecentFilesLimit = 2 * RecentFilesPerKind * 4200;

struct RecentFiles
{
    std::vector<std::string> statements; // newest first
    std::vector<std::string> ledgers;

    std::vector<std::string> &of(DataFileKind kind)
    {
        return kind == DataFileKind::Statement ? statements : ledgers;
    }
    const std::vector<std::string> &of(DataFileKind kind) const
    {
        return kind == DataFileKind::Statement ? statements : ledgers;
    }
    bool operator==(const RecentFiles &) const = default;
};

// The list in a file's bytes; empty when they are damaged.
RecentFiles parseRecentFiles(std::string_view bytes);
// The file's bytes for the list.
std::string recentFilesText(const RecentFiles &files);
// Puts path first in its kind's list (once), keeping the eight newest. A
// path the file cannot hold (a double quote, a line break) is left out.
void noteRecentFile(RecentFiles &files, DataFileKind kind, const std::string &path);
// The list without the files that are no longer there.
RecentFiles existingRecentFiles(const RecentFiles &files);

// Recent.tlm in the state folder; empty when there is none.
std::filesystem::path recentFilesPath();
// Recent.tlm in the configuration folder, where earlier versions kept it.
std::filesystem::path oldRecentFilesPath();
// Moves the list kept at from to to, once: only when to is not there yet.
// The list is written anew through the atomic writer, and from is removed
// only once it is; a missing from is nothing to do.
WriteResult moveRecentFiles(
    const std::filesystem::path &from, const std::filesystem::path &to, FileOperations &operations);
// The list kept in the file, the files that have gone left out.
RecentFiles readRecentFiles(const std::filesystem::path &file);
// Notes path in the file's list and writes it back through the atomic
// writer, making the state folder when it is missing.
WriteResult noteRecentFileIn(const std::filesystem::path &file, DataFileKind kind,
    const std::string &path, FileOperations &operations);

} // namespace tallimar
