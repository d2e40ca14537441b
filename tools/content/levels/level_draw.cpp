/*
 * Renders level geometry into PNG pictures in software, either as maps seen from above or in
 * perspective. For maps, a View turns world (x, z) into pixels, draw_level paints floors and then
 * walls onto a Canvas, marks go on top, and Canvas::png encodes the result. The Canvas has no
 * depth, so whatever is drawn later covers what came before and the order of calls decides the
 * picture. draw_view works apart from the Canvas with its own depth buffer, and shares only the
 * colour table and the triangle list.
 */
#include "content/levels/level_draw.h"
#include "content/levels/levels.h"

#include "content/common/content.h"

#include "arena/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace levels {

namespace {

struct Rgba {
    double r, g, b, a;   // 0..255
};

// RGBA picture stored row by row from the top, with (0, 0) at the upper left corner and v growing
// downwards. Shapes may reach beyond the edges; each drawing method limits itself to existing
// pixels before it calls put, which checks nothing.
class Canvas {
public:
    Canvas(int w, int h, Rgba bg) : m_w(w), m_h(h), m_px(size_t(w) * h * 4)
    {
        for (size_t i = 0; i < size_t(w) * h; ++i)
            put(i, bg, 1);
    }
    // Fills the pixels whose centre lies in the triangle. The bounding box is clamped to the
    // picture first, so a triangle wholly outside gives an empty loop.
    void tri(double u0, double v0, double u1, double v1, double u2, double v2, Rgba c, double alpha = 1)
    {
        int x0 = std::max(0, int(std::floor(std::min({u0, u1, u2}))));
        int x1 = std::min(m_w - 1, int(std::ceil(std::max({u0, u1, u2}))));
        int y0 = std::max(0, int(std::floor(std::min({v0, v1, v2}))));
        int y1 = std::min(m_h - 1, int(std::ceil(std::max({v0, v1, v2}))));
        double area = (u1 - u0) * (v2 - v0) - (u2 - u0) * (v1 - v0);
        if (std::fabs(area) < 1e-9)
            return;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                double px = x + 0.5, py = y + 0.5;
                // Each weight is twice the signed area of the triangle between the pixel centre
                // and one edge. All three share the sign of area when the centre is inside, so
                // they are flipped for a negative area and either corner order works.
                double w0 = (u1 - px) * (v2 - py) - (u2 - px) * (v1 - py);
                double w1 = (u2 - px) * (v0 - py) - (u0 - px) * (v2 - py);
                double w2 = (u0 - px) * (v1 - py) - (u1 - px) * (v0 - py);
                if (area < 0) {
                    w0 = -w0;
                    w1 = -w1;
                    w2 = -w2;
                }
                if (w0 >= 0 && w1 >= 0 && w2 >= 0)
                    put(size_t(y) * m_w + x, c, alpha);
            }
    }
    void disc(double u, double v, double r, Rgba c, double alpha = 1)
    {
        for (int y = int(v - r - 1); y <= int(v + r + 1); ++y)
            for (int x = int(u - r - 1); x <= int(u + r + 1); ++x)
                if (x >= 0 && y >= 0 && x < m_w && y < m_h && std::hypot(x + 0.5 - u, y + 0.5 - v) <= r)
                    put(size_t(y) * m_w + x, c, alpha);
    }
    void line(double u0, double v0, double u1, double v1, Rgba c, double thick)
    {
        double len = std::hypot(u1 - u0, v1 - v0);
        // Stamps discs about half a pixel apart, close enough to leave no gaps. n is at least 1,
        // so a line of zero length still draws a dot instead of dividing by zero.
        int n = std::max(1, int(len * 2));
        for (int i = 0; i <= n; ++i) {
            double t = double(i) / n;
            disc(u0 + (u1 - u0) * t, v0 + (v1 - v0) * t, thick * 0.5, c);
        }
    }
    // Copies the first channels bytes of each pixel: 4 keeps the alpha, 3 drops it. More than 4
    // would run into the next pixel.
    std::vector<uint8_t> png(int channels) const
    {
        std::vector<uint8_t> out(size_t(m_w) * m_h * channels);
        for (size_t i = 0; i < size_t(m_w) * m_h; ++i)
            for (int k = 0; k < channels; ++k)
                out[i * channels + k] = m_px[i * 4 + k];
        return content::encode_png(m_w, m_h, channels, out.data());
    }

private:
    // Mixes c over the stored pixel, weighted by alpha times the colour's own alpha. The colour is
    // not divided by the resulting alpha: 200 at 0.92 over a clear black pixel gives 184 with
    // alpha 235.
    void put(size_t i, Rgba c, double alpha)
    {
        uint8_t* p = &m_px[i * 4];
        double a = alpha * c.a / 255.0;
        double src[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k)
            p[k] = uint8_t(std::lround(p[k] * (1 - a) + src[k] * a));
        p[3] = uint8_t(std::lround(std::min(255.0, p[3] * (1 - a) + 255 * a)));
    }
    int m_w, m_h;
    std::vector<uint8_t> m_px;
};

