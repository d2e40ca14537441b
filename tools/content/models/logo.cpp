// The menu's 3D title: the word NOXA in bevelled block letters facing +z.
#include "content/models/builders.h"

#include <cmath>

namespace models {

namespace {

// The shoelace sum comes out positive for a counter-clockwise loop and negative for a clockwise
// one; block() relies on that sign.
double signed_area(const std::vector<P2>& p)
{
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const P2 &u = p[i], &v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5;
}

// Moves every edge of a counter-clockwise polygon inwards by d (mitred).
std::vector<P2> inset(const std::vector<P2>& p, double d)
{
    size_t n = p.size();
    std::vector<P2> out(n);
    for (size_t i = 0; i < n; ++i) {
        P2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
        // Turns the edge direction a quarter to the left, which points into a counter-clockwise
        // loop. Neighbouring points must differ, because the edge length is a divisor.
        auto in_normal = [](P2 u, P2 v) {
            double dx = v.x - u.x, dy = v.y - u.y, l = std::hypot(dx, dy);
            return P2{-dy / l, dx / l};
        };
        P2 n1 = in_normal(a, b), n2 = in_normal(b, c);
        // Dividing by k puts the corner where the two moved edges meet. At corner (0, 0) of a
        // square the normals are (1, 0) and (0, 1), so k is 1 and the point moves to (d, d).
        double k = 1 + n1.x * n2.x + n1.y * n2.y;
        out[i] = {b.x + d * (n1.x + n2.x) / k, b.y + d * (n1.y + n2.y) / k};
    }
    return out;
}

// Strip of quads between two closed loops of equal length.
void strip(ModelMesh& m, const std::vector<P2>& a, double za, const std::vector<P2>& b, double zb)
{
    size_t n = a.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        // With za below zb, a counter-clockwise loop gives faces that look outwards and a reversed
        // loop gives faces that look inwards.
        m.flat_quad(V3(a[i].x, a[i].y, za), V3(a[j].x, a[j].y, za), V3(b[j].x, b[j].y, zb), V3(b[i].x, b[i].y, zb));
    }
}

const double DEPTH = 3.0, BEVEL = 0.5;

// Convex block with a bevelled front edge.
void block(ModelMesh& m, std::vector<P2> p)
{
    // inset() and strip() both count on counter-clockwise order, so a clockwise outline is turned
    // round first.
    if (signed_area(p) < 0)
        p.assign(p.rbegin(), p.rend());
    std::vector<P2> in = inset(p, BEVEL);
    m.use("side");
    strip(m, p, -DEPTH, p, 0);
    m.polygon(p, -DEPTH, false);
    m.use("bevel");
    strip(m, p, 0, in, BEVEL);
    m.use("face");
    m.polygon(in, BEVEL, true);
}

// Ring between an outer and an inner loop (both counter-clockwise, same count).
void ring(ModelMesh& m, std::vector<P2> outer, std::vector<P2> hole)
{
    // The negative distance widens the hole by BEVEL, so the front face narrows from both sides.
    std::vector<P2> oin = inset(outer, BEVEL), hout = inset(hole, -BEVEL);
    std::vector<P2> hole_rev(hole.rbegin(), hole.rend()), hout_rev(hout.rbegin(), hout.rend());
    m.use("side");
    strip(m, outer, -DEPTH, outer, 0);
    strip(m, hole_rev, -DEPTH, hole_rev, 0);
    strip(m, hole, -DEPTH, outer, -DEPTH);   // back: faces -z
    m.use("bevel");
    strip(m, outer, 0, oin, BEVEL);
    strip(m, hole_rev, 0, hout_rev, BEVEL);
    m.use("face");
    strip(m, oin, BEVEL, hout, BEVEL);
}

std::vector<P2> chamfered(double x0, double y0, double x1, double y1, double c)
{
    return {{x0 + c, y0}, {x1 - c, y0}, {x1, y0 + c}, {x1, y1 - c}, {x1 - c, y1}, {x0 + c, y1}, {x0, y1 - c},
            {x0, y0 + c}};
}

}  // namespace

void build_logo(ModelMesh& m)
{
    // The colours have to be set before any letter is drawn, since block() and ring() select
    // materials by name alone and that throws for an unknown name.
    m.use("face", 1.0, 0.55, 0.08);
    m.use("bevel", 1.0, 0.85, 0.45);
    m.use("side", 0.55, 0.55, 0.6, "metal.png");
    const double H = 14, W = 11.5, S = 3.4, GAP = 2.2;
    // Four letters and three gaps are 52.6 wide, so x starts at -26.3; the pushed translation then
    // moves the word 2 to the right.
    double x = -(4 * W + 3 * GAP) / 2;
    double y = -1;
    m.push(Xform::translate(V3(2, y, 0)));
    // N
    block(m, {{x, 0}, {x + S, 0}, {x + S, H}, {x, H}});
    block(m, {{x + W - S, 0}, {x + W, 0}, {x + W, H}, {x + W - S, H}});
    block(m, {{x + W - S, 0}, {x + W, 0}, {x + S, H}, {x, H}});
    x += W + GAP;
    // O
    ring(m, chamfered(x, 0, x + W, H, 3.2), chamfered(x + S, S, x + W - S, H - S, 1.2));
    x += W + GAP;
    // X
    block(m, {{x, 0}, {x + S, 0}, {x + W, H}, {x + W - S, H}});
    block(m, {{x + W - S, 0}, {x + W, 0}, {x + S, H}, {x, H}});
    x += W + GAP;
    // A
    double mid = x + W / 2;
    // The legs overlap by 1.2 at the top, from mid - 0.6 to mid + 0.6.
    block(m, {{x, 0}, {x + S, 0}, {mid + 0.6, H}, {mid - S / 2 - 0.4, H}});
    block(m, {{x + W - S, 0}, {x + W, 0}, {mid + S / 2 + 0.4, H}, {mid - 0.6, H}});
    block(m, {{x + 2.2, 3.4}, {x + W - 2.2, 3.4}, {x + W - 2.9, 6.0}, {x + 2.9, 6.0}});
    m.pop();
}

}  // namespace models
