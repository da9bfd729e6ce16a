// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/sequential_file.h"

#include "core/common/money.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace tallimar;
using Kind = SequentialItem::Kind;

namespace {

// Checks text made of comma-separated, typed items in both directions. Parsing turns a text or a
// file into lines of items that carry a kind and a value, a cursor then takes typed values from
// one line in order, and a writer builds such a line from values. Failed parses are told apart by
// their error code, and the disk tests add a size bound and the refusal of what is no regular
// file. This helper reduces a parsed file to plain pairs, so that one comparison covers kinds,
// values and line breaks together.
std::vector<std::vector<std::pair<Kind, std::string>>> itemsOf(const SequentialFile &file)
{
    std::vector<std::vector<std::pair<Kind, std::string>>> lines;
    for (const auto &line : file.lines) {
        lines.emplace_back();
        for (const auto &item : line)
            lines.back().emplace_back(item.kind, item.value);
    }
    return lines;
}

TEST(SequentialText, ReadsTheItemKindsOfLedgerAndStatementLines)
{
    // Blanks around an item are dropped, but those inside quotes stay: " 1" in quotes is a text
    // with its blank, while the bare 1 is a number. Three commas make four empty items, a blank
    // line stays as a line without items, and the last line counts without a line end.
    const auto file = parseSequentialText("2,1,\"All Records\",\"31\"\r\n"
                                          "\"XYZ, fund.\",\" 1\"\r\n"
                                          " 1 , -12.5 ,.0001,+3, \"S\" ,#1999-03-15#\n"
                                          ",,,\r\n"
                                          "\"\",950,,\r\n"
                                          "\r\n"
                                          "7");
    ASSERT_TRUE(file.ok());
    using L = std::vector<std::pair<Kind, std::string>>;
    const std::vector<L> expected {
        { { Kind::Number, "2" }, { Kind::Number, "1" }, { Kind::Text, "All Records" },
            { Kind::Text, "31" } },
        { { Kind::Text, "XYZ, fund." }, { Kind::Text, " 1" } },
        { { Kind::Number, "1" }, { Kind::Number, "-12.5" }, { Kind::Number, ".0001" },
            { Kind::Number, "+3" }, { Kind::Text, "S" }, { Kind::Date, "1999-03-15" } },
        { { Kind::Empty, "" }, { Kind::Empty, "" }, { Kind::Empty, "" }, { Kind::Empty, "" } },
        { { Kind::Text, "" }, { Kind::Number, "950" }, { Kind::Empty, "" }, { Kind::Empty, "" } },
        {},
        { { Kind::Number, "7" } },
    };
    EXPECT_EQ(itemsOf(file), expected);
}

TEST(SequentialText, RefusesWrongFormsAsOneError)
{
    const char *const wrong[] = {
        "\"kr\",2,\"An", // a cut line
        "\"kr\"x,2", // text after the closing quote
        "#1999-03-15#x", // text after the closing "#"
        "#1999-02-30#",
        "#1999-3-15#",
        "#12/31/1998#",
        "#1999-03-15",
    };
    // A wrong form anywhere discards the whole text, so a caller gets no lines from before the
    // error.
    for (const char *text : wrong) {
        SCOPED_TRACE(text);
        const auto file = parseSequentialText(text);
        EXPECT_EQ(file.error, SequentialError::WrongFormat);
        EXPECT_TRUE(file.lines.empty());
    }
    // The 5,000 letters are past the default line limit; the second argument below raises it to
    // 6,000.
    EXPECT_EQ(parseSequentialText("\"" + std::string(5000, 'a') + "\"").error,
        SequentialError::LineTooLong);
    EXPECT_TRUE(parseSequentialText("\"" + std::string(5000, 'a') + "\"", 6000).ok());
    EXPECT_TRUE(parseSequentialText("").ok());
}

TEST(SequentialText, UnquotedItemsThatAreNoNumbersAreTexts)
{
    // The failed readNumber must leave the cursor where it is, or readText would return the
    // following item. An exponent as in 1e5 does not make a number here.
    const auto file = parseSequentialText(" DM , 1.2.3,-,.,1e5,12 34 ,$");
    ASSERT_TRUE(file.ok());
    ItemCursor items(file.lines[0]);
    for (const char *text : { "DM", "1.2.3", "-", ".", "1e5", "12 34", "$" }) {
        EXPECT_FALSE(items.readNumber()) << text;
        EXPECT_EQ(items.readText(), text);
    }
    EXPECT_TRUE(items.atEnd());
}

TEST(ItemCursor, ReadsEachKindAndStaysPutOnAnotherKind)
{
    const auto file = parseSequentialText(
        "1,10.5,-0.0001,\"B\",#1998-12-31#,,922337203685477.5807,-922337203685477.5808,"
        "922337203685477.5808,1.00001,99999999999999999999");
    ASSERT_TRUE(file.ok());
    // The order of the calls matters: a read of the wrong kind returns nothing and stays on its
    // item, and the next successful read moves past it.
    ItemCursor items(file.lines[0]);
    EXPECT_FALSE(items.readText());
    EXPECT_EQ(items.readInteger(), 1);
    EXPECT_FALSE(items.readInteger()); // 10.5 is not whole
    // Money counts in units of 0.0001, so the 10.5 that was no integer is 105000 units.
    EXPECT_EQ(items.readMoney(), Money::fromUnits(105000));
    EXPECT_EQ(items.readNumber(), -0.0001);
    EXPECT_FALSE(items.readNumber());
    EXPECT_EQ(items.readText(), "B");
    EXPECT_EQ(items.readDate(),
        std::chrono::year_month_day(
            std::chrono::year(1998), std::chrono::December, std::chrono::day(31)));
    EXPECT_FALSE(items.readMoney());
    EXPECT_TRUE(items.readEmpty());
    EXPECT_EQ(items.readMoney(), Money::fromUnits(INT64_MAX));
    EXPECT_EQ(items.readMoney(), Money::fromUnits(INT64_MIN));
    EXPECT_FALSE(items.readMoney()); // one unit past the range
    // The item that is too large for Money still reads as a plain number, which also moves the
    // cursor on.
    EXPECT_TRUE(items.readNumber());
    EXPECT_FALSE(items.readMoney()); // five decimals
    EXPECT_TRUE(items.readNumber());
    EXPECT_FALSE(items.readInteger());
    EXPECT_FALSE(items.readMoney());
    // Ten of the eleven items are taken, so none of the failed reads has consumed one.
    EXPECT_EQ(items.remaining(), 1u);
    EXPECT_TRUE(items.readNumber());
    EXPECT_TRUE(items.atEnd());
    // The end of the line is not an empty item.
    EXPECT_FALSE(items.readEmpty());
}

TEST(SequentialLineWriter, WritesPlainNumbersAndReadsBackExactly)
{
    const std::chrono::year_month_day date { std::chrono::year(1998), std::chrono::December,
        std::chrono::day(31) };
    SequentialLineWriter writer;
    writer.number(Money::fromInt(1))
        .number(Money::fromUnits(105000))
        .number(Money::fromInt(-950))
        .number(Money::fromUnits(1))
        .number(Money::fromUnits(-5))
        .number(Money::fromUnits(INT64_MIN))
        .empty()
        .text("XYZ, fund.")
        .date(date)
        .number(std::int64_t { 31 });
    const std::string line = writer.line();
    // Trailing zeros are left out: 105000 units give 10.5 and one unit gives 0.0001. The line
    // brings its own line end.
    EXPECT_EQ(line,
        "1,10.5,-950,0.0001,-0.0005,-922337203685477.5808,,\"XYZ, fund.\",#1998-12-31#,"
        "31\r\n");

    const auto file = parseSequentialText(line);
    ASSERT_TRUE(file.ok());
    ASSERT_EQ(file.lines.size(), 1u);
    ItemCursor items(file.lines[0]);
    // The cast gives the list one element type; INT64_MIN alone may be a long, and the type could
    // then not be deduced.
    for (std::int64_t units : { 10000LL, 105000LL, -9500000LL, 1LL, -5LL, (long long)INT64_MIN })
        EXPECT_EQ(items.readMoney(), Money::fromUnits(units));
    EXPECT_TRUE(items.readEmpty());
    EXPECT_EQ(items.readText(), "XYZ, fund.");
    EXPECT_EQ(items.readDate(), date);
    EXPECT_EQ(items.readInteger(), 31);
}

class SequentialFileOnDisk : public ::testing::Test
{
protected:
    std::string path(const char *name) const { return (folder_ / name).string(); }

