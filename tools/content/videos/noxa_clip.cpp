// The NOXA clip: the big screen orders the hall dark and quiet. Five scenes:
// the name, "LIGHTS OFF", "AUDIO OFF", a countdown, then darkness.
#include <cmath>
#include <cstdio>

#include "content/videos/canvas.h"
#include "content/videos/clips.h"
#include "content/videos/theora_writer.h"

namespace {

// The scenes in draw_frame() start at 0, 2.5, 5, 7.5 and 11 s, so the dark one gets the last
// second.
const int CLIP_FRAMES = 288;   // 12.0 s at 24 frames/s
const float BEAT_S = 0.5f;     // strobe period

// White flash at every beat, decaying within a fifth of a second.
float strobe(float t)
{
    // t must not be negative, or the phase would be too and the flash would exceed 1. Just before
    // the next beat the value is below 0.001, so each flash starts from nothing.
    const float phase = std::fmod(t, BEAT_S);
    return std::exp(-phase * 14);
}

// Paints every pixel by its angle around the centre. rays must be whole: atan2 jumps by a full
// turn on the left side, and only a whole multiple hides that seam.
void sunburst(Canvas& c, float t, const Rgb& a, const Rgb& b, int rays)
{
    const float cx = c.width() / 2.0f, cy = c.height() / 2.0f;
    for (int y = 0; y < c.height(); y++)
        for (int x = 0; x < c.width(); x++) {
            const float ang = std::atan2(y - cy, x - cx) + t * 1.7f;
            const float s = std::sin(ang * rays);
            // Steepens the sine into nearly flat rays with soft borders: beyond 1/6 either way the
            // colour is pure, at 0 it is an even mix.
            const float edge = std::clamp(s * 6, -1.0f, 1.0f) * 0.5f + 0.5f;
            // Distance in canvas widths, so the picture darkens from 1.1 in the middle to about
            // 0.54 in the corners of a 512 x 256 canvas.
            const float r = std::hypot(x - cx, y - cy) / c.width();
            c.put(x, y, mix(a, b, edge) * (1.1f - r));
        }
}

void warning_stripes(Canvas& c, float t)
{
    for (int y = 0; y < c.height(); y++)
        for (int x = 0; x < c.width(); x++) {
            // Pixels with equal x + y share a colour, which makes diagonal stripes 24 pixels wide
            // along x. They travel left at 160 pixels/s.
            const float s = std::fmod(x + y + t * 160, 48.0f);
            c.put(x, y, s < 24 ? Rgb{250, 200, 10} : Rgb{20, 16, 10});
        }
}

void rings(Canvas& c, float t, const Rgb& a, const Rgb& b)
{
    const float cx = c.width() / 2.0f, cy = c.height() / 2.0f;
    for (int y = 0; y < c.height(); y++)
        for (int x = 0; x < c.width(); x++) {
            const float d = std::hypot(x - cx, y - cy);
            // Subtracting the time moves the rings outwards, 9 / 0.12 = 75 pixels/s at a spacing
            // of about 52 pixels. Squaring s narrows the crests of colour b.
            const float s = std::sin(d * 0.12f - t * 9) * 0.5f + 0.5f;
            c.put(x, y, mix(a, b, s * s));
        }
}

// amount runs from 0 to 1 and lets the stroke grow from the centre in both directions.
void slash(Canvas& c, float cx, float cy, float radius, float amount)
{
    const Rgb red{255, 30, 30};
    c.disc(cx, cy, radius, red, amount, radius - 7);
    // A diagonal offset of 0.7 radius ends the stroke at the ring: radius 50 gives 35 each way,
    // 49.5 from the centre.
    const float d = radius * 0.7f * amount;
    // Nine parallel lines, each offset at right angles to the stroke, add up to a thick bar.
    for (int k = -4; k <= 4; k++)
        c.line(cx - d + k * 0.5f, cy - d - k * 0.5f, cx + d + k * 0.5f, cy + d - k * 0.5f, red * 0.5f, 1.2f);
}

// Painted from back to front: halo, glass, socket, thread. With glow 0 the halo colour is black
// and the glass a dull brown.
void bulb(Canvas& c, float cx, float cy, float glow)
{
    c.disc(cx, cy - 8, 42, Rgb{255, 240, 120} * glow, 0.35f);
    c.disc(cx, cy - 8, 26, mix(Rgb{90, 80, 40}, Rgb{255, 250, 200}, glow));
    c.fill_rect(int(cx - 12), int(cy + 14), int(cx + 12), int(cy + 32), {150, 150, 160});
    for (int k = 0; k < 3; k++)
        c.fill_rect(int(cx - 12), int(cy + 17 + k * 5), int(cx + 12), int(cy + 19 + k * 5), {60, 60, 70});
}

void speaker(Canvas& c, float cx, float cy, float t, float loud)
{
    const Rgb body{235, 235, 245};
    c.fill_rect(int(cx - 30), int(cy - 12), int(cx - 14), int(cy + 12), body);
    // One-pixel columns, each a row taller at both ends than the last, form the cone: from 24 rows
    // high to 66.
    for (int x = 0; x < 22; x++)
        c.fill_rect(int(cx - 14 + x), int(cy - 12 - x), int(cx - 13 + x), int(cy + 12 + x), body);
    for (int k = 0; k < 3; k++) {
        // The arcs are 12 pixels apart and the movement wraps at 12, so each arc ends where the
        // next one began and the waves seem to flow on. Outer arcs are fainter: 1, 0.75 and 0.5 of
        // loud.
        const float r = 18 + k * 12 + std::fmod(t * 30, 12.0f);
        for (int a = -40; a <= 40; a += 2) {
            const float ang = a * PI_F / 180;
            c.disc(cx + 8 + r * std::cos(ang), cy + r * std::sin(ang), 2.2f, body, loud * (1 - k * 0.25f));
        }
    }
}

// Apart from the masks below, a picture depends only on its frame number. Each scene first paints
// the whole canvas, so nothing remains of the previous frame. Positions assume 512 x 256.
void draw_frame(Canvas& c, const Fonts& fonts, int frame)
{
    const float t = frame / float(VIDEO_FPS);
    const Rgb white{255, 255, 255};
    // Static masks are rendered on the first call and kept, so later calls reuse them even if
    // given other fonts.
    static const TextMask noxa = fonts.bold.render("NOXA", 120, 6);
    static const TextMask lights = fonts.bold.render("LIGHTS OFF", 50, 2);
    static const TextMask audio = fonts.bold.render("AUDIO OFF", 50, 2);
    static const TextMask tag = fonts.condensed.render("NOXA", 22, 2);
    static const TextMask order = fonts.condensed.render("SWITCH EVERYTHING OFF", 20, 1);
    static const TextMask ticker = fonts.mono.render(
        "  SWITCH EVERYTHING OFF  *  LIGHTS OFF  *  AUDIO OFF  *  NOXA  *  THE COMPO STARTS  *", 20);

    if (t < 2.5f) {
        // The name slams in over a spinning sunburst.
        sunburst(c, t, hue(t * 0.4f, 230), Rgb{30, 0, 60}, 12);
        // The name starts at 3.5 times its size and is within 2 percent of it after one second.
        // The shake dies away more slowly.
        const float zoom = 1 + 2.5f * std::exp(-t * 5);
        const float shake = std::sin(t * 90) * 4 * std::exp(-t * 3);
        c.text(noxa, 256 + shake, 128, white, std::min(1.0f, t * 4), zoom, 5);
        c.fill_rect(0, 0, 512, 256, white, strobe(t) * 0.6f);
    } else if (t < 5) {
        const float u = t - 2.5f;
        warning_stripes(c, u);
        c.fill_rect(0, 40, 512, 216, {10, 10, 20}, 0.85f);
        // Three blinks of 0.2 s, at 0, 0.4 and 0.8 s. The lamp is out for good at 1.2 s, just when
        // the slash starts to grow; that takes another 0.2 s.
        const float blink = std::fmod(u, 0.4f) < 0.2f && u < 1.2f ? 1.0f : 0.0f;
        bulb(c, 88, 122, blink);
        if (u > 1.2f)
            slash(c, 88, 118, 50, std::min(1.0f, (u - 1.2f) * 5));
        c.text(lights, 318, 122, white, 1, 1 + 0.08f * strobe(u), 3);
        c.text(tag, 40, 20, {255, 255, 255}, 1);
        c.fill_rect(0, 0, 512, 256, white, strobe(u) * 0.3f);
    } else if (t < 7.5f) {
        const float u = t - 5;
        rings(c, u, {0, 40, 120}, {0, 200, 255});
        c.fill_rect(0, 40, 512, 216, {5, 10, 30}, 0.8f);
        // The waves fade from 1.2 s on, as the slash appears, and are gone by about 1.53 s.
        const float loud = u < 1.2f ? 1.0f : std::max(0.0f, 1 - (u - 1.2f) * 3);
        speaker(c, 88, 122, u, loud);
        if (u > 1.2f)
            slash(c, 90, 122, 50, std::min(1.0f, (u - 1.2f) * 5));
        c.text(audio, 318, 122, white, 1, 1 + 0.08f * strobe(u), 3);
        c.text(tag, 40, 20, white, 1);
        c.fill_rect(0, 0, 512, 256, white, strobe(u) * 0.3f);
    } else if (t < 11) {
        // Countdown 5..1, 0.7 s a digit, red and black alternating.
        const float u = t - 7.5f;
        // The limit keeps rounding near the end from reaching step 5, which would show a 0. u =
        // 1.75 gives step 2, within 0.5 and the digit 3 on bright red.
        const int step = std::min(4, int(u / 0.7f));
        const float within = (u - step * 0.7f) / 0.7f;
        const Rgb back = step % 2 ? Rgb{20, 0, 0} : Rgb{200, 0, 20};
        c.clear(back);
        char digit[2] = {char('5' - step), 0};
        const TextMask big = fonts.bold.render(digit, 150);
        c.disc(256, 118, 88, {0, 0, 0}, 0.5f);
        // The ring of dots runs down with the digit: halfway through, 180 degrees are left. The -
        // 90 puts its start at the top.
        for (int a = 0; a < int(360 * (1 - within)); a += 3) {
            const float ang = (a - 90) * PI_F / 180;
            c.disc(256 + 92 * std::cos(ang), 118 + 92 * std::sin(ang), 4, white);
        }
        // Each digit shrinks from 1.3 to its normal size in the first quarter of its time.
        c.text(big, 256, 118, white, 1, 1.3f - 0.3f * std::min(1.0f, within * 4), 4);
        c.text(tag, 40, 20, white, 1);
        c.text(order, 360, 20, white, std::fmod(u, 0.5f) < 0.3f ? 1.0f : 0.3f);
        c.fill_rect(0, 224, 512, 256, {0, 0, 0}, 0.8f);
        // The scroll wraps after one ticker width, and a second copy follows directly behind the
        // first, so the wrap does not show.
        const float scroll = std::fmod(u * 140, float(ticker.width)) ;
        c.text(ticker, ticker.width / 2.0f - scroll, 240, {255, 220, 0});
        c.text(ticker, ticker.width * 1.5f - scroll, 240, {255, 220, 0});
    } else {
        // Lights out: the name glows once more and fades to black.
        const float u = t - 11;
        c.clear({0, 0, 0});
        // The glow reaches 0 after 0.83 s, which leaves the last few frames black.
        const float fade = std::max(0.0f, 1 - u * 1.2f);
        c.text(noxa, 256, 128, Rgb{120, 160, 255} * fade, 1, 0.6f);
    }
}

}  // namespace

std::vector<uint8_t> make_noxa_clip(const Fonts& fonts)
{
    TheoraWriter writer(VIDEO_WIDTH, VIDEO_HEIGHT, VIDEO_FPS, VIDEO_QUALITY, 0x4e4f5841);
    Canvas canvas(VIDEO_WIDTH, VIDEO_HEIGHT);
    for (int frame = 0; frame < CLIP_FRAMES; frame++) {
        draw_frame(canvas, fonts, frame);
        // The flag on the final frame ends the stream; the data is complete only after that.
        writer.add_frame(canvas.data(), frame == CLIP_FRAMES - 1);
    }
    return writer.data();
}
