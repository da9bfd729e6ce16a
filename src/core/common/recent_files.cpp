// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/recent_files.h"

#include "core/common/sequential_file.h"
#include "core/common/settings.h"

#include <algorithm>
#include <system_error>

namespace tallimar {

namespace {

// Keeps the lists of recently used statements and ledgers as lines of a kind tag and a path.
// Reading goes through recentFilesOf, which takes all of a file or nothing, and then drops paths
// that no longer lead to a regular file. Noting a path reads the list, puts the path first and
// writes the whole list back. Paths are held to the same storable test on noting and on reading,
// so a noted path does not make the file read as damaged.
constexpr const char *FileName = "Recent.tlm";

const char *tagOf(DataFileKind kind)
{
    return kind == DataFileKind::Statement ? "KVW" : "KVS";
}

// Takes absolute paths only, without characters that would break the quoted text or the line. The
// 16 places held back leave room for the tag, the quotes and the comma.
bool storable(const std::string &path)
{
    return !path.empty() && path.front() == '/' && path.find_first_of("\"\r\n") == std::string::npos
        && path.size() < DefaultMaxLineLength - 16;
}

RecentFiles recentFilesOf(const SequentialFile &file)
{
    if (!file.ok())
        return {};
    RecentFiles files;
    for (const SequentialLine &line : file.lines) {
        ItemCursor items(line);
        const auto tag = items.readText();
        const auto path = items.readText();
        // One bad line empties the whole list, even when the lines before it were good.
        if (!tag || !path || !items.atEnd() || (*tag != "KVW" && *tag != "KVS") || !storable(*path))
            return {};
        std::vector<std::string> &list
            = files.of(*tag == "KVW" ? DataFileKind::Statement : DataFileKind::Ledger);
        // Repeated paths and those past the limit are skipped without counting as damage; the
        // first, newest one stays.
        if (list.size() < RecentFilesPerKind
            && std::find(list.begin(), list.end(), *path) == list.end())
            list.push_back(*path);
    }
    return files;
}

} // namespace

RecentFiles parseRecentFiles(std::string_view bytes)
{
    return recentFilesOf(parseSequentialText(bytes));
}

std::string recentFilesText(const RecentFiles &files)
{
    std::string text;
    for (DataFileKind kind : { DataFileKind::Statement, DataFileKind::Ledger })
        for (const std::string &path : files.of(kind))
            text += SequentialLineWriter().text(tagOf(kind)).text(path).line();
    return text;
}

void noteRecentFile(RecentFiles &files, DataFileKind kind, const std::string &path)
{
    if (!storable(path))
        return;
    std::vector<std::string> &list = files.of(kind);
    // Removed before it is put in front, so a known path moves up: noting C in A, B, C gives C, A,
    // B.
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    list.insert(list.begin(), path);
    if (list.size() > RecentFilesPerKind)
        list.resize(RecentFilesPerKind);
}

RecentFiles existingRecentFiles(const RecentFiles &files)
{
    RecentFiles existing;
    for (DataFileKind kind : { DataFileKind::Statement, DataFileKind::Ledger })
        for (const std::string &path : files.of(kind)) {
            // With an error code, a path that cannot be examined counts as gone instead of
            // throwing.
            std::error_code error;
            if (std::filesystem::is_regular_file(path, error))
                existing.of(kind).push_back(path);
        }
    return existing;
}

std::filesystem::path recentFilesPath()
{
    const auto folder = stateFolder();
    return folder ? *folder / FileName : std::filesystem::path();
}

std::filesystem::path oldRecentFilesPath()
{
    const auto folder = configurationFolder();
    return folder ? *folder / FileName : std::filesystem::path();
}

WriteResult moveRecentFiles(
    const std::filesystem::path &from, const std::filesystem::path &to, FileOperations &operations)
{
    std::error_code error;
    // symlink_status does not follow links, so even a link to nothing at the new place stops the
    // move.
    if (from.empty() || to.empty() || !std::filesystem::is_regular_file(from, error)
        || std::filesystem::exists(std::filesystem::symlink_status(to, error)))
        return {};
    const RecentFiles files = readRecentFiles(from);
    std::filesystem::create_directories(to.parent_path(), error);
    if (error)
        return { false, "cannot make " + to.parent_path().string() + ": " + error.message() };
    // Written before the old file is removed: if writing fails, the old list is still there.
    WriteResult written = writeFileAtomically(to.string(), recentFilesText(files), operations);
    if (written.ok && !std::filesystem::remove(from, error))
        return { false, "cannot remove " + from.string() + ": " + error.message() };
    return written;
}

RecentFiles readRecentFiles(const std::filesystem::path &file)
{
    if (file.empty())
        return {};
    return existingRecentFiles(recentFilesOf(readSequentialFile(file.string(), RecentFilesLimit)));
}

WriteResult noteRecentFileIn(const std::filesystem::path &file, DataFileKind kind,
    const std::string &path, FileOperations &operations)
{
    if (file.empty())
        return { false, "no state folder" };
    // Files gone by now are left out of what is read, so writing back drops them from the file for
    // good.
    RecentFiles files = readRecentFiles(file);
    noteRecentFile(files, kind, path);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // Only the error tells of a failure; create_directories also returns false when the folder is
    // already there.
    if (error)
        return { false, "cannot make " + file.parent_path().string() + ": " + error.message() };
    return writeFileAtomically(file.string(), recentFilesText(files), operations);
}

} // namespace tallimar
