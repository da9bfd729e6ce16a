// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/data_file_kind.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tallimar {

namespace {

// Only the characters of text are raised to upper case, so end must be passed in upper case
// already.
bool endsWithIgnoringCase(std::string_view text, std::string_view end)
{
    // The size test comes first because the iterator arithmetic would otherwise start before the
    // text.
    return text.size() >= end.size()
        && std::equal(end.begin(), end.end(), text.end() - end.size(), [](char upper, char c) {
               return std::toupper(static_cast<unsigned char>(c)) == upper;
           });
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Where a run of digits starting at from ends (from itself when none).
std::size_t digitsEnd(std::string_view text, std::size_t from)
{
    while (from < text.size() && isDigit(text[from]))
        ++from;
    return from;
}

} // namespace

std::optional<DataFileKind> dataFileKindOfName(std::string_view path)
{
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is the name.
    const std::string_view name = path.substr(path.rfind('/') + 1);
    if (endsWithIgnoringCase(name, ".KVW"))
        return DataFileKind::Statement;
    if (endsWithIgnoringCase(name, ".KVS"))
        return DataFileKind::Ledger;
    return std::nullopt;
}

std::optional<DataFileKind> dataFileKindOfText(std::string_view start)
{
    // Two whole numbers separated by a comma, then the line end or the rest
    // of a ledger's first line.
    const std::size_t first = digitsEnd(start, 0);
    // The size test guards the access to start[first] when the text is digits alone.
    if (first == 0 || first >= start.size() || start[first] != ',')
        return std::nullopt;
    const std::size_t second = digitsEnd(start, first + 1);
    if (second == first + 1)
        return std::nullopt;
    // For "12,5" and a line end, first is 2 and second is 4, so rest starts at the line end. Text
    // that stops right after the second number matches neither kind.
    const std::string_view rest = start.substr(second);
    if (rest.rfind("\r\n", 0) == 0 || rest.rfind('\n', 0) == 0)
        return DataFileKind::Statement;
    if (rest.rfind(",\"All Records\",\"31\"", 0) == 0)
        return DataFileKind::Ledger;
    return std::nullopt;
}

std::optional<DataFileKind> dataFileKindOf(const std::string &path)
{
    // A known extension decides without opening the file, so it need not exist or be readable.
    if (const auto byName = dataFileKindOfName(path))
        return byName;
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; the fstat below
    // then turns it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info;
    std::optional<DataFileKind> kind;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // One read of up to 64 bytes is judged, so a mark further on is not seen. The view carries
        // the length because the buffer has no terminator.
        char start[64];
        const ssize_t got = ::read(fd, start, sizeof start);
        if (got > 0)
            kind = dataFileKindOfText(std::string_view(start, static_cast<std::size_t>(got)));
    }
    ::close(fd);
    return kind;
}

} // namespace tallimar
