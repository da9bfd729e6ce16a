// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Switches the C library locale (all categories) and the C++ global locale
// for one test and restores both afterwards. available() is false when the
// locale is not installed on this machine.

#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>

class LocaleGuard
{
public:
    explicit LocaleGuard(const char *name)
        : oldC_(std::setlocale(LC_ALL, nullptr))
        , oldGlobal_(std::locale())
    {
        if (!std::setlocale(LC_ALL, name))
            return;
        try {
            std::locale::global(std::locale(name));
            available_ = true;
        } catch (const std::runtime_error &) {
            std::setlocale(LC_ALL, oldC_.c_str());
        }
    }
    ~LocaleGuard()
    {
        std::locale::global(oldGlobal_);
        std::setlocale(LC_ALL, oldC_.c_str());
    }
    LocaleGuard(const LocaleGuard &) = delete;
    LocaleGuard &operator=(const LocaleGuard &) = delete;

    bool available() const { return available_; }

private:
    std::string oldC_;
    std::locale oldGlobal_;
    bool available_ = false;
};
