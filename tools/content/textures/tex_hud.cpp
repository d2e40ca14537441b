// The overlay's pictures: tool icons, need bars, upgrade boxes, work panels,
// the end-of-level star, the crosshair, plus the plain and noise textures and
// the smoke puff.
#include "textures_local.h"

#include "content/common/content.h"

#include <algorithm>
#include <cmath>

namespace tex {

namespace {

// ------------------------------------------------------------------------
// Plain textures.

Image make_blank()
{
    // Four pixels a side pass the power-of-two check in Output::write.
    return Image(4, 4, rgb(1, 1, 1));
}

// Untextured level materials multiply their colour with this, so it stays
// near white (mean about 0.85) and neutral.
Image make_noise()
{
    const int S = 256;
    Image img(S, S);
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++) {
            // 256 / 32 gives 8 lattice cells across, equal to the period, so the picture tiles
            // without a seam. Changing the size or the divisor means changing the period too.
            float n = fbm(x / 32.0f, y / 32.0f, 8, 5, 1234);
            float grain = hash_frac(uint32_t(x), uint32_t(y), 99) - 0.5f;
            // The cloud part adds at most 0.11 either way and the grain 0.03, so values stay
            // between 0.71 and 0.99 and the clamp does not flatten them.
            float v = clampf(0.85f + (n - 0.5f) * 0.22f + grain * 0.06f);
            img.set(x, y, rgb(v, v, v));
        }
    return img;
}

// Written with one channel, so brightness alone carries the shape of the puff: it has to fade to
// black, as there is no alpha to hide the square.
Image make_smoke()
{
    const int S = 64;
    Image img(S, S);
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++) {
            float dx = (x + 0.5f) / S - 0.5f, dy = (y + 0.5f) / S - 0.5f;
            // r is 0 in the centre and 1 at the middle of each side; the corners reach about 1.4.
            float r = std::hypot(dx, dy) * 2;
            float n = fbm(x / 12.0f, y / 12.0f, 16, 4, 4242);
            // Noise varies the radius at which the puff ends, giving a ragged rim: n = 0.5 makes
            // the factor 1.05, so it is black from r = 0.95 outwards. The corners are black for
            // any n, since 1.4 * 0.8 already exceeds 1.
            float fall = clampf(1 - r * (0.8f + 0.5f * n));
            float v = std::pow(fall, 1.6f) * (0.55f + 0.45f * n);
            img.set(x, y, rgb(v, v, v));
        }
    return img;
}

// ------------------------------------------------------------------------
// Icons: painted on a transparent layer, then given an outline and a shadow.

Image finish_icon(const Image& layer, const Rgba& outline)
{
    // Stacks three layers from the back: a soft shadow shifted 3 right and 4 down, the outline,
    // then the artwork. The outline is a widened solid copy of the silhouette, so only its rim
    // stays visible once the artwork covers it.
    const int S = layer.width();
    Image out(S, layer.height());
    Image shadow = glow_of(layer, 3, rgb(0, 0, 0, 0.55f));
    out.draw_image(shadow, 3, 4);
    Image edge(S, layer.height());
    for (int y = 0; y < layer.height(); y++)
        for (int x = 0; x < S; x++) {
            // Takes the highest alpha within a small disc, which grows the shape by about two
            // pixels. The limit of 5 admits offsets such as (2, 1) but not the corners (2, 2), so
            // the outline turns corners roundly. Taking the maximum keeps the antialiased edge
            // soft.
            float a = 0;
            for (int dy = -2; dy <= 2; dy++)
                for (int dx = -2; dx <= 2; dx++)
                    if (dx * dx + dy * dy <= 5)
                        a = std::max(a, layer.get(x + dx, y + dy).a);
            edge.set(x, y, Rgba{outline.r, outline.g, outline.b, a * outline.a});
        }
    out.draw_image(edge, 0, 0);
    out.draw_image(layer, 0, 0);
    return out;
}

// A frame along an axis: local (along, across) to image coordinates.
struct Axis {
    // ux and uy must form a unit vector; otherwise at() would stretch shapes and across() would no
    // longer undo it.
    P2 origin;
    float ux, uy;   // unit direction of "along"
    P2 at(float along, float across) const
    {
        // The across direction is along turned by 90 degrees, and since y runs down, it points
        // down the picture when along points right. With origin (30, 100) and direction (1, 0),
        // at(10, 5) is (40, 105).
        return P2{origin.x + ux * along - uy * across, origin.y + uy * along + ux * across};
    }
    std::vector<P2> poly(std::initializer_list<P2> local) const
    {
        std::vector<P2> out;
        for (const P2& p : local)
            out.push_back(at(p.x, p.y));
        return out;
    }
    // Across-coordinate of an image point, for shading cylinders.
    float across(float x, float y) const { return -(x - origin.x) * uy + (y - origin.y) * ux; }
};

