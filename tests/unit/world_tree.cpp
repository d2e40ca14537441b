// The BSP tree: splitting faces at a plane, the breadth-first build, ray
// casts, collision queries, and the filing of objects by reach.

#include <gtest/gtest.h>

#include <cstdlib>
#include <unordered_set>

#include "platform/system.h"
#include "support/capture.h"
#include "support/gl_context.h"
#include "support/test_pack.h"
#include "world_support.h"

namespace {

// Exercises the BSP tree from the smallest step up: one face cut by one plane, then a full build
// ten levels deep, then the queries and the filing that run on a finished tree. The build tests
// cut a generated room or a small level from a test pack and ask for a GL context first. The other
// query and filing tests cut a root box by hand, so the expected leaves and distances follow from
// a few numbers. Answers from the deep tree are compared with brute-force searches over the same
// world. The object and light tests rely on removal undoing the filing exactly.
World::Tree* plane_node(const vec3& normal, double dist)
{
    // One static node serves every call, so a pointer from an earlier call sees the plane of the
    // latest one. Only the plane is filled in, which is enough for split_faces() here.
    static World::Tree node;
    node.plane = {normal, dist};
    return &node;
}

// The limit applies to the squared distance, so points count as equal when less than 1e-5 units
// apart.
bool same_pos(const vec3& a, const vec3& b) { return length_sq(a - b) < 1e-10; }

TEST(WorldSplit, TriangleAcrossThePlane)
{
    // Edges ab and ca both cross x = 0 at their middle: ab at (0, 0, 0) and ca, between (1, 2, 0)
    // and (-1, 0, 0), at (0, 1, 0). The low side keeps the triangle a, ab, ca; the high side keeps
    // the four corners ab, b, c, ca, which need two triangles.
    Material* m = world_test_material();
    Face face = {{world_vertex({-1, 0, 0}, {0, 1, 0}, 0, 0), world_vertex({1, 0, 0}, {1, 0, 0}, 1, 0),
                  world_vertex({1, 2, 0}, {0, 0, 1}, 1, 1)},
                 m};
    const World::Tree* node = plane_node({1, 0, 0}, 0);
    std::list<Face> low, high;
    World::split_faces({face}, node, 0, &low);
    World::split_faces({face}, node, 1, &high);

    const Vertex& a = face.corners[0];
    const Vertex& b = face.corners[1];
    const Vertex& c = face.corners[2];
    const vec3 ab = {0, 0, 0}, ca = {0, 1, 0};
    ASSERT_EQ(low.size(), 1u);
    ASSERT_EQ(high.size(), 2u);
    const Face& l = low.front();
    EXPECT_TRUE(same_pos(l.corners[0].pos, a.pos));
    EXPECT_TRUE(same_pos(l.corners[1].pos, ab));
    EXPECT_TRUE(same_pos(l.corners[2].pos, ca));
    // The four-cornered piece is cut as a fan from ab: first ab, b, c, then ab, c, ca. Corner
    // order and face order are both checked, so a different but equally valid cut would fail.
    const Face& h0 = high.front();
    const Face& h1 = high.back();
    EXPECT_TRUE(same_pos(h0.corners[0].pos, ab) && same_pos(h0.corners[1].pos, b.pos) &&
                same_pos(h0.corners[2].pos, c.pos));
    EXPECT_TRUE(same_pos(h1.corners[0].pos, ab) && same_pos(h1.corners[1].pos, c.pos) &&
                same_pos(h1.corners[2].pos, ca));
    // Crossing points interpolate normals and texture coordinates too.
    EXPECT_TRUE(same_pos(l.corners[1].normal, {0.5f, 0.5f, 0}));
    // Halfway from a to b the coordinates go from (0, 0) and (1, 0) to (0.5, 0). The normals are
    // plain averages too, such as (0.5, 0.5, 0), and are not brought back to unit length.
    EXPECT_FLOAT_EQ(l.corners[1].tc[0], 0.5f);
    EXPECT_FLOAT_EQ(l.corners[1].tc[1], 0);
    EXPECT_TRUE(same_pos(l.corners[2].normal, {0, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(l.corners[2].tc[0], 0.5f);
    EXPECT_FLOAT_EQ(l.corners[2].tc[1], 0.5f);
    for (const Face& f : high)
        EXPECT_EQ(f.material, m);
}

TEST(WorldSplit, CornersOnAndOffThePlaneKeepTheArea)
{
    struct Case {
        const char* what;
        vec3 a, b, c;
        size_t low, high;   // faces given to each side
    };
    // The last two cases differ only in corner order. (0, 1, 0) x (0, 0, 1) points to +x, so that
    // face goes to the high side; swapping two corners turns the normal and sends it to the low
    // side. Corners on the plane must not produce extra, empty triangles: two on the plane and one
    // beside it still give one face.
    const Case cases[] = {
        {"all positive", {1, 0, 0}, {2, 0, 0}, {3, 1, 0}, 0, 1},
        {"all negative", {-1, 0, 0}, {-2, 0, 0}, {-3, 1, 0}, 1, 0},
        {"one on the plane, two positive", {0, 0, 0}, {2, 0, 0}, {3, 1, 0}, 0, 1},
        {"one on the plane, two negative", {0, 0, 0}, {-2, 1, 0}, {-3, 0, 0}, 1, 0},
        {"one on the plane, one on each side", {0, 5, 0}, {-2, 0, 0}, {2, 0, 0}, 1, 1},
        {"two on the plane, one positive", {0, 0, 0}, {0, 1, 0}, {2, 0, 0}, 0, 1},
        {"two on the plane, one negative", {0, 0, 0}, {-2, 0, 0}, {0, 1, 0}, 1, 0},
        {"in the plane facing +x", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0, 1},
        {"in the plane facing -x", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1, 0},
    };
    Material* m = world_test_material();
    const World::Tree* node = plane_node({1, 0, 0}, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Face face = world_face(c.a, c.b, c.c, m);
        std::list<Face> low, high;
        World::split_faces({face}, node, 0, &low);
        World::split_faces({face}, node, 1, &high);
        EXPECT_EQ(low.size(), c.low);
        EXPECT_EQ(high.size(), c.high);
        double area = 0;
        for (const auto* side : {&low, &high})
            for (const Face& f : *side) {
                area += face_area(f);
                // Corners made by the cut must have x exactly 0, with no tolerance; the others
                // must lie strictly on the side they were given to.
                for (const Vertex& v : f.corners)
                    EXPECT_EQ(v.pos.x == 0 || (v.pos.x > 0) == (side == &high), true);
            }
        // The areas of both sides together must equal the original, so a piece lost or handed to
        // both sides shows up. For the case with one corner on each side, the area of 10 splits
        // into 5 and 5.
        EXPECT_NEAR(area, face_area(face), 1e-6);
        // A face wholly on one side goes over unchanged.
        if (c.low + c.high == 1) {
            const Face& f = c.low ? low.front() : high.front();
            for (int i = 0; i < 3; i++)
                EXPECT_TRUE(same_pos(f.corners[i].pos, face.corners[i].pos));
        }
    }
}

// ---- the build ----

// A closed box room on an integer grid (so that many corners lie exactly on
// the splitting planes), a wall lying in the first splitting plane, and a
// few hundred random triangles inside.
Mesh make_room_mesh()
{
    Mesh mesh;
    Material* m = world_test_material();
    mesh.materials["room"] = m;
    const float s = 64;
    // Cuts along the diagonal from a to c, so the corners must be given in order around the edge.
    // That order also decides which way the two triangles face.
    auto quad = [&](vec3 a, vec3 b, vec3 c, vec3 d) {
        mesh.faces.push_back(world_face(a, b, c, m));
        mesh.faces.push_back(world_face(a, c, d, m));
    };
    for (int i = -8; i < 8; i++)
        for (int k = -8; k < 8; k++) {
            // Depth ten cuts x four times and z four times, so leaves are 128 / 16 = 8 units wide
            // in both. The tiles are 8 units wide as well, so their edges fall on the leaf
            // borders.
            float x0 = i * 8.0f, x1 = x0 + 8, z0 = k * 8.0f, z1 = z0 + 8;
            quad({x0, -s, z0}, {x0, -s, z1}, {x1, -s, z1}, {x1, -s, z0});   // floor
            quad({x0, s, z0}, {x1, s, z0}, {x1, s, z1}, {x0, s, z1});       // ceiling
        }
    quad({-s, -s, -s}, {-s, s, -s}, {-s, s, s}, {-s, -s, s});
    quad({s, -s, -s}, {s, -s, s}, {s, s, s}, {s, s, -s});
    quad({-s, -s, -s}, {s, -s, -s}, {s, s, -s}, {-s, s, -s});
    quad({-s, -s, s}, {-s, s, s}, {s, s, s}, {s, -s, s});
    // Both triangles have a normal towards -x, so the root's cut must give the whole wall to child
    // 0.
    quad({0, -s, -20}, {0, -s, 20}, {0, 0, 20}, {0, 0, -20});   // in the plane x = 0
    srand(7);
    for (int i = 0; i < 300; i++) {
        vec3 p[3];
        // With frand() between 0 and 1, the base stays within 40 units of the centre and each
        // corner within 55, inside the walls at 64. The root box is then set by the walls alone.
        vec3 base = {float(frand() * 80 - 40), float(frand() * 80 - 40), float(frand() * 80 - 40)};
        for (vec3& v : p)
            v = base + vec3{float(frand() * 30 - 15), float(frand() * 30 - 15), float(frand() * 30 - 15)};
        mesh.faces.push_back(world_face(p[0], p[1], p[2], m));
    }
    return mesh;
}

// Builds the room on the first call and hands out the same world afterwards; it is never deleted.
// Users must not change it, and need a GL context before the first call. The mesh dies at the end
// of the building block, so later queries depend on the tree alone.
World* built_room()
{
    static World* world = nullptr;
    if (!world) {
        register_model_textures();
        Mesh mesh = make_room_mesh();
        world = new World;
        world->build_tree(&mesh, 10);
    }
    return world;
}

TEST(WorldBuild, BreadthFirstDepthTenKeepsEveryFace)
{
    NOXA_REQUIRE_GL();
    register_model_textures();
    Mesh mesh = make_room_mesh();
    World world;
    CapturedStdout captured;
    world.build_tree(&mesh, 10);
    std::string out = captured.text();
    EXPECT_NE(out.find("BSP depth 10\n"), std::string::npos);

    int leaves = 0;
    // Ten levels of halving give 2^10 = 1024 leaves. Each must sit at full depth and have one
    // model frame, whether or not any face reached it.
    for_each_leaf(&world.m_root, [&](const World::Tree* leaf, int depth) {
        leaves++;
        EXPECT_EQ(depth, 10);
        EXPECT_EQ(leaf->children[0], nullptr);
        EXPECT_EQ(leaf->children[1], nullptr);
        EXPECT_EQ(leaf->model.m_frames.size(), 1u);
    });
    EXPECT_EQ(leaves, 1024);

    double before = 0;
    for (const Face& f : mesh.faces)
        before += face_area(f);
    // The tolerance is a millionth of the total. The wall in the plane x = 0 has an area of 40 x
    // 64 = 2560, so dropping it or filing it on both sides would fail by far.
    EXPECT_NEAR(leaf_face_area(world), before, before * 1e-6);

    // Axis cycle x, z, y, x, z down the first path; planes at box middles.
    const vec3 axes[10] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1},
                           {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
    const World::Tree* node = &world.m_root;
    EXPECT_TRUE(same_pos(node->min, {-64, -64, -64}));
    EXPECT_TRUE(same_pos(node->max, {64, 64, 64}));
    for (int depth = 0; depth < 10; depth++) {
        SCOPED_TRACE(depth);
        // Must stop the test here, since a leaf has null children and the lines below read through
        // them.
        ASSERT_FALSE(node->is_leaf());
        EXPECT_TRUE(same_pos(node->plane.normal, axes[depth]));
        EXPECT_DOUBLE_EQ(node->plane.dist, 0.5 * dot(axes[depth], node->min + node->max));
        // The two child boxes must meet at the plane without gap or overlap: child 0 ends where
        // child 1 begins.
        EXPECT_DOUBLE_EQ(dot(axes[depth], node->children[0]->max), node->plane.dist);
        EXPECT_DOUBLE_EQ(dot(axes[depth], node->children[1]->min), node->plane.dist);
        // Takes child 0 and child 1 by turns, so boxes shrunk from either end are followed. The x
        // range goes from -64..64 to -64..0 at depth 0, then to -32..0 at depth 3, where the plane
        // is x = -32.
        node = node->children[depth % 2];
    }
}

TEST(WorldBuild, QueriesAgreeWithEveryFace)
{
    NOXA_REQUIRE_GL();
    World* world = built_room();
    srand(11);
    // The range passes the walls at 64, so some rays and spheres can start outside the root box.
    auto random_point = [] {
        return vec3{float(frand() * 140 - 70), float(frand() * 140 - 70), float(frand() * 140 - 70)};
    };
    int hits = 0;
    for (int i = 0; i < 2000; i++) {
        vec3 origin = random_point();
        vec3 dir = random_point() - origin;
        // t is the limit on the way in and the hit on the way out, both in lengths of dir. Since
        // dir runs from one point to the other, 1 covers just the segment between them.
        double t = 1, brute_t = 1;
        const CollFace* face = nullptr;
        const CollFace* brute_face = nullptr;
        Object* obj = nullptr;
        bool hit = world->raytrace(origin, dir, &t, &face, &obj);
        bool brute = brute_raytrace(*world, origin, dir, &brute_t, &brute_face);
        ASSERT_EQ(hit, brute) << i;
        // The distances must match to the last bit. The faces are not compared, so two faces met
        // at the same distance may be reported either way.
        ASSERT_EQ(t, brute_t) << i;
        hits += hit;
    }
    // Agreement means little if nearly every ray misses, so more than a quarter of them must hit.
    EXPECT_GT(hits, 500);
    for (int i = 0; i < 2000; i++) {
        vec3 pos = random_point();
        double rad = frand() * 20 + 0.5;
        std::list<const CollFace*> out;
        bool any = world->find_collisions(pos, rad, {}, &out);
        std::vector<const CollFace*> brute = brute_collisions(*world, pos, rad);
        ASSERT_EQ(any, !brute.empty());
        // The sets ignore the order in which the leaves are visited; the size check below then
        // catches a face reported twice.
        ASSERT_EQ(std::unordered_set<const CollFace*>(out.begin(), out.end()),
                  std::unordered_set<const CollFace*>(brute.begin(), brute.end()));
        ASSERT_EQ(out.size(), brute.size());
    }
}

TEST(WorldLoad, InvisibleWallLosesItsAlpha)
{
    NOXA_REQUIRE_GL();
    register_model_textures();
    // The stone face lies in z = 0 and the hidden one in x = 0; OBJ corner numbers start at 1.
    const std::string obj_with = "mtllib w.mtl\nv 0 0 0\nv 10 0 0\nv 0 10 0\nv 0 0 10\n"
                                 "usemtl wallstone\nf 1 2 3\nusemtl invisiblewall\nf 1 3 4\n";
    const std::string obj_without = "mtllib w.mtl\nv 0 0 0\nv 10 0 0\nv 0 10 0\nusemtl wallstone\nf 1 2 3\n";
    const std::string mtl = "newmtl wallstone\nKd 0.5 0.5 0.5\nnewmtl invisiblewall\nKd 1 1 1\n";
    open_test_pack({{"with.obj", obj_with}, {"without.obj", obj_without}, {"w.mtl", mtl}});

    World with;
    CapturedStdout captured;
    with.load("with.obj");
    std::string out = captured.text();
    EXPECT_NE(out.find("BSP depth 10\n"), std::string::npos);
    ASSERT_NE(with.get_material("invisiblewall"), nullptr);
    EXPECT_EQ(with.get_material("invisiblewall")->diffuse.a, 0);
    EXPECT_NE(with.get_material("wallstone"), nullptr);
    EXPECT_EQ(with.get_material("nothing"), nullptr);
    // The hidden wall still stops spheres.
    std::list<const CollFace*> hits;
    // The sphere's centre is 1 unit from the hidden wall and more than 3 from the stone one, so
    // with radius 2 only the hidden wall can be the cause.
    EXPECT_TRUE(with.find_collisions({-1, 3, 3}, 2, {}, &hits));

    World without;
    {
        CapturedStdout quiet;
        // No face here uses the invisible material, though the shared w.mtl still defines it;
        // loading must cope with that.
        without.load("without.obj");
    }
    EXPECT_NE(without.get_material("wallstone"), nullptr);
    close_pack();
}

// ---- hand-built trees: filing, queries ----

// Root box -100..100, cut at x = 0 into two leaves.
struct SplitWorld {
    // The root is set up in place without build_tree(), so the tests using it ask for no GL
    // context.
    World world;
    SplitWorld(const std::vector<CollFace>& low = {}, const std::vector<CollFace>& high = {})
    {
        world.m_root.min = {-100, -100, -100};
        world.m_root.max = {100, 100, 100};
        split_by_hand(&world.m_root, {1, 0, 0}, 0, low, high);
    }
    // Side 0 is x < 0, side 1 is x > 0.
    World::Tree* side(int s) { return world.m_root.children[s]; }
};

TEST(WorldFiling, SpheresNearThePlane)
{
    struct Case {
        double x;   // centre, the plane is x = 0
        bool low, high;
    };
    // Exactly touching counts only below: the tests are strict.
    const Case cases[] = {{-3, true, true}, {-6, true, false}, {3, true, true},
                          {6, false, true}, {-5, true, false}, {5, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        SplitWorld w;
        Object obj;
        w.world.register_obj(&obj, {float(c.x), 0, 0}, 5, true);
        EXPECT_EQ(w.side(0)->objects.size(), size_t(c.low));
        EXPECT_EQ(w.side(1)->objects.size(), size_t(c.high));
        // Removal finds the leaves from the sphere again, so it must be given the position and
        // radius used for filing. A different sphere could lead to a leaf that does not hold the
        // object, which is an internal error.
        w.world.register_obj(&obj, {float(c.x), 0, 0}, 5, false);
        EXPECT_TRUE(w.side(0)->objects.empty());
        EXPECT_TRUE(w.side(1)->objects.empty());
    }
}

TEST(WorldFiling, RemovalKeepsOrderAndLightsFollowReach)
{
    SplitWorld w;
    Object a, b, c;
    for (Object* o : {&a, &b, &c})
        w.world.register_obj(o, {-10, 0, 0}, 2, true);
    w.world.register_obj(&b, {-10, 0, 0}, 2, false);
    EXPECT_EQ(w.side(0)->objects, (std::list<Object*>{&a, &c}));

    Light light;
    light.m_brightness = 0.02;   // reaches 5 units
    // At x = 3 the reach of 5 spans -2..8, so the light belongs to both leaves.
    light.m_pos = {3, 0, 0};
    w.world.register_light(&light, true);
    EXPECT_EQ(w.side(0)->remote_lights.size(), 1u);
    EXPECT_EQ(w.side(1)->remote_lights.size(), 1u);
    EXPECT_FALSE(w.side(1)->lights_sorted);
    // Set by hand to show that removal leaves the flag alone: taking a light out of a sorted list
    // keeps the rest sorted, while adding one needs a new sort.
    w.side(0)->lights_sorted = true;
    w.world.register_light(&light, false);
    EXPECT_TRUE(w.side(0)->remote_lights.empty());
    EXPECT_TRUE(w.side(0)->lights_sorted);
}

TEST(WorldFilingDeathTest, InternalChecks)
{
    SplitWorld w;
    Object obj;
    // EXPECT_DEATH runs its statement in a child process, so whatever it does to the tree is not
    // seen by the lines that follow. The patterns are regular expressions, hence the escaped
    // brackets.
    EXPECT_DEATH(w.world.register_obj(&obj, {0, 0, 0}, 0, true), "rad > 0");
    EXPECT_DEATH(w.world.register_obj(&obj, {0, 0, 0}, 1, false), "i != tree->objects.end\\(\\)");
    Light light;
    light.m_brightness = 1;
    EXPECT_DEATH(w.world.register_light(&light, false), "i != tree->remote_lights.end\\(\\)");
    // Filed without being in this world.
    w.world.register_obj(&obj, {0, 0, 0}, 1, true);
    EXPECT_DEATH(w.world.remove_all_objects(), "obj->world\\(\\) == this");
    // The object is still filed in this process, since only the child died. It is destroyed before
    // w, so it has to leave the lists first.
    w.world.register_obj(&obj, {0, 0, 0}, 1, false);
}

TEST(WorldQuery, CollisionDescentHasAMargin)
{
    // A face filed by hand on the positive side, 1 unit beside the probe.
    struct Case {
        float x;
        bool found;
    };
    // At -5.05 the sphere ends 0.05 short of the plane, yet the positive side must still be
    // searched; at -5.15 the gap of 0.15 is too wide and the face is missed, though it is only 1
    // unit from the centre. The margin thus lies between those two gaps. At -4 the sphere crosses
    // the plane anyway.
    for (const Case& c : {Case{-5.05f, true}, Case{-5.15f, false}, Case{-4, true}}) {
        SCOPED_TRACE(c.x);
        SplitWorld w({}, {make_test_collface({c.x + 1, -5, -5}, {c.x + 1, 5, -5}, {c.x + 1, 0, 5})});
        std::list<const CollFace*> out;
        EXPECT_EQ(w.world.find_collisions({c.x, 0, 0}, 5, {}, &out), c.found);
        EXPECT_EQ(out.size(), size_t(c.found));
        // An excluded face is not reported.
        if (c.found) {
            std::list<const CollFace*> again;
            EXPECT_FALSE(w.world.find_collisions({c.x, 0, 0}, 5, {out.front()}, &again));
        }
    }
}

TEST(WorldQuery, RaysThroughTheTree)
{
    // Wall at x = 5 on the positive side.
    const CollFace wall = make_test_collface({5, -5, -5}, {5, 5, -5}, {5, 0, 5});
    SplitWorld w({}, {wall});
    // Results point at the copy held by the leaf, so the local wall cannot be used for the
    // comparison.
    const CollFace* filed = &w.side(1)->model.m_frames[0].collfaces.front();
    struct Case {
        const char* what;
        vec3 origin, dir;
        double t;
        bool hit;
        double t_after;
    };
    // From -10 with a step of 10 the wall at 5 is met at t = 1.5: out of range for a limit of 1,
    // within it for 2. From 20 with a step of -10, (20 - 5) / 10 gives 1.5 again. A miss leaves t
    // at the limit it was given.
    const Case cases[] = {
        {"zero direction", {-10, 0, 0}, {0, 0, 0}, 1, false, 1},
        {"wall beyond the end", {-10, 0, 0}, {10, 0, 0}, 1, false, 1},
        {"wall within reach", {-10, 0, 0}, {10, 0, 0}, 2, true, 1.5},
        {"from the far side", {20, 0, 0}, {-10, 0, 0}, 5, true, 1.5},
        {"segment misses the box", {-10, 200, 0}, {30, 0, 0}, 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double t = c.t;
        const CollFace* face = nullptr;
        Object dummy;
        Object* obj = &dummy;   // must be cleared on a face hit
        EXPECT_EQ(w.world.raytrace(c.origin, c.dir, &t, &face, &obj), c.hit);
        EXPECT_DOUBLE_EQ(t, c.t_after);
        if (c.hit) {
            EXPECT_EQ(face, filed);
            EXPECT_EQ(obj, nullptr);
        }
    }
    World empty;
    double t = 1;
    // A world that was never built or loaded answers with no hit. Null is passed for both results
    // here.
    EXPECT_FALSE(empty.raytrace({0, 0, 0}, {1, 0, 0}, &t, nullptr, nullptr));
    std::list<const CollFace*> out;
    EXPECT_FALSE(empty.find_collisions({0, 0, 0}, 5, {}, &out));
}

// A square in the plane x = 0 of its own frame, half = half its side.
Model* square_model(float half = 1)
{
    // The two triangles share the diagonal through the centre. A ray along the x axis, as cast
    // below, meets the square exactly on that diagonal, so a hit on an edge has to count.
    return hand_model({make_test_collface({0, -half, -half}, {0, half, -half}, {0, half, half}),
                       make_test_collface({0, -half, -half}, {0, half, half}, {0, -half, half})});
}

TEST(WorldQuery, NearestOfObjectsAndFacesWins)
{
    // The ray starts on the negative side. The object straddles the plane
    // (filed in both leaves) and is met first in the near leaf; the face lies
    // on the positive side.
    struct Case {
        const char* what;
        float face_x;
        bool face_wins;
    };
    const float object_x = 3;
    const Case cases[] = {
        {"object first, then a closer face in a later leaf", 1, true},
        {"object first, the face farther", 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SplitWorld w({}, {make_test_collface({c.face_x, -5, -5}, {c.face_x, 5, -5}, {c.face_x, 0, 5})});
        Object obj;
        // The corners lie 4 x 1.41 = 5.7 units from the centre, more than the 3 units to the
        // plane, which puts the object in both leaves although the square itself lies wholly at x
        // = 3. Model and position are set before set_world(), which files the object.
        obj.set_model(square_model(4), nullptr, {0, 0, 0});
        obj.set_orientation(WORLD_AXES);
        obj.set_position({object_x, 0, 0});
        obj.set_world(&w.world);
        ASSERT_EQ(w.side(0)->objects.size(), 1u);
        ASSERT_EQ(w.side(1)->objects.size(), 1u);

        double t = 1;
        const CollFace* face = nullptr;
        Object* hit = nullptr;
        // The object is met at t = 13 / 20 = 0.65. A face at x = 1 gives 0.55 and must replace it,
        // clearing the object result; a face at x = 6 gives 0.8 and must change nothing. Stopping
        // after the near leaf's hit would fail the first case.
        EXPECT_TRUE(w.world.raytrace({-10, 0, 0}, {20, 0, 0}, &t, &face, &hit));
        if (c.face_wins) {
            EXPECT_NE(face, nullptr);
            EXPECT_EQ(hit, nullptr);
            EXPECT_DOUBLE_EQ(t, (c.face_x + 10) / 20.0);
        } else {
            EXPECT_EQ(face, nullptr);
            EXPECT_EQ(hit, &obj);
            EXPECT_DOUBLE_EQ(t, (object_x + 10) / 20.0);
        }
        // Takes the object out of the leaves before it goes out of scope.
        obj.set_world(nullptr);
    }
}

TEST(WorldFiling, RemoveAllObjectsTakesEachOnce)
{
    SplitWorld w;
    // Cutting both halves at z = 0 as well makes four leaves around the y axis.
    split_by_hand(w.side(0), {0, 0, 1}, 0);
    split_by_hand(w.side(1), {0, 0, 1}, 0);
    Object straddling, single;
    for (Object* o : {&straddling, &single})
        o->set_model(square_model(), nullptr, {0, 0, 0});
    single.set_position({-50, 0, -50});
    for (Object* o : {&straddling, &single})
        o->set_world(&w.world);
    int filed = 0;
    for_each_leaf(&w.world.m_root, [&](const World::Tree* leaf, int) { filed += int(leaf->objects.size()); });
    // The object that is never moved sits where the cuts meet and is filed in all four leaves; the
    // one at (-50, 0, -50) is in one.
    EXPECT_EQ(filed, 5);
    // Taking out the straddling object removes it from four leaf lists at once, so the lists
    // shrink while the tree is being emptied, and the object must not be taken out again at the
    // later leaves.
    w.world.remove_all_objects();
    EXPECT_EQ(straddling.world(), nullptr);
    EXPECT_EQ(single.world(), nullptr);
    for_each_leaf(&w.world.m_root, [&](const World::Tree* leaf, int) { EXPECT_TRUE(leaf->objects.empty()); });
}

}  // namespace
