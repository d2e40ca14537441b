// Desk machines, lamps, speakers, furniture, old computers, tools and the
// sauna gear. Desk things stand with their origin on the table top and face
// +z, where the visitor sits; hand-held tools point along -z.
#include "content/common/content.h"
#include "content/models/builders.h"

#include <cmath>
#include <stdexcept>

namespace models {

// Adds the quad with whatever material is selected, so callers choose the screen material first. A
// positive tilt leans the top edge back, away from the visitor, around the quad's own centre.
void add_screen_quad(ModelMesh& m, V3 center, double w, double h, double tilt)
{
    m.push(Xform::translate(center) * Xform::rotate_x(-tilt));
    V3 n(0, 0, 1);
    // The corners run counter-clockwise seen from +z, with v = 0 along the bottom edge, so the
    // picture stands upright.
    m.quad({V3(-w / 2, -h / 2, 0), n, 0, 0}, {V3(w / 2, -h / 2, 0), n, 1, 0}, {V3(w / 2, h / 2, 0), n, 1, 1},
           {V3(-w / 2, h / 2, 0), n, 0, 1});
    m.pop();
}

namespace {

// Keyboard slab in front of a machine: a body and a key field on top.
void keyboard(ModelMesh& m, V3 center, double w, double d, const char* body, double r, double g, double b)
{
    // The body name may belong to a material the caller already made; use then selects it again,
    // and the slab shares it with the rest of the machine.
    m.use(body, r, g, b);
    m.bevel_box(center + V3(-w / 2, 0, -d / 2), center + V3(w / 2, 0.45, d / 2), 0.12);
    m.use("keys", 0.8, 0.8, 0.8, "keyboard.png");
    V3 n(0, 1, 0);
    double kw = w * 0.92, kd = d * 0.8;
    // The key field floats 0.01 above the 0.45 high slab so the two surfaces do not fight for
    // depth. v = 1 lies at the far edge, which puts the picture's top row away from the visitor.
    m.quad({center + V3(-kw / 2, 0.46, kd / 2), n, 0, 0}, {center + V3(kw / 2, 0.46, kd / 2), n, 1, 0},
           {center + V3(kw / 2, 0.46, -kd / 2), n, 1, 1}, {center + V3(-kw / 2, 0.46, -kd / 2), n, 0, 1});
}

void mouse(ModelMesh& m, V3 at, double r, double g, double b)
{
    // The centre is raised by the vertical radius, 0.3, so the mouse just touches the table at the
    // height of `at`.
    m.use("mouse", r, g, b);
    m.ellipsoid(at + V3(0, 0.3, 0), V3(0.45, 0.3, 0.7), 8, 5);
}

// Thin flat-screen panel: bezel box with the screen on its front.
void flat_panel(ModelMesh& m, V3 center, double w, double h, double depth, double bezel, double tilt,
                const char* body, double r, double g, double b)
{
    // center is the middle of the front face; the body extends from there to -z, and the tilt
    // turns around that point.
    m.push(Xform::translate(center) * Xform::rotate_x(-tilt));
    m.use(body, r, g, b);
    m.bevel_box(V3(-w / 2, -h / 2, -depth), V3(w / 2, h / 2, 0), 0.15);
    // A smaller bulge behind the panel. It reaches 0.01 into the panel's back so no gap opens
    // between the boxes.
    m.bevel_box(V3(-w * 0.3, -h * 0.3, -depth - 0.5), V3(w * 0.3, h * 0.3, -depth + 0.01), 0.2);
    m.use("Screen", 1, 1, 1, "off.png");
    // The screen is shifted up to leave a wider strip below: one bezel at the top and 1.6 at the
    // bottom. With h 7.8 and bezel 0.35 it is 6.89 high with 0.56 under it. Its tilt is 0 because
    // the pushed transform already leans the panel.
    add_screen_quad(m, V3(0, bezel * 0.3, 0.02), w - 2 * bezel, h - 2 * bezel - bezel * 0.6, 0);
    m.pop();
}

// Cathode-ray monitor: a front box and a tapering back, screen facing +z.
void crt(ModelMesh& m, V3 base, double w, double h, double d, const char* body, double r, double g, double b)
{
    // base is the bottom centre of the front face, and everything else extends behind it. The LED
    // material is left selected at the end, so callers must select their own before adding more
    // faces.
    m.use(body, r, g, b);
    m.bevel_box(base + V3(-w / 2, 0, -d * 0.45), base + V3(w / 2, h, 0), 0.3);
    // Tapered tube housing behind the front.
    double bw = w * 0.6, bh = h * 0.6, by = base.y + h * 0.45;
    // f0 and f1 are opposite corners of the housing where it meets the front box, set in by 0.45
    // to stay clear of the 0.3 bevel. k0 and k1 are the smaller rear corners.
    V3 f0 = base + V3(-w / 2 + 0.45, 0.45, -d * 0.45), f1 = base + V3(w / 2 - 0.45, h - 0.45, -d * 0.45);
    V3 k0(base.x - bw / 2, by - bh / 2, base.z - d), k1(base.x + bw / 2, by + bh / 2, base.z - d);
    // A point within the housing. outward_quad turns each wall away from it, so the corner order
    // below need only go round the quad, in either direction.
    V3 inside = base + V3(0, h * 0.45, -d * 0.6);
    m.outward_quad(V3(f0.x, f1.y, f0.z), V3(f1.x, f1.y, f0.z), V3(k1.x, k1.y, k0.z), V3(k0.x, k1.y, k0.z), inside);
    m.outward_quad(V3(f1.x, f0.y, f0.z), V3(f0.x, f0.y, f0.z), V3(k0.x, k0.y, k0.z), V3(k1.x, k0.y, k0.z), inside);
    m.outward_quad(V3(f1.x, f1.y, f0.z), V3(f1.x, f0.y, f0.z), V3(k1.x, k0.y, k0.z), V3(k1.x, k1.y, k0.z), inside);
    m.outward_quad(V3(f0.x, f0.y, f0.z), V3(f0.x, f1.y, f0.z), V3(k0.x, k1.y, k0.z), V3(k0.x, k0.y, k0.z), inside);
    // Closes the rear. The front end stays open because it lies against the back of the front box.
    m.outward_quad(V3(k0.x, k0.y, k0.z), V3(k0.x, k1.y, k0.z), V3(k1.x, k1.y, k0.z), V3(k1.x, k0.y, k0.z), inside);
    // Recessed glass.
    m.use("Screen", 1, 1, 1, "off.png");
    // The glass covers 0.19 to 0.89 of the height, which leaves a strip below it for the LED at
    // 0.06 to 0.1.
    add_screen_quad(m, base + V3(0, h * 0.54, 0.01), w * 0.78, h * 0.7, 0);
    m.use("led", 0.2, 0.9, 0.3);
    m.box(base + V3(w * 0.38, h * 0.06, 0), base + V3(w * 0.44, h * 0.1, 0.08));
}

// Builds both laptops: dark picks a larger, darker body and puts stickers on the lid where the
// light one has a glowing disc.
void laptop(ModelMesh& m, bool dark)
{
    double r = dark ? 0.12 : 0.72, g = dark ? 0.12 : 0.74, b = dark ? 0.14 : 0.78;
    double w = dark ? 10.5 : 9.5, d = dark ? 7 : 6.5;
    // Pulled towards the visitor so the palm rest is under the hands.
    m.push(Xform::translate(V3(0, 0, 1.5)));
    m.use("body", r, g, b);
    m.bevel_box(V3(-w / 2, 0, -d / 2), V3(w / 2, 0.55, d / 2), 0.2);
    m.use("keys", 0.8, 0.8, 0.8, "keyboard.png");
    V3 n(0, 1, 0);
    // Just above the deck, whose top is at 0.55.
    double y = 0.56;
    m.quad({V3(-w * 0.43, y, d * 0.02), n, 0, 0}, {V3(w * 0.43, y, d * 0.02), n, 1, 0},
           {V3(w * 0.43, y, -d * 0.42), n, 1, 1}, {V3(-w * 0.43, y, -d * 0.42), n, 0, 1});
    m.use("touchpad", r * 0.8, g * 0.8, b * 0.8);
    // Starts at 0.1 d, in front of the key field that ends at 0.02 d, and rises a little above the
    // deck.
    m.box(V3(-1.3, 0.5, d * 0.1), V3(1.3, 0.57, d * 0.42));
    // The lid hinges at the back edge and leans back 15 degrees.
    double tilt = 0.26, lh = d * 1.0;
    // The hinge lies 0.1 below the deck's top, so the lid's lower edge is sunk into the body and
    // shows no gap when leaning. Inside this transform z = 0 is the screen side.
    m.push(Xform::translate(V3(0, 0.45, -d / 2 + 0.15)) * Xform::rotate_x(-tilt));
    // Selects the body material again, since the keys and touchpad changed it.
    m.use("body");
    m.bevel_box(V3(-w / 2, 0, -0.35), V3(w / 2, lh, 0), 0.15);
    m.use("Screen", 1, 1, 1, "off.png");
    add_screen_quad(m, V3(0, lh * 0.52, 0.01), w * 0.88, lh * 0.84, 0);
    if (dark) {
        m.use("sticker", 0.9, 0.3, 0.1);
        // The half turn puts what follows on the lid's outer side: local z 0.36 becomes -0.36,
        // just beyond the back face at -0.35. It also mirrors x, so -1.5 to -0.2 ends up at 0.2 to
        // 1.5.
        m.push(Xform::rotate_y(M_PI));
        m.box(V3(-1.5, lh * 0.6, 0.36), V3(-0.2, lh * 0.8, 0.4));
        m.use("sticker2", 0.2, 0.6, 0.95);
        m.box(V3(0.8, lh * 0.3, 0.36), V3(2.4, lh * 0.5, 0.4));
        m.pop();
    } else {
        m.use("logo_glow", 0.95, 0.95, 1);
        m.push(Xform::rotate_y(M_PI));
        // Cylinders grow along y, so a quarter turn points this one at local +z, which after the
        // half turn is outwards from the lid. Both transforms have to be popped.
        m.push(Xform::translate(V3(0, lh * 0.55, 0.36)) * Xform::rotate_x(M_PI / 2));
        m.cylinder(0.7, 0.7, 0, 0.05, 12);
        m.pop();
        m.pop();
    }
    m.pop();
    // The lid's transform is gone but the 1.5 forward shift still applies, so the mouse lands at z
    // = 3.
    mouse(m, V3(w / 2 + 1.4, 0, 1.5), 0.15, 0.15, 0.15);
    m.pop();
}

void pc(ModelMesh& m)
{
    // A desktop case lying under a beige tube monitor: 11 units to the top.
    m.use("case", 0.82, 0.8, 0.72);
    m.bevel_box(V3(-5.5, 0, -5.5), V3(5.5, 3, 2.2), 0.2);
    // The picture sits 0.01 in front of the case's front face at z = 2.2, and the final true of
    // flat_quad maps it 0..1 across the quad.
    m.use("front", 0.8, 0.8, 0.8, "case_front.png");
    m.flat_quad(V3(-5.3, 0.2, 2.21), V3(5.3, 0.2, 2.21), V3(5.3, 2.8, 2.21), V3(-5.3, 2.8, 2.21), true);
    m.use("case");
    // A low foot that fills the gap between the case top at 3 and the monitor, whose base is at
    // 3.3.
    m.cylinder(1.6, 1.8, 3, 3.3, 12);
    // The tube's front box is centred on the origin: a lamp can stand on it.
    crt(m, V3(0, 3.3, 1.8), 9.5, 7.7, 8, "case", 0.82, 0.8, 0.72);
    keyboard(m, V3(0, 0, 5.0), 9, 3, "case", 0.82, 0.8, 0.72);
    mouse(m, V3(6.2, 0, 4.8), 0.8, 0.78, 0.7);
}

void pc2(ModelMesh& m)
{
    // Moved left so that its right side, at x = 3.5, clears the tower that starts at 4.2. The
    // keyboard is centred on the same x.
    crt(m, V3(-1, 0, 1.9), 9, 8, 8.5, "plastic", 0.14, 0.14, 0.16);
    m.use("tower", 0.1, 0.1, 0.12);
    m.bevel_box(V3(4.2, 0, -6), V3(7.4, 10, 1.5), 0.25);
    m.use("front", 0.8, 0.8, 0.8, "case_front.png");
    m.flat_quad(V3(4.4, 0.3, 1.51), V3(7.2, 0.3, 1.51), V3(7.2, 9.7, 1.51), V3(4.4, 9.7, 1.51), true);
    m.use("power", 0.2, 0.5, 1.0);
    m.cylinder(0.3, 0.3, 0, 0.08, 10);
    keyboard(m, V3(-1, 0, 5.2), 9, 3, "plastic", 0.14, 0.14, 0.16);
    mouse(m, V3(4.8, 0, 5.0), 0.1, 0.1, 0.1);
}

void monitor(ModelMesh& m)
{
    m.use("stand", 0.25, 0.25, 0.28);
    // Squeezes the round foot into an oval, shallower than it is wide. The pop restores full depth
    // before the neck is added.
    m.push(Xform::scale(V3(1, 1, 0.7)));
    m.cylinder(2.6, 2.4, 0, 0.3, 20);
    m.pop();
    // The neck ends at 4.5 and runs into the bulge behind the panel, whose lower edge is at about
    // 4.2, so the screen does not hang in the air.
    m.bevel_box(V3(-0.6, 0.3, -1.6), V3(0.6, 4.5, -0.8), 0.2);
    flat_panel(m, V3(0, 6.5, -0.6), 13, 7.8, 0.5, 0.35, 0.08, "bezel", 0.08, 0.08, 0.09);
    keyboard(m, V3(0, 0, 4.5), 9.5, 3, "keyboard_body", 0.1, 0.1, 0.11);
    mouse(m, V3(6.3, 0, 4.5), 0.1, 0.1, 0.1);
    m.use("pad", 0.15, 0.2, 0.45);
    m.box(V3(5.2, 0, 3), V3(7.6, 0.05, 6));
}

void monitor2(ModelMesh& m)
{
    // Raised by 0.3 to stand on the round foot added below.
    crt(m, V3(0, 0.3, 1.7), 8.5, 6.7, 7.5, "plastic", 0.9, 0.9, 0.88);
    // Needed because crt leaves its LED material selected; without it the foot would be green.
    m.use("plastic");
    m.push(Xform::scale(V3(1, 1, 0.8)));
    m.cylinder(2.5, 2.7, 0, 0.3, 16);
    m.pop();
    keyboard(m, V3(0, 0, 4.9), 9, 2.8, "plastic", 0.9, 0.9, 0.88);
    mouse(m, V3(5.8, 0, 4.9), 0.9, 0.9, 0.88);
}

void chasis(ModelMesh& m)
{
    // A window-side tower with lit fans beside a flat screen.
    flat_panel(m, V3(-2, 5.8, -0.5), 10.5, 6.6, 0.45, 0.3, 0.05, "bezel", 0.06, 0.06, 0.07);
    m.use("stand", 0.2, 0.2, 0.22);
    m.bevel_box(V3(-4, 0, -3), V3(0, 0.3, 0), 0.1);
    m.bevel_box(V3(-2.5, 0.3, -2), V3(-1.5, 3, -1.2), 0.1);
    keyboard(m, V3(-2, 0, 4), 9, 2.8, "stand", 0.2, 0.2, 0.22);
    // Tower: frame, see-through side and front, glowing fans inside.
    double x0 = 4.5, x1 = 8.5, z0 = -7, z1 = 1.5, h = 10;
    // Floor, roof, back and right wall are solid. The left side and the front are left open here
    // and closed by the panes at the end, so the inside can be seen.
    m.use("frame", 0.12, 0.12, 0.14);
    m.box(V3(x0, 0, z0), V3(x1, 0.5, z1));
    m.box(V3(x0, h - 0.5, z0), V3(x1, h, z1));
    m.box(V3(x0, 0.5, z0), V3(x1, h - 0.5, z0 + 0.3));
    m.box(V3(x1 - 0.3, 0.5, z0 + 0.3), V3(x1, h - 0.5, z1));
    for (int i = 0; i < 2; ++i) {
        double z = i ? z1 - 0.3 : z0 + 0.3;
        m.box(V3(x0, 0.5, z - 0.01 - (i ? 0 : 0)), V3(x0 + 0.3, h - 0.5, z + 0.01));
    }
    m.use("board", 0.1, 0.35, 0.15);
    m.box(V3(x1 - 0.5, 1, z0 + 0.5), V3(x1 - 0.3, h - 1, z1 - 0.5));
    m.use("gpu", 0.15, 0.15, 0.18);
    m.box(V3(x0 + 0.8, 4, z0 + 0.8), V3(x1 - 0.5, 4.8, z1 - 1));
    m.use("Light.002", 0.2, 0.9, 1.0);
    // Three rings stacked at heights 2.2, 5.0 and 7.8, their axes turned from y to z to face the
    // front. They sit at z1 - 0.35, clear of the front pane.
    for (int i = 0; i < 3; ++i) {
        m.push(Xform::translate(V3((x0 + x1) / 2 - 0.2, 2.2 + 2.8 * i, z1 - 0.35)) * Xform::rotate_x(M_PI / 2));
        // The profile steps back at radius 0.9, which gives a raised outer rim, and it stops at
        // 0.4, so the middle stays open.
        m.lathe({{0.4, -0.1}, {1.2, -0.1}, {1.2, 0.1}, {0.9, 0.1}, {0.9, 0}, {0.4, 0}}, 16, false);
        m.pop();
    }
    // A quarter turn around z lays this ring's axis along x, flat against the board on the right
    // wall.
    m.push(Xform::translate(V3(x1 - 0.45, 7, -2.5)) * Xform::rotate_z(M_PI / 2));
    m.lathe({{0.5, -0.1}, {1.4, -0.1}, {1.4, 0.1}, {0.5, 0.1}}, 16, false);
    m.pop();
    m.use("Material.001", 0.6, 0.75, 0.95);
    // The left pane and then the front one. The front pane stops where the solid right wall
    // begins, so the two do not overlap.
    m.box(V3(x0, 0.5, z0 + 0.3), V3(x0 + 0.05, h - 0.5, z1 - 0.3));
    m.box(V3(x0, 0.5, z1 - 0.05), V3(x1 - 0.3, h - 0.5, z1));
}

// Builds both bent-neck lamps. The neck's path is worked out first, and the head is then hung on
// its last point, so changing the curve moves the head along with it.
void snake_lamp(ModelMesh& m, bool second)
{
    double r = second ? 0.85 : 0.1, g = second ? 0.2 : 0.1, b = second ? 0.15 : 0.12;
    m.use("base", r, g, b);
    m.lathe({{0, 0}, {1.8, 0}, {1.8, 0.3}, {1.4, 0.55}, {0.4, 0.6}, {0, 0.6}}, 20, false);
    m.use("neck", 0.7, 0.7, 0.72);
    std::vector<V3> path;
    std::vector<double> radii;
    for (int i = 0; i <= 16; ++i) {
        double t = i / 16.0;
        // The sine passes its peak at about t = 0.81, so the neck droops before the tip: the first
        // lamp rises to 10 and ends near 9.3.
        double y = 0.5 + (second ? 11.0 : 9.5) * std::sin(t * M_PI * 0.62);
        // Carries the tip forward, to about z = 6.8 or 8.5, with three small waves of 0.1 on the
        // way that return to zero at the end.
        double z = (second ? 5.0 : 4.0) * (1 - std::cos(t * M_PI * 0.75)) - 0.5 * std::sin(t * 6 * M_PI) * 0.2;
        path.push_back(V3(0, y, z));
        // The thickness varies between 0.24 and 0.32, which keeps the neck from looking like a
        // plain pipe.
        radii.push_back(0.28 + 0.04 * std::cos(t * 40));
    }
    // No caps: the lower end starts inside the base, whose top is at 0.6, and the upper end is
    // covered by the head.
    m.tube(path, radii, 8, false);
    V3 tip = path.back(), dir = normalized(path.back() - path[path.size() - 2]);
    // Bends the neck's final direction towards the table. The added vector is longer than the unit
    // direction, so the sum cannot be zero.
    V3 down = normalized(dir + V3(0, -1.4, 0.4));
    // The whole path lies in the plane x = 0, so the x axis is already at right angles to down and
    // the three axes below are perpendicular.
    V3 side(1, 0, 0);
    V3 fwd = normalized(cross(side, down));
    // From here on the origin is the neck's tip and local -y is the way the lamp shines.
    m.push(Xform::basis(side, -down, fwd, tip));
    m.use("shade", r, g, b);
    if (second) {
        m.ellipsoid(V3(0, -0.6, 0), V3(1.1, 1.1, 1.1), 14, 8);
        m.use("Light", 1, 0.95, 0.75);
        // Flips y so the light can be given with positive heights. The disc reaches 1.05 below the
        // ball's centre, where the ball is only about 0.33 in radius, so its edge stands out and
        // is visible.
        m.push(Xform::rotate_x(M_PI));
        m.cylinder(0.8, 0.8, 1.45, 1.65, 14);
        m.pop();
    } else {
        // A shell with two walls: the profile runs down the inside to the rim and back up the
        // outside. The direction matters, because a profile running up faces away from the axis
        // and one running down faces towards it.
        m.lathe({{0, 0.1}, {0.3, 0.1}, {0.9, -0.65}, {1.6, -1.95}, {1.7, -1.9}, {1.0, -0.6}, {0.6, 0.2}, {0.35, 0.3}},
                16, false);
        m.use("Light", 1, 0.95, 0.75);
        m.push(Xform::rotate_x(M_PI));
        // After the flip the bulb hangs from -0.6 to -1.05, well inside the shade, whose rim is at
        // -1.95.
        m.lathe({{0, 0.6}, {0.7, 0.6}, {0.45, 1.0}, {0, 1.05}}, 14, true);
        m.pop();
    }
    m.pop();
}

// The front face lies at z = 0 and the cabinet extends back to -d. The feet add 0.4, so the
// finished speaker is h + 0.4 high.
void speaker_box(ModelMesh& m, double w, double h, double d, int woofers, bool tweeter, double cr, double cg,
                 double cb)
{
    m.use("cabinet", cr, cg, cb);
    // The box stands on four short feet.
    m.push(Xform::translate(V3(0, 0.4, 0)));
    m.bevel_box(V3(-w / 2, 0, -d), V3(w / 2, h, 0), 0.35);
    m.use("grill", 0.5, 0.5, 0.5, "speaker_grill.png");
    double gw = w - 1.2;
    double wy = tweeter ? h * 0.38 : h * 0.5;
    // With a tweeter the grille covers only the lower part: for h 17 it runs from 0.6 to 12.84,
    // and the tweeter at 14.28 with radius 1 sits above it.
    double gh = (tweeter ? h * 0.72 : h - 1.2);
    m.flat_quad(V3(-gw / 2, 0.6, 0.02), V3(gw / 2, 0.6, 0.02), V3(gw / 2, 0.6 + gh, 0.02), V3(-gw / 2, 0.6 + gh, 0.02),
                true);
    m.use("cone", 0.08, 0.08, 0.08);
    // The cone must fit both the grille's width and its own share of the height. With w 6, h 17
    // and two woofers that is min(4.8, 6.12) * 0.42, about 2.
    double wr = std::min(gw, gh / woofers) * 0.42;
    for (int i = 0; i < woofers; ++i) {
        // A single woofer uses its own centre; several are spread evenly, for example at 3.66 and
        // 9.78 for that same cabinet.
        double y = woofers == 1 ? wy : 0.6 + gh * (i + 0.5) / woofers;
        // Turns the lathe's y axis to +z, so the cone faces the listener.
        m.push(Xform::translate(V3(0, y, 0.02)) * Xform::rotate_x(M_PI / 2));
        m.lathe({{wr, 0}, {wr * 0.95, 0.25}, {wr * 0.4, -0.05}, {wr * 0.25, 0.05}, {0, 0.1}}, 20, false);
        m.pop();
    }
    if (tweeter) {
        m.use("tweeter", 0.75, 0.75, 0.78);
        m.push(Xform::translate(V3(0, h * 0.84, 0)) * Xform::rotate_x(M_PI / 2));
        m.lathe({{1.0, 0}, {1.0, 0.15}, {0.5, 0.25}, {0, 0.45}}, 16, true);
        m.pop();
    }
    // The feet belong to the cabinet, so its material is selected again after the cones.
    m.use("cabinet");
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = 0; sz < 2; ++sz) {
            V3 p(sx * (w / 2 - 0.8), 0, sz ? -0.8 : -d + 0.8);
            m.push(Xform::translate(p));
            // The foot reaches from the table, 0.4 below the shifted origin, to 0.02 inside the
            // cabinet, so the joint stays closed.
            m.cylinder(0.45, 0.35, -0.4, 0.02, 8);
            m.pop();
        }
    m.pop();
}

void party_table(ModelMesh& m)
{
    // A riser that stands over the desk's machine and carries the speaker at 13.
    m.use("top", 0.8, 0.7, 0.5, "table_top.png");
    // The underside is at 12, which clears the 11 unit high desktop machine.
    m.bevel_box(V3(-8.5, 12, -9), V3(8.5, 13, 2.5), 0.25);
    m.use("legs", 0.3, 0.3, 0.32);
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = 0; sz < 2; ++sz) {
            // Left and right legs in two rows, back and front, set in from the edges of the top.
            double x = sx * 7.8, z = sz ? 1.7 : -8.2;
            m.box(V3(x - 0.4, 0, z - 0.4), V3(x + 0.4, 12, z + 0.4));
            m.box(V3(x - 0.6, 0, z - 0.6), V3(x + 0.6, 0.2, z + 0.6));
        }
    // Braces run along the back and both sides only. The front stays open towards the visitor.
    m.box(V3(-7.8, 10.8, -8.5), V3(7.8, 11.4, -7.9));
    m.box(V3(-8.2, 10.8, -8.0), V3(-7.4, 11.4, 1.3));
    m.box(V3(7.4, 10.8, -8.0), V3(8.2, 11.4, 1.3));
}

