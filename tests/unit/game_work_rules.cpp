// Rules of the counters, the security job and the sauna, played in a closed
// box room built for the tests (floor at y = -200, around the sauna's real
// places) with the game's own models, sounds and look rays.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "arena/arena.h"
#include "game/game.h"
#include "game_support.h"
#include "support/capture.h"
#include "support/gl_context.h"
#include "world_support.h"

namespace {

// The height of the room's floor, and the height of the points where the tests aim to put trays
// down.
const float FLOOR_Y = -200;
const vec3 PAIL_SPOT = {-515, -192, -390};
const vec3 STOVE_SPOT = {-530, -200, -430};
// The cases of the pail test pick a tap by its index here and add an offset to it.
const vec3 TAPS[3] = {{-590, -190, -440}, {-590, -190, -410}, {-590, -190, -380}};
// These two spots lie outside the box room. They serve detect_mode(), which chooses the mode from
// the player's position, and need no floor under them.
const vec3 BURGER_SPOT = {-745, -138, -150};
const vec3 PIZZA_SPOT = {-350, -138, -520};

World* built_room = nullptr;   // kept for the program run, like the game's worlds

// A closed box, x -800..-300, y -200..-100, z -700..-200, faces turned inwards.
World& room()
{
    // A reference to the pointer, so the assignment below fills built_room itself. TearDown can
    // then see whether a room exists without building one.
    World*& world = built_room;
    if (world)
        return *world;
    Mesh mesh;
    Material* m = world_test_material();
    mesh.materials["room"] = m;
    // Splits a rectangle into the triangles a-b-c and a-c-d. The order of the corners decides
    // which side is the front: for the floor, (b - a) x (c - a) points up, into the room. Swapping
    // two corners would turn the face outwards.
    auto quad = [&](vec3 a, vec3 b, vec3 c, vec3 d) {
        mesh.faces.push_back(world_face(a, b, c, m));
        mesh.faces.push_back(world_face(a, c, d, m));
    };
    const float x0 = -800, x1 = -300, y0 = FLOOR_Y, y1 = -100, z0 = -700, z1 = -200;
    // Floor and ceiling come first, then the walls at x0, x1, z0 and z1.
    quad({x0, y0, z0}, {x0, y0, z1}, {x1, y0, z1}, {x1, y0, z0});
    quad({x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1});
    quad({x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1});
    quad({x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0});
    quad({x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0});
    quad({x0, y0, z1}, {x0, y1, z1}, {x1, y1, z1}, {x1, y0, z1});
    world = new World;
    {
        // Keeps what build_tree() prints out of the test log; the capture ends with this block.
        CapturedStdout quiet;
        world->build_tree(&mesh, 10);
    }
    return *world;
}

vec3 eye()
{
    return game().player.m_pos + eye_offset;
}

// Turns the view so that the look ray passes through target.
void aim_at(const vec3& target)
{
    vec3 d = target - eye();
    double len = std::sqrt(length_sq(d));
    // Yaw 0 looks along -z and a quarter turn looks along +x. Pitch is positive downwards, hence
    // the minus sign on the next line.
    game().view.yaw = float(std::atan2(d.x, -d.z));
    game().view.pitch = float(-std::asin(d.y / len));
}

void look_from(const vec3& eye_at, const vec3& target)
{
    // The offset is taken off because callers give the position of the eye, not of the player. It
    // has to happen before aiming, which reads the new position.
    game().player.set_position(eye_at - eye_offset);
    aim_at(target);
}

vec3 forward()
{
    return look_orientation(game().view.yaw, game().view.pitch).forward;
}

// Mixes the playing sounds for a second; true when anything was heard.
bool sound_heard()
{
    std::vector<Sample> out(44100);
    fill_audio(nullptr, reinterpret_cast<uint8_t*>(out.data()), int(out.size() * sizeof(Sample)));
    for (const Sample& s : out)
        if (s.left != 0 || s.right != 0)
            return true;
    return false;
}

// Compares axis by axis, not by distance, and prints both points when any axis is further off than
// eps.
void expect_near(const vec3& a, const vec3& b, double eps = 1e-3)
{
    EXPECT_TRUE(std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", " << b.y << ", " << b.z << ")";
}

class WorkRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        NOXA_REQUIRE_GL();
        if (!open_built_pack())
            GTEST_SKIP() << "no built pack";
        load_game_sounds();
        load_game_models();
        reset_game_state();
        // The tests mix the sounds themselves; no device may take them first.
        m_device_was_open = SDL_GetAudioStatus() != SDL_AUDIO_STOPPED;
        if (m_device_was_open)
            SDL_CloseAudio();
        stop_all_audio();
        // Some tests count the particles, so each has to start with none.
        game().visitors.particles.clear();
        // The look rays and whatever gets placed must meet the test room and not the game's own
        // worlds.
        game().world = &room();
        show_tool_model();
        // The pail gets a model and a place but no world, so it is in nobody's way until a test
        // puts it somewhere. The stove stands in the room from the start.
        game().objects.pail.set_model(get_model("kiulu.obj"), nullptr, {0, 0, 0});
        game().objects.pail.set_position(PAIL_SPOT);
        game().objects.pail.set_orientation(make_orientation({0, 0, 1}, {0, 1, 0}));
        game().objects.stove.set_model(get_model("kiuas.obj"), nullptr, {0, 0, 0});
        game().objects.stove.set_position(STOVE_SPOT);
        game().objects.stove.set_orientation(make_orientation({0, 0, 1}, {0, 1, 0}));
        game().objects.stove.set_world(&room());
    }
    void TearDown() override
    {
        // A test that skipped before making its game state has none to tidy.
        if (!has_game())
            return;
        stop_all_audio();
        if (m_device_was_open)
            init_audio();
        m_device_was_open = false;
        // The room is kept from test to test, so everything a test may have put there is taken out
        // again, or the next test's look rays would hit it.
        for (Object* o : {&game().objects.pail, &game().objects.stove, &game().objects.view_model, &game().player})
            o->set_world(nullptr);
        for (Object& o : game().objects.order_objects)
            o.set_world(nullptr);
        for (ShelfItem& s : game().arena.shelf_items)
            s.obj.set_world(nullptr);
        game().arena.shelf_items.clear();
        for (Sleeper& s : game().arena.sleepers)
            s.obj.set_world(nullptr);
        game().arena.sleepers.clear();
        // The pointer is asked and not room(), which would build the room just to empty it. It is
        // still null when no test has got as far as using it.
        if (built_room)
            built_room->remove_all_objects();
        game().visitors.particles.clear();
        game().objects.tool_light.set_world(nullptr);
        game().world = &outer_world;
    }

