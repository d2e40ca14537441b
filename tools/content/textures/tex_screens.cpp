// Screen pictures: the big screen's idle design, the dark and broken
// screens, and the looping animation sheets the visitors' machines show.
// Every sheet loops: frame f uses the phase t = f / 128 only through
// periodic functions with whole-number frequencies.
#include "textures_local.h"

#include "content/common/content.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace tex {

namespace {

// One full turn in radians. Angles built as TAU times a whole number of turns per loop come back
// to their starting value, which is what lets an animation join its own beginning.
const float TAU = 2 * PI;

// Uses floor rather than truncation, so negative input still lands in the 0 to 1 range:
// fract(-0.25) is 0.75, where fmod would give -0.25. Repeating patterns therefore continue across
// zero without a mirrored cell.
float fract(float v)
{
    return v - std::floor(v);
}

// ------------------------------------------------------------------------
// The party logo and the big screen.

void draw_stars(Image& img, int count, uint64_t seed, float max_y)
{
    // The generator is seeded by the caller, so the same arguments give the same sky on every run.
    // Each star takes four draws in a fixed order (x, y, brightness, size); adding or reordering a
    // draw moves all the stars after it.
    content::ContentRng rng(seed);
    for (int i = 0; i < count; i++) {
        float x = float(rng.range(0, img.width()));
        float y = float(rng.range(0, max_y));
        float b = float(rng.range(0.3, 1.0));
        float r = rng.frac() < 0.1 ? 1.2f : 0.6f;
        fill_circle(img, x, y, r, rgb(1, 1, 1, b));
    }
}

// Paints back to front: sky, stars, sun, grid, glow line, logo, text. Each layer covers what lies
// under it, so the sun hides the stars behind it and the logo stays readable over the sun.
Image make_design()
{
    const int W = 512, H = 256;
    Image img(W, H);
    const float horizon = 170;
    // Night sky fading into a warm horizon.
    for (int y = 0; y < H; y++) {
        // t runs from 0 at the top to 1 at the horizon. The power 1.6 holds the dark blue longer:
        // halfway up, t = 0.5 gives a mix of only about 0.33. Rows from the horizon down get a
        // flat colour that the grid later replaces.
        float t = y / horizon;
        Rgba c = t < 1 ? mix(hex(0x0b0424), hex(0x5a1460), std::pow(t, 1.6f)) : hex(0x12042a);
        // The warm tint covers only the last quarter of the sky and grows from 0 to 0.6 at the
        // horizon, so it starts without a visible edge.
        if (t < 1 && t > 0.75f)
            c = mix(c, hex(0xff5a6e), (t - 0.75f) * 2.4f);
        for (int x = 0; x < W; x++)
            img.set(x, y, c);
    }
    draw_stars(img, 140, 11, horizon - 30);
    // Striped setting sun.
    const float sx = W / 2.0f, sy = horizon - 34, sr = 76;
    // The first function gives a signed distance (negative inside) and the second the colour. The
    // sun's centre is at y = 136 with radius 76, so the full disc would reach 212; the box and the
    // final max with y - horizon cut it flat at 170.
    paint(img, sx - sr, sy - sr, sx + sr, horizon, [&](float x, float y) {
        float d = sd_circle(x, y, sx, sy, sr);
        float band = y - (sy - 6);
        if (band > 0) {
            float period = 12;
            // The gaps widen downwards: 1 pixel where the stripes begin, 5 of every 12 pixels at
            // the horizon, 40 rows lower. Raising d to at least 0.6 puts a gap pixel outside the
            // shape, so the sky shows through.
            float gap = 1 + band / 10;
            float m = std::fmod(band, period);
            if (m < gap)
                d = std::max(d, 0.6f);
        }
        return std::max(d, y - horizon);
    }, [&](float, float y) {
        return mix(hex(0xffe86a), hex(0xff3c8c), clampf((y - (sy - sr)) / (sr + 8)));
    });
    draw_retro_grid(img, horizon, 60, 40, hex(0x20062f), hex(0x12042a), hex(0xff4fd8));
    // Horizon glow line.
    for (int x = 0; x < W; x++)
        for (int k = -3; k <= 3; k++)
            img.blend(x, int(horizon) + k, hex(0xff9adf), 0.5f * (1 - std::fabs(k) / 4.0f));
    draw_party_logo(img, W / 2.0f, 112, 78);
    draw_text_centered(img, FONT_SANS_BOLD, 30, W / 2.0f + 150, 150, "2013", hex(0x6af2ff));
    draw_text_centered(img, FONT_SANS, 15, W / 2.0f, 242, "SUMMER DEMO PARTY  \xc2\xb7  ARENA  \xc2\xb7  4 DAYS",
                       rgb(1, 1, 1, 0.9f));
    return img;
}

Image make_off()
{
    Image img(64, 64);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            // A faint diagonal reflection on dark glass.
            float d = (x + (63 - y)) / 126.0f;
            float sheen = 0.03f + 0.035f * smoothstep(0.55f, 0.75f, d) * (1 - smoothstep(0.75f, 0.95f, d));
            img.set(x, y, rgb(sheen, sheen * 1.05f, sheen * 1.15f));
        }
    return img;
}

Image make_bsod()
{
    const int W = 256, H = 256;
    Image img(W, H, hex(0x0000aa));
    const char* title = " NOXA OS ";
    // The title is measured first so that the grey box fits the text with 2 pixels to spare on
    // either side, whatever the font's real width.
    float tw = text_width(FONT_MONO_BOLD, 11, title);
    fill_rect(img, W / 2 - tw / 2 - 2, 30, W / 2 + tw / 2 + 2, 45, hex(0xaaaaaa));
    draw_text_centered(img, FONT_MONO_BOLD, 11, W / 2.0f, 42, title, hex(0x0000aa));
    const char* lines[] = {
        "A fatal exception 0D has occurred",
        "at 0028:C0DE1337 in VXD PARTY(01)",
        "+ 00010E36. The current program",
        "will be terminated.",
        "",
        "*  Press any key to terminate the",
        "   current program.",
        "*  Press CTRL+ALT+DEL again to",
        "   restart your computer. You will",
        "   lose any unsaved demos in all",
        "   programs.",
        "",
    };
    float y = 70;
    // An empty entry draws no text but still moves y down by 13, which makes the blank lines.
    // Twelve entries take y from 70 to 226, so the prompt below lands at 240 inside the 256-pixel
    // picture; extra lines would push it out.
    for (const char* l : lines) {
        draw_text(img, FONT_MONO, 10, 14, y, l, rgb(1, 1, 1));
        y += 13;
    }
    draw_text_centered(img, FONT_MONO, 10, W / 2.0f, y + 14, "Press any key to continue _", rgb(1, 1, 1));
    return img;
}