void pillar(ModelMesh& m)
{
    // Unlike the desk things, this one is not built up from y = 0: the foot starts at -11 and the
    // ball on top ends at 34.4.
    m.use("metal", 0.6, 0.6, 0.65, "metal.png");
    m.lathe({{0, -11}, {5, -11}, {5, -10}, {4, -9.2}, {3.2, -9}, {3.2, -8}, {0, -8}}, 24, false);
    m.lathe({{0, 27}, {3.2, 27}, {3.2, 28}, {4.2, 28.8}, {4.5, 30}, {0, 30}}, 24, false);
    m.use("core", 0.15, 0.15, 0.2);
    // The ends need no caps because they meet the foot's top at -8 and the head's underside at 27.
    m.cylinder(1.2, 1.2, -8, 27, 12, false);
    m.use("Light.001", 0.3, 0.6, 1.0);
    // Six glowing rings, 5.5 apart from -6 to 21.5. Their profile reaches in to 1.2, the radius of
    // the core, so they sit tight on it.
    for (int i = 0; i < 6; ++i) {
        double y = -6 + i * 5.5;
        m.push(Xform::translate(V3(0, y, 0)));
        m.lathe({{2.3, -0.6}, {2.8, -0.3}, {2.8, 0.3}, {2.3, 0.6}, {1.2, 0.6}, {1.2, -0.6}}, 24, true);
        m.pop();
    }
    m.use("glass", 0.7, 0.8, 0.9);
    // Thin rods every 60 degrees. They reach out to 3.15, inside the 3.2 radius of foot and head,
    // which hide their open ends.
    for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3;
        m.push(Xform::translate(V3(2.9 * std::cos(a), 0, 2.9 * std::sin(a))));
        m.cylinder(0.25, 0.25, -8, 27, 6, false);
        m.pop();
    }
    m.use("Light.002", 1.0, 0.4, 0.8);
    // The centre is one radius above the head's top at 30, so the ball just rests on it.
    m.ellipsoid(V3(0, 32.2, 0), V3(2.2, 2.2, 2.2), 16, 10);
}

