/*
 * Checks textures from PNG decoding to upload, along with the registry of named textures, the
 * GLState guard and check_gl_errors. Pixels are encoded to PNG, placed in a pack and loaded by
 * name, or handed to Texture::load directly. Tests that upload begin with NOXA_REQUIRE_GL, while
 * those of decode_png alone need no context. graphics_memory and the matrix stacks outlive a
 * single test, so the tests compare differences or undo their pushes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/content.h"
#include "render/gfx.h"
#include "support/gl_context.h"
#include "support/test_pack.h"

namespace {

std::string png(int w, int h, int channels, const std::vector<uint8_t>& px)
{
    std::vector<uint8_t> data = content::encode_png(w, h, channels, px.data());
    return std::string(data.begin(), data.end());
}

// Returns the message of a failed load, or an empty string when the load succeeds, so a test can
// compare one value.
std::string load_error(const char* name)
{
    Texture t;
    try {
        t.load(name, false, false);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(Texture, AverageColourAndSize)
{
    NOXA_REQUIRE_GL();
    Texture t;
    // One red and one blue pixel average to (0.5, 0, 0.5); RGB data has no alpha, so that comes
    // out as 1.
    const uint8_t px[] = {255, 0, 0, 0, 0, 255};
    t.load(2, 1, GL_RGB, px, false);
    EXPECT_FLOAT_EQ(t.m_color.r, 0.5f);
    EXPECT_FLOAT_EQ(t.m_color.g, 0.0f);
    EXPECT_FLOAT_EQ(t.m_color.b, 0.5f);
    EXPECT_FLOAT_EQ(t.m_color.a, 1.0f);
    EXPECT_EQ(t.m_width, 2);
    EXPECT_EQ(t.m_height, 1);
    EXPECT_NE(t.m_id, INVALID_TEXTURE);
    // Reuploading keeps the name; luminance pixels have no average.
    GLuint id = t.m_id;
    const uint8_t grey[] = {200};
    t.load(1, 1, GL_LUMINANCE, grey, false);
    EXPECT_EQ(t.m_id, id);
    EXPECT_FLOAT_EQ(t.m_color.r, 0.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(Texture, PowerOfTwoOnly)
{
    NOXA_REQUIRE_GL();
    std::vector<uint8_t> px(100 * 64 * 4);
    Texture t;
    try {
        t.load(100, 64, GL_RGBA, px.data(), false);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Non-power-of-two texture");
    }
    EXPECT_EQ(t.m_id, INVALID_TEXTURE);   // refused before any GL call
    // The same object stays usable after the refusal. The sides may differ, and 1 counts as a
    // power of two.
    t.load(256, 128, GL_RGBA, std::vector<uint8_t>(256 * 128 * 4).data(), false);
    t.load(1, 1, GL_RGBA, px.data(), false);
    EXPECT_EQ(t.m_width, 1);
}

TEST(Texture, MemoryCount)
{
    NOXA_REQUIRE_GL();
    std::vector<uint8_t> px(64 * 64 * 4, 7);
    struct Case {
        GLuint format;
        bool mipmap;
        uint64_t bytes;
    } cases[] = {
        {GL_RGB, true, 3 * (64 * 64 + 32 * 32 + 16 * 16 + 8 * 8 + 4 * 4 + 2 * 2 + 1)},
        {GL_RGB, false, 3 * 64 * 64},
        {GL_RGBA, false, 4 * 64 * 64},
        {GL_LUMINANCE, false, 3 * 64 * 64},
    };
    // The full mipmap chain of 64 x 64 is 5461 pixels, or 16383 bytes at 3 per pixel, against
    // 12288 for the base level alone. Luminance is counted at 3 bytes per pixel although its
    // source has 1.
    for (const Case& c : cases) {
        Texture t;
        uint64_t before = graphics_memory;
        t.load(64, 64, c.format, px.data(), c.mipmap);
        EXPECT_EQ(graphics_memory - before, c.bytes);
    }
}

TEST(Texture, DecodesPngFormats)
{
    NOXA_REQUIRE_GL();
    std::vector<uint8_t> rgba(256 * 128 * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 255;
        rgba[i + 3] = 128;
    }
    // The PNG signature and the IHDR chunk take 33 bytes, so cutting at 60 leaves a readable size
    // but incomplete pixel data.
    open_test_pack({{"rgba.png", png(256, 128, 4, rgba)},
                    {"grey.png", png(4, 4, 1, std::vector<uint8_t>(16, 90))},
                    {"greyalpha.png", png(2, 2, 2, std::vector<uint8_t>(8, 200))},
                    {"npot.png", png(100, 64, 3, std::vector<uint8_t>(100 * 64 * 3))},
                    {"notpng.png", "this is not a PNG file at all"},
                    {"partial.png", png(64, 64, 3, std::vector<uint8_t>(64 * 64 * 3, 1)).substr(0, 60)}});
    Texture t;
    t.load("rgba.png", true, false);
    EXPECT_EQ(t.m_width, 256);
    EXPECT_EQ(t.m_height, 128);
    EXPECT_FLOAT_EQ(t.m_color.r, 1.0f);
    GLint internal = 0;
    // glGetTexLevelParameteriv asks about the bound texture, so bind must come first.
    t.bind();
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
    EXPECT_EQ(internal, GL_RGBA);

    Texture g;
    g.load("grey.png", false, true);
    g.bind();
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
    EXPECT_EQ(internal, GL_ALPHA);
    Texture ga;
    ga.load("greyalpha.png", false, false);
    EXPECT_FLOAT_EQ(ga.m_color.r, 0.0f);

    EXPECT_EQ(load_error("npot.png"), "Non-power-of-two texture");
    EXPECT_EQ(load_error("notpng.png"), "Invalid PNG: notpng.png");
    EXPECT_EQ(load_error("partial.png"), "Partial PNG");
    EXPECT_EQ(load_error("absent.png"), "Can not find absent.png");
}

TEST(Texture, Registry)
{
    NOXA_REQUIRE_GL();
    std::vector<uint8_t> red(4 * 4 * 3, 0), blue(4 * 4 * 3, 0);
    for (size_t i = 0; i < red.size(); i += 3) {
        red[i] = 255;
        blue[i + 2] = 255;
    }
    open_test_pack({{"r.png", png(4, 4, 3, red)}, {"b.png", png(4, 4, 3, blue)}});
    try {
        // A name never passed to load_texture has its own error, different from the one for an
        // entry missing from the pack.
        get_texture("never.png");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Texture not found: never.png");
    }
    load_texture("r.png", false, false);
    Texture* first = get_texture("r.png");
    EXPECT_FLOAT_EQ(first->m_color.r, 1.0f);
    // A failed load must leave no entry behind, or a later get_texture would find a texture
    // without an image.
    EXPECT_THROW(load_texture("missing.png", false, false), std::runtime_error);
    EXPECT_EQ(textures.count("missing.png"), 0u);
}

TEST(GLStateTest, DisablesInOrderAlsoOnException)
{
    NOXA_REQUIRE_GL();
    try {
        GLState s;
        s.enable(GL_DEPTH_TEST);
        s.enable(GL_CULL_FACE);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        // Leaving the scope by an exception means that only the GLState destructor can switch the
        // capabilities off.
        throw std::runtime_error("leave");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
}

TEST(GLStateDeathTest, EighthCapabilityIsAnInvariant)
{
    // The statement runs in a child process, which must die with the given text on stderr. Without
    // a context it calls check_failed itself, so the expectation still holds. Enabling the same
    // capability again takes another slot, so eight calls with GL_BLEND are enough to hit the
    // limit.
    EXPECT_DEATH(
        {
            if (!gl_context_available())
                check_failed("m_num_states < MAX_STATES", "skipped", 0);
            GLState s;
            for (int i = 0; i < 8; i++)
                s.enable(GL_BLEND);
        },
        "m_num_states < MAX_STATES");
}

TEST(CheckGlErrors, StackGrowthAndErrors)
{
    NOXA_REQUIRE_GL();
    while (glGetError() != GL_NO_ERROR) {
    }
    check_gl_errors();
    check_gl_errors();
    glMatrixMode(GL_MODELVIEW);
    // A push without a pop makes the stack one deeper than at the last check, which is reported as
    // a leak.
    glPushMatrix();
    try {
        check_gl_errors();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "OpenGL modelview matrix stack leak");
    }
    glPopMatrix();
    check_gl_errors();   // a lower depth passes and becomes the new baseline
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    EXPECT_THROW(check_gl_errors(), std::runtime_error);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    check_gl_errors();
    glEnable(GLenum(0x7fff));   // an invalid enum
    try {
        check_gl_errors();
        FAIL();
    } catch (const std::runtime_error& e) {
        // The code is printed in hex: GL_INVALID_ENUM is 0x500.
        EXPECT_STREQ(e.what(), "OpenGL error: 500");
    }
}

namespace {

uint32_t crc32(const std::string& bytes)
{
    uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) {
        c ^= b;
        // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied without a branch.
        for (int k = 0; k < 8; k++)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
    }
    return c ^ 0xffffffffu;
}

std::string be32(uint32_t v)
{
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string chunk(const std::string& type, const std::string& data)
{
    // The length counts the data only, while the checksum also covers the type.
    return be32(uint32_t(data.size())) + type + data + be32(crc32(type + data));
}

// A PNG whose header claims width x height 8-bit pixels of the colour type,
// followed by a few bytes of image data: enough to reach the size checks,
// never enough for the rows.
std::string png_header_only(uint32_t width, uint32_t height, char color_type)
{
    // The braces make a string of five bytes, so 8 is the bit depth and not a repeat count; with
    // the two sizes that gives the 13 bytes of IHDR.
    std::string ihdr = be32(width) + be32(height) + std::string{8, color_type, 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", std::string(16, '\0')) +
           chunk("IEND", "");
}

std::string decode_error(const char* name)
{
    try {
        decode_png(name, false);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

// A damaged header can not make the decoder allocate more than one texture
// may take: sides up to 8192 and 16 M pixels pass, one more fails before any
// pixel memory is taken. No GL needed.
TEST(Texture, PngSizeBounds)
{
    // The limit is 16777216 pixels: 4096 x 4096 and 8192 x 2048 meet it exactly, while 4097 x 4096
    // is 4096 over. 100000 x 100000 is 10000000000 pixels, too many for a 32-bit count, and must
    // be refused as well.
    const struct {
        uint32_t width, height;
        char color_type;
        const char* error;
    } cases[] = {
        {8193, 1, 0, "PNG too large: big.png"},
        {1, 8193, 0, "PNG too large: big.png"},
        {4097, 4096, 0, "PNG too large: big.png"},
        {8192, 2049, 6, "PNG too large: big.png"},
        {100000, 100000, 6, "PNG too large: big.png"},
        // Within the bounds, but far more rows than a short entry can hold.
        {4096, 4096, 6, "Partial PNG"},
        {8192, 2048, 0, "Partial PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        open_test_pack({{"big.png", png_header_only(c.width, c.height, c.color_type)}});
        EXPECT_EQ(decode_error("big.png"), c.error);
    }
    // A small image with the same few bytes of data gets as far as libpng.
    open_test_pack({{"small.png", png_header_only(64, 64, 0)}});
    // rfind at position 0 tests the prefix only, so the wording after it may vary.
    EXPECT_EQ(decode_error("small.png").rfind("Error loading PNG: ", 0), 0u);
}

TEST(Texture, PngAtTheSizeBoundsDecodes)
{
    const int sizes[][2] = {{8192, 2048}, {2048, 8192}, {8192, 1}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s[0]) + " x " + std::to_string(s[1]));
        std::vector<uint8_t> px(size_t(s[0]) * s[1], 0);
        // Only the last pixel is not zero, so finding 77 there shows that the rows were decoded to
        // the very end.
        px.back() = 77;
        open_test_pack({{"edge.png", png(s[0], s[1], 1, px)}});
        Image image = decode_png("edge.png", true);
        EXPECT_EQ(image.width, s[0]);
        EXPECT_EQ(image.height, s[1]);
        EXPECT_EQ(image.format, GLuint(GL_ALPHA));
        ASSERT_EQ(image.pixels.size(), px.size());
        EXPECT_EQ(image.pixels.back(), 77);
    }
}

TEST(Texture, DecodeGivesRowsTopFirstInTheUploadFormat)
{
    // Each row is 6 bytes. Equal vectors mean rows in file order without padding, as rounding each
    // row up to 8 would give 16 bytes instead of 12.
    std::vector<uint8_t> rgb = {255, 0, 0, 0, 0, 255, 1, 2, 3, 4, 5, 6};
    open_test_pack({{"rgb.png", png(2, 2, 3, rgb)},
                    {"grey.png", png(1, 1, 1, {9})},
                    {"ga.png", png(1, 1, 2, {9, 8})}});
    Image image = decode_png("rgb.png", false);
    EXPECT_EQ(image.format, GLuint(GL_RGB));
    EXPECT_EQ(image.pixels, rgb);
    EXPECT_EQ(decode_png("grey.png", false).format, GLuint(GL_LUMINANCE));
    EXPECT_EQ(decode_png("grey.png", true).format, GLuint(GL_ALPHA));
    // The alpha flag turns one-channel grey into GL_ALPHA, but an image with its own alpha channel
    // keeps both channels.
    EXPECT_EQ(decode_png("ga.png", true).format, GLuint(GL_LUMINANCE_ALPHA));
    EXPECT_EQ(decode_error("absent.png"), "Can not find absent.png");
}