// Maps world to picture without rotation: +x goes right and +z goes down. With x_at = -1140, u_at
// = 0 and scale 0.5, world x = -140 lands on pixel 500.
struct View {
    double x_at, z_at, u_at, v_at, scale;   // pixel (u, v) of world (x, z)
    double u(double x) const { return (x - x_at) * scale + u_at; }
    double v(double z) const { return (z - z_at) * scale + v_at; }
};

const View MINIMAP = {layout::MINIMAP.x_at, layout::MINIMAP.z_at, layout::MINIMAP.u_at, layout::MINIMAP.v_at,
                      layout::MINIMAP.scale};

Rgba base_colour(const std::string& m)
{
    struct Entry {
        const char* name;
        Rgba c;
    };
    static const Entry table[] = {
        {"floor_ring", {188, 188, 194, 255}},  {"floor_hall", {92, 92, 112, 255}},  {"walkway", {150, 150, 165, 255}},
        {"stand_carpet", {160, 45, 55, 255}},  {"stand_upper", {120, 40, 60, 255}}, {"concrete", {70, 70, 75, 255}},
        {"party_table", {160, 118, 70, 255}},  {"counter", {190, 140, 80, 255}},    {"kitchen_tiles", {225, 225, 225, 255}},
        {"kiosk", {60, 110, 200, 255}},        {"kiosk_battery", {225, 185, 40, 255}}, {"metal", {120, 124, 135, 255}},
        {"toilet", {240, 240, 250, 255}},      {"stone", {140, 130, 120, 255}},     {"stairs", {110, 145, 205, 255}},
        {"floor_tiles", {200, 215, 225, 255}}, {"sauna_floor", {180, 140, 95, 255}}, {"sauna_bench", {205, 160, 100, 255}},
        {"sauna_wood", {160, 115, 70, 255}},
    };
    for (const Entry& e : table)
        if (m == e.name)
            return e.c;
    // draw_view recognises this grey as the sign that a material is not in the table, so no table
    // entry should use exactly 150, 150, 150.
    return {150, 150, 150, 255};
}

