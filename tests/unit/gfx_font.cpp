#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/content.h"
#include "render/gfx.h"
#include "support/gl_context.h"
#include "support/test_pack.h"

namespace {

std::string white_strip()
{
    std::vector<uint8_t> px(32 * 16 * 2, 255);
    std::vector<uint8_t> data = content::encode_png(32, 16, 2, px.data());
    return std::string(data.begin(), data.end());
}

}  // namespace

TEST(Font, GlyphPlacementAndWidth)
{
    NOXA_REQUIRE_GL();
    open_test_pack({{"t.fnt", "texture t.png\nglyph 65 0 0 10 12 11 0\n# comment\nglyph 66 1 0 8 12 9 5"},
                    {"t.png", white_strip()}});
    Font f;
    f.load("t.fnt");
    EXPECT_EQ(f.m_glyphs['A' - 32].x, 0);
    EXPECT_EQ(f.m_glyphs['B' - 32].x, 10);
    EXPECT_EQ(f.m_glyphs['B' - 32].x_offset, 1);
    EXPECT_EQ(f.m_glyphs['B' - 32].extra, 5);
    EXPECT_EQ(f.m_texture.m_width, 32);
    EXPECT_EQ(f.width("AB\nA"), 20);
    EXPECT_EQ(f.width(""), 0);
    EXPECT_EQ(f.width("A\tB\xC3"), 20);
    EXPECT_EQ(f.width("A\nAB"), 20);
}

TEST(Font, InvalidGlyph)
{
    NOXA_REQUIRE_GL();
    open_test_pack({{"bad.fnt", "glyph 65 0 0 10 12 11\n"}});
    Font f;
    try {
        f.load("bad.fnt");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Invalid glyph");
    }
}

TEST(Font, DrawsSecondLineOneAndAHalfWBelow)
{
    NOXA_REQUIRE_GL();
    // A: 4 x 4 at the pen; W: height 8, so the second line starts 12 below.
    open_test_pack({{"d.fnt", "texture d.png\nglyph 65 0 0 4 4 5 0\nglyph 87 0 0 4 8 5 0\n"},
                    {"d.png", white_strip()}});
    Font f;
    f.load("d.fnt");
    glViewport(0, 0, GL_TEST_SIZE, GL_TEST_SIZE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, GL_TEST_SIZE, GL_TEST_SIZE, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    unsigned long before = faces_drawn;
    f.draw("A\nA");
    EXPECT_EQ(faces_drawn - before, 2u);
    auto at = [](int x, int y_down) { return read_pixel(x, GL_TEST_SIZE - 1 - y_down)[0]; };
    EXPECT_GT(at(2, 2), 200);     // first A
    EXPECT_LT(at(2, 6), 50);      // gap between the lines
    EXPECT_GT(at(2, 14), 200);    // second A, 12 pixels lower
    EXPECT_LT(at(2, 17), 50);
}
