// The three videos of the pack. Each function renders its frames and returns
// the encoded Ogg Theora file.
#pragma once

#include <cstdint>
#include <vector>

#include "content/videos/text.h"

const int VIDEO_WIDTH = 512;    // pixels; powers of two for Texture::load
const int VIDEO_HEIGHT = 256;
const int VIDEO_FPS = 24;
const int VIDEO_QUALITY = 20;   // libtheora 0..63

struct Fonts {
    TextFace bold{"DejaVuSans-Bold.ttf"};
    TextFace condensed{"DejaVuSansCondensed-Bold.ttf"};
    TextFace mono{"DejaVuSansMono-Bold.ttf"};
    TextFace serif{"DejaVuSerif-BoldItalic.ttf"};
};

// "noxa.ogv": 12 s, the call to switch everything off.
std::vector<uint8_t> make_noxa_clip(const Fonts& fonts);
// "demo.ogv": 24 s, a colourful oldskool production.
std::vector<uint8_t> make_demo_clip(const Fonts& fonts);
// "kade.ogv": 24 s, a dark neon vector production.
std::vector<uint8_t> make_kade_clip(const Fonts& fonts);
