// "kade.ogv": a dark neon vector production in four parts of 6 s each:
// copper bars over a warp starfield, a fire with burning letters, a glowing
// wireframe over a synthwave grid, and interference rings with a twister.
#include <cmath>
#include <string>

#include "content/common/content.h"
#include "content/videos/canvas.h"
#include "content/videos/clips.h"
#include "content/videos/theora_writer.h"

namespace {

// The last frame is number 575, at t = 23.96 s. The four parts of PART_S seconds fill these frames
// exactly.
const int CLIP_FRAMES = 576;   // 24 s at 24 frames/s
const float PART_S = 6;

// Draws stars, then bars, then the logo, so that each layer covers the one before. t is the time
// within the part.
void warp_and_bars(Canvas& c, float t, const TextMask& logo)
{
    c.clear({0, 0, 0});
    // Seeding with the same number on every call gives each star the same angle and base depth in
    // every frame. Only t moves the stars; a seed that changed would make them jump about.
    content::ContentRng rng(99);
    for (int i = 0; i < 260; i++) {
        const float ang = float(rng.range(0, 2 * PI_F));
        // The depth runs from 0 to 1 and wraps, so a star that leaves at the edge starts again in
        // the middle: base 0.7 at t = 1 gives 1.3, which becomes 0.3. Squaring z below makes stars
        // speed up outwards, from radius 10 to 430, and the colour scaled by z lets them grow out
        // of black.
        const float z = std::fmod(float(rng.range(0, 1)) + t * 0.6f, 1.0f);
        const float r0 = 10 + z * z * 420, r1 = r0 * 1.08f + 2;
        const Rgb col = Rgb{120, 180, 255} * z;
        c.line(256 + std::cos(ang) * r0, 128 + std::sin(ang) * r0 * 0.6f, 256 + std::cos(ang) * r1,
               128 + std::sin(ang) * r1 * 0.6f, col, 0.8f);
    }
    // Copper bars: each a vertical gradient, drawn back to front.
    for (int b = 0; b < 6; b++) {
        // Neighbouring bars follow the same swing 0.55 rad apart, between rows 38 and 218.
        const float y = 128 + 90 * std::sin(t * 2.1f + b * 0.55f);
        const Rgb col = hue(0.55f + b * 0.07f);
        for (int dy = -10; dy <= 10; dy++) {
            // k is 1 on the middle row and 1/11 on the outermost ones. The hue falls off with k
            // squared and the white highlight with its fourth power, so the shine stays narrow:
            // the middle row gets 0.6 * 255 = 153 of white.
            const float k = 1 - std::abs(dy) / 11.0f;
            c.fill_rect(0, int(y) + dy, 512, int(y) + dy + 1, col * (k * k) + Rgb{255, 255, 255} * (k * k * k * k * 0.6f), 0.9f);
        }
    }
    // The logo stays hidden for the first second, then fades in during the next while its scale
    // shrinks from 1.6 to 1.
    const float reveal = std::clamp(t - 1.0f, 0.0f, 1.0f);
    c.text(logo, 256, 128, {230, 240, 255}, reveal, 1 + 0.6f * (1 - reveal), 5);
}

// A heat field that lives across frames: step() advances it by one frame and draw() only reads it.
// The look of a frame therefore depends on how many steps came before it.
class Fire {
public:
    Fire() : m_heat(size_t(W) * H, 0), m_rng(1234) {}
    // Feeds the bottom row and the letters first, then lets the heat rise. fuel must stay within
    // 0..1, because 255 * fuel has to fit a byte. It scales the bottom row only; the letters burn
    // at 230 whatever its value.
    void step(const TextMask& word, float fuel)
    {
        for (int x = 0; x < W; x++)
            m_heat[size_t(H - 1) * W + x] = uint8_t(m_rng.below(2) ? 255 * fuel : 40 * fuel);
        // Letters feed the fire where they stand.
        for (int y = 0; y < word.height; y++)
            for (int x = 0; x < word.width; x++)
                if (word.at(x, y) > 128) {
                    // Centres the word, 10 rows below the middle of the field. The bounds test
                    // drops parts of a word larger than the field, and the random test leaves some
                    // cells unlit in each step so that the letters flicker.
                    const int fx = (W - word.width) / 2 + x, fy = H / 2 - word.height / 2 + y + 10;
                    if (fx >= 0 && fx < W && fy >= 0 && fy < H && m_rng.below(3))
                        m_heat[size_t(fy) * W + fx] = 230;
                }
        // Works in place from the top down: row y reads rows y + 1 and y + 2, which still hold the
        // heat from before this pass. From the bottom up, heat would run through the whole height
        // in one step.
        for (int y = 0; y < H - 1; y++)
            for (int x = 0; x < W; x++) {
                const int below = (y + 1) * W;
                // Columns wrap around at the sides. The row just above the bottom has no second
                // row below it, so it reads the bottom row again.
                const int sum = m_heat[below + (x + W - 1) % W] + m_heat[below + x] + m_heat[below + (x + 1) % W] +
                                m_heat[size_t(std::min(y + 2, H - 1)) * W + x];
                // Uneven cooling breaks up the flames. Four cells of 255 give 1020 / 4 - 1 = 254,
                // and the lower bound of 0 keeps a cold cell from wrapping round to a hot one.
                const int cool = m_rng.below(4) == 0 ? 3 : 1;
                m_heat[size_t(y) * W + x] = uint8_t(std::max(0, sum / 4 - cool));
            }
    }
    void draw(Canvas& c) const
    {
        for (int y = 0; y < c.height(); y++)
            for (int x = 0; x < c.width(); x++) {
                // Each cell covers 2 x 2 pixels, so the canvas may be at most 512 x 256. The
                // channels fill one after the other, from black through red and yellow to white:
                // heat 85 is full red, 170 adds full green, 255 adds full blue.
                const float v = m_heat[size_t(y / 2) * W + x / 2] / 255.0f;
                c.put(x, y, {std::min(255.0f, v * 3 * 255), std::clamp(v * 3 - 1, 0.0f, 1.0f) * 255,
                             std::clamp(v * 3 - 2, 0.0f, 1.0f) * 255});
            }
    }

private:
    static const int W = 256, H = 128;   // half resolution, doubled when drawn
    std::vector<uint8_t> m_heat;
    content::ContentRng m_rng;
};

void synth_grid(Canvas& c, float t)
{
    for (int y = 0; y < 128; y++)
        c.fill_rect(0, y, 512, y + 1, mix(Rgb{10, 0, 30}, Rgb{120, 20, 90}, y / 128.0f));
    c.disc(256, 118, 56, {255, 120, 40}, 0.9f);
    for (int k = 0; k < 5; k++)
        c.fill_rect(190, 100 + k * 9, 322, 103 + k * 9, {60, 10, 70}, 1);
    c.fill_rect(0, 128, 512, 256, {8, 0, 20});
    const Rgb grid{255, 40, 200};
    for (int i = -12; i <= 12; i++)
        c.line(256 + i * 8.0f, 128, 256 + i * 90.0f, 256, grid * 0.8f, 0.7f);
    for (int k = 0; k < 10; k++) {
        // The + 20 keeps the dividend positive, since fmod keeps its sign: k = 0 at t = 6 gives 5,
        // not -15. The + 0.5 keeps the division below away from zero. Depth 1 lands on row 256,
        // and greater depths crowd towards the horizon at row 128.
        const float z = std::fmod(k - t * 2.5f + 20, 10.0f) + 0.5f;
        const float y = 128 + 128 / z;
        c.line(0, y, 512, y, grid * std::min(1.0f, 2 / z), 0.7f);
    }
}

void torus_knot(Canvas& c, float t)
{
    const int SEGMENTS = 180;
    float px = 0, py = 0;
    // Runs to SEGMENTS inclusive: the last point equals the first, which closes the curve.
    for (int i = 0; i <= SEGMENTS; i++) {
        const float a = i * 2 * PI_F / SEGMENTS;
        const float r = 1.4f + 0.55f * std::cos(3 * a);
        const P3 p = rotate({r * std::cos(2 * a), r * std::sin(2 * a), 0.55f * std::sin(3 * a)}, t * 0.9f, t * 0.6f, 0);
        // The curve reaches at most 1.95 from its centre, so moving it 5 away keeps the divisor
        // positive.
        const float z = p.z + 5;
        const float sx = 256 + p.x * 380 / z, sy = 112 + p.y * 380 / z;
        // The first point only sets the start of the first segment.
        if (i > 0) {
            const Rgb col = hue(0.5f + 0.15f * std::sin(a * 2 + t), 255);
            c.line(px, py, sx, sy, col * 0.35f, 3.0f);   // glow
            c.line(px, py, sx, sy, col + Rgb{80, 80, 80}, 1.0f);
        }
        px = sx, py = sy;
    }
}

void interference(Canvas& c, float t, const std::vector<TextMask>& credits)
{
    const float ax = 256 + 150 * std::sin(t * 0.7f), ay = 128 + 60 * std::cos(t * 0.9f);
    const float bx = 256 + 150 * std::cos(t * 0.5f), by = 128 + 60 * std::sin(t * 1.3f);
    for (int y = 0; y < c.height(); y++)
        for (int x = 0; x < c.width(); x++) {
            // Rings are 9 pixels wide around two moving centres, and a pixel is dark where the
            // ring numbers differ in parity. Distances 20 and 30 give rings 2 and 3, hence dark.
            const int ra = int(std::hypot(x - ax, y - ay) / 9), rb = int(std::hypot(x - bx, y - by) / 9);
            c.put(x, y, (ra ^ rb) & 1 ? Rgb{0, 30, 40} : Rgb{0, 170, 160});
        }
    // Twister: a rotating square bar whose angle varies with height.
    for (int y = 0; y < c.height(); y++) {
        const float ang = t * 2 + std::sin(y * 0.02f + t) * 2;
        for (int k = 0; k < 4; k++) {
            const float a0 = ang + k * PI_F / 2, a1 = a0 + PI_F / 2;
            const float x0 = 80 + 36 * std::sin(a0), x1 = 80 + 36 * std::sin(a1);
            // A face turned away has its edges in reverse order and is skipped. With a0 = -45
            // degrees a face spans columns 54 to 105 at full brightness, 80 + 175 = 255; the
            // opposite face fails the test.
            if (x1 > x0)
                c.fill_rect(int(x0), y, int(x1), y + 1, hue(k * 0.25f + 0.8f, 80 + 175 * std::cos(a0 + PI_F / 4) * std::cos(a0 + PI_F / 4)));
        }
    }
    // Credits roll upwards on the right.
    for (size_t i = 0; i < credits.size(); i++) {
        const float y = 280 + i * 44 - t * 60;
        if (y > -30 && y < 290)
            c.text(credits[i], 340, y, {255, 255, 255}, 1, 1, 3);
    }
}

}  // namespace

