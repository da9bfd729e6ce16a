// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the fuzz targets: the locales they run in and a reader of the
// fuzzer's bytes.

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tallimar::fuzz {

// C, a decimal-comma locale and one whose date form has multibyte
// separators. The last two come from LOCPATH (scripts/fuzz.sh and the test
// set-up make them); one that is missing is reported once and left out.
inline const std::vector<const char *> &testLocales()
{
    static const std::vector<const char *> available = [] {
        std::vector<const char *> found { "C" };
        for (const char *name : { "de_DE.UTF-8", "ja_JP.UTF-8" }) {
            if (std::setlocale(LC_ALL, name))
                found.push_back(name);
            else
                std::fprintf(stderr, "fuzz: locale %s is missing, left out\n", name);
        }
        std::setlocale(LC_ALL, "C");
        return found;
    }();
    return available;
}

// A failed property stops the run, so that libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(                                                                          \
                stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);        \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

class Bytes
{
public:
    Bytes(const std::uint8_t *data, std::size_t size)
        : rest_(reinterpret_cast<const char *>(data), size)
    {
    }

    template <typename T> T take()
    {
        T value {};
        const std::size_t n = std::min(sizeof value, rest_.size());
        std::memcpy(&value, rest_.data(), n);
        rest_.remove_prefix(n);
        return value;
    }
    // Up to the next line feed (dropped), or everything left.
    std::string_view line()
    {
        const std::size_t end = rest_.find('\n');
        const std::string_view text = rest_.substr(0, end);
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        return text;
    }
    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
};

} // namespace tallimar::fuzz
