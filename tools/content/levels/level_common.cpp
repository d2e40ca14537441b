#include "content/levels/levels.h"

#include <cmath>

namespace levels {

namespace {

struct RegionPlane {
    float nx, ny, nz;
    double dist;
};

const RegionPlane HALL_PLANES[8] = {
    {-0.675f, 0.3f, 0.675f, -510}, {-0.675f, 0.3f, -0.675f, -400}, {0.675f, 0.3f, 0.675f, -680},
    {0.675f, 0.3f, -0.675f, -570}, {0.0f, 0.3f, 0.954f, -510},     {0.0f, 0.3f, -0.954f, -360},
    {-0.954f, 0.3f, 0.0f, -480},   {0.954f, 0.3f, 0.0f, -700},
};
const RegionPlane SAUNA_PLANES[3] = {{-1.0f, 0.0f, 0.0f, 200}, {-0.3f, 0.0f, -0.954f, 390}, {0.0f, -1.0f, 0.0f, 160}};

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
            double t = fs / (fs - fe);
            out.push_back({s.x + (e.x - s.x) * t, s.z + (e.z - s.z) * t});
        }
    }
    return out;
}

const double PI = 3.14159265358979323846;

}  // namespace

bool in_hall_region(V3 p) { return inside(HALL_PLANES, 8, p); }
bool in_sauna_region(V3 p) { return inside(SAUNA_PLANES, 3, p); }

int world_at(V3 c)
{
    int w = OUTER;
    if (in_hall_region(c))
        w = HALL;
    if (in_sauna_region(c))
        w = SAUNA;
    return w;
}

Poly hall_octagon(double cy)
{
    Poly p = {{-5000, -5000}, {5000, -5000}, {5000, 5000}, {-5000, 5000}};
    for (const RegionPlane& r : HALL_PLANES)
        p = clip_linear(p, r.nx, r.nz, r.dist - double(r.ny) * cy);
    return p;
}

Poly rect(double x0, double z0, double x1, double z1)
{
    return {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
}

std::vector<DeskSpot> desk_row(int count, V3 pos, double yaw, double curve)
{
    std::vector<DeskSpot> out;
    float x = float(pos.x), z = float(pos.z);
    for (int i = 0; i < count; ++i) {
        out.push_back({V3(x, pos.y, z), yaw});
        x += 10 * float(std::cos(yaw));
        z += 10 * float(std::sin(yaw));
        yaw += curve / count;
    }
    return out;
}

std::vector<DeskSpot> hall_floor_desks()
{
    std::vector<DeskSpot> out;
    const double zs[13] = {-265, -240, -215, -160, -133, -106, -79, -52, -25, 2, 60, 85, 110};
    for (double x : {-280.0, -160.0, -40.0})
        for (double z : zs)
            for (const DeskSpot& d : desk_row(8, V3(x, -194, z), 0, 0))
                out.push_back(d);
    for (int i = 3; i < 10; ++i)
        for (const DeskSpot& d : desk_row(6, V3(105, -194, zs[i]), 0, 0))
            out.push_back(d);
    out.push_back({V3(30, -194, -265), 0});
    return out;
}

std::vector<std::vector<DeskSpot>> hall_stand_rows()
{
    std::vector<std::vector<DeskSpot>> rows;
    for (int i = 0; i < 4; ++i) {
        rows.push_back(desk_row(10 + i, V3(-380 - 22 * (0.7 * i), -143 + 6 * i, 130 + 22 * (0.7 * i)), PI / 4, -PI / 4));
        rows.push_back(desk_row(10 + i, V3(-310, -142 + 6 * i, -325 - 22 * i), PI, -0.3 * PI));
        rows.push_back(desk_row(10 + i, V3(40, -142 + 6 * i, 165 + 22 * i), 0, -PI / 4));
        rows.push_back(desk_row(10 + i, V3(130 + 25 * (0.7 * i), -141 + 6 * i, -280 - 25 * (0.7 * i)), 5 * PI / 4, -PI / 4));
    }
    for (double x0 : {-210.0, -105.0, 0.0}) {
        for (int k = 0; k < 4; ++k)
            rows.push_back(desk_row(7, V3(x0 - 50, -143 + 6 * k, 165 + 23 * k), 0, 0));
        for (int k = 0; k < 4; ++k)
            rows.push_back(desk_row(7, V3(x0, -143 + 6 * k, -325 - 23 * k), PI, 0));
    }
    for (int k = 0; k < 4; ++k)
        rows.push_back(desk_row(10, V3(225 + 23 * k, -139 + 6 * k, -20), -PI / 2, 0));
    return rows;
}

std::vector<V3> ring_desk_spots()
{
    std::vector<V3> out;
    for (double xb : {0.0, 120.0, 240.0})
        for (double xo : {0.0, 35.0, 70.0})
            for (int i = 0; i < 8; ++i)
                out.push_back(V3(xb - 300 + xo, -141, 490 + 15 * i));
    return out;
}

std::vector<V3> oldskool_spots()
{
    std::vector<V3> out;
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 3; ++k) {
            if (k == 2 && j <= 1)
                continue;
            for (int i = 0; i < 4; ++i)
                out.push_back(V3(-430 + 120 * j + 13 * i, -10, 505 + 43 * k));
        }
    return out;
}

std::vector<V3> sleeper_spots()
{
    std::vector<V3> out;
    const double ys[6] = {-10, 15, 40, 65, 78, 100};
    const double zn[6] = {266, 298, 330, 362, 394, 426};
    const double zsouth[6] = {-422, -454, -486, -518, -550, -582};
    for (int r = 0; r < 6; ++r)
        for (int i = 0; i < 10; ++i) {
            out.push_back(V3(-300 + 40 * i, ys[r], zn[r]));
            out.push_back(V3(-300 + 40 * i, ys[r], zsouth[r]));
        }
    return out;
}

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
        double a = c.x1 - s * 70, b = c.x1 + s * 70;
        zones.push_back({V3(std::fmin(a, b), -175, c.z0 - 45), V3(std::fmax(a, b), -30, c.z1 + 45), HALL | OUTER});
    }
    return zones;
}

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

bool walkable_material(const std::string& n)
{
    return n == "floor_hall" || n == "walkway" || n == "stage" || n == "stand_carpet" || n == "floor_ring" || n == "stairs" ||
           n == "floor_tiles" || n == "sauna_floor" || n == "invisiblewall";
}

}  // namespace levels
