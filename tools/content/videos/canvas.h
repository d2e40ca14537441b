// A packed RGB frame with the few drawing verbs the video effects share.
// Colours are floats in 0..255; writes clamp.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/videos/text.h"

struct Rgb {
    float r, g, b;
};

// None of these clamp, so sums may pass 255 until a Canvas write brings them back.
inline Rgb operator*(const Rgb& c, float s) { return {c.r * s, c.g * s, c.b * s}; }
inline Rgb operator+(const Rgb& a, const Rgb& b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb mix(const Rgb& a, const Rgb& b, float t) { return a * (1 - t) + b * t; }

// Hue 0..1 around the colour wheel, full saturation, value 0..255.
inline Rgb hue(float h, float value = 255)
{
    // Only the fraction of h counts, so hues wrap. It is split into six sectors, f being the
    // position within one: 0.25 gives 1.5, sector 1, f = 0.5 and the colour (127.5, 255, 0). A
    // tiny negative h can round up to exactly 6, which the % 6 below turns back into sector 0.
    h = (h - std::floor(h)) * 6;
    const float f = h - std::floor(h);
    switch (int(h) % 6) {
    case 0: return {value, value * f, 0};
    case 1: return {value * (1 - f), value, 0};
    case 2: return {0, value, value * f};
    case 3: return {0, value * (1 - f), value};
    case 4: return {value * f, 0, value};
    default: return {value, 0, value * (1 - f)};
    }
}

const float PI_F = 3.14159265f;

class Canvas {
public:
    // The buffer starts zeroed, that is black.
    Canvas(int width, int height) : m_width(width), m_height(height), m_px(size_t(width) * height * 3) {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    const uint8_t* data() const { return m_px.data(); }

    void clear(const Rgb& c)
    {
        for (int i = 0; i < m_width * m_height; i++)
            store(i, c);
    }
    void put(int x, int y, const Rgb& c)
    {
        if (inside(x, y))
            store(y * m_width + x, c);
    }
    // Has no bounds check of its own; blend() and add() test inside() before they call it.
    Rgb get(int x, int y) const
    {
        const uint8_t* p = &m_px[(size_t(y) * m_width + x) * 3];
        return {float(p[0]), float(p[1]), float(p[2])};
    }
    // Alpha blend, a in 0..1.
    void blend(int x, int y, const Rgb& c, float a)
    {
        if (inside(x, y) && a > 0)
            store(y * m_width + x, mix(get(x, y), c, std::min(a, 1.0f)));
    }
    void add(int x, int y, const Rgb& c)
    {
        if (inside(x, y))
            store(y * m_width + x, get(x, y) + c);
    }
    // x1 and y1 are exclusive; an empty or reversed rectangle draws nothing.
    void fill_rect(int x0, int y0, int x1, int y1, const Rgb& c, float a = 1)
    {
        for (int y = std::max(y0, 0); y < std::min(y1, m_height); y++)
            for (int x = std::max(x0, 0); x < std::min(x1, m_width); x++)
                blend(x, y, c, a);
    }
    // Antialiased disc (or ring when inner > 0).
    void disc(float cx, float cy, float radius, const Rgb& c, float a = 1, float inner = 0)
    {
        for (int y = int(cy - radius - 1); y <= int(cy + radius + 1); y++)
            for (int x = int(cx - radius - 1); x <= int(cx + radius + 1); x++) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                // Coverage falls from 1 to 0 over one pixel across the rim: with radius 5,
                // distance 4.5 gives 1, 5 gives 0.5 and 5.5 gives 0.
                float cover = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
                if (inner > 0)
                    cover *= std::clamp(d - inner + 0.5f, 0.0f, 1.0f);
                blend(x, y, c, cover * a);
            }
    }
    // Additive antialiased line of the given half width in pixels.
    void line(float x0, float y0, float x1, float y1, const Rgb& c, float half_width = 0.7f)
    {
        const float dx = x1 - x0, dy = y1 - y0;
        const float len2 = dx * dx + dy * dy;
        const int bx0 = int(std::min(x0, x1) - half_width - 1), bx1 = int(std::max(x0, x1) + half_width + 2);
        const int by0 = int(std::min(y0, y1) - half_width - 1), by1 = int(std::max(y0, y1) + half_width + 2);
        for (int y = std::max(by0, 0); y < std::min(by1, m_height); y++)
            for (int x = std::max(bx0, 0); x < std::min(bx1, m_width); x++) {
                const float px = x + 0.5f - x0, py = y + 0.5f - y0;
                // t is the nearest point along the segment. Clamping it to 0..1 rounds the ends,
                // and a zero-length line stays at t = 0 and becomes a dot.
                const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0;
                const float d = std::hypot(px - t * dx, py - t * dy);
                const float cover = std::clamp(half_width - d + 0.5f, 0.0f, 1.0f);
                if (cover > 0)
                    add(x, y, c * cover);
            }
    }
    // Text centred on (cx, cy), scaled, bilinear; shadow draws it offset in black first.
    void text(const TextMask& mask, float cx, float cy, const Rgb& c, float a = 1, float scale = 1,
              float shadow = 0)
    {
        // The inner call passes shadow 0, which ends the recursion after one level.
        if (shadow > 0)
            text(mask, cx + shadow, cy + shadow, {0, 0, 0}, a * 0.8f, scale, 0);
        const float w = mask.width * scale, h = mask.height * scale;
        const int x0 = int(cx - w / 2), y0 = int(cy - h / 2);
        for (int y = std::max(y0, 0); y < std::min(int(y0 + h + 1), m_height); y++)
            for (int x = std::max(x0, 0); x < std::min(int(x0 + w + 1), m_width); x++) {
                // Maps the pixel centre back into the mask, with whole numbers falling on texel
                // centres. Near the borders iu and iv can be -1, and iu + 1 or iv + 1 can reach
                // the mask's size, so at() gets coordinates just outside it.
                const float u = (x + 0.5f - (cx - w / 2)) / scale - 0.5f;
                const float v = (y + 0.5f - (cy - h / 2)) / scale - 0.5f;
                const int iu = int(std::floor(u)), iv = int(std::floor(v));
                const float fu = u - iu, fv = v - iv;
                const float s = (mask.at(iu, iv) * (1 - fu) + mask.at(iu + 1, iv) * fu) * (1 - fv) +
                                (mask.at(iu, iv + 1) * (1 - fu) + mask.at(iu + 1, iv + 1) * fu) * fv;
                blend(x, y, c, s / 255 * a);
            }
    }

private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    // Every write ends here. i counts pixels, not bytes, and must be in range. The clamp comes
    // before the cast because converting an out-of-range float to uint8_t is undefined; fractions
    // are cut, so 254.9 is stored as 254.
    void store(int i, const Rgb& c)
    {
        uint8_t* p = &m_px[size_t(i) * 3];
        p[0] = uint8_t(std::clamp(c.r, 0.0f, 255.0f));
        p[1] = uint8_t(std::clamp(c.g, 0.0f, 255.0f));
        p[2] = uint8_t(std::clamp(c.b, 0.0f, 255.0f));
    }

    int m_width, m_height;
    std::vector<uint8_t> m_px;
};

// A simple 3D point and its screen projection for the wireframes.
struct P3 {
    float x, y, z;
};

// Turns about x, then y, then z, each step working on the result of the one before, so the order
// matters. t holds the new coordinate until the old one has been used. With ax and ay both a
// quarter turn, (0, 1, 0) goes to (0, 0, 1) and then to (1, 0, 0).
inline P3 rotate(const P3& p, float ax, float ay, float az)
{
    float x = p.x, y = p.y, z = p.z;
    float c = std::cos(ax), s = std::sin(ax);
    float t = y * c - z * s;
    z = y * s + z * c;
    y = t;
    c = std::cos(ay), s = std::sin(ay);
    t = x * c + z * s;
    z = -x * s + z * c;
    x = t;
    c = std::cos(az), s = std::sin(az);
    t = x * c - y * s;
    y = x * s + y * c;
    x = t;
    return {x, y, z};
}
