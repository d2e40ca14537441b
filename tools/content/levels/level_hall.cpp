// The hall: a bowl with the party floor at -205, tiered stands around it,
// steep upper stands for the sleepers, the big screen on the west wall and
// four corner walkways at -160 that lead out through corridors into the
// outer ring.
//
// The floor, stands, walkways and the mass behind them are one height field
// of 5-unit cells: every cell is flat, neighbouring cells are joined by
// vertical faces, so the surface is closed by construction and ramps become
// steps of less than 3 units.
#include "content/levels/levels.h"

#include <algorithm>
#include <cmath>

namespace levels {

namespace {

const double PI = 3.14159265358979323846;

const double HX0 = -440, HX1 = 330, HZ0 = -600, HZ1 = 445;   // height field domain
const double CELL = 5;
const double RIM_Y = -60;     // top of the mass behind the stands
const double WALK_Y = -160;   // corner walkways
const double CEILING_Y = 170;

enum Kind { K_FLOOR, K_STAND, K_WALK, K_RIM, K_UPPER, K_BARRIER };

struct Sector {
    double cx, cz, r_front, a_mid, a_half, floor;
};
struct RectTier {
    double x0, z0, x1, z1, floor;
};
// A sloped strip from a (height ya) to b (height yb), half_width to each side.
struct Ramp {
    double ax, az, bx, bz, ya, yb, half_width;
};

double wrap(double a)
{
    while (a > PI) a -= 2 * PI;
    while (a < -PI) a += 2 * PI;
    return a;
}

class HallField {
public:
    HallField();
    void cell_at(double x, double z, double* h, int* kind) const;
    double ramp_at(double x, double z) const { return slope_at(m_ramps, x, z); }
    double aisle_at(double x, double z) const { return slope_at(m_aisles, x, z); }

private:
    std::vector<Sector> m_sectors;
    std::vector<RectTier> m_rects;
    std::vector<Poly> m_walks;
    std::vector<Ramp> m_ramps;    // hall floor up to the walkways
    std::vector<Ramp> m_aisles;   // walkway up through a stand's tiers

