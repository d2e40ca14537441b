// The arena's layout against the built levels: everything the game puts
// somewhere stands on a floor of the mesh its area names, the desk rows
// stand on their tables and blocks from end to end, and the walkers' paths
// run over floor without meeting a wall.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "arena/layout.h"
#include "game/game.h"
#include "game_support.h"
#include "support/gl_context.h"

namespace {

const char* const LEVEL_FILES[3] = {"areena.obj", "areenaulko.obj", "sauna.obj"};

struct Levels {
    std::unique_ptr<World> worlds[3];   // by layout::Area
    std::string problem;
};

Levels& levels()
{
    static Levels loaded;
    static bool tried = false;
    if (tried)
        return loaded;
    tried = true;
    if (!open_built_pack()) {
        loaded.problem = "no built pack";
        return loaded;
    }
    load_game_models();
    for (int i = 0; i < 3; i++) {
        try {
            auto world = std::make_unique<World>();
            world->load(LEVEL_FILES[i]);
            loaded.worlds[i] = std::move(world);
        } catch (const std::runtime_error& e) {
            loaded.problem += std::string(LEVEL_FILES[i]) + ": " + e.what() + "; ";
        }
    }
    return loaded;
}

class ArenaLayoutLevels : public testing::Test {
protected:
    void SetUp() override
    {
        NOXA_REQUIRE_GL();
        for (int i = 0; i < 3; i++)
            if (!levels().worlds[i])
                GTEST_SKIP() << "levels not loadable: " << levels().problem;
    }
    static World& world(layout::Area area) { return *levels().worlds[area]; }
};

vec3 at(const layout::Spot& s)
{
    return {s.x, s.y, s.z};
}

// The height of the first surface at most `depth` below p, if any.
bool surface_below(World& w, const vec3& p, double depth, double* y)
{
    double t = 1;
    if (!w.raytrace(p, {0, float(-depth), 0}, &t, nullptr, nullptr))
        return false;
    *y = p.y - depth * t;
    return true;
}

// The world the game puts a player centre into.
layout::Area area_of_centre(const vec3& centre)
{
    if (inside_region(sauna_region, centre))
        return layout::AREA_SAUNA;
    if (inside_region(hall_region, centre))
        return layout::AREA_HALL;
    return layout::AREA_RING;
}

const char* const AREA_NAMES[3] = {"hall", "ring", "sauna"};

}  // namespace

TEST_F(ArenaLayoutLevels, EveryPlaceStandsOnTheFloorOfItsArea)
{
    std::vector<layout::Place> places = layout::places();
    ASSERT_GT(places.size(), 1000u);
    int checked = 0;
    for (const layout::Place& pl : places) {
        SCOPED_TRACE(std::string(pl.name) + " at " + std::to_string(pl.pos.x) + " " + std::to_string(pl.pos.y) +
                     " " + std::to_string(pl.pos.z));
        vec3 p = at(pl.pos);
        double y;
        ASSERT_TRUE(surface_below(world(pl.area), p + vec3{0, 0.5f, 0}, 40, &y)) << "nothing below in the "
                                                                                 << AREA_NAMES[pl.area];
        EXPECT_LE(y, p.y + 0.5);
        EXPECT_GE(y, p.y - pl.drop);
        checked++;
    }
    EXPECT_EQ(checked, int(places.size()));
}