// A jagged crack from a to b, with a thinner highlight beside it.
void crack(Image& img, P2 a, P2 b, float width, content::ContentRng& rng)
{
    const int steps = 8;
    P2 prev = a;
    for (int i = 1; i <= steps; i++) {
        float t = float(i) / steps;
        P2 p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        // The last point is left unshaken so the crack ends exactly at b. The first piece starts
        // exactly at a, so spokes all leave from the point of impact.
        if (i < steps) {
            p.x += float(rng.range(-4, 4));
            p.y += float(rng.range(-4, 4));
        }
        // The dark stroke is 1.2 wider and goes down first; the light one over it leaves a dark
        // rim on both sides.
        draw_line(img, prev, p, width + 1.2f, rgb(0, 0, 0, 0.7f));
        draw_line(img, prev, p, width, rgb(0.92f, 0.95f, 1, 0.9f));
        prev = p;
    }
}

// Layers the damage from the panel outwards: smeared picture, dead columns, leaked crystal, then
// the cracks in the glass. One generator with a fixed seed serves columns and cracks alike, so
// changing the number of draws in an earlier step reshapes all the later ones.
Image make_broken()
{
    const int W = 256, H = 256;
    Image img(W, H);
    // What was on the screen, smeared into bands by the failing panel.
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            // All nine rows of a band share one number, and that number shifts the noise sideways
            // by 0.37 per band. The picture therefore jumps at each band edge instead of flowing
            // through it.
            float band = std::floor(y / 9.0f);
            float n = fbm(x / 32.0f + band * 0.37f, y / 64.0f, 8, 3, 77);
            Rgba c = mix(hex(0x1a3c6e), hex(0x9a3a7a), n);
            c = mix(c, hex(0x2a8a5a), smoothstep(0.55f, 0.75f, fbm(x / 20.0f, band * 0.5f, 16, 2, 78)));
            img.set(x, y, scale(c, 0.55f));
        }
    content::ContentRng rng(303);
    // Dead columns in the panel's own colours.
    for (int i = 0; i < 9; i++) {
        int x = rng.below(W);
        Rgba c = rng.frac() < 0.5 ? hex(0xff30ff) : hex(0x30ff80);
        if (rng.frac() < 0.3)
            c = rgb(1, 1, 1);
        int w = 1 + rng.below(3);
        pixel_rect(img, x, 0, x + w, H, rgb(c.r, c.g, c.b, 0.8f));
    }
    // Leaked liquid crystal around the impact.
    const P2 hit{150, 112};
    paint(img, 0, 0, W, H, [&](float x, float y) {
        float n = fbm(x / 24.0f, y / 24.0f, 16, 3, 91);
        // Noise is added to the radius, so the blot has a ragged outline instead of a circular
        // one, starting from a base radius of 46.
        return sd_circle(x, y, hit.x, hit.y, 46 + 30 * n);
    }, [&](float x, float y) {
        float d = std::hypot(x - hit.x, y - hit.y);
        // Opacity is full within 9 pixels of the impact (1.1 - 9 / 90 = 1) and would reach zero at
        // 99, so the blot thins out towards its edge.
        return rgb(0, 0, 0, clampf(1.1f - d / 90));
    });
    // Spider web: radial cracks and the rings joining them.
    const int spokes = 13;
    std::vector<float> angles;
    // Each angle is shaken by at most 0.3 of the spacing, so neighbours stay at least 0.4 of a
    // spacing apart and the list stays in rising order. The ring loop below needs that order to
    // join neighbouring spokes.
    for (int i = 0; i < spokes; i++)
        angles.push_back((i + float(rng.range(-0.3, 0.3))) * TAU / spokes);
    for (float a : angles) {
        float len = float(rng.range(90, 260));
        crack(img, hit, P2{hit.x + std::cos(a) * len, hit.y + std::sin(a) * len}, 1.3f, rng);
    }
    for (float ring : {14.0f, 30.0f, 55.0f}) {
        for (int i = 0; i < spokes; i++) {
            // About a third of the ring pieces are left out so the web looks irregular. The skip
            // comes before the radius draws, so a skipped piece uses just one random number.
            if (rng.frac() < 0.35)
                continue;
            float a0 = angles[size_t(i)], a1 = angles[size_t((i + 1) % spokes)];
            if (a1 < a0)
                a1 += TAU;
            // The two ends get separate radii, 80 to 120 percent of the ring's, which makes the
            // rings slant and step from spoke to spoke.
            float r0 = ring * float(rng.range(0.8, 1.2)), r1 = ring * float(rng.range(0.8, 1.2));
            crack(img, P2{hit.x + std::cos(a0) * r0, hit.y + std::sin(a0) * r0},
                  P2{hit.x + std::cos(a1) * r1, hit.y + std::sin(a1) * r1}, 0.8f, rng);
        }
    }
    // The impact mark goes on last to cover the spot where all the spokes meet.
    fill_circle(img, hit.x, hit.y, 6, rgb(0.85f, 0.9f, 1, 0.8f));
    fill_circle(img, hit.x, hit.y, 3, rgb(0.1f, 0.1f, 0.12f));
    return img;
}

// ------------------------------------------------------------------------
// "cs": a corridor shooter, ray cast on a small grid.

const char* const SHOOTER_MAP[16] = {
    "1111111111111111", "1..............1", "1.3..........3.1", "1..............1",
    "1..............1", "1....222222....1", "1....2....2....1", "1....2....2....1",
    "1....2....2....1", "1....2....2....1", "1....222222....1", "1..............1",
    "1..............1", "1.3..........3.1", "1..............1", "1111111111111111",
};

// Returns the unlit colour for u and v from 0 to 1 across one wall face, with v growing downwards.
// Kinds 1 and 2 have their own patterns; any other value gets the crate.
Rgba wall_texel(int kind, float u, float v)
{
    if (kind == 1) {   // brick
        float row = std::floor(v * 6);
        // Odd rows slide by half a brick. At v = 0.25 the row is 1, so a brick joint at u = 0
        // moves to u = 1/6. The row and the brick's whole number feed the hash, which gives each
        // brick one even tint.
        float uu = u * 3 + (int(row) % 2) * 0.5f;
        bool mortar = fract(v * 6) < 0.15f || fract(uu) < 0.08f;
        Rgba c = mix(hex(0x7a4a32), hex(0x9a6242), hash_frac(uint32_t(row), uint32_t(std::floor(uu))));
        return mortar ? hex(0x5a5048) : c;
    }
    if (kind == 2) {   // tech panel
        bool seam = fract(u * 2) < 0.06f || fract(v * 2) < 0.05f;
        bool light = std::fabs(v - 0.5f) < 0.05f && fract(u * 2) > 0.2f && fract(u * 2) < 0.8f;
        // The light is tested before the seam because the two overlap at v = 0.5, where fract(v *
        // 2) falls to 0 and would otherwise draw a seam through the strip.
        if (light)
            return hex(0x60e0ff);
        return seam ? hex(0x28303a) : mix(hex(0x4a5a6a), hex(0x5a6a7a), v);
    }
    // crate
    bool edge = u < 0.08f || u > 0.92f || v < 0.08f || v > 0.92f;
    bool brace = std::fabs(u - v) < 0.07f;
    return (edge || brace) ? hex(0x6a4a20) : mix(hex(0xa07a3a), hex(0x8a6a30), fract(v * 5));
}

