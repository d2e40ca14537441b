/*
 * Checks how LineReader cuts a pack entry into lines and how match_keyword and read_word take a
 * line apart. lines_of opens a pack with one entry and collects what next() returns until it gives
 * null. The keyword test needs no pack, as it moves a pointer through plain strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/gfx.h"
#include "support/test_pack.h"

namespace {

std::vector<std::string> lines_of(const std::string& text)
{
    open_test_pack({{"f.txt", text}});
    LineReader r("f.txt");
    std::vector<std::string> out;
    while (char* line = r.next())
        out.push_back(line);
    return out;
}

}  // namespace

TEST(LineReader, SplitsLines)
{
    using V = std::vector<std::string>;
    // Only the newline splits: text ending in one yields a last empty line, and a carriage return
    // stays in its line.
    EXPECT_EQ(lines_of("a\nbb\nccc\n"), (V{"a", "bb", "ccc", ""}));
    EXPECT_EQ(lines_of("last line without newline"), (V{"last line without newline"}));
    EXPECT_EQ(lines_of("x\r\ny"), (V{"x\r", "y"}));
}

TEST(LineReader, LongLineEndsTheFile)
{
    std::string long_line(300, 'x');
    // The 300-character line is cut to 255 and reading stops there: neither its tail nor the next
    // line comes back.
    auto lines = lines_of("first\n" + long_line + "\nnever read\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[1], std::string(255, 'x'));
}

TEST(LineReader, ManyLinesAcrossWindowRefills)
{
    std::string text;
    for (int i = 0; i < 500; i++)
        text += "line " + std::to_string(i) + "\n";
    auto lines = lines_of(text);
    // The final newline adds an empty line to the 500 written, which make 4390 bytes in all.
    ASSERT_EQ(lines.size(), 501u);
    EXPECT_EQ(lines[0], "line 0");
    EXPECT_EQ(lines[499], "line 499");
}

TEST(LineReader, KeywordsAndWords)
{
    struct Case {
        const char* line;
        const char* keyword;
        bool match;
        const char* word;   // the word after the keyword when matched
    } cases[] = {
        {"v 1 2 3", "v", true, "1"},
        {"vn 1 2 3", "v", false, ""},
        {"  \tusemtl Glass extra", "usemtl", true, "Glass"},
        {"usemtl", "usemtl", true, ""},
        {"texture\rfont.png", "texture", true, "font.png"},
        {"glyphs 1", "glyph", false, ""},
    };
    // A match moves p past the keyword, ready for read_word; a failed match must leave p alone so
    // that another keyword can be tried. The keyword has to end at a blank or at the end of the
    // line, so v does not match vn.
    for (const Case& c : cases) {
        const char* p = c.line;
        EXPECT_EQ(match_keyword(&p, c.keyword), c.match) << c.line;
        if (c.match)
            EXPECT_EQ(read_word(&p), c.word) << c.line;
        else
            EXPECT_EQ(p, c.line);
    }
}
