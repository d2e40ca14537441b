// Checks the texture generator's output in the build's content folder: every
// table texture is a decodable 8-bit PNG with power-of-two sides, the screen
// animations hold 128 cells, and the overlay pictures have the shapes the
// HUD code draws them with.
#include "platform/asset_tables.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string TEXTURE_DIR = std::string(NOXA_RUN_DIR) + "/../content/textures";

// The format fields and the pixels come from different reads: libpng's simplified API converts the
// picture to the layout asked for, so the stored depth and colour type must be taken from the
// header. The -1 means not read yet, since 0 is a real colour type.
struct Decoded {
    int width = 0;
    int height = 0;
    int bit_depth = 0;
    int color_type = -1;
    std::vector<uint8_t> rgba;   // decoded through libpng, 4 bytes per pixel
};

// Reads the header fields straight from IHDR and the pixels through libpng.
bool decode(const std::string& name, Decoded* out)
{
    std::string path = TEXTURE_DIR + "/" + name;
    std::ifstream f(path, std::ios::binary);
    // 33 bytes cover the 8-byte signature and the whole IHDR chunk: 4 of length, 4 of type, 13 of
    // data and 4 of checksum. A shorter file fails the read.
    std::vector<uint8_t> head(33);
    if (!f.read(reinterpret_cast<char*>(head.data()), 33))
        return false;
    if (png_sig_cmp(head.data(), 0, 8) != 0 || std::string(head.begin() + 12, head.begin() + 16) != "IHDR")
        return false;
    // IHDR's data starts at offset 16 with two 4-byte sides, which puts the bit depth at 24 and
    // the colour type at 25.
    out->bit_depth = head[24];
    out->color_type = head[25];
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str()))
        return false;
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer from it: a 128x128 picture
    // takes 128 * 128 * 4 = 65536 bytes. Grey files are expanded too, so the tests can index 4
    // bytes per pixel whatever the file stores.
    img.format = PNG_FORMAT_RGBA;
    out->width = int(img.width);
    out->height = int(img.height);
    out->rgba.resize(PNG_IMAGE_SIZE(img));
    bool ok = png_image_finish_read(&img, nullptr, out->rgba.data(), 0, nullptr) != 0;
    png_image_free(&img);
    return ok;
}

bool power_of_two(int v)
{
    // v - 1 flips the lowest set bit and the zeros below it, so a single-bit value leaves nothing:
    // 128 & 127 is 0, but 96 & 95 is 64. Zero would pass that test, hence v > 0.
    return v > 0 && (v & (v - 1)) == 0;
}

class ContentTextures : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::is_directory(TEXTURE_DIR))
            GTEST_SKIP() << "no generated textures in " << TEXTURE_DIR;
    }
};

TEST_F(ContentTextures, EveryTableTextureIsAnEightBitPowerOfTwoPng)
{
    std::vector<std::string> names;
    for (const TextureRow& row : texture_table)
        if (std::string(row.name) != "map1.png" && std::string(row.name) != "map2.png")
            names.push_back(row.name);
    names.push_back("smoke.png");
    // Two maps left out and smoke.png added make TEXTURE_ROWS - 2 + 1.
    EXPECT_EQ(names.size(), TEXTURE_ROWS - 1);
    for (const std::string& name : names) {
        Decoded d;
        ASSERT_TRUE(decode(name, &d)) << name;
        EXPECT_EQ(d.bit_depth, 8) << name;
        EXPECT_TRUE(power_of_two(d.width) && power_of_two(d.height)) << name << " " << d.width << "x" << d.height;
        EXPECT_LE(std::max(d.width, d.height), 16384) << name;
    }
}