void amiga(ModelMesh& m)
{
    // A wedge-shaped keyboard computer with a 1084-style monitor behind it.
    m.use("case", 0.86, 0.85, 0.8);
    // The side view of the case: the first number becomes z and the second is the height. The
    // front edge is at 4, and the top rises from 1.0 near it to 1.6 at the back.
    std::vector<P2> wedge = {{4, 0}, {-3.5, 0}, {-3.5, 1.3}, {-3.0, 1.6}, {3.6, 1.0}, {4, 0.7}};
    // Turns the outline's x towards +z, so the extrusion from -6.5 to 6.5 runs across the width of
    // the keyboard.
    m.push(Xform::rotate_y(-M_PI / 2));
    m.extrude(wedge, -6.5, 6.5);
    m.pop();
    m.use("amiga", 0.9, 0.9, 0.85, "amiga.png");
    // The key field follows the slope of the wedge.
    m.flat_quad(V3(-6, 1.07, 3.6), V3(6, 1.07, 3.6), V3(6, 1.63, -2.95), V3(-6, 1.63, -2.95), true);
    m.use("case");
    // The monitor stands just above the highest part of the wedge, 1.6, and starts behind the key
    // field, which ends at z = -2.95, only at its lower edge.
    crt(m, V3(0, 1.7, -2.2), 9, 7.5, 8, "case", 0.86, 0.85, 0.8);
    mouse(m, V3(7.2, 0, 2.5), 0.86, 0.85, 0.8);
    m.use("drive", 0.2, 0.2, 0.2);
    // A thin plate on the right side of the case, standing out by 0.1.
    m.box(V3(6.5, 0.5, -1.5), V3(6.6, 0.9, 1.5));
}

