/*
 * Builds and exports triangle geometry for the levels. The shape methods of Geo reduce boxes,
 * walls, quads and flat regions to tri or tri_uv, which append a Tri carrying the material index
 * and the Geo's current mask, so the mask has to be set before a shape is added. apply_zones then
 * widens the masks of finished triangles, and obj_text, mtl_text and RayGrid pick out the
 * triangles that share a bit with the mask they are given. Corner order matters throughout, as it
 * decides which way a face looks. The polygon helpers work in (x, z) and serve region_surface.
 */
#include "content/levels/level_geo.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <tuple>

namespace levels {

// A material's index is its place in mats, and triangles store that index, so entries must not be
// removed or reordered once geometry exists.
void Geo::define(const std::string& name, double r, double g, double b, const std::string& texture, double tile)
{
    for (const MaterialDef& m : mats)
        if (m.name == name)
            throw std::runtime_error("material defined twice: " + name);
    mats.push_back({name, r, g, b, texture, tile});
}

int Geo::mat(const std::string& name) const
{
    for (size_t i = 0; i < mats.size(); ++i)
        if (mats[i].name == name)
            return int(i);
    throw std::runtime_error("undefined level material: " + name);
}

// Projects along the axis the normal leans to most. Coordinates come from the world position, so
// the pattern runs on across neighbouring pieces: at a tile of 64, x = 128 gives u = 2. The signs
// for walls keep pictures from appearing mirrored when seen from the front.
static void planar_uv(const MaterialDef& m, V3 n, V3 p, double* u, double* v)
{
    double t = m.tile > 0 ? m.tile : 64;
    double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ay >= ax && ay >= az) {
        *u = p.x / t;
        *v = -p.z / t;
    } else if (ax >= az) {
        *u = (n.x > 0 ? -p.z : p.z) / t;
        *v = p.y / t;
    } else {
        *u = (n.z > 0 ? p.x : -p.x) / t;
        *v = p.y / t;
    }
}

void Geo::tri(V3 a, V3 b, V3 c, int m)
{
    V3 n = cross(b - a, c - a);
    // The cross product's length is twice the area. Triangles with almost none are dropped without
    // an error, since they have no usable normal.
    if (length(n) < 1e-6)
        return;
    n = normalized(n);
    Tri t;
    t.p[0] = a;
    t.p[1] = b;
    t.p[2] = c;
    t.n = n;
    for (int i = 0; i < 3; ++i)
        planar_uv(mats[m], n, t.p[i], &t.u[i], &t.v[i]);
    t.mat = m;
    t.mask = mask;
    tris.push_back(t);
}

// Like tri, but takes the texture coordinates as u, v pairs in corner order.
void Geo::tri_uv(V3 a, V3 b, V3 c, int m, const double uv[6])
{
    V3 n = cross(b - a, c - a);
    if (length(n) < 1e-6)
        return;
    Tri t;
    t.p[0] = a;
    t.p[1] = b;
    t.p[2] = c;
    t.n = normalized(n);
    for (int i = 0; i < 3; ++i) {
        t.u[i] = uv[2 * i];
        t.v[i] = uv[2 * i + 1];
    }
    t.mat = m;
    t.mask = mask;
    tris.push_back(t);
}

void Geo::quad(V3 a, V3 b, V3 c, V3 d, int m, double cell)
{
    double lu = std::max(length(b - a), length(c - d));
    double lv = std::max(length(d - a), length(c - b));
    // Splits the quad so that no cell is longer than cell along its sides. The small subtraction
    // stops rounding noise from adding a cell: a side of 64 with cell 32 gives 2, even if its
    // length comes out slightly above 64.
    int nu = std::max(1, int(std::ceil(lu / cell - 1e-9)));
    int nv = std::max(1, int(std::ceil(lv / cell - 1e-9)));
    // Blends between the four corners. Neighbouring cells ask for the same i and j and get
    // identical points, so no cracks open between them.
    auto at = [&](int i, int j) {
        double s = double(i) / nu, t = double(j) / nv;
        V3 p0 = a * (1 - s) + b * s;
        V3 p1 = d * (1 - s) + c * s;
        return p0 * (1 - t) + p1 * t;
    };
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            V3 p00 = at(i, j), p10 = at(i + 1, j), p11 = at(i + 1, j + 1), p01 = at(i, j + 1);
            tri(p00, p10, p11, m);
            tri(p00, p11, p01, m);
        }
}