    // Carries a tray and puts it down on the floor at spot, looking at it from
    // 22 above and 18 aside (29 units away).
    void put_tray_down(const vec3& spot)
    {
        // Item 14 is the tray, and order[0] holds the same number. With it in hand,
        // place_on_tray() puts down the tray itself and not an item onto it.
        game().work.held_item = 14;
        look_from(spot + vec3{18, 22, 0}, spot);
        place_on_tray();
    }

    // Clicks the placed tray's rim, clear of the three slots, carrying item.
    void click_tray_with(int item)
    {
        game().work.held_item = item;
        // The first order object is the tray, so it must have been put down already. The rim is
        // aimed at from about 21 units, well within reach.
        vec3 rim = game().objects.order_objects[0].m_pos + vec3{1.8f, 0.5f, 2.5f};
        look_from(rim + vec3{5, 20, 0}, rim);
        place_on_tray();
    }

    bool m_device_was_open = false;

    // One whole order: a tray and every item the order wants.
    void serve_order(const vec3& spot)
    {
        put_tray_down(spot);
        ASSERT_EQ(game().objects.order_objects[0].world(), &room());
        // Copied before the first click: the last item completes the order, and the next order
        // then overwrites these numbers while the loop is still running.
        int wanted[3] = {game().work.order[1], game().work.order[2], game().work.order[3]};
        for (int item : wanted)
            if (item >= 0)
                click_tray_with(item);
    }
};

// ---- orders ----

TEST_F(WorkRules, OrderStartsOnlyWhenEnteringFromRoaming)
{
    struct Case {
        vec3 spot;
        GameMode before, after;
        bool starts;
        const char* welcome;
    } cases[] = {
        {BURGER_SPOT, MODE_ROAM, MODE_BURGER, true, "Welcome to ZAP burger!"},
        {PIZZA_SPOT, MODE_ROAM, MODE_PIZZA, true, "Welcome to Kruvo"},
        {BURGER_SPOT, MODE_BURGER, MODE_BURGER, false, ""},      // staying inside
        {BURGER_SPOT, MODE_WAKE_UP, MODE_BURGER, false, ""},     // the job ends, no order
        {PIZZA_SPOT, MODE_WAKE_UP, MODE_PIZZA, false, ""},
    };
    for (const Case& c : cases) {
        game().player.set_position(c.spot);
        game().mode = c.before;
        game().work.orders_done = 7;
        game().overlay.message = "";
        // The -5 here and the 7 above are markers. A started order overwrites them with 14 and 0,
        // so finding them intact shows that detect_mode() changed the mode without starting one.
        game().work.order[0] = -5;
        detect_mode();
        EXPECT_EQ(game().mode, c.after);
        EXPECT_EQ(game().work.orders_done, c.starts ? 0 : 7);
        EXPECT_EQ(game().overlay.message, c.welcome);
        EXPECT_EQ(game().work.order[0], c.starts ? 14 : -5);
    }
}