// The enemy's picture, u and v 0..1 across its sprite; alpha 0 outside.
Rgba enemy_texel(float u, float v, float t)
{
    float bob = 0.03f * std::sin(t);
    float du = u - 0.5f;
    float head = std::hypot(du, v - 0.22f - bob) - 0.13f;
    float body = sd_box(u, v, 0.5f, 0.55f + bob, 0.2f, 0.22f, 0.08f);
    float legs = std::min(sd_box(u, v, 0.4f, 0.88f, 0.06f, 0.12f), sd_box(u, v, 0.6f, 0.88f, 0.06f, 0.12f));
    float arm = sd_box(u, v, 0.74f, 0.5f + bob, 0.06f, 0.14f);
    float d = std::min(std::min(head, body), std::min(legs, arm));
    if (d > 0)
        return Rgba{0, 0, 0, 0};
    // Parts overlap, so the order of these tests decides what is in front: head, then arm, then
    // body and legs together.
    if (head <= 0) {
        bool eye = (std::hypot(du - 0.05f, v - 0.2f - bob) < 0.035f) || (std::hypot(du + 0.05f, v - 0.2f - bob) < 0.035f);
        return eye ? hex(0xffee40) : hex(0xc0402a);
    }
    if (arm <= 0)
        return hex(0x303030);
    return mix(hex(0x8a2a1a), hex(0x5a1a10), v);
}

// Casts one ray per pixel column and fills the column with ceiling, wall and floor, keeping the
// wall distance in zbuf. The enemies are then drawn against those distances, and the gun, status
// strip and crosshair go on top.
void draw_shooter(Image& img, int f)
{
    const int S = 64;
    float a = TAU * f / SHEET_FRAMES;
    float px = 8 + 5.2f * std::cos(a), py = 8 + 5.2f * std::sin(a);
    // The camera circles the centre, and a + PI / 2 is the direction of travel along that circle.
    // The extra sine lets the view swing by up to 0.25 radians, three times per loop.
    float look = a + PI / 2 + 0.25f * std::sin(3 * a);
    float dx = std::cos(look), dy = std::sin(look);
    const float fov = 0.66f;
    // This vector is perpendicular to the view direction and 0.66 long, half the width of the view
    // at distance 1. Adding it times cam, which runs from -1 to 1, turns the view direction into
    // the ray for each column.
    float plx = -dy * fov, ply = dx * fov;
    float bob = 1.2f * std::sin(a * 16);
    float horizon = S / 2.0f + bob;
    std::array<float, S> zbuf{};
    for (int x = 0; x < S; x++) {
        float cam = 2.0f * (x + 0.5f) / S - 1;
        float rx = dx + plx * cam, ry = dy + ply * cam;
        int mx = int(px), my = int(py);
        // These are the ray lengths between one grid line and the next, in x and in y. sdx and sdy
        // hold the length to the next line on each axis; always stepping the shorter one visits
        // the cells in the order the ray crosses them.
        float ddx = std::fabs(1 / rx), ddy = std::fabs(1 / ry);
        int stx = rx < 0 ? -1 : 1, sty = ry < 0 ? -1 : 1;
        float sdx = rx < 0 ? (px - mx) * ddx : (mx + 1 - px) * ddx;
        float sdy = ry < 0 ? (py - my) * ddy : (my + 1 - py) * ddy;
        int side = 0;
        char kind = '.';
        for (int guard = 0; guard < 64 && kind == '.'; guard++) {
            if (sdx < sdy) {
                sdx += ddx;
                mx += stx;
                side = 0;
            } else {
                sdy += ddy;
                my += sty;
                side = 1;
            }
            // The clamp keeps the lookup inside the map, and a clamped index reads the solid
            // border, so the search ends there too. The guard count is a second limit on the loop.
            kind = SHOOTER_MAP[std::clamp(my, 0, 15)][std::clamp(mx, 0, 15)];
        }
        // The loop adds a step before it tests the cell, so that step is taken off again. The
        // ray's part along the view direction has length 1, which makes this the depth straight
        // ahead and not the slanted length; flat walls therefore stay flat.
        float dist = side == 0 ? sdx - ddx : sdy - ddy;
        dist = std::max(dist, 0.05f);
        zbuf[size_t(x)] = dist;
        // The hit position along the wall is the coordinate that was not stepped: y for a side 0
        // hit, x for side 1. Its fraction becomes the texture's u.
        float wall_u = side == 0 ? py + dist * ry : px + dist * rx;
        wall_u = fract(wall_u);
        float line_h = S / dist;
        float top = horizon - line_h / 2, bottom = horizon + line_h / 2;
        for (int y = 0; y < S; y++) {
            float yc = y + 0.5f;
            Rgba c;
            if (yc < top) {
                c = mix(hex(0x20242a), hex(0x40444a), yc / horizon);
            } else if (yc > bottom) {
                // The inverse of the wall projection, with the eye at half the wall's height. With
                // the horizon at 32, row 48 gives 64 / 32 = 2, and a wall at distance 2 also ends
                // at row 48, so floor and walls meet. This branch lies below the horizon, so the
                // divisor is positive.
                float fd = S / (2.0f * (yc - horizon));
                float fx = px + fd * rx, fy = py + fd * ry;
                bool check = (int(std::floor(fx)) + int(std::floor(fy))) & 1;
                c = check ? hex(0x4a4038) : hex(0x3a322c);
                c = scale(c, clampf(1.3f - fd / 8));
            } else {
                c = wall_texel(kind - '0', wall_u, (yc - top) / line_h);
                // Walls hit on side 1 are a quarter darker, which makes corners visible, and both
                // sides dim with distance.
                float shade = (side ? 0.75f : 1.0f) * clampf(1.25f - dist / 9);
                c = scale(c, shade);
            }
            img.set(x, y, c);
        }
    }
    // Enemies standing around the ring, farthest first.
    struct Spr { float x, y, d; };
    std::vector<Spr> sprites;
    for (int i = 0; i < 4; i++) {
        float ea = 0.9f + i * TAU / 4;
        float ex = 8 + 6.1f * std::cos(ea), ey = 8 + 6.1f * std::sin(ea);
        // The squared distance is enough for sorting and saves a square root.
        sprites.push_back({ex, ey, (ex - px) * (ex - px) + (ey - py) * (ey - py)});
    }
    std::sort(sprites.begin(), sprites.end(), [](const Spr& p, const Spr& q) { return p.d > q.d; });
    // Inverse determinant of the matrix made of the view plane and the view direction. Multiplying
    // by it turns a world offset into tx across the view and ty straight ahead.
    float inv = 1.0f / (plx * dy - dx * ply);
    for (const Spr& s : sprites) {
        float sx = s.x - px, sy = s.y - py;
        float tx = inv * (dy * sx - dx * sy);
        float ty = inv * (-ply * sx + plx * sy);
        // Drops enemies behind the camera, and those so close that the divisions by ty would blow
        // up their size.
        if (ty < 0.2f)
            continue;
        float scr = (S / 2.0f) * (1 + tx / ty);
        float size = S / ty;
        for (int x = int(scr - size / 2); x < int(scr + size / 2); x++) {
            // x is checked before it is used as an index into zbuf. ty and zbuf both measure depth
            // along the view direction, so they compare directly and a nearer wall hides the enemy
            // column by column.
            if (x < 0 || x >= S || ty >= zbuf[size_t(x)])
                continue;
            for (int y = int(horizon - size / 2); y < int(horizon + size / 2); y++) {
                float u = (x + 0.5f - (scr - size / 2)) / size;
                float v = (y + 0.5f - (horizon - size / 2)) / size;
                Rgba c = enemy_texel(u, v, a * 8 + s.x);
                if (c.a > 0)
                    img.set(x, y, scale(c, clampf(1.3f - ty / 9)));
            }
        }
    }
    // The gun, the muzzle flash every 1.6 s, and the status strip.
    float gx = 38 + 1.5f * std::sin(a * 8), gy = 47 + std::fabs(bob);
    if (f % 16 < 2) {
        fill_circle(img, gx - 3, gy - 4, 6, hex(0xfff0a0, 0.9f));
        fill_circle(img, gx - 3, gy - 4, 3, rgb(1, 1, 1));
    }
    fill_polygon(img, {{gx - 5, gy - 2}, {gx, gy - 4}, {gx + 10, gy + 10}, {gx + 16, gy + 17}, {gx + 2, gy + 17}},
                 hex(0x3a3a40));
    fill_polygon(img, {{gx - 5, gy - 2}, {gx - 1, gy - 3}, {gx + 4, gy + 8}, {gx, gy + 9}}, hex(0x70707a));
    pixel_rect(img, 0, 57, S, S, hex(0x202020));
    pixel_rect(img, 0, 57, S, 58, hex(0x606060));
    pixel_rect(img, 3, 59, 7, 63, hex(0xd02020));
    pixel_rect(img, 4, 60, 6, 62, rgb(1, 1, 1));
    pixel_rect(img, 9, 60, 9 + 18, 62, hex(0x30c030));
    pixel_rect(img, 44, 60, 61, 62, hex(0xd0a020));
    // Crosshair.
    pixel_rect(img, 31, int(S / 2) - 3, 33, int(S / 2) - 1, hex(0x40ff40));
    pixel_rect(img, 31, int(S / 2) + 1, 33, int(S / 2) + 3, hex(0x40ff40));
    pixel_rect(img, 28, int(S / 2) - 1, 30, int(S / 2) + 1, hex(0x40ff40));
    pixel_rect(img, 34, int(S / 2) - 1, 36, int(S / 2) + 1, hex(0x40ff40));
}