    // Must stay declared before folder_, which is initialised from it. The folder is removed when
    // the fixture of the test goes.
    const tallimar::testing::ScratchFolder scratch_ { "sequential" };
    const std::filesystem::path folder_ = scratch_.path();
};

TEST_F(SequentialFileOnDisk, ReadsARegularFileWithinItsBound)
{
    // The unnamed stream is closed at the end of this statement, so the 33 bytes are on disk
    // before the read: within the bound of 64, past that of 10.
    std::ofstream(path("a.KVW"), std::ios::binary) << "2,1\r\n\"House\",950,\"Mortgage\",800\r\n";
    const auto file = readSequentialFile(path("a.KVW"), 64);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.lines.size(), 2u);
    EXPECT_EQ(readSequentialFile(path("a.KVW"), 10).error, SequentialError::TooLarge);
    EXPECT_EQ(readSequentialFile(path("missing"), 64).error, SequentialError::CannotOpen);
}

TEST_F(SequentialFileOnDisk, RefusesFifosDevicesAndFoldersWithoutBlocking)
{
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    // The link leads to a device that never ends, so the check must look at the target and not at
    // the link.
    std::filesystem::create_symlink("/dev/zero", path("zero"));
    EXPECT_EQ(readSequentialFile(path("fifo"), 4096).error, SequentialError::NotRegularFile);
    EXPECT_EQ(readSequentialFile(path("zero"), 4096).error, SequentialError::NotRegularFile);
    EXPECT_EQ(readSequentialFile("/dev/null", 4096).error, SequentialError::NotRegularFile);
    EXPECT_EQ(readSequentialFile(folder_.string(), 4096).error, SequentialError::NotRegularFile);
}

} // namespace