// across runs from -radius to radius and maps to s = 0..1; anything beyond is clamped. Light falls
// from 1.25 on one side to 0.5 on the other, with a narrow highlight at s = 0.28, where it peaks
// at 1.39. The result is clamped per channel, so bright bases lose some hue there.
Rgba cylinder_shade(float across, float radius, const Rgba& base)
{
    float s = clampf(across / radius * 0.5f + 0.5f);
    float light = 1.25f - 0.75f * s + 0.35f * std::exp(-std::pow((s - 0.28f) * 9, 2.0f));
    return Rgba{clampf(base.r * light), clampf(base.g * light), clampf(base.b * light), base.a};
}

Image make_flashlight_icon()
{
    Image layer(128, 128);
    // The angle is negative because y runs down: the torch points up and to the right from its
    // tail near the lower left corner.
    Axis ax{P2{30, 100}, std::cos(-0.85f), std::sin(-0.85f)};
    // Beam first, behind the torch.
    fill_polygon(layer, ax.poly({{80, -12}, {130, -34}, {130, 34}, {80, 12}}), [&](float x, float y) {
        // Projects the pixel onto the axis, so the beam fades along its own direction: alpha is
        // 0.75 at the lens (80) and about 0.04 at the far end (130).
        float along = (x - ax.origin.x) * ax.ux + (y - ax.origin.y) * ax.uy;
        return rgb(1, 0.96f, 0.6f, clampf(0.75f - (along - 80) / 70));
    });
    // The shading radius of 11 lies between the half widths of the handle (9) and the head (15).
    // On the head, the outer part therefore takes the clamped end tones.
    auto body = [&](float x, float y) { return cylinder_shade(ax.across(x, y), 11, hex(0x3a4a6a)); };
    fill_polygon(layer, ax.poly({{0, -9}, {52, -9}, {62, -15}, {82, -15}, {82, 15}, {62, 15}, {52, 9}, {0, 9}}),
                 body);
    fill_polygon(layer, ax.poly({{-4, -8}, {2, -8}, {2, 8}, {-4, 8}}), hex(0x202838));
    for (int i = 0; i < 5; i++)
        draw_line(layer, ax.at(10 + i * 7.0f, -9), ax.at(10 + i * 7.0f, 9), 1.6f, hex(0x202838, 0.8f));
    fill_polygon(layer, ax.poly({{40, -11}, {48, -11}, {48, -8}, {40, -8}}), hex(0xe03030));
    fill_polygon(layer, ax.poly({{78, -15}, {84, -15}, {84, 15}, {78, 15}}), hex(0xb0b8c8));
    paint(layer, 60, 0, 128, 80, [&](float x, float y) {
        P2 c = ax.at(84, 0);
        float along = (x - c.x) * ax.ux + (y - c.y) * ax.uy;
        float acr = ax.across(x, y);
        // An ellipse 3.5 by 13.5, seen as a foreshortened lens. Scaling back by 13.5 gives true
        // pixels across the torch; along it the distance grows almost four times too fast, so
        // those edges are harder.
        return std::hypot(along / 3.5f, acr / 13.5f) * 13.5f - 13.5f;
    }, [&](float x, float y) {
        float acr = ax.across(x, y);
        return mix(rgb(1, 1, 0.9f), hex(0xffe070), clampf(std::fabs(acr) / 14));
    });
    return finish_icon(layer, hex(0x10121a));
}

Image make_gun_icon()
{
    Image layer(128, 128);
    // Lightning from the muzzle, with its glow.
    Image bolt(128, 128);
    // The zigzag goes into an image of its own, because glow_of works from alpha and would
    // otherwise light up the whole gun.
    std::vector<P2> zig = {{98, 44}, {108, 34}, {104, 30}, {116, 18}, {112, 14}, {124, 4}};
    for (size_t i = 0; i + 1 < zig.size(); i++)
        draw_line(bolt, zig[i], zig[i + 1], 3, hex(0xe8ffff));
    // Drawn twice to strengthen the glow: an alpha of 0.5 laid over itself makes 0.75. The sharp
    // bolt follows on top.
    layer.draw_image(glow_of(bolt, 4, hex(0x40d0ff)), 0, 0);
    layer.draw_image(glow_of(bolt, 4, hex(0x40d0ff)), 0, 0);
    layer.draw_image(bolt, 0, 0);
    // Grip.
    fill_polygon(layer, {{34, 62}, {54, 62}, {48, 102}, {26, 102}}, [](float x, float) {
        return mix(hex(0x4a3a30), hex(0x2a2018), clampf((x - 26) / 28));
    });
    for (int i = 0; i < 4; i++)
        draw_line(layer, P2{30.0f + i * 1.2f, 72.0f + i * 8}, P2{50.0f - i * 0.6f, 72.0f + i * 8}, 1.5f,
                  hex(0x1a1410));
    // Body and barrel.
    fill_round_rect(layer, 18, 44, 84, 66, 6, hex(0x8a94a8));
    fill_rect(layer, 18, 44, 84, 50, hex(0xc0c8d8));
    fill_rect(layer, 18, 60, 84, 66, hex(0x5a6478));
    fill_round_rect(layer, 80, 48, 100, 60, 3, hex(0x4a5468));
    for (int i = 0; i < 4; i++)
        fill_round_rect(layer, 60.0f + i * 6, 42, 64.0f + i * 6, 68, 1.5f, hex(0xd08a3a));
    fill_circle(layer, 36, 55, 5, hex(0x40e0ff));
    fill_circle(layer, 35, 54, 2, rgb(1, 1, 1));
    // Trigger guard.
    stroke_circle(layer, 56, 70, 6, 2, hex(0x3a4050));
    return finish_icon(layer, hex(0x10121a));
}