// Tops (faces up) of one world between two heights, lower ones first, then
// the walls standing in the band [wall_y0, wall_y1] as dark lines.
void draw_level(Canvas& cv, const View& view, const Geo& g, int mask, double y0, double y1, double wall_y0,
                double wall_y1, double shade_lo, double shade_hi, double alpha, double wall_px)
{
    std::vector<const Tri*> tops;
    for (const Tri& t : g.tris) {
        const std::string& name = g.mats[t.mat].name;
        // A normal with y below 0.5 leans more than 60 degrees from upright, so walls and
        // undersides drop out here. Names starting with Light are skipped so that lamps do not
        // cover the floor below them.
        if (!(t.mask & mask) || t.n.y < 0.5 || name == "invisiblewall" || name.rfind("Light", 0) == 0)
            continue;
        // The highest corner decides, so a ramp is kept or dropped as a whole triangle and is not
        // cut at the band's edge.
        double ymax = std::max({t.p[0].y, t.p[1].y, t.p[2].y});
        if (ymax < y0 || ymax > y1)
            continue;
        tops.push_back(&t);
    }
    // With no depth buffer, the higher surfaces must be painted last. The sum of the corner
    // heights orders triangles like their mean height. The stable sort keeps surfaces of equal
    // height in list order, so one that was added later stays on top.
    std::stable_sort(tops.begin(), tops.end(), [](const Tri* a, const Tri* b) {
        return a->p[0].y + a->p[1].y + a->p[2].y < b->p[0].y + b->p[1].y + b->p[2].y;
    });
    for (const Tri* t : tops) {
        Rgba c = base_colour(g.mats[t->mat].name);
        double y = (t->p[0].y + t->p[1].y + t->p[2].y) / 3;
        // Brightens with height from 0.75 at shade_lo to 1.15 at shade_hi, which must differ. For
        // -151 to -115, a floor at -133 is halfway and gets 0.95. The products are capped at 255
        // before they reach the byte buffer.
        double k = 0.75 + 0.4 * std::clamp((y - shade_lo) / (shade_hi - shade_lo), 0.0, 1.0);
        Rgba s = {std::min(255.0, c.r * k), std::min(255.0, c.g * k), std::min(255.0, c.b * k), 255};
        cv.tri(view.u(t->p[0].x), view.v(t->p[0].z), view.u(t->p[1].x), view.v(t->p[1].z), view.u(t->p[2].x),
               view.v(t->p[2].z), s, alpha);
    }
    for (const Tri& t : g.tris) {
        if (!(t.mask & mask) || std::fabs(t.n.y) > 0.2 || g.mats[t.mat].name == "invisiblewall")
            continue;
        double lo = std::min({t.p[0].y, t.p[1].y, t.p[2].y}), hi = std::max({t.p[0].y, t.p[1].y, t.p[2].y});
        // It is enough for a wall to touch the band. Callers that want no walls pass -1e9 for both
        // limits, which lies below the geometry.
        if (lo > wall_y1 || hi < wall_y0)
            continue;
        bool window = g.mats[t.mat].name == "Window";
        Rgba c = window ? Rgba{120, 185, 255, 255} : Rgba{35, 35, 45, 255};
        for (int k = 0; k < 3; ++k) {
            const V3& a = t.p[k];
            const V3& b = t.p[(k + 1) % 3];
            // Seen from above, an upright edge shrinks to a point and would leave a dot, so only
            // edges with some horizontal length are drawn. The rest of an upright wall's edges
            // fall on the same line.
            if (std::hypot(a.x - b.x, a.z - b.z) > 0.5)
                cv.line(view.u(a.x), view.v(a.z), view.u(b.x), view.v(b.z), c, wall_px);
        }
    }
}

void tint_rect(Canvas& cv, const View& v, double x0, double z0, double x1, double z1, Rgba c)
{
    cv.tri(v.u(x0), v.v(z0), v.u(x1), v.v(z0), v.u(x1), v.v(z1), c, 0.35);
    cv.tri(v.u(x0), v.v(z0), v.u(x1), v.v(z1), v.u(x0), v.v(z1), c, 0.35);
    Rgba edge = {c.r * 0.6, c.g * 0.6, c.b * 0.6, 255};
    cv.line(v.u(x0), v.v(z0), v.u(x1), v.v(z0), edge, 2);
    cv.line(v.u(x1), v.v(z0), v.u(x1), v.v(z1), edge, 2);
    cv.line(v.u(x1), v.v(z1), v.u(x0), v.v(z1), edge, 2);
    cv.line(v.u(x0), v.v(z1), v.u(x0), v.v(z0), edge, 2);
}

// Joins the last corner back to the first; an empty polygon draws nothing.
void outline(Canvas& cv, const View& v, const Poly& p, Rgba c, double px)
{
    for (size_t i = 0; i < p.size(); ++i) {
        const V2& a = p[i];
        const V2& b = p[(i + 1) % p.size()];
        cv.line(v.u(a.x), v.v(a.z), v.u(b.x), v.v(b.z), c, px);
    }
}

