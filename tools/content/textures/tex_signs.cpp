// Posters (256 x 512, portrait), banners (1024 x 256) and signs (512 x 256,
// the info sign 1024 x 256) that dress the halls. A level's quad shows the
// full picture with texture coordinates 0..1, so each picture is painted at
// the aspect of the quads it hangs on and squeezed into its texture.
#include "textures_local.h"

#include "content/common/content.h"

#include <algorithm>
#include <cmath>

namespace tex {

namespace {

// Overwrites every pixel, so it has to run before any art is drawn. The colour runs from top to
// bottom by row, and noise then varies the brightness: for n between 0 and 1 the factor lies
// between 0.92 and 1.08.
void poster_background(Image& img, Rgba top, Rgba bottom, uint32_t seed)
{
    for (int y = 0; y < img.height(); y++)
        for (int x = 0; x < img.width(); x++) {
            float n = fbm(x / 64.0f, y / 64.0f, 8, 3, seed);
            Rgba c = mix(top, bottom, float(y) / img.height());
            img.set(x, y, scale(c, 0.92f + 0.16f * n));
        }
}

// Posters hang on quads of about 5 : 7, so they are drawn PW x 512 and
// squeezed into 256 x 512.
const float PW = 368, PC = PW / 2, OX = (PW - 256) / 2;

// The compo posters share a layout: title block at the top, art in the
// middle, time and place at the bottom.
void poster_footer(Image& img, const std::string& when, const Rgba& accent)
{
    // The strip is translucent and blends with what is already there, so the poster makers call
    // this after the art. It starts at row 440, which is also where the floor of the demo poster
    // stops.
    fill_rect(img, 0, 440, PW, 512, rgb(0, 0, 0, 0.55f));
    fill_rect(img, 0, 440, PW, 443, accent);
    draw_text_centered(img, FONT_SANS_BOLD, 20, PC, 470, when, rgb(1, 1, 1));
    draw_text_centered(img, FONT_SANS, 12, PC, 495, "HARMONA 2013 \xc2\xb7 BIG SCREEN", rgb(1, 1, 1, 0.8f));
}

// The heights are fixed at 62 and 98, and the callers place their own small line at 124 below
// them. The second colour defaults to white, which suits the dark posters; the light GFX poster
// has to pass a dark one.
void poster_title(Image& img, const std::string& a, const std::string& b, const Rgba& c,
                  const Rgba& second = rgb(1, 1, 1))
{
    draw_text_centered(img, FONT_SANS_BOLD, 44, PC, 62, a, c);
    draw_text_centered(img, FONT_SANS_BOLD, 30, PC, 98, b, second);
}

Image make_poster_harmona()
{
    // Everything is laid out in PW coordinates, with PC = 184 as the centre and OX = 56 as the
    // left edge of a centred 256 pixel column. The caller does the squeezing.
    Image img(int(PW), 512);
    vertical_gradient(img, 0, 360, hex(0x0a0424), hex(0x6a1a6a));
    content::ContentRng rng(501);
    for (int i = 0; i < 90; i++)
        fill_circle(img, float(rng.range(0, PW)), float(rng.range(0, 280)), float(rng.range(0.4, 1.2)),
                    rgb(1, 1, 1, float(rng.range(0.3, 1))));
    // Sun and grid, as on the big screen.
    const float horizon = 360;
    // The first function gives a signed distance, negative inside the shape, and the second gives
    // the colour. The box must enclose the visible shape: OX + 40 = 96 and OX + 216 = 272 leave 4
    // pixels on either side of a circle of radius 84 around 184.
    paint(img, OX + 40, 220, OX + 216, horizon, [&](float x, float y) {
        float d = sd_circle(x, y, PC, 300, 84);
        // Slits start below row 290 and repeat every 14 pixels. Their height is 1 + band / 12, so
        // they widen from about 1 pixel at the top to nearly 7 at the horizon, 70 pixels further
        // down. Raising the distance to at least 0.6 puts those rows outside the sun.
        float band = y - 290;
        if (band > 0 && std::fmod(band, 14.0f) < 1 + band / 12)
            d = std::max(d, 0.6f);
        // Taking the larger of two distances intersects the shapes. This cuts the circle, which
        // would reach row 384, flat at the horizon.
        return std::max(d, y - horizon);
    }, [](float, float y) { return mix(hex(0xffe86a), hex(0xff3c8c), clampf((y - 216) / 144)); });
    // Painted after the sun, so the floor meets its flat lower edge at the horizon.
    draw_retro_grid(img, horizon, 50, 30, hex(0x2a0a40), hex(0x1a0630), hex(0xff4fd8));
    draw_party_logo(img, PC, 150, 52);
    draw_text_centered(img, FONT_SANS_BOLD, 40, PC, 200, "2013", hex(0x6af2ff));
    draw_text_centered(img, FONT_SANS, 13, PC, 60, "SUMMER DEMO PARTY", rgb(1, 1, 1, 0.9f));
    draw_text_centered(img, FONT_SANS_BOLD, 15, PC, 84, "1. \xe2\x80\x93 4. AUGUST", hex(0xffd070));
    fill_rect(img, 0, 462, PW, 512, rgb(0, 0, 0, 0.5f));
    draw_text_centered(img, FONT_SANS_BOLD, 10, PC, 482, "DEMO \xc2\xb7 MUSIC \xc2\xb7 GFX \xc2\xb7 GAMEDEV \xc2\xb7 WILD",
                       rgb(1, 1, 1));
    draw_text_centered(img, FONT_SANS, 11, PC, 500, "4 days \xc2\xb7 3000 visitors \xc2\xb7 11 compos",
                       rgb(1, 1, 1, 0.75f));
    return img;
}

// Paints from back to front: background, floor, ball, then text. The floor is projected row by row
// and the ball is shaded from its surface normal, so no 3D scene is needed.
Image make_poster_demo()
{
    Image img(int(PW), 512);
    poster_background(img, hex(0x041830), hex(0x000408), 511);
    // A mirrored chrome ball over a checkered plane.
    for (int y = 250; y < 440; y++)
        for (int x = 0; x < PW; x++) {
            // The horizon sits half a row above the first row drawn. dz is therefore 0.5 at y =
            // 250 and the division below cannot hit zero; depth z falls from 120 there to about
            // 0.32 at row 439.
            float dz = y - 249.5f;
            float z = 60 / dz;
            // The sideways distance from the centre grows with depth, which makes the columns
            // converge towards the horizon. At z = 1 a square is 40 pixels wide, at z = 2 only 20.
            float wx = (x - PC) * z / 40;
            // Rounding has to go down, not towards zero. A plain cast would turn both -0.5 and 0.5
            // into 0 and make a double-width square at the centre line. The lowest bit of the sum
            // gives the right parity for negative columns too.
            bool check = (int(std::floor(wx)) + int(std::floor(z * 2))) & 1;
            Rgba c = check ? hex(0xf0f0f0) : hex(0x2060c0);
            // Far rows fade into the background colour, which hides the squares that get too small
            // to draw. From z = 12 on the fade is complete, which covers rows 250 to 254.
            img.set(x, y, mix(c, hex(0x041830), clampf(z / 12)));
        }
    paint(img, OX + 48, 150, OX + 208, 310, [](float x, float y) { return sd_circle(x, y, PC, 230, 78); },
          [](float x, float y) {
              float nx = (x - PC) / 78, ny = (y - 230) / 78;
              // Depth part of the unit normal, from nx² + ny² + nz² = 1. Pixels on the soft rim
              // can lie just outside the circle, where the root would be of a negative number, so
              // the value is held at zero.
              float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
              // Reflect a sky and a checkered floor.
              float ry = ny * 2 * nz;
              // Downward is positive, so a clearly positive ry sees the floor and the rest sees
              // the sky. Adding 0.2 keeps the divisor above 0.3, which limits how small the
              // reflected squares become.
              Rgba c = ry > 0.1f ? (((int(std::floor(nx * 6 / (ry + 0.2f))) + int(std::floor(4 / (ry + 0.2f)))) & 1)
                                        ? hex(0xd0d8e0)
                                        : hex(0x2a5aa8))
                                 : mix(hex(0x80c0ff), hex(0x10306a), clampf(-ry));
              // Highlight from a light at the upper left in front of the ball. The clamp must come
              // before the power: an even exponent would turn a negative value positive and light
              // the far side as well. The high exponent keeps the spot small.
              float spec = std::pow(clampf(-nx * 0.4f - ny * 0.6f + nz * 0.7f), 30.0f);
              // The ball darkens to 0.4 of its colour at the rim, where nz is 0, which makes it
              // look round. The highlight is mixed in afterwards so that it stays white.
              return mix(scale(c, 0.4f + 0.6f * nz), rgb(1, 1, 1), spec);
          });
    poster_title(img, "DEMO", "COMPO", hex(0x60d0ff));
    draw_text_centered(img, FONT_SANS, 12, PC, 124, "realtime \xc2\xb7 8 minutes \xc2\xb7 any platform",
                       rgb(1, 1, 1, 0.8f));
    poster_footer(img, "SATURDAY 22:00", hex(0x60d0ff));
    return img;
}

Image make_poster_music()
{
    Image img(int(PW), 512);
    poster_background(img, hex(0x280a30), hex(0x080010), 521);
    // Equaliser bars and a waveform.
    for (int i = 0; i < 16; i++) {
        // The product of sine and cosine lies between -1 and 1, so a bar is 40 to 180 pixels high.
        // Bar 0 has a sine of 0 and gets 40 + 140 * 0.5 = 110.
        float h = 40 + 140 * (0.5f + 0.5f * std::sin(i * 1.7f) * std::cos(i * 0.6f));
        float x = OX + 16 + i * 14.0f;
        // Segments stack upwards from row 420 in steps of 8, each 6 high with a gap of 2. The 110
        // pixel bar gets segments from 420 up to 316, which makes 14.
        for (float y = 420; y > 420 - h; y -= 8) {
            // The colour depends on the height above the base, not on the bar's own length, so low
            // bars stay green and only tall ones get near red. 180 is the greatest bar height,
            // which keeps t below 1.
            float t = (420 - y) / 180;
            fill_rect(img, x, y - 6, x + 11, y, mix(hex(0x30ff90), hex(0xff3060), t));
        }
    }
    for (int x = 0; x < PW; x++) {
        // The two terms swing by at most 30 and 10, so the curve stays between rows 160 and 240,
        // in the space above the tallest bars. One dot per column makes up the line.
        float y = 200 + 30 * std::sin(x * 0.07f) * std::sin(x * 0.013f + 1) + 10 * std::sin(x * 0.31f);
        fill_circle(img, float(x), y, 1.6f, hex(0xfff080));
    }
    poster_title(img, "MUSIC", "COMPO", hex(0xff60c0));
    draw_text_centered(img, FONT_SANS, 12, PC, 124, "streaming \xc2\xb7 tracker \xc2\xb7 chip",
                       rgb(1, 1, 1, 0.8f));
    poster_footer(img, "FRIDAY 20:00", hex(0xff60c0));
    return img;
}

Image make_poster_gfx()
{
    Image img(int(PW), 512);
    poster_background(img, hex(0xf0ece0), hex(0xd8d0c0), 531);
    // A pixel-art heart on a palette of swatches.
    const char* heart[] = {".XX...XX.", "XXXX.XXXX", "XXXXXXXXX", "XXXXXXXXX", ".XXXXXXX.", "..XXXXX..",
                           "...XXX...", "....X...."};
    // The limits 8 and 9 must match the number of strings and their length. A row of another width
    // needs the loop and the left offset changed with it.
    for (int r = 0; r < 8; r++)
        for (int c = 0; c < 9; c++)
            if (heart[r][c] == 'X') {
                // The cells are 20 pixels apart but only 19 wide, so a thin line of background
                // separates the pixels. Nine cells starting at OX + 38 = 94 centre the heart on
                // PC.
                float x = OX + 38 + c * 20.0f, y = 160 + r * 20.0f;
                // Shades diagonally from the upper left. The largest r + c on a filled cell is 11,
                // so the darkest cell is 11 / 16 of the way to the second colour.
                Rgba col = mix(hex(0xff3050), hex(0xa01030), (r + c) / 16.0f);
                // Light spots near the top of both lobes. Columns 1 and 5 qualify, but column 5 is
                // empty in row 0, so the cells affected are (0, 1), (1, 1) and (1, 5).
                if (r < 2 && c % 4 == 1)
                    col = hex(0xff90a0);
                fill_rect(img, x, y, x + 19, y + 19, col);
            }
    const uint32_t swatches[8] = {0x000000, 0xffffff, 0xff3050, 0xffc030, 0x30c060, 0x3080ff, 0x9040e0, 0x40e0e0};
    for (int i = 0; i < 8; i++)
        fill_rect(img, OX + 16 + i * 28.0f, 360, OX + 16 + i * 28.0f + 24, 384, hex(swatches[i]));
    draw_line(img, P2{OX + 30, 410}, P2{OX + 226, 396}, 8, hex(0x3080ff, 0.8f));
    // The background is light here, so the second title line, and the small line below it, get
    // dark colours in place of the usual white.
    poster_title(img, "GFX", "COMPO", hex(0xd02a4a), hex(0x303040));
    draw_text_centered(img, FONT_SANS, 12, PC, 124, "pixel \xc2\xb7 rendered \xc2\xb7 photo", hex(0x404040));
    poster_footer(img, "FRIDAY 18:00", hex(0xd02a4a));
    return img;
}

Image make_poster_wild()
{
    Image img(int(PW), 512);
    poster_background(img, hex(0x1a1a1a), hex(0x0a0a0a), 541);
    content::ContentRng rng(542);
    const uint32_t colors[5] = {0xff3060, 0xffe030, 0x30e0ff, 0x60ff60, 0xff8020};
    for (int i = 0; i < 14; i++) {
        // Each blob takes its values from the generator in the order x, y, radius. An extra draw
        // inside the loop, or another order, changes this blob and those after it.
        float cx = float(rng.range(10, PW - 10)), cy = float(rng.range(130, 430));
        float r = float(rng.range(10, 34));
        Rgba c = hex(colors[i % 5], 0.85f);
        // The outline reaches at most 1 + 0.35 + 0.2 = 1.55 times r, so a box of 2 * r on each
        // side does not clip it. For r = 34 that is 52.7 against 68 pixels.
        paint(img, cx - 2 * r, cy - 2 * r, cx + 2 * r, cy + 2 * r, [=](float x, float y) {
            float a = std::atan2(y - cy, x - cx);
            // The angle is multiplied by whole numbers so that the outline closes: atan2 jumps
            // from pi to -pi on the left side, and 7 or 13 full waves meet there without a step.
            // Adding i turns the waves, so blobs differ in form.
            float wob = 1 + 0.35f * std::sin(a * 7 + i) + 0.2f * std::sin(a * 13 + 2 * i);
            return std::hypot(x - cx, y - cy) - r * wob;
        }, c);
    }
    for (int i = 0; i < 6; i++) {
        float y = 150 + i * 48.0f;
        std::vector<P2> zig;
        // The points run from x = -6 to 18 * 22 - 6 = 390, past both edges of the 368 pixel
        // picture, so the line ends are not seen.
        for (int k = 0; k <= 18; k++)
            zig.push_back({k * 22.0f - 6, y + (k % 2 ? -10.0f : 10.0f)});
        // Joins each point with the next one; the test on k + 1 stops before the last point, which
        // has no successor.
        for (size_t k = 0; k + 1 < zig.size(); k++)
            draw_line(img, zig[k], zig[k + 1], 3, rgb(1, 1, 1, 0.7f));
    }
    poster_title(img, "WILD", "COMPO", hex(0xffe030));
    draw_text_centered(img, FONT_SANS_BOLD, 13, PC, 124, "ANYTHING GOES!", hex(0xff3060));
    poster_footer(img, "SUNDAY 14:00", hex(0xffe030));
    return img;
}

// Banners hang on quads of about 4.4 : 1; they are drawn that wide and
// squeezed into 1024 x 256.
const int BANNER_W = 1138;

Image make_banner_harmona()
{
    const int W = BANNER_W, H = 256;
    Image img(W, H);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            Rgba c = mix(hex(0x12042a), hex(0x3a0a4a), float(y) / H);
            // Diagonal speed stripes.
            float s = std::fmod(x + y * 0.6f, 80.0f);
            if (s < 14)
                c = mix(c, hex(0x5a1a6a), 0.6f);
            img.set(x, y, c);
        }
    fill_rect(img, 0, 0, W, 10, hex(0xff4fd8));
    fill_rect(img, 0, H - 10, W, H, hex(0xff4fd8));
    draw_party_logo(img, W * 0.4f, 170, 110);
    // The year is placed 350 pixels right of the logo's anchor without measuring the logo, so this
    // offset has to be adjusted together with the logo size of 110.
    draw_text(img, FONT_SANS_BOLD, 72, W * 0.4f + 350, 170, "2013", hex(0x6af2ff));
    draw_text_centered(img, FONT_SANS, 22, W / 2.0f, 226, "WELCOME TO THE SUMMER DEMO PARTY", rgb(1, 1, 1, 0.9f));
    return img;
}

Image make_banner_sponsors()
{
    const int W = BANNER_W, H = 256;
    Image img(W, H, rgb(0.97f, 0.97f, 0.97f));
    fill_rect(img, 0, 0, W, 40, hex(0x20203a));
    draw_text_centered(img, FONT_SANS_BOLD, 22, W / 2.0f, 28, "HARMONA 2013 IS MADE POSSIBLE BY", rgb(1, 1, 1));
    // Six sponsor marks in a row.
    const float cell = W / 6.0f;
    // Centre of column i. A cell is about 189.7 pixels wide, so cx(0) is about 95 and cx(5) about
    // 1043. The marks below are placed relative to it, so one moves to another column by changing
    // its index.
    auto cx = [&](int i) { return cell * i + cell / 2; };
    // ByteBank
    fill_round_rect(img, cx(0) - 60, 90, cx(0) - 20, 130, 6, hex(0x1a5ad0));
    draw_text_centered(img, FONT_MONO_BOLD, 26, cx(0) - 40, 120, "B", rgb(1, 1, 1));
    draw_text(img, FONT_SANS_BOLD, 22, cx(0) - 14, 120, "Byte", hex(0x1a5ad0));
    draw_text(img, FONT_SANS, 16, cx(0) - 14, 140, "Bank", hex(0x404040));
    // ZAP burger
    fill_polygon(img, {{cx(1) - 58, 84}, {cx(1) - 72, 122}, {cx(1) - 62, 122}, {cx(1) - 70, 150},
                       {cx(1) - 44, 110}, {cx(1) - 54, 110}, {cx(1) - 46, 84}},
                 hex(0xffc020));
    draw_text(img, FONT_SANS_BOLD, 34, cx(1) - 40, 128, "ZAP", hex(0xd81e1e));
    draw_text(img, FONT_SERIF_BOLD, 16, cx(1) - 36, 150, "burger", hex(0x4a2a10));
    // Kruvo
    draw_text_centered(img, FONT_SERIF_BOLD, 38, cx(2), 130, "Kruvo", hex(0x1a7a2a));
    fill_rect(img, cx(2) - 48, 140, cx(2) - 16, 145, hex(0x1a8a2a));
    fill_rect(img, cx(2) - 16, 140, cx(2) + 16, 145, hex(0xc0c0c0));
    fill_rect(img, cx(2) + 16, 140, cx(2) + 48, 145, hex(0xd02a1a));
    // ES energy
    fill_round_rect(img, cx(3) - 62, 86, cx(3) + 62, 150, 10, hex(0x101010));
    draw_text_centered(img, FONT_SANS_BOLD, 40, cx(3) - 14, 134, "ES", hex(0xa0ff30));
    draw_text(img, FONT_SANS_BOLD, 12, cx(3) + 18, 112, "ENERGY", rgb(1, 1, 1));
    draw_text(img, FONT_SANS_BOLD, 12, cx(3) + 18, 128, "DRINK", rgb(1, 1, 1));
    // NOXA Radio
    for (int k = 0; k < 3; k++)
        stroke_circle(img, cx(4) - 50, 118, 8.0f + k * 9, 3, hex(0xe05a20, 1 - k * 0.25f));
    fill_circle(img, cx(4) - 50, 118, 5, hex(0xe05a20));
    draw_text(img, FONT_SANS_BOLD, 28, cx(4) - 20, 124, "NOXA", hex(0x202020));
    draw_text(img, FONT_SANS, 14, cx(4) - 18, 144, "radio 101.3", hex(0x606060));
    // PixelNet
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            if ((r + c) % 2 == 0)
                fill_rect(img, cx(5) - 70 + c * 12.0f, 96 + r * 12.0f, cx(5) - 60 + c * 12.0f, 106 + r * 12.0f,
                          hex(0x9040e0));
    draw_text(img, FONT_SANS_BOLD, 24, cx(5) - 28, 124, "Pixel", hex(0x9040e0));
    draw_text(img, FONT_SANS, 18, cx(5) - 28, 144, "Net", hex(0x404040));
    // Lines stand only between cells, so the loop runs from 1 to 5 and leaves the outer edges of
    // the banner free.
    for (int i = 1; i < 6; i++)
        fill_rect(img, cell * i - 1, 70, cell * i + 1, 170, hex(0xd0d0d0));
    fill_rect(img, 0, H - 48, W, H, hex(0xe4e4ea));
    draw_text_centered(img, FONT_SANS, 18, W / 2.0f, H - 18,
                       "and by every volunteer in an orange shirt \xe2\x80\x94 thank you!", hex(0x505060));
    return img;
}

// ------------------------------------------------------------------------
// Signs, 512 x 256.

void sign_frame(Image& img, const Rgba& bg, const Rgba& border)
{
    // The whole picture gets the border colour first and the panel is painted over it. The corners
    // outside the rounded panel therefore stay filled and need no transparency.
    for (int y = 0; y < img.height(); y++)
        for (int x = 0; x < img.width(); x++)
            img.set(x, y, border);
    float w = float(img.width());
    // Half sizes of w / 2 - 12 and 128 - 12 = 116 leave a border 12 pixels wide on all sides,
    // whatever the width. The height is fixed at 256, so the image must be that high.
    paint(img, 0, 0, w, 256, [w](float x, float y) { return sd_box(x, y, w / 2, 128, w / 2 - 12, 116, 14); },
          [&](float, float y) { return mix(scale(bg, 1.1f), scale(bg, 0.85f), y / 256); });
}

// Sign contents are painted on a transparent 512 x 256 layer; make_sign puts
// them on a frame of the quad's own aspect (logical_w x 256) and squeezes the
// result into the texture's width.
Image make_sign(const Image& layer, const Rgba& bg, const Rgba& border, int logical_w, int texture_w)
{
    // Border and lettering are laid out at the shape seen on the wall. Drawing the frame straight
    // into the texture would give its upright sides another thickness than its top and bottom once
    // the quad stretches it.
    Image wide(logical_w, 256);
    sign_frame(wide, bg, border);
    // Centres the layer: at a logical width of 704 it starts at (704 - 512) / 2 = 96. The logical
    // width should not be below the layer's 512, or the start turns negative and the sides are cut
    // off.
    wide.draw_image(layer, (logical_w - layer.width()) / 2, 0);
    return resize(wide, texture_w, 256);
}

Image make_sign_zap()
{
    Image img(512, 256);
    Image bolt(512, 256);
    fill_polygon(bolt, {{92, 30}, {48, 138}, {84, 138}, {56, 230}, {150, 100}, {110, 100}, {140, 30}}, hex(0xffd020));
    // The glow goes down before the sharp shape, otherwise it would veil the bolt. Both are drawn
    // at the same position so that they line up.
    img.draw_image(glow_of(bolt, 6, hex(0xfff080, 0.9f)), 0, 0);
    img.draw_image(bolt, 0, 0);
    Image word = text_image(FONT_SANS_BOLD, 120, "ZAP", rgb(1, 1, 1), 8, nullptr);
    // A dark glow moved 4 pixels right and down from the word works as a drop shadow. Move both
    // positions together.
    img.draw_image(glow_of(word, 4, rgb(0, 0, 0, 0.6f)), 160, 4);
    img.draw_image(word, 156, 0);
    draw_text(img, FONT_SERIF_BOLD, 48, 230, 214, "burger", hex(0xffd020));
    return img;
}

Image make_sign_kruvo()
{
    Image img(512, 256);
    // The three stripes share their edges at 179 and 333, so no background shows between them.
    // They end at row 244, where the 12 pixel border of the frame begins.
    fill_rect(img, 12, 200, 179, 244, hex(0x1a8a2a));
    fill_rect(img, 179, 200, 333, 244, hex(0xf4f4f4));
    fill_rect(img, 333, 200, 500, 244, hex(0xd02a1a));
    draw_text_centered(img, FONT_SERIF_BOLD, 110, 256, 150, "Kruvo", hex(0x1a6a22));
    draw_text_centered(img, FONT_SANS_BOLD, 26, 256, 190, "PIZZA KITCHEN", hex(0xb02010));
    return img;
}

Image make_sign_es()
{
    Image img(512, 256);
    Image word = text_image(FONT_SANS_BOLD, 150, "ES", hex(0xb0ff40), 10, nullptr);
    // The glow lies under the word at the same position, so it spreads evenly and does not act as
    // a shadow.
    img.draw_image(glow_of(word, 8, hex(0x80ff20, 0.9f)), 40, 10);
    img.draw_image(word, 40, 10);
    draw_text(img, FONT_SANS_BOLD, 42, 290, 120, "ENERGY", rgb(1, 1, 1));
    draw_text(img, FONT_SANS_BOLD, 42, 290, 170, "DRINK", rgb(1, 1, 1));
    draw_text(img, FONT_SANS, 22, 292, 210, "2 ByteMoney", hex(0xb0ff40));
    return img;
}

Image make_sign_battery()
{
    Image img(512, 256);
    // A battery with charge bars.
    fill_round_rect(img, 40, 70, 190, 186, 10, rgb(1, 1, 1));
    fill_round_rect(img, 190, 106, 206, 150, 4, rgb(1, 1, 1));
    // The inner box uses the same blue that make_sign_textures passes as this sign's background,
    // so the battery looks hollow. Change the two colours together.
    fill_round_rect(img, 50, 80, 180, 176, 6, hex(0x1a3a8a));
    for (int i = 0; i < 3; i++)
        fill_round_rect(img, 58 + i * 40.0f, 88, 90 + i * 40.0f, 168, 4, hex(0x60ff60));
    draw_text(img, FONT_SANS_BOLD, 46, 228, 130, "BATTERIES", rgb(1, 1, 1));
    draw_text(img, FONT_SANS, 26, 230, 172, "1 ByteMoney each", hex(0xf0c020));
    return img;
}

// All measures are fractions of h, so the figure scales as a whole, from the top of the head at
// top to the feet at about top + h. The parts overlap, so c should be opaque; a translucent colour
// would show the overlaps.
void pictogram_person(Image& img, float cx, float top, float h, bool dress, const Rgba& c)
{
    fill_circle(img, cx, top + h * 0.09f, h * 0.09f, c);
    if (dress) {
        fill_polygon(img, {{cx - h * 0.1f, top + h * 0.22f}, {cx + h * 0.1f, top + h * 0.22f},
                           {cx + h * 0.2f, top + h * 0.66f}, {cx - h * 0.2f, top + h * 0.66f}},
                     c);
    } else {
        fill_round_rect(img, cx - h * 0.13f, top + h * 0.21f, cx + h * 0.13f, top + h * 0.6f, h * 0.05f, c);
    }
    // Legs start at 0.55 of the height, above the lower end of the body at 0.6 or of the dress at
    // 0.66, so no gap opens at the hip.
    draw_line(img, P2{cx - h * 0.07f, top + h * 0.55f}, P2{cx - h * 0.07f, top + h}, h * 0.09f, c);
    draw_line(img, P2{cx + h * 0.07f, top + h * 0.55f}, P2{cx + h * 0.07f, top + h}, h * 0.09f, c);
    draw_line(img, P2{cx - h * 0.16f, top + h * 0.26f}, P2{cx - h * 0.2f, top + h * 0.55f}, h * 0.07f, c);
    draw_line(img, P2{cx + h * 0.16f, top + h * 0.26f}, P2{cx + h * 0.2f, top + h * 0.55f}, h * 0.07f, c);
}

Image make_sign_wc()
{
    Image img(512, 256);
    pictogram_person(img, 90, 50, 160, false, rgb(1, 1, 1));
    // The divider stands at x = 160, halfway between the two figures at 90 and 230.
    fill_rect(img, 158, 40, 162, 216, rgb(1, 1, 1, 0.8f));
    pictogram_person(img, 230, 50, 160, true, rgb(1, 1, 1));
    draw_text(img, FONT_SANS_BOLD, 110, 300, 170, "WC", rgb(1, 1, 1));
    return img;
}

Image make_sign_info()
{
    Image img(512, 256);
    fill_circle(img, 120, 128, 82, rgb(1, 1, 1));
    // The letter is drawn in the sign's background blue, so it looks cut out of the white disc.
    // The same value is passed in make_sign_textures.
    fill_circle(img, 120, 84, 14, hex(0x1a6ad0));
    fill_round_rect(img, 106, 108, 134, 190, 4, hex(0x1a6ad0));
    fill_rect(img, 96, 108, 134, 118, hex(0x1a6ad0));
    fill_rect(img, 96, 182, 144, 190, hex(0x1a6ad0));
    draw_text(img, FONT_SANS_BOLD, 90, 228, 162, "INFO", rgb(1, 1, 1));
    return img;
}

Image make_sign_exit()
{
    Image img(512, 256);
    // Running figure heading for a door, then an arrow.
    const Rgba w = rgb(1, 1, 1);
    fill_rect(img, 40, 40, 150, 216, w);
    // The green opening leaves 12 pixels of white at the sides and top but runs to the same lower
    // edge as the frame, so the door has no sill. The green matches the background passed for this
    // sign.
    fill_rect(img, 52, 52, 138, 216, hex(0x10a040));
    fill_circle(img, 188, 66, 16, w);
    // Torso from shoulder to hip. Both legs start at its lower end (160, 150), and each limb is
    // two lines sharing a knee or elbow point, so a joint must be moved in both lines.
    draw_line(img, P2{182, 92}, P2{160, 150}, 20, w);
    draw_line(img, P2{160, 150}, P2{190, 180}, 14, w);
    draw_line(img, P2{190, 180}, P2{180, 218}, 14, w);
    draw_line(img, P2{160, 150}, P2{130, 176}, 14, w);
    draw_line(img, P2{130, 176}, P2{104, 170}, 14, w);
    draw_line(img, P2{176, 100}, P2{206, 124}, 12, w);
    draw_line(img, P2{206, 124}, P2{228, 112}, 12, w);
    draw_line(img, P2{176, 100}, P2{146, 112}, 12, w);
    draw_line(img, P2{146, 112}, P2{132, 96}, 12, w);
    // The arrow is symmetrical about row 128, the middle of the sign: the shaft covers 114 to 142
    // and the head 90 to 166.
    fill_polygon(img, {{244, 114}, {290, 114}, {290, 90}, {330, 128}, {290, 166}, {290, 142}, {244, 142}}, w);
    draw_text(img, FONT_SANS_BOLD, 58, 340, 150, "EXIT", w);
    return img;
}

}  // namespace

