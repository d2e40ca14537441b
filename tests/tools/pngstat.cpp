// noxa-pngstat: numbers about a PNG for the end-to-end tests.
//
//   noxa-pngstat FILE [X Y W H]
//
// Prints "WIDTH HEIGHT MEAN_R MEAN_G MEAN_B BRIGHT_FRACTION DISTINCT" over the
// whole image or the given rectangle: mean channel values 0..255, the
// fraction of pixels brighter than 128 on any channel, and the number of
// distinct colours (capped at 65536).
//
//   noxa-pngstat -diff A B [SIDE_BY_SIDE.png]
//
// Compares two images of the same size: prints "DIFFERING MAX_DIFFERENCE",
// the number of pixels that differ on any channel and the largest channel
// difference (0..255). SIDE_BY_SIDE.png gets A, B and the differing pixels
// in red on a dimmed A, next to each other, to look at.

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

struct Rgb {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> px;   // rows top down, three bytes a pixel
};

bool read_rgb(const char* path, Rgb& out)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        std::fprintf(stderr, "noxa-pngstat: %s: %s\n", path, image.message);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    out.px.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.px.data(), 0, nullptr)) {
        std::fprintf(stderr, "noxa-pngstat: %s: %s\n", path, image.message);
        return false;
    }
    out.width = int(image.width);
    out.height = int(image.height);
    return true;
}

int compare(const char* path_a, const char* path_b, const char* side_by_side)
{
    Rgb a, b;
    if (!read_rgb(path_a, a) || !read_rgb(path_b, b))
        return 1;
    if (a.width != b.width || a.height != b.height) {
        std::fprintf(stderr, "noxa-pngstat: %s is %d x %d, %s is %d x %d\n", path_a, a.width, a.height, path_b,
                     b.width, b.height);
        return 1;
    }
    int w = a.width, h = a.height;
    long differing = 0;
    int largest = 0;
    std::vector<unsigned char> out(size_t(w) * 3 * h * 3);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            size_t i = (size_t(y) * w + x) * 3;
            int d = 0;
            for (int c = 0; c < 3; c++)
                d = std::max(d, std::abs(int(a.px[i + c]) - int(b.px[i + c])));
            if (d > 0)
                differing++;
            largest = std::max(largest, d);
            unsigned char* row = &out[size_t(y) * w * 3 * 3];
            for (int c = 0; c < 3; c++) {
                row[size_t(x) * 3 + c] = a.px[i + c];
                row[size_t(w + x) * 3 + c] = b.px[i + c];
                row[size_t(2 * w + x) * 3 + c] = (unsigned char) (a.px[i + c] / 3);
            }
            if (d > 0) {
                row[size_t(2 * w + x) * 3] = 255;
                row[size_t(2 * w + x) * 3 + 1] = 0;
                row[size_t(2 * w + x) * 3 + 2] = 0;
            }
        }
    std::printf("%ld %d\n", differing, largest);
    if (side_by_side) {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        image.width = unsigned(w * 3);
        image.height = unsigned(h);
        image.format = PNG_FORMAT_RGB;
        if (!png_image_write_to_file(&image, side_by_side, 0, out.data(), 0, nullptr)) {
            std::fprintf(stderr, "noxa-pngstat: %s: %s\n", side_by_side, image.message);
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && argc <= 5 && std::string(argv[1]) == "-diff")
        return compare(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: noxa-pngstat FILE [X Y W H] | -diff A B [SIDE_BY_SIDE.png]\n");
        return 2;
    }
    Rgb image;
    if (!read_rgb(argv[1], image))
        return 1;
    int w = image.width, h = image.height;
    const std::vector<unsigned char>& px = image.px;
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