// Stretches the picture once over the quad, from (0, 0) at a to (1, 1) at c. Corners must go round
// counter-clockwise as seen from the front.
void Geo::quad_picture(V3 a, V3 b, V3 c, V3 d, int m)
{
    const double uv1[6] = {0, 0, 1, 0, 1, 1};
    const double uv2[6] = {0, 0, 1, 1, 0, 1};
    tri_uv(a, b, c, m, uv1);
    tri_uv(a, c, d, m, uv2);
}

// Quad whose corners may come in either order: turned so that it faces n.
static void quad_facing(Geo& g, V3 a, V3 b, V3 c, V3 d, V3 n, int m, double cell)
{
    // Swapping b and d goes round the quad the other way, which turns its normal.
    if (dot(cross(b - a, d - a), n) < 0)
        g.quad(a, d, c, b, m, cell);
    else
        g.quad(a, b, c, d, m, cell);
}

// The bits of skip leave out faces: 1 is -x, 2 is +x, 4 is -y, 8 is +y, 16 is -z and 32 is +z. A
// skip of 12 leaves just the four sides.
void Geo::box(V3 lo, V3 hi, int m, int skip, double cell)
{
    V3 c[8];
    // Bits 1, 2 and 4 of the index choose the high x, y and z, so c[5] is high x, low y, high z.
    for (int i = 0; i < 8; ++i)
        c[i] = V3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    if (!(skip & 1)) quad_facing(*this, c[0], c[2], c[6], c[4], V3(-1, 0, 0), m, cell);
    if (!(skip & 2)) quad_facing(*this, c[1], c[3], c[7], c[5], V3(1, 0, 0), m, cell);
    if (!(skip & 4)) quad_facing(*this, c[0], c[1], c[5], c[4], V3(0, -1, 0), m, cell);
    if (!(skip & 8)) quad_facing(*this, c[2], c[3], c[7], c[6], V3(0, 1, 0), m, cell);
    if (!(skip & 16)) quad_facing(*this, c[0], c[1], c[3], c[2], V3(0, 0, -1), m, cell);
    if (!(skip & 32)) quad_facing(*this, c[4], c[5], c[7], c[6], V3(0, 0, 1), m, cell);
}

// bc is the centre of the bottom face, and hx and hz are half sizes. A positive yaw turns the
// box's x axis towards +z.
void Geo::obox(V3 bc, double yaw, double hx, double hz, double height, int m, double cell)
{
    V3 ex(std::cos(yaw), 0, std::sin(yaw));
    V3 ez(-std::sin(yaw), 0, std::cos(yaw));
    V3 up(0, height, 0);
    V3 p[4] = {bc - ex * hx - ez * hz, bc + ex * hx - ez * hz, bc + ex * hx + ez * hz, bc - ex * hx + ez * hz};
    quad_facing(*this, p[0] + up, p[1] + up, p[2] + up, p[3] + up, V3(0, 1, 0), m, cell);
    quad_facing(*this, p[0], p[1], p[2], p[3], V3(0, -1, 0), m, cell);
    for (int i = 0; i < 4; ++i) {
        V3 a = p[i], b = p[(i + 1) % 4];
        // Points from the centre to the middle of this side, which is outwards at any yaw.
        V3 mid = (a + b) * 0.5 - bc;
        quad_facing(*this, a, b, b + up, a + up, mid, m, cell);
    }
}

void Geo::wall(double x0, double z0, double x1, double z1, double y0, double y1, double thick, int m, double cell)
{
    V3 d(x1 - x0, 0, z1 - z0);
    double len = length(d);
    if (len < 1e-6)
        return;
    d = d * (1.0 / len);
    // The given line becomes one face of the wall, and the sign of thick picks the side the body
    // lies on. From (0, 0) to (10, 0), a thick of 4 fills z from 0 to 4 and -4 fills z from -4 to
    // 0.
    V3 left(-d.z, 0, d.x);
    V3 off = left * (thick * 0.5);
    V3 c((x0 + x1) * 0.5 + off.x, y0, (z0 + z1) * 0.5 + off.z);
    obox(c, std::atan2(d.z, d.x), len * 0.5, std::fabs(thick) * 0.5, y1 - y0, m, cell);
}