void c64(ModelMesh& m)
{
    // Breadbin computer in front of a small TV.
    m.use("bin", 0.55, 0.5, 0.42);
    std::vector<P2> bread = {{3.2, 0}, {-3.2, 0}, {-3.2, 0.7}, {-2.6, 1.7}, {2.9, 1.2}, {3.2, 0.9}};
    // The turn is applied first and the shift second, so the case moves forward as a whole and
    // covers z from -1.2 to 5.2, in front of the TV.
    m.push(Xform::translate(V3(0, 0, 2)) * Xform::rotate_y(-M_PI / 2));
    m.extrude(bread, -5.5, 5.5, false);
    m.pop();
    m.use("c64", 0.6, 0.55, 0.45, "c64.png");
    m.flat_quad(V3(-5.3, 1.3, 4.6), V3(5.3, 1.3, 4.6), V3(5.3, 1.72, -0.2), V3(-5.3, 1.72, -0.2), true);
    m.use("tv", 0.35, 0.25, 0.18, "tv.png");
    m.bevel_box(V3(-5, 0, -8), V3(5, 7.5, -1.5), 0.5);
    m.use("tvback", 0.2, 0.2, 0.2);
    m.use("Screen", 1, 1, 1, "off.png");
    // Shifted left by 0.8: the screen ends at x = 2.45 and leaves the right side of the front free
    // for the knobs.
    add_screen_quad(m, V3(-0.8, 4.0, -1.48), 6.5, 5, 0);
    m.use("knob", 0.8, 0.8, 0.75);
    for (int i = 0; i < 2; ++i) {
        // Two knobs, at heights 5 and 3.4, turned so that they point out of the TV's front.
        m.push(Xform::translate(V3(3.7, 5 - i * 1.6, -1.5)) * Xform::rotate_x(M_PI / 2));
        m.cylinder(0.45, 0.4, 0, 0.4, 10);
        m.pop();
    }
    m.use("joy", 0.1, 0.1, 0.1);
    m.bevel_box(V3(6, 0, 1), V3(8, 0.8, 3), 0.2);
    // The origin moves to the middle of the joystick base's top, so the stick and its button are
    // given relative to that point.
    m.push(Xform::translate(V3(7, 0.8, 2)));
    m.cylinder(0.18, 0.15, 0, 2.2, 8);
    m.use("button", 0.9, 0.1, 0.1);
    // Overlaps the end of the stick at 2.2, so the ball closes it.
    m.ellipsoid(V3(0, 2.3, 0), V3(0.35, 0.35, 0.35), 8, 5);
    m.pop();
}

