// Collision triangles: sphere contact, point-over-triangle, and the model's
// ray and sphere searches over key frames (no GL needed: the frames are
// filled by hand).

#include <gtest/gtest.h>

#include <cmath>

#include "render/gfx.h"
#include "render_support.h"

namespace {

// Lies in the plane y = 0, counter-clockwise seen from above: normal +y.
const CollFace FLOOR = make_test_collface({0, 0, 0}, {10, 0, 0}, {0, 0, -10});
// The centroid, a third of the corners' sum, so strictly inside.
const vec3 MIDDLE = {10.0f / 3, 0, -10.0f / 3};

TEST(CollFaceTest, EdgesPointIntoTheTriangle)
{
    EXPECT_FLOAT_EQ(FLOOR.normal.y, 1);
    for (int i = 0; i < 3; i++)
        EXPECT_GT(dot(FLOOR.edge[i], MIDDLE - FLOOR.v[i]), 0) << "edge " << i;
}

// edge[i] belongs to the side from corner i to corner i + 1: a unit vector in
// the triangle's plane, square to that side and pointing to the third
// corner. Three sides of different lengths in a tilted plane, in each
// rotation of the corners, tell every side and corner from the others.
TEST(CollFaceTest, EachEdgeIsTheInwardNormalOfItsOwnSide)
{
    const vec3 corners[3] = {{1, 2, 3}, {9, 4, -2}, {-3, 7, -6}};
    // Starting from each corner in turn keeps the winding, so the normal stays the same while each
    // side takes every index once.
    for (int first = 0; first < 3; first++) {
        Face face = {};
        for (int k = 0; k < 3; k++)
            face.corners[k].pos = corners[(first + k) % 3];
        const vec3* p = &face.corners[0].pos;
        const vec3 normal = normalize(cross(face.corners[1].pos - *p, face.corners[2].pos - *p));
        const CollFace cf = make_collface(face, normal);
        for (int k = 0; k < 3; k++) {
            // Compared exactly: make_collface must take over the corners and the given normal
            // unchanged and in order.
            EXPECT_EQ(cf.v[k].x, face.corners[k].pos.x);
            EXPECT_EQ(cf.v[k].y, face.corners[k].pos.y);
            EXPECT_EQ(cf.v[k].z, face.corners[k].pos.z);
        }
        EXPECT_EQ(cf.normal.x, normal.x);
        EXPECT_EQ(cf.normal.y, normal.y);
        EXPECT_EQ(cf.normal.z, normal.z);
        for (int i = 0; i < 3; i++) {
            SCOPED_TRACE(testing::Message() << "corners from " << first << ", edge " << i);
            const vec3 side = cf.v[(i + 1) % 3] - cf.v[i];
            const vec3 third = cf.v[(i + 2) % 3] - cf.v[i];
            // The third corner less its part along the side: square to the
            // side, in the plane, towards the inside.
            const vec3 inward = normalize(third - side * float(dot(third, side) / length_sq(side)));
            EXPECT_NEAR(length_sq(cf.edge[i]), 1, 1e-5);
            // side is up to 13 long and rounding grows with it; the product below is between unit
            // vectors, hence its tighter margin.
            EXPECT_NEAR(dot(cf.edge[i], side), 0, 1e-4);
            EXPECT_NEAR(dot(cf.edge[i], normal), 0, 1e-5);
            EXPECT_GT(dot(cf.edge[i], third), 0);
            EXPECT_NEAR(cf.edge[i].x, inward.x, 1e-5);
            EXPECT_NEAR(cf.edge[i].y, inward.y, 1e-5);
            EXPECT_NEAR(cf.edge[i].z, inward.z, 1e-5);
        }
    }
}

TEST(CollFaceTest, SphereContactCases)
{
    // Equal steps along -x and +z leave corner 0 as the nearest point, and dividing by the root of
    // 2 makes the distance 0.8.
    const float diag = 0.8f / std::sqrt(2.0f);
    struct Case {
        const char* what;
        vec3 p;
        double rad;
        bool contact;
        vec3 push;
    };
    // push runs from the nearest point of the triangle to the sphere's centre; it is not the depth
    // of overlap. At 0.8 from corner 0 with radius 1 it is 0.8 long, not 0.2. The offset (0, 0.3,
    // 0.6) is about 0.67 long, so it is still within reach.
    const Case cases[] = {
        {"0.5 above the middle", MIDDLE + vec3{0, 0.5f, 0}, 1, true, {0, 0.5f, 0}},
        {"0.5 below the middle", MIDDLE + vec3{0, -0.5f, 0}, 1, true, {0, -0.5f, 0}},
        {"1.5 above the middle", MIDDLE + vec3{0, 1.5f, 0}, 1, false, {}},
        {"beside corner 0 at 0.8", {-diag, 0, diag}, 1, true, {-diag, 0, diag}},
        {"beside corner 0 at 1.2", {-1.2f / std::sqrt(2.0f), 0, 1.2f / std::sqrt(2.0f)}, 1, false, {}},
        {"0.5 beyond the middle of edge 0", {5, 0, 0.5f}, 1, true, {0, 0, 0.5f}},
        {"0.6 beyond edge 0 and 0.3 up", {5, 0.3f, 0.6f}, 1, true, {0, 0.3f, 0.6f}},
        {"far outside in the plane", {20, 0, 20}, 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A value no case expects, so a contact that leaves push unset fails.
        vec3 push = {99, 99, 99};
        EXPECT_EQ(FLOOR.sphere_contact(c.p, &push, c.rad), c.contact);
        EXPECT_EQ(FLOOR.sphere_contact(c.p, nullptr, c.rad), c.contact);
        if (c.contact) {
            EXPECT_NEAR(push.x, c.push.x, 1e-5);
            EXPECT_NEAR(push.y, c.push.y, 1e-5);
            EXPECT_NEAR(push.z, c.push.z, 1e-5);
        }
    }
}

TEST(CollFaceTest, ContainsEitherWinding)
{
    // Swapping two corners turns the normal to -y, which must not change which points lie inside.
    const CollFace flipped = make_test_collface(FLOOR.v[0], FLOOR.v[2], FLOOR.v[1]);
    struct Case {
        vec3 p;
        bool inside;
    };
    // The slanted side runs where x - z = 10: (6, 0, -6) gives 12 and is outside, (1, 0, -1) gives
    // 2 and is inside.
    const Case cases[] = {
        {MIDDLE, true},
        {MIDDLE + vec3{0, 7, 0}, true},   // above counts: only the plane's footprint matters
        {{1, 0, -1}, true},
        {{0, 0, 0}, true},                // a corner, within the 1e-4 margin
        {{-1, 0, -1}, false},
        {{6, 0, -6}, false},
        {{5, 0, 1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FLOOR.contains(c.p), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
        EXPECT_EQ(flipped.contains(c.p), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
    }
}

// A model of key frames filled by hand: frame k holds a floor at height k.
Model make_stacked_model(int frames)
{
    // The single face of each frame tells by its height which frame a search used.
    Model model;
    model.m_frames.resize(size_t(frames));
    for (int k = 0; k < frames; k++) {
        float y = float(k);
        model.m_frames[size_t(k)].collfaces.push_back(
            make_test_collface({0, y, 0}, {10, y, 0}, {0, y, -10}));
    }
    return model;
}

TEST(ModelQueryTest, RayHitsNearestVisibleFaceOnly)
{
    Model model;
    model.m_frames.resize(1);
    Model::Frame& frame = model.m_frames[0];
    frame.collfaces.push_back(make_test_collface({0, 0, 0}, {10, 0, 0}, {0, 0, -10}));
    frame.collfaces.push_back(make_test_collface({0, 5, 0}, {10, 5, 0}, {0, 5, -10}));
    frame.hidden_collfaces.push_back(make_test_collface({0, 8, 0}, {10, 8, 0}, {0, 8, -10}));
    const vec3 origin = {2, 10, -2}, down = {0, -1, 0};

    // Goes in as the limit and comes back as the distance of the hit: from y = 10 the upper
    // visible face is 5 away, the lower one 10.
    double dist = 100;
    const CollFace* hit = nullptr;
    EXPECT_TRUE(model.raytrace(origin, down, &dist, &hit, 0));
    EXPECT_DOUBLE_EQ(dist, 5);   // the hidden face at 8 does not stop rays
    EXPECT_EQ(hit, &*std::next(frame.collfaces.begin()));

    struct Case {
        const char* what;
        vec3 origin, dir;
        double dist;
        bool hits;
    };
    // A hit must be strictly nearer than the given distance, so 5 fails and 5.001 passes. The
    // parallel ray lies in the plane of the upper face and still misses. At (8, -8) x - z is 16,
    // beyond the slanted side at 10.
    const Case cases[] = {
        {"hit at exactly the distance", origin, down, 5, false},
        {"hit just inside the distance", origin, down, 5.001, true},
        {"parallel to the faces", {2, 5, -2}, {1, 0, 0}, 100, false},
        {"pointing away", origin, {0, 1, 0}, 100, false},
        {"beside the triangles", {8, 10, -8}, down, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double d = c.dist;
        EXPECT_EQ(model.raytrace(c.origin, c.dir, &d, nullptr, 0), c.hits);
        if (!c.hits) {
            // A miss leaves the distance alone, so a caller can pass one value from model to model
            // and keep the nearest hit.
            EXPECT_EQ(d, c.dist);
        }
    }
}

TEST(ModelQueryTest, SphereSearchListsVisibleThenHidden)
{
    Model model;
    model.m_frames.resize(1);
    Model::Frame& frame = model.m_frames[0];
    frame.hidden_collfaces.push_back(make_test_collface({0, 1, 0}, {10, 1, 0}, {0, 1, -10}));
    frame.collfaces.push_back(make_test_collface({0, 0, 0}, {10, 0, 0}, {0, 0, -10}));
    frame.collfaces.push_back(make_test_collface({0, 9, 0}, {10, 9, 0}, {0, 9, -10}));

    // The floors at 0 and 1 are each 0.5 from the centre. The hidden one was added first but must
    // be listed last. From y = 5 the nearest face is 4 away, out of reach.
    auto hits = model.find_collisions({2, 0.5f, -2}, 1, 0);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits.front(), &frame.collfaces.front());
    EXPECT_EQ(hits.back(), &frame.hidden_collfaces.front());
    EXPECT_TRUE(model.find_collisions({2, 5, -2}, 1, 0).empty());
}

TEST(ModelQueryTest, KeyFrameIndexFloorsAndWraps)
{
    Model model = make_stacked_model(4);
    struct Case {
        double frame;
        float floor_y;
    };
    // The index is the whole part of the frame modulo the 4 frames: 3.9 gives 3, while 13.1 gives
    // 13 and then 1.
    const Case cases[] = {{0, 0}, {0.99, 0}, {2.25, 2}, {3.9, 3}, {4, 0}, {5.5, 1}, {13.1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        double dist = 100;
        const CollFace* hit = nullptr;
        ASSERT_TRUE(model.raytrace({2, 50, -2}, {0, -1, 0}, &dist, &hit, c.frame));
        EXPECT_FLOAT_EQ(hit->v[0].y, c.floor_y);
        // For frame 0 the floor of frame 1 is also 0.5 from this centre, within 0.6, so a count of
        // 1 shows that other frames are not searched.
        auto touching = model.find_collisions({2, c.floor_y + 0.5f, -2}, 0.6, c.frame);
        EXPECT_EQ(touching.size(), 1u);
    }
}

TEST(ModelQueryTest, EmptyModelFindsNothing)
{
    // With no frames there is no count to wrap by, so the searches must answer before picking a
    // frame.
    Model model;
    double dist = 10;
    EXPECT_FALSE(model.raytrace({0, 0, 0}, {0, -1, 0}, &dist, nullptr, 0));
    EXPECT_TRUE(model.find_collisions({0, 0, 0}, 5, 0).empty());
    EXPECT_TRUE(model.emissive_batches().empty());
    EXPECT_EQ(model.get_material("Material"), nullptr);
}

// An unknown model throws, whereas an unknown material gives null.
TEST(ModelQueryTest, RegistryThrowsForUnknownNames)
{
    try {
        get_model("render_test_absent.obj");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "model not found: render_test_absent.obj");
    }
}

}  // namespace
