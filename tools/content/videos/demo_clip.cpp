// "demo.ogv": a colourful oldskool production in four parts of 6 s each:
// plasma with a sine scroller, a textured tunnel, a rotozoomer, and a
// shaded cube over a starfield.
#include <cmath>
#include <string>

#include "content/common/content.h"
#include "content/videos/canvas.h"
#include "content/videos/clips.h"
#include "content/videos/theora_writer.h"

namespace {

// Equals four parts of PART_S at VIDEO_FPS: 4 * 6 * 24. Change them together.
const int CLIP_FRAMES = 576;   // 24 s at 24 frames/s
const float PART_S = 6;

// The constructor fills the sine, while tile stays empty until make_tile() runs, which must happen
// before rotozoom() reads it.
struct Tables {
    float sine[1024];
    std::vector<float> angle, depth;   // tunnel lookups, per pixel
    std::vector<uint8_t> tile;          // 256 x 256 RGB rotozoom tile

    Tables()
    {
        for (int i = 0; i < 1024; i++)
            sine[i] = std::sin(i * 2 * PI_F / 1024);
    }
    // Takes radians; the mask wraps the index at 1024, negative values included, so -256 reads
    // entry 768, which is -1.
    float sin(float x) const { return sine[int(x * (1024 / (2 * PI_F))) & 1023]; }
};

void plasma(Canvas& c, const Tables& tb, float t)
{
    for (int y = 0; y < c.height(); y++)
        for (int x = 0; x < c.width(); x++) {
            // Four waves run across, down, along the diagonal and in rings around the centre (256,
            // 128). Their sum lies in -4..4 and picks the hue, which wraps; brightness stays
            // within 150..250.
            const float v = tb.sin(x * 0.031f + t * 1.3f) + tb.sin(y * 0.047f - t * 0.9f) +
                            tb.sin((x + y) * 0.021f + t * 0.7f) +
                            tb.sin(std::sqrt(float((x - 256) * (x - 256) + (y - 128) * (y - 128))) * 0.05f - t * 2);
            c.put(x, y, hue(v * 0.18f + t * 0.05f, 200 + 50 * tb.sin(v * 2)));
        }
}

void sine_scroller(Canvas& c, const Tables& tb, const TextFace& face, const std::string& text, float t)
{
    // Filled by the first call and kept for the rest of the run, so every call must pass the same
    // text and face.
    static std::vector<TextMask> glyphs;
    if (glyphs.empty())
        for (char ch : text)
            glyphs.push_back(face.render(std::string(1, ch), 40));
    float x = 520 - t * 150;
    for (size_t i = 0; i < text.size(); i++) {
        const float w = float(glyphs[i].width) + 4;
        if (x > -40 && x < 560) {
            const float y = 180 + 36 * tb.sin(x * 0.015f + t * 3);
            c.text(glyphs[i], x + w / 2, y, {255, 255, 255}, 1, 1, 3);
        }
        x += w;
    }
}

void tunnel(Canvas& c, Tables& tb, float t)
{
    const int w = c.width(), h = c.height();
    const float cx = 256 + 90 * tb.sin(t * 0.8f), cy = 128 + 40 * tb.sin(t * 1.1f);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const float dx = x - cx, dy = y - cy;
            const float dist = std::sqrt(dx * dx + dy * dy) + 1;
            // A full turn spans 512 units, an even number of 32-unit cells (16), so the checker
            // pattern meets itself where atan2 jumps from pi to -pi.
            const float u = std::atan2(dy, dx) / (2 * PI_F) * 512 + t * 60;
            // Depth grows as 1 / dist, which squeezes the rings together towards the middle; the 1
            // added to dist avoids a division by zero there.
            const float v = 8192 / dist + t * 220;
            const bool cell = ((int(u) >> 5) ^ (int(v) >> 5)) & 1;
            const int detail = (int(u) ^ int(v)) & 63;
            // Darkens towards the centre; detail is at most 63, so the second factor runs from
            // 0.55 to 1.
            const float shade = std::min(1.0f, dist / 140) * (0.55f + detail / 140.0f);
            const Rgb col = cell ? hue(0.92f + t * 0.05f) : hue(0.58f + t * 0.05f, 200);
            c.put(x, y, col * shade);
        }
}

