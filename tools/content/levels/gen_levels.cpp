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

#include "arena/layout.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

using namespace levels;

namespace {

int area_mask(layout::Area area)
{
    return area == layout::AREA_HALL ? HALL : area == layout::AREA_SAUNA ? SAUNA : OUTER;
}

int check_places(const RayGrid* grids[8])
{
    int bad = 0;
    for (const layout::Place& pl : layout::places()) {
        V3 p(pl.pos.x, pl.pos.y, pl.pos.z);
        double y;
        if (!grids[area_mask(pl.area)]->down(p.x, p.y + 0.5, p.z, &y) || y < p.y - pl.drop) {
            if (++bad <= 20)
                std::fprintf(stderr, "levels: no floor under %s (%.0f, %.0f, %.0f)\n", pl.name, p.x, p.y, p.z);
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
    const V3 start(layout::PLAYER_START.x, layout::PLAYER_START.y + 12, layout::PLAYER_START.z);
    const V3 screen(layout::BIG_SCREEN.x, layout::BIG_SCREEN.y, layout::BIG_SCREEN.z);
    const Shot shots[] = {
        {"view_start.png", OUTER, start, V3(-800, start.y, start.z)},
        {"view_ring_north.png", OUTER, V3(-600, -125, 400), V3(0, -130, 520)},
        {"view_upper.png", OUTER, V3(-600, 5, -540), V3(-100, 0, -700)},
        {"view_burger.png", OUTER, V3(-780, -125, -100), V3(-700, -135, -180)},
        {"view_pizza.png", OUTER, V3(-350, -125, -580), V3(-350, -130, -500)},
        {"view_hall_floor.png", HALL, V3(100, -180, screen.z), screen},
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
