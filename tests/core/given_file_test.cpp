// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/given_file.h"

#include "core/networth/net_worth_file.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tallimar {
namespace {

// Puts one file after another in a scratch folder and checks that givenFileProblem returns nothing
// for a file that opens, and otherwise the path followed by the whole reason. Each row gives the
// name, the bytes and the expected words.
struct GivenCase
{
    const char *name; // the file's name in the folder; "" for the folder itself
    const char *bytes; // nullptr: the file is not made
    const char *said; // what the problem says after the path; "" when it opens
};

TEST(GivenFile, SaysWhichFileAndWhy)
{
    const GivenCase cases[] = {
        { "Home.KVW", nullptr, "" }, // written below
        { "Mine.KVS", nullptr, " does not exist." },
        { "", nullptr, " is not a file (a folder, a device or a pipe), so it cannot be opened." },
        { "Broker.ofx", "OFXHEADER:100\n",
            " is neither a net-worth statement (.KVW) nor an investment ledger (.KVS). A broker's "
            "statement is imported into a ledger with \"Import Statement...\" on the Investment "
            "Manager's menu." },
        { "notes.txt", "shopping\n",
            " is neither a net-worth statement (.KVW) nor an investment ledger (.KVS)." },
        { "Cut.KVW", "2,1\r\n\"House",
            " cannot be opened as a net-worth statement: its contents "
            "are not in that file's form." },
        { "Words.KVS", "Dear ledger,\r\n",
            " cannot be opened as an investment ledger: its "
            "contents are not in that file's form." },
    };
    testing::ScratchFolder folder("given");
    // Made before the loop by the program's own writer, because the loop writes nothing for a row
    // without bytes and the file would be missing.
    ASSERT_TRUE(writeNetWorthFile((folder.path() / "Home.KVW").string(), NetWorthSheets {}));
    for (const GivenCase &c : cases) {
        // An empty name leaves the folder's path with a separator at its end, and the expected
        // message starts with that same path.
        const std::string path = (folder.path() / c.name).string();
        if (c.bytes)
            tallimar::testing::putFile(path, c.bytes);
        const std::optional<std::string> problem = givenFileProblem(path);
        // Empty words mark the row that must open, so any problem at all is a failure.
        if (*c.said == '\0') {
            EXPECT_FALSE(problem) << path << ": " << *problem;
            continue;
        }
        ASSERT_TRUE(problem) << path;
        EXPECT_EQ(*problem, path + c.said);
    }
}

} // namespace
} // namespace tallimar
