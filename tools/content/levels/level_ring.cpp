// The outer ring: a two-floor concourse around the hall. Its inner walls
// follow the hall region (cut at the height of a standing player's centre
// on each floor), so a player on the ring is never inside the hall region;
// four corridors lead into the hall. The lower floor holds the food court
// (ZAP burger, Kruvo pizza), the ES and battery stands, the toilets and the
// ring desks; the upper floor the oldskool corner, the security guy and the
// penguin. Two stairs join the floors; windows all around show the sky.
#include "content/levels/levels.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace levels {

namespace {

const double LOW = -151, LOW_CEIL = -36, UP = -21, UP_CEIL = 61;
const double WALL_BOTTOM = -160;

struct Stair {
    double x0, x1;     // lateral extent
    double z_bottom;   // front edge of the first step
    double dir;        // +1: climbs towards +z
    Poly hole;         // opening in the upper floor
};

const int STEPS = 33;
const double RISE = (UP - LOW) / STEPS;
const double RUN = 7;

std::vector<Stair> stairs()
{
    return {
        {-1000, -950, -200, 1, rect(-1000, -90, -950, -200 + RUN * STEPS)},
        {620, 665, 120, -1, rect(620, 120 - RUN * STEPS, 665, 15)},
    };
}

Poly outer_poly()
{
    return {{-540, -800}, {140, -800}, {670, -270}, {670, 130}, {160, 640}, {-420, 640}, {-1120, -60}, {-1120, -220}};
}

V3 at(V2 a, V2 b, double t, double y)
{
    return V3(a.x + (b.x - a.x) * t, y, a.z + (b.z - a.z) * t);
}

// A counter of the layout, from the floor up to the height the game puts
// its shelf place at.
void counter_box(Geo& g, const char* shelf, int k, int mat)
{
    const layout::Counter& c = layout::counter(shelf, k);
    g.box(V3(c.x0, LOW, c.z0), V3(c.x1, layout::counter_top(c), c.z1), mat);
}

void picture(Geo& g, const char* mat, V3 centre, V3 right, double w, double h)
{
    V3 up(0, h * 0.5, 0);
    V3 r = right * (w * 0.5);
    g.quad_picture(centre - r - up, centre + r - up, centre + r + up, centre - r + up, g.mat(mat));
}

bool in_corridor(double x, double z, double margin)
{
    for (const Corridor& c : corridors())
        if (x >= std::min(c.x0, c.x1) - margin && x <= std::max(c.x0, c.x1) + margin && z >= c.z0 - margin &&
            z <= c.z1 + margin)
            return true;
    return false;
}

void build_floors(Geo& g)
{
    Poly outer = outer_poly();
    Poly small = hall_octagon(LOW + 13), big = hall_octagon(UP + 13);
    std::vector<Poly> upper_holes = {big};
    std::vector<Poly> ceiling_holes = {small};
    for (const Stair& s : stairs()) {
        upper_holes.push_back(s.hole);
        ceiling_holes.push_back(s.hole);
    }
    g.region_surface(LOW, true, outer, {small, rect(-611, -498, -520, -453)}, g.mat("floor_ring"), 40);
    g.region_surface(LOW_CEIL, false, outer, ceiling_holes, g.mat("ceiling"), 40);
    g.region_surface(UP, true, outer, upper_holes, g.mat("floor_ring"), 40);
    g.region_surface(UP_CEIL, false, outer, {big}, g.mat("ceiling"), 40);
}

void build_outer_wall(Geo& g)
{
    Poly p = outer_poly();
    int wall = g.mat("ring_wall"), window = g.mat("Window"), lamp = g.mat("Light.001");
    for (size_t i = 0; i < p.size(); ++i) {
        V2 a = p[i], b = p[(i + 1) % p.size()];
        double len = std::hypot(b.x - a.x, b.z - a.z);
        int bays = std::max(1, int(std::round(len / 90)));
        V3 dir = normalized(V3(b.x - a.x, 0, b.z - a.z));
        V3 in(-dir.z, 0, dir.x);   // towards the ring
        for (int k = 0; k < bays; ++k) {
            double t0 = double(k) / bays, t1 = double(k + 1) / bays, tp = t0 + 20 / len;
            V3 p0 = at(a, b, t0, 0), pp = at(a, b, tp, 0), p1 = at(a, b, t1, 0);
            g.wall(p0.x, p0.z, pp.x, pp.z, WALL_BOTTOM, UP_CEIL + 1, -10, wall, 40);
            const double spans[3][2] = {{WALL_BOTTOM, -125}, {-60, 5}, {45, UP_CEIL + 1}};
            for (const auto& s : spans)
                g.wall(pp.x, pp.z, p1.x, p1.z, s[0], s[1], -10, wall, 40);
            // Window panes in the middle of the wall, seen from both sides.
            V3 off = in * -5.0;
            for (const auto& w : {std::make_pair(-125.0, -60.0), std::make_pair(5.0, 45.0)}) {
                V3 q0 = pp + off, q1 = p1 + off;
                V3 lo0(q0.x, w.first, q0.z), lo1(q1.x, w.first, q1.z), hi0(q0.x, w.second, q0.z), hi1(q1.x, w.second, q1.z);
                g.quad_picture(lo1, lo0, hi0, hi1, window);   // faces the sky
                g.quad_picture(lo0, lo1, hi1, hi0, window);   // faces the ring
            }
            // Under the windows: benches and potted plants, both floors.
            V3 mid = (pp + p1) * 0.5 + in * 6.0;
            double half = (t1 - tp) * len * 0.5;
            bool by_stair = false;
            for (const Stair& s : stairs()) {
                double za = s.z_bottom - s.dir * RUN, zb = s.z_bottom + s.dir * RUN * STEPS;
                by_stair = by_stair || (mid.x > s.x0 - 50 && mid.x < s.x1 + 50 && mid.z > std::min(za, zb) - 50 &&
                                        mid.z < std::max(za, zb) + 50);
            }
            for (double floor_y : {LOW, UP}) {
                if (by_stair)
                    break;
                if (k % 2) {
                    g.obox(V3(mid.x, floor_y, mid.z), std::atan2(dir.z, dir.x), half - 6, 4, 10, g.mat("counter"));
                } else {
                    g.obox(V3(mid.x, floor_y, mid.z), 0, 4, 4, 8, g.mat("stone"));
                    g.obox(V3(mid.x, floor_y + 8, mid.z), 0.5, 6, 6, 14, g.mat("plant"));
                }
            }
            // Wall lamps on the pillars, posters under them.
            V3 c = (p0 + pp) * 0.5 + in * 1.5;
            for (double y : {-100.0, 20.0})
                g.box(V3(c.x - 2, y, c.z - 2), V3(c.x + 2, y + 5, c.z + 2), lamp);
            static const char* const posters[5] = {"poster_music", "poster_wild", "poster_harmona", "poster_gfx",
                                                   "poster_demo"};
            V3 face = (p0 + pp) * 0.5 + in * 0.3;
            picture(g, posters[(i * 7 + k) % 5], V3(face.x, -120, face.z), dir, 16, 22);
            picture(g, posters[(i * 7 + k + 2) % 5], V3(face.x, 0, face.z), dir, 16, 22);
        }
    }
}

void build_inner_walls(Geo& g)
{
    int wall = g.mat("ring_inner"), neon = g.mat("Material.003"), lamp = g.mat("Light.002");
    Poly small = hall_octagon(LOW + 13), big = hall_octagon(UP + 13);
    for (size_t i = 0; i < small.size(); ++i) {
        V2 a = small[i], b = small[(i + 1) % small.size()];
        double len = std::hypot(b.x - a.x, b.z - a.z);
        if (len < 1)
            continue;
        g.wall(a.x, a.z, b.x, b.z, -100, LOW_CEIL, 10, wall, 40);
        int n = std::max(1, int(std::ceil(len / 10)));
        for (int k = 0; k < n; ++k) {
            V3 s0 = at(a, b, double(k) / n, 0), s1 = at(a, b, double(k + 1) / n, 0);
            V3 m = (s0 + s1) * 0.5;
            if (in_corridor(m.x, m.z, 1))
                continue;
            g.wall(s0.x, s0.z, s1.x, s1.z, WALL_BOTTOM, -100, 10, wall, 40);
        }
        // A neon strip and lamps on the ring side.
        g.wall(a.x, a.z, b.x, b.z, -48, -46, -1.5, neon, 40);
        V3 dir = normalized(V3(b.x - a.x, 0, b.z - a.z));
        V3 out(dir.z, 0, -dir.x);
        for (double t = 0.25; t < 1; t += 0.5) {
            V3 c = at(a, b, t, 0) + out * 1.5;
            g.box(V3(c.x - 2.5, -70, c.z - 2.5), V3(c.x + 2.5, -64, c.z + 2.5), lamp);
        }
    }
    for (size_t i = 0; i < big.size(); ++i) {
        V2 a = big[i], b = big[(i + 1) % big.size()];
        if (std::hypot(b.x - a.x, b.z - a.z) < 1)
            continue;
        g.wall(a.x, a.z, b.x, b.z, LOW_CEIL, UP_CEIL + 1, 10, wall, 40);
        g.wall(a.x, a.z, b.x, b.z, 40, 42, -1.5, neon, 40);
    }
}

void build_stairs(Geo& g)
{
    int step = g.mat("stairs"), metal = g.mat("metal"), glass = g.mat("Glass"), ramp = g.mat("invisiblewall");
    for (const Stair& s : stairs()) {
        for (int k = 0; k < STEPS; ++k) {
            double za = s.z_bottom + s.dir * RUN * k, zb = s.z_bottom + s.dir * RUN * (k + 1);
            double top = LOW + RISE * (k + 1);
            g.box(V3(s.x0, std::max(LOW - 1, top - 12), std::min(za, zb)), V3(s.x1, top, std::max(za, zb)), step);
        }
        // Invisible ramp over the step noses: walking up is smooth.
        double z0 = s.z_bottom - s.dir * RUN, z1 = s.z_bottom + s.dir * RUN * (STEPS - 1);
        V3 a(s.x0, LOW, z0), b(s.x1, LOW, z0), c(s.x1, UP, z1), d(s.x0, UP, z1);
        if (s.dir > 0)
            g.quad(a, d, c, b, ramp);
        else
            g.quad(a, b, c, d, ramp);
        // Railings around the opening, except at the top of the flight.
        double hz0 = s.hole[0].z, hz1 = s.hole[2].z;
        double end_z = s.dir > 0 ? hz0 : hz1;   // the end the flight does not leave by
        for (double x : {s.x0 - 4, s.x1}) {
            g.box(V3(x, LOW_CEIL, hz0), V3(x + 4, UP, hz1), metal);
            g.box(V3(x + 1, UP, hz0), V3(x + 3, UP + 18, hz1), glass);
            g.box(V3(x, UP + 18, hz0), V3(x + 4, UP + 20, hz1), metal);
        }
        double ez0 = s.dir > 0 ? end_z - 4 : end_z, ez1 = ez0 + 4;
        g.box(V3(s.x0 - 4, LOW_CEIL, ez0), V3(s.x1 + 4, UP, ez1), metal);
        g.box(V3(s.x0 - 4, UP, ez0 + 1), V3(s.x1 + 4, UP + 18, ez1 - 1), glass);
        g.box(V3(s.x0 - 4, UP + 18, ez0), V3(s.x1 + 4, UP + 20, ez1), metal);
    }
}

void build_burger(Geo& g)
{
    int counter = g.mat("counter"), tiles = g.mat("kitchen_tiles"), metal = g.mat("metal");
    // Side walls of the place; it opens to the west, the hall wall is its back.
    g.box(V3(-800, LOW, -270), V3(-690, -60, -262), tiles, 0, 40);
    g.box(V3(-800, LOW, -30), V3(-690, -60, -22), tiles, 0, 40);
    // Stepped shelf for the burgers, drink taps, tray shelf.
    counter_box(g, "burger shelf", 0, counter);
    counter_box(g, "burger shelf", 1, counter);
    counter_box(g, "burger shelf", 2, counter);
    counter_box(g, "burger tap", 0, counter);
    counter_box(g, "burger tray", 0, counter);
    // Grill against the south wall, with a hood.
    counter_box(g, "burger grill", 0, metal);
    g.box(V3(-775, -85, -262), V3(-745, -80, -235), metal);
    // Fascia with the sign over the open front, and the sign on the back wall.
    g.box(V3(-804, -80, -262), V3(-800, -55, -30), metal, 0, 40);
    picture(g, "zapburgersign", V3(-804.2, -67.5, -146), V3(0, 0, 1), 200, 25);
    picture(g, "zapburgersign", V3(-691, -75, -146), V3(0, 0, 1), 110, 40);
}

void build_pizza(Geo& g)
{
    int counter = g.mat("counter"), tiles = g.mat("kitchen_tiles"), stone = g.mat("stone");
    const double back = -491.2;   // the ring side of the hall wall
    counter_box(g, "pizza tray", 0, counter);
    counter_box(g, "pizza slice", 0, counter);
    g.box(V3(-455, LOW, -540), V3(-450, -60, back), tiles, 0, 40);
    g.box(V3(-260, LOW, -540), V3(-255, -60, back), tiles, 0, 40);
    g.box(V3(-449, LOW, -530), V3(-424, -100, back), stone);   // the oven
    counter_box(g, "coffee", 0, counter);   // coffee table
    picture(g, "sign_kruvo", V3(-345, -85, back - 0.6), V3(-1, 0, 0), 120, 36);
}

void build_kiosks(Geo& g)
{
    int blue = g.mat("kiosk"), yellow = g.mat("kiosk_battery"), counter = g.mat("counter");
    // Each stand is built around its seller's spot: (dx, y, dz) from it.
    auto around = [](const layout::Figure& seller) {
        return [&seller](double dx, double y, double dz) { return V3(seller.pos.x + dx, y, seller.pos.z + dz); };
    };
    // ES stand: the seller stands behind a counter facing west.
    auto es = around(layout::STANDING_PERSONS[0]);
    g.box(es(-20, LOW, -40), es(-14, -125, 20), counter);
    g.box(es(25, LOW, -47), es(33, -60, 27), blue);
    g.box(es(-20, LOW, -47), es(25, -60, -42), blue);
    g.box(es(-20, LOW, 22), es(25, -60, 27), blue);
    g.box(es(-27, -95, -47), es(33, -60, 27), blue);
    picture(g, "sign_es", es(-27.2, -78, -10), V3(0, 0, 1), 70, 26);
    // Battery stand: the seller stands behind a counter facing north.
    auto battery = around(layout::STANDING_PERSONS[1]);
    g.box(battery(-30, LOW, 8), battery(40, -125, 14), counter);
    g.box(battery(-35, LOW, -35), battery(45, -60, -27), yellow);
    g.box(battery(-35, LOW, -27), battery(-30, -60, 14), yellow);
    g.box(battery(40, LOW, -27), battery(45, -60, 14), yellow);
    g.box(battery(-35, -95, -35), battery(45, -60, 18), yellow);
    picture(g, "sign_battery", battery(5, -78, 18.2), V3(1, 0, 0), 70, 26);
}

// A toilet cabin: walls on three sides and a roof, the bowl at the back,
// open towards `open` (a unit axis in x or z). The toilet point of the
// game lies 10 units in front of the opening.
void cabin(Geo& g, double x0, double z0, double x1, double z1, V3 open)
{
    int tiles = g.mat("kitchen_tiles"), white = g.mat("toilet");
    const double T = 4, TOP = -91;
    if (open.x >= 0)
        g.box(V3(x0 - T, LOW, z0 - T), V3(x0, TOP, z1 + T), tiles);
    if (open.x <= 0)
        g.box(V3(x1, LOW, z0 - T), V3(x1 + T, TOP, z1 + T), tiles);
    if (open.z >= 0)
        g.box(V3(x0 - T, LOW, z0 - T), V3(x1 + T, TOP, z0), tiles);
    if (open.z <= 0)
        g.box(V3(x0 - T, LOW, z1), V3(x1 + T, TOP, z1 + T), tiles);
    g.box(V3(x0 - T, TOP - 4, z0 - T), V3(x1 + T, TOP, z1 + T), tiles);
    V3 centre((x0 + x1) * 0.5, 0, (z0 + z1) * 0.5);
    V3 bowl = centre + open * -12.0;
    g.box(V3(bowl.x - 6, LOW, bowl.z - 6), V3(bowl.x + 6, -138, bowl.z + 6), white);
    V3 front = centre + V3(open.x * ((x1 - x0) * 0.5 + 0.2), -101, open.z * ((z1 - z0) * 0.5 + 0.2));
    V3 right(-open.z, 0, open.x);
    picture(g, "sign_wc", front, right * -1.0, 24, 10);
}

void build_toilets(Geo& g)
{
    // 40 x 40 cabins, their centres 30 behind the toilet points.
    const V3 opens[2] = {V3(-1, 0, 0), V3(0, 0, 1)};
    for (int i = 0; i < 2; ++i) {
        V3 c = V3(layout::TOILETS[i].x, 0, layout::TOILETS[i].z) - opens[i] * 30.0;
        cabin(g, c.x - 20, c.z - 20, c.x + 20, c.z + 20, opens[i]);
    }
}

void build_tables(Geo& g)
{
    int top = g.mat("counter"), metal = g.mat("metal");
    // One long table under each column of ring desks (they run along +z).
    std::vector<V3> ring = ring_desk_spots();
    for (size_t i = 0; i < ring.size();) {
        size_t j = i;
        while (j + 1 < ring.size() && ring[j + 1].x == ring[i].x)
            ++j;
        double x = ring[i].x, y = ring[i].y, z0 = ring[i].z - 7, z1 = ring[j].z + 7;
        g.box(V3(x - 6, y - 2, z0), V3(x + 6, y, z1), top);
        for (double z : {z0 + 1, (z0 + z1) * 0.5 - 1.5, z1 - 3})
            g.box(V3(x - 5.5, LOW, z), V3(x + 5.5, y - 2, z + 1.5), metal, 4);
        i = j + 1;
    }
    // And under each row of the oldskool corner (they run along +x).
    for (const layout::Spot& start : layout::oldskool_row_starts()) {
        double x = start.x, y = start.y, z = start.z;
        double x1 = x + (layout::OLDSKOOL_ROW_DESKS - 1) * double(layout::OLDSKOOL_DESK_STEP) + 7;
        g.box(V3(x - 7, y - 2, z - 7), V3(x1, y, z + 7), top);
        for (double px : {x - 6, (x - 7 + x1) * 0.5 - 0.5, x1 - 2})
            g.box(V3(px, UP, z - 6), V3(px + 1.5, y - 2, z + 6), metal, 4);
    }
    // The penguin's podium.
    const V3 penguin(layout::PENGUIN.pos.x, layout::PENGUIN.pos.y, layout::PENGUIN.pos.z);
    g.box(V3(penguin.x - 15, UP, penguin.z - 15), V3(penguin.x + 15, penguin.y, penguin.z + 15), g.mat("stone"));
    // Jill's cafe on the upper floor: tables and its sign on the hall wall.
    for (double z : {-140.0, -100.0, -60.0, -20.0})
        g.box(V3(-776, UP, z - 6), V3(-764, -9, z + 6), top);
    picture(g, "jills", V3(-731.8, 20, -80), V3(0, 0, 1), 100, 40);
}

void build_screens_and_lamps(Geo& g)
{
    int frame = g.mat("metal"), lamp = g.mat("Light");
    Poly small = hall_octagon(LOW + 13), big = hall_octagon(UP + 13);
    // TVs hanging in front of every hall wall segment of the lower floor.
    for (size_t i = 0; i < small.size(); ++i) {
        V2 a = small[i], b = small[(i + 1) % small.size()];
        double len = std::hypot(b.x - a.x, b.z - a.z);
        if (len < 80)
            continue;
        V3 dir = normalized(V3(b.x - a.x, 0, b.z - a.z));
        V3 out(dir.z, 0, -dir.x);
        V3 c = at(a, b, 0.5, -72) + out * 40;
        if (in_corridor(c.x, c.z, 40))
            c = at(a, b, 0.3, -72) + out * 40;
        g.obox(V3(c.x, -86, c.z), std::atan2(dir.z, dir.x), 20, 2, 26, frame);
        picture(g, "tv", c + out * 2.1, dir * -1.0, 36, 22);
        picture(g, "tv", c - out * 2.1, dir, 36, 22);
        g.box(V3(c.x - 0.5, -60, c.z - 0.5), V3(c.x + 0.5, LOW_CEIL, c.z + 0.5), frame);
    }
    // Info screens over the corridor mouths and the big screen upstairs.
    picture(g, "Material", V3(-691, -75, 50), V3(0, 0, 1), 56, 30);
    picture(g, "Material", V3(460.3, -75, 45), V3(0, 0, -1), 56, 30);
    picture(g, "Material", V3(460.3, -75, -205), V3(0, 0, -1), 56, 30);
    double north = -1e9;
    for (const V2& q : big)
        north = std::max(north, q.z);
    picture(g, "screen", V3(-130, 15, north + 0.6), V3(1, 0, 0), 130, 55);
    // Pendant lamps under both ceilings.
    Poly outer = outer_poly();
    for (double z = -760; z < 640; z += 110)
        for (double x = -1090; x < 660; x += 110) {
            if (!inside_convex(outer, x, z))
                continue;
            bool lower_ok = !inside_convex(hall_octagon(LOW + 13 - 60), x, z);
            bool upper_ok = !inside_convex(hall_octagon(UP + 13 - 60), x, z);
            for (const Stair& s : stairs()) {
                double za = s.z_bottom - s.dir * RUN, zb = s.z_bottom + s.dir * RUN * STEPS;
                bool over = x > s.x0 - 20 && x < s.x1 + 20 && z > std::min(za, zb) - 20 && z < std::max(za, zb) + 20;
                if (over)
                    upper_ok = lower_ok = false;
            }
            if (lower_ok) {
                g.box(V3(x - 7, -72, z - 7), V3(x + 7, -69, z + 7), lamp);
                g.box(V3(x - 0.5, -69, z - 0.5), V3(x + 0.5, LOW_CEIL, z + 0.5), frame);
            }
            if (upper_ok) {
                g.box(V3(x - 7, 44, z - 7), V3(x + 7, 47, z + 7), lamp);
                g.box(V3(x - 0.5, 47, z - 0.5), V3(x + 0.5, UP_CEIL, z + 0.5), frame);
            }
        }
}

void build_posters(Geo& g)
{
    const char* posters[5] = {"poster_demo", "poster_harmona", "poster_gfx", "poster_music", "poster_wild"};
    int n = 0;
    for (double cy : {LOW + 13, UP + 13}) {
        Poly oct = hall_octagon(cy);
        double y = cy < -100 ? -112 : 15;
        for (size_t i = 0; i < oct.size(); ++i) {
            V2 a = oct[i], b = oct[(i + 1) % oct.size()];
            double len = std::hypot(b.x - a.x, b.z - a.z);
            if (len < 120)
                continue;
            V3 dir = normalized(V3(b.x - a.x, 0, b.z - a.z));
            V3 out(dir.z, 0, -dir.x);
            for (double t : {0.15, 0.85}) {
                V3 c = at(a, b, t, y) + out * 0.6;
                if (in_corridor(c.x, c.z, 45))
                    continue;
                picture(g, posters[n++ % 5], c, dir * -1.0, 36, 50);
            }
        }
    }
}

}  // namespace

void build_ring(Geo& g)
{
    g.mask = OUTER;
    build_floors(g);
    build_outer_wall(g);
    build_inner_walls(g);
    build_stairs(g);
    build_burger(g);
    build_pizza(g);
    build_kiosks(g);
    build_toilets(g);
    build_tables(g);
    build_screens_and_lamps(g);
    build_posters(g);
}

}  // namespace levels
