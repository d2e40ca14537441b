// Lights (filing by reach, relevance order, the per-leaf cap), the camera
// frustum, object visibility and the drawing walk.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>

#include "platform/system.h"
#include "support/capture.h"
#include "support/gl_context.h"
#include "world/world_local.h"
#include "world_support.h"

namespace {

// The member initializer of saved runs before the constructor body, so it holds the old global
// value by the time quality is overwritten. The destructor puts it back on every way out of the
// scope, including a failed ASSERT, so later tests do not inherit the setting.
struct QualityScope {
    int saved = quality;
    explicit QualityScope(int q) { quality = q; }
    ~QualityScope() { quality = saved; }
};

// Root box -100..100 cut at x = 0 into two empty leaves.
struct SplitWorld {
    World world;
    SplitWorld()
    {
        world.m_root.min = {-100, -100, -100};
        world.m_root.max = {100, 100, 100};
        // After this cut children[0] holds the half with x < 0 and children[1] the half with x >
        // 0; the light tests below count on that order in side().
        split_by_hand(&world.m_root, {1, 0, 0}, 0);
    }
    World::Tree* side(int s) { return world.m_root.children[s]; }
};

// Relevance falls in a straight line from 1 at the light to 0 at its reach, and the reach is 250
// times the brightness. With reach 50, a distance of 25 gives 1 - 25/50 = 0.5. Past the reach it
// is not clamped: 60 units give 1 - 60/50 = -0.2.
TEST(WorldLights, RelevanceAtTheLeafCentre)
{
    Light light;
    light.m_brightness = 0.2;   // reaches 50 units
    struct Case {
        float distance;
        double relevance;
    };
    for (const Case& c : {Case{0, 1}, Case{25, 0.5}, Case{50, 0}, Case{60, -0.2}}) {
        light.m_pos = {0, 0, c.distance};
        EXPECT_NEAR(light_relevance(light, {0, 0, 0}), c.relevance, 1e-6) << c.distance;
    }
}

TEST(WorldLights, LeafLoadsTheMostRelevantUpToTheCap)
{
    struct Case {
        int quality;
        int count;
        size_t loaded;
    };
    // The cap is 20 lights at quality 1 and 2 and 8 at quality 0. Below the cap the number of
    // lights decides, and an empty leaf must load 0.
    const Case cases[] = {{1, 30, 20}, {2, 30, 20}, {0, 30, 8}, {1, 3, 3}, {0, 3, 3}, {2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "quality " << c.quality << ", " << c.count << " lights");
        QualityScope q(c.quality);
        // The leaf belongs to no tree, so the lights are pushed straight into remote_lights and
        // their fields are set directly, without the filing that set_world and the setters do.
        World::Tree leaf;
        leaf.model.m_frames.resize(1);
        leaf.model.m_center = {0, 0, 0};
        std::vector<std::unique_ptr<Light>> lights;
        for (int i = 0; i < c.count; i++) {
            // The leaf gets bare pointers, so each light has its own allocation and keeps its
            // address while the vector grows.
            lights.push_back(std::make_unique<Light>());
            // Filing order scrambles the distances; one light lies beyond its reach.
            lights.back()->m_brightness = 0.2;
            // 7 and 31 share no factor, so no two lights get the same distance: i = 0, 1, 2, 3, 4,
            // 5 give 0, 13.3, 26.6, 39.9, 53.2 and 7.6. A leaf that merely kept the filing order
            // would fail the check below.
            lights.back()->m_pos = {0, 0, float((i * 7) % 31) * 1.9f};
            leaf.remote_lights.push_back(lights.back().get());
        }
        EXPECT_EQ(prepare_leaf_lights(&leaf), c.loaded);
        EXPECT_TRUE(leaf.lights_sorted);
        // The whole list has to be in falling order, not just the part under the cap. Starting at
        // 1 also skips the empty list, where size() - 1 would wrap around.
        for (size_t k = 1; k < leaf.remote_lights.size(); k++)
            EXPECT_GE(light_relevance(*leaf.remote_lights[k - 1], {0, 0, 0}),
                      light_relevance(*leaf.remote_lights[k], {0, 0, 0}));
    }
}

// Sorting is lazy: filing a light only clears lights_sorted, and prepare_leaf_lights does the
// sorting. Taking a light out of a sorted list leaves it sorted, so the flag may stay.
TEST(WorldLights, AdditionsResortRemovalsKeepTheOrder)
{
    SplitWorld w;
    World::Tree* leaf = w.side(1);
    leaf->model.m_center = {50, 0, 0};
    Light near, mid, far;
    for (Light* l : {&far, &near, &mid}) {
        // Brightness comes before set_world because a light without a positive reach cannot be
        // filed; ProgramNeedsAWorld checks that assertion.
        l->set_brightness(0.4);   // reaches 100
        l->set_color({1, 0.5f, 0.25f, 1});
    }
    far.set_position({90, 0, 0});
    near.set_position({50, 1, 0});
    mid.set_position({30, 0, 0});
    for (Light* l : {&far, &near, &mid})
        l->set_world(&w.world);
    EXPECT_FALSE(leaf->lights_sorted);
    prepare_leaf_lights(leaf);
    // The leaf centre is at x = 50, so with reach 100 the distances 1, 20 and 40 give relevances
    // of 0.99, 0.8 and 0.6.
    EXPECT_EQ(leaf->remote_lights, (std::vector<Light*>{&near, &mid, &far}));

    // Moving near away is a removal and an addition: the leaf sorts again.
    near.set_position({5, 0, 0});
    EXPECT_FALSE(leaf->lights_sorted);
    prepare_leaf_lights(leaf);
    // At x = 5 the near light is 45 units from the centre. Its relevance of 0.55 now puts it
    // behind far, which still has 0.6.
    EXPECT_EQ(leaf->remote_lights, (std::vector<Light*>{&mid, &far, &near}));

    // A plain removal keeps the order and the sorted flag.
    mid.set_world(nullptr);
    EXPECT_TRUE(leaf->lights_sorted);
    EXPECT_EQ(leaf->remote_lights, (std::vector<Light*>{&far, &near}));
    for (Light* l : {&far, &near})
        l->set_world(nullptr);
}

TEST(WorldLights, SettersRefileByReach)
{
    SplitWorld w;
    Light light;
    light.set_brightness(0.02);   // out of a world: only recorded
    light.set_position({3, 0, 0});
    light.set_world(&w.world);
    // Gives the number of lights filed in the x < 0 leaf, then in the x > 0 leaf.
    auto filed = [&] { return std::make_pair(w.side(0)->remote_lights.size(), w.side(1)->remote_lights.size()); };
    EXPECT_EQ(filed(), std::make_pair(size_t(1), size_t(1)));   // reaches 5 units
    light.set_position({10, 0, 0});
    // Ten units from the cut, a reach of 5 no longer crosses it, so the light must also have left
    // the x < 0 leaf.
    EXPECT_EQ(filed(), std::make_pair(size_t(0), size_t(1)));
    light.set_brightness(0.1);
    // Brightness 0.1 reaches 25 units, from x = 10 back to x = -15, so the light is in both leaves
    // again.
    EXPECT_EQ(filed(), std::make_pair(size_t(1), size_t(1)));
    // A tiny move does not refile (the sorted flag survives).
    w.side(0)->lights_sorted = true;
    light.set_position({10, 0, 0.00001f});
    EXPECT_TRUE(w.side(0)->lights_sorted);
    // The tiny move is dropped altogether: the stored position stays as it was, not just the
    // filing.
    EXPECT_EQ(light.m_pos.z, 0);
    // Colour has no part in reach or relevance, so changing it must leave the filing and the order
    // alone.
    light.set_color({0, 1, 0, 1});
    EXPECT_TRUE(w.side(0)->lights_sorted);
    light.set_world(nullptr);
    EXPECT_EQ(filed(), std::make_pair(size_t(0), size_t(0)));
}

// EXPECT_DEATH runs its statement in a child process and matches the assertion text on stderr, so
// the objects here live on unchanged. The patterns say __null because that is what NULL expands to
// with GCC; rewording one of these assertions means changing its pattern too.
TEST(WorldLightsDeathTest, ProgramNeedsAWorld)
{
    Light light;
    light.m_brightness = 1;
    EXPECT_DEATH(light.program(0), "m_world != __null");
    Object obj;
    Camera camera = {};
    EXPECT_DEATH(obj.visible(camera, 1), "m_world != __null && m_model != __null");
    SplitWorld w;
    // The default brightness gives no positive reach, which set_world refuses.
    Light dark;
    EXPECT_DEATH(dark.set_world(&w.world), "rad > 0");
}

// ---- cameras and visibility ----

Camera looking_down_z(float sx = 1, float sy = 1)
{
    Camera camera;
    // The three vectors are the view direction, right and up.
    camera.orientation = {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}};
    camera.pos = {0, 0, 0};
    // This has to follow the position and orientation, since the planes are worked out from them.
    // sx and sy are tangents of the half angles, so 1 means 45 degrees to each side, and 1500 is
    // the far distance.
    camera.update_frustum(sx, sy, 1500);
    return camera;
}