// Item numbers come in groups: dishes 0 to 3 for burgers and 8 to 11 for pizzas, drinks 4 to 7 for
// both, sides 12 and 13. A missing side is -1.
TEST_F(WorkRules, NewOrdersTakeADishADrinkAndSometimesASide)
{
    struct Case {
        bool burger;
        int first_dish, side;
    } cases[] = {{true, 0, 12}, {false, 8, 13}};
    for (const Case& c : cases) {
        seed_rand(99);
        bool dishes[4] = {}, drinks[4] = {};
        int with_side = 0;
        for (int i = 0; i < 400; i++) {
            start_order(c.burger);
            ASSERT_EQ(game().work.order[0], 14);
            ASSERT_GE(game().work.order[1], c.first_dish);
            ASSERT_LE(game().work.order[1], c.first_dish + 3);
            ASSERT_GE(game().work.order[2], 4);
            ASSERT_LE(game().work.order[2], 7);
            ASSERT_TRUE(game().work.order[3] == c.side || game().work.order[3] == -1) << game().work.order[3];
            // The assertions above keep both indexes within 0 to 3.
            dishes[game().work.order[1] - c.first_dish] = true;
            drinks[game().work.order[2] - 4] = true;
            with_side += game().work.order[3] == c.side;
        }
        for (int k = 0; k < 4; k++) {
            EXPECT_TRUE(dishes[k]) << k;
            EXPECT_TRUE(drinks[k]) << k;
        }
        // The spread around 200 is 10, so the bounds lie five spreads away.
        EXPECT_GT(with_side, 150);   // half of 400
        EXPECT_LT(with_side, 250);
    }
}

TEST_F(WorkRules, ClickingAShelfTakesItsItem)
{
    game().arena.shelf_items.emplace_back();
    ShelfItem& cup = game().arena.shelf_items.back();
    cup.item = 5;
    cup.obj.set_model(get_model("cup.obj"), nullptr, {0, 0, 0});
    cup.obj.set_position({-600, FLOOR_Y, -500});
    cup.obj.set_orientation(make_orientation({1, 0, 0}, {0, 1, 0}));
    cup.obj.set_world(&room());
    game().mode = MODE_BURGER;
    // Set so that the check below can show that taking an item makes the player let go of the
    // pail.
    game().sauna.holding_pail = true;
    // Aims a little above the cup's foot, so that the ray meets the cup and not the floor under
    // it.
    look_from({-600, -180, -480}, {-600, FLOOR_Y + 1.8f, -500});
    counter_click();
    EXPECT_EQ(game().work.held_item, 5);
    EXPECT_FALSE(game().sauna.holding_pail);
    EXPECT_EQ(game().objects.view_model.m_model, get_model("cup.obj"));

    // Beside the shelf, with nothing carried, a click does nothing.
    game().work.held_item = -1;
    // The ray now meets the floor 15 aside and 20 down, 25 units away. That is near enough for a
    // tray, so the click does nothing because the hands are empty, not for want of reach.
    look_from({-600, -180, -480}, {-585, FLOOR_Y, -480});
    counter_click();
    EXPECT_EQ(game().work.held_item, -1);
    EXPECT_EQ(game().objects.order_objects[0].world(), nullptr);

    // Carrying the tray, a click on the floor puts it down.
    game().work.held_item = 14;
    counter_click();
    EXPECT_EQ(game().work.held_item, -1);
    EXPECT_EQ(game().objects.order_objects[0].world(), &room());
}

TEST_F(WorkRules, TrayGoesDownOnlyOnASurfaceWithin30)
{
    Object burger;   // stands just before the aimed floor point
    burger.set_model(get_model("burger1.obj"), nullptr, {0, 0, 0});
    // One unit nearer to the eye than the aimed point, so the ray meets the burger first. At 29
    // units the floor would otherwise be in reach.
    burger.set_position({-599, FLOOR_Y, -500});
    struct Case {
        // With the eye 22 up, 18.89 aside gives sqrt(18.89² + 22²) = 29, and 21.84 aside gives 31.
        double aside;    // horizontal distance to the aimed floor point; the eye is 22 up
        bool blocked;
        bool down;
    } cases[] = {
        {18.89, false, true},    // 29 units
        {21.84, false, false},   // 31 units
        {18.89, true, false},    // the burger is in the way
    };
    for (const Case& c : cases) {
        // A tray put down in the case before would still lie under the aim.
        game().objects.order_objects[0].set_world(nullptr);
        burger.set_world(c.blocked ? &room() : nullptr);
        game().work.held_item = 14;
        vec3 target = {-600, FLOOR_Y, -500};
        look_from(target + vec3{float(c.aside), 22, 0}, target);
        place_on_tray();
        if (!c.down) {
            // A refused click costs nothing: the tray stays in hand and can be tried again
            // elsewhere.
            EXPECT_EQ(game().work.held_item, 14) << c.aside;
            EXPECT_EQ(game().objects.order_objects[0].world(), nullptr) << c.aside;
            continue;
        }
        EXPECT_EQ(game().work.held_item, -1);
        ASSERT_EQ(game().objects.order_objects[0].world(), &room());
        EXPECT_EQ(game().objects.order_objects[0].m_model, get_model("tray.obj"));
        // The tray's origin lies one unit above the point that was hit.
        expect_near(game().objects.order_objects[0].m_pos, target + vec3{0, 1, 0}, 1e-2);
        expect_near(game().objects.order_objects[0].m_orientation.forward, {1, 0, 0});
        EXPECT_EQ(game().objects.view_model.m_model, get_model("flashlight.obj"));
    }
    // The burger is a local object and the room lives on, so it must leave before it is destroyed.
    burger.set_world(nullptr);
}