// Every part repaints the whole canvas, so one canvas serves all frames without clearing between
// them. The text masks are rendered once, before the loop.
std::vector<uint8_t> make_kade_clip(const Fonts& fonts)
{
    TheoraWriter writer(VIDEO_WIDTH, VIDEO_HEIGHT, VIDEO_FPS, VIDEO_QUALITY, 0x4b414445);
    Canvas c(VIDEO_WIDTH, VIDEO_HEIGHT);
    Fire fire;
    const TextMask logo = fonts.bold.render("KADE", 110, 12);
    const TextMask burn = fonts.bold.render("KADE", 44, 4);
    const TextMask subtitle = fonts.mono.render("signal // noise", 24);
    const TextMask byline = fonts.condensed.render("a kade production for harmona", 22);
    std::vector<TextMask> credits;
    for (const char* line : {"CODE  zeno", "GFX  mirka", "MUSIC  tapedeck", "GREETS TO", "NULLVEKTOR",
                             "THE ORGA CREW", "EVERYONE IN", "THE DARK HALL", "", "KADE 2013"})
        credits.push_back(fonts.condensed.render(line, 30));

    for (int frame = 0; frame < CLIP_FRAMES; frame++) {
        const float t = frame / float(VIDEO_FPS);
        const int part = std::min(3, int(t / PART_S));
        // u restarts at 0 in each part. In the fire part the fuel falls from u = 4.5 on and is
        // gone at 5.5; u = 5 gives 0.5.
        const float u = t - part * PART_S;
        // The fire runs all along so that it is hot when its part begins.
        if (t > PART_S - 3 && part <= 1)
            fire.step(burn, part == 1 && u > 4.5f ? std::max(0.0f, 1 - (u - 4.5f)) : 1.0f);
        switch (part) {
        case 0:
            warp_and_bars(c, u, logo);
            c.text(subtitle, 256, 200, {150, 220, 255}, std::clamp(u - 2.0f, 0.0f, 1.0f));
            break;
        case 1:
            fire.draw(c);
            // The product of two ramps fades the line in from 1 to 2 s and out from 4 to 5 s.
            c.text(byline, 256, 30, {255, 230, 200}, std::clamp(u - 1, 0.0f, 1.0f) * std::clamp(5 - u, 0.0f, 1.0f));
            break;
        case 2:
            synth_grid(c, u);
            torus_knot(c, u);
            break;
        default:
            interference(c, u, credits);
            // The black cover starts at u = 5.3 and reaches about 0.99 on the last frame.
            c.fill_rect(0, 0, 512, 256, {0, 0, 0}, std::clamp((u - PART_S + 0.7f) * 1.5f, 0.0f, 1.0f));
            break;
        }
        // Cuts glitch for a few frames: rows slide sideways.
        if (part > 0 && u < 0.3f) {
            // Seeding with the frame number gives each of the eight glitch frames its own shifts.
            content::ContentRng glitch(uint64_t(frame) + 1);
            // Rows are read from a copy, as pixels already moved would otherwise be read again.
            Canvas copy = c;
            for (int y = 0; y < c.height(); y++) {
                // Only every third band of 8 rows moves, each row by its own amount. The + 512
                // below keeps the column from going negative: x = 0 with shift -40 reads column
                // 472.
                const int shift = (y / 8) % 3 == 0 ? glitch.below(80) - 40 : 0;
                for (int x = 0; x < c.width(); x++)
                    c.put(x, y, copy.get((x + shift + 512) % 512, y));
            }
        }
        writer.add_frame(c.data(), frame == CLIP_FRAMES - 1);
    }
    return writer.data();
}
