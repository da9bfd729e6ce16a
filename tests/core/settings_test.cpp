// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/settings.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace tallimar;
using tallimar::testing::contents;

namespace {

class SettingsFile : public ::testing::Test
{
protected:
    std::filesystem::path write(const std::string &content)
    {
        const auto file = folder_ / "Personal.tlm";
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
    const tallimar::testing::ScratchFolder scratch_ { "settings" };
    const std::filesystem::path folder_ = scratch_.path();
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

// A file that is not whole, or holds more than the settings form can write,
// is a failed read: all three settings are the defaults.
TEST_F(SettingsFile, DamagedFilesGiveTheDefaults)
{
    struct Case
    {
        std::string content;
        bool complete;
        const char *symbol;
        int font;
        const char *name;
    };
    const Case cases[] = {
        { "\"$\",0,\"\"\r\n", true, "$", 0, "" }, // empty name: the label stays hidden
        { "\"\",2,\"Bo\"\r\n", true, "$", 2, "Bo" }, // empty symbol becomes "$"
        { "\"$\",7,\"Al\"\r\n", true, "$", 0, "Al" }, // font outside 0..3
        { "\"$\",-1,\"Al\"\r\n", true, "$", 0, "Al" },
        { " DM , 2 , Kurt \r\n", true, "DM", 2, "Kurt" }, // unquoted fields are trimmed
        { "\"$\",1,\"Al\",\"extra\"\r\n", true, "$", 1, "Al" }, // text after the third field
        { "\"kr\",2,\"Ann\"", true, "kr", 2, "Ann" }, // no line end after a whole line
        { "\"$\",1,\"" + std::string(97, 'n') + "\"\r\n", true, "$", 1, nullptr },
        // Failed reads.
        { "\"kr\",2,\"An", false, "$", 0, "" }, // a cut line: no closing quote
        { "\"\xa3\",1\r\n", false, "$", 0, "" }, // too few fields
        { "\"\xa3\"\r\n", false, "$", 0, "" },
        { "", false, "$", 0, "" },
        { "\"$\",x,\"Al\"\r\n", false, "$", 0, "" }, // not a number
        { "\"$\",1.5,\"Al\"\r\n", false, "$", 0, "" },
        { "\"kr\"x,2,\"Al\"\r\n", false, "$", 0, "" }, // text after a closing quote
        { "\"Fr.\",1,\"Al\"\r\n", false, "$", 0, "" }, // a symbol the form cannot write
        { "\"$\",1,\"" + std::string(98, 'n') + "\"\r\n", false, "$", 0, "" },
        { "\"" + std::string(10 << 20, 'x') + "\",1,\"Al\"\r\n", false, "$", 0, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.content.substr(0, 40));
        const SettingsRead read = readSettings(write(c.content));
        EXPECT_EQ(read.complete, c.complete);
        EXPECT_EQ(read.settings.currencySymbol, c.symbol);
        EXPECT_EQ(read.settings.printerFontChoice, c.font);
        if (c.name) {
            EXPECT_EQ(read.settings.userName, c.name);
        }
        const SettingsRead parsed = parseSettings(c.content);
        EXPECT_EQ(parsed.complete, read.complete);
        EXPECT_EQ(parsed.settings.userName, read.settings.userName);
    }
}

TEST_F(SettingsFile, OnlyARegularFileIsRead)
{
    const auto file = folder_ / "Personal.tlm";
    std::filesystem::create_symlink("/dev/zero", file);
    EXPECT_FALSE(readSettings(file).complete);
    std::filesystem::remove(file);
    // A FIFO with no writer: the reader must not wait for one.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    const SettingsRead read = readSettings(file);
    EXPECT_FALSE(read.complete);
    EXPECT_EQ(read.settings.currencySymbol, "$");
}

TEST_F(SettingsFile, WritesOneLineInWindows1252)
{
    const auto file = folder_ / "Personal.tlm";
    ASSERT_TRUE(writeSettings(file, { "$", 2, "" }));
    EXPECT_EQ(contents(file), "\"$\",2,\"\"\r\n");
    ASSERT_TRUE(writeSettings(file, { "€", 1, "José" }));
    EXPECT_EQ(contents(file), "\"\x80\",1,\"Jos\xe9\"\r\n");
    const SettingsRead back = readSettings(file);
    EXPECT_EQ(back.settings.currencySymbol, "€");
    EXPECT_EQ(back.settings.userName, "José");
}

TEST_F(SettingsFile, FailedWriteLeavesTheOldFile)
{
    EXPECT_FALSE(writeSettings(folder_ / "no-such-folder" / "Personal.tlm", {}));

    // The disk fills up during the write.
    class FullDisk : public FileOperations
    {
    public:
        int open(const char *path, int flags, mode_t mode) override
        {
            return real().open(path, flags, mode);
        }
        ssize_t write(int, const void *, std::size_t) override
        {
            errno = ENOSPC;
            return -1;
        }
        int fchmod(int fd, mode_t mode) override { return real().fchmod(fd, mode); }
        int fsync(int fd) override { return real().fsync(fd); }
        int close(int fd) override { return real().close(fd); }
        int rename(const char *from, const char *to) override { return real().rename(from, to); }
        int unlink(const char *path) override { return real().unlink(path); }

    private:
        static FileOperations &real() { return posixFileOperations(); }
    } fullDisk;
    const auto file = write("\"kr\",2,\"Anna\"\r\n");
    EXPECT_FALSE(writeSettings(file, { "$", 0, "Somebody else" }, fullDisk));
    EXPECT_EQ(contents(file), "\"kr\",2,\"Anna\"\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                  std::filesystem::directory_iterator()),
        1);
}

// The user's own copy is read (and written) when it exists; else the file
// beside the program.
TEST_F(SettingsFile, UserCopyComesFirst)
{
    const auto program = folder_ / "bin";
    const auto config = folder_ / "config";
    std::filesystem::create_directories(program);
    const char *old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    EXPECT_EQ(settingsReadPath(program), program / "Personal.tlm");
    EXPECT_EQ(settingsWritePath(program), program / "Personal.tlm");
    std::filesystem::create_directories(config / "tallimar");
    std::ofstream(config / "tallimar" / "Personal.tlm") << "\"kr\",1,\"Own\"\r\n";
    EXPECT_EQ(settingsReadPath(program), config / "tallimar" / "Personal.tlm");
    EXPECT_EQ(settingsWritePath(program), config / "tallimar" / "Personal.tlm");

    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

// An installed program has no copy beside it: its settings are only the
// user's, and the configuration folder is made only when they are written.
TEST_F(SettingsFile, InstalledProgramUsesOnlyTheUserCopy)
{
    const auto config = folder_ / "config";
    const char *old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    EXPECT_EQ(settingsReadPath({}), config / "tallimar" / "Personal.tlm");
    EXPECT_FALSE(std::filesystem::exists(config));
    EXPECT_EQ(settingsWritePath({}), config / "tallimar" / "Personal.tlm");
    EXPECT_TRUE(std::filesystem::is_directory(config / "tallimar"));

    const char *oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    EXPECT_TRUE(settingsWritePath({}).empty());
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);

    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}
