/*
 * Implements the painter's pixels, shapes, noise and filters in plain floating point. The shape
 * helpers build a distance function and hand it to paint, which turns distance into coverage and
 * passes each touched pixel to Image::blend. The noise functions rest on hash32, so the same
 * arguments give the same picture on each run, and they wrap their lattice indices so that
 * patterns tile. Blur and resize weight colour by alpha, because pixels are stored
 * unpremultiplied. Values may leave 0..1 along the way; to_bytes clamps them at the end.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace tex {

float clampf(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// The cubic has zero slope at both ends. With edges 0 and 1, x = 0.25 gives 0.0625 * 2.5 = 0.156.
// Passing e0 > e1 makes a falling ramp, but equal edges would divide by zero.
float smoothstep(float e0, float e1, float x)
{
    float t = clampf((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

Rgba rgb(float r, float g, float b, float a)
{
    return Rgba{r, g, b, a};
}

// Reads the colour as 0xRRGGBB and ignores the top eight bits: 0xff8000 gives 1, 0.502, 0.
Rgba hex(uint32_t rrggbb, float a)
{
    return Rgba{((rrggbb >> 16) & 255) / 255.0f, ((rrggbb >> 8) & 255) / 255.0f, (rrggbb & 255) / 255.0f, a};
}

// t is not clamped, so values outside 0..1 extrapolate; callers clamp it where that matters. Alpha
// is interpolated like the colours.
Rgba mix(const Rgba& x, const Rgba& y, float t)
{
    return Rgba{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Rgba scale(const Rgba& c, float k)
{
    return Rgba{c.r * k, c.g * k, c.b * k, c.a};
}

Image::Image(int w, int h, Rgba fill) : m_w(w), m_h(h), m_px(size_t(w) * h, fill) {}

// Clamping lets filters read past the border and see the edge pixel repeated. The image needs at
// least one pixel, or the clamp range would be 0..-1.
Rgba Image::get(int x, int y) const
{
    x = std::clamp(x, 0, m_w - 1);
    y = std::clamp(y, 0, m_h - 1);
    return m_px[size_t(y) * m_w + x];
}

Rgba Image::get_wrap(int x, int y) const
{
    x %= m_w;
    y %= m_h;
    // The remainder keeps the sign of x, so -1 in a width of 64 stays -1 until the width is added,
    // giving 63.
    if (x < 0)
        x += m_w;
    if (y < 0)
        y += m_h;
    return m_px[size_t(y) * m_w + x];
}

Rgba Image::sample(float x, float y) const
{
    // Pixel centres sit at half coordinates, so the shift makes x = 2.5 return pixel 2 exactly. At
    // x = 0 the result is an even mix of the last and first columns.
    x -= 0.5f;
    y -= 0.5f;
    int ix = int(std::floor(x));
    int iy = int(std::floor(y));
    float fx = x - ix;
    float fy = y - iy;
    Rgba a = mix(get_wrap(ix, iy), get_wrap(ix + 1, iy), fx);
    Rgba b = mix(get_wrap(ix, iy + 1), get_wrap(ix + 1, iy + 1), fx);
    return mix(a, b, fy);
}

void Image::set(int x, int y, const Rgba& c)
{
    // Dropping outside pixels lets paste and the painters run over the border without clipping of
    // their own.
    if (x < 0 || y < 0 || x >= m_w || y >= m_h)
        return;
    m_px[size_t(y) * m_w + x] = c;
}

void Image::blend(int x, int y, const Rgba& c, float coverage)
{
    if (x < 0 || y < 0 || x >= m_w || y >= m_h)
        return;
    float sa = clampf(c.a * coverage);
    if (sa <= 0)
        return;
    Rgba& d = m_px[size_t(y) * m_w + x];
    // Source-over for unpremultiplied colour: the weighted sum has to be divided by the new alpha.
    // Half-transparent white over opaque black gives 0.5 grey with alpha 1; over an empty pixel it
    // stays pure white with alpha 0.5, so the black stored in empty pixels never shows.
    float out_a = sa + d.a * (1 - sa);
    // Guards the divisions below against a vanishing alpha.
    if (out_a <= 1e-6f) {
        d = Rgba{c.r, c.g, c.b, 0};
        return;
    }
    float k = d.a * (1 - sa);
    d.r = (c.r * sa + d.r * k) / out_a;
    d.g = (c.g * sa + d.g * k) / out_a;
    d.b = (c.b * sa + d.b * k) / out_a;
    d.a = out_a;
}

// k is not limited: a value above 1 brightens, and the excess is clipped when the image is
// converted to bytes.
void Image::darken(int x, int y, float k)
{
    if (x < 0 || y < 0 || x >= m_w || y >= m_h)
        return;
    Rgba& d = m_px[size_t(y) * m_w + x];
    d.r *= k;
    d.g *= k;
    d.b *= k;
}

void Image::draw_image(const Image& src, int x, int y, float opacity)
{
    for (int j = 0; j < src.m_h; j++)
        for (int i = 0; i < src.m_w; i++)
            blend(x + i, y + j, src.m_px[size_t(j) * src.m_w + i], opacity);
}

// Replaces alpha as well as colour, so transparent source pixels erase what was there, unlike
// draw_image.
void Image::paste(const Image& src, int x, int y)
{
    for (int j = 0; j < src.m_h; j++)
        for (int i = 0; i < src.m_w; i++)
            set(x + i, y + j, src.m_px[size_t(j) * src.m_w + i]);
}

// channels must be 1, 3 or 4. The multi-channel branch writes three bytes per pixel at least, so 2
// would overrun the space reserved for a pixel.
std::vector<uint8_t> Image::to_bytes(int channels) const
{
    std::vector<uint8_t> out(size_t(m_w) * m_h * channels);
    // Clamping before the cast matters: 1.2 would become 306 and wrap to 50 in a byte. Rounding
    // takes 0.5 to 128.
    auto q = [](float v) { return uint8_t(std::lround(clampf(v) * 255.0f)); };
    for (size_t i = 0; i < m_px.size(); i++) {
        const Rgba& c = m_px[i];
        uint8_t* o = &out[i * channels];
        if (channels == 1) {
            o[0] = q(c.r);
        } else {
            o[0] = q(c.r);
            o[1] = q(c.g);
            o[2] = q(c.b);
            if (channels == 4)
                o[3] = q(c.a);
        }
    }
    return out;
}

// The box is widened by a pixel for the soft edge and clipped to the image. It must enclose the
// shape, since whatever lies further out is cut off. dist is called at every pixel centre in the
// box, col only where there is coverage.
void paint(Image& img, float x0, float y0, float x1, float y1, const SdfFn& dist, const ColorFn& col)
{
    int ix0 = std::max(0, int(std::floor(x0)) - 1);
    int iy0 = std::max(0, int(std::floor(y0)) - 1);
    int ix1 = std::min(img.width(), int(std::ceil(x1)) + 1);
    int iy1 = std::min(img.height(), int(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; y++)
        for (int x = ix0; x < ix1; x++) {
            float px = x + 0.5f;
            float py = y + 0.5f;
            // A centre on the outline gets half coverage; half a pixel inside gives 1 and half a
            // pixel outside gives 0. Distances in other units would make edges too soft or too
            // hard.
            float cov = clampf(0.5f - dist(px, py));
            if (cov > 0)
                img.blend(x, y, col(px, py), cov);
        }
}

void paint(Image& img, float x0, float y0, float x1, float y1, const SdfFn& dist, const Rgba& col)
{
    paint(img, x0, y0, x1, y1, dist, [&col](float, float) { return col; });
}

float sd_circle(float x, float y, float cx, float cy, float r)
{
    return std::hypot(x - cx, y - cy) - r;
}

// hw and hh are the outer half sizes, corners included: the box is shrunk by radius, measured,
// then grown back. For hw 10, hh 5, radius 2 and a point 12 right of the centre, qx = 4 and qy =
// -3, so the distance is 4 - 2 = 2. Inside, the hypot is zero and the larger of qx and qy takes
// over.
float sd_box(float x, float y, float cx, float cy, float hw, float hh, float radius)
{
    float qx = std::fabs(x - cx) - hw + radius;
    float qy = std::fabs(y - cy) - hh + radius;
    float ox = std::max(qx, 0.0f);
    float oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float sd_segment(float x, float y, P2 a, P2 b, float half_width)
{
    float pax = x - a.x, pay = y - a.y;
    float bax = b.x - a.x, bay = b.y - a.y;
    float len2 = bax * bax + bay * bay;
    // h is the nearest position along the segment. Clamping it to 0..1 gives the line round ends,
    // and a zero-length segment becomes a disc around a.
    float h = len2 > 0 ? clampf((pax * bax + pay * bay) / len2) : 0.0f;
    return std::hypot(pax - bax * h, pay - bay * h) - half_width;
}

// Keeps the smallest squared distance to an edge and takes one root at the end, while s tracks
// inside or outside. The last point joins the first by itself and either winding works, but the
// list must not be empty because v[0] is read.
float sd_polygon(float x, float y, const std::vector<P2>& v)
{
    size_t n = v.size();
    float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
    float s = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, i++) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = x - v[i].x, wy = y - v[i].y;
        float len2 = ex * ex + ey * ey;
        float h = len2 > 0 ? clampf((wx * ex + wy * ey) / len2) : 0.0f;
        float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        bool c1 = y >= v[i].y;
        bool c2 = y < v[j].y;
        bool c3 = ex * wy > ey * wx;
        // The sign flips when a horizontal ray from the point crosses this edge. The half-open
        // test (>= at one end, < at the other) counts a vertex shared by two edges once, so rays
        // through corners do not flip twice.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            s = -s;
    }
    return s * std::sqrt(d);
}

void fill_rect(Image& img, float x0, float y0, float x1, float y1, const Rgba& c)
{
    // Whole-number edges come out crisp, as the nearest centres are half a pixel away. An edge at
    // 15.5 leaves pixel 15 half covered.
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
    paint(img, x0, y0, x1, y1, [=](float x, float y) { return sd_box(x, y, cx, cy, hw, hh); }, c);
}

void fill_round_rect(Image& img, float x0, float y0, float x1, float y1, float radius, const Rgba& c)
{
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
    paint(img, x0, y0, x1, y1, [=](float x, float y) { return sd_box(x, y, cx, cy, hw, hh, radius); }, c);
}

void stroke_round_rect(Image& img, float x0, float y0, float x1, float y1, float radius, float width,
                       const Rgba& c)
{
    // The stroke straddles the outline, width / 2 to each side, so the painted box has to be
    // larger than the rectangle.
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
    paint(img, x0 - width, y0 - width, x1 + width, y1 + width,
          [=](float x, float y) { return std::fabs(sd_box(x, y, cx, cy, hw, hh, radius)) - width / 2; }, c);
}

void fill_circle(Image& img, float cx, float cy, float r, const Rgba& c)
{
    paint(img, cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return sd_circle(x, y, cx, cy, r); }, c);
}

void stroke_circle(Image& img, float cx, float cy, float r, float width, const Rgba& c)
{
    float e = r + width;
    paint(img, cx - e, cy - e, cx + e, cy + e,
          [=](float x, float y) { return std::fabs(sd_circle(x, y, cx, cy, r)) - width / 2; }, c);
}

// The round ends reach width / 2 beyond a and b, which also closes the corners between joined
// lines.
void draw_line(Image& img, P2 a, P2 b, float width, const Rgba& c)
{
    float e = width;
    paint(img, std::min(a.x, b.x) - e, std::min(a.y, b.y) - e, std::max(a.x, b.x) + e, std::max(a.y, b.y) + e,
          [=](float x, float y) { return sd_segment(x, y, a, b, width / 2); }, c);
}

// An empty list leaves the box inside out, so paint visits no pixels and sd_polygon is not called.
static void polygon_bounds(const std::vector<P2>& pts, float* x0, float* y0, float* x1, float* y1)
{
    *x0 = *y0 = 1e9f;
    *x1 = *y1 = -1e9f;
    for (const P2& p : pts) {
        *x0 = std::min(*x0, p.x);
        *y0 = std::min(*y0, p.y);
        *x1 = std::max(*x1, p.x);
        *y1 = std::max(*y1, p.y);
    }
}

void fill_polygon(Image& img, const std::vector<P2>& pts, const ColorFn& col)
{
    float x0, y0, x1, y1;
    polygon_bounds(pts, &x0, &y0, &x1, &y1);
    paint(img, x0, y0, x1, y1, [&pts](float x, float y) { return sd_polygon(x, y, pts); }, col);
}

void fill_polygon(Image& img, const std::vector<P2>& pts, const Rgba& c)
{
    fill_polygon(img, pts, [&c](float, float) { return c; });
}

// Overwrites the whole image, alpha included. Rows above y0 and below y1 take the end colours; y0
// and y1 must differ.
void vertical_gradient(Image& img, float y0, float y1, const Rgba& top, const Rgba& bottom)
{
    for (int y = 0; y < img.height(); y++) {
        Rgba c = mix(top, bottom, clampf((y + 0.5f - y0) / (y1 - y0)));
        for (int x = 0; x < img.width(); x++)
            img.set(x, y, c);
    }
}

void pixel_rect(Image& img, int x0, int y0, int x1, int y1, const Rgba& c)
{
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            img.blend(x, y, c);
}

uint32_t hash32(uint32_t a, uint32_t b, uint32_t c)
{
    // Unsigned arithmetic wraps by definition, so the result is the same everywhere. The offsets
    // keep zero b and c from dropping out of the mix.
    uint32_t h = a * 0x9e3779b1u ^ (b + 0x7f4a7c15u) * 0x85ebca6bu ^ (c + 0x165667b1u) * 0xc2b2ae35u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float hash_frac(uint32_t a, uint32_t b, uint32_t c)
{
    // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1; all 32 bits
    // could round up to it.
    return (hash32(a, b, c) >> 8) / 16777216.0f;
}

static int wrap_index(int i, int period)
{
    int m = i % period;
    return m < 0 ? m + period : m;
}

float value_noise(float x, float y, int period, uint32_t seed)
{
    return value_noise2(x, y, period, period, seed);
}

float value_noise2(float x, float y, int period_x, int period_y, uint32_t seed)
{
    int ix = int(std::floor(x));
    int iy = int(std::floor(y));
    float fx = x - ix;
    float fy = y - iy;
    // Eases the fractions so the slope is zero at lattice points, which hides the grid creases of
    // plain bilinear mixing.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto h = [&](int i, int j) {
        // Wrapping the corner indices is what makes the noise tile: with period 8, x = 7.5 mixes
        // columns 7 and 0.
        return hash_frac(uint32_t(wrap_index(i, period_x)), uint32_t(wrap_index(j, period_y)), seed);
    };
    float a = h(ix, iy) + (h(ix + 1, iy) - h(ix, iy)) * fx;
    float b = h(ix, iy + 1) + (h(ix + 1, iy + 1) - h(ix, iy + 1)) * fx;
    return a + (b - a) * fy;
}

float fbm(float x, float y, int period, int octaves, uint32_t seed, float gain)
{
    return fbm2(x, y, period, period, octaves, seed, gain);
}

// Each octave doubles frequency and period together, so the sum still repeats at the original
// period. Dividing by the amplitude total keeps it in 0..1: three octaves at gain 0.5 add up to
// 1.75. octaves must be at least 1.
float fbm2(float x, float y, int period_x, int period_y, int octaves, uint32_t seed, float gain)
{
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; o++) {
        sum += amp * value_noise2(x, y, period_x, period_y, seed + uint32_t(o) * 7919u);
        norm += amp;
        amp *= gain;
        x *= 2;
        y *= 2;
        period_x *= 2;
        period_y *= 2;
    }
    return sum / norm;
}

float cell_noise(float x, float y, int period, uint32_t seed, int* cell_id, float* second)
{
    int ix = int(std::floor(x));
    int iy = int(std::floor(y));
    float best = 1e9f, next = 1e9f;
    int best_id = 0;
    for (int j = -1; j <= 1; j++)
        for (int i = -1; i <= 1; i++) {
            int cx = wrap_index(ix + i, period), cy = wrap_index(iy + j, period);
            // The jitter comes from the wrapped cell but is added to the unwrapped position, so
            // points across the seam lie at their true distance and tile. The seed + 1 below gives
            // y a jitter of its own.
            float px = ix + i + hash_frac(uint32_t(cx), uint32_t(cy), seed);
            float py = iy + j + hash_frac(uint32_t(cx), uint32_t(cy), seed + 1);
            float d = std::hypot(x - px, y - py);
            if (d < best) {
                // The old nearest point becomes the second nearest before it is replaced.
                next = best;
                best = d;
                best_id = cy * period + cx;
            } else if (d < next) {
                next = d;
            }
        }
    if (cell_id)
        *cell_id = best_id;
    if (second)
        *second = next;
    return best;
}

// Each pass runs a horizontal and then a vertical average, which equals a square box filter at far
// lower cost. Results collect in line first, because writing straight into img would feed blurred
// pixels to the next window.
void blur(Image& img, int radius, int passes, bool wrap)
{
    int w = img.width(), h = img.height();
    std::vector<Rgba> line;
    auto fetch = [&](int x, int y) {
        if (wrap)
            return img.get_wrap(x, y);
        return img.get(x, y);
    };
    float inv = 1.0f / (2 * radius + 1);
    for (int p = 0; p < passes; p++) {
        for (int y = 0; y < h; y++) {
            line.assign(size_t(w), Rgba{0, 0, 0, 0});
            for (int x = 0; x < w; x++) {
                Rgba s{0, 0, 0, 0};
                for (int k = -radius; k <= radius; k++) {
                    Rgba c = fetch(x + k, y);
                    s.r += c.r * c.a;
                    s.g += c.g * c.a;
                    s.b += c.b * c.a;
                    s.a += c.a;
                }
                // Colour is divided by the alpha sum but alpha by the full window, 7 pixels for
                // radius 3, so edges fade without darkening.
                line[size_t(x)] = s.a > 1e-6f ? Rgba{s.r / s.a, s.g / s.a, s.b / s.a, s.a * inv} : Rgba{0, 0, 0, 0};
            }
            for (int x = 0; x < w; x++)
                img.set(x, y, line[size_t(x)]);
        }
        for (int x = 0; x < w; x++) {
            line.assign(size_t(h), Rgba{0, 0, 0, 0});
            for (int y = 0; y < h; y++) {
                Rgba s{0, 0, 0, 0};
                for (int k = -radius; k <= radius; k++) {
                    Rgba c = fetch(x, y + k);
                    s.r += c.r * c.a;
                    s.g += c.g * c.a;
                    s.b += c.b * c.a;
                    s.a += c.a;
                }
                line[size_t(y)] = s.a > 1e-6f ? Rgba{s.r / s.a, s.g / s.a, s.b / s.a, s.a * inv} : Rgba{0, 0, 0, 0};
            }
            for (int y = 0; y < h; y++)
                img.set(x, y, line[size_t(y)]);
        }
    }
}

Image resize(const Image& src, int w, int h)
{
    Image out(w, h);
    const int N = 4;
    float sx = float(src.width()) / w, sy = float(src.height()) / h;
    auto fetch = [&](float x, float y) {
        x = clampf(x - 0.5f, 0, float(src.width() - 1));
        y = clampf(y - 0.5f, 0, float(src.height() - 1));
        // Stops one short of the last column so that ix + 1 exists; at the right edge fx then
        // reaches 1. A one-pixel-wide source uses column 0 and relies on get to clamp.
        int ix = std::min(int(x), src.width() - 2 < 0 ? 0 : src.width() - 2);
        int iy = std::min(int(y), src.height() - 2 < 0 ? 0 : src.height() - 2);
        float fx = clampf(x - ix), fy = clampf(y - iy);
        Rgba a = mix(src.get(ix, iy), src.get(ix + 1, iy), fx);
        Rgba b = mix(src.get(ix, iy + 1), src.get(ix + 1, iy + 1), fx);
        return mix(a, b, fy);
    };
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            Rgba s{0, 0, 0, 0};
            for (int j = 0; j < N; j++)
                for (int i = 0; i < N; i++) {
                    // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the target pixel. When the
                    // width is halved, those of pixel 0 read the source at 0.25, 0.75, 1.25 and
                    // 1.75.
                    Rgba c = fetch((x + (i + 0.5f) / N) * sx, (y + (j + 0.5f) / N) * sy);
                    s.r += c.r * c.a;
                    s.g += c.g * c.a;
                    s.b += c.b * c.a;
                    s.a += c.a;
                }
            out.set(x, y, s.a > 1e-6f ? Rgba{s.r / s.a, s.g / s.a, s.b / s.a, s.a / (N * N)} : Rgba{0, 0, 0, 0});
        }
    return out;
}

// Takes only the alpha of src and paints it in one colour, with c.a as strength. Three box passes
// spread it up to 3 * radius pixels, and it does not wrap, so shapes near the border are cut off
// there.
Image glow_of(const Image& src, int radius, const Rgba& c)
{
    Image g(src.width(), src.height());
    for (int y = 0; y < src.height(); y++)
        for (int x = 0; x < src.width(); x++)
            g.set(x, y, Rgba{c.r, c.g, c.b, src.get(x, y).a * c.a});
    blur(g, radius, 3, false);
    return g;
}

}  // namespace tex
