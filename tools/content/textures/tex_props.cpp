// Textures of furniture, machines, people and food. Surface textures
// (table, skin, jeans, hair, grill) tile; pictures (keyboard, case front,
// face, computers, TV, food, the café sign) fill their image.
#include "textures_local.h"

#include "content/common/content.h"

#include <algorithm>
#include <cmath>

namespace tex {

namespace {

using PixelFn = std::function<Rgba(int x, int y)>;

// Calls fn once per pixel, row by row from the top, with whole-number coordinates that start at 0.
// A callback that needs the pixel's centre must add 0.5 itself, as make_pizza does.
Image fill_image(int w, int h, const PixelFn& fn)
{
    Image img(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            img.set(x, y, fn(x, y));
    return img;
}

Image make_table_top()
{
    return fill_image(256, 256, [](int x, int y) {
        // Dividing by 32 makes the 256 pixels span 8 noise cells, the same 8 that is passed to
        // fbm. Keep the divisor, the image size and that count in step, or a seam appears where
        // the table repeats. The other tiling textures pair their numbers the same way.
        float n = fbm(x / 32.0f, y / 32.0f, 8, 4, 201);
        float v = 0.86f + 0.06f * n;
        // Each pixel gets its own hash, so the dark specks are single pixels, roughly one in 125
        // for an evenly spread hash.
        if (hash_frac(uint32_t(x), uint32_t(y), 202) > 0.992f)
            v -= 0.12f;
        // The sine's argument grows across the image and is bent by noise. Its absolute value
        // drops below 0.01 only near a zero crossing, which leaves thin wavering lines. Raising
        // the threshold widens them.
        float scratch = std::fabs(std::sin((x * 0.8f + y * 0.3f) * 0.05f + 10 * fbm(x / 64.0f, y / 64.0f, 4, 2, 203)));
        if (scratch < 0.01f)
            v += 0.05f;
        return rgb(v, v * 0.99f, v * 0.96f);
    });
}

// Draws four rows of lettered keys and a space bar row. Keys sit 19 pixels apart, 17 of key and 2
// of gap, and each lettered row starts 6 pixels further right than the one above.
Image make_keyboard()
{
    const int W = 256, H = 128;
    Image img(W, H, hex(0x26282c));
    const char* rows[5] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM", " "};
    const float key = 17, gap = 2, x0 = 10, y0 = 12;
    for (int r = 0; r < 5; r++) {
        float x = x0 + r * 6.0f;
        float y = y0 + r * (key + gap);
        // The last row uses fixed positions without the row indent and leaves the loop early, so
        // the " " entry only fills the fifth slot and is not drawn. Its right end, x0 + 236 = 246,
        // lines up with the W - 10 where the other rows end.
        if (r == 4) {
            // Space bar row with modifiers.
            fill_round_rect(img, x0, y, x0 + 40, y + key, 2, hex(0x4a4e56));
            fill_round_rect(img, x0 + 62, y, x0 + 182, y + key, 2, hex(0xd8dadc));
            fill_round_rect(img, x0 + 186, y, x0 + 236, y + key, 2, hex(0x4a4e56));
            continue;
        }
        // x runs along the row and is left at the next free position, where the closing key
        // starts. The first row has ten keys, so that is 10 + 10 * 19 = 200 and the closing key
        // spans 200 to 246.
        for (const char* c = rows[r]; *c; c++) {
            fill_round_rect(img, x, y, x + key, y + key, 2.5f, hex(0x9a9ca0));
            // The lighter cap is inset by 1 at the top but 3 at the bottom, so the darker base
            // shows as a thicker front edge. The base has to be drawn first.
            fill_round_rect(img, x + 1.5f, y + 1, x + key - 1.5f, y + key - 3, 2, hex(0xe4e6e8));
            draw_text_centered(img, FONT_SANS_BOLD, 8, x + key / 2, y + 10, std::string(1, *c), hex(0x303030));
            x += key + gap;
        }
        // A wider key closing each row.
        fill_round_rect(img, x, y, W - 10, y + key, 2.5f, hex(0x4a4e56));
    }
    return img;
}

Image make_case_front()
{
    const int W = 128, H = 256;
    Image img = fill_image(W, H, [](int x, int y) {
        float v = 0.12f + 0.03f * fbm(x / 16.0f, y / 16.0f, 8, 2, 211);
        return rgb(v, v, v * 1.05f);
    });
    // Drive bays.
    for (int i = 0; i < 2; i++) {
        float y = 16 + i * 28.0f;
        fill_round_rect(img, 12, y, 116, y + 24, 2, hex(0x303236));
        fill_rect(img, 18, y + 10, 96, y + 13, hex(0x0a0a0a));
        fill_circle(img, 106, y + 12, 3, hex(0x505256));
    }
    fill_round_rect(img, 30, 76, 98, 92, 2, hex(0x303236));
    fill_rect(img, 38, 83, 84, 85, hex(0x0a0a0a));
    // Power button with its ring light, disk light.
    stroke_circle(img, 64, 122, 13, 3, hex(0x40a0ff));
    fill_circle(img, 64, 122, 10, hex(0x3a3c40));
    fill_circle(img, 64, 122, 5, hex(0x202226));
    fill_circle(img, 40, 122, 2.5f, hex(0xff3020));
    fill_round_rect(img, 84, 118, 96, 126, 2, hex(0x3a3c40));
    // Grille with round holes.
    for (int y = 150; y < 244; y += 7)
        for (int x = 16; x < 114; x += 7) {
            // The division comes first and gives the row number, then % 2 picks the odd rows,
            // which shift by half the 7 pixel pitch. At y = 157 the row is 1 and the shift 3.5.
            float ox = ((y - 150) / 7 % 2) * 3.5f;
            fill_circle(img, x + ox, float(y), 2.2f, hex(0x050505));
        }
    return img;
}

Image make_speaker_grill()
{
    Image img(256, 256, hex(0x1a1a1c));
    // Sixteen rows of 16 pixels fill the height exactly. The even number of rows keeps the stagger
    // going across the top and bottom seam, and centres from 8 to 248 keep the 5.2 radius holes
    // clear of it.
    for (int j = 0; j < 16; j++)
        for (int i = 0; i <= 16; i++) {
            // i runs to 16 inclusive so that even rows also get a hole centred on x = 256. Its
            // left half fills the right edge and meets the half hole at x = 0 when the texture
            // repeats.
            float x = i * 16.0f + (j % 2) * 8.0f, y = j * 16.0f + 8;
            for (float dx : {-256.0f, 0.0f})
                fill_circle(img, x + dx, y, 5.2f, hex(0x040404));
        }
    // Shading comes after the holes so that it varies them and the metal together. Its noise has 4
    // cells of 64 pixels each way, which fits the 256 pixel tile.
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++)
            img.darken(x, y, 0.9f + 0.2f * fbm(x / 64.0f, y / 64.0f, 4, 2, 221));
    return img;
}

Image make_skin()
{
    return fill_image(256, 256, [](int x, int y) {
        float n = fbm(x / 32.0f, y / 32.0f, 8, 4, 231);
        // Pores are independent per pixel, so they have no pattern that could break at the tile's
        // edge.
        float pore = hash_frac(uint32_t(x), uint32_t(y), 232);
        Rgba c = mix(hex(0xe0ac8a), hex(0xeebc9a), n);
        if (pore > 0.97f)
            c = scale(c, 0.94f);
        return c;
    });
}

Image make_jeans()
{
    return fill_image(256, 256, [](int x, int y) {
        // Twill: diagonal ribs, every fourth thread lighter.
        int d = (x + y) % 4;
        // Pixels with the same x + y share a rib, so ribs run diagonally. The four steps are 1.15,
        // 1, 0.92 and 1, and since 256 is a multiple of 4 they continue across the seams.
        float thread = d == 0 ? 1.15f : (d == 2 ? 0.92f : 1.0f);
        float fade = fbm(x / 64.0f, y / 64.0f, 4, 3, 241);
        // Cells are 2 pixels wide and 64 tall, which draws the noise out into vertical streaks.
        // The separate counts, 128 across and 4 down, match those cell sizes over 256 pixels.
        float slub = fbm2(x / 2.0f, y / 64.0f, 128, 4, 2, 242);
        Rgba c = mix(hex(0x1e3458), hex(0x4a6a98), fade * 0.6f + slub * 0.3f);
        return scale(c, thread);
    });
}

// Paints features over a fresh make_skin image, so the background has the same tones and pores as
// the skin texture. Later shapes cover earlier ones. The cheeks fade from an alpha of 0.25 at the
// centre to 0 at radius 26, so they end without a rim.
Image make_face()
{
    Image img = make_skin();
    auto eye = [&](float cx) {
        paint(img, cx - 24, 90, cx + 24, 130, [=](float x, float y) {
            // An approximate signed distance to an ellipse with radii 20 and 10: negative inside,
            // 0 on the outline. At the centre it gives -10, and at cx + 20 it gives 1 * 10 - 10 =
            // 0. The box passed to paint must enclose the ellipse.
            return std::hypot((x - cx) / 20, (y - 110) / 10) * 10 - 10;
        }, rgb(0.97f, 0.97f, 0.95f));
        // Iris and pupil are shifted by +2 in both eyes rather than mirrored, so the two look the
        // same way.
        fill_circle(img, cx + 2, 110, 8, hex(0x4a6a3a));
        fill_circle(img, cx + 2, 110, 4, hex(0x101010));
        fill_circle(img, cx + 5, 107, 2, rgb(1, 1, 1));
        draw_line(img, P2{cx - 24, 86}, P2{cx + 20, 80}, 6, hex(0x4a3020));
    };
    eye(84);
    eye(172);
    // Nose shadow and nostrils.
    fill_polygon(img, {{128, 118}, {120, 164}, {136, 166}}, hex(0xc88a6a, 0.5f));
    fill_circle(img, 120, 166, 4, hex(0x8a4a3a, 0.7f));
    fill_circle(img, 138, 166, 4, hex(0x8a4a3a, 0.7f));
    // Mouth.
    paint(img, 90, 180, 166, 220, [](float x, float y) {
        float d = std::hypot((x - 128) / 34, (y - 196) / 9) * 9 - 9;
        // Taking the larger distance intersects the ellipse with the half plane below y = 192,
        // which cuts the upper lip flat. At (128, 190) the ellipse gives -3 but the cut gives 2,
        // so the point is outside.
        return std::max(d, 192 - y);
    }, hex(0xb04a4a));
    draw_line(img, P2{96, 194}, P2{160, 194}, 2.5f, hex(0x6a2020));
    // Cheeks.
    for (float cx : {70.0f, 186.0f})
        paint(img, cx - 30, 130, cx + 30, 190, [=](float x, float y) { return sd_circle(x, y, cx, 160, 26); },
              [=](float x, float y) { return rgb(0.95f, 0.5f, 0.45f, 0.25f * clampf(1 - std::hypot(x - cx, y - 160) / 26)); });
    return img;
}

Image make_hair()
{
    return fill_image(256, 256, [](int x, int y) {
        // Strands are noise cells 2 pixels wide and 64 tall, so the hair runs vertically. The
        // weights 0.7 and 0.3 below add up to 1, which keeps the blend within the noise's own
        // range.
        float strands = fbm2(x / 2.0f, y / 64.0f, 128, 4, 3, 251);
        float broad = fbm(x / 64.0f, y / 64.0f, 4, 2, 252);
        Rgba c = mix(hex(0x2a1a10), hex(0x6a4a2a), strands * 0.7f + broad * 0.3f);
        return c;
    });
}

Image make_burger()
{
    const int W = 256, H = 256;
    Image img = fill_image(W, H, [](int x, int y) {
        float fx = float(x);
        // Whole waves across the width keep the layers tiling sideways.
        const float k = 2 * PI / 256;
        // The two waves move this edge by at most 9, so it stays between 91 and 109. That keeps it
        // below the bun's end at 88 and above the red layer's end at 112, so neither layer
        // vanishes in any column.
        float lettuce_edge = 100 + 6 * std::sin(fx * k * 8) + 3 * std::sin(fx * k * 19);
        // Cutting off the negative half waves leaves a straight edge at 126 with five drips
        // reaching down to 140.
        float cheese_drip = 126 + std::max(0.0f, 14 * std::sin(fx * k * 5));
        float n = fbm(x / 16.0f, y / 16.0f, 16, 3, 261);
        // Layers are tested from top to bottom and each test relies on the earlier ones having
        // failed, so their order matters. At x = 0 the edges are 100 and 126: y = 105 is red, 120
        // is cheese and 130 is patty.
        if (y < 88) {   // top bun, browner at the top
            return mix(hex(0xb86a28), hex(0xe0a050), clampf(y / 88.0f + 0.2f * n));
        }
        if (y < lettuce_edge)
            return mix(hex(0x4aa030), hex(0x8ad050), n);
        if (y < 112)
            return mix(hex(0xd83a2a), hex(0xf05a40), n);
        if (y < cheese_drip)
            return mix(hex(0xf8c020), hex(0xffd850), n);
        if (y < 180) {   // patty
            float rough = hash_frac(uint32_t(x), uint32_t(y), 262);
            return scale(mix(hex(0x4a2a16), hex(0x6a3a1e), n), 0.8f + 0.3f * rough);
        }
        if (y < 190)
            return mix(hex(0xf0d8a0), hex(0xd0a060), n);
        return mix(hex(0xe0a860), hex(0xc88a40), clampf((y - 190) / 66.0f + 0.2f * n));
    });
    // Sesame seeds on the top bun, wrapping sideways.
    content::ContentRng rng(263);
    for (int i = 0; i < 40; i++) {
        // Each seed takes x, y and then an angle from one random stream, so an extra draw would
        // move every later seed. Heights of 10 to 78 keep the 6 pixel box inside the bun, which
        // ends at 88.
        float x = float(rng.range(0, W)), y = float(rng.range(10, 78));
        // Half a turn covers every direction, because an ellipse looks the same after turning by
        // PI.
        float a = float(rng.range(0, PI));
        for (float dx : {-256.0f, 0.0f, 256.0f})
            paint(img, x + dx - 6, y - 6, x + dx + 6, y + 6, [=](float px, float py) {
                // Rotates the offset from the seed's centre into the seed's own axes, u along its
                // length and v across it, so the ellipse below can be measured without its angle.
                float u = (px - x - dx) * std::cos(a) + (py - y) * std::sin(a);
                float v = -(px - x - dx) * std::sin(a) + (py - y) * std::cos(a);
                return std::hypot(u / 4.5f, v / 2.4f) * 2.4f - 2.4f;
            }, hex(0xfff0c8));
    }
    return img;
}

Image make_pizza()
{
    const int S = 256;
    Image img = fill_image(S, S, [](int x, int y) {
        // The half pixel moves the sample to the pixel's centre, which makes the rings symmetric
        // about the middle of the image.
        float d = std::hypot(x + 0.5f - 128, y + 0.5f - 128);
        float n = fbm(x / 16.0f, y / 16.0f, 16, 3, 271);
        if (d > 112)
            return mix(hex(0xc8843a), hex(0xe0a860), n);   // crust
        Rgba sauce = mix(hex(0xb82a14), hex(0xd84020), n);
        // Noise below 0.34 leaves bare sauce, above 0.5 gives full cheese, and the range between
        // blends softly.
        float cheese = smoothstep(0.34f, 0.5f, fbm(x / 24.0f, y / 24.0f, 16, 4, 272));
        Rgba c = mix(sauce, mix(hex(0xf4d070), hex(0xfff0b0), n), cheese);
        // Browns the outer 8 pixels towards the crust: 0 at d = 104, half at 108 and complete at
        // 112.
        if (d > 104)
            c = mix(c, hex(0xd89448), (d - 104) / 8);
        return c;
    });
    content::ContentRng rng(273);
    for (int i = 0; i < 14; i++) {
        // The square root spreads the discs evenly over the area; without it they would crowd the
        // centre. A draw of 0.25 gives radius 40, half of 80, and that inner circle holds a
        // quarter of the area. With their radius of 13 the discs reach at most 93, short of the
        // browned rim.
        float a = float(rng.range(0, 2 * PI)), r = float(std::sqrt(rng.frac()) * 80);
        float cx = 128 + r * std::cos(a), cy = 128 + r * std::sin(a);
        fill_circle(img, cx, cy, 13, hex(0x9a2010));
        fill_circle(img, cx - 3, cy - 3, 4, hex(0xc84030, 0.7f));
    }
    for (int i = 0; i < 12; i++) {
        float a = float(rng.range(0, 2 * PI)), r = float(std::sqrt(rng.frac()) * 90);
        float cx = 128 + r * std::cos(a), cy = 128 + r * std::sin(a);
        fill_circle(img, cx, cy, 4, hex(0x2a6a20));
    }
    return img;
}

Image make_fries()
{
    const int S = 256;
    Image img(S, S, hex(0xc89030));
    content::ContentRng rng(281);
    for (int i = 0; i < 140; i++) {
        float x = float(rng.range(0, S)), y = float(rng.range(0, S));
        // Centres the angle on vertical and lets it lean up to 0.5 radians either way.
        float a = float(rng.range(-0.5, 0.5)) + PI / 2;
        float len = float(rng.range(50, 110));
        P2 p0{x - std::cos(a) * len / 2, y - std::sin(a) * len / 2};
        P2 p1{x + std::cos(a) * len / 2, y + std::sin(a) * len / 2};
        Rgba c = mix(hex(0xf0c040), hex(0xffe080), float(rng.frac()));
        // Nine copies, one per neighbouring tile, let a fry that leaves one side come back in on
        // the opposite one. One tile of offset is enough, since a fry reaches only about 61 pixels
        // from its centre.
        for (float dx : {-256.0f, 0.0f, 256.0f})
            for (float dy : {-256.0f, 0.0f, 256.0f}) {
                P2 a0{p0.x + dx, p0.y + dy}, a1{p1.x + dx, p1.y + dy};
                // The wider dark line leaves a 1.5 pixel outline on both sides of the fry. Drawing
                // both lines before the next fry makes later fries lie on top with their outlines
                // visible.
                draw_line(img, a0, a1, 12, hex(0x9a6a20));
                draw_line(img, a0, a1, 9, c);
            }
    }
    return img;
}

// Draws a block of blank square keys with its top left corner at (x0, y0). Keys are key + gap
// apart, and the caller must leave room for the shifted odd rows.
void key_grid(Image& img, float x0, float y0, int cols, int rows, float key, float gap, const Rgba& cap,
              const Rgba& side)
{
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++) {
            // Odd rows shift right by 0.3 of a key and even rows return to x0. With a key of 13
            // the shift is 3.9.
            float x = x0 + c * (key + gap) + (r % 2) * key * 0.3f;
            float y = y0 + r * (key + gap);
            fill_round_rect(img, x, y, x + key, y + key, 2, side);
            fill_round_rect(img, x + 1.5f, y + 1, x + key - 1.5f, y + key - 3, 1.5f, cap);
        }
}

Image make_amiga()
{
    const int W = 256, H = 128;
    Image img = fill_image(W, H, [](int x, int y) {
        float v = fbm(x / 32.0f, y / 32.0f, 8, 2, 291);
        return mix(hex(0xd8d2c0), hex(0xe4dece), v);
    });
    fill_rect(img, 0, 0, W, 6, hex(0xb8b2a0));
    // Twelve keys at a pitch of 15 end at 12 + 165 + 3.9 + 13 = 193.9, which leaves a gap before
    // the second block at 206.
    key_grid(img, 12, 40, 12, 4, 13, 2, hex(0xf0ece2), hex(0xa8a290));
    for (int i = 0; i < 10; i++)
        fill_round_rect(img, 12 + i * 15.0f, 20, 24 + i * 15.0f, 30, 2, hex(0x8a8676));
    key_grid(img, 206, 40, 3, 4, 11, 2, hex(0xf0ece2), hex(0xa8a290));
    fill_round_rect(img, 40, 104, 160, 118, 2, hex(0xf0ece2));
    draw_text(img, FONT_SANS_BOLD, 10, 176, 16, "AMIGA", hex(0x404040));
    fill_rect(img, 176, 22, 226, 24, hex(0xd03030));
    fill_rect(img, 226, 22, 238, 24, hex(0x3050d0));
    fill_circle(img, 216, 114, 2.5f, hex(0x30ff30));
    fill_circle(img, 228, 114, 2.5f, hex(0xff8020));
    return img;
}

Image make_c64()
{
    const int W = 256, H = 128;
    Image img = fill_image(W, H, [](int x, int y) {
        float v = fbm(x / 32.0f, y / 32.0f, 8, 2, 301);
        return mix(hex(0x7a6a58), hex(0x8a7a66), v);
    });
    fill_rect(img, 0, 0, W, 8, hex(0x5a4e42));
    key_grid(img, 14, 30, 13, 4, 13, 2, hex(0x4a3a30), hex(0x2a201a));
    for (int i = 0; i < 4; i++)
        fill_round_rect(img, 226, 30 + i * 17.0f, 244, 43 + i * 17.0f, 2, hex(0xd8cca0));
    fill_round_rect(img, 50, 100, 170, 114, 2, hex(0x4a3a30));
    const uint32_t stripes[4] = {0xd03030, 0xf08020, 0xf0d030, 0x3080d0};
    // Stripes are 2 pixels high at a pitch of 3, so one pixel of the case shows between them.
    for (int i = 0; i < 4; i++)
        fill_rect(img, 14, 14 + i * 3.0f, 90, 16 + i * 3.0f, hex(stripes[i]));
    draw_text(img, FONT_SANS_BOLD, 11, 100, 24, "64", hex(0xe0d8c0));
    fill_circle(img, 236, 112, 3, hex(0xff3030));
    return img;
}

// A flat TV on the ring's walls (quads of about 36 x 22) showing the party's
// info channel; drawn at that aspect and squeezed into 512 x 256.
Image make_tv()
{
    const int W = 420, H = 256;
    Image img(W, H, hex(0x161618));
    fill_rect(img, 0, H - 14, W, H, hex(0x0e0e10));
    fill_circle(img, W - 22, H - 7, 2.5f, hex(0xff3020));
    // Screen: a timetable over the party colours.
    const float x0 = 14, y0 = 12, x1 = W - 14, y1 = H - 20;
    // Writes the gradient directly over the casing, so it must precede the text and the
    // translucent bars. The bounds leave a 14 pixel bezel at the sides, 12 at the top and 20 at
    // the bottom.
    for (int y = int(y0); y < int(y1); y++)
        for (int x = int(x0); x < int(x1); x++) {
            float t = (y - y0) / (y1 - y0);
            img.set(x, y, mix(hex(0x1a0a48), hex(0x4a0a5a), t));
        }
    fill_rect(img, x0, y0, x1, y0 + 46, hex(0xff4fd8, 0.85f));
    draw_text(img, FONT_SANS_BOLD, 30, x0 + 14, y0 + 35, "HARMONA TV", rgb(1, 1, 1));
    draw_text(img, FONT_MONO_BOLD, 20, x1 - 80, y0 + 32, "18:00", hex(0xfff0a0));
    const char* rows[4][2] = {{"18:00", "GFX COMPO"}, {"20:00", "MUSIC COMPO"}, {"22:00", "DEMO COMPO"},
                              {"00:00", "WILD COMPO"}};
    for (int i = 0; i < 4; i++) {
        float y = y0 + 80 + i * 36.0f;
        // Highlights the first entry, whose time matches the 18:00 clock in the header. The band
        // goes down before the text so that it doesn't tint the letters.
        if (i == 0)
            fill_rect(img, x0 + 8, y - 24, x1 - 8, y + 8, hex(0x6af2ff, 0.25f));
        draw_text(img, FONT_MONO_BOLD, 20, x0 + 18, y, rows[i][0], hex(0x6af2ff));
        draw_text(img, FONT_SANS_BOLD, 20, x0 + 100, y, rows[i][1], rgb(1, 1, 1));
    }
    // Colour bars along the lower edge, as the channel's signature.
    const uint32_t bars[7] = {0xc0c0c0, 0xc0c000, 0x00c0c0, 0x00c000, 0xc000c0, 0xc00000, 0x0000c0};
    // Both edges come from the same formula, so each bar starts exactly where the previous one
    // ended. The screen is 392 wide, so a bar takes 56 and the first runs from 14 to 70.
    for (int i = 0; i < 7; i++)
        fill_rect(img, x0 + (x1 - x0) * i / 7, y1 - 10, x0 + (x1 - x0) * (i + 1) / 7, y1, hex(bars[i]));
    // A faint sheen on the glass.
    paint(img, x0, y0, x1, y1, [&](float x, float y) { return sd_box(x, y, W / 2.0f, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2); },
          [](float x, float y) { return rgb(1, 1, 1, 0.08f * clampf(1 - (x + y) / 300)); });
    return resize(img, 512, 256);
}

// The sign of Jill's café on the ring's upper floor, a 100 x 40 quad: drawn
// at 640 x 256 and squeezed into 512 x 256.
Image make_jills()
{
    const int W = 640, H = 256;
    Image img = fill_image(W, H, [](int x, int y) {
        float n = fbm(x / 32.0f, y / 32.0f, 8, 3, 321);
        return mix(hex(0x2a1a14), hex(0x3a2618), n);
    });
    stroke_round_rect(img, 10, 10, W - 10, H - 10, 16, 4, hex(0xf0c890));
    // A steaming cup.
    const float cx = 110;
    fill_round_rect(img, cx - 50, 120, cx + 30, 190, 10, hex(0xf4ece0));
    stroke_circle(img, cx + 36, 152, 16, 7, hex(0xf4ece0));
    fill_rect(img, cx - 58, 190, cx + 40, 198, hex(0xd8c8b0));
    for (int i = 0; i < 3; i++) {
        float x = cx - 30 + i * 20.0f;
        // Each wisp is a chain of 12 short lines rising from y = 112 to 52. The end of step k uses
        // the same sine as the start of step k + 1, so the pieces join.
        for (int k = 0; k < 12; k++) {
            float ya = 112 - k * 5.0f, yb = ya - 5;
            // Opacity falls from 0.6 to 0.105 at k = 11. It would turn negative from k = 14, so a
            // longer wisp needs a smaller step.
            draw_line(img, P2{x + 4 * std::sin(k * 0.9f), ya}, P2{x + 4 * std::sin((k + 1) * 0.9f), yb}, 3.5f,
                      rgb(1, 1, 1, 0.6f - k * 0.045f));
        }
    }
    Image word = text_image(FONT_SERIF_BOLD, 120, "Jill's", hex(0xffe0a0), 8, nullptr);
    // Centres the word in the 400 pixels from 220 to 620, to the right of the cup. A word 300 wide
    // would start at 270.
    int wx = 220 + (W - 240 - word.width()) / 2;
    // The glow goes down first at the same position, so the letters stay crisp on top of it.
    img.draw_image(glow_of(word, 6, hex(0xff9040, 0.9f)), wx, 8);
    img.draw_image(word, wx, 8);
    // The escapes are the UTF-8 bytes for É and the middle dot. The space after \xb7 is needed: a
    // hex escape takes in every hex digit that follows, so a C directly behind it would be
    // swallowed.
    draw_text_centered(img, FONT_SANS_BOLD, 26, 220 + (W - 240) / 2.0f, 220, "CAF\xc3\x89 \xc2\xb7 CAKE \xc2\xb7 COFFEE",
                       hex(0xf0c890));
    return resize(img, 512, 256);
}

}  // namespace

// Builds each image and hands it to out under its file name. The builders keep no state between
// calls and use their own fixed seeds, so reordering these lines doesn't change a picture.
void make_prop_textures(Output& out)
{
    out.write("table_top.png", make_table_top(), 3);
    out.write("keyboard.png", make_keyboard(), 3);
    out.write("case_front.png", make_case_front(), 3);
    out.write("speaker_grill.png", make_speaker_grill(), 3);
    out.write("skin.png", make_skin(), 3);
    out.write("jeans.png", make_jeans(), 3);
    out.write("face.png", make_face(), 3);
    out.write("hair.png", make_hair(), 3);
    out.write("burger.png", make_burger(), 3);
    out.write("pizza.png", make_pizza(), 3);
    out.write("fries.png", make_fries(), 3);
    out.write("amiga.png", make_amiga(), 3);
    out.write("c64.png", make_c64(), 3);
    out.write("tv.png", make_tv(), 3);
    out.write("jills.png", make_jills(), 3);
}

}  // namespace tex