Image make_radio_icon()
{
    // Painted from back to front: the body, which begins at y = 32, covers the foot of the
    // antenna, which runs down to 40.
    Image layer(128, 128);
    // Antenna.
    fill_round_rect(layer, 38, 6, 45, 40, 3, hex(0x202020));
    fill_circle(layer, 41.5f, 7, 4, hex(0x303030));
    // Body with a side highlight.
    paint(layer, 30, 30, 98, 122, [](float x, float y) { return sd_box(x, y, 64, 76, 32, 44, 10); },
          [](float x, float) { return mix(hex(0x4a5058), hex(0x1e2226), clampf((x - 32) / 64)); });
    fill_round_rect(layer, 36, 36, 92, 40, 2, rgb(1, 1, 1, 0.2f));
    // Display.
    fill_round_rect(layer, 40, 44, 88, 64, 3, hex(0x10180e));
    fill_round_rect(layer, 42, 46, 86, 62, 2, hex(0x8ae070));
    draw_text_centered(layer, FONT_MONO_BOLD, 12, 64, 59, "NOXA", hex(0x1a3a14));
    // Speaker grille and buttons.
    for (int i = 0; i < 5; i++)
        fill_round_rect(layer, 42, 72.0f + i * 6, 86, 75.0f + i * 6, 1.5f, hex(0x101214));
    fill_circle(layer, 48, 108, 5, hex(0xe03030));
    fill_circle(layer, 47, 107, 2, hex(0xff9090));
    fill_round_rect(layer, 60, 104, 84, 112, 3, hex(0x2a2e34));
    fill_round_rect(layer, 98, 60, 102, 86, 2, hex(0x606870));
    return finish_icon(layer, hex(0x0a0a0c));
}

Image make_megaphone_icon()
{
    Image layer(128, 128);
    // Sound waves.
    for (int i = 0; i < 3; i++) {
        // Arcs of radius 18, 28 and 38 around the mouth at (88, 58), fading from alpha 0.9 to 0.5.
        // The outermost ends just short of 128, the picture's edge. They come first so that the
        // horn hides whatever falls behind it.
        float r = 18.0f + i * 10;
        paint(layer, 70, 10, 128, 110, [&](float x, float y) {
            float d = std::fabs(std::hypot(x - 88, y - 58) - r) - 1.8f;
            float ang = std::atan2(y - 58, x - 88);
            // The larger of two distances is their intersection, here a ring and a wedge of 0.7
            // radians to each side. Multiplying the angle by r turns it into arc length in pixels,
            // which keeps the cut ends antialiased.
            return std::max(d, (std::fabs(ang) - 0.7f) * r);
        }, rgb(1, 1, 1, 0.9f - i * 0.2f));
    }
    // Handle and trigger.
    fill_polygon(layer, {{40, 66}, {52, 66}, {48, 96}, {36, 96}}, hex(0x303030));
    fill_rect(layer, 50, 70, 56, 78, hex(0x606060));
    // Cone, white with a red band.
    auto cone = std::vector<P2>{{22, 50}, {40, 48}, {92, 24}, {92, 92}, {40, 68}, {22, 66}};
    fill_polygon(layer, cone, [](float, float y) {
        float t = clampf((y - 24) / 68);
        return mix(hex(0xf4f4f0), hex(0xa8a8a4), t);
    });
    fill_polygon(layer, {{58, 40}, {68, 35}, {68, 81}, {58, 76}}, [](float, float y) {
        return mix(hex(0xe83a2a), hex(0x901a10), clampf((y - 35) / 46));
    });
    fill_round_rect(layer, 16, 48, 26, 68, 3, hex(0x404040));
    // Mouth.
    paint(layer, 80, 20, 100, 96, [](float x, float y) { return std::hypot((x - 92) / 7, (y - 58) / 34) * 7 - 7; },
          [](float x, float) { return mix(hex(0x505050), hex(0x202020), clampf((x - 86) / 12)); });
    return finish_icon(layer, hex(0x121212));
}