// ------------------------------------------------------------------------
// "wow": an online role-playing game seen over the hero's shoulder.

float mountain_height(float angle)
{
    return 6 + 3 * std::sin(angle * 3 + 1) + 2 * std::sin(angle * 7 + 2) + 1.2f * std::sin(angle * 13);
}

// The viewer stands at the world's origin and only turns. Landscape, trees and foes are all placed
// by their angle from the current yaw, while the hero and the interface have fixed screen
// positions and are painted over them.
void draw_rpg(Image& img, int f)
{
    const int S = 64;
    float t = TAU * f / SHEET_FRAMES;
    float yaw = t;   // one slow turn per loop
    const float horizon = 24, fov = 1.1f;
    for (int x = 0; x < S; x++) {
        float ang = yaw + (x + 0.5f - S / 2.0f) / S * fov;
        float mh = mountain_height(ang);
        float ca = std::cos(ang), sa = std::sin(ang);
        for (int y = 0; y < S; y++) {
            float yc = y + 0.5f;
            Rgba c;
            if (yc < horizon) {
                c = mix(hex(0x5a8ad8), hex(0xc8e0f0), yc / horizon);
                // The division by mh is only reached when yc is above horizon - mh and below
                // horizon, so mh is positive there.
                if (yc > horizon - mh)
                    c = mix(hex(0x4a6a7a), hex(0x6a8a8a), (yc - (horizon - mh)) / mh);
                if (yc > horizon - mh * 0.5f - 2 + std::sin(ang * 5) * 2)
                    c = mix(c, hex(0x3a5a3a), 0.6f);
            } else {
                // Rows far below the horizon are close: the first ground row at 24.5 gives 60, the
                // last at 63.5 about 0.76. Row centres keep the divisor at 0.5 or more.
                float dist = 30.0f / (yc - horizon);
                float wx = ca * dist * 4, wy = sa * dist * 4;
                // wx and wy reach 240 in either direction, so after dividing by 8 the offset of 50
                // keeps the noise coordinates positive, between 20 and 80.
                float n = fbm(wx / 8 + 50, wy / 8 + 50, 64, 3, 5);
                c = mix(hex(0x3a7a2a), hex(0x6aa040), n);
                // Distance from a closed path around the viewer whose radius swings between 18 and
                // 30 three times per turn. Pixels within 3 units are road, blending into the grass
                // at the edge.
                float road = std::fabs(std::hypot(wx, wy) - 24 - 6 * std::sin(std::atan2(wy, wx) * 3));
                if (road < 3)
                    c = mix(hex(0x9a8050), c, road / 3);
                c = mix(c, hex(0xa8c8d8), clampf(dist / 60) * 0.6f);
            }
            img.set(x, y, c);
        }
    }
    // Trees around the meadow, far ones first.
    for (int i = 11; i >= 0; i--) {
        float ta = i * TAU / 12 + 0.3f * hash_frac(uint32_t(i), 9);
        float dist = 8 + 14 * hash_frac(uint32_t(i), 10);
        // remainder gives the shortest signed angle, so trees do not vanish where the yaw wraps.
        // For a tree at 0.1 and a yaw of 6.2 it gives about 0.18, not -6.1.
        float rel_t = std::remainder(ta - yaw, TAU);
        // The screen shows half of fov to each side, but trees are kept up to a whole fov. They
        // are thus drawn while their centre is still up to half a screen outside, and slide in
        // without popping up.
        if (std::fabs(rel_t) > fov)
            continue;
        // The base uses the ground's own 30 / dist rule, so each trunk stands on the row that
        // belongs to its distance; k shrinks the tree by the same principle.
        float tx = S / 2.0f + rel_t / fov * S, base = horizon + 30.0f / dist;
        float k = 16.0f / dist;
        fill_rect(img, tx - 0.6f * k, base - 3 * k, tx + 0.6f * k, base, hex(0x4a3020));
        fill_circle(img, tx, base - 4.5f * k, 2.4f * k, mix(hex(0x1e5a22), hex(0x6a9ab0), clampf(dist / 40)));
        fill_circle(img, tx - 0.8f * k, base - 5.2f * k, 1.2f * k, hex(0x3a8a3a, 0.7f));
    }
    // Foes out in the world, drifting across as the camera turns.
    const float foe_angles[3] = {1.0f, 3.1f, 5.0f};
    for (int i = 0; i < 3; i++) {
        float rel = std::remainder(foe_angles[i] - yaw, TAU);
        if (std::fabs(rel) >= fov)
            continue;
        float fx = S / 2.0f + rel / fov * S, fy = 33 + i;
        float hop = std::fabs(std::sin(t * 8 + i)) * 1.5f;
        Rgba skin = i == 1 ? hex(0x8a3a8a) : hex(0x4a8a2a);
        fill_circle(img, fx, fy - 3 - hop, 3.2f, skin);
        fill_round_rect(img, fx - 3, fy - 1 - hop, fx + 3, fy + 5 - hop, 1.5f, hex(0x5a3a20));
        pixel_rect(img, int(fx) - 4, int(fy - 10 - hop), int(fx) + 4, int(fy - 9 - hop), hex(0xd02020));
        // For the first 14 of every 32 frames a number floats above the foe, rising one pixel
        // every two frames, from 0 to 6.
        if (f % 32 < 14) {
            int rise = (f % 32) / 2;
            draw_text(img, FONT_SANS_BOLD, 7, fx + 2, fy - 10 - rise, i == 1 ? "-17" : "-42", hex(0xffe040));
        }
    }
    // The hero from behind, walking.
    float step = std::sin(t * 16);
    const float hx = 32, hy = 50;
    fill_round_rect(img, hx - 2.8f + step, hy + 5, hx - 0.4f + step, hy + 12, 1, hex(0x3a2a1a));
    fill_round_rect(img, hx + 0.4f - step, hy + 5, hx + 2.8f - step, hy + 12, 1, hex(0x3a2a1a));
    fill_polygon(img, {{hx - 5, hy - 6}, {hx + 5, hy - 6}, {hx + 6.5f, hy + 8}, {hx - 6.5f, hy + 8}}, hex(0xa02028));
    fill_round_rect(img, hx - 6, hy - 7, hx + 6, hy - 3, 2, hex(0x8a8aa0));
    fill_circle(img, hx, hy - 10, 3.4f, hex(0x6a4a2a));
    draw_line(img, P2{hx + 6, hy - 4}, P2{hx + 11, hy - 14 - step}, 1.4f, hex(0xd0d8e0));
    // Interface: unit frame, minimap, action bar, chat.
    fill_round_rect(img, 1, 1, 24, 10, 2, rgb(0, 0, 0, 0.55f));
    fill_circle(img, 5, 5.5f, 3.5f, hex(0xd0a040));
    pixel_rect(img, 10, 3, 10 + 12, 5, hex(0x30c030));
    pixel_rect(img, 10, 6, 10 + int(8 + 4 * std::sin(t * 2)), 8, hex(0x3060e0));
    fill_circle(img, 56, 8, 6.5f, hex(0x2a4a2a));
    stroke_circle(img, 56, 8, 6.5f, 1, hex(0xc0a060));
    fill_circle(img, 56, 8, 1, rgb(1, 1, 1));
    for (float fa : foe_angles)
        fill_circle(img, 56 + 4 * std::cos(fa - yaw - PI / 2), 8 + 4 * std::sin(fa - yaw - PI / 2), 1,
                    hex(0xff3030));
    pixel_rect(img, 14, 57, 50, 64, rgb(0, 0, 0, 0.7f));
    const uint32_t icons[6] = {0xd04020, 0x3070e0, 0x30c060, 0xe0c030, 0xa040d0, 0xe08030};
    for (int i = 0; i < 6; i++) {
        Rgba c = hex(icons[i]);
        if (i == (f / 16) % 6)
            c = mix(c, rgb(1, 1, 1), 0.5f);
        pixel_rect(img, 15 + i * 6, 58, 20 + i * 6, 63, c);
    }
    pixel_rect(img, 1, 44, 14, 56, rgb(0, 0, 0, 0.45f));
    for (int l = 0; l < 4; l++) {
        // The length depends on l + f / 32, so every 32 frames each row takes over the length of
        // the row below it and the chat seems to scroll up by a line.
        int len = 4 + int(hash_frac(uint32_t(l + f / 32)) * 8);
        Rgba c = l % 2 ? hex(0xffd0ff) : hex(0xa0ffa0);
        pixel_rect(img, 2, 46 + l * 3, 2 + len, 47 + l * 3, c);
    }
}

