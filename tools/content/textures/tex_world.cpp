// Surfaces of the levels: floors, walls, ceiling, stairs, metal, the sauna's
// wood and stones, the sky and the glass. All of these tile seamlessly: every
// pattern repeats exactly across the image edges.
#include "textures_local.h"

#include "content/common/content.h"

#include <algorithm>
#include <cmath>

namespace tex {

namespace {

using PixelFn = std::function<Rgba(int x, int y)>;

// Calls fn once per pixel, row by row, with whole coordinates. Patterns that measure distances add
// 0.5 themselves to get the pixel's centre.
Image fill_image(int w, int h, const PixelFn& fn)
{
    Image img(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            img.set(x, y, fn(x, y));
    return img;
}

float fract(float v)
{
    // Rounds down, so the result stays in 0 to 1 for negative input too: -0.25 gives 0.75.
    return v - std::floor(v);
}

// Distance (pixels) from a pixel to the nearest grid line of a tiled grid.
float grid_distance(float x, float y, float cell_w, float cell_h)
{
    // The shift by half a cell puts grid lines at a fraction of 0.5, where the difference is zero.
    // For x = 130.5 and a cell of 128 the fraction is about 0.5195, which gives 2.5 pixels. The
    // image size must be a multiple of the cell for the lines to meet across the edges.
    float gx = std::fabs(fract(x / cell_w + 0.5f) - 0.5f) * cell_w;
    float gy = std::fabs(fract(y / cell_h + 0.5f) - 0.5f) * cell_h;
    return std::min(gx, gy);
}

Image make_floor_hall()
{
    // Sports-hall vinyl: blue-grey with fleck, scuffs and faint sheet seams.
    return fill_image(256, 256, [](int x, int y) {
        // The image spans 256 / 32 = 8 noise cells, equal to the period passed, so the noise meets
        // itself at the edges. Change the divisor and the period together; the same pairing
        // returns in the makers below.
        float n = fbm(x / 32.0f, y / 32.0f, 8, 4, 10);
        float fleck = hash_frac(uint32_t(x), uint32_t(y), 11);
        Rgba c = mix(hex(0x4e5a68), hex(0x5e6a78), n);
        if (fleck > 0.97f)
            c = mix(c, hex(0xb8c0c8), 0.6f);
        else if (fleck < 0.03f)
            c = scale(c, 0.7f);
        // Separate periods for each axis, 256 / 16 = 16 and 256 / 64 = 4, stretch the scuffs
        // vertically and still let them wrap.
        float scuff = smoothstep(0.62f, 0.8f, fbm2(x / 16.0f, y / 64.0f, 16, 4, 3, 12));
        c = scale(c, 1 - 0.15f * scuff);
        // Pixel centres lie 0.5, 1.5 and so on from a line, so a limit of 0.8 marks one pixel on
        // each side. At the image edge one half of the seam is in column 0 and the other in column
        // 255.
        if (grid_distance(x + 0.5f, y + 0.5f, 128, 128) < 0.8f)
            c = scale(c, 0.75f);
        return c;
    });
}

Image make_floor_ring()
{
    // Terrazzo slabs: chips of stone in a warm grey binder, 2 x 2 slabs.
    return fill_image(256, 256, [](int x, int y) {
        int id = 0;
        // The id is shared by all pixels of one cell, so hashing it gives the whole chip a single
        // colour. About half of the cells, those with a hash of 0.52 or more, keep the binder
        // colour and show no chip.
        float inner = cell_noise(x / 8.0f, y / 8.0f, 32, 21, &id);
        float chip = hash_frac(uint32_t(id), 22);
        Rgba c = mix(hex(0xb0a898), hex(0xc4bcae), fbm(x / 64.0f, y / 64.0f, 4, 3, 23));
        if (inner < 0.3f) {
            if (chip < 0.2f)
                c = hex(0x7a7470);
            else if (chip < 0.45f)
                c = hex(0xe8e2d8);
            else if (chip < 0.52f)
                c = hex(0x9a6a50);
        }
        if (grid_distance(x + 0.5f, y + 0.5f, 128, 128) < 1.2f)
            c = hex(0x7a746c);
        return c;
    });
}

Image make_floor_wood()
{
    // Parquet planks 32 pixels wide with random butt joints.
    return fill_image(256, 256, [](int x, int y) {
        int row = y / 32;
        float offset = hash_frac(uint32_t(row), 31) * 256;
        // Each row is shifted by its own offset and wrapped at 256, so a plank cut off at the
        // right edge goes on at the left. Two planks of 128 pixels fill a row.
        float u = std::fmod(x + offset, 256.0f);
        int plank = int(u / 128);
        float tone = hash_frac(uint32_t(row), uint32_t(plank), 32);
        // The rows of a plank drive the sine and the noise bends its phase, which turns straight
        // lines into wavy grain.
        float grain = std::sin((y % 32) * 0.9f + 3 * fbm(x / 32.0f, y / 8.0f, 8, 3, 33) * 6) * 0.5f + 0.5f;
        Rgba c = mix(hex(0xa8703c), hex(0xc88a50), tone);
        c = mix(c, hex(0x7a4a24), grain * 0.35f);
        if (y % 32 == 0 || std::fmod(u, 128.0f) < 1)
            c = hex(0x4a2a14);
        return c;
    });
}

Image make_floor_tiles()
{
    return fill_image(256, 256, [](int x, int y) {
        float g = grid_distance(x + 0.5f, y + 0.5f, 32, 32);
        // Numbers the tiles row by row, 8 to a row, so that each gets its own tone: x = 40, y = 70
        // is column 1, row 2 and gives 17.
        int tile = (x / 32) + 8 * (y / 32);
        float tone = hash_frac(uint32_t(tile), 41);
        Rgba c = mix(hex(0xe4e6e8), hex(0xf2f4f4), tone);
        c = scale(c, 0.97f + 0.03f * fbm(x / 16.0f, y / 16.0f, 16, 2, 42));
        // With centres at 0.5, 1.5 and so on, the grout takes one pixel on each side of the line
        // and the darker tile edge the next one.
        if (g < 1.5f)
            c = hex(0x9a9894);
        else if (g < 2.5f)
            c = scale(c, 0.9f);
        return c;
    });
}

Image make_wall_concrete()
{
    return fill_image(256, 256, [](int x, int y) {
        float n = fbm(x / 32.0f, y / 32.0f, 8, 5, 51);
        Rgba c = mix(hex(0x8a8884), hex(0xa8a6a0), n);
        float pore = hash_frac(uint32_t(x), uint32_t(y), 52);
        if (pore > 0.985f)
            c = scale(c, 0.6f);
        // Formwork tie holes and a panel seam.
        for (float hx : {64.0f, 192.0f})
            for (float hy : {64.0f, 192.0f})
                if (std::hypot(x + 0.5f - hx, y + 0.5f - hy) < 4)
                    c = scale(c, 0.55f);
        // The first and last rows are neighbours when the texture repeats, so together they form
        // one seam two pixels thick.
        if (y == 0 || y == 255)
            c = scale(c, 0.8f);
        float stain = smoothstep(0.6f, 0.8f, fbm(x / 64.0f, y / 16.0f, 4, 3, 53));
        return scale(c, 1 - 0.12f * stain);
    });
}

Image make_wall_panel()
{
    return fill_image(256, 256, [](int x, int y) {
        int panel = x / 64;
        float tone = hash_frac(uint32_t(panel), 61);
        Rgba c = mix(hex(0xc8bca4), hex(0xd4c8b0), tone);
        c = scale(c, 0.96f + 0.04f * fbm(x / 64.0f, y / 8.0f, 4, 3, 62));
        int px = x % 64;
        // A dark groove, a light edge after it and a shaded edge before it make each 64 pixel
        // panel look raised.
        if (px == 0)
            c = hex(0x5a5246);
        else if (px == 1)
            c = scale(c, 1.1f);
        else if (px == 63)
            c = scale(c, 0.8f);
        for (float sy : {16.0f, 240.0f})
            for (float sx : {6.0f, 58.0f})
                if (std::hypot(px + 0.5f - sx, y + 0.5f - sy) < 2)
                    c = hex(0x8a8478);
        return c;
    });
}

Image make_wall_brick()
{
    return fill_image(256, 256, [](int x, int y) {
        float rows = 12, cols = 4;
        float fy = (y + 0.5f) / 256 * rows;
        int row = int(fy);
        // Odd rows shift by half a brick. The number of rows is even, so the alternation also
        // holds from the last row to the first of the next repeat.
        float fx = (x + 0.5f) / 256 * cols + (row % 2) * 0.5f;
        // The wrap joins the half bricks at the edges. In an odd row x = 255 gives fx of about
        // 4.49, column 4, which becomes 0, the same brick and tone as at x = 0.
        int col = int(std::floor(fx)) % int(cols);
        float tone = hash_frac(uint32_t(row), uint32_t(col), 71);
        Rgba c = mix(hex(0x8a3a26), hex(0xb05a3a), tone);
        c = scale(c, 0.88f + 0.24f * fbm(x / 16.0f, y / 16.0f, 16, 3, 72));
        // Position inside the brick in pixels, 64 by 256 / 12 = 21.33. Mortar is drawn only along
        // the start of each brick; the next brick supplies the other side.
        float mx = fract(fx) * 64, my = fract(fy) * 21.33f;
        if (mx < 2.5f || my < 2.5f)
            c = mix(hex(0xa8a098), hex(0x8a8278), hash_frac(uint32_t(x), uint32_t(y), 73));
        return c;
    });
}

Image make_wall_tiles()
{
    return fill_image(256, 256, [](int x, int y) {
        int ty = y / 32;
        float g = grid_distance(x + 0.5f, y + 0.5f, 32, 32);
        // Tile row 5, pixel rows 160 to 191, is a blue band, so one band appears per repeat of the
        // texture.
        Rgba c = (ty == 5) ? hex(0x3a6aa8) : hex(0xe8f0f4);
        c = scale(c, 0.97f + 0.05f * fbm(x / 32.0f, y / 32.0f, 8, 2, 81));
        // A glaze highlight in every tile's upper left.
        float lx = (x % 32) / 32.0f, ly = (y % 32) / 32.0f;
        // Strongest in the tile's corner at 0.15 and gone where lx + ly reaches 2 / 3.
        c = mix(c, rgb(1, 1, 1), 0.15f * clampf(1 - (lx + ly) * 1.5f));
        if (g < 1.2f)
            c = hex(0xb0b4b4);
        return c;
    });
}

Image make_ceiling()
{
    return fill_image(256, 256, [](int x, int y) {
        float g = grid_distance(x + 0.5f, y + 0.5f, 128, 128);
        Rgba c = mix(hex(0xd0d0cc), hex(0xdcdcd8), fbm(x / 32.0f, y / 32.0f, 8, 3, 91));
        if (hash_frac(uint32_t(x), uint32_t(y), 92) > 0.9f)
            c = scale(c, 0.82f);
        // The rail covers three pixels on each side of the grid line, and the next pixel is a dark
        // line that sets it off from the panel.
        if (g < 3)
            c = hex(0xe8e8e8);
        else if (g < 4)
            c = hex(0x9a9a98);
        return c;
    });
}

Image make_stairs()
{
    return fill_image(256, 256, [](int x, int y) {
        Rgba c = mix(hex(0x6a6a6c), hex(0x7e7e80), fbm(x / 32.0f, y / 32.0f, 8, 4, 101));
        if (y % 16 < 2)
            c = scale(c, 0.75f);
        // Yellow anti-slip nosing along one edge of each step.
        if (y < 24 || y >= 248) {
            c = hex(0xe8b820);
            if ((x + y) % 8 < 2)
                c = hex(0x3a3020);
        }
        return c;
    });
}

Image make_metal()
{
    return fill_image(256, 256, [](int x, int y) {
        // The noise changes with each row but only slowly along x, which gives the long streaks of
        // brushed metal. 256 rows at one cell each need the period of 256.
        float streak = fbm2(x / 64.0f, y / 1.0f, 4, 256, 3, 111);
        float fine = hash_frac(uint32_t(y), 112);
        float v = 0.6f + 0.12f * streak + 0.05f * fine + 0.06f * fbm(x / 64.0f, y / 64.0f, 4, 2, 113);
        Rgba c = rgb(v * 0.98f, v, v * 1.03f);
        int rx = x % 128, ry = y % 128;
        if (std::hypot(rx - 8.0f, ry - 8.0f) < 4) {
            // Brighter towards the upper left of the rivet: 2 pixels up and left of its centre
            // gives 0.9, the opposite point 0.1.
            float lit = clampf(0.5f + ((8 - rx) + (8 - ry)) * 0.1f);
            c = mix(hex(0x5a5e64), hex(0xe0e4e8), lit);
        }
        return c;
    });
}

Image make_carpet_red()
{
    return fill_image(256, 256, [](int x, int y) {
        float fibre = hash_frac(uint32_t(x), uint32_t(y), 121);
        float n = fbm(x / 16.0f, y / 16.0f, 16, 4, 122);
        Rgba c = mix(hex(0x6a0e14), hex(0x9a1a22), n);
        c = scale(c, 0.85f + 0.3f * fibre);
        // A woven diamond border pattern, faint.
        float dx = std::fabs(float(x % 64) - 32), dy = std::fabs(float(y % 64) - 32);
        // The points where dx + dy is 24 form a diamond around the centre of each 64 pixel cell.
        // Its tips stay 8 pixels short of the cell's edge, so neighbours do not touch.
        if (std::fabs(dx + dy - 24) < 1.5f)
            c = mix(c, hex(0xc8a040), 0.35f);
        return c;
    });
}

// Colour of one point of a board. The board number alone selects tone, grain phase and knot
// position, so pass the same number for the whole board. Y is the row in the image, not in the
// board, because the knots are placed by it.
Rgba pine(float x, float y, uint32_t board, float dark)
{
    float tone = hash_frac(board, 131);
    float wob = fbm(x / 64.0f, y / 16.0f + board * 3, 4, 3, 132) * 6;
    float grain = 0.5f + 0.5f * std::sin((y + wob * 4) * 1.3f + board);
    Rgba c = mix(hex(0xd8b078), hex(0xe8c890), tone);
    c = mix(c, hex(0xb08048), grain * 0.3f);
    // Knots.
    float kx = hash_frac(board, 133) * 256, ky = std::floor(y / 32) * 32 + 16;
    // The remainder gives the shorter way round the 256 pixel width, so a knot at the edge
    // continues on the other side: from 250 to 2 it is 8, not 248. Halving it makes the knots
    // twice as wide as high.
    float kd = std::hypot(std::remainder(x - kx, 256.0f) / 2, y - ky);
    if (kd < 5)
        c = mix(hex(0x7a4a20), c, kd / 5);
    return scale(c, 1 - dark);
}

Image make_sauna_wood()
{
    return fill_image(256, 256, [](int x, int y) {
        uint32_t board = uint32_t(y / 32);
        Rgba c = pine(float(x), float(y), board, 0.05f);
        int by = y % 32;
        if (by == 0)
            c = hex(0x5a3a1a);
        else if (by == 1)
            c = scale(c, 0.8f);
        else if (by == 31)
            c = scale(c, 0.9f);
        return c;
    });
}

Image make_sauna_bench()
{
    return fill_image(256, 256, [](int x, int y) {
        uint32_t slat = uint32_t(y / 64);
        int sy = y % 64;
        // Gaps between slats return at once, before any wood is worked out. The 8 dark rows leave
        // 56 for the slat.
        if (sy < 8)
            return hex(0x201408);
        // Adding 20 picks board numbers other than the 0 to 7 used for the sauna walls, so the
        // bench does not repeat their boards.
        Rgba c = pine(float(x), float(y), slat + 20, 0.2f);
        c = mix(c, hex(0xa06a38), 0.3f);
        if (sy < 10 || sy > 61)
            c = scale(c, 0.75f);
        return c;
    });
}

Image make_stone()
{
    return fill_image(256, 256, [](int x, int y) {
        int id = 0;
        float f2 = 0;
        float f1 = cell_noise(x / 32.0f, y / 32.0f, 8, 141, &id, &f2);
        float tone = hash_frac(uint32_t(id), 142);
        Rgba c = mix(hex(0x4a4a4e), hex(0x9a948c), tone);
        c = scale(c, 0.85f + 0.3f * fbm(x / 8.0f, y / 8.0f, 32, 3, 143));
        // Rounded stones: a dome falling off towards the gaps between them.
        float gap = f2 - f1;
        float dome = smoothstep(0.0f, 0.45f, gap);
        // The root makes the brightness rise steeply at the rim and level off on top, as on a
        // round stone.
        Rgba lit = scale(c, 0.35f + 0.75f * std::sqrt(dome));
        return gap < 0.04f ? hex(0x141416) : lit;
    });
}

Image make_sky()
{
    const int W = 1024, H = 512;
    return fill_image(W, H, [](int x, int y) {
        float v = (y + 0.5f) / H;
        Rgba c;
        // The horizon lies at 0.78 of the height. The warm tone uses the fourth power of t, so
        // halfway up it is only about 6 percent and it shows mainly near the horizon.
        if (v < 0.78f) {
            float t = v / 0.78f;
            c = mix(hex(0x1a3a8a), hex(0x5a8ad0), std::pow(t, 0.8f));
            c = mix(c, hex(0xf0c8a0), std::pow(t, 4.0f));
        } else {
            c = mix(hex(0xe8b890), hex(0x5a6a7a), clampf((v - 0.78f) / 0.22f));
        }
        // Clouds thin out towards the zenith and flatten towards the horizon.
        float cover = fbm(x / 128.0f, y / 40.0f, 8, 5, 151);
        // A product, so each factor alone can remove the clouds: too little cover, too close to
        // the zenith, or past the horizon, where the last term reaches 0 at v = 0.8.
        float amount = smoothstep(0.5f, 0.75f, cover) * smoothstep(0.1f, 0.45f, v) * (1 - smoothstep(0.7f, 0.8f, v));
        Rgba cloud = mix(rgb(1, 0.98f, 0.95f), hex(0xd0a890), clampf((v - 0.3f) * 1.5f));
        return mix(c, cloud, amount * 0.85f);
    });
}

Image make_clouds()
{
    return fill_image(512, 512, [](int x, int y) {
        float n = fbm(x / 64.0f, y / 64.0f, 8, 6, 161);
        float amount = smoothstep(0.45f, 0.7f, n);
        // Whole-number shifts of 7 and 3 cells, and another seed, separate the shading from the
        // cloud shapes without disturbing the wrap.
        float shade = fbm(x / 32.0f + 7, y / 32.0f + 3, 16, 3, 162);
        Rgba sky = mix(hex(0x4a7ac8), hex(0x6a9ad8), fbm(x / 128.0f, y / 128.0f, 4, 2, 163));
        Rgba cloud = mix(rgb(1, 1, 1), hex(0xb8c4d4), shade * 0.7f);
        return mix(sky, cloud, amount);
    });
}

Image make_glass()
{
    return fill_image(128, 128, [](int x, int y) {
        // Wraps the diagonal at the image size of 128, so streaks leaving one edge enter at the
        // opposite one. Both streaks, at 40 and 58, have faded to practically nothing at the wrap
        // point.
        float d = std::fmod(float(x + y), 128.0f);
        float streak = std::exp(-std::pow((d - 40) / 6, 2.0f)) + 0.6f * std::exp(-std::pow((d - 58) / 3, 2.0f));
        Rgba c = mix(hex(0x9ab8c0), hex(0xb8d4dc), fbm(x / 32.0f, y / 32.0f, 4, 2, 171));
        return mix(c, rgb(1, 1, 1), clampf(streak * 0.6f));
    });
}

Image make_window()
{
    const int S = 256;
    Image img = fill_image(S, S, [](int x, int y) {
        float v = (y + 0.5f) / S;
        Rgba c = mix(hex(0x3a6ab8), hex(0xc8dcf0), v);
        float cloud = smoothstep(0.55f, 0.75f, fbm(x / 64.0f, y / 32.0f, 4, 4, 181));
        c = mix(c, rgb(1, 1, 1), cloud * 0.8f);
        // Not wrapped, unlike in the glass: the sum runs up to 510, so each reflection crosses the
        // pane once.
        float d = float(x + y);
        float refl = std::exp(-std::pow((d - 150) / 14, 2.0f)) + std::exp(-std::pow((d - 190) / 6, 2.0f)) * 0.7f;
        return mix(c, rgb(1, 1, 1), clampf(refl * 0.35f));
    });
    // White frame with a cross bar.
    const Rgba frame = hex(0xe8e8e4), shadow = hex(0x9a9a96);
    // The frame is painted last and covers the outer 12 pixels, so neighbouring windows meet at
    // frame colour and the sky behind need not match at the edges.
    fill_rect(img, 0, 0, S, 12, frame);
    fill_rect(img, 0, S - 12, S, S, frame);
    fill_rect(img, 0, 0, 12, S, frame);
    fill_rect(img, S - 12, 0, S, S, frame);
    fill_rect(img, S / 2 - 6, 0, S / 2 + 6, S, frame);
    fill_rect(img, 0, S / 2 - 6, S, S / 2 + 6, frame);
    // The values 12 and 134 are where the outer frame and the cross bar end, so the thin shadows
    // fall to the right of and below the wood.
    for (float p : {12.0f, S / 2 + 6.0f}) {
        fill_rect(img, p, 12, p + 2, S - 12, shadow);
        fill_rect(img, 12, p, S - 12, p + 2, shadow);
    }
    return img;
}

}  // namespace

void make_world_textures(Output& out)
{
    // The makers share no state and each uses its own noise seeds, so entries can be added or
    // reordered without changing the other pictures. A new one should take unused seeds, or its
    // noise may repeat a pattern.
    out.write("floor_hall.png", make_floor_hall(), 3);
    out.write("floor_ring.png", make_floor_ring(), 3);
    out.write("floor_wood.png", make_floor_wood(), 3);
    out.write("floor_tiles.png", make_floor_tiles(), 3);
    out.write("wall_concrete.png", make_wall_concrete(), 3);
    out.write("wall_panel.png", make_wall_panel(), 3);
    out.write("wall_brick.png", make_wall_brick(), 3);
    out.write("wall_tiles.png", make_wall_tiles(), 3);
    out.write("ceiling.png", make_ceiling(), 3);
    out.write("stairs.png", make_stairs(), 3);
    out.write("metal.png", make_metal(), 3);
    out.write("carpet_red.png", make_carpet_red(), 3);
    out.write("sauna_wood.png", make_sauna_wood(), 3);
    out.write("sauna_bench.png", make_sauna_bench(), 3);
    out.write("stone.png", make_stone(), 3);
    out.write("sky.png", make_sky(), 3);
    out.write("clouds.png", make_clouds(), 3);
    out.write("glass.png", make_glass(), 3);
    out.write("window.png", make_window(), 3);
}

}  // namespace tex
