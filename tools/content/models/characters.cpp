// People and the penguin, built from rounded limb segments on a small
// skeleton. Every key frame of a character runs the same code with another
// pose, so frames have the same faces in the same order and morph vertex by
// vertex. People are ~28 units tall with the origin at the feet and face -z.
#include "content/models/builders.h"

#include <algorithm>
#include <cmath>

namespace models {

namespace {

// Each figure is made in two stages: a small builder such as walker or guard fills a Pose for one
// key frame, and person() turns that Pose, a Look and a Detail into geometry. Feet and hands are
// given as target points in model space, and solve_ik finds the knees and elbows, so moving the
// pelvis leaves the feet planted. The only thing carried along is the mesh with its current
// material and transform stack, so each push needs its pop and a material must be selected before
// the shapes that use it. build_character at the end maps names to builders. Builders that need
// heights corrected do it before person() runs, because the geometry is emitted straight from the
// pose.
struct Rgb {
    double r, g, b;
};

// How a person looks; the pose says where the body is.
struct Look {
    Rgb shirt{0.8, 0.2, 0.2};   // "Material": the game recolours it per visitor
    Rgb pants{0.25, 0.35, 0.6};
    Rgb skin{0.93, 0.75, 0.62};
    Rgb hair{0.3, 0.2, 0.1};
    Rgb shoes{0.12, 0.1, 0.1};
    int hair_style = 0;   // 0 short, 1 long, 2 cap, 3 hood
    bool glasses = false;
    bool beard = false;
    bool headphones = false;
    bool long_sleeves = false;
    double width = 1.0;   // shoulder and hip width factor
};

// The level of detail may differ between models but not between the frames of one model, since it
// decides how many faces are emitted.
struct Detail {
    int seg;         // segments around a limb
    int caps;        // rings per limb end
    int head_seg;
    int head_rings;
    bool extras;     // eyes, nose, fingers, glasses and the like
};

// LOW drops extras, and with them the neck, belt, face, beard, glasses and headphones, whatever
// the Look asks for.
const Detail HIGH = {7, 2, 10, 7, true};
const Detail LOW = {3, 1, 5, 3, false};

// Body proportions (world units).
const double THIGH = 6.6, SHIN = 6.6, UPPER_ARM = 4.8, FOREARM = 4.4;
const double ANKLE_H = 1.2, SPINE = 8.4, HIP_HALF = 1.6, SHOULDER_HALF = 3.2;

// Points are in model space, not relative to a parent joint. Index 0 is the -x side and index 1
// the +x side. The spine is normalized by person(), so only its direction counts, but it must not
// be zero.
struct Pose {
    V3 pelvis{0, 13.6, 0};
    V3 spine{0, 1, 0};      // pelvis towards the neck
    double twist = 0;       // torso yaw, radians
    V3 ankle[2] = {V3(-1.8, ANKLE_H, 0), V3(1.8, ANKLE_H, 0)};
    double toe_pitch[2] = {0, 0};
    V3 wrist[2] = {V3(-3.8, 13.2, 0.2), V3(3.8, 13.2, 0.2)};
    double head_yaw = 0, head_pitch = 0;
    double mouth_open = 0;   // 0..1
    // A direction, not a point: knees bend towards it.
    V3 knee_pole{0, 0, -1};
};

// Two-bone chain: returns the middle joint, and moves `end` within reach.
V3 solve_ik(V3 root, V3& end, double a, double b, V3 pole)
{
    V3 d = end - root;
    double len = length(d);
    // The 0.01 margins keep the chain from folding to zero length or going fully straight. Two
    // bones of 6.6 allow 0.01 to 13.19, so the division by cl below never meets zero.
    double lo = std::fabs(a - b) + 0.01, hi = a + b - 0.01;
    double cl = std::min(std::max(len, lo), hi);
    // A target right on the root has no direction, so the chain then points straight down.
    V3 u = len > 1e-9 ? d * (1.0 / len) : V3(0, -1, 0);
    // The caller's point is overwritten with the reachable one. Callers pass a local copy and
    // attach the shoe or hand to it, so these stay joined to the limb even when the target is too
    // far away.
    end = root + u * cl;
    // Law of cosines for the angle at the root. With both bones 6.6 and cl = 13, cos_a is 13 /
    // 13.2 = 0.985, which puts the joint 6.5 along the line and about 1.14 off it.
    double cos_a = (a * a + cl * cl - b * b) / (2 * a * cl);
    // Rounding could push the value just past 1 and make the square root below NaN.
    cos_a = std::min(1.0, std::max(-1.0, cos_a));
    // Only the part of the pole at right angles to the chain can bend the joint. A pole along the
    // chain leaves nothing, hence the fallback to -z.
    V3 v = pole - u * dot(pole, u);
    if (length(v) < 1e-6)
        v = V3(0, 0, -1);
    v = normalized(v);
    return root + u * (a * cos_a) + v * (a * std::sqrt(1 - cos_a * cos_a));
}

void use_skin(ModelMesh& m, const Look& l)
{
    m.use("skin", l.skin.r, l.skin.g, l.skin.b, "skin.png");
}

// Sleeves and chest both go through this one material, so a recolour reaches them together.
void use_shirt(ModelMesh& m, const Look& l)
{
    m.use("Material", l.shirt.r, l.shirt.g, l.shirt.b);
}

void use_pants(ModelMesh& m, const Look& l)
{
    m.use("jeans", l.pants.r, l.pants.g, l.pants.b, "jeans.png");
}

// Works in a local frame with its origin at the neck top, +y up and the face towards -z, so the
// numbers below don't depend on the pose. Only mouth_open changes sizes here, and the number of
// faces stays fixed for a given Look and Detail.
void head(ModelMesh& m, const Look& l, const Detail& d, V3 neck_top, V3 up, V3 right, const Pose& p)
{
    // Head frame: yaw about the neck, then pitch.
    V3 fwd = normalized(cross(up, right));   // points to -z for an upright body
    Xform base = Xform::basis(right, up, -fwd, neck_top);
    // The rightmost rotation acts first, so the pitch happens about the head's own sideways axis
    // and the yaw then turns the pitched head.
    Xform hx = base * Xform::rotate_y(-p.head_yaw) * Xform::rotate_x(-p.head_pitch);
    m.push(hx);
    use_skin(m, l);
    // The bottom lies at 2.0 - 2.3 = -0.3, slightly below the neck top, so the head overlaps the
    // end of the neck.
    m.ellipsoid(V3(0, 2.0, -0.1), V3(1.85, 2.3, 2.05), d.head_seg, d.head_rings);
    m.use("hair", l.hair.r, l.hair.g, l.hair.b, "hair.png");
    if (l.hair_style == 0) {
        // A slightly wider shell set further back: its front reaches z = -1.75 while the skull
        // reaches -2.15, so the face stays uncovered.
        m.ellipsoid(V3(0, 2.55, 0.25), V3(1.97, 1.95, 2.0), d.head_seg, d.head_rings);
    } else if (l.hair_style == 1) {
        m.ellipsoid(V3(0, 2.5, 0.3), V3(2.02, 2.05, 2.05), d.head_seg, d.head_rings);
        // The block behind the skull hangs down to 1.6 below the neck top and gives the hair its
        // length.
        m.bevel_box(V3(-1.9, -1.6, 0.2), V3(1.9, 2.6, 2.1), 0.6);
    } else if (l.hair_style == 2) {
        m.use("cap", 0.1, 0.1, 0.12);
        m.ellipsoid(V3(0, 2.65, 0.1), V3(2.0, 1.85, 2.12), d.head_seg, d.head_rings);
        // The brim box ends at local z = 0, so this transform tilts it about its rear edge, which
        // stays tucked into the cap.
        m.push(Xform::translate(V3(0, 3.0, -1.6)) * Xform::rotate_x(-0.15));
        m.bevel_box(V3(-1.5, -0.08, -1.6), V3(1.5, 0.08, 0), 0.05);
        m.pop();
    } else {
        // A separate material at 70 percent of the shirt colour. This branch also takes any
        // hair_style other than 0, 1 and 2.
        m.use("hood", l.shirt.r * 0.7, l.shirt.g * 0.7, l.shirt.b * 0.7);
        m.ellipsoid(V3(0, 2.3, 0.45), V3(2.25, 2.55, 2.25), d.head_seg, d.head_rings);
    }
    if (d.extras) {
        m.use("eyes", 0.08, 0.06, 0.05);
        for (int s = -1; s <= 1; s += 2)
            m.ellipsoid(V3(s * 0.65, 2.35, -1.92), V3(0.2, 0.24, 0.12), 5, 3);
        use_skin(m, l);
        m.ellipsoid(V3(0, 1.8, -2.05), V3(0.28, 0.45, 0.35), 5, 3);
        for (int s = -1; s <= 1; s += 2)
            m.ellipsoid(V3(s * 1.85, 1.95, 0.05), V3(0.25, 0.5, 0.35), 5, 3);
        m.use("mouth", 0.45, 0.15, 0.12);
        // The half height runs from 0.12 closed to 0.40 fully open. Scaling the ellipsoid rather
        // than adding parts keeps the frames morphable.
        m.ellipsoid(V3(0, 0.95, -1.82), V3(0.55, 0.12 + 0.28 * p.mouth_open, 0.2), 8, 4);
        if (l.beard) {
            m.use("hair", l.hair.r, l.hair.g, l.hair.b, "hair.png");
            // The beard sinks by up to 0.25 as the mouth opens, so it follows the jaw.
            m.ellipsoid(V3(0, 0.55 - 0.25 * p.mouth_open, -1.2), V3(1.45, 1.1, 1.05), 10, 6);
        }
        if (l.glasses) {
            m.use("glasses", 0.05, 0.05, 0.05);
            for (int s = -1; s <= 1; s += 2) {
                // The right lens spans x = 0.10 to 1.20 and the left one mirrors it. The bridge
                // below is 0.12 wide each way, so it overlaps both by 0.02.
                m.bevel_box(V3(s * 0.65 - 0.55, 2.0, -2.2), V3(s * 0.65 + 0.55, 2.75, -2.1), 0.06);
                m.box(V3(s * 1.2 - 0.05, 2.45, -2.1), V3(s * 1.9 + 0.05, 2.55, 0.1));
            }
            m.box(V3(-0.12, 2.45, -2.2), V3(0.12, 2.55, -2.12));
        }
        if (l.headphones) {
            m.use("headphones", 0.1, 0.1, 0.1);
            std::vector<V3> band;
            std::vector<double> r;
            // Nine points along a half ellipse from one ear over the top to the other, with one
            // radius per point for the tube.
            for (int i = 0; i <= 8; ++i) {
                double a = M_PI * i / 8;
                band.push_back(V3(2.15 * std::cos(a), 2.2 + 2.35 * std::sin(a), 0));
                r.push_back(0.15);
            }
            m.tube(band, r, 5, true);
            for (int s = -1; s <= 1; s += 2) {
                // Cylinders stand along y, so a quarter turn about z lays the ear cup along the
                // ear-to-ear axis.
                m.push(Xform::translate(V3(s * 2.0, 1.9, 0)) * Xform::rotate_z(M_PI / 2));
                m.cylinder(0.85, 0.85, -0.35, 0.35, 10);
                m.pop();
            }
        }
    }
    m.pop();
}

// Emits the parts in a fixed order: torso, neck, head, legs, arms. The pose is not changed;
// targets out of reach are pulled in on local copies. Look::width spreads hips, shoulders and
// torso, but not the foot and hand targets.
void person(ModelMesh& m, const Look& l, const Detail& d, const Pose& p)
{
    V3 up = normalized(p.spine);
    V3 right0(std::cos(p.twist), 0, -std::sin(p.twist));
    // Removing the part along the spine keeps the shoulder axis at right angles to a leaning
    // torso.
    V3 right = normalized(right0 - up * dot(right0, up));
    V3 fwd = normalized(cross(up, right));   // -z when upright
    // The hips ignore the twist, so the shoulders turn against a steady pelvis.
    V3 hip_right = V3(1, 0, 0);
    V3 neck = p.pelvis + up * SPINE;

    // Torso: a lathe squashed front to back, hips in trousers, chest in the shirt.
    Xform torso = Xform::basis(right * (1.18 * l.width), up, -fwd * 0.68, p.pelvis);
    // Lathe radii are scaled by 1.18 * width sideways and 0.68 in depth: a radius of 2.5 at width
    // 1 becomes 2.95 by 1.70. Heights are distances along the spine from the pelvis.
    m.push(torso);
    use_pants(m, l);
    int tseg = d.extras ? 12 : 4;
    if (d.extras)
        m.lathe({{0, -1.6}, {1.9, -1.45}, {2.55, -0.6}, {2.6, 0.6}, {2.45, 2.0}}, tseg, true);
    else
        m.lathe({{0, -1.6}, {2.5, -0.9}, {2.5, 2.0}}, tseg, true);
    if (d.extras) {
        // The belt runs from 1.7 to 2.35 and covers the seam at 2.0, where trousers and shirt
        // meet.
        m.use("belt", 0.1, 0.08, 0.06);
        m.lathe({{2.47, 1.7}, {2.5, 2.0}, {2.45, 2.35}}, tseg, false);
    }
    use_shirt(m, l);
    if (d.extras)
        m.lathe({{2.45, 2.0}, {2.4, 3.3}, {2.65, 5.4}, {2.9, 7.0}, {2.55, 8.1}, {1.5, 8.7}, {0.7, 8.85}, {0, 8.85}}, tseg,
                true);
    else
        m.lathe({{2.5, 2.0}, {2.8, 6.8}, {2.2, 8.3}, {0, 8.85}}, tseg, true);
    m.pop();

    // Neck and head.
    use_skin(m, l);
    V3 neck_top = neck + up * 1.3;
    if (d.extras)
        m.limb(neck - up * 0.4, neck_top, 0.75, 0.7, d.seg, 1, fwd);
    // Adding two parts of straight up leaves the head about a third of the torso's lean: a forward
    // slope of 0.22 becomes roughly 0.07.
    head(m, l, d, neck_top, normalized(up + V3(0, 2, 0)), right, p);

    // Legs.
    for (int s = 0; s < 2; ++s) {
        double side = s ? 1 : -1;
        // The hip joints sit 0.4 below the pelvis point. standing_pelvis_y and walk_pose add the
        // same 0.4 back, so change all three together.
        V3 hip = p.pelvis + hip_right * (side * HIP_HALF * l.width) - up * 0.4;
        V3 ankle = p.ankle[s];
        // A small outward push keeps the knees from bending exactly in parallel.
        V3 pole = p.knee_pole + V3(side * 0.15, 0, 0);
        V3 knee = solve_ik(hip, ankle, THIGH, SHIN, pole);
        use_pants(m, l);
        m.limb(hip, knee, 1.45, 1.1, d.seg, d.caps, fwd);
        m.limb(knee, ankle, 1.1, 0.75, d.seg, d.caps, fwd);
        // Shoe: a bevelled block from heel to toe, tilted by toe_pitch.
        m.use("shoes", l.shoes.r, l.shoes.g, l.shoes.b);
        // The shoe turns about the ankle, which is ANKLE_H above the bottom of the shoe, so an
        // untilted foot at that height rests on the floor.
        m.push(Xform::translate(ankle) * Xform::rotate_x(p.toe_pitch[s]));
        if (d.extras) {
            m.bevel_box(V3(-0.85, -ANKLE_H, -3.3), V3(0.85, 0.3, 1.0), 0.35);
            m.use("sole", 0.85, 0.85, 0.85);
            m.box(V3(-0.88, -ANKLE_H - 0.02, -3.35), V3(0.88, -ANKLE_H + 0.25, 1.05));
        } else {
            m.box(V3(-0.85, -ANKLE_H, -3.2), V3(0.85, 0.3, 0.9));
        }
        m.pop();
    }

    // Arms.
    for (int s = 0; s < 2; ++s) {
        double side = s ? 1 : -1;
        // Shoulders follow the twisted axis, unlike the hips, while the wrists stay at their
        // targets.
        V3 shoulder = neck - up * 0.9 + right * (side * SHOULDER_HALF * l.width);
        V3 wrist = p.wrist[s];
        // Elbows bend backwards and outwards, and a little down.
        V3 pole = normalized(V3(side * 0.6, -0.2, 1.0));
        V3 elbow = solve_ik(shoulder, wrist, UPPER_ARM, FOREARM, pole);
        use_shirt(m, l);
        m.limb(shoulder, elbow, 1.05, 0.85, d.seg, d.caps, fwd);
        if (l.long_sleeves)
            use_shirt(m, l);
        else
            use_skin(m, l);
        m.limb(elbow, wrist, 0.8, 0.6, d.seg, d.caps, fwd);
        use_skin(m, l);
        // Uses the wrist as moved by solve_ik, so the hand continues the line of the forearm.
        V3 dir = normalized(wrist - elbow);
        V3 palm = normalized(cross(dir, right));
        // An arm within about 6 degrees of the shoulder axis gives no usable palm direction, so
        // the body's front is used.
        if (length(cross(dir, right)) < 0.1)
            palm = fwd;
        V3 across = normalized(cross(palm, dir));
        m.push(Xform::basis(across, dir, palm, wrist));
        m.ellipsoid(V3(0, 0.9, 0), V3(0.62, 1.0, 0.32), d.extras ? 6 : 3, d.extras ? 4 : 2);
        if (d.extras)
            m.limb(V3(0.55, 0.4, 0), V3(0.85, 1.2, -0.15), 0.2, 0.17, 5, 1, V3(0, 0, 1));
        m.pop();
    }
}

// Sets both feet down at their targets and lifts the body so the lowest sole
// touches y = 0.
void ground(Pose& p)
{
    double low = std::min(p.ankle[0].y, p.ankle[1].y) - ANKLE_H;
    // Pelvis, ankles and wrists drop by the same amount, so limb lengths and joint angles don't
    // change. An ankle already at ANKLE_H as the lowest gives low = 0 and moves nothing. Set all
    // targets before calling this.
    p.pelvis.y -= low;
    for (int s = 0; s < 2; ++s) {
        p.ankle[s].y -= low;
        p.wrist[s].y -= low;
    }
}

// Hip height at which both legs are nearly straight over their feet.
double standing_pelvis_y(const Pose& p)
{
    // 98.5 percent of the full leg is 13.0 units, which leaves the knee a slight bend and stays
    // under the limit in solve_ik.
    double y = 1e9, reach = (THIGH + SHIN) * 0.985;
    for (int s = 0; s < 2; ++s) {
        double side = s ? 1 : -1;
        double dx = p.ankle[s].x - (p.pelvis.x + side * HIP_HALF), dz = p.ankle[s].z - p.pelvis.z;
        // Pythagoras gives the hip height over each foot, and the smaller one wins so that neither
        // leg is overstretched. Guard's ankle at 2.6 is 1.0 outside the hip: 1.2 + 12.96, plus
        // 0.4, gives a pelvis at 14.56. A foot out of reach sideways counts as height 0.
        y = std::min(y, p.ankle[s].y + std::sqrt(std::max(0.0, reach * reach - dx * dx - dz * dz)));
    }
    return y + 0.4;
}

// A walk on the spot: the feet travel along z while the pelvis keeps its x and z. One cycle is two
// steps, and count must be at least 1.
Pose walk_pose(int frame, int count, double stride, double arm_swing)
{
    Pose p;
    // Dividing by count, not count - 1, makes frame count equal to frame 0, so the loop has no
    // doubled frame.
    double t = double(frame) / count;
    for (int s = 0; s < 2; ++s) {
        double side = s ? 1 : -1;
        // The second leg runs half a cycle ahead. As stance lasts 0.6 of the cycle, at least one
        // foot is on the ground in every frame.
        double ph = std::fmod(t + (s ? 0.5 : 0), 1.0);
        double z, y = ANKLE_H, pitch = 0;
        if (ph < 0.6) {   // stance: the foot slides back under the body
            double u = ph / 0.6;
            // The foot goes from -stride / 2 in front to +stride / 2 behind at constant speed:
            // with a stride of 9, phase 0.3 has it at z = 0.
            z = -stride / 2 + stride * u;
            pitch = u > 0.8 ? -(u - 0.8) * 1.5 : 0;
        } else {   // swing: lifted and carried forward
            double u = (ph - 0.6) / 0.4;
            // The cosine ease runs from 0 to 1 with no speed at either end. It brings the foot
            // back to -stride / 2, exactly where stance starts.
            double e = 0.5 - 0.5 * std::cos(M_PI * u);
            z = stride / 2 - stride * e;
            y += 2.0 * std::sin(M_PI * u);
            pitch = -0.3 * std::sin(M_PI * u);
        }
        p.ankle[s] = V3(side * 1.7, y, z);
        p.toe_pitch[s] = pitch;
        // The arm swings against the leg of the same side.
        double swing = -std::sin(2 * M_PI * (ph - 0.3));
        p.wrist[s] = V3(side * 3.9, 13.4 + 0.6 * std::fabs(swing), -arm_swing * swing * -1);
    }
    // Two periods per cycle, one for each step.
    double bob = std::cos(4 * M_PI * t);
    // The hips ride as high as the feet allow: nearly straight legs.
    double hip_y = 1e9;
    for (int s = 0; s < 2; ++s) {
        // The 0.3 matches the pelvis z of -0.3 set below. With a stride of 9 the pelvis is near
        // 13.9 at phase 0 and 14.6 at phase 0.3, which gives the rise and fall of the walk.
        double dz = p.ankle[s].z + 0.3, reach = (THIGH + SHIN) * 0.985;
        hip_y = std::min(hip_y, p.ankle[s].y + std::sqrt(std::max(0.0, reach * reach - dz * dz)));
    }
    p.pelvis = V3(0, hip_y + 0.4, -0.3);
    p.spine = normalized(V3(0, 1, -0.06));
    p.twist = 0.08 * std::sin(2 * M_PI * t);
    p.head_yaw = -0.05 * std::sin(2 * M_PI * t);
    for (int s = 0; s < 2; ++s)
        p.wrist[s].y += 0.3 * bob;
    return p;
}

// Typing from 0 to 1 raises the left hand by 0.35 while the right one sinks by as much. The
// heights belong to chair(): the torso's lowest point at 8.3 - 1.6 = 6.7 presses 0.3 into the seat
// top at 7.0.
Pose sit_pose(double typing, double lean)
{
    Pose p;
    p.pelvis = V3(0, 8.3, 1.4);
    p.spine = normalized(V3(0, 1, -0.12 - lean));
    p.ankle[0] = V3(-2.0, ANKLE_H, -5.2);
    p.ankle[1] = V3(2.0, ANKLE_H, -5.0);
    // Up and forward, so the bent knees rise over the line from hip to ankle.
    p.knee_pole = V3(0, 0.6, -1);
    p.wrist[0] = V3(-2.0, 11.9 + 0.35 * typing, -5.6);
    p.wrist[1] = V3(2.2, 11.9 + 0.35 * (1 - typing), -5.8);
    p.head_pitch = 0.12 + 0.05 * typing;
    return p;
}

// Fixed in the same coordinates as sit_pose, so move the two together. The low version swaps the
// four legs for one post.
void chair(ModelMesh& m, const Detail& d)
{
    m.use("chair", 0.2, 0.2, 0.22);
    if (d.extras) {
        m.bevel_box(V3(-3.2, 6.1, -2.2), V3(3.2, 7.0, 4.0), 0.3);
        m.bevel_box(V3(-3.0, 7.0, 4.0), V3(3.0, 16.0, 4.7), 0.3);
    } else {
        m.box(V3(-3.2, 6.1, -2.2), V3(3.2, 7.0, 4.0));
        m.box(V3(-3.0, 7.0, 4.0), V3(3.0, 16.0, 4.7));
    }
    m.use("chair_legs", 0.5, 0.5, 0.52, "metal.png");
    if (!d.extras) {
        m.box(V3(-0.4, 0, 0.5), V3(0.4, 6.1, 1.3));
        return;
    }
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = 0; sz < 2; ++sz) {
            double x = sx * 2.8, z = sz ? 3.6 : -1.8;
            m.box(V3(x - 0.25, 0, z - 0.25), V3(x + 0.25, 6.1, z + 0.25));
        }
}

// Cases change only what differs from the defaults in Look. The numbers are shared with the
// callers: walkers use 0 and 1, sitters 2 and 3, guard 4, amiga_guy 5 and stander 6 through the
// default.
Look visitor_look(int variant)
{
    Look l;
    switch (variant) {
    case 0:   // walker: short hair, jeans
        break;
    case 1:   // walker: long hair, dark trousers
        l.shirt = {0.2, 0.5, 0.85};
        l.pants = {0.18, 0.18, 0.22};
        l.hair = {0.85, 0.65, 0.3};
        l.hair_style = 1;
        l.width = 0.93;
        l.skin = {0.96, 0.8, 0.7};
        break;
    case 2:   // seated coder with glasses
        l.shirt = {0.3, 0.6, 0.3};
        l.glasses = true;
        l.hair = {0.15, 0.1, 0.08};
        break;
    case 3:   // seated gamer in a hoodie with headphones
        l.shirt = {0.5, 0.1, 0.5};
        l.hair_style = 3;
        l.headphones = true;
        l.long_sleeves = true;
        l.pants = {0.2, 0.22, 0.3};
        break;
    case 4:   // security: dark uniform, cap
        l.shirt = {0.12, 0.14, 0.24};
        l.pants = {0.1, 0.1, 0.14};
        l.hair_style = 2;
        l.width = 1.12;
        l.long_sleeves = true;
        l.skin = {0.8, 0.6, 0.45};
        break;
    case 5:   // the Amiga guy
        l.shirt = {0.85, 0.15, 0.1};
        l.hair = {0.45, 0.4, 0.35};
        l.hair_style = 1;
        l.beard = true;
        l.glasses = true;
        break;
    default:   // standing visitor
        l.shirt = {0.9, 0.7, 0.1};
        l.hair = {0.1, 0.08, 0.06};
        l.pants = {0.35, 0.3, 0.22};
        break;
    }
    return l;
}

// The shift after person() is worked out anew for each frame and relies on the mesh holding
// nothing but this figure.
void walker(ModelMesh& m, int variant, const Detail& d, int frame, int count)
{
    Pose p = walk_pose(frame, count, variant ? 8.0 : 9.0, variant ? 2.2 : 2.8);
    ground(p);
    person(m, visitor_look(variant), d, p);
    // A tilted shoe may reach below the sole's plane: stand on the lowest point.
    m.shift(V3(0, -m.min_y(), 0));
}

void sitter(ModelMesh& m, int variant, const Detail& d, int frame, int count)
{
    // This runs from 0 to 1 inclusive, so the last frame is the opposite key pose and not a step
    // before the first. A single frame gives 0 and avoids dividing by zero.
    double typing = count > 1 ? double(frame) / (count - 1) : 0;
    Pose p = sit_pose(typing, variant == 3 ? 0.1 : 0.0);
    person(m, visitor_look(variant), d, p);
    chair(m, d);
}

void amiga_guy(ModelMesh& m, int frame, int count)
{
    double t = 2 * M_PI * frame / count;
    // Only the pelvis, ankles and knee pole survive from this call; head pitch, wrists and spine
    // are replaced below.
    Pose p = sit_pose(0, -0.05);
    p.head_yaw = 0.35 * std::sin(t);
    p.head_pitch = -0.05 + 0.08 * std::sin(2 * t);
    // Three openings per loop, kept within 0 to 1. Whole multiples of t make every motion here
    // meet its start again.
    p.mouth_open = 0.5 + 0.5 * std::sin(3 * t);
    // Talking with his right hand, the left one rests on the desk.
    p.wrist[1] = V3(3.5 + 1.2 * std::cos(t), 15.0 + 1.5 * std::sin(t), -4.5 + 1.0 * std::sin(2 * t));
    p.wrist[0] = V3(-2.5, 11.9, -5.5);
    p.spine = normalized(V3(0.06 * std::sin(t), 1, -0.05));
    person(m, visitor_look(5), HIGH, p);
    chair(m, HIGH);
}

void stander(ModelMesh& m, int frame, int count)
{
    double t = 2 * M_PI * frame / count;
    Pose p;
    p.pelvis = V3(0.45 * std::sin(t), 13.5, 0);
    p.ankle[0] = V3(-2.1, ANKLE_H, 0.2);
    p.ankle[1] = V3(2.1, ANKLE_H, -0.4);
    p.spine = normalized(V3(-0.05 * std::sin(t), 1, 0));
    p.head_yaw = 0.6 * std::sin(t + 0.5);
    p.head_pitch = 0.1 * std::sin(2 * t);
    // Must come after the pelvis x and the ankles are set, as it measures from them, and it
    // replaces the 13.5 above. The 0.15 keeps the knees soft while the hips sway.
    p.pelvis.y = standing_pelvis_y(p) - 0.15;
    // One hand in the pocket, the other one hanging.
    p.wrist[0] = V3(-3.3, 13.8, -0.6);
    p.wrist[1] = V3(3.9, 13.3 + 0.4 * std::sin(t), 0.3 * std::cos(t));
    ground(p);
    person(m, visitor_look(6), HIGH, p);
}

void guard(ModelMesh& m, int frame, int count)
{
    double t = 2 * M_PI * frame / count;
    Pose p;
    p.pelvis = V3(0.2 * std::sin(t), 13.4, 0);
    p.ankle[0] = V3(-2.6, ANKLE_H, 0);
    p.ankle[1] = V3(2.6, ANKLE_H, 0);
    p.spine = normalized(V3(0, 1, 0.03));
    p.head_yaw = 0.7 * std::sin(t);
    p.pelvis.y = standing_pelvis_y(p) - 0.1;
    // Hands held together behind the back.
    p.wrist[0] = V3(-0.6, 14.5 + 0.15 * std::sin(t), 3.0);
    p.wrist[1] = V3(0.6, 14.5 + 0.15 * std::sin(t), 3.0);
    ground(p);
    Look l = visitor_look(4);
    person(m, l, HIGH, p);
    // Yellow lettering band on the back and an earpiece.
    V3 up = normalized(p.spine);
    m.use("vest", 1.0, 0.85, 0.1);
    // Read after ground(), so the band follows the final pelvis. At this height the back is about
    // 1.89 deep, so the band's 2.05 stands out by 0.16.
    V3 c = p.pelvis + up * 6.2;
    m.push(Xform::translate(c));
    m.bevel_box(V3(-2.4, -0.6, 1.75), V3(2.4, 0.6, 2.05), 0.1);
    m.pop();
}

// Both variants emit the same faces in the same order; only the transform and the head pitch
// differ.
void sleeper(ModelMesh& m, const Detail& d, bool standing)
{
    Look l = visitor_look(0);
    l.shirt = {0.4, 0.4, 0.45};
    l.hair = {0.2, 0.15, 0.1};
    Pose p;
    p.pelvis = V3(0, 14.6, 0);
    p.ankle[0] = V3(-1.3, ANKLE_H, 0);
    p.ankle[1] = V3(1.3, ANKLE_H, 0);
    p.pelvis.y = standing_pelvis_y(p);
    // Hands folded on the chest, over the edge of the bag.
    p.wrist[0] = V3(0.9, 19.2, -3.3);
    p.wrist[1] = V3(-0.9, 18.4, -3.5);
    p.head_pitch = standing ? 0 : -0.2;
    if (!standing) {
        // On the back, head towards +x, body along the x axis.
        m.push(Xform::translate(V3(0, 3.6, 0)) * Xform::rotate_y(M_PI / 2) * Xform::rotate_x(M_PI / 2) *
               Xform::translate(V3(0, -14, 0)));
    }
    // The lying transform is still on the stack, so body and bag turn together.
    person(m, l, d, p);
    m.use("cloth", 0.2, 0.45, 0.3);
    int seg = d.extras ? 12 : 6;
    m.limb(V3(0, 1.0, 0.2), V3(0, 19.0, 0.2), 3.4, 3.7, seg, d.extras ? 3 : 1, V3(0, 0, -1));
    if (!standing)
        m.pop();
}

// Count must be at least 1. The feet are emitted before the roll is pushed, so they don't tip with
// the body.
void tux(ModelMesh& m, int frame, int count)
{
    double t = 2 * M_PI * frame / count;
    double roll = 0.16 * std::sin(t);
    double lift_l = std::max(0.0, std::sin(t)) * 1.2, lift_r = std::max(0.0, -std::sin(t)) * 1.2;
    // Feet stay on the ground (one lifted at a time); the body rolls above them.
    m.use("beak", 1.0, 0.6, 0.05);
    for (int s = 0; s < 2; ++s) {
        double side = s ? 1 : -1, lift = s ? lift_r : lift_l;
        m.push(Xform::translate(V3(side * 2.6, lift * 0.5, -0.5)) * Xform::rotate_y(side * -0.25));
        m.ellipsoid(V3(0, 0.5, -1.4), V3(1.8, 0.5, 2.6), 10, 5);
        m.pop();
    }
    // Rolls about a point at height 1.0, near the feet, rather than about the origin.
    m.push(Xform::translate(V3(0, 1.0, 0)) * Xform::rotate_z(roll) * Xform::translate(V3(0, -1.0, 0)));
    m.use("black", 0.07, 0.07, 0.09);
    m.ellipsoid(V3(0, 9.5, 0.4), V3(6.2, 8.8, 5.6), 16, 10);
    m.ellipsoid(V3(0, 18.0, 0.2), V3(4.3, 4.3, 4.2), 14, 9);
    m.use("belly", 0.95, 0.95, 0.92);
    // The belly is pushed forward to z = -5.8 where the black body ends at -5.2, so it shows in
    // front and stays hidden behind.
    m.ellipsoid(V3(0, 8.8, -1.4), V3(5.2, 7.6, 4.4), 16, 10);
    m.ellipsoid(V3(0, 17.0, -1.8), V3(3.0, 3.0, 2.6), 12, 7);
    m.use("eye", 1, 1, 1);
    for (int s = -1; s <= 1; s += 2) {
        m.ellipsoid(V3(s * 1.3, 19.2, -3.5), V3(0.8, 1.1, 0.5), 8, 5);
    }
    m.use("pupil", 0.02, 0.02, 0.02);
    for (int s = -1; s <= 1; s += 2)
        m.ellipsoid(V3(s * 1.2, 19.1, -3.95), V3(0.35, 0.5, 0.2), 6, 4);
    m.use("beak");
    m.ellipsoid(V3(0, 17.2, -4.2), V3(1.6, 0.6, 1.8), 10, 5);
    m.use("black");
    double flap = 0.25 + 0.25 * std::sin(2 * t);
    for (int s = 0; s < 2; ++s) {
        double side = s ? 1 : -1;
        // The wing pivots at the shoulder and hangs from it. Its angle goes from 0.35 to 0.85 and
        // back twice per cycle, mirrored by side.
        m.push(Xform::translate(V3(side * 5.4, 13.5, 0.2)) * Xform::rotate_z(side * (0.35 + flap)));
        m.ellipsoid(V3(0, -4.0, 0), V3(1.0, 5.0, 2.4), 10, 6);
        m.pop();
    }
    m.pop();
}

}  // namespace

