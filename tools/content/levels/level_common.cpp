/*
 * Supplies the shared data the levels are built from: which world a point belongs to, the hall
 * outline, desk and seat positions, corridors with their crossing zones, and the material list.
 * Positions are read from the arena layout and converted to V3 and DeskSpot. Regions are sets of
 * half-spaces: world_at tests a point against them, while hall_octagon cuts a big square with the
 * same hall planes at one height. define_materials has to fill a Geo before geometry asks it for a
 * material by name, because Geo::mat throws on an unknown one.
 */
#include "content/levels/levels.h"

#include "arena/layout.h"

#include <cmath>

namespace levels {

namespace {

using layout::RegionPlane;

// A point exactly on a plane counts as inside. The negated comparison also rejects NaN
// coordinates, which a plain d < dist test would let through.
bool inside(const RegionPlane* planes, int n, V3 p)
{
    for (int i = 0; i < n; ++i) {
        double d = double(planes[i].nx) * p.x + double(planes[i].ny) * p.y + double(planes[i].nz) * p.z;
        if (!(d >= planes[i].dist))
            return false;
    }
    return true;
}

// Keeps the part of p where a*x + b*z >= c.
Poly clip_linear(const Poly& p, double a, double b, double c)
{
    Poly out;
    for (size_t i = 0; i < p.size(); ++i) {
        V2 s = p[i], e = p[(i + 1) % p.size()];
        double fs = a * s.x + b * s.z - c, fe = a * e.x + b * e.z - c;
        if (fs >= 0)
            out.push_back(s);
        if ((fs >= 0) != (fe >= 0)) {
            // The ends lie on different sides here, so fs - fe can not be zero. With fs = 3 and fe
            // = -1, t is 0.75 and the cut falls three quarters of the way to e.
            double t = fs / (fs - fe);
            out.push_back({s.x + (e.x - s.x) * t, s.z + (e.z - s.z) * t});
        }
    }
    return out;
}

V3 v3(const layout::Spot& s)
{
    return V3(s.x, s.y, s.z);
}

std::vector<V3> v3s(const std::vector<layout::Spot>& spots)
{
    std::vector<V3> out;
    for (const layout::Spot& s : spots)
        out.push_back(v3(s));
    return out;
}

// Returns the spots of the matching rows as one flat list; a caller that needs them row by row
// passes rows, which is appended to and may be null.
std::vector<DeskSpot> hall_rows_spots(bool crowd, std::vector<std::vector<DeskSpot>>* rows)
{
    std::vector<DeskSpot> all;
    for (const layout::DeskRow& row : layout::hall_desk_rows()) {
        if (row.crowd != crowd)
            continue;
        std::vector<DeskSpot> spots;
        for (const layout::DeskSpot& d : layout::desk_row_spots(row))
            spots.push_back({v3(d.pos), d.yaw});
        all.insert(all.end(), spots.begin(), spots.end());
        if (rows)
            rows->push_back(spots);
    }
    return all;
}

}  // namespace

bool in_hall_region(V3 p) { return inside(layout::HALL_PLANES, 8, p); }
bool in_sauna_region(V3 p) { return inside(layout::SAUNA_PLANES, 3, p); }

int world_at(V3 c)
{
    int w = OUTER;
    if (in_hall_region(c))
        w = HALL;
    // Tested after the hall so that a point in both regions ends up in the sauna.
    if (in_sauna_region(c))
        w = SAUNA;
    return w;
}

// At a fixed height cy the term ny * cy is constant, so it moves to the right side and each plane
// becomes a line in (x, z). Tilted planes therefore give a different outline at each height. The
// start square runs from +x towards +z, the positive order that region_surface and inside_convex
// expect, and clipping keeps it.
Poly hall_octagon(double cy)
{
    Poly p = {{-5000, -5000}, {5000, -5000}, {5000, 5000}, {-5000, 5000}};
    for (const RegionPlane& r : layout::HALL_PLANES)
        p = clip_linear(p, r.nx, r.nz, r.dist - double(r.ny) * cy);
    return p;
}

// Has positive area only if x0 < x1 and z0 < z1; swapping one pair reverses the order and breaks
// the clipping in region_surface.
Poly rect(double x0, double z0, double x1, double z1)
{
    return {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
}

std::vector<DeskSpot> hall_floor_desks()
{
    std::vector<DeskSpot> out = hall_rows_spots(true, nullptr);
    out.push_back({v3(layout::ART_INSTALLATION), 0});
    return out;
}

std::vector<std::vector<DeskSpot>> hall_stand_rows()
{
    std::vector<std::vector<DeskSpot>> rows;
    hall_rows_spots(false, &rows);
    return rows;
}

std::vector<V3> ring_desk_spots() { return v3s(layout::ring_desk_spots()); }
std::vector<V3> oldskool_spots() { return v3s(layout::oldskool_spots()); }
std::vector<V3> sleeper_spots() { return v3s(layout::sleeper_spots()); }

std::vector<Corridor> corridors()
{
    return {
        {-440, -705, 25, 75, -160, -151},
        {-440, -725, -320, -270, -160, -151},
        {330, 475, 20, 70, -160, -151},
        {330, 475, -230, -180, -160, -151},
    };
}

std::vector<Zone> crossing_zones()
{
    std::vector<Zone> zones;
    for (const Corridor& c : corridors()) {
        double s = c.x1 > c.x0 ? 1 : -1;
        // The zone reaches 70 units to both sides of the x1 end, and fmin and fmax sort the bounds
        // for corridors that run towards -x. For x1 = -705 and z from 25 to 75 it spans x -775 to
        // -635 and z -20 to 120.
        double a = c.x1 - s * 70, b = c.x1 + s * 70;
        zones.push_back({V3(std::fmin(a, b), -175, c.z0 - 45), V3(std::fmax(a, b), -30, c.z1 + 45), HALL | OUTER});
    }
    return zones;
}

// Call once per Geo, since define throws on a repeated name. The order here is also the order of
// the material groups in the OBJ and MTL texts. A tile of 0 makes planar_uv fall back to 64 units.
void define_materials(Geo& g)
{
    // Hall.
    g.define("floor_hall", 1, 1, 1, "floor_hall.png", 64);
    g.define("walkway", 1, 1, 1, "floor_tiles.png", 40);
    g.define("stage", 1, 1, 1, "floor_wood.png", 32);
    g.define("stand_carpet", 1, 1, 1, "carpet_red.png", 48);
    g.define("stand_riser", 1, 1, 1, "wall_panel.png", 24);
    g.define("concrete", 1, 1, 1, "wall_concrete.png", 96);
    g.define("hall_wall", 1, 1, 1, "wall_panel.png", 80);
    g.define("ceiling", 1, 1, 1, "ceiling.png", 64);
    g.define("party_table", 1, 1, 1, "table_top.png", 40);
    g.define("metal", 1, 1, 1, "metal.png", 24);
    g.define("stand_upper", 0.55, 0.12, 0.15, "", 0);
    g.define("screen_frame", 0.08, 0.08, 0.1, "", 0);
    g.define("backdrop", 0.02, 0.02, 0.03, "", 0);
    g.define("Material", 1, 1, 1, "design.png", 0);
    g.define("Light", 1.0, 0.97, 0.9, "", 0);
    g.define("Light.001", 1.0, 0.85, 0.6, "", 0);
    g.define("Light.002", 1.0, 0.8, 0.55, "", 0);
    g.define("Light.003", 0.55, 0.75, 1.0, "", 0);
    g.define("Light.004", 1.0, 0.45, 0.9, "", 0);
    g.define("Light.005", 0.5, 1.0, 0.7, "", 0);
    g.define("Glass", 1, 1, 1, "glass.png", 0);
    g.define("invisiblewall", 1, 1, 1, "", 0);
    for (const char* p : {"poster_harmona", "poster_demo", "poster_music", "poster_gfx", "poster_wild", "banner_harmona",
                          "banner_sponsors", "sign_exit", "sign_info"})
        g.define(p, 1, 1, 1, std::string(p) + ".png", 0);
    // Outer ring.
    g.define("floor_ring", 1, 1, 1, "floor_ring.png", 64);
    g.define("ring_wall", 1, 1, 1, "wall_brick.png", 64);
    g.define("ring_inner", 1, 1, 1, "wall_panel.png", 64);
    g.define("stairs", 1, 1, 1, "stairs.png", 16);
    g.define("Window", 1, 1, 1, "window.png", 0);
    g.define("Material.003", 1.0, 0.2, 0.75, "", 0);
    g.define("zapburgersign", 1, 1, 1, "sign_zap.png", 0);
    g.define("jills", 1, 1, 1, "jills.png", 0);
    g.define("tv", 1, 1, 1, "tv.png", 0);
    g.define("screen", 1, 1, 1, "design.png", 0);
    g.define("counter", 1, 1, 1, "floor_wood.png", 32);
    g.define("kitchen_tiles", 1, 1, 1, "wall_tiles.png", 32);
    g.define("floor_tiles", 1, 1, 1, "floor_tiles.png", 40);
    g.define("stone", 1, 1, 1, "stone.png", 32);
    g.define("toilet", 0.92, 0.93, 0.95, "", 0);
    g.define("kiosk", 0.2, 0.45, 0.8, "", 0);
    g.define("plant", 0.2, 0.55, 0.22, "", 0);
    g.define("kiosk_battery", 0.85, 0.7, 0.15, "", 0);
    for (const char* p : {"sign_kruvo", "sign_es", "sign_battery", "sign_wc"})
        g.define(p, 1, 1, 1, std::string(p) + ".png", 0);
    // Sauna.
    g.define("sauna_wood", 1, 1, 1, "sauna_wood.png", 48);
    g.define("sauna_bench", 1, 1, 1, "sauna_bench.png", 32);
    g.define("sauna_floor", 1, 1, 1, "floor_wood.png", 40);
}

// Matches whole names, so a new floor material has to be added here too before it counts as
// walkable.
bool walkable_material(const std::string& n)
{
    return n == "floor_hall" || n == "walkway" || n == "stage" || n == "stand_carpet" || n == "floor_ring" || n == "stairs" ||
           n == "floor_tiles" || n == "sauna_floor" || n == "invisiblewall";
}

}  // namespace levels
