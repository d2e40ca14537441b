// The three levels of the game's pack in their trees: full depth, no face
// area lost, queries equal to a brute-force pass over every face, spheres
// coming to rest on the named floors, and a lit picture of the hall.
// Skipped when the pack or a level is not there yet.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/asset_tables.h"
#include "platform/system.h"
#include "support/gl_context.h"
#include "world_support.h"

namespace {

const char* const LEVELS[3] = {"areena.obj", "areenaulko.obj", "sauna.obj"};
enum { HALL, OUTER, SAUNA };

struct LoadedLevels {
    std::unique_ptr<World> worlds[3];
    double mesh_area[3] = {0, 0, 0};
    std::string problem;   // why the levels could not be loaded
};

LoadedLevels& levels()
{
    static LoadedLevels loaded;
    static bool tried = false;
    if (tried)
        return loaded;
    tried = true;
    std::string pack = std::string(NOXA_RUN_DIR) + "/noxa.dat";
    struct stat st;
    if (stat(pack.c_str(), &st) != 0) {
        loaded.problem = "no pack at " + pack;
        return loaded;
    }
    open_pack(pack.c_str());
    register_model_textures();
    for (const TextureRow& row : texture_table) {
        if (textures.count(row.name))
            continue;
        try {
            load_texture(row.name, row.mipmap, false);
        } catch (const std::runtime_error&) {
            // Levels that need a missing texture fail below and are skipped.
        }
    }
    for (int i = 0; i < 3; i++) {
        try {
            auto world = std::make_unique<World>();
            world->load(LEVELS[i]);
            Mesh mesh;
            load_mesh(&mesh, LEVELS[i], 1.0);
            for (const Face& f : mesh.faces)
                loaded.mesh_area[i] += face_area(f);
            loaded.worlds[i] = std::move(world);
        } catch (const std::runtime_error& e) {
            loaded.problem += std::string(LEVELS[i]) + ": " + e.what() + "; ";
        }
    }
    return loaded;
}

#define REQUIRE_LEVEL(i)                                                          \
    NOXA_REQUIRE_GL();                                                            \
    if (!levels().worlds[i])                                                      \
        GTEST_SKIP() << LEVELS[i] << " not loadable: " << levels().problem;       \
    World& world = *levels().worlds[i]

class WorldLevels : public testing::TestWithParam<int> {};

TEST_P(WorldLevels, FullTreeKeepsTheFaceArea)
{
    REQUIRE_LEVEL(GetParam());
    int leaves = 0;
    for_each_leaf(&world.m_root, [&](const World::Tree*, int depth) {
        leaves++;
        EXPECT_EQ(depth, 10);
    });
    EXPECT_EQ(leaves, 1024);
    double before = levels().mesh_area[GetParam()];
    EXPECT_GT(before, 0);
    EXPECT_NEAR(leaf_face_area(world), before, before * 1e-5);
}

TEST_P(WorldLevels, QueriesAgreeWithBruteForce)
{
    REQUIRE_LEVEL(GetParam());
    const vec3 lo = world.m_root.min, hi = world.m_root.max;
    srand(1234 + GetParam());
    auto random_point = [&] {
        return vec3{float(lo.x + frand() * (hi.x - lo.x)), float(lo.y + frand() * (hi.y - lo.y)),
                    float(lo.z + frand() * (hi.z - lo.z))};
    };
    // Points near the geometry: a random corner of a random leaf's face.
    std::vector<vec3> corners;
    for_each_leaf(&world.m_root, [&](const World::Tree* leaf, int) {
        for (const CollFace& f : leaf->model.m_frames[0].collfaces)
            corners.push_back(f.v[0]);
    });
    ASSERT_FALSE(corners.empty());
    auto near_point = [&] {
        vec3 c = corners[size_t(frand() * (corners.size() - 1))];
        return c + vec3{float(frand() * 60 - 30), float(frand() * 60 - 30), float(frand() * 60 - 30)};
    };

    int hits = 0;
    for (int i = 0; i < 1000; i++) {
        vec3 origin = i % 2 ? random_point() : near_point();
        vec3 dir = (i % 3 ? random_point() : near_point()) - origin;
        double t = 1, brute_t = 1;
        const CollFace* face = nullptr;
        const CollFace* brute_face = nullptr;
        Object* obj = nullptr;
        bool hit = world.raytrace(origin, dir, &t, &face, &obj);
        bool brute = brute_raytrace(world, origin, dir, &brute_t, &brute_face);
        ASSERT_EQ(hit, brute) << "ray " << i;
        ASSERT_EQ(t, brute_t) << "ray " << i;
        if (hit) {
            ASSERT_NE(face, nullptr);
        }
        hits += hit;
    }
    EXPECT_GT(hits, 300);

    int touching = 0;
    for (int i = 0; i < 2000; i++) {
        vec3 pos = i % 2 ? random_point() : near_point();
        double rad = 1 + frand() * 30;
        std::list<const CollFace*> out;
        bool any = world.find_collisions(pos, rad, {}, &out);
        std::vector<const CollFace*> brute = brute_collisions(world, pos, rad);
        ASSERT_EQ(any, !brute.empty()) << "sphere " << i;
        ASSERT_EQ(out.size(), brute.size()) << "sphere " << i;
        ASSERT_EQ(std::unordered_set<const CollFace*>(out.begin(), out.end()),
                  std::unordered_set<const CollFace*>(brute.begin(), brute.end()))
            << "sphere " << i;
        touching += any;
    }
    EXPECT_GT(touching, 500);
}

std::string level_name(const testing::TestParamInfo<int>& info)
{
    static const char* const names[3] = {"hall", "outer_ring", "sauna"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Levels, WorldLevels, testing::Values(int(HALL), int(OUTER), int(SAUNA)), level_name);

// The player sphere dropped a few units above a floor, under the game's
// gravity, settles on it.
TEST(WorldLevelFloors, SphereComesToRestOnEveryNamedFloor)
{
    NOXA_REQUIRE_GL();
    struct Case {
        const char* what;
        int level;
        vec3 place;   // on the floor (or at most a few units above it)
    };
    const Case cases[] = {
        {"player start", OUTER, {-1070, -137, -230}},
        {"upper ring", OUTER, {-100, -21, -730}},
        {"hall floor", HALL, {-300, -205, -180}},
        {"hall floor", HALL, {60, -205, 20}},
        {"corner stand", HALL, {-380, -143, 130}},
        {"end stand", HALL, {294, -121, -110}},
        {"sauna", SAUNA, {-515, -192, -390}},
    };
    int tested = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!levels().worlds[c.level])
            continue;
        World& world = *levels().worlds[c.level];
        // The floor straight below.
        double t = 1;
        const CollFace* face = nullptr;
        ASSERT_TRUE(world.raytrace(c.place + vec3{0, 1, 0}, {0, -40, 0}, &t, &face, nullptr));
        double floor_y = c.place.y + 1 - 40 * t;

        Object player;
        player.set_world(&world);
        player.set_position({c.place.x, float(floor_y + 13 + 6), c.place.z});
        const double dt = 0.02;
        int grounded = 0;
        for (int frame = 0; frame < 150; frame++) {
            player.add_velocity({0, float(-300 * dt), 0});
            player.advance(dt, 13);
            if (frame >= 100)
                grounded += player.m_on_ground;
        }
        EXPECT_TRUE(player.m_on_ground);
        EXPECT_EQ(grounded, 50);
        // It may roll off a nearby edge, but ends standing on a floor: the
        // ray straight down meets a face one radius below the centre.
        double down = 1;
        ASSERT_TRUE(world.raytrace(player.m_pos, {0, -40, 0}, &down, nullptr, nullptr));
        EXPECT_NEAR(40 * down, 13, 0.5);
        EXPECT_LT(std::fabs(player.m_pos.x - c.place.x), 13);
        EXPECT_LT(std::fabs(player.m_pos.z - c.place.z), 13);
        EXPECT_LT(std::fabs(player.m_velocity.y), 10);
        player.set_world(nullptr);
        tested++;
    }
    if (tested == 0)
        GTEST_SKIP() << "no level loadable: " << levels().problem;
}

