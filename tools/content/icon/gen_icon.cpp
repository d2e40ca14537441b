// noxa-gen-icon: the desktop icon at the sizes desktops look for.
//
// A night-blue tile with a flashlight in the lower left whose beam falls on a
// party machine's glowing screen in the upper right: the game in one picture.
// Each size is painted afresh from the same shapes (not scaled down from the
// largest), so the small ones stay sharp. Writes NxN/noxa.png for every size
// into the output folder, and noxa.ico with all of them for the Windows
// program's resources. Not pack content: the install rules put the files
// under share/icons.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/content.h"
#include "textures/raster.h"

namespace {

using namespace tex;

const int SIZES[] = {16, 32, 48, 64, 128, 256};

// Shapes are laid out on a 1 x 1 tile and scaled by the pixel size s.
Image paint_icon(int size)
{
    const float s = float(size);
    Image img(size, size);

    // The tile: rounded, a little inset so that desktops' own frames fit.
    const float inset = s * 0.04f;
    const float radius = s * 0.18f;
    auto tile = [=](float x, float y) {
        return sd_box(x, y, s * 0.5f, s * 0.5f, s * 0.5f - inset, s * 0.5f - inset, radius);
    };
    paint(img, 0, 0, s, s, tile, [=](float, float y) {
        return mix(hex(0x26294f), hex(0x0a0b18), clampf(y / s));
    });

    // The beam: a cone from the flashlight's head to the screen, brightest at
    // its axis and near its source, clipped to the tile.
    const P2 head{s * 0.30f, s * 0.70f};
    const P2 target{s * 0.70f, s * 0.34f};
    const float dx = target.x - head.x, dy = target.y - head.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    const float ux = dx / len, uy = dy / len;
    const float spread = 0.42f;   // half-width per unit of length
    auto beam = [=](float x, float y) {
        float along = (x - head.x) * ux + (y - head.y) * uy;
        float across = std::fabs(-(x - head.x) * uy + (y - head.y) * ux);
        float cone = across - (s * 0.02f + along * spread);
        return std::max(std::max(cone, -along), tile(x, y));
    };
    paint(img, 0, 0, s, s, beam, [=](float x, float y) {
        float along = (x - head.x) * ux + (y - head.y) * uy;
        float across = std::fabs(-(x - head.x) * uy + (y - head.y) * ux);
        float width = s * 0.02f + std::max(along, 0.0f) * spread;
        float axis = 1.0f - clampf(across / width);
        float fade = 1.0f - 0.55f * clampf(along / (len * 1.35f));
        return hex(0xfff1a8, clampf(0.25f + 0.45f * axis) * fade);
    });

    // The machine: a monitor on a short stand, its screen lit by the beam.
    const float mx = s * 0.70f, my = s * 0.30f;
    fill_round_rect(img, mx - s * 0.20f, my - s * 0.15f, mx + s * 0.20f, my + s * 0.15f, s * 0.03f,
                    hex(0x1c1d24));
    paint(img, mx - s * 0.17f, my - s * 0.12f, mx + s * 0.17f, my + s * 0.12f,
          [=](float x, float y) { return sd_box(x, y, mx, my, s * 0.16f, s * 0.11f, s * 0.015f); },
          [=](float x, float y) {
              float t = clampf((x - (mx - s * 0.16f)) / (s * 0.32f));
              float v = clampf((y - (my - s * 0.11f)) / (s * 0.22f));
              return mix(mix(hex(0x39d0ff), hex(0xff4fd8), t), hex(0xffffff), 0.35f * (1.0f - v));
          });
    fill_rect(img, mx - s * 0.03f, my + s * 0.15f, mx + s * 0.03f, my + s * 0.21f, hex(0x1c1d24));
    fill_round_rect(img, mx - s * 0.11f, my + s * 0.20f, mx + s * 0.11f, my + s * 0.24f, s * 0.015f,
                    hex(0x1c1d24));

    // The flashlight: a body along the beam's axis, pointing at the screen,
    // with a bright lens at its head.
    const P2 tail{head.x - ux * s * 0.24f, head.y - uy * s * 0.24f};
    draw_line(img, tail, head, s * 0.09f, hex(0x8c93a8));
    draw_line(img, P2{tail.x + ux * s * 0.02f, tail.y + uy * s * 0.02f},
              P2{head.x - ux * s * 0.10f, head.y - uy * s * 0.10f}, s * 0.05f, hex(0x4a5066));
    fill_circle(img, head.x, head.y, std::max(s * 0.06f, 0.9f), hex(0xfffbe0));

    // Nothing outside the tile, whatever the shapes above spilled.
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            float cover = clampf(0.5f - tile(x + 0.5f, y + 0.5f));
            if (cover < 1.0f) {
                Rgba c = img.get(x, y);
                c.a *= cover;
                img.set(x, y, c);
            }
        }
    return img;
}

void put16(std::vector<uint8_t>& out, unsigned v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, unsigned v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// One icon image as Windows keeps it below 256 pixels: a 32-bit BGRA bitmap
// stored bottom-up under a header that counts the height twice (colour and
// mask), then the 1-bit mask, which the alpha makes unused (all zero).
std::vector<uint8_t> icon_bitmap(int size, const std::vector<uint8_t>& rgba)
{
    std::vector<uint8_t> out;
    put32(out, 40);
    put32(out, unsigned(size));
    put32(out, unsigned(size * 2));
    put16(out, 1);    // planes
    put16(out, 32);   // bits per pixel
    put32(out, 0);    // uncompressed
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int y = size - 1; y >= 0; y--)
        for (int x = 0; x < size; x++) {
            const uint8_t* p = &rgba[size_t(y * size + x) * 4];
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    size_t mask_row = size_t((size + 31) / 32 * 4);
    out.insert(out.end(), mask_row * size_t(size), 0);
    return out;
}

// The icon file: a directory of every size, then the images; the 256-pixel
// one as PNG, as Windows takes it at that size.
std::vector<uint8_t> icon_file(const std::vector<std::pair<int, std::vector<uint8_t>>>& images)
{
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, 1);   // icon
    put16(out, unsigned(images.size()));
    unsigned offset = unsigned(6 + 16 * images.size());
    for (const auto& [size, data] : images) {
        out.push_back(uint8_t(size >= 256 ? 0 : size));   // 0 means 256
        out.push_back(uint8_t(size >= 256 ? 0 : size));
        out.push_back(0);   // no palette
        out.push_back(0);
        put16(out, 1);
        put16(out, 32);
        put32(out, unsigned(data.size()));
        put32(out, offset);
        offset += unsigned(data.size());
    }
    for (const auto& image : images)
        out.insert(out.end(), image.second.begin(), image.second.end());
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string dir = content::begin(argc, argv, "noxa-gen-icon");
    try {
        std::vector<std::pair<int, std::vector<uint8_t>>> ico;
        for (int size : SIZES) {
            std::string sub = std::to_string(size) + "x" + std::to_string(size);
            std::filesystem::create_directories(dir + "/" + sub);
            Image img = paint_icon(size);
            std::vector<uint8_t> px = img.to_bytes(4);
            std::vector<uint8_t> png = content::encode_png(size, size, 4, px.data());
            content::write_file(dir + "/" + sub, "noxa.png", png);
            ico.emplace_back(size, size >= 256 ? png : icon_bitmap(size, px));
        }
        content::write_file(dir, "noxa.ico", icon_file(ico));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "noxa-gen-icon: %s\n", e.what());
        return 1;
    }
    return 0;
}
