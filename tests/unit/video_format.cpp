// The stream headers a video may have: the size bounds of its frame and the
// picture layout the ring, the conversion and the upload take (no pack).
#include <gtest/gtest.h>

#include <theora/codec.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "video/video_local.h"

namespace {

// A 4:2:0 header whose picture fills a frame of w x h pixels.
th_info header(uint32_t w, uint32_t h)
{
    th_info info;
    th_info_init(&info);
    info.frame_width = w;
    info.frame_height = h;
    info.pic_width = w;
    info.pic_height = h;
    info.pic_x = info.pic_y = 0;
    info.pixel_fmt = TH_PF_420;
    return info;
}

std::string verdict(const th_info& info)
{
    try {
        check_video_format(info, "v.ogv");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "fine";
}

// Each side is bounded on its own (8192, a texture's), and the frame as a
// whole (1 M pixels): a long narrow frame passes only up to the side bound,
// whichever side is the long one.
TEST(VideoFormat, EachSideAndTheAreaAreBounded)
{
    const std::string too_large = "Video too large: v.ogv";
    const struct {
        uint32_t w, h;
        std::string verdict;
    } cases[] = {
        {512, 256, "fine"},            // the game's videos
        {1024, 1024, "fine"},          // the whole area
        {8192, 128, "fine"},           // the longest side, either way round
        {128, 8192, "fine"},
        {8192, 16, "fine"},
        {16, 8192, "fine"},
        {8208, 16, too_large},         // one block past the side bound
        {16, 8208, too_large},
        {65520, 16, too_large},
        {16, 65520, too_large},
        {1024, 1040, too_large},       // past the area
        {1040, 1024, too_large},
        {4096, 2048, too_large},
        {2048, 4096, too_large},
        {65520, 65520, too_large},
    };
    for (const auto& c : cases) {
        th_info info = header(c.w, c.h);
        EXPECT_EQ(verdict(info), c.verdict) << c.w << " x " << c.h;
        th_info_clear(&info);
    }
}

TEST(VideoFormat, OnlyWholeFrame420Pictures)
{
    const std::string unsupported = "Unsupported Theora format: v.ogv";
    th_info info = header(64, 32);
    EXPECT_EQ(verdict(info), "fine");
    info.pic_width = 48;
    EXPECT_EQ(verdict(info), unsupported);
    info = header(64, 32);
    info.pic_height = 16;
    EXPECT_EQ(verdict(info), unsupported);
    info = header(64, 32);
    info.pic_x = 16;
    EXPECT_EQ(verdict(info), unsupported);
    info = header(64, 32);
    info.pic_y = 16;
    EXPECT_EQ(verdict(info), unsupported);
    info = header(64, 32);
    info.pixel_fmt = TH_PF_444;
    EXPECT_EQ(verdict(info), unsupported);
    th_info_clear(&info);
}

}  // namespace