TEST_F(WorkRules, ItemsGoIntoTheirSlotsOnce)
{
    game().mode = MODE_BURGER;
    game().work.order[1] = 1;
    game().work.order[2] = 5;
    game().work.order[3] = 12;
    put_tray_down({-600, FLOOR_Y, -500});
    // Copied while the tray lies there, since the later places are checked against it.
    vec3 tray = game().objects.order_objects[0].m_pos;

    // Item 2 is a dish like the ordered 1, but only the exact item is taken; a refused one stays
    // in hand.
    click_tray_with(2);   // not in the order
    EXPECT_EQ(game().work.held_item, 2);
    for (int i = 1; i < 4; i++)
        EXPECT_EQ(game().objects.order_objects[i].world(), nullptr);

    click_tray_with(14);  // a second tray
    EXPECT_EQ(game().work.held_item, 14);

    click_tray_with(5);
    EXPECT_EQ(game().work.held_item, -1);
    ASSERT_EQ(game().objects.order_objects[2].world(), &room());
    EXPECT_EQ(game().objects.order_objects[2].m_model, get_model("cup.obj"));
    // Each slot has its own offset from the tray. The drink goes 2 to the side, 2 up and 3 back,
    // while the dish below sits at the tray's own position.
    expect_near(game().objects.order_objects[2].m_pos, tray + vec3{2, 2, -3});
    expect_near(game().objects.order_objects[2].m_orientation.forward, {1, 0, 0});
    EXPECT_EQ(game().objects.view_model.m_model, get_model("flashlight.obj"));

    // A filled slot takes nothing more, so the second cup is not used up and the first does not
    // move.
    click_tray_with(5);   // already on the tray
    EXPECT_EQ(game().work.held_item, 5);
    expect_near(game().objects.order_objects[2].m_pos, tray + vec3{2, 2, -3});

    click_tray_with(1);
    expect_near(game().objects.order_objects[1].m_pos, tray);
    EXPECT_EQ(game().work.orders_done, 0);   // the fries are still missing
    // Two of three items are in place and there is silence, which makes the sound after the last
    // item a sign of the completed order.
    EXPECT_FALSE(sound_heard());

    // The last item completes the order within the same click: the count goes up, the register
    // sounds, and the tray and its items leave the room. The burger task is done and the pizza
    // task stays open.
    click_tray_with(12);
    EXPECT_EQ(game().work.orders_done, 1);
    EXPECT_TRUE(sound_heard());   // the cash register
    for (const Object& o : game().objects.order_objects)
        EXPECT_EQ(o.world(), nullptr);   // the tray goes with the meal
    EXPECT_FALSE(game().work.task_burger);
    EXPECT_TRUE(game().work.task_pizza);
}

TEST_F(WorkRules, AnOrderWithoutSideIsCompleteWithTrayDishAndDrink)
{
    game().mode = MODE_PIZZA;
    game().work.order[1] = 9;
    game().work.order[2] = 7;
    // With no side ordered, the fourth slot counts as filled from the start. The dish alone still
    // does not complete the order, as the drink is missing.
    game().work.order[3] = -1;
    put_tray_down({-600, FLOOR_Y, -500});
    click_tray_with(9);
    EXPECT_EQ(game().work.orders_done, 0);
    click_tray_with(7);
    EXPECT_EQ(game().work.orders_done, 1);
    EXPECT_FALSE(game().work.task_pizza);
    EXPECT_TRUE(game().work.task_burger);
    EXPECT_GE(game().work.order[1], 8);   // the next order is a pizza order
    EXPECT_LE(game().work.order[1], 11);
}

TEST_F(WorkRules, TenOrdersPayAndTheFirstPayGivesATool)
{
    struct Case {
        GameMode mode;
        int tool, other_tool;
        const char* first_message;
    } cases[] = {
        {MODE_BURGER, TOOL_MEGAPHONE, TOOL_ELECTRIC_GUN, "Here is Megaphone for your hard work"},
        {MODE_PIZZA, TOOL_ELECTRIC_GUN, TOOL_MEGAPHONE,
         "Since you worked so hard, here is something extra: Electric Gun"},
    };
    for (const Case& c : cases) {
        // Money and owned tools must start afresh for each counter. The reset also means that the
        // room has to be set as the world again.
        reset_game_state();
        game().world = &room();
        seed_rand(5);
        game().mode = c.mode;
        // The mode was set by hand and not by detect_mode(), so the first order has to be started
        // here.
        start_order(c.mode == MODE_BURGER);
        for (int visit = 0; visit < 2; visit++) {
            for (int n = 1; n <= 10; n++) {
                // Cleared before every order, so that the message and the trigger seen after the
                // tenth can come only from that one.
                game().overlay.toolbar_trigger = false;
                game().overlay.message = "";
                serve_order({-600, FLOOR_Y, -500});
                if (n < 10) {
                    EXPECT_EQ(game().work.orders_done, n);
                    // Pay comes in one piece. Money stays at 5 through the first nine orders,
                    // becomes 10 with the tenth and 15 after the second ten.
                    EXPECT_EQ(game().work.money, 5 + 5 * visit);
                    EXPECT_EQ(game().overlay.message, "");
                }
            }
            // The count goes back to 0 with the pay, so the next ten orders earn again. The tool
            // is given once: the second pay has the plain message and leaves the toolbar alone.
            EXPECT_EQ(game().work.orders_done, 0);
            EXPECT_EQ(game().work.money, 10 + 5 * visit);
            EXPECT_EQ(game().overlay.message, visit == 0 ? c.first_message : "You earned 5 ByteMoneys");
            EXPECT_EQ(game().overlay.toolbar_trigger, visit == 0);
            EXPECT_TRUE(game().tools.owned[c.tool]);
            EXPECT_FALSE(game().tools.owned[c.other_tool]);
            EXPECT_EQ(game().objects.order_objects[0].world(), nullptr);
            EXPECT_EQ(game().work.order[0], 14);
            // The next order is already made and belongs to the same counter.
            EXPECT_GE(game().work.order[1], c.mode == MODE_BURGER ? 0 : 8);
            EXPECT_LE(game().work.order[1], c.mode == MODE_BURGER ? 3 : 11);
        }
    }
}

