#pragma once
// The personal settings file Personal.tlm: one line of three comma-separated
// fields, the currency symbol and the name in double quotes and the printer
// font choice as a number, ended by CR LF, in Windows-1252.

#include <filesystem>
#include <string>

namespace tallimar {

struct Settings
{
    std::string currencySymbol = "$";
    int printerFontChoice = 0;
    std::string userName;
};

struct SettingsRead
{
    Settings settings;
    // False when the file was missing or ended before the third field; the
    // fields read before the failure are kept in settings.
    bool complete = false;
};

// Reads the file. An empty symbol becomes "$"; a font choice outside 0..3
// (the program writes only 0..3) is taken as 0.
SettingsRead readSettings(const std::filesystem::path &file);

// The line as written, with its CR LF, in UTF-8.
std::string settingsLine(const Settings &settings);
// False when the file could not be written.
bool writeSettings(const std::filesystem::path &file, const Settings &settings);

// Where Personal.tlm lives: the program's folder, or the user's configuration
// folder when the program's folder cannot be written.
std::filesystem::path settingsFilePath(const std::filesystem::path &programFolder);

} // namespace tallimar
