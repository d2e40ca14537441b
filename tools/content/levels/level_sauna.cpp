// The sauna: one room under the south-west of the outer ring, floor -205,
// ceiling -158 (just under the ring's floor). A straight stair goes down
// from the ring floor westwards to a landing and into the room through its
// south wall. The washing place with the three taps is the west part, the
// hot part with the stove and the benches the east part.
//
// The stair and its landing belong to both the sauna and the ring mesh:
// the player's centre passes the sauna region's top plane (y = -160) on
// the middle of the flight.
#include "content/levels/levels.h"

#include <algorithm>

namespace levels {

namespace {

const double FLOOR = layout::SAUNA_STAIR.y0, CEIL = -158, RING = layout::SAUNA_STAIR.y1;
const double X0 = -665, X1 = -480, Z0 = -445, Z1 = -360;   // the room
const double SX_TOP = layout::SAUNA_STAIR.x1, SX_BOTTOM = layout::SAUNA_STAIR.x0;   // the stair
const double SZ0 = layout::SAUNA_STAIR.z0, SZ1 = layout::SAUNA_STAIR.z1;
const int STEPS = 14;

// Small cells: the room is lit by a few lamps close to the surfaces.
const double SAUNA_CELL = 6;

void up_quad(Geo& g, double x0, double z0, double x1, double z1, double y, int m)
{
    g.quad(V3(x0, y, z0), V3(x0, y, z1), V3(x1, y, z1), V3(x1, y, z0), m, SAUNA_CELL);
}

void down_quad(Geo& g, double x0, double z0, double x1, double z1, double y, int m)
{
    g.quad(V3(x0, y, z0), V3(x1, y, z0), V3(x1, y, z1), V3(x0, y, z1), m, SAUNA_CELL);
}

// A bench: a closed front under a top of boards running along x.
void bench(Geo& g, double x0, double z0, double x1, double z1, double top)
{
    int m = g.mat("sauna_bench");
    g.box(V3(x0, FLOOR, z0), V3(x1, top - 0.5, z1), g.mat("sauna_wood"), 0, 10);
    for (double z = z0; z < z1 - 0.5; z += 5)
        g.box(V3(x0, top - 1, z + 0.5), V3(x1, top, std::min(z + 4.5, z1)), m, 4, 10);
}

// Vertical boards on a wall face: x or z fixed, facing `dir` (+1 or -1).
void boards(Geo& g, bool along_x, double fixed, double dir, double a0, double a1)
{
    int m = g.mat("sauna_wood");
    for (double a = a0; a < a1 - 1; a += 6) {
        double b = std::min(a + 5.5, a1);
        double f0 = dir > 0 ? fixed : fixed - 0.6, f1 = dir > 0 ? fixed + 0.6 : fixed;
        if (along_x)
            g.box(V3(a, FLOOR, f0), V3(b, CEIL, f1), m, 0, 12);
        else
            g.box(V3(f0, FLOOR, a), V3(f1, CEIL, b), m, 0, 12);
    }
}

void build_room(Geo& g)
{
    int wood = g.mat("sauna_wood"), tiles = g.mat("kitchen_tiles");
    up_quad(g, X0, Z0, -600, Z1, FLOOR, g.mat("floor_tiles"));
    up_quad(g, -600, Z0, X1, Z1, FLOOR, g.mat("sauna_floor"));
    down_quad(g, X0, Z0, X1, Z1, CEIL, wood);
    g.box(V3(X0 - 8, FLOOR - 1, SZ0 - 8), V3(X0, RING, Z1 + 8), tiles, 0, 40);
    g.box(V3(X1, FLOOR - 1, Z0 - 8), V3(X1 + 8, RING, Z1 + 8), wood, 0, 40);
    g.box(V3(X0 - 8, FLOOR - 1, Z1), V3(X1 + 8, RING, Z1 + 8), wood, 0, 40);
    // South wall with the doorway from the landing (x -665 .. -615).
    g.box(V3(-615, FLOOR - 1, Z0 - 8), V3(X1 + 8, RING, Z0), wood, 0, 40);
    // Board walls in the hot part, benches and the stove's stone base with
    // a heap of stones around the stove's foot.
    boards(g, true, Z1, -1, -600, X1);
    boards(g, false, X1, -1, Z0, Z1);
    boards(g, true, Z0, 1, -600, X1);
    bench(g, -525, -410, X1, Z1, -192);
    bench(g, -500, -410, X1, Z1, -180);
    bench(g, -600, -372, -525, Z1, -195);
    int stone = g.mat("stone");
    // The stove stands on its base.
    const V3 stove(layout::STOVE.pos.x, layout::STOVE.pos.y, layout::STOVE.pos.z);
    g.box(V3(stove.x - 15, FLOOR, Z0), V3(stove.x + 15, stove.y, stove.z + 15), stone, 0, 8);
    for (int i = 0; i < 6; ++i) {
        double x = stove.x - 13 + 5 * i;
        g.box(V3(x, stove.y, stove.z + 13), V3(x + 3, stove.y + 2, stove.z + 15), stone);
        g.box(V3(x, -200, Z0), V3(x + 3, -198, Z0 + 2), stone);
    }
    // The three taps on pipes at the washing place.
    int metal = g.mat("metal");
    for (const layout::Spot& tap : layout::SAUNA_TAPS) {
        double z = tap.z;
        g.box(V3(-601, FLOOR, z - 1), V3(-599, CEIL, z + 1), metal);
        g.box(V3(-599, -192, z - 1.5), V3(-595, -189, z + 1.5), metal);
    }
    int lamp = g.mat("Light");
    for (double x : {-632.0, -560.0, -505.0})
        g.box(V3(x - 5, CEIL - 2, -407), V3(x + 5, CEIL, -397), lamp, 8);
}

void build_stair(Geo& g)
{
    int saved = g.mask;
    g.mask = SAUNA | OUTER;
    int concrete = g.mat("concrete"), step = g.mat("stairs"), tiles = g.mat("floor_tiles"), metal = g.mat("metal");
    double run = (SX_TOP - SX_BOTTOM) / STEPS, rise = (RING - FLOOR) / STEPS;
    for (int k = 0; k < STEPS - 1; ++k) {
        double xa = SX_TOP - run * (k + 1), xb = SX_TOP - run * k;
        g.box(V3(xa, FLOOR - 1, SZ0), V3(xb, RING - rise * (k + 1), SZ1), step);
    }
    up_quad(g, X0, SZ0, SX_BOTTOM + run, Z0, FLOOR, tiles);
    // Invisible ramp over the step noses.
    g.quad(V3(SX_BOTTOM, FLOOR, SZ0), V3(SX_BOTTOM, FLOOR, SZ1), V3(SX_TOP, RING, SZ1), V3(SX_TOP, RING, SZ0),
           g.mat("invisiblewall"));
    // Landing ceiling under the ring floor, walls, railings at the ring.
    down_quad(g, X0, SZ0, SX_BOTTOM, Z0, CEIL, concrete);
    g.box(V3(X0 - 8, FLOOR - 1, SZ0 - 8), V3(SX_BOTTOM, RING, SZ0), concrete, 8, 40);   // top: the ring floor
    g.box(V3(SX_BOTTOM, FLOOR - 1, SZ0 - 8), V3(SX_TOP + 5, RING + 20, SZ0), concrete, 0, 40);
    g.box(V3(SX_BOTTOM - 4, CEIL, SZ0), V3(SX_BOTTOM, RING + 20, SZ1), concrete);
    g.box(V3(SX_BOTTOM, RING, SZ1), V3(SX_TOP, RING + 20, SZ1 + 4), metal);
    int lamp = g.mat("Light.002");
    g.box(V3(-645, CEIL - 2, -476), V3(-635, CEIL, -466), lamp, 8);
    // The room is only in the sauna's mesh: seen from the ring's side of
    // the stair, a dark curtain fills its doorway.
    g.mask = OUTER;
    g.quad(V3(X0, FLOOR, Z0 - 8), V3(X0, CEIL, Z0 - 8), V3(-615, CEIL, Z0 - 8), V3(-615, FLOOR, Z0 - 8), g.mat("backdrop"));
    g.mask = saved;
}

}  // namespace

void build_sauna(Geo& g)
{
    g.mask = SAUNA;
    build_room(g);
    build_stair(g);
}

}  // namespace levels
