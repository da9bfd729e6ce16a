// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/desktop_recent.h"

#include "core/common/sequential_file.h"

#include <glib.h>

#include <cstdlib>
#include <memory>
#include <system_error>

namespace tallimar::ui {

namespace {

// Adds one file to the desktop's shared list of recent files. The list's path comes from the
// environment; an existing list is loaded into a GLib bookmark object, the entry is added or
// updated there, and the whole list is written back. Each failure returns before the write, with
// its reason in the result.
constexpr const char *ApplicationName = "Tallimar";
// As the desktop entry starts it; %f is the file's path.
constexpr const char *ApplicationExec = "tallimar %f";

// unique_ptr calls its deleter only for a non-null pointer, so these need no null test, and the
// early returns below release what they hold.
struct BookmarksFree
{
    void operator()(GBookmarkFile *bookmarks) const { g_bookmark_file_free(bookmarks); }
};
struct GFree
{
    void operator()(gchar *text) const { g_free(text); }
};
struct ErrorFree
{
    void operator()(GError *error) const { g_error_free(error); }
};
using Bookmarks = std::unique_ptr<GBookmarkFile, BookmarksFree>;
using GText = std::unique_ptr<gchar, GFree>;
using Error = std::unique_ptr<GError, ErrorFree>;

// Takes ownership of error and frees it on return, after the message is copied into the string; a
// null error is allowed.
std::string reasonOf(GError *error)
{
    const Error owned(error);
    return owned ? owned->message : "unknown failure";
}

} // namespace

std::filesystem::path desktopRecentFile()
{
    return desktopRecentFile(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

// A relative value counts as unset: "data" with a home of "/home/u" gives
// /home/u/.local/share/recently-used.xbel.
std::filesystem::path desktopRecentFile(const char *xdgDataHome, const char *home)
{
    if (xdgDataHome && xdgDataHome[0] == '/')
        return std::filesystem::path(xdgDataHome) / "recently-used.xbel";
    if (home && home[0] == '/')
        return std::filesystem::path(home) / ".local" / "share" / "recently-used.xbel";
    return {};
}

WriteResult addDesktopRecentFile(const std::filesystem::path &xbel, const std::string &path,
    const std::string &mimeType, FileOperations &operations)
{
    if (xbel.empty())
        return { false, "no data folder" };
    const Bookmarks bookmarks(g_bookmark_file_new());
    std::error_code missing;
    // symlink_status does not follow links, so a dangling link counts as present and goes to the
    // read, not to the making of a new list.
    if (!std::filesystem::exists(std::filesystem::symlink_status(xbel, missing))) {
        std::error_code error;
        std::filesystem::create_directories(xbel.parent_path(), error);
        if (error)
            return { false, "cannot make " + xbel.parent_path().string() + ": " + error.message() };
    } else {
        const BoundedBytes read = readBoundedFile(xbel.string(), DesktopRecentLimit);
        if (read.error != SequentialError::None)
            return { false, "cannot read " + xbel.string() };
        GError *error = nullptr;
        if (!g_bookmark_file_load_from_data(
                bookmarks.get(), read.bytes.data(), read.bytes.size(), &error))
            return { false, xbel.string() + ": " + reasonOf(error) };
    }

    // GLib needs this null on entry. It is still null for g_bookmark_file_to_data, since a failed
    // conversion returns first.
    GError *error = nullptr;
    const GText uri(g_filename_to_uri(path.c_str(), nullptr, &error));
    if (!uri)
        return { false, path + ": " + reasonOf(error) };
    // Creates the entry when the list has none for this URI.
    g_bookmark_file_set_mime_type(bookmarks.get(), uri.get(), mimeType.c_str());
    // Counts the use and stamps the entry as changed and visited now.
    g_bookmark_file_add_application(bookmarks.get(), uri.get(), ApplicationName, ApplicationExec);
    GDateTime *now = g_date_time_new_now_utc();
    g_bookmark_file_set_visited_date_time(bookmarks.get(), uri.get(), now);
    g_date_time_unref(now);

    gsize length = 0;
    const GText data(g_bookmark_file_to_data(bookmarks.get(), &length, &error));
    if (!data)
        return { false, reasonOf(error) };
    return writeFileAtomically(xbel.string(), std::string_view(data.get(), length), operations);
}

} // namespace tallimar::ui