void ibm(ModelMesh& m)
{
    // Beige desktop with a green phosphor monitor and glowing front lights.
    m.use("case", 0.78, 0.75, 0.66);
    m.bevel_box(V3(-6, 0, -7), V3(6, 3.2, 0.8), 0.15);
    m.use("slot", 0.25, 0.25, 0.25);
    // Two slots side by side, from -5 to -1.5 and from -0.8 to 2.7, standing 0.05 out of the
    // front.
    for (int i = 0; i < 2; ++i)
        m.box(V3(-5 + i * 4.2, 1.2, 0.8), V3(-1.5 + i * 4.2, 1.7, 0.85));
    m.use("Light", 1.0, 0.6, 0.1);
    m.box(V3(4.2, 0.7, 0.8), V3(5.3, 1.0, 0.9));
    m.box(V3(4.2, 1.4, 0.8), V3(5.3, 1.7, 0.9));
    // The monitor stands on the case top at 3.2, which brings the whole machine to 10.2.
    crt(m, V3(0, 3.2, -0.5), 8.5, 7, 7, "case", 0.78, 0.75, 0.66);
    keyboard(m, V3(0, 0, 4), 10, 3.2, "case", 0.78, 0.75, 0.66);
}

void flashlight(ModelMesh& m)
{
    // Held in front of the eye, lens pointing along -z.
    m.push(Xform::rotate_x(-M_PI / 2));
    m.use("body", 0.15, 0.15, 0.18, "metal.png");
    m.lathe({{0, -1.6}, {0.3, -1.6}, {0.34, -1.5}, {0.34, 0.6}, {0.55, 1.2}, {0.58, 1.6}, {0.5, 1.62}, {0, 1.62}},
            16, false);
    m.use("grip", 0.3, 0.05, 0.05);
    // Four raised rings, 0.45 apart. Their inner radius 0.3 is below the body's 0.34, so no gap
    // shows under them.
    for (int i = 0; i < 4; ++i)
        m.band(0.3, 0.37, 0.37, -1.3 + i * 0.45, -1.1 + i * 0.45, 16);
    m.use("lens", 1.0, 1.0, 0.85);
    // A thin disc laid on the flat front end, slightly narrower than its 0.5 radius so that a rim
    // remains.
    m.cylinder(0.48, 0.48, 1.62, 1.64, 16);
    m.use("switch", 0.8, 0.2, 0.1);
    m.box(V3(-0.12, 0.0, -0.42), V3(0.12, 0.4, -0.3));
    m.pop();
}