void make_sign_textures(Output& out)
{
    // Posters shrink from 368 to 256 pixels in width only. The text looks narrow in the file and
    // regains its shape on the quad.
    out.write("poster_harmona.png", resize(make_poster_harmona(), 256, 512), 3);
    out.write("poster_demo.png", resize(make_poster_demo(), 256, 512), 3);
    out.write("poster_music.png", resize(make_poster_music(), 256, 512), 3);
    out.write("poster_gfx.png", resize(make_poster_gfx(), 256, 512), 3);
    out.write("poster_wild.png", resize(make_poster_wild(), 256, 512), 3);
    out.write("banner_harmona.png", resize(make_banner_harmona(), 1024, 256), 3);
    out.write("banner_sponsors.png", resize(make_banner_sponsors(), 1024, 256), 3);
    // Logical widths follow the aspect of the quads the levels hang them on.
    out.write("sign_zap.png", make_sign(make_sign_zap(), hex(0xd81e1e), hex(0x202020), 704, 512), 3);
    // The third number is the shape seen in the level, the fourth the stored width. 853 x 256 is
    // about 3.33 : 1, so a quad with another aspect needs a new logical width while the texture
    // size can stay.
    out.write("sign_kruvo.png", make_sign(make_sign_kruvo(), hex(0xf4f0e4), hex(0x1a5a22), 853, 512), 3);
    out.write("sign_es.png", make_sign(make_sign_es(), hex(0x141414), hex(0x9aff30), 691, 512), 3);
    out.write("sign_battery.png", make_sign(make_sign_battery(), hex(0x1a3a8a), hex(0xf0c020), 691, 512), 3);
    out.write("sign_wc.png", make_sign(make_sign_wc(), hex(0x1a4a9a), hex(0xe0e0e0), 614, 512), 3);
    // The layer is 512 wide like the others and sits in the middle of 1100, starting at 294. The
    // doubled texture width keeps the letters from being squeezed to less than half.
    out.write("sign_info.png", make_sign(make_sign_info(), hex(0x1a6ad0), rgb(1, 1, 1), 1100, 1024), 3);
    out.write("sign_exit.png", make_sign(make_sign_exit(), hex(0x10a040), rgb(1, 1, 1), 768, 512), 3);
}

}  // namespace tex
