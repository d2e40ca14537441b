// Counter items of the burger place and the pizza kitchen: origin at the
// bottom centre, sized in world units for the counter shelves and the hand.
#include "content/common/content.h"
#include "content/models/builders.h"

#include <cmath>

namespace models {

namespace {

// Fixed scatter of toppings and seeds: the same on every run.
struct Scatter {
    // The seed alone fixes the sequence, so adding or removing a draw moves everything placed
    // after it.
    content::ContentRng rng;
    explicit Scatter(uint64_t seed) : rng(seed) {}
    double next() { return rng.frac(); }
};

// Fills y to y + 0.4; burger() adds the same 0.4 to its stack height.
void bun_bottom(ModelMesh& m, double y, double r)
{
    m.use("bun", 0.85, 0.6, 0.3, "burger.png");
    m.lathe({{0, y}, {r * 0.92, y}, {r, y + 0.15}, {r, y + 0.4}, {0, y + 0.4}}, 20, true);
}

void bun_top(ModelMesh& m, double y, double r, bool seeds)
{
    m.use("bun", 0.85, 0.6, 0.3, "burger.png");
    std::vector<P2> p = {{0, y}, {r, y}};
    for (int i = 1; i <= 6; ++i) {
        double a = M_PI / 2 * i / 6;
        // The last point takes radius 0 outright, because the cosine of a quarter turn is not
        // exactly 0 in floating point and would leave a tiny hole at the top. The dome peaks at y
        // + 1.0, which the hat in burger() relies on.
        p.push_back({i == 6 ? 0 : r * std::cos(a), y + 0.1 + 0.9 * std::sin(a)});
    }
    m.lathe(p, 20, true);
    if (seeds) {
        m.use("seed", 0.95, 0.9, 0.7);
        Scatter sc(7);
        for (int i = 0; i < 14; ++i) {
            double a = sc.next() * 2 * M_PI, d = sc.next() * r * 0.7;
            // Places the seed on the dome's own curve: for r = 1.2 and d = 0.6 that is 0.1 + 0.9 *
            // 0.866 = 0.88 above y. Limiting d to 70 percent of the radius keeps seeds off the
            // steep rim.
            double h = y + 0.1 + 0.9 * std::sqrt(std::max(0.0, 1 - (d / r) * (d / r)));
            m.push(Xform::translate(V3(d * std::cos(a), h, d * std::sin(a))) * Xform::rotate_y(a));
            m.ellipsoid(V3(0, 0, 0), V3(0.1, 0.04, 0.05), 4, 3);
            m.pop();
        }
    }
}

// Fills y to y + h. The caller must add h itself before placing the next layer.
void layer(ModelMesh& m, const char* mat, double r, double g, double b, double y, double rad, double h, bool wavy)
{
    m.use(mat, r, g, b);
    if (!wavy) {
        m.lathe({{0, y}, {rad, y}, {rad * 1.02, y + h * 0.5}, {rad, y + h}, {0, y + h}}, 20, true);
        return;
    }
    std::vector<P2> outline;
    for (int i = 0; i < 24; ++i) {
        double a = 2 * M_PI * i / 24;
        // Six waves of 8 percent over 24 points give four points per wave, which land exactly on
        // the crests, troughs and zero crossings.
        double rr = rad * (1 + 0.08 * std::sin(a * 6));
        outline.push_back({rr * std::cos(a), rr * std::sin(a)});
    }
    // The outline is drawn in x and y and extruded along z, so this turn lays it flat with its
    // thickness going up from y.
    m.push(Xform::translate(V3(0, y, 0)) * Xform::rotate_x(-M_PI / 2));
    m.extrude(outline, 0, h);
    m.pop();
}

// Here rad is half the side of a square. With 1.02 the corners reach 1.44, past the patty's 1.25,
// so they stick out.
void cheese(ModelMesh& m, double y, double rad)
{
    m.use("cheese", 1.0, 0.8, 0.15);
    m.push(Xform::translate(V3(0, y, 0)) * Xform::rotate_y(0.4));
    m.box(V3(-rad, 0, -rad), V3(rad, 0.1, rad));
    m.pop();
}

// Builds upwards with y as the current top of the stack, so each layer is followed by its own
// height. Kind 0 reaches 0.4 + 0.35 + 0.1 + 0.15 + 0.1 = 1.1 before the top bun. A kind outside 0
// to 3 gives one patty with cheese between seeded buns.
void burger(ModelMesh& m, int kind)
{
    double r = 1.2;
    double y = 0;
    bun_bottom(m, y, r);
    y += 0.4;
    if (kind == 1) {
        layer(m, "lettuce", 0.3, 0.75, 0.2, y, r * 1.08, 0.12, true);
        y += 0.12;
    }
    int patties = kind == 2 ? 2 : 1;
    for (int i = 0; i < patties; ++i) {
        layer(m, "patty", 0.35, 0.2, 0.1, y, r * 1.02, 0.35, false);
        y += 0.35;
        // Kind 3 has no cheese, and kind 2 gets a slice on each of its two patties.
        if (kind != 3) {
            cheese(m, y, r * 0.85);
            y += 0.1;
        }
    }
    if (kind == 0 || kind == 3) {
        layer(m, "tomato", 0.9, 0.15, 0.1, y, r * 0.85, 0.15, false);
        y += 0.15;
        layer(m, "lettuce", 0.3, 0.75, 0.2, y, r * 1.08, 0.1, true);
        y += 0.1;
    }
    if (kind == 3) {
        layer(m, "onion", 0.85, 0.75, 0.85, y, r * 0.9, 0.08, false);
        y += 0.08;
    }
    bun_top(m, y, r, kind != 2);
    if (kind == 0) {
        // The fedora burger wears its hat.
        m.use("hat", 0.2, 0.18, 0.16);
        double top = y + 1.0;
        m.lathe({{0, top}, {1.3, top}, {1.4, top + 0.12}, {0.75, top + 0.15}, {0.7, top + 0.7}, {0.4, top + 0.85},
                 {0, top + 0.8}},
                18, false);
        m.use("hatband", 0.6, 0.1, 0.1);
        m.band(0.6, 0.78, 0.76, top + 0.15, top + 0.35, 18);
    }
}

void tray(ModelMesh& m)
{
    m.use("tray", 0.75, 0.15, 0.1);
    m.bevel_box(V3(-3.5, 0, -2.5), V3(3.5, 0.2, 2.5), 0.08);
    m.box(V3(-3.6, 0, -2.6), V3(3.6, 0.5, -2.4));
    m.box(V3(-3.6, 0, 2.4), V3(3.6, 0.5, 2.6));
    // The short rims stop at 2.4, where the long ones begin, so the corners don't overlap.
    m.box(V3(-3.6, 0, -2.4), V3(-3.4, 0.5, 2.4));
    m.box(V3(3.4, 0, -2.4), V3(3.6, 0.5, 2.4));
    m.use("paper", 0.95, 0.92, 0.85, "fries.png");
    // Raised 0.01 above the tray's surface at 0.2 so the two don't flicker through each other.
    m.flat_quad(V3(-2.8, 0.21, 1.8), V3(2.8, 0.21, 1.8), V3(2.8, 0.21, -1.8), V3(-2.8, 0.21, -1.8), true);
}

void cup(ModelMesh& m)
{
    m.use("cup", 0.9, 0.15, 0.1);
    m.lathe({{0, 0}, {0.55, 0}, {0.72, 2.2}, {0.76, 2.25}}, 16, false);
    m.use("stripe", 1, 1, 1);
    // The radii 0.67 and 0.7 lie just outside the wall, which is about 0.65 and 0.67 at these
    // heights.
    m.band(0.6, 0.67, 0.7, 1.3, 1.6, 16);
    m.use("lid", 0.95, 0.95, 0.95);
    // Starts at the cup's last profile point, so rim and lid meet without a gap. The straw starts
    // at 2.3, under the lid's top at 2.45, and seems to pass through it.
    m.lathe({{0.76, 2.25}, {0.78, 2.35}, {0.6, 2.45}, {0, 2.45}}, 16, false);
    m.use("straw", 0.2, 0.7, 0.3);
    m.push(Xform::translate(V3(0.15, 2.3, 0)) * Xform::rotate_z(-0.15));
    m.cylinder(0.06, 0.06, 0, 1.3, 6);
    m.pop();
}

void fries_box(ModelMesh& m, bool pile)
{
    Scatter sc(pile ? 99 : 31);
    if (!pile) {
        m.use("box", 0.85, 0.1, 0.1);
        std::vector<P2> side = {{-0.7, 0}, {0.7, 0}, {0.9, 1.8}, {0.6, 1.5}, {0, 1.65}, {-0.6, 1.5}, {-0.9, 1.8}};
        m.extrude(side, -0.35, 0.35);
        m.use("logo", 1, 0.85, 0.1);
        m.box(V3(-0.3, 0.5, 0.35), V3(0.3, 1.0, 0.37));
    } else {
        m.use("basket", 0.3, 0.3, 0.32, "metal.png");
        // The profile climbs the outside, crosses the rim and returns down the inside, which gives
        // the basket a wall thickness.
        m.lathe({{0, 0}, {2.5, 0}, {3, 1.2}, {2.8, 1.2}, {2.3, 0.2}, {0, 0.2}}, 20, false);
        m.push(Xform::translate(V3(-3, 0.7, 0)) * Xform::rotate_z(M_PI / 2));
        m.use("handle", 0.1, 0.1, 0.1);
        m.cylinder(0.15, 0.15, 0, 3, 8);
        m.pop();
    }
    m.use("fries", 0.95, 0.8, 0.35, "fries.png");
    int count = pile ? 40 : 14;
    for (int i = 0; i < count; ++i) {
        double x, z, y, len = 1.2 + sc.next() * 0.6;
        if (pile) {
            // The square root spreads the fries evenly by area; a plain draw would crowd them in
            // the middle.
            double a = sc.next() * 2 * M_PI, d = std::sqrt(sc.next()) * 1.7;
            // Heaps the pile: the base height is 1.02 in the centre and falls to 0.34 at d = 1.7.
            x = d * std::cos(a), z = d * std::sin(a), y = 0.3 + (1.8 - d) * 0.4 + sc.next() * 0.2;
        } else {
            x = (sc.next() - 0.5) * 1.2, z = (sc.next() - 0.5) * 0.5, y = 0.8 + sc.next() * 0.4;
        }
        m.push(Xform::translate(V3(x, y, z)) * Xform::rotate_y(sc.next() * 3) *
               Xform::rotate_z(pile ? M_PI / 2 + (sc.next() - 0.5) * 0.6 : (sc.next() - 0.5) * 0.5));
        // Fries in the pile turn about their middle and lie nearly flat. Those in the box turn
        // about their foot, so a tilt moves the tips and not the ends inside the box.
        m.box(V3(-0.08, pile ? -len / 2 : 0, -0.08), V3(0.08, pile ? len / 2 : len, 0.08));
        m.pop();
    }
}

void tap(ModelMesh& m)
{
    m.use("steel", 0.75, 0.75, 0.78, "metal.png");
    m.bevel_box(V3(-1, 0, -1.2), V3(1, 0.3, 1), 0.08);
    m.bevel_box(V3(-0.6, 0.3, -1.2), V3(0.6, 4.5, -0.4), 0.15);
    m.bevel_box(V3(-0.7, 3.6, -1.2), V3(0.7, 4.4, 0.6), 0.15);
    m.use("nozzle", 0.2, 0.2, 0.2);
    m.cylinder(0.2, 0.15, 3.1, 3.6, 10);
    m.push(Xform::translate(V3(0, 3.4, 0)));
    m.cylinder(0.2, 0.15, -0.3, 0.2, 10);
    m.pop();
    m.use("label", 0.1, 0.4, 0.9);
    m.box(V3(-0.5, 3.75, 0.6), V3(0.5, 4.25, 0.62));
    m.use("lever", 0.1, 0.1, 0.1);
    // The lever's pivot is on top of the head at 4.4, and the knob shares the transform so it
    // stays on the tip.
    m.push(Xform::translate(V3(0, 4.4, 0.1)) * Xform::rotate_x(-0.3));
    m.cylinder(0.1, 0.12, 0, 1.2, 8);
    m.ellipsoid(V3(0, 1.25, 0), V3(0.2, 0.2, 0.2), 8, 5);
    m.pop();
    m.use("grid", 0.2, 0.2, 0.22);
    m.box(V3(-0.8, 0.3, -0.3), V3(0.8, 0.35, 0.8));
}

// Any kind other than 0, 1 or 2 gets pepperoni. A slice is a 45 degree wedge centred on +x, cut
// from the same profile as the whole pizza.
void pizza(ModelMesh& m, int kind, bool slice)
{
    const double R = 3.2;
    double a0 = 0, a1 = 2 * M_PI;
    if (slice)
        a0 = -M_PI / 8, a1 = M_PI / 8;
    int seg = slice ? 6 : 28;
    // Base with crust ring, built as a sector fan so the slice shares the code.
    m.use("dough", 0.85, 0.65, 0.35);
    // Runs from the centre of the underside out around the crust and back in to the topping. Its
    // last point must equal rt and yt below, or a gap opens between crust and topping.
    std::vector<P2> prof = {{0, 0}, {R, 0}, {R + 0.15, 0.25}, {R, 0.45}, {R - 0.35, 0.3}};
    for (int j = 0; j < seg; ++j) {
        double b0 = a0 + (a1 - a0) * j / seg, b1 = a0 + (a1 - a0) * (j + 1) / seg;
        for (size_t i = 0; i + 1 < prof.size(); ++i) {
            auto pt = [&](size_t k, double a) { return V3(prof[k].x * std::cos(a), prof[k].y, -prof[k].x * std::sin(a)); };
            V3 p0 = pt(i, b0), p1 = pt(i, b1), p2 = pt(i + 1, b1), p3 = pt(i + 1, b0);
            // The first profile point is on the axis, so p0 and p1 coincide and a triangle is
            // enough.
            if (i == 0)
                m.flat_tri(p0, p2, p3);
            else
                m.flat_quad(p0, p1, p2, p3);
        }
    }
    m.use("pizza", 1, 0.8, 0.4, "pizza.png");
    double rt = R - 0.35, yt = 0.3;
    for (int j = 0; j < seg; ++j) {
        double b0 = a0 + (a1 - a0) * j / seg, b1 = a0 + (a1 - a0) * (j + 1) / seg;
        V3 n(0, 1, 0);
        // The texture is projected straight down with its centre at 0.5, 0.5. At the edge, r / R
        // is 0.89, so u reaches 0.945, and a slice shows its own wedge of the same picture.
        auto c = [&](double r, double a) {
            return Corner{V3(r * std::cos(a), yt, -r * std::sin(a)), n, 0.5 + 0.5 * r / R * std::cos(a),
                          0.5 + 0.5 * r / R * std::sin(a)};
        };
        m.tri(c(0, 0), c(rt, b0), c(rt, b1));
    }
    if (slice) {
        // Cut faces of the slice.
        m.use("dough");
        for (int side = 0; side < 2; ++side) {
            double a = side ? a1 : a0;
            V3 o(0, 0, 0), e(R * std::cos(a), 0, -R * std::sin(a)), et(rt * std::cos(a), yt, -rt * std::sin(a));
            V3 top(0, yt, 0);
            double mid = (a0 + a1) / 2;
            // A point within the wedge that tells outward_quad which side is the inside, so both
            // cut faces can use the same corner order.
            V3 inside(R * 0.5 * std::cos(mid), 0.15, -R * 0.5 * std::sin(mid));
            m.outward_quad(o, e, et, top, inside);
            auto at = [&](P2 p) { return V3(p.x * std::cos(a), p.y, -p.x * std::sin(a)); };
            // Closes the crust's end. This quad shares the edge from the base to the topping with
            // the one before it.
            m.outward_quad(at(prof[1]), at(prof[2]), at(prof[3]), at(prof[4]), inside);
        }
    }
    // One seed per kind, so a given pizza looks the same each time it is built.
    Scatter sc(uint64_t(kind * 77 + 5));
    int count = slice ? 3 : 12;
    for (int i = 0; i < count; ++i) {
        // Sunflower spiral with a little jitter: even cover, no clumps.
        double a = slice ? a0 + (a1 - a0) * (i + 0.5) / count : i * 2.39996 + sc.next() * 0.5;
        // A slice gets its three toppings at 0.9, 1.6 and 2.3. On a whole pizza the square root
        // evens out the cover, from about 0.44 to 2.1 with 0.15 of jitter, which keeps the centres
        // well inside the rim at 2.85.
        double d = slice ? 0.9 + i * 0.7 : std::sqrt((i + 0.5) / count) * (rt - 0.7) + (sc.next() - 0.5) * 0.3;
        V3 p(d * std::cos(a), yt, -d * std::sin(a));
        m.push(Xform::translate(p) * Xform::rotate_y(sc.next() * 6.28));
        switch (kind) {
        case 0:   // fish
            m.use("fish", 0.6, 0.65, 0.7);
            m.ellipsoid(V3(0, 0.05, 0), V3(0.55, 0.12, 0.2), 8, 4);
            m.use("fin", 0.45, 0.5, 0.55);
            m.ellipsoid(V3(0.68, 0.07, 0), V3(0.2, 0.04, 0.24), 6, 3);
            break;
        case 1:   // mushroom
            m.use("shroom", 0.85, 0.78, 0.65);
            // Stands the outline's depth upright: the extrusion from -0.1 to 0 ends up lying from
            // 0 to 0.1 above the topping.
            m.push(Xform::rotate_x(M_PI / 2));
            m.extrude({{-0.15, -0.3}, {0.15, -0.3}, {0.15, 0}, {0.4, 0.05}, {0.45, 0.25}, {0.25, 0.4}, {0, 0.45},
                       {-0.25, 0.4}, {-0.45, 0.25}, {-0.4, 0.05}, {-0.15, 0}},
                      -0.1, 0.0);
            m.pop();
            break;
        case 2:   // spider eye
            m.use("eye", 0.95, 0.92, 0.88);
            m.ellipsoid(V3(0, 0.18, 0), V3(0.3, 0.25, 0.3), 8, 5);
            m.use("pupil", 0.6, 0.05, 0.05);
            // The pupil tops out at 0.46 and the eyeball at 0.43, so it shows as a small raised
            // spot.
            m.ellipsoid(V3(0, 0.38, 0), V3(0.13, 0.08, 0.13), 6, 3);
            break;
        default:   // pepperoni
            m.use("pepperoni", 0.75, 0.15, 0.1);
            m.cylinder(0.42, 0.42, 0, 0.08, 12);
            break;
        }
        m.pop();
    }
}

void mug(ModelMesh& m)
{
    m.use("mug", 0.95, 0.95, 0.92);
    m.lathe({{0, 0}, {0.6, 0}, {0.65, 0.1}, {0.65, 1.4}, {0.58, 1.4}, {0.58, 0.2}, {0, 0.2}}, 16, false);
    m.use("coffee", 0.25, 0.13, 0.05);
    // The surface has the inner wall's radius of 0.58 and lies 0.2 below the rim.
    m.lathe({{0.58, 1.2}, {0, 1.2}}, 16, false);
    m.use("mug");
    std::vector<V3> path;
    std::vector<double> radii;
    for (int i = 0; i <= 8; ++i) {
        // A half circle on the +x side. Both ends are at x = 0.6, inside the wall between 0.58 and
        // 0.65, so they don't show.
        double a = -M_PI / 2 + M_PI * i / 8;
        path.push_back(V3(0.6 + 0.4 * std::cos(a), 0.7 + 0.38 * std::sin(a), 0));
        radii.push_back(0.08);
    }
    m.tube(path, radii, 6, false);
}

void coffee_machine(ModelMesh& m)
{
    m.use("body", 0.15, 0.15, 0.17);
    m.bevel_box(V3(-2.5, 0, -3), V3(2.5, 0.8, 2), 0.15);
    m.bevel_box(V3(-2.5, 0.8, -3), V3(2.5, 8, -1.2), 0.2);
    m.bevel_box(V3(-2.5, 6.2, -3), V3(2.5, 8, 2), 0.25);
    m.use("plate", 0.4, 0.4, 0.42, "metal.png");
    m.cylinder(1.4, 1.4, 0.8, 0.9, 20);
    m.use("glass", 0.6, 0.7, 0.75);
    // Puts the pot's origin on top of the plate at 0.9. The coffee and the handle are given in
    // this frame too, so the pop has to come after them.
    m.push(Xform::translate(V3(0, 0.9, 0.2)));
    m.lathe({{0, 0}, {1.1, 0}, {1.3, 0.8}, {1.2, 2.2}, {0.8, 3.1}, {0.85, 3.3}, {0, 3.35}}, 16, false);
    m.use("coffee", 0.25, 0.13, 0.05);
    m.lathe({{0, 0.02}, {1.12, 0.02}, {1.3, 0.8}, {1.24, 1.4}, {0, 1.4}}, 16, true);
    m.use("handle", 0.1, 0.1, 0.1);
    m.box(V3(1.2, 1.0, -0.15), V3(1.9, 2.6, 0.15));
    m.pop();
    m.use("switch", 0.9, 0.15, 0.1);
    m.box(V3(1.6, 0.3, 2.0), V3(2.1, 0.6, 2.05));
    m.use("label", 0.8, 0.7, 0.5);
    m.box(V3(-1.8, 6.7, 2.0), V3(1.8, 7.5, 2.05));
}

}  // namespace

// Returns false and leaves the mesh alone for an unknown name, so a caller can try another
// builder.
bool build_food(const std::string& name, ModelMesh& m)
{
    if (name.compare(0, 6, "burger") == 0 && name.size() == 11)
        burger(m, name[6] - '1');
    else if (name == "tray.obj")
        tray(m);
    else if (name == "cup.obj")
        cup(m);
    else if (name == "fries.obj")
        fries_box(m, false);
    else if (name == "friespile.obj")
        fries_box(m, true);
    else if (name == "tap.obj")
        tap(m);
    else if (name == "fishpizza.obj")
        pizza(m, 0, false);
    else if (name == "shroompizza.obj")
        pizza(m, 1, false);
    else if (name == "spidereyepizza.obj")
        pizza(m, 2, false);
    else if (name == "pepperonipizza.obj")
        pizza(m, 3, false);
    else if (name == "slice.obj")
        pizza(m, 3, true);
    else if (name == "coffee.obj")
        mug(m);
    else if (name == "kahvi.obj")
        coffee_machine(m);
    else
        return false;
    return true;
}

}  // namespace models