void make_tile(Tables& tb, const TextFace& face)
{
    Canvas tile(256, 256);
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++) {
            const bool check = ((x >> 5) ^ (y >> 5)) & 1;
            tile.put(x, y, check ? hue(float(x + y) / 512, 220) : Rgb{20, 20, 60});
        }
    const TextMask mark = face.render("NV", 120);
    tile.text(mark, 128, 128, {255, 255, 255}, 1, 1, 6);
    tb.tile.assign(tile.data(), tile.data() + 256 * 256 * 3);
}

void rotozoom(Canvas& c, const Tables& tb, float t)
{
    const float ang = t * 0.9f;
    const float zoom = 1.2f + 0.9f * tb.sin(t * 1.3f);
    const float ca = std::cos(ang) * zoom, sa = std::sin(ang) * zoom;
    for (int y = 0; y < c.height(); y++)
        for (int x = 0; x < c.width(); x++) {
            const float dx = x - 256.0f, dy = y - 128.0f;
            // Rotates and scales about the screen centre; & 255 repeats the 256-pixel tile in both
            // directions, also for negative values (-1 becomes 255).
            const int u = int(dx * ca - dy * sa + t * 60) & 255;
            const int v = int(dx * sa + dy * ca + t * 25) & 255;
            const uint8_t* p = &tb.tile[(size_t(v) * 256 + u) * 3];
            c.put(x, y, {float(p[0]), float(p[1]), float(p[2])});
        }
}