// Marks of the places the game names, per floor.
void lower_marks(Canvas& cv, const View& v, double r)
{
    const struct {
        const layout::Box& box;
        Rgba color;
    } shops[] = {
        {layout::BURGER_BOX, {255, 150, 40, 255}},   // ZAP burger
        {layout::PIZZA_BOX, {235, 70, 45, 255}},     // Kruvo pizza
        {layout::ES_BOX, {60, 200, 90, 255}},        // ES stand
        {layout::BATTERY_BOX, {240, 220, 40, 255}},  // battery stand
    };
    for (const auto& shop : shops)
        tint_rect(cv, v, shop.box.x0, shop.box.z0, shop.box.x1, shop.box.z1, shop.color);
    for (const layout::Spot& p : layout::TOILETS)
        cv.disc(v.u(p.x), v.v(p.z), r * 1.3, {70, 130, 255, 255});
    const layout::Box& stair = layout::SAUNA_STAIR;
    cv.disc(v.u((stair.x0 + stair.x1) * 0.5), v.v((stair.z0 + stair.z1) * 0.5), r * 1.3, {0, 200, 200, 255});
}

void upper_marks(Canvas& cv, const View& v, double r)
{
    // Copied by value, so it stays valid even if the list is a temporary. The list must hold at
    // least one spot.
    const layout::Spot amiga = layout::oldskool_spots().front();
    cv.disc(v.u(layout::SECURITY_GUY.pos.x), v.v(layout::SECURITY_GUY.pos.z), r * 1.3, {30, 60, 200, 255});
    cv.disc(v.u(amiga.x), v.v(amiga.z + 10), r * 1.3, {240, 120, 20, 255});   // the Amiga guy's seat
    cv.disc(v.u(layout::PENGUIN.pos.x), v.v(layout::PENGUIN.pos.z), r * 1.3, {20, 20, 20, 255});
}

// Starts from a fully clear canvas, so places without geometry stay transparent. The lower picture
// paints the hall first and the ring over it at 0.92, which lets a little of the hall show through
// where they overlap. The upper picture leaves the hall out.
std::vector<uint8_t> ring_picture(const Geo& g, const View& view, int w, int h, bool upper, bool marks, double wall_px)
{
    Canvas cv(w, h, {0, 0, 0, 0});
    if (!upper)
        draw_level(cv, view, g, HALL, -260, -100, -1e9, -1e9, -205, -130, 1, wall_px);
    if (upper)
        draw_level(cv, view, g, OUTER, -25, 55, -15, 0, -21, 20, 0.92, wall_px);
    else
        draw_level(cv, view, g, OUTER, -160, -45, -145, -130, -151, -115, 0.92, wall_px);
    if (marks) {
        // Keeps marks the same size in world units at any scale: the radius is 6 pixels at scale
        // 0.6876 and about 4.4 at 0.5.
        if (upper)
            upper_marks(cv, view, 6 * view.scale / 0.6876);
        else
            lower_marks(cv, view, 6 * view.scale / 0.6876);
    }
    return cv.png(4);
}

// Replaces a file of the same name. The folder must exist already, because fopen does not create
// it.
void write_png(const std::string& dir, const std::string& name, const std::vector<uint8_t>& data)
{
    std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("Can not write " + path);
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
}

}  // namespace

std::vector<uint8_t> draw_minimap(const Geo& g, bool upper)
{
    return ring_picture(g, MINIMAP, layout::MINIMAP_WIDTH, layout::MINIMAP_HEIGHT, upper, true, 2.5);
}

