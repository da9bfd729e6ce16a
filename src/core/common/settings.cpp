// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/settings.h"

#include "core/common/codepage.h"
#include "core/common/number_format.h"
#include "core/common/sequential_file.h"

#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace tallimar {

// Finds, reads and writes a one-line settings file, and works out the user's configuration and
// state folders from the environment. settingsReadPath and settingsWritePath both prefer the
// user's own file and differ in how they fall back. Contents pass through the sequential reader
// into fromFile, which hands back the defaults when the line does not fit. Writing goes the other
// way: settingsLine builds the line, which is converted to Windows-1252 and written atomically.
std::optional<std::filesystem::path> configurationFolder()
{
    if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tallimar";
    if (const char *home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "tallimar";
    return std::nullopt;
}

std::optional<std::filesystem::path> stateFolder()
{
    return stateFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

// An empty value fails the test for a leading slash just as a relative one does: "state" with a
// home of "/home/me" gives /home/me/.local/state/tallimar.
std::optional<std::filesystem::path> stateFolder(const char *xdgStateHome, const char *home)
{
    if (xdgStateHome && xdgStateHome[0] == '/')
        return std::filesystem::path(xdgStateHome) / "tallimar";
    if (home && home[0] == '/')
        return std::filesystem::path(home) / ".local" / "state" / "tallimar";
    return std::nullopt;
}

namespace {

constexpr const char *FileName = "Personal.tlm";

SettingsRead defaults()
{
    return {};
}

std::optional<std::filesystem::path> userSettingsFile()
{
    const auto folder = configurationFolder();
    if (!folder)
        return std::nullopt;
    std::error_code ignored;
    const auto file = *folder / FileName;
    // A link counts as there even when it leads nowhere useful: the reader
    // then refuses it and the defaults apply.
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ignored)))
        return file;
    return std::nullopt;
}

SettingsRead fromFile(const SequentialFile &file)
{
    if (!file.ok() || file.lines.empty())
        return defaults();
    // Only the first line counts; text after the third field is ignored.
    ItemCursor items(file.lines.front());
    // A read that meets another kind of item gives nothing and stays where it is, so one missing
    // or misplaced field turns the whole line into the defaults.
    const auto symbol = items.readText();
    const auto font = items.readInteger();
    const auto name = items.readText();
    if (!symbol || !font || !name)
        return defaults();
    SettingsRead read;
    read.settings.currencySymbol = cp1252ToUtf8(*symbol);
    read.settings.userName = cp1252ToUtf8(*name);
    if (characterCount(read.settings.currencySymbol) > MaxCurrencySymbolLength
        || characterCount(read.settings.userName) > MaxUserNameLength)
        return defaults();
    // A font outside 0 to 3 costs only the font: 7 becomes 0 and both texts are kept.
    read.settings.printerFontChoice = (*font >= 0 && *font <= 3) ? static_cast<int>(*font) : 0;
    if (read.settings.currencySymbol.empty())
        read.settings.currencySymbol = "$";
    read.complete = true;
    return read;
}

} // namespace

SettingsRead readSettings(const std::filesystem::path &file)
{
    return fromFile(readSequentialFile(file.string(), MaxSettingsFileSize));
}

SettingsRead parseSettings(std::string_view bytes)
{
    if (bytes.size() > MaxSettingsFileSize)
        return defaults();
    return fromFile(parseSequentialText(bytes));
}

// The fields stand in the order fromFile reads them, for example "$",2,"Home" and then CR LF.
std::string settingsLine(const Settings &settings)
{
    return "\"" + settings.currencySymbol + "\"," + std::to_string(settings.printerFontChoice)
        + ",\"" + settings.userName + "\"\r\n";
}

WriteResult writeSettings(const std::filesystem::path &file, const Settings &settings)
{
    return writeSettings(file, settings, posixFileOperations());
}

WriteResult writeSettings(
    const std::filesystem::path &file, const Settings &settings, FileOperations &operations)
{
    return writeFileAtomically(file.string(), utf8ToCp1252(settingsLine(settings)), operations);
}

std::filesystem::path settingsReadPath(const std::filesystem::path &programFolder)
{
    if (const auto user = userSettingsFile())
        return *user;
    // Without a program folder the user's path is returned even though no file is there yet; the
    // path is empty when that folder is unknown too.
    if (programFolder.empty()) {
        const auto folder = configurationFolder();
        return folder ? *folder / FileName : std::filesystem::path();
    }
    return programFolder / FileName;
}

// A file that goes to the user's folder because the program folder is not writable is found first
// by settingsReadPath from then on, ahead of the one beside the program.
std::filesystem::path settingsWritePath(const std::filesystem::path &programFolder)
{
    if (const auto user = userSettingsFile())
        return *user;
    if (!programFolder.empty() && ::access(programFolder.c_str(), W_OK) == 0)
        return programFolder / FileName;
    const auto folder = configurationFolder();
    if (!folder)
        return programFolder.empty() ? std::filesystem::path() : programFolder / FileName;
    std::error_code ignored;
    std::filesystem::create_directories(*folder, ignored);
    return *folder / FileName;
}

} // namespace tallimar