void electric_gun(ModelMesh& m)
{
    m.use("body", 0.25, 0.27, 0.3, "metal.png");
    m.bevel_box(V3(-0.35, -0.3, -1.0), V3(0.35, 0.35, 1.2), 0.1);
    m.use("grip", 0.1, 0.1, 0.1);
    // The grip hangs from the body's underside, and the negative angle swings its lower end back
    // towards the hand.
    m.push(Xform::translate(V3(0, -0.3, 0.8)) * Xform::rotate_x(-0.3));
    m.bevel_box(V3(-0.25, -1.4, -0.3), V3(0.25, 0, 0.3), 0.08);
    m.pop();
    // The barrel parts are built along y and turned to point forward. The barrel starts at 0.8,
    // inside the body, whose front is at 1.0.
    m.push(Xform::rotate_x(-M_PI / 2));
    m.use("barrel", 0.5, 0.5, 0.55, "metal.png");
    m.cylinder(0.16, 0.16, 0.8, 2.6, 10);
    m.use("coil", 0.85, 0.5, 0.15);
    for (int i = 0; i < 5; ++i) {
        // Coils sit at 1.1 to 2.3 along the barrel. Their profile begins at 0.17, just outside the
        // barrel's 0.16, and its inner side is left open because the barrel hides it.
        m.push(Xform::translate(V3(0, 1.1 + i * 0.3, 0)));
        m.lathe({{0.17, -0.08}, {0.3, -0.05}, {0.3, 0.05}, {0.17, 0.08}}, 10, true);
        m.pop();
    }
    m.use("tip", 0.4, 0.8, 1.0);
    // The ball starts at 2.48 and so encloses the barrel's end at 2.6.
    m.ellipsoid(V3(0, 2.7, 0), V3(0.22, 0.22, 0.22), 10, 6);
    m.pop();
    m.use("cell", 0.2, 0.8, 0.3);
    m.box(V3(-0.45, 0.0, 0.2), V3(-0.35, 0.25, 0.9));
}

void megaphone(ModelMesh& m)
{
    m.push(Xform::rotate_x(-M_PI / 2));
    m.use("horn", 0.95, 0.85, 0.1);
    // Runs forward along the outside, round the rim and back inside to a closing disc at -0.8, so
    // the horn has a real thickness and looks right from the open end.
    m.lathe({{0.35, -1.5}, {0.45, -1.4}, {0.55, 0.2}, {1.15, 1.5}, {1.25, 1.6}, {1.1, 1.6}, {0.5, 0.3}, {0.25, -0.8},
             {0, -0.8}},
            18, false);
    m.use("band", 0.95, 0.95, 0.95);
    // Follows the horn's widening, staying about 0.02 outside it. The inner radius 0.45 lies
    // within the wall, so the band does not show through on the inside.
    m.band(0.45, 0.54, 0.56, -0.3, 0.0, 18);
    m.use("back", 0.15, 0.15, 0.15);
    m.lathe({{0, -1.9}, {0.3, -1.9}, {0.42, -1.5}, {0, -1.5}}, 14, false);
    m.pop();
    m.use("handle", 0.15, 0.15, 0.15);
    // Added after the pop, so it hangs straight down instead of being turned with the horn. Its
    // top is inside the horn's wall.
    m.bevel_box(V3(-0.18, -1.3, 0.4), V3(0.18, -0.3, 0.85), 0.08);
}