// Left of a line heading +x is +z here. Points on the line are kept for both values of keep_left,
// so the two halves share the cut edge and leave no gap.
Poly clip_half(const Poly& p, V2 a, V2 b, bool keep_left)
{
    Poly out;
    size_t n = p.size();
    auto side = [&](V2 q) {
        double s = (b.x - a.x) * (q.z - a.z) - (b.z - a.z) * (q.x - a.x);
        return keep_left ? s : -s;
    };
    for (size_t i = 0; i < n; ++i) {
        V2 c = p[i], d = p[(i + 1) % n];
        double sc = side(c), sd = side(d);
        if (sc >= 0)
            out.push_back(c);
        if ((sc >= 0) != (sd >= 0)) {
            double t = sc / (sc - sd);
            out.push_back({c.x + (d.x - c.x) * t, c.z + (d.z - c.z) * t});
        }
    }
    return out;
}

// Positive when the corners run from +x towards +z, negative the other way round; region_surface
// relies on the sign to drop bad pieces.
double poly_area(const Poly& p)
{
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const V2& c = p[i];
        const V2& d = p[(i + 1) % p.size()];
        a += c.x * d.z - d.x * c.z;
    }
    return a * 0.5;
}

// Needs corners in positive order. Points on an edge count as inside, and an empty polygon
// contains everything.
bool inside_convex(const Poly& p, double x, double z)
{
    for (size_t i = 0; i < p.size(); ++i) {
        V2 a = p[i], b = p[(i + 1) % p.size()];
        if ((b.x - a.x) * (z - a.z) - (b.z - a.z) * (x - a.x) < 0)
            return false;
    }
    return true;
}

// Both outer and the holes must be convex with positive area, because they are applied as one
// half-plane per edge.
void Geo::region_surface(double y, bool up, const Poly& outer, const std::vector<Poly>& holes, int m, double cell)
{
    double x0 = 1e30, x1 = -1e30, z0 = 1e30, z1 = -1e30;
    for (const V2& q : outer) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        z0 = std::min(z0, q.z);
        z1 = std::max(z1, q.z);
    }
    // The grid starts on a multiple of cell rather than at the outline, so regions with the same
    // cell share grid lines. For x0 = -70 and cell 32 it starts at -96.
    double gx0 = std::floor(x0 / cell) * cell, gz0 = std::floor(z0 / cell) * cell;
    for (double gz = gz0; gz < z1; gz += cell)
        for (double gx = gx0; gx < x1; gx += cell) {
            Poly sq = {{gx, gz}, {gx + cell, gz}, {gx + cell, gz + cell}, {gx, gz + cell}};
            for (size_t i = 0; i < outer.size() && !sq.empty(); ++i)
                sq = clip_half(sq, outer[i], outer[(i + 1) % outer.size()], true);
            if (sq.size() < 3 || poly_area(sq) < 1e-3)
                continue;
            std::vector<Poly> pieces = {sq};
            // Takes each hole out edge by edge: the part beyond the edge is kept, and only the
            // rest goes on to the next edge. What is left after the last edge lies in the hole and
            // is dropped. The kept parts do not overlap; a hole in the middle of a square leaves
            // four. Slivers below 1e-3 are thrown away.
            for (const Poly& h : holes) {
                std::vector<Poly> next;
                for (const Poly& piece : pieces) {
                    Poly rest = piece;
                    for (size_t k = 0; k < h.size() && rest.size() >= 3; ++k) {
                        Poly outside = clip_half(rest, h[k], h[(k + 1) % h.size()], false);
                        if (outside.size() >= 3 && poly_area(outside) > 1e-3)
                            next.push_back(outside);
                        rest = clip_half(rest, h[k], h[(k + 1) % h.size()], true);
                    }
                }
                pieces.swap(next);
            }
            for (const Poly& piece : pieces)
                for (size_t k = 1; k + 1 < piece.size(); ++k) {
                    V3 a(piece[0].x, y, piece[0].z), b(piece[k].x, y, piece[k].z), c(piece[k + 1].x, y, piece[k + 1].z);
                    // Counter-clockwise in (x, z) faces -y.
                    if (up)
                        tri(a, c, b, m);
                    else
                        tri(a, b, c, m);
                }
        }
}