TEST_F(WorkRules, ANewVisitStartsWithAnEmptyTray)
{
    game().mode = MODE_BURGER;
    game().work.order[1] = 0;
    game().work.order[2] = 4;
    game().work.order[3] = -1;
    // Leaves the order half done, with tray and dish in place and only the drink missing.
    put_tray_down({-600, FLOOR_Y, -500});
    click_tray_with(0);
    ASSERT_EQ(game().objects.order_objects[1].world(), &room());

    // Out of the counter and back in: a new order.
    game().player.set_position({-1070, -137, -230});
    detect_mode();
    ASSERT_EQ(game().mode, MODE_ROAM);
    game().player.set_position(BURGER_SPOT);
    detect_mode();
    ASSERT_EQ(game().mode, MODE_BURGER);
    for (const Object& o : game().objects.order_objects)
        EXPECT_EQ(o.world(), nullptr);

    // The old tray is gone, so one item can not finish the new order.
    game().work.order[1] = 0;
    game().work.order[2] = 4;
    game().work.order[3] = -1;
    game().work.held_item = 4;
    // Where the old tray's rim used to be: the tray lay one unit above the floor.
    vec3 rim = vec3{-600, FLOOR_Y + 1, -500} + vec3{1.8f, 0.5f, 2.5f};
    look_from(rim + vec3{5, 20, 0}, rim);
    place_on_tray();
    EXPECT_EQ(game().work.orders_done, 0);
    EXPECT_EQ(game().work.held_item, 4);
    EXPECT_EQ(game().work.money, 5);
}

// ---- the security job ----

TEST_F(WorkRules, SecurityTalkStartsTheJobWhereItWasLeft)
{
    game().mode = MODE_SECURITY;
    // A number other than 20 shows that the talk goes on with the old count and does not start a
    // new one.
    game().work.sleepers_left = 7;
    security_talk();
    EXPECT_EQ(game().mode, MODE_WAKE_UP);
    EXPECT_FALSE(game().work.task_security);
    EXPECT_EQ(game().work.sleepers_left, 7);
    EXPECT_EQ(game().overlay.message, "Could you help us to wake up people sleeping in unsafe places?");
    EXPECT_TRUE(sound_heard());
}

TEST_F(WorkRules, TheTwentiethSleeperEndsTheJob)
{
    // A finished job adds 10 to success and stops at 100, so 95 becomes 100 and not 105.
    struct Case {
        double success_before, success_after;
    } cases[] = {{50, 60}, {95, 100}, {100, 100}};
    // These sleepers are in no world and not in the arena's list; wake_sleeper() works on the one
    // it is given.
    std::list<Sleeper> crowd(20);
    int x = 0;
    for (Sleeper& s : crowd)
        s.obj.set_position({float(-600 + 10 * x++), FLOOR_Y, -500});
    game().player.set_position({-600, -190, -450});
    bool first_job = true;
    for (const Case& c : cases) {
        // The twentieth sleeper sets the mode back to roaming, so every job has to be entered
        // anew.
        game().mode = MODE_WAKE_UP;
        game().needs.value[NEED_SUCCESS] = c.success_before;
        game().overlay.toolbar_trigger = false;
        game().overlay.message = "";
        int n = 0;
        for (Sleeper& s : crowd) {
            // The same twenty serve all three jobs and must be asleep again each time.
            s.awake = false;
            wake_sleeper(s);
            n++;
            EXPECT_TRUE(s.awake);
            if (n < 20) {
                EXPECT_EQ(game().work.sleepers_left, 20 - n);
                EXPECT_EQ(game().mode, MODE_WAKE_UP);
            }
        }
        // The count is filled up again for the next job in the same step that ends this one.
        EXPECT_EQ(game().work.sleepers_left, 20);
        EXPECT_EQ(game().mode, MODE_ROAM);
        EXPECT_TRUE(game().tools.owned[TOOL_RADIO]);
        // The radio, its message and the toolbar come with the first job only; later jobs give the
        // plain praise.
        EXPECT_EQ(game().overlay.toolbar_trigger, first_job);
        EXPECT_EQ(game().overlay.message, first_job ? "Good job! Here is radio which you use to request the NOXA!" : "Good job!");
        EXPECT_DOUBLE_EQ(game().needs.value[NEED_SUCCESS], c.success_after);
        first_job = false;
    }
}