// ------------------------------------------------------------------------
// "fr": a new-school demo: a shaded torus over copper bars and stars.

struct V3 { float x, y, z; };

// Turns about x, then y, then z; the order matters, as swapping two turns gives another pose. The
// right-hand side of each step is complete before p is overwritten, so all three coordinates come
// from the same earlier point.
V3 rotate(V3 p, float ax, float ay, float az)
{
    float c = std::cos(ax), s = std::sin(ax);
    p = {p.x, p.y * c - p.z * s, p.y * s + p.z * c};
    c = std::cos(ay), s = std::sin(ay);
    p = {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
    c = std::cos(az), s = std::sin(az);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

// A three-colour ramp with b exactly in the middle; v = 0.75 gives an even mix of b and c. Input
// outside 0 to 1 is clamped to the end colours.
Rgba palette(float v, Rgba a, Rgba b, Rgba c)
{
    v = clampf(v);
    return v < 0.5f ? mix(a, b, v * 2) : mix(b, c, (v - 0.5f) * 2);
}

// One visible face, ready to fill: corners in screen pixels and the finished colour. depth is the
// sum of the corners' z, not their mean, so it is only good for comparing faces with four corners.
struct Quad {
    std::vector<P2> pts;
    float depth;
    Rgba color;
};

// Projects and shades a torus; quads come back sorted far to near.
std::vector<Quad> torus_quads(float cx, float cy, float scale_px, float ax, float ay, float az, int nu, int nv,
                              Rgba dark, Rgba mid, Rgba light)
{
    const float R = 1.0f, r = 0.42f;
    auto point = [&](int i, int j) {
        // u goes around the ring and v around the tube. Index nu or nv lands a full turn on, back
        // at index 0, so the last faces close the surface.
        float u = TAU * i / nu, v = TAU * j / nv;
        V3 p{(R + r * std::cos(v)) * std::cos(u), (R + r * std::cos(v)) * std::sin(u), r * std::sin(v)};
        return rotate(p, ax, ay, az);
    };
    std::vector<Quad> quads;
    V3 light_dir{-0.4f, -0.6f, -0.7f};
    for (int i = 0; i < nu; i++)
        for (int j = 0; j < nv; j++) {
            V3 p[4] = {point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1)};
            V3 e1{p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z};
            V3 e2{p[3].x - p[0].x, p[3].y - p[0].y, p[3].z - p[0].z};
            V3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
            float nl = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            // A face with no area has no direction, and dividing by its length would spoil the
            // shading.
            if (nl <= 0)
                continue;
            n = {n.x / nl, n.y / nl, n.z / nl};
            Quad q;
            float depth = 0;
            for (V3& v : p) {
                // The eye sits 3.2 units in front of the centre and larger z is farther away: z =
                // -1 is enlarged by about 1.45. No point lies more than 1.42 from the centre, so
                // the divisor stays well above zero.
                float persp = 3.2f / (3.2f + v.z);
                q.pts.push_back({cx + v.x * scale_px * persp, cy + v.y * scale_px * persp});
                depth += v.z;
            }
            float area = 0;
            for (size_t k = 0; k < 4; k++) {
                const P2& a = q.pts[k];
                const P2& b = q.pts[(k + 1) % 4];
                area += a.x * b.y - b.x * a.y;
            }
            // The sum is twice the signed area on screen, and its sign tells which way the corners
            // run. Faces turned away run the opposite way and are dropped before any shading.
            if (area > 0)
                continue;
            float ll = std::sqrt(light_dir.x * light_dir.x + light_dir.y * light_dir.y + light_dir.z * light_dir.z);
            // The absolute value makes the light independent of which way the normal points. The
            // power of 12 keeps the highlight small: 0.9 falls to about 0.28.
            float lam = std::fabs(n.x * light_dir.x + n.y * light_dir.y + n.z * light_dir.z) / ll;
            float spec = std::pow(lam, 12.0f);
            q.color = mix(palette(0.15f + 0.75f * lam, dark, mid, light), rgb(1, 1, 1), spec * 0.6f);
            q.depth = depth;
            quads.push_back(q);
        }
    // Larger z first, so that nearer faces paint over farther ones; no depth buffer is used.
    std::sort(quads.begin(), quads.end(), [](const Quad& a, const Quad& b) { return a.depth > b.depth; });
    return quads;
}

// The scroller strip is rendered once by the caller and only read here, so all frames share it.
// Its position depends on f alone, and frames can be drawn in any order.
void draw_newschool(Image& img, int f, const Image& scroller)
{
    const int S = 64;
    float t = TAU * f / SHEET_FRAMES;
    vertical_gradient(img, 0, S, hex(0x050218), hex(0x1a0838));
    // Stars rushing out of the centre: whole-number speeds keep the loop.
    for (int i = 0; i < 60; i++) {
        // z falls from 1 to 0 as the star approaches, then fract sends it back to the far end.
        // Speeds are 1, 2 or 3 passes per loop. Dividing by z + 0.05 makes the star speed up as it
        // nears and keeps the divisor above zero.
        float z = fract(hash_frac(uint32_t(i), 1) - float(f) / SHEET_FRAMES * (1 + i % 3));
        float ang = hash_frac(uint32_t(i), 2) * TAU;
        float rad = (0.05f + 0.95f * hash_frac(uint32_t(i), 3)) / (z + 0.05f) * 4;
        float x = 32 + std::cos(ang) * rad, y = 28 + std::sin(ang) * rad;
        float b = clampf(1.2f - z);
        img.blend(int(x), int(y), rgb(0.8f, 0.85f, 1, b));
    }
    // Copper bars.
    for (int k = 0; k < 3; k++) {
        // A shift of 2.1 radians is close to a third of a turn, which spreads the three bars
        // evenly over the same swing.
        float cy = 28 + 20 * std::sin(t * 2 + k * 2.1f);
        Rgba c = k == 0 ? hex(0xff3080) : (k == 1 ? hex(0x30c0ff) : hex(0xffc030));
        for (int y = int(cy) - 4; y <= int(cy) + 4; y++) {
            float w = 1 - std::fabs(y - cy) / 4.5f;
            for (int x = 0; x < S; x++)
                img.blend(x, y, rgb(c.r, c.g, c.b, 0.8f * w));
        }
    }
    // The three turns are whole multiples of t, so the torus is back in its first pose when the
    // loop restarts. The quads arrive far to near, and filling them in that order hides the back
    // of the ring.
    auto quads = torus_quads(32, 26, 14, t * 2, t, t * 3, 16, 10, hex(0x3a1070), hex(0xff4aa0), hex(0xfff4c8));
    for (const Quad& q : quads)
        fill_polygon(img, q.pts, q.color);
    // Sine scroller along the bottom.
    float off = float(f) / SHEET_FRAMES * (scroller.width() - 0);
    for (int x = 0; x < S; x++) {
        int sx = int(std::floor(x + off)) % scroller.width();
        // The wave is rounded to whole pixels, so each column moves as a block by at most 2
        // pixels.
        int dy = int(std::lround(2 * std::sin(x * 0.2f + t * 4)));
        for (int y = 0; y < scroller.height(); y++) {
            Rgba c = scroller.get(sx, y);
            if (c.a > 0)
                img.blend(x, 48 + y + dy, c);
        }
    }
}

// ------------------------------------------------------------------------
// "sorvi": plasma. "seko": a tunnel.

void draw_plasma(Image& img, int f)
{
    float t = TAU * f / SHEET_FRAMES;
    for (int y = 0; y < img.height(); y++)
        for (int x = 0; x < img.width(); x++) {
            float fx = x / 64.0f * TAU, fy = y / 64.0f * TAU;
            float v = std::sin(fx * 1.3f + t) + std::sin(fy * 1.1f - 2 * t) +
                      std::sin((fx + fy) * 0.7f + 3 * t) +
                      std::sin(std::hypot(fx - 3 - 2 * std::cos(t), fy - 3 - 2 * std::sin(t)) * 1.5f);
            // v lies between -4 and 4, so v / 8 covers at most one turn of the colour circle. The
            // second term turns the colours once per loop.
            float p = v / 8 + float(f) / SHEET_FRAMES;
            // Red, green and blue are the same cosine a third of a turn apart, which runs through
            // the hues without a jump. Blue is then lifted to at least 0.3 so that no area loses
            // it entirely.
            Rgba c{0.5f + 0.5f * std::cos(TAU * (p + 0.0f)), 0.5f + 0.5f * std::cos(TAU * (p + 0.33f)),
                   0.5f + 0.5f * std::cos(TAU * (p + 0.67f)), 1};
            c.b = 0.3f + 0.7f * c.b;
            img.set(x, y, c);
        }
}

// Treats each pixel as a point on a tube's wall: its angle gives the position around the tube and
// the inverse of its distance from the centre gives the depth.
void draw_tunnel(Image& img, int f)
{
    float t = float(f) / SHEET_FRAMES;
    float cx = 32 + 10 * std::cos(TAU * t), cy = 32 + 8 * std::sin(TAU * 2 * t);
    for (int y = 0; y < img.height(); y++)
        for (int x = 0; x < img.width(); x++) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            // The lower limit of 0.5 caps the depth at the centre and keeps 110 / dist finite.
            float dist = std::max(std::hypot(dx, dy), 0.5f);
            // Twelve tiles fit around the tube. The count is even, so the checker pattern matches
            // where atan2 jumps from PI to -PI.
            float u = std::atan2(dy, dx) / TAU * 12 + t * 3;
            float v = 110.0f / dist + t * 8;
            bool check = (int(std::floor(u)) + int(std::floor(v))) & 1;
            // The value nears 0.5 at both ends of a tile, so the smoothstep lights up the joints
            // between rings; the same trick on u draws the lengthwise lines.
            float ring = std::fabs(fract(v) - 0.5f);
            Rgba c = check ? hex(0x2040c0) : hex(0x101850);
            c = mix(c, hex(0x40ffe0), smoothstep(0.42f, 0.5f, ring));
            c = mix(c, hex(0xff40c0), smoothstep(0.45f, 0.5f, std::fabs(fract(u) - 0.5f)) * 0.7f);
            // Small distances from the centre are the deep end of the tube and go to black; full
            // brightness starts 26 pixels out.
            float fog = clampf(dist / 26);
            img.set(x, y, scale(c, fog));
        }
}

