/*
 * Checks how the quality and antialiasing globals are read from and written to noxa.cfg in the
 * working directory. The tests prepare a file or leave it out, set the globals to known values,
 * call read_settings or write_settings, and compare the globals or the file's text. The fixture
 * changes the working directory of the whole process, so these tests cannot run in parallel
 * threads.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/system.h"

namespace {

// Runs each test in a fresh folder, since the settings live in the working
// directory, and restores the globals afterwards.
class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X's in place, so this is an array and not a pointer to a literal.
        char tmpl[] = "/tmp/noxa_settings_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        ASSERT_NE(getcwd(m_old, sizeof m_old), nullptr);
        ASSERT_EQ(chdir(m_dir.c_str()), 0);
        m_quality = quality;
        m_aa = antialiasing;
    }
    void TearDown() override
    {
        // The names are relative, so the files go before the folder is left; rmdir needs it empty.
        std::remove("noxa.cfg");
        std::remove("noxa.cfg.tmp");
        ASSERT_EQ(chdir(m_old), 0);
        rmdir(m_dir.c_str());
        quality = m_quality;
        antialiasing = m_aa;
    }
    static void write(const std::string& text)
    {
        std::ofstream("noxa.cfg") << text;
    }
    static std::string contents()
    {
        std::ifstream in("noxa.cfg");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string m_dir;
    char m_old[4096];
    int m_quality;
    bool m_aa;
};

}  // namespace

TEST_F(Settings, ReadsKeysInAnyOrder)
{
    // A missing key leaves the -1 or false set below, a key without a value reads as 0, and the
    // later of two equal keys wins.
    struct Case {
        const char* text;
        int quality;
        bool aa;
    } cases[] = {
        {"quality 2\nantialiasing 0\n", 2, false},
        {"  antialiasing 0  \n\tquality   2 \n", 2, false},
        {"antialiasing 3\n", -1, true},
        {"antialiasing -1\n", -1, false},
        {"qualityx 2\nantialiasingx 1\n", -1, false},
        {"quality 1\nquality 0\n", 0, false},
        {"quality\n", 0, false},
        {"quality 1\r\nantialiasing 1\r\n", 1, true},
        {"garbage line\n\nquality 2", 2, false},
    };
    for (const Case& c : cases) {
        quality = -1;
        antialiasing = false;
        write(c.text);
        read_settings();
        EXPECT_EQ(quality, c.quality) << c.text;
        EXPECT_EQ(antialiasing, c.aa) << c.text;
    }
}

TEST_F(Settings, MissingFileKeepsDefaultsAndCreatesNothing)
{
    quality = -1;
    antialiasing = false;
    read_settings();
    EXPECT_EQ(quality, -1);
    EXPECT_FALSE(antialiasing);
    EXPECT_NE(access("noxa.cfg", F_OK), 0);
}

TEST_F(Settings, WritesExactlyTwoLinesAndReadsThemBack)
{
    write("quality 0\nantialiasing 0\nsomething else\n");
    quality = 2;
    antialiasing = true;
    write_settings();
    EXPECT_EQ(contents(), "quality 2\nantialiasing 1\n");
    EXPECT_NE(access("noxa.cfg.tmp", F_OK), 0);
    quality = -1;
    antialiasing = false;
    read_settings();
    EXPECT_EQ(quality, 2);
    EXPECT_TRUE(antialiasing);
}

TEST_F(Settings, UnwritableFolderLeavesOldFileAlone)
{
    write("quality 1\nantialiasing 0\n");
    // noxa.cfg itself stays writable, but nothing can be created beside it. The old text survives
    // only if the new text goes to another file first.
    ASSERT_EQ(chmod(".", 0500), 0);
    quality = 2;
    write_settings();
    ASSERT_EQ(chmod(".", 0700), 0);
    if (getuid() != 0) {   // root writes anyway
        EXPECT_EQ(contents(), "quality 1\nantialiasing 0\n");
    }
    EXPECT_NE(access("noxa.cfg.tmp", F_OK), 0);
}