void write_layout_pictures(const Geo& g, const std::string& dir)
{
    // Hall, 1 pixel per unit, north (+z) down like the minimap.
    {
        // The upper left pixel is x = -460, z = -620, so 810 by 1090 pixels reach to x = 350, z =
        // 470. Changing the scale or the origin means changing the canvas size too.
        View v = {-460, -620, 0, 0, 1.0};
        Canvas cv(810, 1090, {255, 255, 255, 255});
        draw_level(cv, v, g, HALL, -260, 200, -1e9, -1e9, -205, 100, 1, 1);
        // The same hall planes cut at two heights: the thick line at y = -192, the thin one at y =
        // -138.
        outline(cv, v, hall_octagon(-192), {30, 170, 60, 255}, 2);
        outline(cv, v, hall_octagon(-138), {30, 120, 40, 255}, 1);
        // Sauna region boundary on the hall floor (x <= -200).
        cv.line(v.u(-200), v.v(-(390 - 60) / 0.954), v.u(-460), v.v(-(390 - 138) / 0.954), {220, 30, 30, 255}, 2);
        for (int i = 0; i < layout::HALL_WAYPOINTS; ++i)
            cv.disc(v.u(layout::WAYPOINTS[i].x), v.v(layout::WAYPOINTS[i].z), 5, {255, 230, 0, 255});
        for (const V3& s : sleeper_spots())
            cv.disc(v.u(s.x), v.v(s.z), 3, {180, 80, 255, 255});
        const layout::Spot screen = layout::BIG_SCREEN;
        cv.line(v.u(screen.x), v.v(screen.z - 100), v.u(screen.x), v.v(screen.z + 100), {0, 220, 255, 255}, 4);
        write_png(dir, "layout_hall.png", cv.png(3));
    }
    // Half a pixel per unit, so 915 by 745 pixels cover x from -1140 to 690 and z from -820 to
    // 670.
    View ring = {-1140, -820, 0, 0, 0.5};
    for (bool upper : {false, true}) {
        std::vector<uint8_t> png = ring_picture(g, ring, 915, 745, upper, true, 1.2);
        write_png(dir, upper ? "layout_ring_upper.png" : "layout_ring_lower.png", png);
    }
    {
        // Three pixels per unit: 750 by 540 pixels cover x from -700 to -450 and z from -520 to
        // -340.
        View v = {-700, -520, 0, 0, 3.0};
        Canvas cv(750, 540, {255, 255, 255, 255});
        draw_level(cv, v, g, SAUNA, -260, -150, -200, -170, -205, -150, 1, 2);
        for (const layout::Spot& tap : layout::SAUNA_TAPS)
            cv.disc(v.u(tap.x), v.v(tap.z), 5, {40, 120, 255, 255});
        cv.disc(v.u(layout::PAIL.pos.x), v.v(layout::PAIL.pos.z), 6, {255, 200, 0, 255});
        cv.disc(v.u(layout::STOVE.pos.x), v.v(layout::STOVE.pos.z), 8, {230, 40, 30, 255});
        // The benches' part: x <= -490, z <= -370.
        const double bx = -layout::BENCH_PLANES[0].dist, bz = -layout::BENCH_PLANES[1].dist;
        cv.line(v.u(bx), v.v(bz), v.u(bx), v.v(-520), {200, 30, 200, 255}, 2);
        cv.line(v.u(bx), v.v(bz), v.u(-700), v.v(bz), {200, 30, 200, 255}, 2);
        write_png(dir, "layout_sauna.png", cv.png(3));
    }
}

