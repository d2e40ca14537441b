// noxa-pngstat: numbers about a PNG for the end-to-end tests.
//
//   noxa-pngstat FILE [X Y W H]
//
// Prints "WIDTH HEIGHT MEAN_R MEAN_G MEAN_B BRIGHT_FRACTION DISTINCT" over the
// whole image or the given rectangle: mean channel values 0..255, the
// fraction of pixels brighter than 128 on any channel, and the number of
// distinct colours (capped at 65536).

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: noxa-pngstat FILE [X Y W H]\n");
        return 2;
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        std::fprintf(stderr, "noxa-pngstat: %s\n", image.message);
        return 1;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> px(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) {
        std::fprintf(stderr, "noxa-pngstat: %s\n", image.message);
        return 1;
    }
    int w = int(image.width), h = int(image.height);
    int x0 = 0, y0 = 0, rw = w, rh = h;
    if (argc == 6) {
        x0 = std::atoi(argv[2]);
        y0 = std::atoi(argv[3]);
        rw = std::atoi(argv[4]);
        rh = std::atoi(argv[5]);
        if (x0 < 0 || y0 < 0 || rw <= 0 || rh <= 0 || x0 + rw > w || y0 + rh > h) {
            std::fprintf(stderr, "noxa-pngstat: rectangle outside the image\n");
            return 1;
        }
    }
    double sum[3] = {0, 0, 0};
    long bright = 0;
    std::set<unsigned> colours;
    for (int y = y0; y < y0 + rh; y++)
        for (int x = x0; x < x0 + rw; x++) {
            const unsigned char* p = &px[(size_t(y) * w + x) * 3];
            sum[0] += p[0];
            sum[1] += p[1];
            sum[2] += p[2];
            if (p[0] > 128 || p[1] > 128 || p[2] > 128)
                bright++;
            if (colours.size() < 65536)
                colours.insert(unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2]);
        }
    double n = double(rw) * rh;
    std::printf("%d %d %.2f %.2f %.2f %.5f %zu\n", w, h, sum[0] / n, sum[1] / n, sum[2] / n, bright / n,
                colours.size());
    return 0;
}
