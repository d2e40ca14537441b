// noxa-gen-levels: writes the three level meshes with their materials and
// the two minimap pictures of the outer ring.
//
// Output: areena.obj/.mtl (the hall), areenaulko.obj/.mtl (the outer ring),
// sauna.obj/.mtl, map1.png (lower floor) and map2.png (upper floor).
// Before writing, the levels are checked: a floor under every named place
// of the game, and under every walkable floor point the floor also in the
// mesh of the world that the region rule puts the player into there. A
// failed check stops the generator.
//
// With NOXA_LEVELS_DOCS set to a folder, the top views of docs/layout.md
// are written there as well.
#include "content/levels/levels.h"
#include "content/levels/level_draw.h"

#include "content/common/content.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

using namespace levels;

namespace {

struct Place {
    const char* name;
    V3 p;
    int world;
    double drop;   // the surface lies at most this far below p
};

std::vector<Place> named_places()
{
    std::vector<Place> out = {
        {"player start", V3(-1070, -137, -230), OUTER, 15},
        {"security guy", V3(-100, -21, -730), OUTER, 1},
        {"penguin", V3(35, -19, 580), OUTER, 1},
        {"standing person ES", V3(-670, -151, -350), OUTER, 1},
        {"standing person battery", V3(230, -151, -630), OUTER, 1},
        {"toilet 1", V3(495, -140, 155), OUTER, 12},
        {"toilet 2", V3(530, -140, 45), OUTER, 12},
        {"burger grill", V3(-760, -132, -250), OUTER, 1},
        {"burger tray", V3(-740, -129, -135), OUTER, 1},
        {"pizza tray", V3(-410, -133, -500), OUTER, 1},
        {"coffee", V3(-292, -131, -572), OUTER, 1},
        {"pail", V3(-515, -192, -390), SAUNA, 1},
        {"stove", V3(-530, -200, -430), SAUNA, 1},
        {"big screen stage", V3(-405, -201, -85), HALL, 1},
    };
    for (double z : {-440.0, -410.0, -380.0})
        out.push_back({"sauna tap", V3(-590, -190, z), SAUNA, 16});
    for (int item = 0; item < 4; ++item)
        for (int n = 0; n < 3; ++n)
            out.push_back({"burger shelf", V3(-739 + item + 5 * n, -124 + 2 * n, -176 - 8 * item), OUTER, 1});
    for (int i = 0; i < 4; ++i) {
        out.push_back({"burger tap", V3(-738, -124, -165 + 3 * i), OUTER, 1});
        out.push_back({"pizza tap", V3(-345 - 3 * i, -127, -512), OUTER, 1});
    }
    for (int i = 0; i < 2; ++i) {
        out.push_back({"pizza slice", V3(-313 - 17 * i, -127, -517 + 3 * i), OUTER, 1});
        out.push_back({"pizza slice", V3(-367 - 17 * i, -127, -508 + 3 * i), OUTER, 1});
    }
    const double hall_wp[12][3] = {{-300, -205, -180}, {-300, -205, 20}, {-180, -205, -180}, {-180, -205, 20},
                                   {-60, -205, -180},  {-60, -205, 20},  {60, -205, -180},   {60, -205, 20},
                                   {-360, -160, -240}, {-360, -160, 80}, {120, -160, -240},  {120, -160, 80}};
    for (const auto& w : hall_wp)
        out.push_back({"hall waypoint", V3(w[0], w[1], w[2]), HALL, 1});
    const double ring_wp[22][3] = {
        {350, -151, 410},  {620, -151, -90},  {450, -151, -440}, {-110, -151, -660}, {-610, -151, -510},
        {-900, -151, -130}, {-600, -151, 400}, {-130, -151, 470}, {360, -21, 390},    {590, -21, 80},
        {590, -21, -200},  {390, -21, -500},  {-110, -21, -660}, {-600, -21, -540},   {-830, -21, -250},
        {-820, -21, 10},   {-640, -21, 370},  {-120, -21, 480},  {-700, -151, -520},  {-840, -151, -370},
        {-60, -151, -750}, {-140, -151, -750}};
    for (const auto& w : ring_wp)
        out.push_back({"ring waypoint", V3(w[0], w[1], w[2]), OUTER, 1});
    for (const DeskSpot& d : hall_floor_desks())
        out.push_back({"floor desk", d.pos, HALL, 1});
    for (const auto& row : hall_stand_rows())
        for (const DeskSpot& d : row)
            out.push_back({"stand desk", d.pos, HALL, 1});
    for (const V3& p : ring_desk_spots())
        out.push_back({"ring desk", p, OUTER, 1});
    for (const V3& p : oldskool_spots())
        out.push_back({"oldskool desk", p, OUTER, 1});
    for (const V3& p : sleeper_spots())
        out.push_back({"sleeper", p, HALL, 1});
    return out;
}

int check_places(const RayGrid* grids[8])
{
    int bad = 0;
    for (const Place& pl : named_places()) {
        double y;
        if (!grids[pl.world]->down(pl.p.x, pl.p.y + 0.5, pl.p.z, &y) || y < pl.p.y - pl.drop) {
            if (++bad <= 20)
                std::fprintf(stderr, "levels: no floor under %s (%.0f, %.0f, %.0f)\n", pl.name, pl.p.x, pl.p.y, pl.p.z);
        }
    }
    return bad;
}

// Every walkable floor point whose player centre the region rule puts into
// another world must have its floor in that world's mesh too.
int check_regions(const Geo& g, const RayGrid* grids[8])
{
    int bad = 0;
    for (const Tri& t : g.tris) {
        if (t.n.y < 0.7 || !walkable_material(g.mats[t.mat].name))
            continue;
        V3 c = (t.p[0] + t.p[1] + t.p[2]) * (1.0 / 3);
        V3 samples[4] = {c, c + (t.p[0] - c) * 0.9, c + (t.p[1] - c) * 0.9, c + (t.p[2] - c) * 0.9};
        for (const V3& s : samples) {
            int w = world_at(s + V3(0, 13, 0));
            if (t.mask & w)
                continue;
            double y;
            if (grids[w]->down(s.x, s.y + 2, s.z, &y) && y >= s.y - 2)
                continue;
            if (++bad <= 20)
                std::fprintf(stderr, "levels: floor at (%.1f, %.1f, %.1f) of mask %d lies in world %d but is not in its mesh\n",
                             s.x, s.y, s.z, t.mask, w);
        }
    }
    return bad;
}

// Eye views from the places a player sees first; with NOXA_LEVELS_VIEWS.
void write_views(const Geo& g, const std::string& dir)
{
    struct Shot {
        const char* name;
        int mask;
        V3 eye, target;
    };
    const Shot shots[] = {
        {"view_start.png", OUTER, V3(-1070, -125, -230), V3(-800, -125, -230)},
        {"view_ring_north.png", OUTER, V3(-600, -125, 400), V3(0, -130, 520)},
        {"view_upper.png", OUTER, V3(-600, 5, -540), V3(-100, 0, -700)},
        {"view_burger.png", OUTER, V3(-780, -125, -100), V3(-700, -135, -180)},
        {"view_pizza.png", OUTER, V3(-350, -125, -580), V3(-350, -130, -500)},
        {"view_hall_floor.png", HALL, V3(100, -180, -85), V3(-431, -30, -85)},
        {"view_hall_stands.png", HALL, V3(-300, -180, -85), V3(100, -120, 200)},
        {"view_hall_high.png", HALL, V3(250, 60, -85), V3(-200, -180, -85)},
        {"view_corridor.png", HALL, V3(-550, -135, 50), V3(-300, -150, 50)},
        {"view_sauna.png", SAUNA, V3(-650, -180, -470), V3(-520, -195, -400)},
        {"view_sauna_stair.png", OUTER, V3(-480, -125, -475), V3(-611, -190, -475)},
        {"view_corridor_ring.png", OUTER, V3(-800, -125, 50), V3(-500, -135, 50)},
        {"view_toilets.png", OUTER, V3(420, -125, 250), V3(530, -135, 60)},
        {"view_east_stair.png", OUTER, V3(560, -125, 200), V3(640, -60, -60)},
    };
    for (const Shot& s : shots)
        content::write_file(dir, s.name, draw_view(g, s.mask, s.eye, s.target, 640, 400));
}

size_t count(const Geo& g, int mask)
{
    size_t n = 0;
    for (const Tri& t : g.tris)
        n += (t.mask & mask) ? 1 : 0;
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string dir = content::begin(argc, argv, "noxa-gen-levels");
    try {
        Geo g;
        define_materials(g);
        build_hall(g);
        build_ring(g);
        build_sauna(g);
        g.apply_zones(crossing_zones());

        RayGrid hall(g, HALL), outer(g, OUTER), sauna(g, SAUNA);
        const RayGrid* grids[8] = {nullptr, &hall, &outer, nullptr, &sauna, nullptr, nullptr, nullptr};
        int bad = check_places(grids) + check_regions(g, grids);
        std::printf("levels: %zu hall, %zu outer, %zu sauna triangles\n", count(g, HALL), count(g, OUTER), count(g, SAUNA));
        if (bad) {
            std::fprintf(stderr, "levels: %d check failures\n", bad);
            return 1;
        }
        content::write_text(dir, "areena.obj", obj_text(g, HALL, "areena.mtl", "noxa hall"));
        content::write_text(dir, "areena.mtl", mtl_text(g, HALL));
        content::write_text(dir, "areenaulko.obj", obj_text(g, OUTER, "areenaulko.mtl", "noxa outer ring"));
        content::write_text(dir, "areenaulko.mtl", mtl_text(g, OUTER));
        content::write_text(dir, "sauna.obj", obj_text(g, SAUNA, "sauna.mtl", "noxa sauna"));
        content::write_text(dir, "sauna.mtl", mtl_text(g, SAUNA));
        content::write_file(dir, "map1.png", draw_minimap(g, false));
        content::write_file(dir, "map2.png", draw_minimap(g, true));
        if (const char* docs = std::getenv("NOXA_LEVELS_DOCS"))
            write_layout_pictures(g, docs);
        if (const char* views = std::getenv("NOXA_LEVELS_VIEWS"))
            write_views(g, views);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "noxa-gen-levels: %s\n", e.what());
        return 1;
    }
    return 0;
}
