// A small software painter for the texture generator.
//
// Images hold straight (not premultiplied) RGBA floats 0..1, rows top to
// bottom, so row 0 becomes texture row t = 0. Shapes are painted from signed
// distance functions in pixel units (negative inside): coverage is
// clamp(0.5 - distance), which antialiases every edge the same way. Pixel
// centres sit at x + 0.5, y + 0.5.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tex {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

Rgba rgb(float r, float g, float b, float a = 1.0f);
Rgba hex(uint32_t rrggbb, float a = 1.0f);
Rgba mix(const Rgba& x, const Rgba& y, float t);
Rgba scale(const Rgba& c, float k);   // rgb times k, alpha kept

struct P2 {
    float x = 0, y = 0;
};

class Image {
public:
    Image() = default;
    Image(int w, int h, Rgba fill = Rgba{0, 0, 0, 0});

    int width() const { return m_w; }
    int height() const { return m_h; }
    Rgba get(int x, int y) const;             // clamped to the edge
    Rgba get_wrap(int x, int y) const;        // repeats like a GL texture
    Rgba sample(float x, float y) const;      // bilinear, wrapping
    void set(int x, int y, const Rgba& c);    // ignored outside
    // Source-over blend of c with extra coverage 0..1.
    void blend(int x, int y, const Rgba& c, float coverage = 1.0f);
    // Multiplies rgb by k (alpha kept).
    void darken(int x, int y, float k);

    // Copies src onto this image at (x, y) with source-over blending.
    void draw_image(const Image& src, int x, int y, float opacity = 1.0f);
    // Copies src into the cell at (x, y) without blending.
    void paste(const Image& src, int x, int y);

    // 8-bit pixels with 1 (grey from red), 3 or 4 channels.
    std::vector<uint8_t> to_bytes(int channels) const;

private:
    int m_w = 0;
    int m_h = 0;
    std::vector<Rgba> m_px;
};

using SdfFn = std::function<float(float x, float y)>;
using ColorFn = std::function<Rgba(float x, float y)>;

// Paints the shape dist < 0 over the box [x0, x1) x [y0, y1), coloured by col.
void paint(Image& img, float x0, float y0, float x1, float y1, const SdfFn& dist, const ColorFn& col);
void paint(Image& img, float x0, float y0, float x1, float y1, const SdfFn& dist, const Rgba& col);

// Distances (pixel units, negative inside).
float sd_circle(float x, float y, float cx, float cy, float r);
float sd_box(float x, float y, float cx, float cy, float hw, float hh, float radius = 0.0f);
float sd_segment(float x, float y, P2 a, P2 b, float half_width);
float sd_polygon(float x, float y, const std::vector<P2>& pts);

// Convenience shapes.
void fill_rect(Image& img, float x0, float y0, float x1, float y1, const Rgba& c);
void fill_round_rect(Image& img, float x0, float y0, float x1, float y1, float radius, const Rgba& c);
void stroke_round_rect(Image& img, float x0, float y0, float x1, float y1, float radius, float width,
                       const Rgba& c);
void fill_circle(Image& img, float cx, float cy, float r, const Rgba& c);
void stroke_circle(Image& img, float cx, float cy, float r, float width, const Rgba& c);
void draw_line(Image& img, P2 a, P2 b, float width, const Rgba& c);
void fill_polygon(Image& img, const std::vector<P2>& pts, const Rgba& c);
void fill_polygon(Image& img, const std::vector<P2>& pts, const ColorFn& col);
void vertical_gradient(Image& img, float y0, float y1, const Rgba& top, const Rgba& bottom);

// Hard-edged pixel helpers for low-resolution screen art.
void pixel_rect(Image& img, int x0, int y0, int x1, int y1, const Rgba& c);

// Tileable noise. period is in lattice cells; the pattern repeats every period
// units of x and y. Results are about 0..1.
float value_noise(float x, float y, int period, uint32_t seed);
float fbm(float x, float y, int period, int octaves, uint32_t seed, float gain = 0.5f);
// The same with separate periods along x and y.
float value_noise2(float x, float y, int period_x, int period_y, uint32_t seed);
float fbm2(float x, float y, int period_x, int period_y, int octaves, uint32_t seed, float gain = 0.5f);
// Cellular distance (Worley) to the nearest of one jittered point per cell;
// second receives the distance to the next nearest point.
float cell_noise(float x, float y, int period, uint32_t seed, int* cell_id = nullptr, float* second = nullptr);
uint32_t hash32(uint32_t a, uint32_t b = 0, uint32_t c = 0);
float hash_frac(uint32_t a, uint32_t b = 0, uint32_t c = 0);   // 0..1

// Blurs with a box filter of the given radius a few times (approximate
// Gaussian), wrapping at the edges when wrap is true.
void blur(Image& img, int radius, int passes, bool wrap);

// Resamples to w x h (bilinear, 4 x 4 samples per pixel, edges clamped).
// Pictures for quads of another aspect are drawn at the quad's aspect and
// squeezed into their power-of-two size, so they look right once stretched.
Image resize(const Image& src, int w, int h);

// Dilated, blurred copy of the alpha as a coloured glow behind the image.
Image glow_of(const Image& src, int radius, const Rgba& c);

float clampf(float v, float lo = 0.0f, float hi = 1.0f);
float smoothstep(float e0, float e1, float x);
const float PI = 3.14159265358979f;

}  // namespace tex