Image make_es_icon()
{
    Image layer(128, 128);
    // A can seen slightly from above: straight sides from x0 to x1, and ellipses of half height ry
    // closing the top and bottom.
    const float x0 = 40, x1 = 88, top = 18, bottom = 112, ry = 6;
    // Body: dark blue with a lime band.
    paint(layer, x0, top, x1, bottom + ry, [&](float x, float y) {
        float side = std::max(x0 - x, x - x1);
        float bot = std::hypot((x - 64) / 24, (y - bottom) / ry) * ry - ry;
        // Below the bottom line the ellipse limits the shape, which gives the curved base. Above
        // it, the -1 counts as inside, so that the sides and the top decide.
        return std::max(side, std::max(top - y, y > bottom ? bot : -1.0f));
    }, [&](float x, float y) {
        Rgba base = (y > 44 && y < 96) ? hex(0x1a2a8a) : hex(0x2a3aa8);
        if ((y > 40 && y < 44) || (y > 96 && y < 100))
            base = hex(0x9aff30);
        // The radius matches the half width of 24, so the shading spans the can exactly.
        return cylinder_shade(x - 64, 24, base);
    });
    // Lid.
    paint(layer, x0, top - ry, x1, top + ry, [&](float x, float y) {
        // Centred on the body's straight top edge, so it hides that edge; this is why the lid is
        // painted after the body.
        return std::hypot((x - 64) / 24, (y - top) / ry) * ry - ry;
    }, [](float x, float) { return mix(hex(0xe0e4ec), hex(0x8a909a), clampf((x - 40) / 48)); });
    fill_round_rect(layer, 56, 15, 70, 20, 2, hex(0x6a707a));
    // "ES" and a lightning bolt.
    draw_text_centered(layer, FONT_SANS_BOLD, 30, 64, 84, "ES", hex(0xb0ff40));
    fill_polygon(layer, {{70, 48}, {58, 66}, {65, 66}, {58, 80}, {74, 60}, {66, 60}, {74, 48}},
                 rgb(1, 1, 1, 0.35f));
    return finish_icon(layer, hex(0x0a0c18));
}

Image make_crosshair()
{
    // The arms mirror around 8, the middle of the 16 pixels: 1..6 and 10..15 lengthwise, 7..9
    // across. All coordinates are whole, so nothing is smoothed.
    Image img(16, 16);
    const Rgba dark = rgb(0, 0, 0, 0.7f);
    // Four arms with a gap in the middle, outlined for bright backgrounds.
    for (int pass = 0; pass < 2; pass++) {
        // The first pass draws each arm one pixel larger on every side in dark, the second draws
        // it at true size in white. In the reverse order the dark pass would cover the white arms.
        int g = pass == 0 ? 1 : 0;
        Rgba c = pass == 0 ? dark : rgb(1, 1, 1);
        pixel_rect(img, 7 - g, 1 - g, 9 + g, 6 + g, c);
        pixel_rect(img, 7 - g, 10 - g, 9 + g, 15 + g, c);
        pixel_rect(img, 1 - g, 7 - g, 6 + g, 9 + g, c);
        pixel_rect(img, 10 - g, 7 - g, 15 + g, 9 + g, c);
    }
    return img;
}

Image make_bar()
{
    const int W = 256, H = 32;
    Image img(W, H);
    paint(img, 0, 0, W, H, [](float x, float y) { return sd_box(x, y, 128, 16, 127, 13, 10); },
          [](float x, float y) {
              // The bar occupies y = 3 to 29, which becomes v = 0..1 from top to bottom.
              float v = (y - 3) / 26;
              // Darkens from 0.95 to 0.65 going down, with a gloss stripe around v = 0.22. The
              // notch test below skips column 0, where the rounded end is.
              float shade = 0.95f - 0.3f * v + 0.12f * std::exp(-std::pow((v - 0.22f) * 7, 2.0f));
              // Faint segment notches every 16 pixels.
              if (int(x) % 16 == 0 && x > 4 && x < 252)
                  shade *= 0.82f;
              return rgb(clampf(shade), clampf(shade), clampf(shade));
          });
    stroke_round_rect(img, 1, 3, 255, 29, 10, 1.5f, rgb(0.25f, 0.25f, 0.25f, 0.8f));
    return img;
}

// ------------------------------------------------------------------------
// Upgrade boxes: the hexagon of an isometric cube spanning x 8..120.

const P2 BOX_TOP{64, 8}, BOX_LEFT{8, 36}, BOX_RIGHT{120, 36}, BOX_MID{64, 64}, BOX_LB{8, 92}, BOX_RB{120, 92},
    BOX_BOTTOM{64, 120};

