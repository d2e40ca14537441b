// Video generator: "noxa.ogv", "demo.ogv" and "kade.ogv", Ogg Theora,
// 512 x 256, 4:2:0, 24 frames/s, one logical stream, no sound (the
// soundtracks are separate music entries).
//
// "noxa-gen-videos --fixtures DIR" writes the small videos of the video
// tests instead (tests/fixtures/video/).
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "content/common/content.h"
#include "content/videos/clips.h"
#include "content/videos/theora_writer.h"

namespace {

// Flat grey pictures whose level rises by 5 per picture, with one duplicate
// packet after pictures 10 and 25: 38 coded pictures, 40 frames in all.
// The tests know the levels: picture k has Y' = 20 + 5 k, Cb = Cr = 128.
std::vector<uint8_t> ramp_fixture()
{
    const int W = 64, H = 32;
    TheoraWriter writer(W, H, 24, 63, 1);
    std::vector<uint8_t> y(W * H), c(W * H / 4, 128);
    for (int k = 0; k < 38; k++) {
        std::fill(y.begin(), y.end(), uint8_t(20 + 5 * k));
        writer.add_planes(y.data(), c.data(), c.data(), k == 37, k == 10 || k == 25 ? 1 : 0);
    }
    return writer.data();
}

// Six red pictures of another size, 32 x 32.
std::vector<uint8_t> second_fixture()
{
    const int W = 32, H = 32;
    TheoraWriter writer(W, H, 24, 63, 2);
    std::vector<uint8_t> y(W * H, 81), cb(W * H / 4, 90), cr(W * H / 4, 240);
    for (int k = 0; k < 6; k++)
        writer.add_planes(y.data(), cb.data(), cr.data(), k == 5);
    return writer.data();
}

// Two grey pictures with full-resolution chroma, which the game refuses.
std::vector<uint8_t> chroma444_fixture()
{
    const int W = 32, H = 32;
    TheoraWriter writer(W, H, 24, 63, 3, TH_PF_444);
    std::vector<uint8_t> y(W * H, 128), c(W * H, 128);
    for (int k = 0; k < 2; k++)
        writer.add_planes(y.data(), c.data(), c.data(), k == 1);
    return writer.data();
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 3 && strcmp(argv[1], "--fixtures") == 0) {
            content::write_file(argv[2], "ramp.ogv", ramp_fixture());
            content::write_file(argv[2], "second.ogv", second_fixture());
            content::write_file(argv[2], "chroma444.ogv", chroma444_fixture());
            return 0;
        }
        const std::string dir = content::begin(argc, argv, "videos");
        const Fonts fonts;
        content::write_file(dir, "noxa.ogv", make_noxa_clip(fonts));
        content::write_file(dir, "demo.ogv", make_demo_clip(fonts));
        content::write_file(dir, "kade.ogv", make_kade_clip(fonts));
    } catch (const std::exception& e) {
        fprintf(stderr, "videos: %s\n", e.what());
        return 1;
    }
    return 0;
}
