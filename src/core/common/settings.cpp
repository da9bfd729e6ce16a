#include "core/common/settings.h"

#include "core/common/codepage.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <unistd.h>
#include <vector>

namespace tallimar {

namespace {

// Splits one line into its fields: a quoted field up to its closing quote
// (anything up to the next comma after it is dropped), an unquoted one up to
// the next comma or the line end, without blanks around it.
std::vector<std::string> splitFields(const std::string &line)
{
    std::vector<std::string> fields;
    size_t pos = 0;
    while (true) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
            ++pos;
        if (pos >= line.size() && (fields.empty() ? line.empty() : line.back() != ','))
            break;
        std::string field;
        size_t end;
        if (pos < line.size() && line[pos] == '"') {
            const auto close = line.find('"', pos + 1);
            field = line.substr(
                pos + 1, close == std::string::npos ? std::string::npos : close - pos - 1);
            end = line.find(',', close == std::string::npos ? line.size() : close);
        } else {
            end = line.find(',', pos);
            field = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            while (!field.empty() && (field.back() == ' ' || field.back() == '\t'))
                field.pop_back();
        }
        fields.push_back(field);
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    return fields;
}

std::optional<int> parseInteger(const std::string &text)
{
    if (text.empty())
        return std::nullopt;
    char *end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < -32768 || value > 32767)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

SettingsRead readSettings(const std::filesystem::path &file)
{
    SettingsRead result;
    result.settings.currencySymbol.clear();
    std::ifstream in(file, std::ios::binary);
    if (in) {
        std::string line;
        std::getline(in, line);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto fields = splitFields(cp1252ToUtf8(line));
        if (!fields.empty()) {
            result.settings.currencySymbol = fields[0];
            const auto font = fields.size() > 1 ? parseInteger(fields[1]) : std::nullopt;
            if (font) {
                result.settings.printerFontChoice = (*font >= 0 && *font <= 3) ? *font : 0;
                if (fields.size() > 2) {
                    result.settings.userName = fields[2];
                    result.complete = true;
                }
            }
        }
    }
    if (result.settings.currencySymbol.empty())
        result.settings.currencySymbol = "$";
    return result;
}

std::string settingsLine(const Settings &settings)
{
    return "\"" + settings.currencySymbol + "\"," + std::to_string(settings.printerFontChoice)
        + ",\"" + settings.userName + "\"\r\n";
}

bool writeSettings(const std::filesystem::path &file, const Settings &settings)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << utf8ToCp1252(settingsLine(settings));
    out.close();
    return !out.fail();
}

std::filesystem::path settingsFilePath(const std::filesystem::path &programFolder)
{
    const std::filesystem::path name = "Personal.tlm";
    if (::access(programFolder.c_str(), W_OK) == 0)
        return programFolder / name;
    std::filesystem::path config;
    if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        config = xdg;
    else if (const char *home = std::getenv("HOME"); home && *home)
        config = std::filesystem::path(home) / ".config";
    else
        return programFolder / name;
    config /= "tallimar";
    std::error_code ignored;
    std::filesystem::create_directories(config, ignored);
    return config / name;
}

} // namespace tallimar
