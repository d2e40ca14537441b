// The arena's layout against the built levels: everything the game puts
// somewhere stands on a floor of the mesh its area names, the desk rows
// stand on their tables and blocks from end to end, the walkers' paths
// run over floor without meeting a wall, and a player can walk every leg of
// the scripted player's walk graph.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <list>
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

// How far a walk spot's height may lie from a standing player's centre at
// its x and z: less than the 45 between the hall's floor and its walkway.
const double SPOT_HEIGHT_SLACK = 40;

// A standing player's centre on the first ground (a face turned up) below
// (x, y + slack, z) of a walk spot, within the slack of its height; false
// without such ground. Faces turned down (the ceilings over the floors) are
// looked through.
bool stand_at(const layout::Spot& s, vec3* centre)
{
    World& w = *levels().worlds[area_of_centre(at(s))];
    vec3 p = at(s) + vec3{0, float(SPOT_HEIGHT_SLACK), 0};
    double depth = 2 * SPOT_HEIGHT_SLACK;
    while (depth > 0) {
        double t = 1;
        const CollFace* face = nullptr;
        if (!w.raytrace(p, {0, float(-depth), 0}, &t, &face, nullptr) || !face)
            return false;
        p.y -= float(depth * t);
        if (face->normal.y > 0.5) {
            *centre = {s.x, float(p.y + layout::PLAYER_RADIUS), s.z};
            return true;
        }
        depth -= depth * t + 0.01;
        p.y -= 0.01f;
    }
    return false;
}

struct WalkResult {
    bool arrived = false;
    int hops = 0;
    vec3 last = {0, 0, 0};   // where the walk ended
};

// A player walking from one spot to another as the game moves him: facing
// the goal with W held (acceleration 400 on the ground, the sideways drift
// damped), falling, sliding along walls as a sphere of the player's radius,
// in the world of the region his centre is in. Caught for a second, he
// hops, as a player would on a step. Arrived when his centre comes within
// `reach` of the goal on the ground plane, at a walk of 20 units a second
// with 10 seconds to spare.

WalkResult walk_leg(World* const worlds[3], const vec3& from, const vec3& goal, double reach)
{
    const double DT = 0.02;
    const double WALK_ACCEL = 400, SIDE_DAMPING = 10, HOP_SPEED = 100;
    Object walker;
    walker.set_world(worlds[area_of_centre(from)]);
    walker.set_position(from);
    WalkResult result;
    double distance = std::hypot(goal.x - from.x, goal.z - from.z);
    double time_left = distance / 20 + 10;
    double best = 1e30, since_best = 0;
    for (; time_left > 0; time_left -= DT) {
        const vec3& p = walker.m_pos;
        double dx = goal.x - p.x, dz = goal.z - p.z;
        double d = std::hypot(dx, dz);
        if (d < reach) {
            result.arrived = true;
            break;
        }
        if (d < best - 1) {
            best = d;
            since_best = 0;
        } else if ((since_best += DT) > 1 && walker.m_on_ground) {
            walker.add_velocity({0, float(HOP_SPEED), 0});
            result.hops++;
            since_best = 0;
        }
        vec3 forward = {float(dx / d), 0, float(dz / d)};
        vec3 right = {-forward.z, 0, forward.x};
        vec3 a = {0, float(-GRAVITY), 0};
        if (walker.m_on_ground)
            a = a + forward * WALK_ACCEL - right * (SIDE_DAMPING * dot(right, walker.m_velocity));
        walker.add_velocity(a * DT);
        walker.advance(DT, layout::PLAYER_RADIUS);
        World* w = worlds[area_of_centre(walker.m_pos)];
        if (w != walker.world())
            walker.set_world(w);
    }
    result.last = walker.m_pos;
    walker.set_world(nullptr);
    return result;
}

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

// The scripted player's walk graph. Its spots' heights only tell the floors
// apart (the player steers by x and z), so a spot stands on the ground of
// its area within SPOT_HEIGHT_SLACK of its height, with room for a player's
// body there. Each leg can be walked either way by a player sphere under
// the game's motion.
TEST_F(ArenaLayoutLevels, EveryWalkSpotStandsOnGround)
{
    const float CHEST_Y = 6;
    const double CHEST_RADIUS = 8;
    // Spots at a fixture the player walks up against: the sauna's tap and
    // the benches by the stove. Only their ground is checked.
    const int AGAINST_FIXTURE[] = {layout::WALK_TAP, layout::WALK_BENCHES};
    for (int i = 0; i < layout::WALK_SPOT_COUNT; i++) {
        const layout::Spot& s = layout::WALK_SPOTS[i];
        SCOPED_TRACE("walk spot " + std::to_string(i) + " at " + std::to_string(s.x) + " " + std::to_string(s.y) +
                     " " + std::to_string(s.z));
        vec3 centre;
        ASSERT_TRUE(stand_at(s, &centre)) << "no ground";
        if (std::find(std::begin(AGAINST_FIXTURE), std::end(AGAINST_FIXTURE), i) != std::end(AGAINST_FIXTURE))
            continue;
        // Nothing stands where his body is: a wall, a counter or a step
        // may come up to the sphere's edge, but not into its upper half.
        std::list<const CollFace*> touching;
        world(area_of_centre(centre)).find_collisions(centre + vec3{0, CHEST_Y, 0}, CHEST_RADIUS, CollFaceSet(),
                                                      &touching);
        EXPECT_TRUE(touching.empty()) << touching.size() << " faces in the body of a player standing at " << centre.y;
    }
}