std::vector<uint8_t> draw_view(const Geo& g, int mask, V3 eye, V3 target, int width, int height)
{
    V3 f = normalized(target - eye);
    // Right and up are derived from the world's y axis, so target must differ from eye and must
    // not lie straight above or below it; the cross product would then be zero and give no
    // direction.
    V3 r = normalized(cross(f, V3(0, 1, 0)));
    V3 u = cross(r, f);
    // Distance to the image plane in pixels for a vertical view angle of 45 degrees. A height of
    // 480 gives about 579. The same value serves both axes, so pixels are square and a wider
    // picture simply shows more.
    const double focal = height / (2 * std::tan(22.5 * 3.14159265 / 180));
    std::vector<double> depth(size_t(width) * height, 1e30);
    std::vector<uint8_t> px(size_t(width) * height * 3, 20);
    V3 light = normalized(V3(0.3, 1, 0.5));
    for (const Tri& t : g.tris) {
        if (!(t.mask & mask) || g.mats[t.mat].name == "invisiblewall")
            continue;
        if (dot(t.n, eye - t.p[0]) <= 0)
            continue;   // back face: the game culls it too
        // Camera space, then clip against the near plane.
        std::vector<V3> poly;
        for (int k = 0; k < 3; ++k) {
            V3 d = t.p[k] - eye;
            // x is to the right, y up, and z the distance along the view direction, which the
            // clipping and the depth test below use.
            poly.push_back(V3(dot(d, r), dot(d, u), dot(d, f)));
        }
        std::vector<V3> clipped;
        for (size_t k = 0; k < 3; ++k) {
            V3 a = poly[k], b = poly[(k + 1) % 3];
            // Corners closer than 1 must go before the division by z, which would blow up near
            // zero and mirror points behind the eye. A triangle can become a quad here. For a.z =
            // 3 and b.z = -1, s is 0.5 and the new corner lies at z = 1.
            if (a.z >= 1)
                clipped.push_back(a);
            if ((a.z >= 1) != (b.z >= 1)) {
                double s = (1 - a.z) / (b.z - a.z);
                clipped.push_back(a + (b - a) * s);
            }
        }
        if (clipped.size() < 3)
            continue;
        const MaterialDef& m = g.mats[t.mat];
        Rgba c = base_colour(m.name);
        // Untextured materials missing from the table use their own colour: plant, with 0.2, 0.55,
        // 0.22, becomes about 51, 140, 56. Textured ones without an entry stay grey, as their
        // picture is not sampled here.
        if (m.texture.empty() && c.r == 150 && c.g == 150 && c.b == 150)
            c = {m.r * 255, m.g * 255, m.b * 255, 255};
        bool glow = m.name.rfind("Light", 0) == 0 || m.name == "Window" || m.name == "Material" || m.name == "screen" ||
                    m.name == "tv" || m.name == "Material.003";
        // The absolute value lights surfaces that face away from the light as well, so brightness
        // stays between 0.35 and 1 and no wall turns black.
        double k = glow ? 1.0 : 0.35 + 0.65 * std::fabs(dot(t.n, light));
        // The clipped shape is convex, so a fan from its first corner covers it.
        for (size_t a = 1; a + 1 < clipped.size(); ++a) {
            V3 q[3] = {clipped[0], clipped[a], clipped[a + 1]};
            double sx[3], sy[3];
            for (int i = 0; i < 3; ++i) {
                sx[i] = width * 0.5 + q[i].x / q[i].z * focal;
                sy[i] = height * 0.5 - q[i].y / q[i].z * focal;
            }
            int x0 = std::max(0, int(std::floor(std::min({sx[0], sx[1], sx[2]}))));
            int x1 = std::min(width - 1, int(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
            int y0 = std::max(0, int(std::floor(std::min({sy[0], sy[1], sy[2]}))));
            int y1 = std::min(height - 1, int(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
            double area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
            if (std::fabs(area) < 1e-12)
                continue;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    double cx = x + 0.5, cy = y + 0.5;
                    // Dividing by the signed area makes the weights positive inside for either
                    // corner order. They add up to 1, which gives the third one.
                    double w0 = ((sx[1] - cx) * (sy[2] - cy) - (sx[2] - cx) * (sy[1] - cy)) / area;
                    double w1 = ((sx[2] - cx) * (sy[0] - cy) - (sx[0] - cx) * (sy[2] - cy)) / area;
                    double w2 = 1 - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0)
                        continue;
                    // 1 / z, not z, changes evenly across the screen. Halfway between corners at z
                    // = 2 and z = 6 the true depth is 3, while averaging z would give 4 and sort
                    // crossing surfaces wrongly.
                    double iz = w0 / q[0].z + w1 / q[1].z + w2 / q[2].z;
                    double z = 1 / iz;
                    size_t i = size_t(y) * width + x;
                    // At equal depth the triangle drawn first stays.
                    if (z >= depth[i])
                        continue;
                    depth[i] = z;
                    // Darkens with distance: 0.8 at z = 300, and no lower than 0.2, which is
                    // reached at 1200.
                    double fog = std::clamp(1 - z / 1500, 0.2, 1.0);
                    px[i * 3] = uint8_t(std::min(255.0, c.r * k * fog));
                    px[i * 3 + 1] = uint8_t(std::min(255.0, c.g * k * fog));
                    px[i * 3 + 2] = uint8_t(std::min(255.0, c.b * k * fog));
                }
        }
    }
    return content::encode_png(width, height, 3, px.data());
}

}  // namespace levels