    static double slope_at(const std::vector<Ramp>& ramps, double x, double z);
};

HallField::HallField()
{
    std::vector<std::vector<DeskSpot>> rows = hall_stand_rows();
    // The first 16 rows are the curved corner stands: each is an arc.
    for (int r = 0; r < 16; ++r) {
        const std::vector<DeskSpot>& row = rows[r];
        V3 a = row.front().pos, b = row[row.size() / 2].pos, c = row.back().pos;
        double d = 2 * (a.x * (b.z - c.z) + b.x * (c.z - a.z) + c.x * (a.z - b.z));
        double a2 = a.x * a.x + a.z * a.z, b2 = b.x * b.x + b.z * b.z, c2 = c.x * c.x + c.z * c.z;
        double cx = (a2 * (b.z - c.z) + b2 * (c.z - a.z) + c2 * (a.z - b.z)) / d;
        double cz = (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d;
        double radius = std::hypot(a.x - cx, a.z - cz);
        double amid = std::atan2(b.z - cz, b.x - cx);
        double half = std::max(std::fabs(wrap(std::atan2(a.z - cz, a.x - cx) - amid)),
                               std::fabs(wrap(std::atan2(c.z - cz, c.x - cx) - amid)));
        m_sectors.push_back({cx, cz, radius - 6, amid, half + 9 / radius, a.y - 11});
    }
    for (int k = 0; k < 4; ++k) {
        m_rects.push_back({-312, 159 + 23.0 * k, 36, HZ1, -154 + 6.0 * k});
        m_rects.push_back({-306, HZ0, 52, -319 - 23.0 * k, -154 + 6.0 * k});
        m_rects.push_back({219 + 23.0 * k, -118, HX1, -12, -150 + 6.0 * k});
    }
    // The SW walkway has a landing along the front of the south stand, where
    // the aisle between the corner arcs and the first desk block starts.
    m_walks = {rect(-440, 25, -340, 100), rect(-440, -320, -345, -225), rect(-345, -320, -268, -295),
               rect(100, 20, 165, 100), rect(100, -258, 165, -180), rect(165, 20, HX1, 70), rect(165, -230, HX1, -180)};
    m_ramps = {{-300, 20, -360, 80, -205, WALK_Y, 22}, {-300, -180, -360, -240, -205, WALK_Y, 22},
               {60, 20, 120, 80, -205, WALK_Y, 22}, {60, -180, 120, -240, -205, WALK_Y, 22}};
    // The aisle climbs 6 per tier: it is level with each tier of the south
    // stand in the middle of that tier, up to the top one.
    m_aisles = {{-290, -307, -290, -399, WALK_Y, -136, 12.5}};
}

bool in_bowl(double x, double z)
{
    return x >= HX0 && x <= HX1 && z >= -420 && z <= 262 && x + z <= 490 && z - x >= -640;
}

// Height of the highest of the ramps at (x, z), or -1e9 off them.
double HallField::slope_at(const std::vector<Ramp>& ramps, double x, double z)
{
    double best = -1e9;
    for (const Ramp& r : ramps) {
        double dx = r.bx - r.ax, dz = r.bz - r.az, len = std::hypot(dx, dz);
        double along = ((x - r.ax) * dx + (z - r.az) * dz) / len;
        double lat = (-(x - r.ax) * dz + (z - r.az) * dx) / len;
        if (along >= -3 && along <= len && std::fabs(lat) <= r.half_width) {
            double t = std::clamp(along / len, 0.0, 1.0);
            best = std::max(best, std::round((r.ya + (r.yb - r.ya) * t) * 4) / 4);
        }
    }
    return best;
}

void HallField::cell_at(double x, double z, double* h, int* kind) const
{
    double ramp = ramp_at(x, z), aisle = aisle_at(x, z);
    for (const Poly& w : m_walks)
        if (inside_convex(w, x, z)) {
            double slope = std::max(ramp, aisle);
            *h = slope > -1e8 ? slope : WALK_Y;
            *kind = K_WALK;
            return;
        }
    if (in_bowl(x, z)) {
        *h = -205;
        *kind = K_FLOOR;
        for (const Sector& s : m_sectors) {
            double r = std::hypot(x - s.cx, z - s.cz);
            if (r >= s.r_front && std::fabs(wrap(std::atan2(z - s.cz, x - s.cx) - s.a_mid)) <= s.a_half &&
                s.floor > *h) {
                *h = s.floor;
                *kind = K_STAND;
            }
        }
        for (const RectTier& t : m_rects)
            if (x >= t.x0 && x <= t.x1 && z >= t.z0 && z <= t.z1 && t.floor > *h) {
                *h = t.floor;
                *kind = K_STAND;
            }
        if (aisle > -1e8) {
            *h = aisle;
            *kind = K_WALK;
        } else if (*kind == K_FLOOR && ramp > *h) {
            *h = ramp;
            *kind = K_WALK;
        }
        // Floor whose player centre would be in the sauna region (it reaches
        // into the south-west corner below y -160) is closed off by a block
        // too high to climb.
        if (*kind == K_FLOOR || (*kind == K_WALK && *h < -172))
            for (double dx : {-CELL * 0.5, CELL * 0.5})
                for (double dz : {-CELL * 0.5, CELL * 0.5})
                    if (in_sauna_region(V3(x + dx, *h + 13, z + dz))) {
                        *h = -185;
                        *kind = K_BARRIER;
                        return;
                    }
        return;
    }
    // Upper stands where the sleepers lie: one step per sleeper row (32
    // deep), at the row's height.
    int step = layout::upper_stand_step(x, z);
    if (step >= 0) {
        *h = layout::UPPER_STAND_HEIGHTS[step];
        *kind = K_UPPER;
        return;
    }
    *h = RIM_Y;
    *kind = K_RIM;
}

const char* top_material(int kind)
{
    switch (kind) {
    case K_FLOOR: return "floor_hall";
    case K_STAND: return "stand_carpet";
    case K_WALK: return "walkway";
    case K_UPPER: return "stand_upper";
    default: return "concrete";
    }
}

const char* side_material(int kind)
{
    return kind == K_RIM ? "concrete" : "stand_riser";
}

void build_field(Geo& g)
{
    HallField field;
    const int nx = int((HX1 - HX0) / CELL), nz = int((HZ1 - HZ0) / CELL);
    std::vector<double> h(size_t(nx) * nz);
    std::vector<int> kind(size_t(nx) * nz);
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i)
            field.cell_at(HX0 + (i + 0.5) * CELL, HZ0 + (j + 0.5) * CELL, &h[size_t(j) * nx + i], &kind[size_t(j) * nx + i]);
    auto H = [&](int i, int j) { return h[size_t(j) * nx + i]; };
    auto K = [&](int i, int j) { return kind[size_t(j) * nx + i]; };

    // Tops: greedy rectangles inside 20-unit blocks.
    std::vector<char> done(size_t(nx) * nz, 0);
    const int B = 4;
    for (int bj = 0; bj < nz; bj += B)
        for (int bi = 0; bi < nx; bi += B)
            for (int j = bj; j < std::min(nz, bj + B); ++j)
                for (int i = bi; i < std::min(nx, bi + B); ++i) {
                    if (done[size_t(j) * nx + i])
                        continue;
                    double y = H(i, j);
                    int k = K(i, j);
                    int i1 = i + 1;
                    while (i1 < std::min(nx, bi + B) && !done[size_t(j) * nx + i1] && H(i1, j) == y && K(i1, j) == k)
                        ++i1;
                    int j1 = j + 1;
                    for (; j1 < std::min(nz, bj + B); ++j1) {
                        bool same = true;
                        for (int q = i; q < i1 && same; ++q)
                            same = !done[size_t(j1) * nx + q] && H(q, j1) == y && K(q, j1) == k;
                        if (!same)
                            break;
                    }
                    for (int q = j; q < j1; ++q)
                        for (int p = i; p < i1; ++p)
                            done[size_t(q) * nx + p] = 1;
                    double x0 = HX0 + i * CELL, x1 = HX0 + i1 * CELL, z0 = HZ0 + j * CELL, z1 = HZ0 + j1 * CELL;
                    g.quad(V3(x0, y, z0), V3(x0, y, z1), V3(x1, y, z1), V3(x1, y, z0), g.mat(top_material(k)));
                }

    // Sides between neighbouring cells, merged along their edge line.
    struct Run {
        bool open = false;
        double lo = 0, hi = 0, start = 0;
        int mat = 0, dir = 0, len = 0;
    };
    auto emit_x = [&](double x, const Run& r, double end) {
        // Face on the plane x, spanning z from r.start to end; dir +1 faces +x.
        V3 a(x, r.lo, r.start), b(x, r.lo, end), c(x, r.hi, end), d(x, r.hi, r.start);
        if (r.dir > 0)
            g.quad(a, d, c, b, r.mat, 40);
        else
            g.quad(a, b, c, d, r.mat, 40);
    };
    auto emit_z = [&](double z, const Run& r, double end) {
        V3 a(r.start, r.lo, z), b(end, r.lo, z), c(end, r.hi, z), d(r.start, r.hi, z);
        if (r.dir > 0)
            g.quad(a, b, c, d, r.mat, 40);
        else
            g.quad(a, d, c, b, r.mat, 40);
    };
    for (int i = 0; i + 1 < nx; ++i) {
        double x = HX0 + (i + 1) * CELL;
        Run run;
        for (int j = 0; j <= nz; ++j) {
            Run cur;
            if (j < nz && H(i, j) != H(i + 1, j)) {
                bool left_high = H(i, j) > H(i + 1, j);
                cur.open = true;
                cur.lo = std::min(H(i, j), H(i + 1, j));
                cur.hi = std::max(H(i, j), H(i + 1, j));
                cur.dir = left_high ? 1 : -1;
                cur.mat = g.mat(side_material(left_high ? K(i, j) : K(i + 1, j)));
            }
            double z = HZ0 + j * CELL;
            bool same = run.open && cur.open && run.lo == cur.lo && run.hi == cur.hi && run.dir == cur.dir &&
                        run.mat == cur.mat && run.len < 8;
            if (run.open && !same) {
                emit_x(x, run, z);
                run.open = false;
            }
            if (cur.open && !same) {
                run = cur;
                run.start = z;
                run.len = 0;
            }
            if (run.open)
                ++run.len;
        }
    }
    for (int j = 0; j + 1 < nz; ++j) {
        double z = HZ0 + (j + 1) * CELL;
        Run run;
        for (int i = 0; i <= nx; ++i) {
            Run cur;
            if (i < nx && H(i, j) != H(i, j + 1)) {
                bool low_high = H(i, j) > H(i, j + 1);
                cur.open = true;
                cur.lo = std::min(H(i, j), H(i, j + 1));
                cur.hi = std::max(H(i, j), H(i, j + 1));
                cur.dir = low_high ? 1 : -1;
                cur.mat = g.mat(side_material(low_high ? K(i, j) : K(i, j + 1)));
            }
            double x = HX0 + i * CELL;
            bool same = run.open && cur.open && run.lo == cur.lo && run.hi == cur.hi && run.dir == cur.dir &&
                        run.mat == cur.mat && run.len < 8;
            if (run.open && !same) {
                emit_z(z, run, x);
                run.open = false;
            }
            if (cur.open && !same) {
                run = cur;
                run.start = x;
                run.len = 0;
            }
            if (run.open)
                ++run.len;
        }
    }
}

void build_tables(Geo& g)
{
    int top = g.mat("party_table"), leg = g.mat("metal");
    // Floor rows: one long table per row of desks.
    std::vector<DeskSpot> floor = hall_floor_desks();
    for (size_t i = 0; i + 1 < floor.size();) {
        size_t j = i;
        while (j + 1 < floor.size() - 1 && floor[j + 1].pos.z == floor[i].pos.z && floor[j + 1].pos.x == floor[j].pos.x + 10)
            ++j;
        double x0 = floor[i].pos.x - 6, x1 = floor[j].pos.x + 6, z = floor[i].pos.z;
        g.box(V3(x0, -196.5, z - 7), V3(x1, -194, z + 7), top);
        for (double x : {x0 + 1, (x0 + x1) * 0.5, x1 - 2.5})
            g.box(V3(x, -205, z - 6), V3(x + 1.5, -196.5, z + 6), leg, 4);
        i = j + 1;
    }
    // Stand rows: one block per desk, following the curved rows.
    for (const std::vector<DeskSpot>& row : hall_stand_rows())
        for (const DeskSpot& d : row)
            g.obox(V3(d.pos.x, d.pos.y - 11, d.pos.z), d.yaw, 5.3, 6, 11, top, 20);
}

// Perimeter wall of the height field: from y0 up, thickness outwards,
// leaving openings below -100 for the corridors.
void build_walls(Geo& g)
{
    int wall = g.mat("hall_wall");
    struct Edge {
        double x0, z0, x1, z1;
    };
    // Counter-clockwise in (x, z): the left side is the inside.
    const Edge edges[4] = {{HX0, HZ0, HX1, HZ0}, {HX1, HZ0, HX1, HZ1}, {HX1, HZ1, HX0, HZ1}, {HX0, HZ1, HX0, HZ0}};
    std::vector<Corridor> cors = corridors();
    for (const Edge& e : edges) {
        g.wall(e.x0, e.z0, e.x1, e.z1, -100, CEILING_Y, -10, wall, 40);
        // Lower part in pieces around the corridor mouths.
        std::vector<std::pair<double, double>> gaps;
        bool along_z = e.x0 == e.x1;
        for (const Corridor& c : cors)
            if (along_z && std::fabs(c.x0 - e.x0) < 1e-6)
                gaps.push_back({c.z0, c.z1});
        double a = along_z ? e.z0 : e.x0, b = along_z ? e.z1 : e.x1;
        double lo = std::min(a, b), hi = std::max(a, b);
        std::sort(gaps.begin(), gaps.end());
        double cur = lo;
        std::vector<std::pair<double, double>> parts;
        for (auto& gp : gaps) {
            parts.push_back({cur, gp.first});
            cur = gp.second;
        }
        parts.push_back({cur, hi});
        for (auto& p : parts) {
            if (p.second - p.first < 1e-6)
                continue;
            double s0 = a < b ? p.first : p.second, s1 = a < b ? p.second : p.first;
            if (along_z)
                g.wall(e.x0, s0, e.x1, s1, -210, -100, -10, wall, 40);
            else
                g.wall(s0, e.z0, s1, e.z1, -210, -100, -10, wall, 40);
        }
    }
}

void build_corridors(Geo& g)
{
    int saved = g.mask;
    g.mask = HALL | OUTER;
    int floor = g.mat("walkway"), ceil = g.mat("ceiling"), wall = g.mat("hall_wall"), lamp = g.mat("Light.003");
    for (const Corridor& c : corridors()) {
        double xa = std::min(c.x0, c.x1), xb = std::max(c.x0, c.x1);
        double ya = c.x0 < c.x1 ? c.y0 : c.y1, yb = c.x0 < c.x1 ? c.y1 : c.y0;
        // Floor faces up, ceiling faces down.
        g.quad(V3(xa, ya, c.z0), V3(xa, ya, c.z1), V3(xb, yb, c.z1), V3(xb, yb, c.z0), floor);
        g.quad(V3(xa, -100, c.z0), V3(xb, -100, c.z0), V3(xb, -100, c.z1), V3(xa, -100, c.z1), ceil);
        g.box(V3(xa, -170, c.z0 - 8), V3(xb, -92, c.z0), wall, 0, 40);
        g.box(V3(xa, -170, c.z1), V3(xb, -92, c.z1 + 8), wall, 0, 40);
        for (double x = xa + 30; x < xb - 10; x += 60)
            g.box(V3(x - 6, -102, (c.z0 + c.z1) * 0.5 - 10), V3(x + 6, -100, (c.z0 + c.z1) * 0.5 + 10), lamp, 8);
    }
    // Seen from the ring the hall is another world: a dark curtain closes
    // the hall end of each corridor in the ring's mesh only, where no ring
    // player can reach it (the hall region starts long before).
    g.mask = OUTER;
    int dark = g.mat("backdrop");
    for (const Corridor& c : corridors()) {
        double x = c.x0;
        V3 a(x, -162, c.z0), b(x, -162, c.z1), t(x, -99, c.z1), d(x, -99, c.z0);
        if (c.x1 < c.x0)
            g.quad(a, b, t, d, dark);   // faces -x, towards the ring in the west
        else
            g.quad(a, d, t, b, dark);
    }
    g.mask = saved;
}

void build_big_screen(Geo& g)
{
    // Screen facing +x: the viewer's right is -z.
    const V3 c(layout::BIG_SCREEN.x, layout::BIG_SCREEN.y, layout::BIG_SCREEN.z);
    g.box(V3(c.x - 9, c.y - 58, c.z - 107), V3(c.x - 1, c.y + 58, c.z + 107), g.mat("screen_frame"));
    g.quad_picture(V3(c.x, c.y - 50, c.z + 100), V3(c.x, c.y - 50, c.z - 100), V3(c.x, c.y + 50, c.z - 100),
                   V3(c.x, c.y + 50, c.z + 100), g.mat("Material"));
    // A low stage (one step) under it with the DJ's desk, speaker stacks
    // beside it.
    g.box(V3(-440, -205, -176), V3(-395, -201, -2), g.mat("stage"), 4);
    g.box(V3(-428, -201, -97), V3(-418, -189, -73), g.mat("metal"), 4);
    for (double z : {-198.0, 12.0})
        g.box(V3(-440, -205, z - 10), V3(-422, -150, z + 10), g.mat("screen_frame"));
}

void build_ceiling_and_lights(Geo& g)
{
    g.quad(V3(HX0, CEILING_Y, HZ0), V3(HX1, CEILING_Y, HZ0), V3(HX1, CEILING_Y, HZ1), V3(HX0, CEILING_Y, HZ1),
           g.mat("ceiling"), 40);
    const char* lamps[5] = {"Light", "Light.002", "Light.003", "Light.004", "Light.005"};
    int n = 0;
    for (double z = HZ0 + 60; z < HZ1 - 30; z += 110)
        for (double x = HX0 + 60; x < HX1 - 30; x += 110) {
            int m = g.mat(lamps[n++ % 5]);
            g.box(V3(x - 14, CEILING_Y - 4, z - 14), V3(x + 14, CEILING_Y - 1, z + 14), m, 8);
        }
    // Lighting trusses over the floor with spot lamps.
    int metal = g.mat("metal");
    for (double z : {-200.0, -40.0, 120.0}) {
        g.box(V3(-380, 20, z - 3), V3(270, 26, z + 3), metal, 0, 40);
        for (double x = -360; x <= 250; x += 61)
            g.box(V3(x - 3, 12, z - 3), V3(x + 3, 20, z + 3), g.mat(lamps[(int(x) / 61 + 5) % 5]));
        for (double x : {-380.0, 264.0})
            g.box(V3(x, 26, z - 1), V3(x + 6, CEILING_Y, z + 1), metal, 0, 40);
    }
    // Glowing edges at the front of the lowest tiers.
    g.box(V3(-312, -158, 157.5), V3(36, -156, 159), g.mat("Light.003"), 0, 40);
    g.box(V3(-306, -158, -319), V3(52, -156, -317.5), g.mat("Light.005"), 0, 40);
    g.box(V3(217.5, -154, -118), V3(219, -152, -12), g.mat("Light.004"), 0, 40);
    // Light strips on the step edges of the upper stands.
    using namespace layout;
    for (int j = 1; j < UPPER_STAND_STEPS; ++j) {
        double zn = UPPER_STAND_NORTH_Z + UPPER_STAND_DEPTH * j, zs = UPPER_STAND_SOUTH_Z - UPPER_STAND_DEPTH * j;
        double y = UPPER_STAND_HEIGHTS[j - 1];
        g.box(V3(UPPER_STAND_X0, y + 1, zn - 1), V3(UPPER_STAND_X1, y + 2.5, zn), g.mat("Light.005"), 0, 40);
        g.box(V3(UPPER_STAND_X0, y + 1, zs), V3(UPPER_STAND_X1, y + 2.5, zs + 1), g.mat("Light.004"), 0, 40);
    }
    // Glass balustrades at the foot of the upper stands.
    const double glass_top = UPPER_STAND_HEIGHTS[0] + 14;
    g.box(V3(UPPER_STAND_X0, UPPER_STAND_HEIGHTS[0], NORTH_BALUSTRADE_Z),
          V3(UPPER_STAND_X1, glass_top, NORTH_BALUSTRADE_Z + 1), g.mat("Glass"), 0, 40);
    g.box(V3(UPPER_STAND_X0, UPPER_STAND_HEIGHTS[0], SOUTH_BALUSTRADE_Z - 1),
          V3(UPPER_STAND_X1, glass_top, SOUTH_BALUSTRADE_Z), g.mat("Glass"), 0, 40);
}

void picture_on_wall(Geo& g, const char* mat, V3 centre, V3 right, double w, double h)
{
    V3 up(0, h * 0.5, 0);
    V3 r = right * (w * 0.5);
    g.quad_picture(centre - r - up, centre + r - up, centre + r + up, centre - r + up, g.mat(mat));
}

void build_dressing(Geo& g)
{
    const char* posters[5] = {"poster_harmona", "poster_demo", "poster_music", "poster_gfx", "poster_wild"};
    int n = 0;
    // West wall (faces +x, the viewer's right is -z), clear of the big screen.
    for (double z : {380.0, 290.0, 200.0, -330.0, -420.0, -510.0})
        picture_on_wall(g, posters[n++ % 5], V3(HX0 + 0.5, -15, z), V3(0, 0, -1), 50, 70);
    // East wall (faces -x).
    for (double z = -520; z <= 400; z += 92)
        picture_on_wall(g, posters[n++ % 5], V3(HX1 - 0.5, -15, z), V3(0, 0, 1), 50, 70);
    // Back walls above the upper stands.
    for (double x = -380; x <= 280; x += 110) {
        picture_on_wall(g, posters[n++ % 5], V3(x, 135, HZ1 - 0.5), V3(-1, 0, 0), 50, 50);
        picture_on_wall(g, posters[n++ % 5], V3(x, 135, HZ0 + 0.5), V3(1, 0, 0), 50, 50);
    }
    // Banners hanging under the trusses, printed on both sides.
    const char* banners[2] = {"banner_harmona", "banner_sponsors"};
    int b = 0;
    for (double z : {-200.0, -40.0, 120.0})
        for (double x : {-250.0, 20.0}) {
            const char* m = banners[b++ % 2];
            picture_on_wall(g, m, V3(x + 60, 2, z - 3.2), V3(-1, 0, 0), 160, 36);
            picture_on_wall(g, m, V3(x + 60, 2, z + 3.2), V3(1, 0, 0), 160, 36);
        }
    // Pilasters on the walls above the mass, between the posters.
    int wall = g.mat("hall_wall");
    for (double x = -325; x < HX1 - 20; x += 110) {
        g.box(V3(x - 4, RIM_Y, HZ1 - 4), V3(x + 4, CEILING_Y, HZ1), wall, 0, 40);
        g.box(V3(x - 4, RIM_Y, HZ0), V3(x + 4, CEILING_Y, HZ0 + 4), wall, 0, 40);
    }
    for (double z = -474; z < HZ1 - 20; z += 92)
        g.box(V3(HX1 - 4, RIM_Y, z - 4), V3(HX1, CEILING_Y, z + 4), wall, 0, 40);
    for (double z : {335.0, 245.0, -375.0, -465.0})
        g.box(V3(HX0, RIM_Y, z - 4), V3(HX0 + 4, CEILING_Y, z + 4), wall, 0, 40);
    // Exit signs above the corridor mouths.
    picture_on_wall(g, "sign_exit", V3(HX0 + 0.6, -90, 50), V3(0, 0, -1), 30, 10);
    picture_on_wall(g, "sign_exit", V3(HX0 + 0.6, -90, -295), V3(0, 0, -1), 30, 10);
    picture_on_wall(g, "sign_exit", V3(HX1 - 0.6, -90, 45), V3(0, 0, 1), 30, 10);
    picture_on_wall(g, "sign_exit", V3(HX1 - 0.6, -90, -205), V3(0, 0, 1), 30, 10);
    picture_on_wall(g, "sign_info", V3(HX0 + 0.6, -45, -85), V3(0, 0, -1), 60, 14);
}

}  // namespace

void build_hall(Geo& g)
{
    g.mask = HALL;
    build_field(g);
    build_tables(g);
    build_walls(g);
    build_big_screen(g);
    build_ceiling_and_lights(g);
    build_dressing(g);
    build_corridors(g);
}

}  // namespace levels