void stars_and_cube(Canvas& c, float t, float fade)
{
    c.clear({0, 0, 8});
    // Seeded alike on each frame, so the stars keep their places and only t moves them. Adding or
    // dropping a draw in the loop would shift all later stars.
    content::ContentRng rng(7);
    for (int i = 0; i < 300; i++) {
        const float sx = float(rng.range(-1, 1)), sy = float(rng.range(-1, 1));
        // The 10 keeps the argument of fmod positive through the 6 s part, and 0.02 keeps z above
        // zero for the divisions. z falls with time, so a star comes nearer and then starts again
        // far off.
        const float z = std::fmod(float(rng.range(0, 1)) - t * 0.35f + 10, 1.0f) + 0.02f;
        const float b = std::min(255.0f, (1 - z) * 300);
        c.disc(256 + sx * 256 / z * 0.5f, 128 + sy * 128 / z * 0.5f, 1.2f * (1.2f - z), {b, b, b});
    }
    // Flat-shaded cube, faces sorted back to front.
    static const P3 v[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                            {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    static const int f[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {4, 5, 1, 0}, {3, 2, 6, 7}};
    P3 r[8];
    float sx[8], sy[8];
    for (int i = 0; i < 8; i++) {
        r[i] = rotate(v[i], t * 1.1f, t * 0.7f, t * 0.3f);
        // Corners stay within sqrt(3), about 1.73, of the origin, so z never drops below about
        // 2.4.
        const float z = r[i].z + 4.2f;
        sx[i] = 256 + r[i].x * 300 / z;
        sy[i] = 128 + r[i].y * 300 / z;
    }
    for (int face = 0; face < 6; face++) {
        const int* q = f[face];
        // nz is twice the signed area of the triangle of the first three corners on screen. Only
        // faces with a negative one are drawn, and the edge test below counts on that sign:
        // inside, all four results are <= 0. Faces of a convex solid that share this sign do not
        // overlap, so their fills need no depth test.
        const float nz = (sx[q[1]] - sx[q[0]]) * (sy[q[2]] - sy[q[0]]) - (sy[q[1]] - sy[q[0]]) * (sx[q[2]] - sx[q[0]]);
        if (nz >= 0)
            continue;   // facing away
        // Larger on-screen faces are brighter: nz = -13000 gives 0.5 + 0.25 = 0.75, and -19500 or
        // beyond gives 1.
        const float light = std::min(1.0f, -nz / 26000 + 0.25f);
        const Rgb col = hue(face / 6.0f + t * 0.05f, 255 * light);
        // Scan the quad's bounding box with edge tests.
        int x0 = 512, x1 = 0, y0 = 256, y1 = 0;
        for (int k = 0; k < 4; k++) {
            x0 = std::min(x0, int(sx[q[k]])), x1 = std::max(x1, int(sx[q[k]]) + 1);
            y0 = std::min(y0, int(sy[q[k]])), y1 = std::max(y1, int(sy[q[k]]) + 1);
        }
        for (int y = std::max(0, y0); y < std::min(256, y1); y++)
            for (int x = std::max(0, x0); x < std::min(512, x1); x++) {
                bool in = true;
                for (int k = 0; k < 4 && in; k++) {
                    const int a = q[k], b = q[(k + 1) % 4];
                    in = (sx[b] - sx[a]) * (y + 0.5f - sy[a]) - (sy[b] - sy[a]) * (x + 0.5f - sx[a]) <= 0;
                }
                if (in)
                    c.put(x, y, col);
            }
        for (int k = 0; k < 4; k++)
            c.line(sx[q[k]], sy[q[k]], sx[q[(k + 1) % 4]], sy[q[(k + 1) % 4]], {255, 255, 255}, 1.0f);
    }
    c.fill_rect(0, 0, 512, 256, {0, 0, 0}, 1 - fade);
}

}  // namespace

std::vector<uint8_t> make_demo_clip(const Fonts& fonts)
{
    TheoraWriter writer(VIDEO_WIDTH, VIDEO_HEIGHT, VIDEO_FPS, VIDEO_QUALITY, 0x44454d4f);
    Canvas c(VIDEO_WIDTH, VIDEO_HEIGHT);
    Tables tb;
    make_tile(tb, fonts.serif);
    const TextMask title = fonts.serif.render("Harmonic Drift", 52);
    const TextMask group = fonts.bold.render("NULLVEKTOR", 26, 4);
    const TextMask tunnel_label = fonts.mono.render("DEEPER", 34, 8);
    const TextMask end = fonts.serif.render("the end", 60);
    const std::string greets =
        "HELLO HARMONA!  NULLVEKTOR IS BACK WITH SOME FRESH PLASMA...  GREETINGS FLY TO ALL "
        "SCENERS IN THE HALL, THE ORGA CREW AND THE PEOPLE WHO SWITCHED THEIR LIGHTS OFF!";

    for (int frame = 0; frame < CLIP_FRAMES; frame++) {
        const float t = frame / float(VIDEO_FPS);
        // Frame 144 is t = 6, so part 1 with u = 0; the last frame, 575, is t = 23.96 in part 3.
        const int part = std::min(3, int(t / PART_S));
        const float u = t - part * PART_S;
        switch (part) {
        case 0:
            plasma(c, tb, t);
            c.text(title, 256, 60, {255, 255, 255}, std::clamp(u - 0.3f, 0.0f, 1.0f), 1, 4);
            c.text(group, 256, 102, {255, 250, 140}, std::clamp(u - 0.8f, 0.0f, 1.0f), 1, 2);
            sine_scroller(c, tb, fonts.bold, greets, u);
            break;
        case 1:
            tunnel(c, tb, u);
            // Opacity rises from 0.5 s, peaks at 1.5 s and is gone by 2.5 s, while the label keeps
            // growing.
            c.text(tunnel_label, 256, 128, {255, 255, 255}, std::max(0.0f, 1 - std::abs(u - 1.5f)), 1 + u * 0.3f, 3);
            break;
        case 2:
            rotozoom(c, tb, u);
            break;
        default:
            stars_and_cube(c, u, std::clamp((PART_S - u) * 1.5f, 0.0f, 1.0f));
            // Drawn after the black overlay in stars_and_cube(), so it repeats the same fade-out
            // factor to vanish with the scene.
            if (u > 3.5f)
                c.text(end, 256, 210, {255, 255, 255}, std::min(1.0f, (u - 3.5f) * 2) * std::clamp((PART_S - u) * 1.5f, 0.0f, 1.0f), 1, 3);
            break;
        }
        // Short white flash on every cut.
        if (part > 0 && u < 0.25f)
            c.fill_rect(0, 0, 512, 256, {255, 255, 255}, 1 - u * 4);
        writer.add_frame(c.data(), frame == CLIP_FRAMES - 1);
    }
    return writer.data();
}
