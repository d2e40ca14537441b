// Y'CbCr 4:2:0 to RGB: the integer conversion of the video frames, bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "video/video_local.h"

namespace {

struct Planes {
    // width x height luma, half-size chroma; strides wider than the rows, so
    // that a conversion that ignores the stride reads the padding (0xEE).
    Planes(int w, int h) : width(w), height(h), y(size_t(w + 16) * h, 0xEE), cb(size_t(w / 2 + 8) * (h / 2), 0xEE),
        cr(cb.size(), 0xEE)
    {
        buffer[0] = {w, h, w + 16, y.data()};
        buffer[1] = {w / 2, h / 2, w / 2 + 8, cb.data()};
        buffer[2] = {w / 2, h / 2, w / 2 + 8, cr.data()};
    }
    uint8_t& luma(int x, int row) { return y[size_t(row) * (width + 16) + x]; }
    uint8_t& blue(int x, int row) { return cb[size_t(row / 2) * (width / 2 + 8) + x / 2]; }
    uint8_t& red(int x, int row) { return cr[size_t(row / 2) * (width / 2 + 8) + x / 2]; }

    int width, height;
    std::vector<uint8_t> y, cb, cr;
    th_ycbcr_buffer buffer;
};

struct ConversionCase {
    int y, cb, cr;
    int r, g, b;
};

}  // namespace

TEST(VideoConvert, ReferenceValuesBitForBit)
{
    const ConversionCase cases[] = {
        {235, 128, 128, 254, 254, 254},   // studio white stops one short of 255
        {16, 128, 128, 0, 0, 0},          // studio black
        {128, 128, 128, 130, 130, 130},
        {81, 90, 240, 254, 0, 0},         // studio red
        {255, 255, 255, 255, 125, 255},   // red and blue clamped above
        {0, 0, 0, 0, 135, 0},             // red and blue clamped below
    };
    for (const ConversionCase& c : cases) {
        Planes p(2, 2);
        for (int row = 0; row < 2; row++)
            for (int x = 0; x < 2; x++) {
                p.luma(x, row) = uint8_t(c.y);
                p.blue(x, row) = uint8_t(c.cb);
                p.red(x, row) = uint8_t(c.cr);
            }
        std::vector<uint8_t> rgb(2 * 2 * 3, 0x55);
        convert_frame(p.buffer, 2, 2, rgb.data());
        for (int i = 0; i < 4; i++) {
            SCOPED_TRACE(testing::Message() << "Y'=" << c.y << " Cb=" << c.cb << " Cr=" << c.cr << " pixel " << i);
            EXPECT_EQ(rgb[i * 3 + 0], c.r);
            EXPECT_EQ(rgb[i * 3 + 1], c.g);
            EXPECT_EQ(rgb[i * 3 + 2], c.b);
        }
    }
}

// Every pixel of a 16 x 8 picture against the formula written out plainly:
// each chroma sample serves a 2 x 2 block, rows come through the strides.
TEST(VideoConvert, LayoutFollowsPlanesAndStrides)
{
    const int W = 16, H = 8;
    Planes p(W, H);
    for (int row = 0; row < H; row++)
        for (int x = 0; x < W; x++) {
            p.luma(x, row) = uint8_t(16 + (x * 13 + row * 29) % 220);
            p.blue(x, row) = uint8_t(16 + (x / 2 * 37 + row / 2 * 11) % 225);
            p.red(x, row) = uint8_t(16 + (x / 2 * 23 + row / 2 * 41) % 225);
        }
    std::vector<uint8_t> rgb(W * H * 3);
    convert_frame(p.buffer, W, H, rgb.data());

    auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    for (int row = 0; row < H; row++)
        for (int x = 0; x < W; x++) {
            const int y = (298 * p.luma(x, row)) >> 8;
            const int cb = p.blue(x, row), cr = p.red(x, row);
            const uint8_t* px = &rgb[(row * W + x) * 3];
            ASSERT_EQ(px[0], clamp(y + ((409 * cr - 56992) >> 8))) << x << "," << row;
            ASSERT_EQ(px[1], clamp(y + ((34784 - 100 * cb - 208 * cr) >> 8))) << x << "," << row;
            ASSERT_EQ(px[2], clamp(y + ((516 * cb - 70688) >> 8))) << x << "," << row;
        }
}