// The normals point into the view, and a point is inside a plane when dot(normal, p) - dist is not
// negative. Four side planes pass through the eye and the fifth is the far plane; there is no near
// plane.
TEST(WorldCamera, FrustumPlanes)
{
    Camera camera = looking_down_z();
    const float h = std::sqrt(0.5f);
    const vec3 normals[5] = {{h, 0, -h}, {-h, 0, -h}, {0, h, -h}, {0, -h, -h}, {0, 0, 1}};
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(camera.planes[i].normal.x, normals[i].x, 1e-4);
        EXPECT_NEAR(camera.planes[i].normal.y, normals[i].y, 1e-4);
        EXPECT_NEAR(camera.planes[i].normal.z, normals[i].z, 1e-4);
        EXPECT_DOUBLE_EQ(camera.planes[i].dist, i == 4 ? -1500 : 0);
    }
    struct Case {
        vec3 p;
        double rad;
        bool outside;
    };
    // A sphere is outside once its centre lies more than its radius behind some plane. For {0,
    // -50, -40} the third plane gives (-50 + 40) * 0.7071 = -7.07, so a bare point is out while a
    // radius of 8 still reaches in.
    const Case cases[] = {
        {{0, 0, -1499}, 0, false}, {{0, 0, -1501}, 0, true}, {{0, 0, 10}, 0, true},
        {{0, 0, 10}, 8, false},    {{50, 0, -40}, 0, true},  {{30, 0, -40}, 0, false},
        {{0, -50, -40}, 0, true},  {{0, -50, -40}, 8, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(camera.sphere_outside(c.p, c.rad), c.outside) << c.p.x << " " << c.p.y << " " << c.p.z;
    // Even the corner nearest the first plane, {10, y, 50}, gives (10 - 50) * 0.7071, which is
    // negative, so the whole box is behind that one plane.
    EXPECT_TRUE(camera.box_outside({-10, -10, 50}, {10, 10, 60}));   // behind the eye
    // Without a near plane, a box just behind the eye straddles each side plane.
    EXPECT_FALSE(camera.box_outside({-10, -10, 5}, {10, 10, 20}));
    EXPECT_FALSE(camera.box_outside({-10, -10, -5}, {10, 10, 20}));
    EXPECT_TRUE(camera.box_outside({-10, -10, -1600}, {10, 10, -1510}));
}

Model* square_at(float cx, float cy, float half)
{
    return hand_model({make_test_collface({cx - half, cy - half, 0}, {cx + half, cy - half, 0}, {cx + half, cy + half, 0}),
                       make_test_collface({cx - half, cy - half, 0}, {cx + half, cy + half, 0}, {cx - half, cy + half, 0})});
}

// An object can be filed in several leaves, so visible() stamps it with the frame number and
// answers true at most once per number. A caller that reuses a number gets false even for an
// object in plain view.
TEST(WorldVisibility, StampsAnswerOnce)
{
    SplitWorld w;
    Object obj;
    obj.set_model(square_at(0, 0, 1), nullptr, {0, 0, 0});
    obj.set_position({0, 0, -20});
    obj.set_world(&w.world);
    Camera camera = looking_down_z();
    EXPECT_TRUE(obj.visible(camera, 100));
    EXPECT_FALSE(obj.visible(camera, 100));
    EXPECT_TRUE(obj.visible(camera, 101));
    obj.set_position({0, 0, 20});   // behind the eye: rejected, but stamped
    EXPECT_FALSE(obj.visible(camera, 102));
    EXPECT_EQ(obj.m_visible_frame, 102u);
    obj.set_world(nullptr);
}

// An object that passes the frustum is judged by one ray from the eye to its centre. A hit on
// something else first hides it, while a ray that meets nothing leaves it visible.
TEST(WorldVisibility, VisibleObjectsBehindAWall)
{
    SplitWorld w;
    // A 4 x 4 wall across the view at z = -10, filed by hand in both leaves.
    for (int s = 0; s < 2; s++)
        fill_model(&w.side(s)->model, {make_test_collface({-2, -2, -10}, {2, -2, -10}, {2, 2, -10}),
                                       make_test_collface({-2, -2, -10}, {2, 2, -10}, {-2, 2, -10})});
    // Two tiny squares in opposite corners of a 20 x 20 box: the centre ray
    // passes between them.
    Model* hollow = hand_model({make_test_collface({-10, -10, 0}, {-9, -10, 0}, {-9, -9, 0}),
                                make_test_collface({9, 9, 0}, {10, 9, 0}, {10, 10, 0})});
    struct Case {
        const char* what;
        Model* model;
        vec3 pos;
        bool seen;
    };
    // On the way to {12, 0, -20} the ray crosses the wall's plane at x = 6, clear of its edge at
    // 2. On the way to {24, 0, -40} it also clears the wall, but at z = -20 it is at x = 12, the
    // middle of the second object, so objects hide one another too.
    const Case cases[] = {
        {"behind the wall", square_at(0, 0, 1), {0, 0, -20}, false},
        {"beside the wall", square_at(0, 0, 1), {12, 0, -20}, true},
        {"behind the eye", square_at(0, 0, 1), {0, 0, 20}, false},
        {"no face on its centre ray", hollow, {-30, 0, -40}, true},
        {"behind the one beside the wall", square_at(0, 0, 1), {24, 0, -40}, false},
    };
    std::vector<std::unique_ptr<Object>> objects;
    for (const Case& c : cases) {
        objects.push_back(std::make_unique<Object>());
        objects.back()->set_model(c.model, nullptr, {0, 0, 0});
        objects.back()->set_orientation(WORLD_AXES);
        objects.back()->set_position(c.pos);
        objects.back()->set_world(&w.world);
    }
    Camera camera = looking_down_z();
    size_t frame = frame_counter;
    std::unordered_set<Object*> seen;
    w.world.visible_objects(camera, seen);
    // Each pass takes a new frame number, so stamps from an earlier pass cannot hide anything in
    // this one.
    EXPECT_EQ(frame_counter, frame + 1);
    for (size_t i = 0; i < objects.size(); i++)
        EXPECT_EQ(seen.count(objects[i].get()), size_t(cases[i].seen)) << cases[i].what;
    // The objects are destroyed before w, being declared after it, so they are taken out of the
    // leaves first.
    w.world.remove_all_objects();
}

// ---- drawing (GL) ----

// A GL model of n triangles side by side around the origin, facing +z.
Model* gl_model(int n, Material* material)
{
    // The tests read n back as the growth of faces_drawn, which tells them which model was drawn
    // and how often.
    Mesh mesh;
    mesh.materials["m"] = material;
    std::list<Face> faces;
    for (int i = 0; i < n; i++) {
        float x = float(i) * 0.1f;
        faces.push_back(world_face({x - 1, -1, 0}, {x + 1, -1, 0}, {x, 1, 0}, material));
    }
    Model* model = new Model;
    model->load(&mesh, faces, false);
    return model;
}

// Cuts both halves again at z = 0. The four leaves meet along the y axis, so anything around the
// origin is filed in all four. side() now returns inner nodes, so these tests reach the leaves
// through for_each_leaf.
struct GLWorld : SplitWorld {
    GLWorld()
    {
        split_by_hand(side(0), {0, 0, 1}, 0);
        split_by_hand(side(1), {0, 0, 1}, 0);
    }
};

TEST(WorldDrawing, ObjectInFourLeavesDrawnOnce)
{
    NOXA_REQUIRE_GL();
    register_model_textures();
    GLWorld w;
    Object obj;
    obj.set_model(gl_model(1, world_test_material()), nullptr, {0, 0, 0});
    obj.set_orientation(WORLD_AXES);
    obj.set_world(&w.world);
    int filed = 0;
    for_each_leaf(&w.world.m_root, [&](const World::Tree* leaf, int) { filed += int(leaf->objects.size()); });
    ASSERT_EQ(filed, 4);

    Camera camera = looking_down_z();
    camera.pos = {0, 0, 10};
    // looking_down_z worked out the planes for an eye at the origin, so they are renewed after the
    // move.
    camera.update_frustum(1, 1, 1500);
    look_at(camera.pos, {0, 0, 0});
    for (int flags : {0, DRAW_GLOW}) {
        SCOPED_TRACE(flags);
        unsigned long before = faces_drawn;
        size_t frame = frame_counter;
        w.world.render(camera, flags);
        // faces_drawn keeps running across tests, so only the difference counts. Without the frame
        // stamp the single triangle would be drawn four times.
        EXPECT_EQ(faces_drawn - before, 1u);
        EXPECT_EQ(frame_counter, frame + 1);
    }
    check_gl_errors();
    obj.set_world(nullptr);
}

TEST(WorldDrawing, LowDetailModelBeyondHundredUnits)
{
    NOXA_REQUIRE_GL();
    register_model_textures();
    Material* m = world_test_material();
    Model* main_model = gl_model(1, m);
    Model* lowpoly = gl_model(2, m);
    struct Case {
        float distance;
        bool has_lowpoly;
        unsigned long faces;
    };
    // The simple model has two faces and the main one has one, so the face count shows which was
    // chosen. Beyond 100 units the main model is still drawn if there is no simple one.
    const Case cases[] = {{100.5f, true, 2}, {99.5f, true, 1}, {100.5f, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << (c.has_lowpoly ? " with" : " without"));
        GLWorld w;
        Object obj;
        obj.set_model(main_model, c.has_lowpoly ? lowpoly : nullptr, {0, 0, 0});
        obj.set_orientation(WORLD_AXES);
        obj.set_world(&w.world);
        Camera camera = looking_down_z();
        camera.pos = {0, 0, c.distance};
        camera.update_frustum(1, 1, 1500);
        look_at(camera.pos, {0, 0, 0});
        unsigned long before = faces_drawn;
        w.world.render(camera, 0);
        EXPECT_EQ(faces_drawn - before, c.faces);
        obj.set_world(nullptr);
    }
    check_gl_errors();
}

TEST(WorldDrawing, LampLightsFollowTheModel)
{
    NOXA_REQUIRE_GL();
    register_model_textures();
    Material* glow = world_test_material();
    glow->emission = 0.5;
    glow->light_color = {1, 0.5f, 0, 1};
    Model* lamp = gl_model(1, glow);
    GLWorld w;
    Object obj;
    obj.set_model(lamp, nullptr, {0, 0, 0});
    obj.set_orientation(WORLD_AXES);
    obj.set_position({30, 0, 30});
    obj.set_world(&w.world);
    ASSERT_EQ(obj.m_lights.size(), 1u);
    // This refers into m_lights, so it must not be used after set_lit(false) empties the list
    // below.
    const Light& light = obj.m_lights.front();
    EXPECT_EQ(light.m_world, &w.world);
    EXPECT_DOUBLE_EQ(light.m_brightness, 0.5);
    EXPECT_NEAR(light.m_pos.x, 30 + lamp->emissive_batches().front().center.x, 1e-5);
    EXPECT_EQ(light.m_color.g, 0.5f);
    int filed = 0;
    auto count = [&] {
        filed = 0;
        for_each_leaf(&w.world.m_root, [&](const World::Tree* leaf, int) { filed += int(leaf->remote_lights.size()); });
        return filed;
    };
    // Emission 0.5 becomes brightness 0.5, and the lamp is only 30 units from either cut, so its
    // light reaches all four leaves.
    EXPECT_EQ(count(), 4);   // reaches 125 units

    obj.set_lit(false);
    EXPECT_TRUE(obj.m_lights.empty());
    EXPECT_EQ(count(), 0);
    obj.set_lit(true);
    EXPECT_EQ(obj.m_lights.size(), 1u);
    EXPECT_EQ(count(), 4);

    // An override with emission 0 switches the batch's light off.
    // (The override is copied over the model's own record, so keep the
    // original contents aside to switch back.)
    Material bright = *glow;
    Material dark = *glow;
    dark.emission = 0;
    obj.set_material("m", &dark);
    // The lights are made from the materials as they are at this call, so each set_material here
    // is followed by one.
    obj.update_lights();
    EXPECT_TRUE(obj.m_lights.empty());
    obj.set_material("m", &bright);
    obj.update_lights();
    EXPECT_EQ(obj.m_lights.size(), 1u);

    Camera camera = looking_down_z();
    camera.pos = {30, 0, 40};
    camera.update_frustum(1, 1, 1500);
    look_at(camera.pos, {30, 0, 30});
    w.world.render(camera, 0);
    check_gl_errors();
    obj.set_world(nullptr);
    // Leaving the world also drops the object's own lights, so no leaf is left pointing at them.
    EXPECT_TRUE(obj.m_lights.empty());
    EXPECT_EQ(count(), 0);
}

TEST(WorldDrawing, StaticLightsOfEmissiveMaterials)
{
    NOXA_REQUIRE_GL();
    register_model_textures();
    Material* plain = world_test_material();
    Material* lamp = world_test_material();
    Mesh mesh;
    mesh.materials["plain"] = plain;
    mesh.materials["lamp"] = lamp;
    for (int i = 0; i < 8; i++) {
        float x = float(i) * 20 - 80;
        mesh.faces.push_back(world_face({x, 0, -50}, {x + 10, 0, -50}, {x, 0, 50}, plain));
        mesh.faces.push_back(world_face({x, 40, -1}, {x + 2, 40, -1}, {x, 40, 1}, lamp));
    }
    // Counts the lights held by the nodes themselves, walking the whole tree and not just the
    // leaves. remote_lights is left out because one light can be filed in many leaves.
    auto static_lights = [](const World& world) {
        size_t n = 0;
        std::deque<const World::Tree*> work = {&world.m_root};
        while (!work.empty()) {
            const World::Tree* node = work.front();
            work.pop_front();
            n += node->lights.size();
            for (const World::Tree* child : node->children)
                if (child)
                    work.push_back(child);
        }
        return n;
    };

    World dark_world;
    {
        // Holds back what build_tree prints; the braces end the capture right after the build.
        CapturedStdout quiet;
        dark_world.build_tree(&mesh, 10);
    }
    dark_world.create_lights();
    EXPECT_EQ(static_lights(dark_world), 0u);

    // The material is shared through the mesh, so it must be lit before create_lights runs on the
    // second world. The first world's lights were already counted.
    lamp->emission = 0.3;
    World lit_world;
    {
        CapturedStdout quiet;
        lit_world.build_tree(&mesh, 10);
    }
    lit_world.create_lights();
    // One for each of the eight lamp triangles is the least; the exact number depends on how the
    // tree divides them.
    EXPECT_GE(static_lights(lit_world), 8u);
    bool filed = false;
    for_each_leaf(&lit_world.m_root, [&](const World::Tree* leaf, int) {
        for (const Light& l : leaf->lights) {
            EXPECT_EQ(l.m_world, &lit_world);
            EXPECT_DOUBLE_EQ(l.m_brightness, 0.3);
            // The lamps lie flat at y = 40, so their lights do as well.
            EXPECT_NEAR(l.m_pos.y, 40, 1e-4);
        }
        filed = filed || !leaf->remote_lights.empty();
    });
    EXPECT_TRUE(filed);

    Camera camera = looking_down_z();
    camera.pos = {0, 60, 120};
    camera.update_frustum(1, 1, 1500);
    look_at(camera.pos, {0, 0, 0});
    // Qualities 0 and 2 have different light caps, 8 and 20. Only GL errors are checked here, not
    // the picture.
    for (int q : {0, 2}) {
        QualityScope scope(q);
        lit_world.render(camera, 0);
        lit_world.render(camera, DRAW_TRANSPARENT);
        lit_world.render(camera, DRAW_GLOW);
    }
    check_gl_errors();
}

}  // namespace
