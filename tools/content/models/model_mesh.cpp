/*
 * Builds triangle meshes from simple shapes and turns them into OBJ and MTL text. Callers select a
 * material, may push transforms, then draw; the shape methods end in tri(), which applies the top
 * of the transform stack and stores finished triangles with a material index. Later pushes and
 * pops therefore leave stored triangles alone, and append() and shift() work directly on the
 * stored positions. Front faces are counter-clockwise seen from outside, and the shape code orders
 * its corners to suit. The text writers read the stored triangles and materials without changing
 * them.
 */
#include "content/models/model_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace models {

double length(V3 a)
{
    return std::sqrt(dot(a, a));
}

// A vector too short to have a direction becomes +y, so degenerate faces still get a unit normal
// instead of a division by zero.
V3 normalized(V3 a)
{
    double l = length(a);
    return l > 1e-12 ? a * (1.0 / l) : V3(0, 1, 0);
}

V3 lerp(V3 a, V3 b, double t)
{
    return a + (b - a) * t;
}

V3 Xform::apply(V3 p) const
{
    return apply_dir(p) + t;
}

// Leaves out the translation, as a direction has no position.
V3 Xform::apply_dir(V3 d) const
{
    return {m[0][0] * d.x + m[0][1] * d.y + m[0][2] * d.z, m[1][0] * d.x + m[1][1] * d.y + m[1][2] * d.z,
            m[2][0] * d.x + m[2][1] * d.y + m[2][2] * d.z};
}

static double det3(const double m[3][3])
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

V3 Xform::apply_normal(V3 n) const
{
    // The cofactor matrix is the inverse transpose times the determinant;
    // its sign is fixed up so mirrored parts keep outward normals.
    double c[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Taking the indices cyclically builds the cofactor signs in, so no alternating plus
            // and minus is needed. For a scale of (2, 1, 1) the matrix is diag(1, 2, 2), and
            // normal (1, 1, 0) turns towards (1, 2, 0), staying perpendicular to the stretched
            // surface.
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            c[i][j] = m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1];
        }
    V3 r(c[0][0] * n.x + c[0][1] * n.y + c[0][2] * n.z, c[1][0] * n.x + c[1][1] * n.y + c[1][2] * n.z,
         c[2][0] * n.x + c[2][1] * n.y + c[2][2] * n.z);
    if (det3(m) < 0)
        r = -r;
    return normalized(r);
}

// The product applies o first and then this transform, which is why o's translation is itself
// passed through apply().
Xform Xform::operator*(const Xform& o) const
{
    Xform r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    r.t = apply(o.t);
    return r;
}

Xform Xform::translate(V3 d)
{
    Xform r;
    r.t = d;
    return r;
}