TEST_F(ContentTextures, ScreenAnimationsHold128Cells)
{
    const struct {
        const char* name;
        int columns;
    } sheets[] = {{"cs.png", 1}, {"wow.png", 1}, {"fr.png", 1}, {"second.png", 1}, {"phenomena.png", 1},
                  {"sorvi.png", 2}, {"seko.png", 2}};
    for (const auto& s : sheets) {
        Decoded d;
        ASSERT_TRUE(decode(s.name, &d)) << s.name;
        // One column gives 128 rows and two give 64, so the 16-pixel minimum below means a sheet
        // at least 2048 or 1024 pixels high.
        int rows = 128 / s.columns;
        EXPECT_EQ(d.width % s.columns, 0) << s.name;
        EXPECT_EQ(d.height % rows, 0) << s.name;
        EXPECT_GE(d.height / rows, 16) << s.name;
        // Neighbouring cells differ: the picture moves.
        int cell = d.height / rows;
        size_t row_bytes = size_t(d.width) * 4;
        bool differs = false;
        // Compares the top left cell with the one right below it, line by line, and stops at the
        // first difference. Dividing row_bytes by the columns keeps the comparison inside the left
        // cell.
        for (int y = 0; y < cell && !differs; y++)
            differs = std::memcmp(&d.rgba[size_t(y) * row_bytes], &d.rgba[size_t(y + cell) * row_bytes], row_bytes / s.columns) != 0;
        EXPECT_TRUE(differs) << s.name;
    }
}

TEST_F(ContentTextures, OverlayPicturesHaveTheirDrawnShapes)
{
    // PNG colour types: 0 grey, 2 RGB, 6 RGBA.
    const struct {
        const char* name;
        int width, height, color_type;
    } cases[] = {
        {"crosshair.png", 16, 16, 6},      {"flashlight.png", 128, 128, 6}, {"electricgun.png", 128, 128, 6},
        {"radio.png", 128, 128, 6},        {"megaphone.png", 128, 128, 6},  {"esicon.png", 128, 128, 6},
        {"box.png", 128, 128, 6},          {"flatbox.png", 128, 128, 6},    {"bar.png", 256, 32, 6},
        {"order.png", 256, 512, 6},        {"pizzaorder.png", 256, 512, 6}, {"todo.png", 256, 512, 6},
        {"wakeup.png", 256, 256, 6},       {"smoke.png", 64, 64, 0},
    };
    for (const auto& c : cases) {
        Decoded d;
        ASSERT_TRUE(decode(c.name, &d)) << c.name;
        EXPECT_EQ(d.width, c.width) << c.name;
        EXPECT_EQ(d.height, c.height) << c.name;
        // Checked against the header's value, as the decoded pixels have four channels in any
        // case.
        EXPECT_EQ(d.color_type, c.color_type) << c.name;
    }
    // Black text goes on the work panels from (30, 100): that area is light
    // and opaque.
    for (const char* name : {"order.png", "pizzaorder.png", "todo.png", "wakeup.png"}) {
        Decoded d;
        ASSERT_TRUE(decode(name, &d)) << name;
        double lum = 0, alpha = 0;
        int n = 0;
        for (int y = 100; y < 140; y++)
            for (int x = 30; x < 200; x++) {
                const uint8_t* p = &d.rgba[(size_t(y) * d.width + x) * 4];
                lum += (p[0] + p[1] + p[2]) / (3 * 255.0);
                alpha += p[3] / 255.0;
                n++;
            }
        // Both limits are on the mean over 170 x 40 = 6800 pixels, so a few dark or clear ones are
        // tolerated.
        EXPECT_GT(lum / n, 0.7) << name;
        EXPECT_GT(alpha / n, 0.95) << name;
    }
}

TEST_F(ContentTextures, PlainTexturesKeepMaterialColours)
{
    // blank.png is pure white; noise.png is a neutral light grey whose mean
    // keeps untextured materials close to their own colour.
    const struct {
        const char* name;
        double lo, hi;
    } cases[] = {{"blank.png", 1.0, 1.0}, {"noise.png", 0.8, 0.9}};
    for (const auto& c : cases) {
        Decoded d;
        ASSERT_TRUE(decode(c.name, &d)) << c.name;
        double sum[3] = {0, 0, 0};
        size_t n = size_t(d.width) * d.height;
        for (size_t i = 0; i < n; i++)
            for (int k = 0; k < 3; k++)
                sum[k] += d.rgba[i * 4 + k] / 255.0;
        for (int k = 0; k < 3; k++) {
            // With both bounds at 1.0, blank.png passes only if its channels are at 255
            // throughout; the 1e-9 just absorbs rounding.
            EXPECT_GE(sum[k] / n, c.lo - 1e-9) << c.name;
            EXPECT_LE(sum[k] / n, c.hi + 1e-9) << c.name;
        }
        // These are sums, so the tolerance is scaled by n: mean red and blue may differ by 0.01,
        // about 2.5 steps of 255.
        EXPECT_NEAR(sum[0], sum[2], n * 0.01) << c.name;
    }
}

}  // namespace