// The beam from (-550, -190, -300) along -z: two sleepers lying 120 ahead.
class FlashlightOnSleepers : public WorkRules {
protected:
    void SetUp() override
    {
        WorkRules::SetUp();
        // A skip in the base SetUp ends only that function, so this one must ask for itself before
        // it uses models that were not loaded.
        if (IsSkipped())
            return;
        game().player.set_position({-550, -190, -300});
        game().view.yaw = 0;
        game().view.pitch = 0;
        Orientation o = look_orientation(game().view.yaw, game().view.pitch);
        // No frame runs here, so the flashlight in hand is placed the way the view would hold it:
        // turned with the look direction and shifted from the eye by its offset in that direction.
        game().objects.view_model.set_orientation(o);
        game().objects.view_model.set_position(eye() + o.to_world(view_model_offset));
        game().objects.view_model.set_world(&room());
        // Twelve units to either side of the beam's axis, so one sweep can catch both.
        for (float x : {-562.0f, -538.0f}) {
            game().arena.sleepers.emplace_back();
            Sleeper& s = game().arena.sleepers.back();
            s.world = &room();
            s.obj.set_model(get_model("sleeper"), get_model("nukkujalowpoly.obj"), {0, 0, 0});
            s.obj.set_position({x, FLOOR_Y, -420});
            s.obj.set_orientation(look_orientation(M_PI / 2, 0));
            s.obj.set_world(&room());
        }
    }
};

// The second half also proves the first: the same beam wakes both sleepers during the job, so
// their sleep while roaming was not a miss.
TEST_F(FlashlightOnSleepers, OnlyTheJobWakesSleepers)
{
    game().mode = MODE_ROAM;
    shine_flashlight(1.5);
    for (const Sleeper& s : game().arena.sleepers)
        EXPECT_FALSE(s.awake);
    EXPECT_EQ(game().work.sleepers_left, 20);

    game().mode = MODE_WAKE_UP;
    shine_flashlight(1.5);
    for (const Sleeper& s : game().arena.sleepers)
        EXPECT_TRUE(s.awake);
    EXPECT_EQ(game().work.sleepers_left, 18);
}

TEST_F(FlashlightOnSleepers, SleepersAfterTheTwentiethInOneSweepDoNotCount)
{
    game().mode = MODE_WAKE_UP;
    // The sleeper in front of the list takes the last place and ends the job in the middle of the
    // sweep. The one behind him is lit too, but the mode is roaming by then, so he sleeps on and
    // the new count stays at 20.
    game().work.sleepers_left = 1;
    shine_flashlight(1.5);
    EXPECT_TRUE(game().arena.sleepers.front().awake);
    EXPECT_FALSE(game().arena.sleepers.back().awake);
    EXPECT_EQ(game().mode, MODE_ROAM);
    EXPECT_EQ(game().work.sleepers_left, 20);

    // The next job starts from 20 with the one still asleep.
    game().mode = MODE_WAKE_UP;
    shine_flashlight(1.5);
    EXPECT_TRUE(game().arena.sleepers.back().awake);
    EXPECT_EQ(game().work.sleepers_left, 19);
}

// ---- the sauna ----

TEST_F(WorkRules, ClickingThePailPicksItUp)
{
    game().objects.pail.set_world(&room());
    // Aims near the middle of the pail and not at its foot, from a little under 29 units away.
    look_from({-540, -176, -390}, PAIL_SPOT + vec3{0, 1.9f, 0});
    sauna_click();
    EXPECT_TRUE(game().sauna.holding_pail);
    // A carried pail is in no world; it exists only as the model in hand.
    EXPECT_EQ(game().objects.pail.world(), nullptr);
    EXPECT_EQ(game().objects.view_model.m_model, get_model("kiulu.obj"));
}