Image make_box()
{
    Image img(128, 128);
    // The gradient runs over the full box height, not over each face. The top face spans y = 8 to
    // 64 and so gets only the first half of its blend, and neighbouring faces stay in step when
    // corners are moved.
    auto face = [&](std::vector<P2> pts, Rgba a, Rgba b) {
        fill_polygon(img, pts, [=](float, float y) { return mix(a, b, clampf((y - 8) / 112)); });
    };
    // The three faces share their corner points, so together they fill the hexagon. Each has a
    // darker pair of colours than the one before, as if lit from above left.
    face({BOX_TOP, BOX_RIGHT, BOX_MID, BOX_LEFT}, hex(0x8ab0ff), hex(0x6a90f0));
    face({BOX_LEFT, BOX_MID, BOX_BOTTOM, BOX_LB}, hex(0x3a5ad0), hex(0x2a40a0));
    face({BOX_MID, BOX_RIGHT, BOX_RB, BOX_BOTTOM}, hex(0x2a3a90), hex(0x1a2460));
    // Gold ribbon over the top and down both sides.
    const Rgba gold = hex(0xffd040), gold_dark = hex(0xc08a20);
    auto lerp = [](P2 a, P2 b, float t) { return P2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
    // Half the ribbon's width as a share of the edge: it runs from 0.41 to 0.59, or 18 percent of
    // each edge.
    const float w = 0.09f;
    // The second pair of corners is listed in reverse (+w, then -w) so that the outline goes
    // around the strip. In the same order as the first pair it would cross itself and fill two
    // triangles.
    fill_polygon(img, {lerp(BOX_TOP, BOX_RIGHT, 0.5f - w), lerp(BOX_TOP, BOX_RIGHT, 0.5f + w),
                       lerp(BOX_LEFT, BOX_MID, 0.5f + w), lerp(BOX_LEFT, BOX_MID, 0.5f - w)}, gold);
    fill_polygon(img, {lerp(BOX_TOP, BOX_LEFT, 0.5f - w), lerp(BOX_TOP, BOX_LEFT, 0.5f + w),
                       lerp(BOX_RIGHT, BOX_MID, 0.5f + w), lerp(BOX_RIGHT, BOX_MID, 0.5f - w)}, gold);
    // Starts from the same two points on the edge as the first top strip, so the ribbon folds over
    // without a step. The next strip does the same on the right face.
    fill_polygon(img, {lerp(BOX_LEFT, BOX_MID, 0.5f - w), lerp(BOX_LEFT, BOX_MID, 0.5f + w),
                       lerp(BOX_LB, BOX_BOTTOM, 0.5f + w), lerp(BOX_LB, BOX_BOTTOM, 0.5f - w)}, gold_dark);
    fill_polygon(img, {lerp(BOX_MID, BOX_RIGHT, 0.5f - w), lerp(BOX_MID, BOX_RIGHT, 0.5f + w),
                       lerp(BOX_BOTTOM, BOX_RB, 0.5f + w), lerp(BOX_BOTTOM, BOX_RB, 0.5f - w)},
                 scale(gold_dark, 0.8f));
    // Bow.
    P2 c{64, 36};
    fill_polygon(img, {c, {46, 22}, {44, 34}}, gold);
    fill_polygon(img, {c, {82, 22}, {84, 34}}, gold);
    fill_circle(img, 64, 36, 5, hex(0xffe080));
    // Edges.
    const Rgba edge = rgb(1, 1, 1, 0.75f);
    // Inner and upper edges get a light line; the four outer edges below get a thicker dark one
    // afterwards, which covers the light ends at the left, right and bottom corners.
    for (auto seg : std::vector<std::pair<P2, P2>>{{BOX_TOP, BOX_LEFT}, {BOX_TOP, BOX_RIGHT}, {BOX_LEFT, BOX_MID},
                                                   {BOX_RIGHT, BOX_MID}, {BOX_MID, BOX_BOTTOM}})
        draw_line(img, seg.first, seg.second, 1.5f, edge);
    for (auto seg : std::vector<std::pair<P2, P2>>{{BOX_LEFT, BOX_LB}, {BOX_LB, BOX_BOTTOM}, {BOX_BOTTOM, BOX_RB},
                                                   {BOX_RB, BOX_RIGHT}})
        draw_line(img, seg.first, seg.second, 2, rgb(0.05f, 0.05f, 0.15f, 0.9f));
    return img;
}

Image make_flatbox()
{
    Image img(128, 128);
    // Listed in order around the rim, because the loop joins neighbours and the modulo joins the
    // last corner to the first.
    std::vector<P2> hexagon = {BOX_TOP, BOX_RIGHT, BOX_RB, BOX_BOTTOM, BOX_LB, BOX_LEFT};
    fill_polygon(img, hexagon, rgb(1, 1, 1, 0.18f));
    for (size_t i = 0; i < hexagon.size(); i++)
        draw_line(img, hexagon[i], hexagon[(i + 1) % hexagon.size()], 4, rgb(1, 1, 1));
    draw_line(img, BOX_LEFT, BOX_MID, 2.5f, rgb(1, 1, 1, 0.8f));
    draw_line(img, BOX_RIGHT, BOX_MID, 2.5f, rgb(1, 1, 1, 0.8f));
    draw_line(img, BOX_MID, BOX_BOTTOM, 2.5f, rgb(1, 1, 1, 0.8f));
    return img;
}

// ------------------------------------------------------------------------
// Work panels. Text is printed on them from (30, 100) in black.

// A receipt with a torn lower edge at about y = bottom.
void receipt_paper(Image& img, float bottom)
{
    // A zigzag with a period of 12 pixels and a depth of 6: for bottom = 440 the edge moves
    // between 434 and 440.
    auto torn = [bottom](float x) { return bottom - 6 + std::fabs(std::fmod(x, 12.0f) - 6); };
    Image shadow(img.width(), img.height());
    paint(shadow, 0, 0, 256, bottom + 8, [&](float x, float y) {
        // The box reaches 10 pixels above the image and 10 below the tear, so neither straight end
        // shows: the paper leaves through the top and ends in the zigzag. The paper below must use
        // the same shape, or its shadow would not fit.
        return std::max(sd_box(x, y, 128, bottom / 2, 118, bottom / 2 + 10), y - torn(x));
    }, rgb(0, 0, 0, 0.45f));
    // Only the shadow image is blurred, before it is laid down with an offset; the paper painted
    // afterwards stays sharp.
    blur(shadow, 3, 2, false);
    img.draw_image(shadow, 3, 4);
    paint(img, 0, 0, 256, bottom + 8, [&](float x, float y) {
        return std::max(sd_box(x, y, 128, bottom / 2, 118, bottom / 2 + 10), y - torn(x));
    }, [](float x, float y) {
        float n = fbm(x / 16, y / 16, 16, 3, 555);
        // Keeps the grain between 0.94 and 0.98, and the reduced green and blue below give a
        // slightly warm white.
        float v = 0.96f + 0.04f * (n - 0.5f);
        return rgb(v, v * 0.99f, v * 0.95f);
    });
}

void dashed_line(Image& img, float y, float x0, float x1, const Rgba& c)
{
    // Four pixels drawn, four left out. The end is cut at x1: from 18 to 238 this makes 28 dashes,
    // the last from 234 to 238.
    for (float x = x0; x < x1; x += 8)
        fill_rect(img, x, y, std::min(x + 4, x1), y + 1.5f, c);
}

void barcode(Image& img, float x, float y, float w, float h, uint32_t seed)
{
    float px = x;
    int i = 0;
    while (px < x + w) {
        // Widths of 1 to 3 pixels come from the hash, so a seed gives the same code in each run.
        // Even steps are bars and odd ones gaps; the last bar may pass x + w by less than 3
        // pixels.
        float bw = 1 + float(hash32(uint32_t(i), seed) % 3);
        if (i % 2 == 0)
            fill_rect(img, px, y, px + bw, y + h, hex(0x202020));
        px += bw;
        i++;
    }
}

Image make_order_panel(bool pizza)
{
    Image img(256, 512);
    // Has to come first, since the logo and lettering are blended onto the paper. With the tear at
    // 434 or lower, the barcode, which ends at 414, stays clear of it.
    receipt_paper(img, 440);
    const Rgba ink = hex(0x303030);
    if (!pizza) {
        // Lightning-bolt logo and lettering of the burger place.
        fill_polygon(img, {{40, 18}, {26, 50}, {36, 50}, {28, 76}, {52, 40}, {42, 40}, {50, 18}}, hex(0xffc020));
        draw_text(img, FONT_SANS_BOLD, 40, 58, 56, "ZAP", hex(0xd81e1e));
        draw_text(img, FONT_SERIF_BOLD, 22, 150, 56, "burger", hex(0x4a2a10));
        // The escape is the UTF-8 form of a middle dot. The space after it matters: a hex digit
        // there would be read as part of the escape.
        draw_text(img, FONT_SANS, 10, 60, 74, "FAST FOOD  \xc2\xb7  OUTER RING", ink);
    } else {
        // A small pizza and serif lettering of the kitchen.
        fill_circle(img, 40, 42, 20, hex(0xd89a4a));
        fill_circle(img, 40, 42, 16, hex(0xd83a1a));
        fill_circle(img, 40, 42, 14, hex(0xf4d070, 0.85f));
        for (int i = 0; i < 5; i++) {
            // Five toppings on a circle of radius 8, 1.3 radians apart. The last sits at 5.2,
            // leaving 1.08 to the first, so the ring looks slightly uneven.
            float a = i * 1.3f;
            fill_circle(img, 40 + 8 * std::cos(a), 42 + 8 * std::sin(a), 3, hex(0xa02010));
        }
        draw_text(img, FONT_SERIF_BOLD, 40, 68, 56, "Kruvo", hex(0x1a7a2a));
        fill_rect(img, 68, 62, 108, 66, hex(0x1a8a2a));
        fill_rect(img, 108, 62, 148, 66, hex(0xf0f0f0));
        fill_rect(img, 148, 62, 188, 66, hex(0xd02a1a));
        draw_text(img, FONT_SANS, 10, 68, 78, "PIZZA KITCHEN", ink);
    }
    // The two dashed lines frame the space from y = 86 to 330, which is left blank for the text
    // printed later.
    dashed_line(img, 86, 18, 238, ink);
    dashed_line(img, 330, 18, 238, ink);
    draw_text(img, FONT_MONO, 11, 30, 352, "TABLE 14      ONE TRAY", ink);
    draw_text(img, FONT_MONO_BOLD, 12, 30, 372, pizza ? "GRAZIE!" : "THANK YOU!", ink);
    barcode(img, 30, 384, 196, 30, pizza ? 2u : 1u);
    return img;
}

Image make_todo_panel()
{
    const int W = 256, H = 512;
    Image img(W, H);
    Image shadow(W, H);
    fill_round_rect(shadow, 8, 12, 248, 506, 6, rgb(0, 0, 0, 0.5f));
    blur(shadow, 3, 2, false);
    img.draw_image(shadow, 3, 3);
    paint(img, 8, 12, 248, 506, [](float x, float y) { return sd_box(x, y, 128, 259, 120, 247, 6); },
          [](float x, float y) {
              // The noise drifts between two close yellows, so the sheet looks uneven without
              // disturbing the text.
              float n = fbm(x / 20, y / 20, 16, 3, 777);
              Rgba c = mix(hex(0xfff4a8), hex(0xf4e490), n);
              return c;
          });
    // Ruled lines and a margin.
    for (float y = 104; y < 500; y += 35)
        fill_rect(img, 10, y, 246, y + 1.2f, hex(0x7aa0d8, 0.55f));
    // The fractional right edge leaves column 15 half covered, so the line looks one and a half
    // pixels wide.
    fill_rect(img, 14, 96, 15.5f, 504, hex(0xe05050, 0.6f));
    // Binding rings along the top.
    fill_rect(img, 8, 12, 248, 34, hex(0x3a3a44));
    for (int i = 0; i < 10; i++) {
        // Ten rings spaced 23.5 apart, from x = 22 to 233.5, inside the sheet's 8 to 248.
        float x = 22.0f + i * 23.5f;
        fill_circle(img, x, 28, 4, hex(0x1a1a1a));
        paint(img, x - 6, 0, x + 6, 30, [x](float px, float py) {
            // A flattened ring around y = 20, made by stretching y by 1.3 before measuring. Adding
            // 100 below y = 26 pushes the distance far outside and cuts the wire off there, so it
            // seems to enter the hole at y = 28.
            return std::fabs(std::hypot(px - x, (py - 20) * 1.3f) - 9) - 1.8f + (py > 26 ? 100.0f : 0.0f);
        }, hex(0xc8ccd4));
    }
    draw_text(img, FONT_SERIF_BOLD, 30, 30, 76, "To do", hex(0x1a2a6a));
    fill_rect(img, 30, 84, 140, 86.5f, hex(0x1a2a6a, 0.8f));
    return img;
}

Image make_wakeup_panel()
{
    const int W = 256, H = 256;
    Image img(W, H);
    Image shadow(W, H);
    fill_round_rect(shadow, 8, 8, 248, 224, 10, rgb(0, 0, 0, 0.5f));
    blur(shadow, 3, 2, false);
    img.draw_image(shadow, 3, 4);
    paint(img, 8, 8, 248, 224, [](float x, float y) { return sd_box(x, y, 128, 116, 120, 108, 10); },
          [](float, float y) { return mix(hex(0xf4f6fa), hex(0xdce2ec), clampf((y - 60) / 160)); });
    // Navy header with a shield badge.
    paint(img, 8, 8, 248, 70, [](float x, float y) {
        // Intersects the card's own rounded box with everything above y = 70, so the header
        // follows the rounded top corners and ends in a straight line. If the card changes size,
        // the three copies of this box must change together.
        return std::max(sd_box(x, y, 128, 116, 120, 108, 10), y - 70);
    }, [](float, float y) { return mix(hex(0x22346a), hex(0x142048), clampf((y - 8) / 62)); });
    fill_polygon(img, {{22, 20}, {50, 20}, {50, 40}, {36, 60}, {22, 40}}, hex(0xf0c040));
    // The same shield drawn smaller in the header's blue, leaving a gold rim around it.
    fill_polygon(img, {{26, 24}, {46, 24}, {46, 39}, {36, 54}, {26, 39}}, hex(0x22346a));
    draw_text_centered(img, FONT_SANS_BOLD, 16, 36, 44, "S", hex(0xf0c040));
    draw_text(img, FONT_SANS_BOLD, 26, 60, 46, "SECURITY", rgb(1, 1, 1));
    draw_text(img, FONT_SANS, 10, 62, 62, "NIGHT SHIFT \xc2\xb7 STANDS, 2ND FLOOR", hex(0xb8c4e0));
    // Warning tape along the bottom.
    paint(img, 8, 200, 248, 224, [](float x, float y) {
        // The same trick as for the header, this time keeping what lies below y = 200 and the
        // rounded lower corners.
        return std::max(sd_box(x, y, 128, 116, 120, 108, 10), 200 - y);
    }, [](float x, float y) {
        // The colour depends on x + y, so the stripes lean at 45 degrees, each 12 pixels wide
        // along a row.
        return std::fmod(x + y + 400, 24.0f) < 12 ? hex(0xf0c020) : hex(0x202020);
    });
    draw_text(img, FONT_SANS, 11, 30, 150, "Sleepers on the stands must", hex(0x505868));
    draw_text(img, FONT_SANS, 11, 30, 166, "be woken before the compo.", hex(0x505868));
    return img;
}

Image make_star()
{
    const int S = 128;
    Image img(S, S);
    const float cx = 64, cy = 66, outer = 58, inner = 24;
    std::vector<P2> pts;
    for (int i = 0; i < 10; i++) {
        // Starts at -PI / 2, which is straight up because y runs down, and steps 36 degrees. Even
        // points are tips at radius 58 and odd ones notches at 24, so the first tip is at (64, 8).
        float a = -PI / 2 + i * PI / 5;
        float r = i % 2 ? inner : outer;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    Image shape(S, S);
    fill_polygon(shape, pts, rgb(1, 1, 1));
    img.draw_image(glow_of(shape, 5, hex(0xffe8a0, 0.8f)), 0, 0);
    // The full-size star in dark brown stays visible as a rim around the bevelled one, which is
    // scaled to 0.9 about the same centre.
    fill_polygon(img, pts, hex(0x6a4a10));
    // Bevel: each arm has a lit half and a shaded half.
    std::vector<P2> in;
    for (const P2& p : pts)
        in.push_back({cx + (p.x - cx) * 0.9f, cy + (p.y - cy) * 0.9f});
    for (int i = 0; i < 10; i++) {
        const P2& a = in[size_t(i)];
        const P2& b = in[size_t((i + 1) % 10)];
        // The direction from the centre to the middle of this outer edge stands in for the way the
        // facet faces. It is never zero, so the division by its length is defined.
        float mx = (a.x + b.x) / 2 - cx, my = (a.y + b.y) / 2 - cy;
        // (0.6, 0.8) has length 1, so the term is a cosine and lit stays in 0..1. A facet facing
        // the upper left gets 1 and the palest gold, one facing the lower right gets 0.
        float lit = clampf(0.5f + 0.5f * (-(mx * 0.6f + my * 0.8f) / std::hypot(mx, my)));
        Rgba c = mix(hex(0xd89a20), hex(0xfff4c0), lit);
        // Neighbouring facets share an edge that each covers by half, so about a quarter of the
        // brown beneath shows through as a fine crease.
        fill_polygon(img, {P2{cx, cy}, a, b}, c);
    }
    fill_circle(img, cx - 14, cy - 18, 6, rgb(1, 1, 1, 0.35f));
    return img;
}

}  // namespace

// Each name has to match a texture table row exactly, smoke.png aside; otherwise main reports it
// and the tool exits with 1. The last argument is the channel count: 4 where transparency matters,
// 3 for the opaque blank and noise pictures.
void make_hud_textures(Output& out)
{
    out.write("blank.png", make_blank(), 3);
    out.write("noise.png", make_noise(), 3);
    // One channel stores red alone, which loses nothing because the puff is grey.
    out.write("smoke.png", make_smoke(), 1);
    out.write("crosshair.png", make_crosshair(), 4);
    out.write("flashlight.png", make_flashlight_icon(), 4);
    out.write("electricgun.png", make_gun_icon(), 4);
    out.write("radio.png", make_radio_icon(), 4);
    out.write("megaphone.png", make_megaphone_icon(), 4);
    out.write("esicon.png", make_es_icon(), 4);
    out.write("bar.png", make_bar(), 4);
    out.write("box.png", make_box(), 4);
    out.write("flatbox.png", make_flatbox(), 4);
    out.write("order.png", make_order_panel(false), 4);
    out.write("pizzaorder.png", make_order_panel(true), 4);
    out.write("todo.png", make_todo_panel(), 4);
    out.write("wakeup.png", make_wakeup_panel(), 4);
    out.write("star.png", make_star(), 4);
}

}  // namespace tex