// ------------------------------------------------------------------------
// Oldskool machines: "second" an 8-bit intro, "phenomena" a 16-bit one.

const uint32_t C64_COLORS[16] = {0x000000, 0xffffff, 0x883932, 0x67b6bd, 0x8b3f96, 0x55a049, 0x40318d, 0xbfce72,
                                 0x8b5429, 0x574200, 0xb86962, 0x505050, 0x787878, 0x94e089, 0x7869c4, 0x9f9f9f};

// Colours come only from C64_COLORS, and the text images serve as masks: their alpha is compared
// with a threshold instead of blended, which gives hard pixel edges. Later layers overwrite
// earlier ones.
void draw_intro8(Image& img, int f, const Image& scroller, const Image& logo)
{
    const int S = 64;
    float t = TAU * f / SHEET_FRAMES;
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++) {
            bool border = x < 4 || x >= S - 4 || y < 5 || y >= S - 5;
            img.set(x, y, hex(border ? C64_COLORS[14] : C64_COLORS[6]));
        }
    // Raster bars run across the border too, as they should.
    const int bar_colors[2][7] = {{9, 2, 10, 7, 10, 2, 9}, {6, 14, 3, 1, 3, 14, 6}};
    for (int k = 0; k < 2; k++) {
        // The half-turn shift by k * PI moves the two bars in opposite directions. They cross in
        // the middle, where the second is in front.
        int top = int(std::lround(28 + 18 * std::sin(t * 2 + k * PI)));
        for (int i = 0; i < 7; i++)
            pixel_rect(img, 0, top + i, S, top + i + 1, hex(C64_COLORS[bar_colors[k][i]]));
    }
    // Bouncing logo, chunky.
    int ly = 8 + int(std::lround(std::fabs(std::sin(t * 2)) * -4 + 4));
    for (int y = 0; y < logo.height(); y++)
        for (int x = 0; x < logo.width(); x++)
            if (logo.get(x, y).a > 0.45f)
                img.set((S - logo.width()) / 2 + x, ly + y, hex(C64_COLORS[(y + f / 4) % 2 ? 7 : 1]));
    // Sprites dancing in a figure of eight.
    for (int k = 0; k < 5; k++) {
        // The second sine runs at twice the speed of the first, which draws the eight. The sprites
        // follow each other along the same path, 0.5 radians apart.
        float ph = t * 2 + k * 0.5f;
        int sx = int(32 + 20 * std::sin(ph)), sy = int(36 + 6 * std::sin(2 * ph));
        pixel_rect(img, sx - 2, sy - 2, sx + 2, sy + 2, hex(C64_COLORS[13]));
        pixel_rect(img, sx - 1, sy - 1, sx + 1, sy + 1, hex(C64_COLORS[1]));
    }
    // Hard-edged scroller.
    int off = f * scroller.width() / SHEET_FRAMES;
    for (int x = 4; x < S - 4; x++)
        for (int y = 0; y < scroller.height(); y++)
            if (scroller.get_wrap(x + off, y).a > 0.5f)
                img.set(x, 50 + y, hex(C64_COLORS[(x / 4 + f) % 2 ? 3 : 1]));
}