TEST_F(WorkRules, PlacePailFillsAtATapAndPutsDownElsewhere)
{
    // The numbers beside the cases are squared distances to the tap. Filling needs less than 13² =
    // 169, so 162 fills and exactly 169 does not.
    struct Case {
        int tap;
        vec3 offset;
        bool fills;
    } cases[] = {
        {0, {12, 0, 0}, true},    // 144
        {1, {9, 0, 9}, true},     // 162
        {2, {0, 5, 12}, false},   // 169: not nearer than 13
        {0, {13, 0, 0}, false},
        {2, {12.9f, 0, 0}, true},
    };
    for (const Case& c : cases) {
        game().sauna.holding_pail = true;
        // Neither full nor empty, so a filled pail (100) can be told from one that was put down
        // with its water kept.
        game().sauna.pail_water = 30;
        game().objects.pail.set_world(nullptr);
        game().objects.pail.set_position(PAIL_SPOT);
        game().objects.view_model.set_model(get_model("kiulu.obj"), nullptr, {0, 0, 0});
        game().player.set_position(TAPS[c.tap] + c.offset);
        game().view.yaw = float(M_PI / 2);   // along +x: no wall within 40
        game().view.pitch = 0;
        stop_all_audio();
        place_pail();
        EXPECT_TRUE(sound_heard() == c.fills) << c.tap;
        if (c.fills) {
            EXPECT_EQ(game().sauna.pail_water, 100);
            EXPECT_TRUE(game().sauna.holding_pail);
            EXPECT_EQ(game().objects.pail.world(), nullptr);
            EXPECT_EQ(game().objects.view_model.m_model, get_model("kiulu.obj"));
        } else {
            EXPECT_EQ(game().sauna.pail_water, 30);
            EXPECT_FALSE(game().sauna.holding_pail);
            // The pail goes into the sauna's own world, whatever world the player is in at the
            // time.
            EXPECT_EQ(game().objects.pail.world(), &sauna_world);
            // With nothing in the way the pail lands 35 ahead of the eye, and the ladle takes its
            // place in the hand.
            expect_near(game().objects.pail.m_pos, eye() + forward() * 35);
            EXPECT_EQ(game().objects.view_model.m_model, get_model("kauha.obj"));
        }
    }

    // Looking down at the floor 30 away, the pail lands 5 short of it.
    game().sauna.holding_pail = true;
    game().player.set_position({-500, -188, -450});
    // The offset is sqrt(18² + 24²) = 30 long. The 5 units kept free stop the pail from sinking
    // into what the ray hits.
    aim_at(eye() + vec3{18, -24, 0});
    place_pail();
    expect_near(game().objects.pail.m_pos, eye() + forward() * 25, 1e-2);
}

// A ladle takes 10 of water and gives 10 of heat and 10 particles. A carried pail is emptied and
// gives half its water as heat: 51 gives 25.5, so 10 becomes 35.5, with 25 whole particles. Heat
// stops at 100.
TEST_F(WorkRules, StoveTakesALadleOrTheWholePail)
{
    struct Case {
        bool with_pail;
        // Used only for the ladle, which must reach the lying pail: 30 is still near enough and 31
        // is not. A pail with less than one ladle left does nothing and says nothing.
        float pail_away;     // distance of the lying pail from the player
        double water, heat;
        double water_after, heat_after;
        int particles;
        bool thrown;
        const char* message;
    } cases[] = {
        {false, 30, 50, 0, 40, 10, 10, true, ""},
        {false, 31, 50, 0, 50, 0, 0, false, "You have to be next to the pail to reach it!"},
        {false, 5, 10, 20, 0, 30, 10, true, ""},
        {false, 5, 9.5, 20, 9.5, 20, 0, false, ""},
        {false, 5, 50, 95, 40, 100, 10, true, ""},
        {true, 0, 100, 0, 0, 50, 50, true, ""},
        {true, 0, 51, 10, 0, 35.5, 25, true, ""},
        {true, 0, 0, 10, 0, 10, 0, false, ""},
    };
    for (const Case& c : cases) {
        game().player.set_position({-560, -190, -430});
        aim_at(STOVE_SPOT + vec3{0, 11, 0});
        game().sauna.holding_pail = c.with_pail;
        if (c.with_pail) {
            game().objects.pail.set_world(nullptr);
        } else {
            // The pail lies off to the side along z while the player looks along +x, so it is not
            // between him and the stove.
            game().objects.pail.set_position(game().player.m_pos + vec3{0, 0, c.pail_away});
            game().objects.pail.set_world(&sauna_world);
        }
        game().sauna.pail_water = c.water;
        game().sauna.heat = c.heat;
        // Cleared so that the 0.3 found afterwards shows that this click began a swing.
        game().sauna.ladle_swing = 0;
        game().overlay.message = "";
        game().visitors.particles.clear();
        stop_all_audio();
        sauna_click();
        EXPECT_DOUBLE_EQ(game().sauna.pail_water, c.water_after) << c.water;
        EXPECT_DOUBLE_EQ(game().sauna.heat, c.heat_after) << c.water;
        EXPECT_EQ(game().visitors.particles.size(), size_t(c.particles)) << c.water;
        EXPECT_EQ(game().sauna.ladle_swing, c.thrown ? 0.3 : 0) << c.water;
        EXPECT_EQ(sound_heard(), c.thrown) << c.water;
        EXPECT_EQ(game().overlay.message, c.message);
        EXPECT_EQ(game().sauna.holding_pail, c.with_pail);
    }
}

TEST_F(WorkRules, SteamRisesFromAboveTheStove)
{
    // Particles come in whole numbers, so 3.9 gives three, while the heat takes the full amount.
    throw_water(3.9);
    ASSERT_EQ(game().visitors.particles.size(), 3u);
    for (const Particle& p : game().visitors.particles) {
        // Ten units above the stove's own position.
        expect_near(p.pos, {-530, -190, -430});
        EXPECT_EQ(p.velocity.y, 0);
        EXPECT_LE(std::fabs(p.velocity.x), 5);
        EXPECT_LE(std::fabs(p.velocity.z), 5);
        EXPECT_EQ(p.r, p.g);
        EXPECT_GE(p.r, 0.4f);
        EXPECT_LE(p.r, 0.7f);
        EXPECT_FLOAT_EQ(p.alpha, 0.1f);
        EXPECT_EQ(p.life, 1);
    }
    EXPECT_DOUBLE_EQ(game().sauna.heat, 3.9);
}