void radio(ModelMesh& m)
{
    // Walkie-talkie held upright, its display towards the eye.
    m.use("body", 0.12, 0.12, 0.14);
    m.bevel_box(V3(-0.6, -1.6, -0.35), V3(0.6, 1.0, 0.35), 0.15);
    m.use("SScreen", 0.4, 1.0, 0.5);
    // Drawn in a plain colour, so no texture coordinates are asked for. It lies 0.01 in front of
    // the body.
    m.flat_quad(V3(-0.42, 0.35, 0.36), V3(0.42, 0.35, 0.36), V3(0.42, 0.85, 0.36), V3(-0.42, 0.85, 0.36));
    m.use("grill", 0.3, 0.3, 0.32);
    // Five bars, each 0.1 high with a 0.12 gap, ending at -0.32, below the buttons.
    for (int i = 0; i < 5; ++i)
        m.box(V3(-0.4, -1.3 + i * 0.22, 0.34), V3(0.4, -1.2 + i * 0.22, 0.38));
    m.use("button", 0.8, 0.2, 0.15);
    m.box(V3(-0.35, -0.05, 0.34), V3(-0.05, 0.15, 0.4));
    m.box(V3(0.05, -0.05, 0.34), V3(0.35, 0.15, 0.4));
    m.use("antenna", 0.05, 0.05, 0.05);
    m.push(Xform::translate(V3(0.35, 1.0, 0)));
    m.cylinder(0.12, 0.08, 0, 1.6, 8);
    // Rounds off the antenna; the ball is wider than the tip's 0.08 radius and covers it.
    m.ellipsoid(V3(0, 1.62, 0), V3(0.12, 0.12, 0.12), 8, 4);
    m.pop();
    m.use("knob", 0.5, 0.5, 0.5);
    m.push(Xform::translate(V3(-0.3, 1.0, 0)));
    m.cylinder(0.15, 0.15, 0, 0.3, 10);
    m.pop();
}

void es_can(ModelMesh& m)
{
    m.use("can", 0.1, 0.3, 0.9);
    // Ends open at radius 0.44 and height 1.95, exactly where the lid's profile begins. Change
    // both together or a gap appears.
    m.lathe({{0, 0}, {0.4, 0}, {0.5, 0.12}, {0.52, 0.3}, {0.52, 1.75}, {0.44, 1.95}}, 18, true);
    m.use("label", 0.95, 0.85, 0.1);
    m.band(0.5, 0.535, 0.535, 0.7, 1.2, 18);
    m.use("lid", 0.8, 0.8, 0.82, "metal.png");
    // Not smoothed, so the rim stays a sharp edge. The flat part lies at 1.94, a little below the
    // rim at 1.98, and carries the tab.
    m.lathe({{0.44, 1.95}, {0.42, 1.98}, {0.36, 1.94}, {0, 1.94}}, 18, false);
    m.use("tab", 0.6, 0.6, 0.62);
    m.box(V3(-0.1, 1.94, -0.05), V3(0.1, 1.97, 0.25));
}

void battery(ModelMesh& m)
{
    m.use("shell", 0.1, 0.1, 0.1);
    // Left open at the top: the red part continues from the same radius and height, so the two
    // materials meet without a gap.
    m.lathe({{0, 0}, {0.85, 0}, {0.9, 0.08}, {0.9, 2.4}}, 18, true);
    m.use("red", 0.9, 0.1, 0.05);
    m.lathe({{0.9, 2.4}, {0.9, 3.1}, {0.84, 3.18}, {0, 3.18}}, 18, true);
    m.use("cap", 0.8, 0.8, 0.82, "metal.png");
    m.cylinder(0.3, 0.3, 3.18, 3.4, 12);
    m.use("stripe", 0.95, 0.8, 0.1);
    // Stands 0.015 out from the shell's 0.9, enough to stay in front of it.
    m.band(0.88, 0.915, 0.915, 1.2, 1.5, 18);
}

void ladle(ModelMesh& m)
{
    // Sauna ladle, handle towards the hand, bowl ahead along -z.
    m.use("wood", 0.55, 0.36, 0.2, "sauna_wood.png");
    // The handle points along -z and rises about 14 degrees towards the front, where it ends near
    // the bowl's rim at height 0.54 and z -2.13.
    m.push(Xform::rotate_x(-M_PI / 2 + 0.25));
    m.cylinder(0.14, 0.11, -1.2, 2.2, 8);
    m.pop();
    m.push(Xform::translate(V3(0, 0.35, -2.9)));
    m.use("bowl", 0.5, 0.33, 0.18, "sauna_wood.png");
    // Up the outside, over the rim and down the inside, closed on the axis at both ends, which
    // gives the bowl its wall thickness.
    m.lathe({{0, -0.55}, {0.45, -0.52}, {0.68, -0.3}, {0.75, 0.05}, {0.7, 0.08}, {0.62, -0.22}, {0.4, -0.42},
             {0, -0.45}},
            16, true);
    m.use("water", 0.4, 0.6, 0.9);
    // The radius is just under that of the inner wall at this height, about 0.64, so the water
    // fills the bowl without poking through.
    m.cylinder(0.63, 0.63, -0.15, -0.12, 16);
    m.pop();
}

void pail(ModelMesh& m)
{
    m.use("wood", 0.6, 0.4, 0.22, "sauna_wood.png");
    // The bottom is raised by 0.05, so the pail stands on its outer edge. The inner wall is part
    // of the same profile and ends in the floor at 0.3.
    m.lathe({{0, 0.05}, {1.5, 0.05}, {1.55, 0}, {1.85, 2.4}, {1.7, 2.45}, {1.4, 0.3}, {0, 0.3}}, 24, false);
    m.use("band", 0.3, 0.3, 0.32, "metal.png");
    // The hoops widen with the staves. Their inner edge is within the wall and only the outer one
    // stands out.
    m.lathe({{1.6, 0.5}, {1.66, 0.5}, {1.73, 0.8}, {1.66, 0.8}}, 24, false);
    m.lathe({{1.74, 1.9}, {1.8, 1.9}, {1.86, 2.2}, {1.8, 2.2}}, 24, false);
    m.use("water", 0.4, 0.6, 0.9);
    // A profile of one segment gives a flat disc. Running from the edge to the axis makes it face
    // up, and the edge at 1.7 is hidden in the wall.
    m.lathe({{1.7, 1.85}, {0, 1.85}}, 24, false);
    m.use("handle", 0.3, 0.3, 0.32);
    std::vector<V3> path;
    std::vector<double> radii;
    // Eleven points on a half ellipse, from the rim at x = 1.8 over the top at 3.7 to the rim on
    // the other side.
    for (int i = 0; i <= 10; ++i) {
        double a = M_PI * i / 10;
        path.push_back(V3(1.8 * std::cos(a), 2.3 + 1.4 * std::sin(a), 0));
        radii.push_back(0.07);
    }
    m.tube(path, radii, 6, true);
}

