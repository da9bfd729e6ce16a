// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's own list of recently used files, recently-used.xbel in the
// user's data folder, which file managers, file choosers and launchers of
// every desktop read: each statement or ledger opened or saved is added
// there too, under the program's name, with its MIME type, as GTK and Qt
// programs do. The list is read and written by GLib's bookmark file, so
// that every other program's entries and what they keep of them stay as
// they were; the file is read by the bounded reader and written through the
// atomic writer. A list that cannot be read or understood is left alone.

#include "core/common/atomic_file.h"

#include <filesystem>
#include <string>

namespace tallimar::ui {

// $XDG_DATA_HOME/recently-used.xbel (an absolute XDG_DATA_HOME), else
// ~/.local/share/recently-used.xbel; empty without HOME.
std::filesystem::path desktopRecentFile();
std::filesystem::path desktopRecentFile(const char *xdgDataHome, const char *home);

// The list's own bound: far beyond any list a desktop keeps.
constexpr std::size_t DesktopRecentLimit = std::size_t { 16 } << 20;

// Adds path (absolute) to the list in xbel as used now by Tallimar, with
// mimeType; the list is made when there is none.
WriteResult addDesktopRecentFile(const std::filesystem::path &xbel, const std::string &path,
    const std::string &mimeType, FileOperations &operations);

} // namespace tallimar::ui