// Where a player walks up to a fixed place, the game's regions put him into
// the world of the place's area.
TEST_F(ArenaLayoutLevels, RegionsPutAPlayerAtAPlaceIntoItsArea)
{
    const struct {
        const char* name;
        layout::Spot pos;
        layout::Area area;
    } spots[] = {
        {"player start", layout::PLAYER_START, layout::AREA_RING},
        {"toilet 1", layout::TOILETS[0], layout::AREA_RING},
        {"toilet 2", layout::TOILETS[1], layout::AREA_RING},
        {"big screen stage", layout::BIG_SCREEN_STAGE, layout::AREA_HALL},
        {"sauna tap", layout::SAUNA_TAPS[0], layout::AREA_SAUNA},
        {"sauna tap", layout::SAUNA_TAPS[2], layout::AREA_SAUNA},
        {layout::SECURITY_GUY.name, layout::SECURITY_GUY.pos, layout::SECURITY_GUY.area},
        {layout::PENGUIN.name, layout::PENGUIN.pos, layout::PENGUIN.area},
        {layout::PAIL.name, layout::PAIL.pos, layout::PAIL.area},
        {layout::STOVE.name, layout::STOVE.pos, layout::STOVE.area},
        {layout::STANDING_PERSONS[0].name, layout::STANDING_PERSONS[0].pos, layout::STANDING_PERSONS[0].area},
        {layout::STANDING_PERSONS[1].name, layout::STANDING_PERSONS[1].pos, layout::STANDING_PERSONS[1].area},
    };
    for (const auto& s : spots) {
        SCOPED_TRACE(s.name);
        double floor_y;
        ASSERT_TRUE(surface_below(world(s.area), at(s.pos) + vec3{0, 0.5f, 0}, 40, &floor_y));
        vec3 centre = {s.pos.x, float(floor_y + 13), s.pos.z};
        EXPECT_EQ(AREA_NAMES[area_of_centre(centre)], AREA_NAMES[s.area]);
    }
    for (int i = 0; i < layout::WAYPOINT_COUNT; i++) {
        SCOPED_TRACE("waypoint " + std::to_string(i));
        vec3 centre = at(layout::WAYPOINTS[i]) + vec3{0, 13, 0};
        EXPECT_EQ(AREA_NAMES[area_of_centre(centre)], AREA_NAMES[i < layout::HALL_WAYPOINTS ? 0 : 1]);
    }
}

// A desk stands on its table or stand block, and so does the gap to the
// next desk: no row runs off its furniture.
TEST_F(ArenaLayoutLevels, EveryDeskRowStandsOnItsFurnitureEndToEnd)
{
    std::vector<layout::DeskRow> rows = layout::hall_desk_rows();
    ASSERT_EQ(rows.size(), 39u + 7u + 16u + 24u + 4u);
    int desks = 0;
    for (size_t r = 0; r < rows.size(); r++) {
        std::vector<layout::DeskSpot> spots = layout::desk_row_spots(rows[r]);
        ASSERT_EQ(int(spots.size()), rows[r].count);
        for (size_t i = 0; i < spots.size(); i++) {
            std::vector<vec3> probes = {at(spots[i].pos)};
            if (i + 1 < spots.size())
                probes.push_back((at(spots[i].pos) + at(spots[i + 1].pos)) * 0.5);
            for (const vec3& p : probes) {
                SCOPED_TRACE("row " + std::to_string(r) + " desk " + std::to_string(i) + " at " +
                             std::to_string(p.x) + " " + std::to_string(p.z));
                double y;
                ASSERT_TRUE(surface_below(world(layout::AREA_HALL), p + vec3{0, 0.5f, 0}, 40, &y));
                EXPECT_NEAR(y, p.y, 1.0);
                // The furniture itself, 11 high, stands on the hall's floor or a stand tier.
                double floor_y;
                ASSERT_TRUE(surface_below(world(layout::AREA_HALL), p + vec3{0, -10, 0}, 40, &floor_y));
                EXPECT_NEAR(floor_y, p.y - 11, 0.5);
            }
            desks++;
        }
    }
    EXPECT_EQ(desks, 746);   // the art installation is the 747th desk
}

