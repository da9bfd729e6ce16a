// SPDX-License-Identifier: GPL-3.0-or-later
// The printed reports keep their date slot of ten characters in every
// locale: under ja_JP (whose short date 1995年03月14日 takes eleven) the
// record printout and the dated loan schedule have the same lines on each
// page, and every column after the date where it stands in the C locale.

#include "cli/run_cli.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace tallimar::cli;
namespace fs = std::filesystem;

namespace {

std::string report(const std::vector<std::string> &args, const char *locale)
{
    const std::string old = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, locale))
        return {};
    std::ostringstream out, err;
    const int status = runCli(args, out, err);
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ(status, 0) << err.str();
    return out.str();
}

// The pages of a text printout, each as its lines.
std::vector<std::vector<std::string>> pagesOf(const std::string &text)
{
    std::vector<std::vector<std::string>> pages(1);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '\f') {
            pages.emplace_back();
            line.erase(0, 1);
        }
        pages.back().push_back(line);
    }
    return pages;
}

// The line from its character (code point) number `from` on.
std::string fromCharacter(const std::string &line, std::size_t from)
{
    std::size_t at = 0, count = 0;
    while (at < line.size() && count < from) {
        ++at;
        while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80)
            ++at;
        ++count;
    }
    return line.substr(at);
}

class PrintedDates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("LOCPATH", TALLIMAR_LOCPATH, 1);
        const std::string old = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, "ja_JP.UTF-8"))
            GTEST_SKIP() << "the ja_JP.UTF-8 test locale is missing";
        std::setlocale(LC_ALL, old.c_str());
        ledger_
            = fs::temp_directory_path() / ("tallimar-dates-" + std::to_string(::getpid()) + ".KVS");
        std::ofstream out(ledger_, std::ios::binary);
        out << "300,1,\"All Records\",\"31\"\r\n\"XYZ fund\",\" 1\"\r\n";
        for (int i = 0; i < 300; ++i) {
            char line[80];
            std::snprintf(line, sizeof line, "1,10,1,0,0,10,\"B\",#%04d-%02d-14#\r\n",
                1990 + i / 12, i % 12 + 1);
            out << line;
        }
    }
    void TearDown() override { fs::remove(ledger_); }

    // The report under ja_JP against the same report under C: the same pages
    // of the same lines, alike from the column after the date slot on, and
    // the date itself within its slot.
    void expectSameLayout(const std::vector<std::string> &args, std::size_t afterSlot)
    {
        const auto c = pagesOf(report(args, "C"));
        const auto japanese = pagesOf(report(args, "ja_JP.UTF-8"));
        ASSERT_EQ(japanese.size(), c.size());
        ASSERT_GT(c.size(), 2u);
        int dated = 0;
        for (std::size_t p = 0; p < c.size(); ++p) {
            ASSERT_EQ(japanese[p].size(), c[p].size()) << "page " << p + 1;
            for (std::size_t l = 0; l < c[p].size(); ++l) {
                SCOPED_TRACE(japanese[p][l]);
                EXPECT_EQ(
                    fromCharacter(japanese[p][l], afterSlot), fromCharacter(c[p][l], afterSlot));
                dated += japanese[p][l].find("-03-14") != std::string::npos;
            }
        }
        EXPECT_GT(dated, 10);
    }

    fs::path ledger_;
};

TEST_F(PrintedDates, RecordPrintoutKeepsItsLayoutUnderJapanese)
{
    // The date stands at column 14 in a slot of ten.
    expectSameLayout({ "ledger", ledger_.string(), "--fund", "1", "--format", "report" }, 23);
}

TEST_F(PrintedDates, DatedLoanScheduleKeepsItsLayoutUnderJapanese)
{
    // The payment date stands at column 2 in a slot of ten.
    expectSameLayout(
        { "loan", "--principal", "200000", "--rate", "6.5", "--term", "30", "--frequency",
            "Monthly", "--view", "all", "--first-date", "1995-03-14", "--format", "report" },
        11);
}

} // namespace