TEST_F(ArenaLayoutLevels, EveryWalkLegIsWalkableBothWays)
{
    World* worlds[3] = {&world(layout::AREA_HALL), &world(layout::AREA_RING), &world(layout::AREA_SAUNA)};
    for (int l = 0; l < layout::WALK_LEG_COUNT; l++) {
        for (int way = 0; way < 2; way++) {
            int a = layout::WALK_LEGS[l][way], b = layout::WALK_LEGS[l][1 - way];
            SCOPED_TRACE("leg " + std::to_string(l) + ": spot " + std::to_string(a) + " to " + std::to_string(b));
            vec3 start;
            ASSERT_TRUE(stand_at(layout::WALK_SPOTS[a], &start));
            WalkResult r = walk_leg(worlds, start, at(layout::WALK_SPOTS[b]), 10);
            EXPECT_TRUE(r.arrived) << "stopped at " << r.last.x << " " << r.last.y << " " << r.last.z << " after "
                                   << r.hops << " hops";
        }
    }
}

// Without the pack: the walk graph joins every spot to the start, and its
// named places and open spots are spots of it.
TEST(ArenaLayoutTables, WalkGraphJoinsEverySpot)
{
    std::vector<int> joined(layout::WALK_SPOT_COUNT, 0);
    joined[0] = 1;
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& leg : layout::WALK_LEGS) {
            ASSERT_GE(std::min(leg[0], leg[1]), 0);
            ASSERT_LT(std::max(leg[0], leg[1]), layout::WALK_SPOT_COUNT);
            ASSERT_NE(leg[0], leg[1]);
            if (joined[leg[0]] != joined[leg[1]]) {
                joined[leg[0]] = joined[leg[1]] = 1;
                grew = true;
            }
        }
    }
    for (int i = 0; i < layout::WALK_SPOT_COUNT; i++)
        EXPECT_TRUE(joined[i]) << "spot " << i << " can not be reached from the start";
    for (int s : layout::WALK_OPEN_SPOTS) {
        EXPECT_GE(s, 0);
        EXPECT_LT(s, layout::WALK_SPOT_COUNT);
    }
}

// Where the scripted player does an errand, the game's mode for it applies,
// and where it steps out to, none does.
TEST(ArenaLayoutTables, WalkPlacesLieWhereTheirErrandsAre)
{
    const struct {
        const char* name;
        int spot;
        const Region* region;
        layout::Spot person;
        double radius;   // the mode holds within this of the person, or 0
    } places[] = {
        {"ZAP burger", layout::WALK_BURGER, &burger_region, {}, 0},
        {"Kruvo", layout::WALK_PIZZA, &pizza_region, {}, 0},
        {"ES stand", layout::WALK_ES, &es_region, {}, 0},
        {"battery stand", layout::WALK_BATTERY, &battery_region, {}, 0},
        {"sauna benches", layout::WALK_BENCHES, &sauna_region, {}, 0},
        {"sauna tap", layout::WALK_TAP, &sauna_region, {}, 0},
        {"toilet", layout::WALK_TOILET, nullptr, layout::TOILETS[0], 13},
        {"security guy", layout::WALK_SECURITY, nullptr, layout::SECURITY_GUY.pos, 30},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.name);
        vec3 centre = at(layout::WALK_SPOTS[p.spot]);
        if (p.region)
            EXPECT_TRUE(inside_region(*p.region, centre));
        else
            EXPECT_LT(length_sq(centre - at(p.person)), p.radius * p.radius);
    }
    const Region* shops[] = {&burger_region, &pizza_region, &es_region, &battery_region, &sauna_region};
    for (int s : layout::WALK_OPEN_SPOTS) {
        SCOPED_TRACE("open spot " + std::to_string(s));
        vec3 centre = at(layout::WALK_SPOTS[s]);
        for (const Region* r : shops)
            EXPECT_FALSE(inside_region(*r, centre));
        for (const layout::Spot& t : layout::TOILETS)
            EXPECT_GE(length_sq(centre - at(t)), 13 * 13);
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