// Sky and chequered floor are computed per pixel, then the ring of balls is painted over both. The
// position of everything comes from t or f, with no state kept between frames.
void draw_intro16(Image& img, int f)
{
    const int S = 64;
    float t = TAU * f / SHEET_FRAMES;
    const float horizon = 34;
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++) {
            float yc = y + 0.5f;
            Rgba c;
            if (yc < horizon) {
                // Copper sky in 16 steps.
                float k = std::floor(yc / horizon * 16) / 16;
                c = palette(k, hex(0x000020), hex(0x6a2070), hex(0xffa040));
            } else {
                float z = 40.0f / (yc - horizon);
                float wx = (x + 0.5f - S / 2.0f) * z / 16 + 2 * std::sin(t);
                // The floor advances 16 tiles per loop. The number has to be even: after an odd
                // one, the light and dark tiles would swap when the loop restarts.
                float wz = z + float(f) / SHEET_FRAMES * 16;
                bool check = (int(std::floor(wx)) + int(std::floor(wz))) & 1;
                c = check ? hex(0xe0e0f0) : hex(0x2040a0);
                // Distant tiles take on the sky's lowest colour, which hides the horizon rows
                // where the tiles are too small to draw. From z = 40 on, the floor is that colour
                // alone.
                c = mix(c, hex(0xffa040), clampf(z / 40));
            }
            img.set(x, y, c);
        }
    // Shaded balls on a spinning ring, sorted by depth.
    struct Bob { float x, y, z; };
    std::vector<Bob> bobs;
    for (int k = 0; k < 10; k++) {
        float a = TAU * k / 10;
        V3 p = rotate(V3{std::cos(a), std::sin(a) * 0.3f, std::sin(a)}, 0.4f * std::sin(t), t, 0.0f);
        bobs.push_back({32 + p.x * 22, 22 + p.y * 22 - 3 * std::sin(t * 3 + a), p.z});
    }
    std::sort(bobs.begin(), bobs.end(), [](const Bob& a, const Bob& b) { return a.z > b.z; });
    for (const Bob& b : bobs) {
        // Negative z is nearer, so those balls are larger: a radius of 5.4 at z = -1 against 3.0
        // at z = 1.
        float r = 4.2f - b.z * 1.2f;
        paint(img, b.x - r, b.y - r, b.x + r, b.y + r, [&](float x, float y) { return sd_circle(x, y, b.x, b.y, r); },
              [&](float x, float y) {
                  // Distance from a highlight set up and to the left of the centre, scaled so the
                  // far rim reaches about 1. The ramp is read backwards, bright at the highlight
                  // and dark at the opposite edge.
                  float h = std::hypot(x - (b.x - r * 0.35f), y - (b.y - r * 0.35f)) / (r * 1.4f);
                  return palette(1 - h, hex(0x401000), hex(0xd06020), hex(0xfff0d0));
              });
    }
}

}  // namespace

