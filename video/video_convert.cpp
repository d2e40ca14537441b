// Y'CbCr 4:2:0 to packed RGB for the video ring (decoder thread).
#include "video/video_local.h"

#include <cstddef>

namespace {

inline uint8_t clamp_byte(int v)
{
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

}  // namespace

void convert_frame(const th_ycbcr_buffer buffer, int width, int height, uint8_t* rgb)
{
    for (int r = 0; r < height; r++) {
        const uint8_t* yrow = buffer[0].data + ptrdiff_t(r) * buffer[0].stride;
        const uint8_t* cbrow = buffer[1].data + ptrdiff_t(r / 2) * buffer[1].stride;
        const uint8_t* crrow = buffer[2].data + ptrdiff_t(r / 2) * buffer[2].stride;
        uint8_t* out = rgb + size_t(r) * width * 3;
        for (int j = 0; j < width / 2; j++) {
            // The chroma terms are shifted on their own, before the luma term
            // is added: this is what makes studio white come out as 254.
            const int cb = cbrow[j];
            const int cr = crrow[j];
            const int cr_r = (409 * cr - 56992) >> 8;
            const int c_g = (34784 - 100 * cb - 208 * cr) >> 8;
            const int cb_b = (516 * cb - 70688) >> 8;
            for (int k = 0; k < 2; k++) {
                const int y = (298 * yrow[2 * j + k]) >> 8;
                out[0] = clamp_byte(y + cr_r);
                out[1] = clamp_byte(y + c_g);
                out[2] = clamp_byte(y + cb_b);
                out += 3;
            }
        }
    }
}