// Run this after the geometry is added. A triangle whose centre is in the box gets the zone's bits
// only if it already has one of them, so a HALL | OUTER zone shares hall and ring triangles
// without drawing in others. The centre decides for the whole triangle, so large ones are shared
// or missed as a unit.
void Geo::apply_zones(const std::vector<Zone>& zones)
{
    for (Tri& t : tris) {
        V3 c = (t.p[0] + t.p[1] + t.p[2]) * (1.0 / 3);
        for (const Zone& z : zones)
            if ((t.mask & z.add) && c.x >= z.lo.x && c.x <= z.hi.x && c.y >= z.lo.y && c.y <= z.hi.y && c.z >= z.lo.z &&
                c.z <= z.hi.z)
                t.mask |= z.add;
    }
}

namespace {

// Collects the distinct lines of one kind and numbers them from 1, as OBJ faces count.
struct Index {
    std::map<std::tuple<long, long, long>, int> map;
    std::string text;
    int count = 0;
    // Values that round to the same multiple of 1 / q share one entry, and the first one seen is
    // written. q matches the printed digits: 1000 goes with three decimals, 10000 with four.
    int get(const char* kw, double a, double b, double c, bool three, double q)
    {
        auto key = std::make_tuple(std::lround(a * q), std::lround(b * q), std::lround(c * q));
        auto it = map.find(key);
        if (it != map.end())
            return it->second;
        char line[128];
        if (three)
            std::snprintf(line, sizeof line, "%s %.3f %.3f %.3f\n", kw, a, b, c);
        else
            std::snprintf(line, sizeof line, "%s %.4f %.4f\n", kw, a, b);
        text += line;
        map[key] = ++count;
        return count;
    }
};

}  // namespace

std::string obj_text(const Geo& g, int mask, const std::string& mtl_name, const std::string& title)
{
    // Positions, texture coordinates and normals are numbered separately. Faces are gathered in
    // their own string because they are written after the lines they refer to, which are complete
    // only at the end.
    Index pos, nor, tex;
    std::string faces;
    for (size_t m = 0; m < g.mats.size(); ++m) {
        bool any = false;
        for (const Tri& t : g.tris) {
            if (t.mat != int(m) || !(t.mask & mask))
                continue;
            if (!any) {
                faces += "usemtl " + g.mats[m].name + "\n";
                any = true;
            }
            int vi[3], ti[3], ni[3];
            for (int k = 0; k < 3; ++k) {
                vi[k] = pos.get("v", t.p[k].x, t.p[k].y, t.p[k].z, true, 1000);
                ti[k] = tex.get("vt", t.u[k], t.v[k], 0, false, 10000);
                ni[k] = nor.get("vn", t.n.x, t.n.y, t.n.z, true, 1000);
            }
            char line[128];
            std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", vi[0], ti[0], ni[0], vi[1], ti[1], ni[1],
                          vi[2], ti[2], ni[2]);
            faces += line;
        }
    }
    return "# " + title + "\nmtllib " + mtl_name + "\n" + pos.text + tex.text + nor.text + faces;
}

// Uses the same mask test as obj_text, so with the same mask each usemtl there finds its newmtl
// here. The tile size is not written, as it is already worked into the texture coordinates.
std::string mtl_text(const Geo& g, int mask)
{
    std::string out;
    for (size_t m = 0; m < g.mats.size(); ++m) {
        bool used = false;
        for (const Tri& t : g.tris)
            if (t.mat == int(m) && (t.mask & mask)) {
                used = true;
                break;
            }
        if (!used)
            continue;
        const MaterialDef& d = g.mats[m];
        char line[160];
        std::snprintf(line, sizeof line, "newmtl %s\nKd %.3f %.3f %.3f\n", d.name.c_str(), d.r, d.g, d.b);
        out += line;
        if (!d.texture.empty())
            out += "map_Kd " + d.texture + "\n";
        out += "\n";
    }
    return out;
}