TEST_F(WorkRules, OnlyHeatAbove80Washes)
{
    // Washing grows with the heat above 80: each degree gives 1 per second. Half a second at 81
    // adds 0.5 and at 100 adds 10, while exactly 80 adds nothing.
    struct Case {
        double heat, hygiene_after;
    } cases[] = {{10, 50}, {50, 50}, {80, 50}, {81, 50.5}, {100, 60}};
    for (const Case& c : cases) {
        game().needs.value[NEED_HYGIENE] = 50;
        game().sauna.heat = c.heat;
        sauna_step(0.5);
        EXPECT_DOUBLE_EQ(game().needs.value[NEED_HYGIENE], c.hygiene_after) << c.heat;
    }
    // One second at 100 would add 20, but hygiene stops at 100.
    game().needs.value[NEED_HYGIENE] = 95;
    game().sauna.heat = 100;
    sauna_step(1);
    EXPECT_EQ(game().needs.value[NEED_HYGIENE], 100);
}

TEST_F(WorkRules, LeavingTheBenchesPutsDownOnlyACarriedPail)
{
    struct Case {
        bool carried;
        World* world;
        vec3 where;
    } cases[] = {
        {false, &room(), {-480, -190, -400}},           // just beside the benches
        {false, &outer_world, {-1070, -137, -230}},     // far away on the ring
        {true, &room(), {-480, -190, -400}},
    };
    // The player was in the sauna mode and now stands outside the benches, so detect_mode() goes
    // through the leaving step in every case.
    for (const Case& c : cases) {
        game().world = c.world;
        game().mode = MODE_SAUNA;
        game().sauna.holding_pail = c.carried;
        game().objects.pail.set_position(PAIL_SPOT);
        game().objects.pail.set_world(c.carried ? nullptr : &sauna_world);
        game().objects.view_model.set_model(get_model(c.carried ? "kiulu.obj" : "kauha.obj"), nullptr, {0, 0, 0});
        game().player.set_position(c.where);
        // Looking along +x leaves the way free, so a carried pail comes down at the full 35 ahead
        // of the eye.
        game().view.yaw = float(M_PI / 2);
        game().view.pitch = 0;
        detect_mode();
        EXPECT_EQ(game().mode, MODE_ROAM);
        EXPECT_FALSE(game().sauna.holding_pail);
        EXPECT_EQ(game().objects.pail.world(), &sauna_world);
        // A pail that was already lying must stay where it was, or it would follow the player out,
        // even to the far side of the ring.
        expect_near(game().objects.pail.m_pos, c.carried ? eye() + vec3{35, 0, 0} : PAIL_SPOT);
        EXPECT_EQ(game().objects.view_model.m_model, get_model("flashlight.obj"));
    }
}

TEST_F(WorkRules, EnteringTheBenchesTakesTheLadle)
{
    struct Case {
        GameMode before;
        bool carried;
        const char* model;
    } cases[] = {
        {MODE_ROAM, false, "kauha.obj"},
        {MODE_ROAM, true, "kiulu.obj"},
        {MODE_SAUNA, false, "flashlight.obj"},   // only on the way in
    };
    for (const Case& c : cases) {
        game().mode = c.before;
        game().sauna.holding_pail = c.carried;
        game().objects.view_model.set_model(get_model(c.carried ? "kiulu.obj" : "flashlight.obj"), nullptr, {0, 0, 0});
        game().player.set_position({-520, -185, -400});
        detect_mode();
        EXPECT_EQ(game().mode, MODE_SAUNA);
        EXPECT_EQ(game().objects.view_model.m_model, get_model(c.model));
    }
}

// The player's world follows the regions; the sauna is tested after the
// hall and wins where the hall's widening octagon reaches into it (a jump
// by the sauna's pail once dropped the player into the hall's world).
TEST_F(WorkRules, TheWorldFollowsTheRegionsAndTheSaunaWins)
{
    struct Case {
        vec3 pos;
        World* world;
    } cases[] = {
        {{-1070, -138, -230}, &outer_world},   // the start
        {{-240, -192, -180}, &arena_world},    // the hall floor
        {{-538, -192, -390}, &sauna_world},    // the sauna floor by the pail
        {{-535, -183.7f, -390}, &sauna_world}, // jumping there: inside the hall's octagon too
        {{-630, -150, -475}, &outer_world},    // the top of the sauna stair, above the sauna's plane
    };
    for (const Case& c : cases) {
        game().player.set_position(c.pos);
        // One call moves three things together: the game's current world, the player and the model
        // in hand. If they came apart, the player would see one world and collide in another.
        follow_world();
        EXPECT_EQ(game().world, c.world) << c.pos.x << " " << c.pos.y << " " << c.pos.z;
        EXPECT_EQ(game().player.world(), c.world);
        EXPECT_EQ(game().objects.view_model.world(), c.world);
    }
    // Confirms that the jumping case really lies in both regions. If the hall's shape no longer
    // reached there, that case would pass without testing which region wins.
    EXPECT_TRUE(inside_region(hall_region, {-535, -183.7f, -390}));
    game().player.set_world(nullptr);
    game().objects.view_model.set_world(nullptr);
}

}  // namespace
