/*
 * Checks how a pack is read and written. A pack is a text index, opened by a POKE line and closed
 * by a JMP line, followed by the entries' bytes in index order. The tests write packs as literal
 * text or build them with helpers, make one current with open_pack or open_test_pack, and then
 * read entries by name through PackFile, so the pack has to be opened before any entry. The writer
 * is checked by reading its output back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/pack_writer.h"
#include "platform/system.h"
#include "support/test_pack.h"

namespace {

// chunk must not exceed the 256 bytes of buf. A read of 0 bytes marks the end of the entry.
std::string read_all(const char* name, size_t chunk = 100)
{
    PackFile f;
    f.open(name);
    std::string out;
    char buf[256];
    size_t n;
    while ((n = f.read(buf, chunk)) > 0)
        out.append(buf, n);
    return out;
}

// Returns "" when the pack opens. The message is cut to 17 characters, the length of "Invalid pack
// file", so text after that does not matter.
std::string open_error(const std::string& contents)
{
    std::string path = write_temp_file(contents, ".dat");
    try {
        open_pack(path.c_str());
    } catch (const std::runtime_error& e) {
        std::remove(path.c_str());
        return std::string(e.what()).substr(0, 17);
    }
    std::remove(path.c_str());
    return "";
}

}  // namespace

TEST(Pack, MagicLineForms)
{
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"POKE 59458,62\nJMP FFFF:0000\n", true},
        {"   POKE 59458,62\r\nJMP FFFF:0000\r\n", true},
        {"\tPOKE 59458,62 trailing words\nJMP FFFF:0000\n", true},
        {"POKE 59458,62x\nJMP FFFF:0000\n", false},
        {"POKE 59458,6\nJMP FFFF:0000\n", false},
        {"poke 59458,62\nJMP FFFF:0000\n", false},
        {"", false},
    };
    for (const Case& c : cases) {
        std::string err = open_error(c.text);
        if (c.ok)
            EXPECT_EQ(err, "") << c.text;
        else
            EXPECT_EQ(err, "Invalid pack file") << c.text;
    }
}

TEST(Pack, MissingFileAndEmptyIndex)
{
    try {
        open_pack("/nonexistent/noxa.dat");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can not open /nonexistent/noxa.dat");
    }
    open_test_pack({});
    PackFile f;
    try {
        f.open("anything");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can not find anything");
    }
}

TEST(Pack, EntriesLieBackToBack)
{
    open_test_pack({{"a", "abc"}, {"b", "defgh"}});
    EXPECT_EQ(read_all("a"), "abc");
    PackFile b;
    b.open("b");
    char buf[100];
    EXPECT_EQ(b.read(buf, 100), 5u);
    EXPECT_EQ(std::string(buf, 5), "defgh");
    EXPECT_EQ(b.read(buf, 100), 0u);
}

TEST(Pack, LaterDuplicateWinsAndKeepsItsPlace)
{
    // The first a covers xyz and the second 1234, so b starts at byte 7. If the replaced entry
    // gave up its 3 bytes, a would read xyz1.
    std::string path = write_temp_file("POKE 59458,62\n a 3\na 4 ignored text\nb 2\nJMP FFFF:0000\nxyz1234bb", ".dat");
    open_pack(path.c_str());
    std::remove(path.c_str());
    EXPECT_EQ(read_all("a"), "1234");
    EXPECT_EQ(read_all("b"), "bb");
    EXPECT_TRUE(pack_has("a"));
    EXPECT_FALSE(pack_has("A"));
}

TEST(Pack, SeekToEndAndSmallReads)
{
    open_test_pack({{"x", "0123456789"}});
    EXPECT_EQ(read_all("x", 3), "0123456789");
    PackFile f;
    f.open("x");
    f.seek(7);
    char buf[8];
    EXPECT_EQ(f.read(buf, 8), 3u);
    f.seek(10);
    EXPECT_EQ(f.read(buf, 8), 0u);
    EXPECT_EQ(f.m_size, 10u);
}

TEST(PackDeathTest, SeekPastEndIsAnInvariant)
{
    open_test_pack({{"x", "01"}});
    PackFile f;
    f.open("x");
    // Seeking to the size itself is allowed, so with 2 bytes 3 is the first bad offset. The abort
    // happens in a child process and spares the test program.
    EXPECT_DEATH(f.seek(3), "off <= m_size");
}

TEST(Pack, ZeroSizeEntryRefused)
{
    EXPECT_EQ(open_error("POKE 59458,62\na 0\nJMP FFFF:0000\n"), "Invalid pack file");
    EXPECT_EQ(open_error("POKE 59458,62\na\nJMP FFFF:0000\n"), "Invalid pack file");
}

TEST(Pack, TruncatedPackFailsOnlyAtTheCut)
{
    // b claims 10 bytes from offset 3 of the data, but only defg is there. The first read of 4
    // fits; the next throws and leaves m_pos at 4.
    std::string path = write_temp_file("POKE 59458,62\na 3\nb 10\nJMP FFFF:0000\nabcdefg", ".dat");
    open_pack(path.c_str());
    std::remove(path.c_str());
    EXPECT_EQ(read_all("a"), "abc");
    PackFile b;
    b.open("b");
    char buf[16];
    EXPECT_EQ(b.read(buf, 4), 4u);
    EXPECT_THROW(b.read(buf, 4), std::runtime_error);
    EXPECT_EQ(b.m_pos, 4u);
    try {
        b.read(buf, 1);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unable to read from pack file");
    }
}

TEST(Pack, NoTerminatorMakesReadsFail)
{
    // Without the JMP line the index still loads and a can be opened; only the read fails.
    std::string path = write_temp_file("POKE 59458,62\na 3\n", ".dat");
    open_pack(path.c_str());
    std::remove(path.c_str());
    PackFile a;
    a.open("a");
    char buf[4];
    EXPECT_THROW(a.read(buf, 1), std::runtime_error);
}

TEST(PackWriter, RoundTripThroughTheReader)
{
    std::string f1 = write_temp_file("hello");
    // The explicit length keeps the leading zero byte, at which a plain C string would end.
    std::string f2 = write_temp_file(std::string("\0\1\2\n", 4));
    std::string pack = write_temp_file("old", ".dat");
    write_pack(pack, {{"one.txt", f1}, {"two.bin", f2}});
    open_pack(pack.c_str());
    EXPECT_EQ(read_all("one.txt"), "hello");
    EXPECT_EQ(read_all("two.bin"), std::string("\0\1\2\n", 4));
    for (const std::string& p : {f1, f2, pack})
        std::remove(p.c_str());
}

TEST(PackWriter, RefusesBadEntries)
{
    std::string empty = write_temp_file("");
    std::string full = write_temp_file("x");
    std::string pack = write_temp_file("", ".dat");
    // A blank separates name from size in the index, so a name cannot contain one.
    EXPECT_THROW(write_pack(pack, {{"empty", empty}}), std::runtime_error);
    EXPECT_THROW(write_pack(pack, {{"has space", full}}), std::runtime_error);
    EXPECT_THROW(write_pack(pack, {{"", full}}), std::runtime_error);
    EXPECT_THROW(write_pack(pack, {{"x", "/nonexistent/file"}}), std::runtime_error);
    for (const std::string& p : {empty, full, pack})
        std::remove(p.c_str());
}
