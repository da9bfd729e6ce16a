// SPDX-License-Identifier: GPL-3.0-or-later
// A file named on the command line opens the screen of its kind: by its
// extension, else by its first line.

#include "core/common/data_file_kind.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace tallimar;

// Checks how a file's kind is found from its name, from its text and from a file on disk. The
// extension is asked first, and the content matters only when the name has none.
TEST(DataFileKind, TheExtensionDecidesInAnyLetterCase)
{
    EXPECT_EQ(dataFileKindOfName("/home/ann/Documents/Home.KVW"), DataFileKind::Statement);
    EXPECT_EQ(dataFileKindOfName("home.kvw"), DataFileKind::Statement);
    EXPECT_EQ(dataFileKindOfName("/a/Funds 2024.Kvs"), DataFileKind::Ledger);
    // Only the end of the file name counts: an extension on a folder, a trailing tilde or a name
    // without a dot gives no kind.
    EXPECT_EQ(dataFileKindOfName("/a.KVW/notes.txt"), std::nullopt);
    EXPECT_EQ(dataFileKindOfName("Home.KVW~"), std::nullopt);
    EXPECT_EQ(dataFileKindOfName("KVW"), std::nullopt);
}

TEST(DataFileKind, WithoutAnExtensionTheFirstLineDecides)
{
    struct Case
    {
        const char *start;
        std::optional<DataFileKind> kind;
    };
    // Two numbers alone make a statement; the quoted texts after them make a ledger. A missing
    // second number or a third number gives no kind.
    for (const Case &c : {
             Case { "13,8\r\n\"Family home\",385000,", DataFileKind::Statement },
             Case { "0,0\n,,,", DataFileKind::Statement },
             Case { "29,4,\"All Records\",\"31\"\r\n", DataFileKind::Ledger },
             Case { "0,0,\"All Records\",\"31\"", DataFileKind::Ledger },
             Case { "", std::nullopt },
             Case { "13,\r\n", std::nullopt },
             Case { "a,b\r\n", std::nullopt },
             Case { "1,2,3\r\n", std::nullopt },
             Case { "\"$\",0,\"Ann\"\r\n", std::nullopt },
         })
        EXPECT_EQ(dataFileKindOfText(c.start), c.kind) << c.start;

    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    // The process id keeps test runs at the same time apart.
    const std::string unnamed = folder / ("tallimar-kind-" + std::to_string(::getpid()));
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // it is read.
    std::ofstream(unnamed, std::ios::binary) << "2,1,\"All Records\",\"31\"\r\n";
    EXPECT_EQ(dataFileKindOf(unnamed), DataFileKind::Ledger);
    std::filesystem::remove(unnamed);
    EXPECT_EQ(dataFileKindOf(unnamed), std::nullopt) << "a missing file without an extension";
    EXPECT_EQ(dataFileKindOf(unnamed + ".KVW"), DataFileKind::Statement)
        << "a missing file with one still opens its screen, which says it is missing";
}
