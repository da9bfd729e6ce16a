#include "core/common/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tallimar;

namespace {

class SettingsFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path()
            / ("tallimar-settings-"
                + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path write(const std::string &content)
    {
        const auto file = folder_ / "Personal.tlm";
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
    std::string read(const std::filesystem::path &file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path folder_;
};

} // namespace

TEST_F(SettingsFile, ReadsTheThreeFields)
{
    const SettingsRead read = readSettings(write("\"Fr\",3,\"Ann Smith\"\r\n"));
    EXPECT_TRUE(read.complete);
    EXPECT_EQ(read.settings.currencySymbol, "Fr");
    EXPECT_EQ(read.settings.printerFontChoice, 3);
    EXPECT_EQ(read.settings.userName, "Ann Smith");
}

TEST_F(SettingsFile, MissingFileGivesTheDefaults)
{
    const SettingsRead read = readSettings(folder_ / "Personal.tlm");
    EXPECT_FALSE(read.complete);
    EXPECT_EQ(read.settings.currencySymbol, "$");
    EXPECT_EQ(read.settings.printerFontChoice, 0);
    EXPECT_EQ(read.settings.userName, "");
}

TEST_F(SettingsFile, DamagedFilesNeverStopTheReader)
{
    struct Case
    {
        const char *content;
        bool complete;
        const char *symbol;
        int font;
        const char *name;
    };
    const Case cases[] = {
        { "\"$\",0,\"\"\r\n", true, "$", 0, "" }, // empty name: the label stays hidden
        { "\"\",2,\"Bo\"\r\n", true, "$", 2, "Bo" }, // empty symbol becomes "$"
        { "\"\xa3\",1\r\n", false, "£", 1, "" }, // too few fields: what was read stays
        { "\"\xa3\"\r\n", false, "£", 0, "" }, { "", false, "$", 0, "" },
        { "\"$\",7,\"Al\"\r\n", true, "$", 0, "Al" }, // font outside 0..3
        { "\"$\",-1,\"Al\"\r\n", true, "$", 0, "Al" },
        { "\"$\",x,\"Al\"\r\n", false, "$", 0, "" }, // not a number
        { " DM , 2 , Kurt \r\n", true, "DM", 2, "Kurt" }, // unquoted fields are trimmed
        { "\"$\",1,\"Al\",\"extra\"\r\n", true, "$", 1, "Al" }, // text after the third field
        { "\"$\",1,\"Al", true, "$", 1, "Al" }, // no closing quote, no line end
    };
    for (const Case &c : cases) {
        const SettingsRead read = readSettings(write(c.content));
        EXPECT_EQ(read.complete, c.complete) << c.content;
        EXPECT_EQ(read.settings.currencySymbol, c.symbol) << c.content;
        EXPECT_EQ(read.settings.printerFontChoice, c.font) << c.content;
        EXPECT_EQ(read.settings.userName, c.name) << c.content;
    }
}

TEST_F(SettingsFile, WritesOneLineInWindows1252)
{
    const auto file = folder_ / "Personal.tlm";
    ASSERT_TRUE(writeSettings(file, { "$", 2, "" }));
    EXPECT_EQ(read(file), "\"$\",2,\"\"\r\n");
    ASSERT_TRUE(writeSettings(file, { "€", 1, "José" }));
    EXPECT_EQ(read(file), "\"\x80\",1,\"Jos\xe9\"\r\n");
    const SettingsRead back = readSettings(file);
    EXPECT_EQ(back.settings.currencySymbol, "€");
    EXPECT_EQ(back.settings.userName, "José");
}

TEST_F(SettingsFile, WriteFailureIsReported)
{
    EXPECT_FALSE(writeSettings(folder_ / "no-such-folder" / "Personal.tlm", {}));
}