// Names must match exactly, including the .obj on some rows. Those rows ignore frame and count,
// and an unknown name returns false with the mesh untouched.
bool build_character(const std::string& name, int frame, int count, ModelMesh& m)
{
    if (name == "person")
        walker(m, 0, HIGH, frame, count);
    else if (name == "person2")
        walker(m, 1, HIGH, frame, count);
    else if (name == "personlowpoly")
        walker(m, 0, LOW, frame, count);
    else if (name == "person2lowpoly")
        walker(m, 1, LOW, frame, count);
    else if (name == "personsit")
        sitter(m, 2, HIGH, frame, count);
    else if (name == "personsit2")
        sitter(m, 3, HIGH, frame, count);
    else if (name == "personsitlowpoly.obj")
        sitter(m, 2, LOW, 0, 1);
    else if (name == "personsit2lowpoly.obj")
        sitter(m, 3, LOW, 0, 1);
    else if (name == "securityguy")
        guard(m, frame, count);
    else if (name == "personstand")
        stander(m, frame, count);
    else if (name == "amigaguy")
        amiga_guy(m, frame, count);
    else if (name == "sleeper")
        sleeper(m, HIGH, frame == 1);
    else if (name == "nukkujalowpoly.obj")
        sleeper(m, LOW, false);
    else if (name == "tux")
        tux(m, frame, count);
    else
        return false;
    return true;
}

}  // namespace models
