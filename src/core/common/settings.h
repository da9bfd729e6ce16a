// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The personal settings file Personal.tlm: one line of three comma-separated
// fields, the currency symbol and the name in double quotes and the printer
// font choice as a number, ended by CR LF, in Windows-1252.

#include "core/common/atomic_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tallimar {

struct Settings
{
    std::string currencySymbol = "$";
    int printerFontChoice = 0;
    std::string userName;
};

// What the settings form can write: a symbol of at most two characters and
// a name of at most 97.
constexpr int MaxCurrencySymbolLength = 2;
constexpr int MaxUserNameLength = 97;
// A file larger than the longest line the form can write is no settings file.
constexpr std::size_t MaxSettingsFileSize = 4096;

struct SettingsRead
{
    Settings settings;
    // False when the file was missing, not a regular file, too large, cut
    // short or held more than the settings form could have written; the
    // settings are then the defaults, all three.
    bool complete = false;
};

// Reads the file. An empty symbol becomes "$"; a font choice outside 0..3
// (the program writes only 0..3) is taken as 0.
SettingsRead readSettings(const std::filesystem::path &file);
// The same for the file's contents.
SettingsRead parseSettings(std::string_view bytes);

// The line as written, with its CR LF, in UTF-8.
std::string settingsLine(const Settings &settings);
// Replaces the file whole; on a failure the old file stays as it was.
WriteResult writeSettings(const std::filesystem::path &file, const Settings &settings);
WriteResult writeSettings(
    const std::filesystem::path &file, const Settings &settings, FileOperations &operations);

// The user's configuration folder for the program ($XDG_CONFIG_HOME or
// ~/.config, then tallimar/), or nothing when neither says where it is.
std::optional<std::filesystem::path> configurationFolder();

// The user's state folder for the program, where what it keeps between runs
// but is no setting lives (the recent files, the recovery copies), as the XDG
// base directories say: $XDG_STATE_HOME/tallimar when XDG_STATE_HOME is an
// absolute path, else ~/.local/state/tallimar; without HOME, nothing.
std::optional<std::filesystem::path> stateFolder();
std::optional<std::filesystem::path> stateFolder(const char *xdgStateHome, const char *home);

// Where Personal.tlm is read: the user's own copy in the configuration folder
// ($XDG_CONFIG_HOME or ~/.config, then tallimar/) when it exists, else the
// one beside the program. An empty programFolder (an installed program) has
// no copy beside it: the user's copy is then the only one, read where it
// would be written.
std::filesystem::path settingsReadPath(const std::filesystem::path &programFolder);
// Where it is written: the user's own copy when it exists (so that the file
// read at the next start is the one written now), else beside the program
// when that folder can be written, else in the configuration folder, which
// is then created. An empty path when there is nowhere to write it (an
// installed program and no HOME).
std::filesystem::path settingsWritePath(const std::filesystem::path &programFolder);

} // namespace tallimar