// Walking the hall floor (a clear lane from z = 20 to -180 at x = -180)
// glides along it without sinking, bouncing off or leaving it.
TEST(WorldLevelFloors, PlayerWalksTheHallFloor)
{
    REQUIRE_LEVEL(HALL);
    Object player;
    player.set_world(&world);
    player.set_position({-180, -205 + 13, 20});
    const double dt = 0.02;
    for (int frame = 0; frame < 50; frame++) {
        player.add_velocity({0, float(-300 * dt), 0});
        player.advance(dt, 13);
    }
    double y = player.m_pos.y;
    EXPECT_NEAR(y, -205 + 13, 0.5);
    int grounded = 0;
    for (int frame = 0; frame < 90; frame++) {
        // The game sets the horizontal walking velocity every frame.
        player.m_velocity.x = 0;
        player.m_velocity.z = -100;
        player.add_velocity({0, float(-300 * dt), 0});
        player.advance(dt, 13);
        grounded += player.m_on_ground;
    }
    EXPECT_GE(grounded, 85);
    EXPECT_NEAR(player.m_pos.y, y, 0.5);
    EXPECT_NEAR(player.m_pos.x, -180, 1);
    EXPECT_LT(player.m_pos.z, 20 - 150);
    player.set_world(nullptr);
}

// A picture of the lit hall, saved for a look (run/world_hall.png).
TEST(WorldLevelPicture, LitHall)
{
    REQUIRE_LEVEL(HALL);
    static bool lights_made = false;
    if (!lights_made) {
        // Give the lamps and signs of the level some glow, as the game does.
        for (const auto& entry : world.m_materials)
            if (entry.first.find("lamp") != std::string::npos || entry.first.find("light") != std::string::npos ||
                entry.first.find("sign") != std::string::npos || entry.first.find("window") != std::string::npos)
                entry.second->emission = 1;
        world.create_lights();
        lights_made = true;
    }
    int saved_quality = quality;
    quality = 1;
    Camera camera;
    camera.pos = {-450, -150, -300};
    vec3 target = {100, -190, 100};
    camera.orientation = make_orientation(target - camera.pos, {0, 1, 0});
    const double tan_half = std::tan(45.0 / 2 * M_PI / 180);
    camera.update_frustum(tan_half, tan_half, 1500);
    look_at(camera.pos, target, 45);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    {
        GLState state;
        state.enable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        world.render(camera, 0);
        state.enable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        world.render(camera, DRAW_TRANSPARENT);
    }
    check_gl_errors();
    std::string path = std::string(NOXA_RUN_DIR) + "/world_hall.png";
    save_screenshot(path.c_str());
    quality = saved_quality;

    double sum = 0;
    int lit = 0;
    for (int y = 0; y < GL_TEST_SIZE; y += 4)
        for (int x = 0; x < GL_TEST_SIZE; x += 4) {
            auto px = read_pixel(x, y);
            double v = (px[0] + px[1] + px[2]) / 3.0;
            sum += v;
            lit += v > 20;
        }
    EXPECT_GT(lit, 32 * 32 / 2) << "most of the picture shows lit geometry; mean " << sum / (32 * 32);
}

}  // namespace
