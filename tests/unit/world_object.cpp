// Objects: the re-filing setters and their early returns, ray tests, and
// sphere motion (passes, first touch, slide, friction, bounce, push-out).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "world_support.h"

namespace {

// A world whose root is one leaf holding the given faces.
struct LeafWorld {
    World world;
    explicit LeafWorld(const std::vector<CollFace>& faces)
    {
        world.m_root.min = {-1000, -1000, -1000};
        world.m_root.max = {1000, 1000, 1000};
        fill_model(&world.m_root.model, faces);
    }
    const std::list<Object*>& objects() const { return world.m_root.objects; }
};

// A wall in the plane x = x0, spanning -100..100 in y and z.
std::vector<CollFace> wall_faces(float x0)
{
    return {make_test_collface({x0, -100, -100}, {x0, 100, -100}, {x0, 100, 100}),
            make_test_collface({x0, -100, -100}, {x0, 100, 100}, {x0, -100, 100})};
}

// One large triangle in the plane y = 0 around the origin (no edge near it).
std::vector<CollFace> big_floor()
{
    return {make_test_collface({-1000, 0, -1000}, {-1000, 0, 1000}, {1000, 0, 0})};
}

std::vector<CollFace> joined(std::vector<CollFace> a, const std::vector<CollFace>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Model* box_model()
{
    static Model* model = hand_model({make_test_collface({-1, -1, 0}, {1, -1, 0}, {1, 1, 0}),
                                      make_test_collface({-1, -1, 0}, {1, 1, 0}, {-1, 1, 0})});
    return model;
}

// ---- setters ----

TEST(WorldObject, SettersRefileOrReturnEarly)
{
    LeafWorld w({});
    Object a, b;
    for (Object* o : {&a, &b}) {
        o->set_model(box_model(), nullptr, {0, 0, 0});
        o->set_world(&w.world);
    }
    const std::list<Object*> unchanged = {&a, &b}, refiled = {&b, &a};
    Orientation turned = a.m_orientation;
    turned.forward.y += 1e-3f;
    Orientation nudged = a.m_orientation;
    for (vec3* row : {&nudged.forward, &nudged.right, &nudged.up})
        *row = *row + vec3{1e-5f, 1e-5f, 1e-5f};

    struct Case {
        const char* what;
        std::function<void()> change;
        bool refiles;
    };
    const Case cases[] = {
        {"same position", [&] { a.set_position(a.m_pos); }, false},
        {"new position", [&] { a.set_position({5, 0, 0}); }, true},
        {"orientation rows off by 1e-5", [&] { a.set_orientation(nudged); }, false},
        {"orientation turned", [&] { a.set_orientation(turned); }, true},
        {"same model again", [&] { a.set_model(box_model(), nullptr, {0, 0, 0}); }, true},
        {"same world", [&] { a.set_world(&w.world); }, false},
        {"material", [&] { a.set_material("x", nullptr); }, false},
        {"time", [&] { a.set_time(3); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a.set_position({0, 0, 0});
        a.set_orientation({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
        // Put a first again.
        a.set_world(nullptr);
        b.set_world(nullptr);
        a.set_world(&w.world);
        b.set_world(&w.world);
        ASSERT_EQ(w.objects(), unchanged);
        Orientation before = a.m_orientation;
        a.add_velocity({1, 2, 3});
        c.change();
        EXPECT_EQ(w.objects(), c.refiles ? refiled : unchanged);
        if (std::string(c.what) == "orientation rows off by 1e-5") {
            EXPECT_EQ(a.m_orientation.forward.x, before.forward.x);
        }
        if (std::string(c.what).find("position") != std::string::npos) {
            EXPECT_EQ(length_sq(a.m_velocity), 0);
        }
    }
    a.set_world(nullptr);
    b.set_world(nullptr);
    EXPECT_TRUE(w.objects().empty());
}

TEST(WorldObject, FiledCentreFollowsOffsetAndOrientation)
{
    LeafWorld w({});
    Model* model = hand_model({make_test_collface({2, 0, 0}, {4, 0, 0}, {4, 2, 0})});   // centre (3, 1, 0)
    Object obj;
    obj.set_world(&w.world);
    obj.set_position({10, 0, 0});
    EXPECT_TRUE(w.objects().empty());   // no model, never filed
    obj.set_model(model, nullptr, {0, 5, 0});
    // Turned a quarter about y: local +x becomes world -z.
    obj.set_orientation({{1, 0, 0}, {0, 0, -1}, {0, 1, 0}});
    EXPECT_NEAR(obj.m_center.x, 10, 1e-5);
    EXPECT_NEAR(obj.m_center.y, 6, 1e-5);
    EXPECT_NEAR(obj.m_center.z, -3, 1e-5);
    EXPECT_EQ(w.objects().size(), 1u);
    obj.set_model(nullptr, nullptr, {0, 0, 0});
    EXPECT_TRUE(w.objects().empty());
    obj.set_world(nullptr);
}

// ---- ray tests ----

TEST(WorldObject, RayTests)
{
    LeafWorld w({});
    // One triangle in the corner of its box: centre (0.5, 0.5, 0), radius 0.71.
    Model* model = hand_model({make_test_collface({0, 0, 0}, {1, 0, 0}, {0, 1, 0})});
    Object obj;
    obj.set_model(model, nullptr, {0, 0, 0});
    obj.set_orientation(WORLD_AXES);
    obj.set_world(&w.world);
    struct Case {
        const char* what;
        vec3 origin, dir;
        double t;
        bool hit;
    };
    const Case cases[] = {
        {"through the triangle", {0.2f, 0.2f, 5}, {0, 0, -10}, 1, true},
        {"closest approach behind the origin", {0.2f, 0.2f, -5}, {0, 0, -10}, 1, false},
        {"within the radius, beside the triangle", {0.9f, 0.9f, 5}, {0, 0, -10}, 1, false},
        {"outside the radius", {3, 3, 5}, {0, 0, -10}, 1, false},
        {"too short", {0.2f, 0.2f, 5}, {0, 0, -10}, 0.4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double t = c.t;
        EXPECT_EQ(obj.raytrace(c.origin, c.dir, &t), c.hit);
        EXPECT_DOUBLE_EQ(t, c.hit ? 0.5 : c.t);
    }
    obj.set_world(nullptr);
}

TEST(WorldObjectDeathTest, NeedsAWorld)
{
    Object obj;
    double t = 1;
    EXPECT_DEATH(obj.raytrace({0, 0, 0}, {1, 0, 0}, &t), "m_world != __null");
    EXPECT_DEATH(obj.advance(0.1, 13), "m_world != __null");
}

// ---- motion ----

TEST(WorldMotion, FallingSphereLandsOnTheFloor)
{
    LeafWorld w(big_floor());
    Object obj;
    obj.set_world(&w.world);
    obj.set_position({0, 16.3f, 0});
    obj.add_velocity({0, -300, 0});
    obj.advance(0.02, 13);
    EXPECT_TRUE(obj.m_on_ground);
    EXPECT_LE(obj.m_pos.y, 13);
    EXPECT_GE(obj.m_pos.y, 13 - 0.001);
    EXPECT_EQ(obj.m_pos.x, 0);
    // Friction takes -300 to -270, the bounce gives +27, the push-out adds
    // 100 x dt per unit of penetration.
    double push = (13 - double(obj.m_pos.y)) * 100 * 0.02;
    EXPECT_NEAR(obj.m_velocity.y, 27 + push, 1e-4);
    EXPECT_EQ(obj.m_velocity.x, 0);

    // Standing still touches nothing.
    obj.m_velocity = {0, 0, 0};
    vec3 before = obj.m_pos;
    obj.advance(0.02, 13);
    EXPECT_FALSE(obj.m_on_ground);
    EXPECT_EQ(length_sq(obj.m_pos - before), 0);
    obj.set_world(nullptr);
}

TEST(WorldMotion, LongMovesAreCutAtFiftyPasses)
{
    struct Case {
        vec3 velocity;
        double dt;
        vec3 end;
    };
    const Case cases[] = {
        {{80, 0, 0}, 1, {50, 0, 0}},
        {{0, 0, -30}, 0.5, {0, 0, -15}},
        {{0.5f, 0, 0}, 1, {0.5f, 0, 0}},
        {{0, 0, 0}, 1, {0, 0, 0}},
    };
    World empty;
    for (const Case& c : cases) {
        Object obj;
        obj.set_world(&empty);
        obj.add_velocity(c.velocity);
        obj.advance(c.dt, 13);
        EXPECT_NEAR(obj.m_pos.x, c.end.x, 1e-4);
        EXPECT_NEAR(obj.m_pos.y, c.end.y, 1e-4);
        EXPECT_NEAR(obj.m_pos.z, c.end.z, 1e-4);
        EXPECT_FALSE(obj.m_on_ground);
        EXPECT_EQ(obj.m_velocity.x, c.velocity.x);   // nothing touched
        obj.set_world(nullptr);
    }
}

TEST(WorldMotion, SlidesAlongAWall)
{
    LeafWorld w(wall_faces(0));
    Object obj;
    obj.set_world(&w.world);
    obj.set_position({-1.5f, 0, 0});
    obj.add_velocity({100, 0, 100});
    obj.advance(0.02, 1);
    // Half a unit to the wall, then the rest of the motion along it.
    EXPECT_NEAR(obj.m_pos.x, -1, 0.001);
    EXPECT_NEAR(obj.m_pos.z, 2, 0.002);
    EXPECT_FALSE(obj.m_on_ground);
    // Friction 0.9, then the inward 90 reflected to -9; along the wall 90 remains.
    EXPECT_NEAR(obj.m_velocity.x, -9, 0.01);
    EXPECT_NEAR(obj.m_velocity.z, 90, 1e-4);
    obj.set_world(nullptr);
}

TEST(WorldMotion, FrictionOnceForSeveralContacts)
{
    LeafWorld w(joined(wall_faces(0), floor_faces(100)));
    Object obj;
    obj.set_world(&w.world);
    obj.set_position({-1.2f, 1.2f, 0});
    obj.add_velocity({100, -100, 0});
    obj.advance(0.02, 1);
    EXPECT_TRUE(obj.m_on_ground);
    // One friction (x 0.9), then each face reflects its own inward part.
    EXPECT_NEAR(obj.m_velocity.x, -9, 0.01);
    EXPECT_NEAR(obj.m_velocity.y, 9, 0.01);
    EXPECT_NEAR(obj.m_pos.x, -1, 0.001);
    EXPECT_NEAR(obj.m_pos.y, 1, 0.001);
    obj.set_world(nullptr);
}

TEST(WorldMotion, CentreOnAFaceIsSkipped)
{
    LeafWorld w(big_floor());
    Object obj;
    obj.set_world(&w.world);
    obj.set_position({0, 0, 0});
    obj.add_velocity({10, 0, 0});
    obj.advance(0.1, 2);
    EXPECT_TRUE(std::isfinite(obj.m_velocity.x) && std::isfinite(obj.m_velocity.y));
    EXPECT_EQ(obj.m_velocity.x, 10);
    EXPECT_EQ(obj.m_velocity.y, 0);
    EXPECT_FALSE(obj.m_on_ground);
    EXPECT_NEAR(obj.m_pos.x, 1, 1e-4);
    EXPECT_EQ(obj.m_pos.y, 0);
    obj.set_world(nullptr);
}

TEST(WorldMotion, ObjectWithModelIsFiledAgainAfterTheMove)
{
    LeafWorld w({});
    World::Tree& root = w.world.m_root;
    split_by_hand(&root, {1, 0, 0}, 0);
    Object obj;
    obj.set_model(box_model(), nullptr, {0, 0, 0});
    obj.set_position({-10, 0, 0});
    obj.set_world(&w.world);
    EXPECT_EQ(root.children[0]->objects.size(), 1u);
    obj.add_velocity({20, 0, 0});
    obj.advance(1, 1);
    EXPECT_NEAR(obj.m_pos.x, 10, 1e-4);
    EXPECT_TRUE(root.children[0]->objects.empty());
    EXPECT_EQ(root.children[1]->objects.size(), 1u);
    EXPECT_NEAR(obj.m_center.x, 10, 1e-4);
    obj.set_world(nullptr);
}

// The two halves of a pass on their own: the sweep takes at most one unit
// and stops at the first face not answered yet; the response answers each
// touching face once.
TEST(WorldMotion, SweepStopsAtTheFirstNewFace)
{
    LeafWorld w(wall_faces(1.5f));
    Object obj;
    obj.set_world(&w.world);
    struct Case {
        vec3 rem;
        bool wall_answered;
        double expect_x;
    };
    const Case cases[] = {
        {{5, 0, 0}, false, 0.5},    // one unit ahead would touch: stop half a unit on
        {{5, 0, 0}, true, 1.0},     // an answered wall no longer stops it: one unit
        {{0.2f, 0, 0}, false, 0.2}, // a short move ends before the wall
        {{-5, 0, 0}, false, -1.0},  // away from the wall: one unit
    };
    for (const Case& c : cases) {
        Object::Motion m;
        m.rem = c.rem;
        if (c.wall_answered)
            for (const CollFace& f : w.world.m_root.model.m_frames[0].collfaces)
                m.exclude.insert(&f);
        vec3 step = obj.sweep(m, 1);
        EXPECT_NEAR(step.x, c.expect_x, 0.002) << c.rem.x << " answered " << c.wall_answered;
        EXPECT_EQ(step.y, 0);
        EXPECT_EQ(obj.m_pos.x, 0);   // the sweep only measures
    }
    obj.set_world(nullptr);
}

TEST(WorldMotion, ResponseAnswersEachFaceOnce)
{
    LeafWorld w(big_floor());
    Object obj;
    obj.set_world(&w.world);
    obj.set_position({0, 0.9f, 0});   // 0.1 into the floor
    obj.add_velocity({3, -10, 0});
    Object::Motion m;
    m.rem = {0.5f, -1, 0};
    obj.respond(0.1, 1, &m);
    // Friction halves the velocity (5 x 0.1), the bounce turns the inward
    // -5 into +0.5, the push-out adds 0.1 x 100 x 0.1.
    EXPECT_NEAR(obj.m_velocity.x, 1.5, 1e-4);
    EXPECT_NEAR(obj.m_velocity.y, 1.5, 1e-4);
    EXPECT_NEAR(m.rem.x, 0.5, 1e-6);
    EXPECT_NEAR(m.rem.y, 0, 1e-6);
    EXPECT_TRUE(obj.m_on_ground);
    EXPECT_TRUE(m.friction_done);
    EXPECT_EQ(m.exclude.size(), 1u);
    // Answered: a second response changes nothing.
    obj.m_on_ground = false;
    obj.respond(0.1, 1, &m);
    EXPECT_NEAR(obj.m_velocity.y, 1.5, 1e-4);
    EXPECT_FALSE(obj.m_on_ground);
    obj.set_world(nullptr);
}

// One large triangle around the origin in the plane through it whose unit
// normal is (sqrt(1 - ny^2), ny, 0): a floor at ny 1, a wall at 0, a
// ceiling below 0.
CollFace slope_face(double ny)
{
    const vec3 n = {float(std::sqrt(1 - ny * ny)), float(ny), 0};
    const vec3 along = {0, 0, 1000}, down = vec3{n.y, -n.x, 0} * 1000;
    const CollFace face = make_test_collface(down, down * -0.5f - along, down * -0.5f + along);
    EXPECT_NEAR(face.normal.x, n.x, 1e-5);
    EXPECT_NEAR(face.normal.y, n.y, 1e-5);
    return face;
}

// Standing is touching a face whose contact normal points more than 0.2 up:
// steep slopes up to about 78 degrees still carry the player, steeper ones,
// walls and ceilings do not.
TEST(WorldMotion, GroundIsAContactNormalMoreThanAFifthUp)
{
    const struct {
        double ny;
        bool ground;
    } cases[] = {
        {1, true}, {0.9, true}, {0.5, true}, {0.3, true}, {0.21, true},
        {0.19, false}, {0.1, false}, {0, false}, {-0.5, false}, {-0.9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "normal y " << c.ny);
        const CollFace face = slope_face(c.ny);
        LeafWorld w({face});
        Object obj;
        obj.set_world(&w.world);
        obj.set_position(face.normal * 0.9f);   // 0.1 into the face
        obj.add_velocity({0, -1, 0});
        Object::Motion m;
        m.rem = {0, 0, 0};
        obj.respond(0.02, 1, &m);
        EXPECT_EQ(m.exclude.size(), 1u);        // the face was touched
        EXPECT_EQ(obj.m_on_ground, c.ground);
        obj.set_world(nullptr);
    }
}

// The same through a whole move: a sphere falling onto a slope a little
// flatter than the limit lands on ground, onto one a little steeper it
// only touches.
TEST(WorldMotion, FallingOntoASlopeLandsOnlyWhereItIsFlatEnough)
{
    for (double ny : {0.25, 0.15}) {
        SCOPED_TRACE(testing::Message() << "normal y " << ny);
        const CollFace face = slope_face(ny);
        LeafWorld w({face});
        Object obj;
        obj.set_world(&w.world);
        obj.set_position(face.normal * 1.5f);
        obj.add_velocity(face.normal * -40.0f);
        obj.advance(0.02, 1);
        EXPECT_NEAR(dot(obj.m_pos, face.normal), 1, 0.01);   // stopped on touching
        EXPECT_EQ(obj.m_on_ground, ny > 0.2);
        obj.set_world(nullptr);
    }
}

}  // namespace