// A walker goes straight from waypoint to waypoint: the floor under every
// leg lies between the heights of its ends (give or take a low sill), and a
// ray at knee height along the leg meets no wall. Two ring legs graze a
// corner on the way (the toilet cabin by the east stair, the burger
// kitchen's south-west corner); walkers are not stopped by walls, so they
// brush through it for a step, no more.
TEST_F(ArenaLayoutLevels, EveryWalkerEdgeIsWalkable)
{
    const double KNEE = 8;
    const double STEP = 5;
    const struct {
        int edge;
        int blocked_steps;
    } grazes[] = {{14, 2}, {18, 2}};
    for (int e = 0; e < layout::WALKER_EDGE_COUNT; e++) {
        int allowed = 0;
        for (const auto& g : grazes)
            if (g.edge == e)
                allowed = g.blocked_steps;
        int blocked = 0;
        int a = layout::WALKER_EDGES[e][0], b = layout::WALKER_EDGES[e][1];
        SCOPED_TRACE("edge " + std::to_string(e) + ": " + std::to_string(a) + " - " + std::to_string(b));
        bool in_hall = e < layout::HALL_EDGES;
        EXPECT_EQ(a < layout::HALL_WAYPOINTS, in_hall);
        EXPECT_EQ(b < layout::HALL_WAYPOINTS, in_hall);
        World& w = world(in_hall ? layout::AREA_HALL : layout::AREA_RING);
        vec3 pa = at(layout::WAYPOINTS[a]), pb = at(layout::WAYPOINTS[b]);
        double lo = std::min(pa.y, pb.y), hi = std::max(pa.y, pb.y);
        int steps = int(std::ceil(std::sqrt(length_sq(pb - pa)) / STEP));
        vec3 previous = {0, 0, 0};
        for (int i = 0; i <= steps; i++) {
            vec3 p = pa + (pb - pa) * (double(i) / steps);
            double floor_y;
            ASSERT_TRUE(surface_below(w, {p.x, float(hi + 20), p.z}, hi + 20 - lo + 10, &floor_y))
                << "no floor at step " << i;
            EXPECT_GE(floor_y, lo - 1) << "step " << i;
            EXPECT_LE(floor_y, hi + 2) << "step " << i;
            vec3 knee = {p.x, float(floor_y + KNEE), p.z};
            double t = 1;
            if (i > 0 && w.raytrace(previous, knee - previous, &t, nullptr, nullptr)) {
                blocked++;
                EXPECT_LE(blocked, allowed) << "a wall between steps " << i - 1 << " and " << i << ", before "
                                            << knee.x << " " << knee.y << " " << knee.z;
            }
            previous = knee;
        }
    }
}

// Without the pack: the walkers' graph holds together. Every edge joins two
// different waypoints of one area, and every waypoint has an edge, or a
// walker arriving there would find no way on.
TEST(ArenaLayoutTables, WalkerGraphJoinsEveryWaypointWithinItsArea)
{
    int edges_at[layout::WAYPOINT_COUNT] = {};
    for (int e = 0; e < layout::WALKER_EDGE_COUNT; e++) {
        int a = layout::WALKER_EDGES[e][0], b = layout::WALKER_EDGES[e][1];
        SCOPED_TRACE("edge " + std::to_string(e));
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        ASSERT_LT(a, layout::WAYPOINT_COUNT);
        ASSERT_LT(b, layout::WAYPOINT_COUNT);
        EXPECT_NE(a, b);
        bool in_hall = e < layout::HALL_EDGES;
        EXPECT_EQ(a < layout::HALL_WAYPOINTS, in_hall);
        EXPECT_EQ(b < layout::HALL_WAYPOINTS, in_hall);
        edges_at[a]++;
        edges_at[b]++;
    }
    for (int i = 0; i < layout::WAYPOINT_COUNT; i++)
        EXPECT_GT(edges_at[i], 0) << "waypoint " << i;
}

// The screens cut SCREEN_FRAMES cells into whole columns of whole rows.
TEST(ArenaLayoutTables, ScreenSheetsSplitIntoWholeColumns)
{
    std::vector<layout::ScreenSheet> sheets(std::begin(layout::SCREEN_SHEETS), std::end(layout::SCREEN_SHEETS));
    sheets.insert(sheets.end(), std::begin(layout::OLDSKOOL_SHEETS), std::end(layout::OLDSKOOL_SHEETS));
    for (const layout::ScreenSheet& s : sheets) {
        SCOPED_TRACE(s.name);
        ASSERT_GT(s.columns, 0);
        EXPECT_EQ(layout::SCREEN_FRAMES % s.columns, 0);
    }
}