Xform Xform::scale(V3 s)
{
    Xform r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

// Angles are in radians in all three rotations. A positive angle turns +y towards +z here, +z
// towards +x in rotate_y() and +x towards +y in rotate_z().
Xform Xform::rotate_x(double a)
{
    Xform r;
    r.m[1][1] = std::cos(a);
    r.m[1][2] = -std::sin(a);
    r.m[2][1] = std::sin(a);
    r.m[2][2] = std::cos(a);
    return r;
}

Xform Xform::rotate_y(double a)
{
    Xform r;
    r.m[0][0] = std::cos(a);
    r.m[0][2] = std::sin(a);
    r.m[2][0] = -std::sin(a);
    r.m[2][2] = std::cos(a);
    return r;
}

Xform Xform::rotate_z(double a)
{
    Xform r;
    r.m[0][0] = std::cos(a);
    r.m[0][1] = -std::sin(a);
    r.m[1][0] = std::sin(a);
    r.m[1][1] = std::cos(a);
    return r;
}

// The axes become the matrix columns, so local (1, 0, 0) lands on origin + x_axis. Nothing is
// normalised, so axis lengths act as scale.
Xform Xform::basis(V3 x_axis, V3 y_axis, V3 z_axis, V3 origin)
{
    Xform r;
    r.m[0][0] = x_axis.x, r.m[1][0] = x_axis.y, r.m[2][0] = x_axis.z;
    r.m[0][1] = y_axis.x, r.m[1][1] = y_axis.y, r.m[2][1] = y_axis.z;
    r.m[0][2] = z_axis.x, r.m[1][2] = z_axis.y, r.m[2][2] = z_axis.z;
    r.t = origin;
    return r;
}

// The first definition of a name wins: when the name exists, the colour and texture passed here
// are ignored and the material is only selected. New materials go at the end, which keeps the
// indices held by stored triangles valid.
void ModelMesh::use(const std::string& name, double r, double g, double b, const std::string& texture)
{
    int i = find_material(name);
    if (i < 0) {
        m_materials.push_back({name, r, g, b, texture});
        i = int(m_materials.size()) - 1;
    }
    m_current = i;
}

void ModelMesh::use(const std::string& name)
{
    int i = find_material(name);
    if (i < 0)
        throw std::runtime_error("model material not defined: " + name);
    m_current = i;
}

int ModelMesh::find_material(const std::string& name) const
{
    for (size_t i = 0; i < m_materials.size(); ++i)
        if (m_materials[i].name == name)
            return int(i);
    return -1;
}

// The new transform is multiplied on the right, so it acts on the points before the ones already
// on the stack. Each push needs a matching pop().
void ModelMesh::push(const Xform& x)
{
    m_stack.push_back(m_stack.back() * x);
}

void ModelMesh::pop()
{
    // The bottom entry has to stay, because push() and tri() read the top of the stack without
    // checking it.
    if (m_stack.size() <= 1)
        throw std::runtime_error("model transform stack underflow");
    m_stack.pop_back();
}

void ModelMesh::tri(Corner a, Corner b, Corner c)
{
    if (m_current < 0)
        throw std::runtime_error("model face without material");
    const Xform& x = m_stack.back();
    Tri t;
    t.material = m_current;
    Corner in[3] = {a, b, c};
    // A mirroring transform reverses the winding, and so does the inside-out mode. The swap
    // happens when just one of them holds; with both, the two reversals cancel.
    if ((det3(x.m) < 0) != m_inside_out)
        std::swap(in[1], in[2]);
    for (int i = 0; i < 3; ++i) {
        t.c[i] = in[i];
        t.c[i].pos = x.apply(in[i].pos);
        t.c[i].normal = x.apply_normal(in[i].normal);
        // apply_normal() has already dealt with mirroring, so only the inside-out mode turns the
        // normal here.
        if (m_inside_out)
            t.c[i].normal = -t.c[i].normal;
    }
    m_tris.push_back(t);
}

// Splits along the diagonal from a to c, so the corners must go round the outline in order.
void ModelMesh::quad(Corner a, Corner b, Corner c, Corner d)
{
    tri(a, b, c);
    tri(a, c, d);
}

void ModelMesh::flat_tri(V3 a, V3 b, V3 c)
{
    V3 n = normalized(cross(b - a, c - a));
    tri({a, n, 0, 0}, {b, n, 1, 0}, {c, n, 0.5, 1});
}

void ModelMesh::flat_quad(V3 a, V3 b, V3 c, V3 d, bool uv)
{
    // The cross product of the diagonals still gives a normal when two neighbouring corners
    // coincide, and a middling one when the four corners are not in one plane.
    V3 n = normalized(cross(c - a, d - b));
    // Without uv all four corners share texture point (0, 0).
    double s = uv ? 1 : 0;
    quad({a, n, 0, 0}, {b, n, s, 0}, {c, n, s, s}, {d, n, 0, s});
}

// Sorts each coordinate separately, so callers may pass any two opposite corners. Unsorted corners
// could turn the faces of a box inwards.
static void order_corners(V3& lo, V3& hi)
{
    V3 a = lo, b = hi;
    lo = V3(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    hi = V3(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

// Compares the face normal with the direction from the inside point to the quad's centre and
// reverses the corners if they disagree. Callers can then list the corners in either direction
// round the outline.
void ModelMesh::outward_quad(V3 a, V3 b, V3 c, V3 d, V3 inside)
{
    V3 n = cross(c - a, d - b);
    if (dot(n, (a + b + c + d) * 0.25 - inside) < 0)
        flat_quad(d, c, b, a);
    else
        flat_quad(a, b, c, d);
}

void ModelMesh::box(V3 lo, V3 hi)
{
    order_corners(lo, hi);
    double x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    flat_quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, true);
    flat_quad({x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, true);
    flat_quad({x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, true);
    flat_quad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, true);
    flat_quad({x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}, true);
    flat_quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, true);
}

void ModelMesh::bevel_box(V3 lo, V3 hi, double bevel)
{
    order_corners(lo, hi);
    V3 c = (lo + hi) * 0.5;
    V3 h = (hi - lo) * 0.5;
    // Limits the bevel to 0.9 of the smallest half-size so that the flat faces keep some width. A
    // cube of side 2 with bevel 5 gets 0.9, leaving faces 0.2 wide.
    double b = std::min(bevel, std::min(h.x, std::min(h.y, h.z)) * 0.9);
    // Three points per corner: on the x, y and z face, inset by the bevel.
    auto pt = [&](int axis, int sx, int sy, int sz) {
        V3 p(c.x + sx * (h.x - (axis == 0 ? 0 : b)), c.y + sy * (h.y - (axis == 1 ? 0 : b)),
             c.z + sz * (h.z - (axis == 2 ? 0 : b)));
        return p;
    };
    // Takes three or four points that go round a face in either direction and reverses them when
    // their normal points against outward. The loops below can then use one corner pattern for
    // both signs.
    auto emit = [&](std::vector<V3> p, V3 outward, bool uv) {
        V3 n = normalized(cross(p[1] - p[0], p[2] - p[0]));
        if (dot(n, outward) < 0)
            std::reverse(p.begin(), p.end());
        if (p.size() == 3)
            flat_tri(p[0], p[1], p[2]);
        else
            flat_quad(p[0], p[1], p[2], p.back(), uv);
    };
    // Faces: corners in the order (-,-), (+,-), (+,+), (-,+) of the other two axes.
    for (int axis = 0; axis < 3; ++axis)
        for (int s = -1; s <= 1; s += 2) {
            std::vector<V3> p;
            int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
            const int order[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (auto& o : order) {
                int sg[3];
                // Puts the signs back in x, y, z order, as pt() expects, whichever axis the face
                // looks along.
                sg[axis] = s, sg[a1] = o[0], sg[a2] = o[1];
                p.push_back(pt(axis, sg[0], sg[1], sg[2]));
            }
            V3 out(axis == 0 ? s : 0, axis == 1 ? s : 0, axis == 2 ? s : 0);
            emit(p, out, true);
        }
    // Edges: between faces of axes a and b, along the third axis e.
    for (int e = 0; e < 3; ++e) {
        int a = (e + 1) % 3, bb = (e + 2) % 3;
        for (int sa = -1; sa <= 1; sa += 2)
            for (int sb = -1; sb <= 1; sb += 2) {
                int s0[3], s1[3];
                s0[a] = s1[a] = sa, s0[bb] = s1[bb] = sb, s0[e] = -1, s1[e] = 1;
                // Runs along the edge on one face and back on the other, so the four points form a
                // loop and not a crossed quad.
                std::vector<V3> p = {pt(a, s0[0], s0[1], s0[2]), pt(a, s1[0], s1[1], s1[2]),
                                     pt(bb, s1[0], s1[1], s1[2]), pt(bb, s0[0], s0[1], s0[2])};
                V3 out(a == 0 ? sa : (bb == 0 ? sb : 0), a == 1 ? sa : (bb == 1 ? sb : 0),
                       a == 2 ? sa : (bb == 2 ? sb : 0));
                emit(p, out, false);
            }
    }
    // Each corner is closed by a triangle between its three face points. With 6 faces and 12 edges
    // of two triangles each, the box has 44 triangles.
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            for (int sz = -1; sz <= 1; sz += 2)
                emit({pt(0, sx, sy, sz), pt(1, sx, sy, sz), pt(2, sx, sy, sz)}, V3(sx, sy, sz), false);
}

// Turns a profile around the y axis, with x as radius and y as height. The profile has to run up
// the outside, bottom to top, for the faces to look outwards. smooth only blends normals along the
// profile; around the axis they follow the angle in both modes.
void ModelMesh::lathe(const std::vector<P2>& profile, int segments, bool smooth, double phase)
{
    size_t n = profile.size();
    if (n < 2)
        return;
    std::vector<P2> seg_normal(n - 1);
    std::vector<double> arc(n, 0);
    for (size_t i = 0; i + 1 < n; ++i) {
        double dr = profile[i + 1].x - profile[i].x, dy = profile[i + 1].y - profile[i].y;
        double l = std::sqrt(dr * dr + dy * dy);
        seg_normal[i] = l > 1e-12 ? P2{dy / l, -dr / l} : P2{1, 0};
        // Adds up the profile length so that v advances with distance, not with the point number,
        // and long segments get their share of the texture.
        arc[i + 1] = arc[i] + l;
    }
    double total = arc[n - 1] > 0 ? arc[n - 1] : 1;
    auto point_normal = [&](size_t i, size_t s) {   // normal of point i used by segment s
        if (!smooth)
            return seg_normal[s];
        // Blends the segments on both sides of the point; an end point has only one and uses it
        // twice. Opposite normals cancel to zero, and then the segment's own normal is used.
        P2 a = seg_normal[i > 0 ? i - 1 : 0], b = seg_normal[i < n - 1 ? i : n - 2];
        double x = a.x + b.x, y = a.y + b.y, l = std::sqrt(x * x + y * y);
        return l > 1e-9 ? P2{x / l, y / l} : seg_normal[s];
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        P2 p0 = profile[i], p1 = profile[i + 1];
        bool pole0 = std::fabs(p0.x) < 1e-9, pole1 = std::fabs(p1.x) < 1e-9;
        // A segment lying on the axis sweeps out no surface.
        if (pole0 && pole1)
            continue;
        P2 n0 = point_normal(i, i), n1 = point_normal(i + 1, i);
        for (int j = 0; j < segments; ++j) {
            double a0 = phase + 2 * M_PI * j / segments, a1 = phase + 2 * M_PI * (j + 1) / segments;
            auto corner = [&](P2 p, P2 nn, double a, double u, double v) {
                double ca = std::cos(a), sa = std::sin(a);
                Corner c;
                // The minus on z makes the angle run so that corners a, b, c, d go
                // counter-clockwise seen from outside.
                c.pos = V3(p.x * ca, p.y, -p.x * sa);
                c.normal = V3(nn.x * ca, nn.y, -nn.x * sa);
                c.u = u, c.v = v;
                return c;
            };
            // The last column ends at u = 1 instead of wrapping to 0, so the texture does not run
            // backwards across the seam.
            double u0 = double(j) / segments, u1 = double(j + 1) / segments;
            double v0 = arc[i] / total, v1 = arc[i + 1] / total;
            Corner a = corner(p0, n0, a0, u0, v0), b = corner(p0, n0, a1, u1, v0);
            Corner c = corner(p1, n1, a1, u1, v1), d = corner(p1, n1, a0, u0, v1);
            // At a pole two of the four corners coincide, so one half of the quad would have no
            // area and only the other half is drawn.
            if (pole0)
                tri(a, c, d);
            else if (pole1)
                tri(a, b, c);
            else
                quad(a, b, c, d);
        }
    }
}

void ModelMesh::cylinder(double r0, double r1, double y0, double y1, int segments, bool caps)
{
    // The caps are profile segments from and to the axis. Shading is not blended along the
    // profile, which keeps the rims sharp.
    if (caps)
        lathe({{0, y0}, {r0, y0}, {r1, y1}, {0, y1}}, segments, false);
    else
        lathe({{r0, y0}, {r1, y1}}, segments, false);
}

void ModelMesh::band(double r_in, double r0, double r1, double y0, double y1, int segments)
{
    // Draws the bottom, the outer wall and the top, but no wall at r_in, so the ring is open on
    // its inner side.
    lathe({{r_in, y0}, {r0, y0}, {r1, y1}, {r_in, y1}}, segments, false);
}

void ModelMesh::ellipsoid(V3 center, V3 radii, int segments, int rings)
{
    std::vector<P2> prof;
    for (int i = 0; i <= rings; ++i) {
        double a = -M_PI / 2 + M_PI * i / rings;
        // The end radii are set to exactly 0 so that lathe() sees poles there.
        prof.push_back({i == 0 || i == rings ? 0 : std::cos(a), std::sin(a)});
    }
    // Scaling acts first and the move second, so center is not scaled. The unit sphere's normals
    // are corrected for unequal radii by apply_normal().
    push(Xform::translate(center) * Xform::scale(radii));
    lathe(prof, segments, true);
    pop();
}

// Cuts off one convex corner at a time until three points remain, so a simple outline of n points
// gives n - 2 triangles. The result holds indices into poly, three per triangle, wound
// counter-clockwise whichever way the input runs. Fewer than three points give an empty list.
std::vector<int> triangulate(const std::vector<P2>& poly)
{
    int n = int(poly.size());
    std::vector<int> out;
    if (n < 3)
        return out;
    double area = 0;
    for (int i = 0; i < n; ++i) {
        const P2 &a = poly[i], &b = poly[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    std::vector<int> idx;
    for (int i = 0; i < n; ++i)
        idx.push_back(area >= 0 ? i : n - 1 - i);
    auto cross2 = [](P2 a, P2 b, P2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    int guard = 0;
    while (idx.size() > 3 && guard++ < 10000) {
        int m = int(idx.size());
        bool clipped = false;
        for (int i = 0; i < m; ++i) {
            int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
            P2 a = poly[ia], b = poly[ib], c = poly[ic];
            // Skips corners that bend inwards or lie on a straight line, since cutting there would
            // cover area outside the outline or none at all.
            if (cross2(a, b, c) <= 1e-12)
                continue;
            bool inside = false;
            for (int k = 0; k < m && !inside; ++k) {
                int ik = idx[k];
                if (ik == ia || ik == ib || ik == ic)
                    continue;
                P2 p = poly[ik];
                // Points on the triangle's border count as inside too, so a corner is not cut
                // while another point touches it.
                inside = cross2(a, b, p) >= 0 && cross2(b, c, p) >= 0 && cross2(c, a, p) >= 0;
            }
            if (inside)
                continue;
            out.push_back(ia), out.push_back(ib), out.push_back(ic);
            idx.erase(idx.begin() + i);
            clipped = true;
            break;
        }
        // With no corner left to cut, another pass would find the same, so the loop ends with the
        // triangles found so far.
        if (!clipped)
            break;
    }
    if (idx.size() == 3)
        out.push_back(idx[0]), out.push_back(idx[1]), out.push_back(idx[2]);
    return out;
}

void ModelMesh::polygon(const std::vector<P2>& outline, double z, bool facing_plus_z)
{
    std::vector<int> t = triangulate(outline);
    double minx = 1e30, maxx = -1e30, miny = 1e30, maxy = -1e30;
    for (const P2& p : outline)
        minx = std::min(minx, p.x), maxx = std::max(maxx, p.x), miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
    // Texture coordinates stretch the outline's bounding box to 0..1; an outline without width or
    // height divides by 1 instead of 0.
    double sx = maxx > minx ? maxx - minx : 1, sy = maxy > miny ? maxy - miny : 1;
    V3 n(0, 0, facing_plus_z ? 1 : -1);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Corner c[3];
        for (int k = 0; k < 3; ++k) {
            const P2& p = outline[t[i + k]];
            c[k] = {V3(p.x, p.y, z), n, (p.x - minx) / sx, (p.y - miny) / sy};
        }
        // triangulate() winds counter-clockwise seen from +z, so a face towards -z needs two
        // corners swapped.
        if (facing_plus_z)
            tri(c[0], c[1], c[2]);
        else
            tri(c[0], c[2], c[1]);
    }
}

void ModelMesh::extrude(const std::vector<P2>& outline, double z0, double z1, bool smooth_sides)
{
    std::vector<P2> poly = outline;
    double area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const P2 &a = poly[i], &b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // The caps would cope with either direction, but the side quads and edge_normal() need
    // counter-clockwise order to face outwards. z0 should be below z1 for the same reason.
    if (area < 0)
        poly.assign(outline.rbegin(), outline.rend());
    polygon(poly, z1, true);
    polygon(poly, z0, false);
    size_t n = poly.size();
    auto edge_normal = [&](size_t i) {
        P2 a = poly[i], b = poly[(i + 1) % n];
        return normalized(V3(b.y - a.y, -(b.x - a.x), 0));
    };
    double per = 0;
    for (size_t i = 0; i < n; ++i) {
        P2 a = poly[i], b = poly[(i + 1) % n];
        double l = std::hypot(b.x - a.x, b.y - a.y);
        V3 ne = edge_normal(i), na = ne, nb = ne;
        // Each end of the side blends with the neighbour it touches, so adjoining sides share a
        // normal at their common edge.
        if (smooth_sides) {
            na = normalized(ne + edge_normal((i + n - 1) % n));
            nb = normalized(ne + edge_normal((i + 1) % n));
        }
        // u counts the distance round the outline in model units and is not scaled to 0..1, so a
        // texture repeats with length.
        double u0 = per, u1 = per + l;
        per = u1;
        quad({V3(a.x, a.y, z0), na, u0, 0}, {V3(b.x, b.y, z0), nb, u1, 0}, {V3(b.x, b.y, z1), nb, u1, 1},
             {V3(a.x, a.y, z1), na, u0, 1});
    }
}

// Sweeps a circle along the path; radii needs one entry per path point. Fewer than two points draw
// nothing.
void ModelMesh::tube(const std::vector<V3>& path, const std::vector<double>& radii, int segments, bool caps)
{
    size_t n = path.size();
    if (n < 2)
        return;
    std::vector<V3> tangent(n);
    for (size_t i = 0; i < n; ++i) {
        // Inner points take the direction between their two neighbours, which tilts the ring
        // halfway into a bend.
        V3 d = i == 0 ? path[1] - path[0] : i == n - 1 ? path[n - 1] - path[n - 2] : path[i + 1] - path[i - 1];
        tangent[i] = normalized(d);
    }
    // The reference must not run along the first tangent, or the cross product would vanish; steep
    // starts use x instead of y.
    V3 ref = std::fabs(tangent[0].y) < 0.9 ? V3(0, 1, 0) : V3(1, 0, 0);
    V3 nrm = normalized(cross(cross(tangent[0], ref), tangent[0]));
    std::vector<std::vector<Corner>> rings(n);
    for (size_t i = 0; i < n; ++i) {
        // Carries the previous ring's normal over and removes its part along the new tangent.
        // Starting afresh at each ring could make the rings jump round and twist the tube.
        if (i > 0)
            nrm = normalized(nrm - tangent[i] * dot(nrm, tangent[i]));
        V3 bin = cross(tangent[i], nrm);
        // One extra corner repeats the first position with u = 1, so the seam has its own texture
        // coordinate.
        for (int j = 0; j <= segments; ++j) {
            double a = 2 * M_PI * j / segments;
            V3 dir = nrm * std::cos(a) + bin * std::sin(a);
            rings[i].push_back({path[i] + dir * radii[i], dir, double(j) / segments, double(i) / (n - 1)});
        }
    }
    for (size_t i = 0; i + 1 < n; ++i)
        for (int j = 0; j < segments; ++j)
            quad(rings[i][j], rings[i][j + 1], rings[i + 1][j + 1], rings[i + 1][j]);
    if (caps) {
        for (int end = 0; end < 2; ++end) {
            size_t i = end ? n - 1 : 0;
            V3 nn = end ? tangent[i] : -tangent[i];
            Corner c{path[i], nn, 0.5, 0.5};
            for (int j = 0; j < segments; ++j) {
                Corner a = rings[i][j], b = rings[i][j + 1];
                // Works on copies, so the rim is flat for the cap while the side keeps its round
                // normals.
                a.normal = b.normal = nn;
                if (end)
                    tri(c, a, b);
                else
                    tri(c, b, a);
            }
        }
    }
}

// Draws a capsule with radius ra around a and rb around b. The round ends reach beyond both
// points: with a length of 10, ra 2 and rb 1 it measures 13. Equal points give length 0 and the +y
// direction. The hint decides where the seam lies.
void ModelMesh::limb(V3 a, V3 b, double ra, double rb, int segments, int rings_per_cap, V3 hint)
{
    V3 axis = b - a;
    double len = length(axis);
    V3 y = normalized(axis);
    V3 x = cross(hint, y);
    // A hint along the limb leaves no sideways direction, so a fixed slanted vector replaces it.
    if (length(x) < 1e-6)
        x = cross(V3(0.3, 0.1, 0.9), y);
    x = normalized(x);
    V3 z = cross(x, y);
    std::vector<P2> prof;
    for (int i = 0; i <= rings_per_cap; ++i) {
        double t = M_PI / 2 * i / rings_per_cap;
        prof.push_back({i == 0 ? 0 : ra * std::sin(t), -ra * std::cos(t)});
    }
    // Begins the second cap at full radius at height len; the segment joining it to the first cap
    // forms the limb's side.
    for (int i = 0; i <= rings_per_cap; ++i) {
        double t = M_PI / 2 * i / rings_per_cap;
        prof.push_back({i == rings_per_cap ? 0 : rb * std::cos(t), len + rb * std::sin(t)});
    }
    push(Xform::basis(x, y, z, a));
    lathe(prof, segments, true);
    pop();
}

void ModelMesh::append(const ModelMesh& other, V3 offset, const std::string& prefix)
{
    for (const Tri& t : other.m_tris) {
        const MeshMaterial& mat = other.m_materials[t.material];
        // Material numbers differ between meshes, so each is looked up or added by its prefixed
        // name. Different prefixes keep equal names from sharing a colour. The last material used
        // stays selected afterwards.
        use(prefix + mat.name, mat.r, mat.g, mat.b, mat.texture);
        Tri c = t;
        c.material = m_current;
        // The offset is added directly and the transform stack plays no part, as these triangles
        // were already transformed in their own mesh.
        for (Corner& k : c.c)
            k.pos = k.pos + offset;
        m_tris.push_back(c);
    }
}

void ModelMesh::shift(V3 d)
{
    for (Tri& t : m_tris)
        for (Corner& c : t.c)
            c.pos = c.pos + d;
}

double ModelMesh::min_y() const
{
    // An empty mesh returns this large start value.
    double y = 1e30;
    for (const Tri& t : m_tris)
        for (const Corner& c : t.c)
            y = std::min(y, c.pos.y);
    return y;
}

static std::string fmt(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.5f", v);
    std::string s(buf);
    // Shortens the number: 1.50000 becomes 1.5 and 2.00000 becomes 2. The point stops the loop, so
    // the zeros of 100 stay. Tiny negative values end as -0 and are written as 0, so both zeros
    // give the same key in obj_text().
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    if (s == "-0")
        s = "0";
    return s;
}

// Positions are divided by scale, which must not be zero; an x of 3 with scale 2 is written as
// 1.5.
std::string ModelMesh::obj_text(const std::string& mtl_name, double scale) const
{
    std::string head = "# noxa model, generated\nmtllib " + mtl_name + "\n";
    std::string vs, vts, vns, fs;
    std::map<std::string, int> vi, ti, ni;
    // Returns the number of a line, adding it on first use. The formatted text is the key, so
    // corners that round to the same digits share one entry. Numbers start at 1, as OBJ requires.
    auto index = [](std::map<std::string, int>& m, std::string& out, const std::string& key, const char* tag) {
        auto it = m.find(key);
        if (it != m.end())
            return it->second;
        int i = int(m.size()) + 1;
        m[key] = i;
        out += tag;
        out += key;
        out += '\n';
        return i;
    };
    // Going through the triangles once per material groups the faces, so each used material needs
    // one usemtl line and unused ones get none.
    for (size_t mi = 0; mi < m_materials.size(); ++mi) {
        bool textured = !m_materials[mi].texture.empty();
        bool any = false;
        for (const Tri& t : m_tris) {
            if (t.material != int(mi))
                continue;
            if (!any) {
                fs += "usemtl " + m_materials[mi].name + "\n";
                any = true;
            }
            fs += "f";
            for (int k = 0; k < 3; ++k) {
                const Corner& c = t.c[k];
                int v = index(vi, vs, fmt(c.pos.x / scale) + " " + fmt(c.pos.y / scale) + " " + fmt(c.pos.z / scale),
                              "v ");
                V3 nn = normalized(c.normal);
                int n = index(ni, vns, fmt(nn.x) + " " + fmt(nn.y) + " " + fmt(nn.z), "vn ");
                fs += " " + std::to_string(v) + "/";
                // Without a texture the middle field stays empty, giving the v//vn form and no vt
                // lines.
                if (textured)
                    fs += std::to_string(index(ti, vts, fmt(c.u) + " " + fmt(c.v), "vt "));
                fs += "/" + std::to_string(n);
            }
            fs += "\n";
        }
    }
    return head + vs + vts + vns + fs;
}

std::string ModelMesh::mtl_text() const
{
    std::string s = "# noxa materials, generated\n";
    // Lists every material, even one without faces, in the order of definition.
    for (const MeshMaterial& m : m_materials) {
        s += "newmtl " + m.name + "\n";
        s += "Kd " + fmt(m.r) + " " + fmt(m.g) + " " + fmt(m.b) + "\n";
        if (!m.texture.empty())
            s += "map_Kd " + m.texture + "\n";
        s += "\n";
    }
    return s;
}

}  // namespace models