// Fills everything from the horizon down, replacing what was there, so it must come before
// anything that stands on the floor. Pass a whole-number horizon: the first row then has dz = 0.5,
// and the divisions by dz stay finite.
void draw_retro_grid(Image& img, float horizon, float depth_k, float width_k, const Rgba& near_color,
                     const Rgba& far_color, const Rgba& line_color)
{
    const float cx = img.width() / 2.0f;
    for (int y = int(horizon); y < img.height(); y++)
        for (int x = 0; x < img.width(); x++) {
            float dz = y + 0.5f - horizon;
            float z = depth_k / dz;
            float wx = (x + 0.5f - cx) * z / width_k;
            // Line widths follow each pixel's footprint, and lines fade out
            // where they would crowd into moire near the horizon.
            float pix_z = depth_k / (dz * dz);
            float pix_x = z / width_k;
            // Distance to the nearest whole number, so grid lines lie at the whole values of z and
            // wx.
            float fz = std::fabs(fract(z + 0.5f) - 0.5f);
            float fx = std::fabs(fract(wx + 0.5f) - 0.5f);
            // The first factor is full within 0.2 pixels of a line and gone at 1.2. The second
            // fades lines out from a footprint of 1/6 to 1/2 of a tile. With depth_k = 60 the
            // cross lines are gone within about 11 rows of the horizon.
            float line_z = clampf(1.2f - fz / pix_z) * clampf(1.5f - pix_z * 3);
            float line_x = clampf(1.4f - fx / pix_x) * clampf(1.5f - pix_x * 3);
            float l = std::max(line_z, line_x);
            float fade = clampf(dz / 60.0f);
            Rgba base = mix(far_color, near_color, fade);
            img.set(x, y, mix(base, line_color, l * (0.45f + 0.55f * fade)));
        }
}

// Renders the word once as a white mask and derives glow, outline and gradient letters from its
// alpha. All of them share that image's size and offset, which keeps them aligned.
void draw_party_logo(Image& img, float cx, float baseline, float size)
{
    const char* word = "HARMONA";
    int base = 0;
    // The margin leaves room around the letters for glow and outline. At size 78 it is 23 pixels,
    // against a glow radius of 7 and an outline of 2.
    const int pad = int(size * 0.3f);
    Image fill = text_image(FONT_SANS_BOLD, size, word, rgb(1, 1, 1), pad, &base);
    // The gradient spans three quarters of the size above the baseline, so its colours follow the
    // capitals and not the padded image. Rows outside the span keep the end colours.
    float top = float(base) - size * 0.75f;
    // Warm gradient fill with a bright middle stripe.
    Image colored(fill.width(), fill.height());
    for (int y = 0; y < fill.height(); y++) {
        float v = clampf((y - top) / (size * 0.75f));
        Rgba c = palette(v, hex(0xfff6a0), hex(0xffa030), hex(0xff2c88));
        if (std::fabs(v - 0.5f) < 0.04f)
            c = mix(c, rgb(1, 1, 1), 0.6f);
        for (int x = 0; x < fill.width(); x++) {
            Rgba s = fill.get(x, y);
            colored.set(x, y, Rgba{c.r, c.g, c.b, s.a});
        }
    }
    Image glow = glow_of(fill, std::max(2, int(size / 10)), hex(0xff40c0, 0.9f));
    int ox = int(std::lround(cx - fill.width() / 2.0f));
    // base is the baseline's row inside the text image, so subtracting it puts the letters' feet
    // on the row the caller asked for.
    int oy = int(std::lround(baseline - base));
    img.draw_image(glow, ox, oy);
    // The second, weaker pass strengthens the glow without making it wider.
    img.draw_image(glow, ox, oy, 0.6f);
    int ow = std::max(1, int(size / 28));
    // Outline: the lettering in deep purple, offset all around.
    Image outline(fill.width(), fill.height());
    for (int y = 0; y < fill.height(); y++)
        for (int x = 0; x < fill.width(); x++) {
            float a = 0;
            for (int dy = -ow; dy <= ow; dy++)
                for (int dx = -ow; dx <= ow; dx++)
                    a = std::max(a, fill.get(x + dx, y + dy).a);
            outline.set(x, y, Rgba{0.16f, 0.02f, 0.22f, a});
        }
    // The same shape moved down and to the right acts as a drop shadow. It has to come before the
    // outline and the letters, which cover most of it.
    img.draw_image(outline, ox + ow, oy + 2 * ow);
    img.draw_image(outline, ox, oy);
    img.draw_image(colored, ox, oy);
}

// The game shows each sheet with the columns the arena's layout names.
static int sheet_columns(const char* name)
{
    for (const layout::ScreenSheet& s : layout::SCREEN_SHEETS)
        if (std::string(s.name) == name)
            return s.columns;
    for (const layout::ScreenSheet& s : layout::OLDSKOOL_SHEETS)
        if (std::string(s.name) == name)
            return s.columns;
    throw std::runtime_error(std::string("no screen sheet ") + name + " in the layout");
}

// Writes the still pictures first, then one sheet per machine. The text strips are made before the
// sheets that use them, and the lambdas hold them by reference, so the strips must outlive the
// make_sheet calls.
void make_screen_textures(Output& out)
{
    out.write("design.png", make_design(), 3);
    out.write("off.png", make_off(), 3);
    out.write("bsod.png", make_bsod(), 3);
    out.write("broken.png", make_broken(), 3);

    out.write("cs.png", make_sheet(64, 64, sheet_columns("cs.png"), draw_shooter), 3);
    out.write("wow.png", make_sheet(64, 64, sheet_columns("wow.png"), draw_rpg), 3);
    // text_image reports the baseline here. The strips are placed by their top edge, so the value
    // is not used afterwards.
    int base = 0;
    Image scroller = text_image(FONT_SANS_BOLD, 11, "   HARMONA 2013  *  GREETINGS TO EVERY CODER, GRAPHICIAN AND MUSICIAN IN THE HALL  *",
                                rgb(1, 1, 1), 0, &base);
    for (int y = 0; y < scroller.height(); y++)
        for (int x = 0; x < scroller.width(); x++) {
            Rgba c = scroller.get(x, y);
            // Colours the strip from top to bottom once, so the per-frame code can copy pixels
            // without working out a gradient. The alpha is kept, because draw_newschool uses it to
            // skip the background.
            Rgba g = palette(float(y) / scroller.height(), hex(0xffffff), hex(0x80f0ff), hex(0x3080ff));
            scroller.set(x, y, Rgba{g.r, g.g, g.b, c.a});
        }
    out.write("fr.png", make_sheet(64, 64, sheet_columns("fr.png"), [&](Image& cell, int f) { draw_newschool(cell, f, scroller); }), 3);
    out.write("sorvi.png", make_sheet(64, 64, sheet_columns("sorvi.png"), draw_plasma), 3);
    out.write("seko.png", make_sheet(64, 64, sheet_columns("seko.png"), draw_tunnel), 3);

    Image scroller8 = text_image(FONT_MONO_BOLD, 9, "  HARMONA 2013 - THE PARTY IS ON - PRESS PLAY ON TAPE -", rgb(1, 1, 1), 0, &base);
    Image logo8 = text_image(FONT_SANS_BOLD, 9, "HARMONA", rgb(1, 1, 1), 0, &base);
    out.write("second.png", make_sheet(64, 64, sheet_columns("second.png"), [&](Image& cell, int f) { draw_intro8(cell, f, scroller8, logo8); }), 3);
    out.write("phenomena.png", make_sheet(64, 64, sheet_columns("phenomena.png"), draw_intro16), 3);
}

}  // namespace tex