void stove(ModelMesh& m)
{
    // Wood-burning sauna stove with a basket of stones on top.
    m.use("iron", 0.18, 0.18, 0.2, "metal.png");
    m.bevel_box(V3(-5, 0.8, -5), V3(5, 11, 5), 0.4);
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = -1; sz <= 1; sz += 2)
            m.box(V3(sx * 4.2 - 0.4, 0, sz * 4.2 - 0.4), V3(sx * 4.2 + 0.4, 0.8, sz * 4.2 + 0.4));
    m.use("door", 0.1, 0.1, 0.1);
    m.bevel_box(V3(-2.5, 2, 5), V3(2.5, 5.5, 5.3), 0.1);
    m.use("fire", 1.0, 0.45, 0.1);
    // A bright strip on the door's front, only 0.02 thick.
    m.box(V3(-2, 2.4, 5.3), V3(2, 2.9, 5.32));
    m.use("rail", 0.3, 0.3, 0.32, "metal.png");
    // Four levels of rail, one unit apart. The front and back bars include the corners and the
    // side bars stop at 5.0, so they meet without overlapping.
    for (int i = 0; i < 4; ++i) {
        double y = 11 + i * 1.0;
        m.box(V3(-5.3, y, -5.3), V3(5.3, y + 0.25, -5.0));
        m.box(V3(-5.3, y, 5.0), V3(5.3, y + 0.25, 5.3));
        m.box(V3(-5.3, y, -5.0), V3(-5.0, y + 0.25, 5.0));
        m.box(V3(5.0, y, -5.0), V3(5.3, y + 0.25, 5.0));
    }
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = -1; sz <= 1; sz += 2)
            m.box(V3(sx * 5.15 - 0.15, 11, sz * 5.15 - 0.15), V3(sx * 5.15 + 0.15, 15, sz * 5.15 + 0.15));
    m.use("stones", 0.5, 0.5, 0.5, "stone.png");
    // Stones: a fixed scatter of squashed blobs.
    content::ContentRng rng(12345);
    auto rnd = [&rng]() { return rng.frac(); };
    for (int i = 0; i < 34; ++i) {
        // 16 stones at the bottom, 12 in the middle and 6 on top. The spread shrinks from 4.2 to
        // 3.0 and 1.8, which makes a heap.
        double layer = i < 16 ? 0 : i < 28 ? 1 : 2;
        double spread = 4.2 - layer * 1.2;
        V3 c((rnd() - 0.5) * 2 * spread, 11.9 + layer * 1.3 + rnd() * 0.4, (rnd() - 0.5) * 2 * spread);
        // Coarse on purpose: 34 stones with more segments would add many faces.
        m.ellipsoid(c, V3(0.9 + rnd() * 0.5, 0.6 + rnd() * 0.3, 0.8 + rnd() * 0.5), 6, 4);
    }
    m.use("iron");
    // The chimney starts at the stove's top and rises through the middle of the stones to 22.
    m.cylinder(0.8, 0.8, 11, 22, 10);
}

// Sky dome seen from inside: faces point inwards.
void skybox(ModelMesh& m)
{
    const double R = 1350;
    // The setting stays on the mesh until it is changed, so it is switched off again at the end.
    m.set_inside_out(true);
    m.use("None_sky.png", 0.5, 0.7, 1.0, "sky.png");
    std::vector<P2> upper, lower;
    for (int i = 0; i <= 8; ++i) {
        double a = M_PI / 2 * i / 8;
        // The pole's radius is written as an exact 0, because the cosine of a rounded quarter turn
        // is not quite zero and only a radius of 0 closes the end.
        upper.push_back({i == 8 ? 0 : R * std::cos(a), R * std::sin(a)});
    }
    m.lathe(upper, 24, true);
    m.use("None", 0.55, 0.55, 0.6, "clouds.png");
    for (int i = 0; i <= 4; ++i) {
        double a = -M_PI / 2 + M_PI / 2 * i / 4;
        // Runs from the lowest point up to the horizon. The last ring has radius R at height 0,
        // like the first ring of the upper half, and both use 24 segments, so the halves meet
        // without a seam.
        lower.push_back({i == 0 ? 0 : R * std::cos(a), R * std::sin(a)});
    }
    m.lathe(lower, 24, true);
    m.set_inside_out(false);
}

}  // namespace

// Adds the prop with this exact file name to m, on top of what it already holds. An unknown name
// returns false and leaves the mesh unchanged.
bool build_prop(const std::string& name, ModelMesh& m)
{
    if (name == "laptop.obj")
        laptop(m, false);
    else if (name == "laptop2.obj")
        laptop(m, true);
    else if (name == "pc.obj")
        pc(m);
    else if (name == "pc2.obj")
        pc2(m);
    else if (name == "monitor.obj")
        monitor(m);
    else if (name == "monitor2.obj")
        monitor2(m);
    else if (name == "chasis1.obj")
        chasis(m);
    else if (name == "snake.obj")
        snake_lamp(m, false);
    else if (name == "snake2.obj")
        snake_lamp(m, true);
    else if (name == "speaker1.obj")
        speaker_box(m, 7, 11, 6.5, 1, true, 0.12, 0.12, 0.13);
    else if (name == "speaker2.obj")
        speaker_box(m, 6, 17, 6, 2, true, 0.35, 0.2, 0.12);
    else if (name == "speaker3.obj")
        speaker_box(m, 10, 10, 8, 1, false, 0.08, 0.08, 0.08);
    else if (name == "table.obj")
        party_table(m);
    else if (name == "cylinder.obj")
        pillar(m);
    else if (name == "oldskool1.obj")
        amiga(m);
    else if (name == "oldskool2.obj")
        c64(m);
    else if (name == "oldskool3.obj")
        ibm(m);
    else if (name == "flashlight.obj")
        flashlight(m);
    else if (name == "electricgun.obj")
        electric_gun(m);
    else if (name == "megaphone.obj")
        megaphone(m);
    else if (name == "radio.obj")
        radio(m);
    else if (name == "es.obj")
        es_can(m);
    else if (name == "battery.obj")
        battery(m);
    else if (name == "kauha.obj")
        ladle(m);
    else if (name == "kiulu.obj")
        pail(m);
    else if (name == "kiuas.obj")
        stove(m);
    else if (name == "skybox.obj")
        skybox(m);
    else
        return false;
    return true;
}

}  // namespace models
