// SPDX-License-Identifier: GPL-3.0-or-later
// The core tests take the locale of their environment, as the desktop
// program does through Qt, so that they can be run under a decimal-comma
// locale and show that no amount depends on it. CTest runs them under C and
// under the test locales.

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