RayGrid::RayGrid(const Geo& g, int mask, double bucket) : m_geo(g), m_bucket(bucket)
{
    double x0 = 1e30, x1 = -1e30, z0 = 1e30, z1 = -1e30;
    for (const Tri& t : g.tris)
        for (int k = 0; k < 3; ++k) {
            x0 = std::min(x0, t.p[k].x);
            x1 = std::max(x1, t.p[k].x);
            z0 = std::min(z0, t.p[k].z);
            z1 = std::max(z1, t.p[k].z);
        }
    // A margin of 1 on each side keeps border points off the grid's edge. The extra cell covers
    // the rounding down: a width of 100 with bucket 32 gives 102 / 32, cut to 3, plus 1.
    m_x0 = x0 - 1;
    m_z0 = z0 - 1;
    m_nx = int((x1 - x0 + 2) / bucket) + 1;
    m_nz = int((z1 - z0 + 2) / bucket) + 1;
    m_cells.resize(size_t(m_nx) * m_nz);
    for (size_t i = 0; i < g.tris.size(); ++i) {
        const Tri& t = g.tris[i];
        // Upright triangles have no area seen from above, so a ray straight down can not meet them
        // properly.
        if (!(t.mask & mask) || std::fabs(t.n.y) < 1e-6)
            continue;
        double a0 = std::min({t.p[0].x, t.p[1].x, t.p[2].x}), a1 = std::max({t.p[0].x, t.p[1].x, t.p[2].x});
        double b0 = std::min({t.p[0].z, t.p[1].z, t.p[2].z}), b1 = std::max({t.p[0].z, t.p[1].z, t.p[2].z});
        // A triangle is listed in each cell its bounding box touches, so down has to search just
        // one cell. The cells hold indexes into tris, and triangles added later are not found.
        int i0 = int((a0 - m_x0) / bucket), i1 = int((a1 - m_x0) / bucket);
        int j0 = int((b0 - m_z0) / bucket), j1 = int((b1 - m_z0) / bucket);
        for (int j = j0; j <= j1; ++j)
            for (int k = i0; k <= i1; ++k)
                m_cells[size_t(j) * m_nx + k].push_back(int(i));
    }
}

// Finds the highest surface at or below y_from. On a miss it returns false and leaves y_hit and
// mat untouched. mat may be null, y_hit may not.
bool RayGrid::down(double x, double y_from, double z, double* y_hit, int* mat) const
{
    int i = int((x - m_x0) / m_bucket), j = int((z - m_z0) / m_bucket);
    if (i < 0 || j < 0 || i >= m_nx || j >= m_nz)
        return false;
    bool hit = false;
    double best = -1e30;
    for (int idx : m_cells[size_t(j) * m_nx + i]) {
        const Tri& t = m_geo.tris[idx];
        // Barycentric test in the x-z projection.
        double ax = t.p[0].x, az = t.p[0].z;
        double e1x = t.p[1].x - ax, e1z = t.p[1].z - az, e2x = t.p[2].x - ax, e2z = t.p[2].z - az;
        double det = e1x * e2z - e2x * e1z;
        if (std::fabs(det) < 1e-9)
            continue;
        double px = x - ax, pz = z - az;
        double s = (px * e2z - e2x * pz) / det;
        double r = (e1x * pz - px * e1z) / det;
        // The tolerance lets a point on the seam between two triangles hit at least one of them
        // instead of slipping through.
        const double eps = 1e-6;
        if (s < -eps || r < -eps || s + r > 1 + eps)
            continue;
        double y = t.p[0].y + s * (t.p[1].y - t.p[0].y) + r * (t.p[2].y - t.p[0].y);
        // The small allowance counts a ray that starts exactly on a surface as hitting it.
        if (y <= y_from + 1e-6 && y > best) {
            best = y;
            hit = true;
            if (mat)
                *mat = t.mat;
        }
    }
    if (hit)
        *y_hit = best;
    return hit;
}

}  // namespace levels
