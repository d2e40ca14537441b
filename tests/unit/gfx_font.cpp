/*
 * Checks how Font reads a text description of glyphs, then measures and draws text with it. Each
 * test opens a small pack built from strings, which must happen before load or read looks up a
 * name in it. load leaves a texture ready for drawing, while read with false stops after decoding,
 * so those tests need no GL context. Bad descriptions are expected to throw std::runtime_error
 * with an exact message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/content.h"
#include "render/gfx.h"
#include "support/capture.h"
#include "support/gl_context.h"
#include "support/test_pack.h"

namespace {

std::string white_strip()
{
    // Two channels, grey and alpha, all 255: a glyph cut from anywhere in the strip draws as solid
    // white.
    std::vector<uint8_t> px(32 * 16 * 2, 255);
    std::vector<uint8_t> data = content::encode_png(32, 16, 2, px.data());
    return std::string(data.begin(), data.end());
}

}  // namespace

TEST(Font, GlyphPlacementAndWidth)
{
    NOXA_REQUIRE_GL();
    // The numbers after the code are two offsets, width, height, advance and one extra value. The
    // comment line must be skipped, and the last line needs no newline.
    open_test_pack({{"t.fnt", "texture t.png\nglyph 65 0 0 10 12 11 0\n# comment\nglyph 66 1 0 8 12 9 5"},
                    {"t.png", white_strip()}});
    Font f;
    f.load("t.fnt");
    EXPECT_EQ(f.m_glyphs['A' - 32].x, 0);
    // Glyphs lie side by side in the strip in reading order: A is 10 wide, so B starts at 10. The
    // table index is the character code minus 32.
    EXPECT_EQ(f.m_glyphs['B' - 32].x, 10);
    EXPECT_EQ(f.m_glyphs['B' - 32].x_offset, 1);
    EXPECT_EQ(f.m_glyphs['B' - 32].extra, 5);
    EXPECT_EQ(f.m_texture.m_width, 32);
    // The result is the widest line, summed from advances: AB gives 11 + 9 = 20, the A after the
    // break only 11.
    EXPECT_EQ(f.width("AB\nA"), 20);
    EXPECT_EQ(f.width(""), 0);
    // The tab and the byte 0xC3 have no glyph and add nothing: again 11 + 9 = 20.
    EXPECT_EQ(f.width("A\tB\xC3"), 20);
    EXPECT_EQ(f.width("A\nAB"), 20);
}

TEST(Font, InvalidGlyph)
{
    NOXA_REQUIRE_GL();
    // The extra value is left out, and a glyph line with six numbers instead of seven is refused.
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
    // One face per glyph; the line break draws none.
    EXPECT_EQ(faces_drawn - before, 2u);
    // OpenGL counts pixel rows from the bottom, so the row is flipped: y_down 0 reads row
    // GL_TEST_SIZE - 1.
    auto at = [](int x, int y_down) { return read_pixel(x, GL_TEST_SIZE - 1 - y_down)[0]; };
    EXPECT_GT(at(2, 2), 200);     // first A
    EXPECT_LT(at(2, 6), 50);      // gap between the lines
    EXPECT_GT(at(2, 14), 200);    // second A, 12 pixels lower
    EXPECT_LT(at(2, 17), 50);
}

// A description from outside must not break the program: codes outside
// 32..126 and sizes beyond one texture side (8192) are errors naming the file
// and the line, at exactly those bounds. Read without GL: the strip is only
// decoded.
TEST(Font, GlyphBoundsAreErrors)
{
    // Offsets and advance may run from -8192 to 8192, width and height from 0 to 8192, so a glyph
    // of size zero is valid. The last case shows that a repeated code takes strip room again: 4096
    // + 4096 fills the row, and one pixel more fails.
    const struct {
        const char* lines;
        const char* error;   // "" when the description is good
    } cases[] = {
        {"glyph 32 0 0 4 4 5 0\nglyph 126 0 0 4 4 5 0", ""},
        {"glyph 31 0 0 4 4 5 0", "Glyph code outside 32..126 in b.fnt: glyph 31 0 0 4 4 5 0"},
        {"glyph 127 0 0 4 4 5 0", "Glyph code outside 32..126 in b.fnt: glyph 127 0 0 4 4 5 0"},
        {"glyph 65 -8192 -8192 8192 8192 -8192 0", ""},
        {"glyph 65 8192 8192 0 0 8192 0", ""},
        {"glyph 65 -8193 0 4 4 5 0", "Glyph size out of range in b.fnt: glyph 65 -8193 0 4 4 5 0"},
        {"glyph 65 8193 0 4 4 5 0", "Glyph size out of range in b.fnt: glyph 65 8193 0 4 4 5 0"},
        {"glyph 65 0 -8193 4 4 5 0", "Glyph size out of range in b.fnt: glyph 65 0 -8193 4 4 5 0"},
        {"glyph 65 0 8193 4 4 5 0", "Glyph size out of range in b.fnt: glyph 65 0 8193 4 4 5 0"},
        {"glyph 65 0 0 -1 4 5 0", "Glyph size out of range in b.fnt: glyph 65 0 0 -1 4 5 0"},
        {"glyph 65 0 0 8193 4 5 0", "Glyph size out of range in b.fnt: glyph 65 0 0 8193 4 5 0"},
        {"glyph 65 0 0 4 -1 5 0", "Glyph size out of range in b.fnt: glyph 65 0 0 4 -1 5 0"},
        {"glyph 65 0 0 4 8193 5 0", "Glyph size out of range in b.fnt: glyph 65 0 0 4 8193 5 0"},
        {"glyph 65 0 0 4 4 -8193 0", "Glyph size out of range in b.fnt: glyph 65 0 0 4 4 -8193 0"},
        {"glyph 65 0 0 4 4 8193 0", "Glyph size out of range in b.fnt: glyph 65 0 0 4 4 8193 0"},
        // The strip of all glyphs is one texture row: 8192 wide at most.
        {"glyph 65 0 0 4096 4 5 0\nglyph 66 0 0 4096 4 5 0", ""},
        {"glyph 65 0 0 4096 4 5 0\nglyph 66 0 0 4097 4 5 0", "Glyph size out of range in b.fnt: glyph 66 0 0 4097 4 5 0"},
        {"glyph 65 0 0 4096 4 5 0\nglyph 65 0 0 4096 4 5 0\nglyph 66 0 0 1 4 5 0",
         "Glyph size out of range in b.fnt: glyph 66 0 0 1 4 5 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        open_test_pack({{"b.fnt", std::string("texture b.png\n") + c.lines + "\n"}, {"b.png", white_strip()}});
        Font f;
        std::string error;
        try {
            f.read("b.fnt", false);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
    }
}

TEST(Font, ReadWithoutUploadDecodesTheStripAndPrintsNothing)
{
    open_test_pack({{"t.fnt", "texture t.png\nglyph 65 0 0 10 12 11 0\nglyph 66 1 0 8 12 9 0"},
                    {"t.png", white_strip()},
                    {"bad.fnt", "texture nostrip.png\nglyph 65 0 0 10 12 11 0\n"},
                    {"nostrip.png", "not a PNG"}});
    Font f;
    // Capture must begin before read, or output printed while reading would be missed.
    CapturedStdout out;
    f.read("t.fnt", false);
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(f.m_glyphs['B' - 32].x, 10);
    EXPECT_EQ(f.m_texture.m_id, INVALID_TEXTURE);
    EXPECT_EQ(f.width("AB\nA"), 20);
    Font g;
    try {
        // The strip is decoded even without upload, so a broken image fails here, and the message
        // names the image rather than the description.
        g.read("bad.fnt", false);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Invalid PNG: nostrip.png");
    }
}
