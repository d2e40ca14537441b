// The player's click with each tool, at the two stands and on the upgrade
// screen: prices, refusals, the upgrade rows' values and the screen's layout.
// Rays run in a one-leaf world made here; the electric gun's broken screens
// and the energy drink need the pack's models and a GL context.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/game.h"
#include "game_support.h"
#include "support/gl_context.h"
#include "world_support.h"

namespace {

// A flat square facing +z, half as wide as given, centred on the origin.
Model* square_model(float half)
{
    // The two triangles share the diagonal from (-half, -half) to (half, half), and both list
    // their corners counter-clockwise as seen from +z, so their normals agree. A ray travelling
    // along -z therefore meets the front of the square.
    return hand_model({make_test_collface({-half, -half, 0}, {half, -half, 0}, {half, half, 0}),
                       make_test_collface({-half, -half, 0}, {half, half, 0}, {-half, half, 0})});
}

// One square 40 units wide, made on first use and shared by the tests. It is never freed, so an
// Object may keep the pointer after the test that placed it has ended.
Model* target_model()
{
    static Model* model = square_model(20);
    return model;
}

// set_world comes last, so the object enters the world with its model, position and orientation
// already given. Code that moves an object already in a world takes it out first and puts it back
// afterwards, as the wall test does with the view model.
void place(Object& obj, const Model* model, const vec3& pos, World* world)
{
    obj.set_model(model, nullptr, {0, 0, 0});
    obj.set_position(pos);
    obj.set_orientation(WORLD_AXES);
    obj.set_world(world);
}

// SDL_Event is a union whose members all begin with the type, so both assignments write the same
// field. The zeroed rest leaves the pointer position at 0, 0.
SDL_Event mouse_button(Uint8 type, Uint8 button)
{
    SDL_Event e = {};
    e.type = type;
    e.button.type = type;
    e.button.button = button;
    return e;
}

// The game state of a fresh game in a one-leaf world of its own: the view
// model at the origin looking along -z, no desks, no sounds.
class ToolRules : public testing::Test {
protected:
    // A skip returns from this function and the test body does not run, but gtest still calls
    // TearDown. The pack is checked first because the steps after it build on it.
    void SetUp() override
    {
        if (!open_built_pack())
            GTEST_SKIP() << "no built pack";
        load_game_sounds();
        reset_game_state();
        // The bounds lie well beyond the gun's range of 1000 units, so a shot into the open ends
        // by its own limit and not at the edge of the world.
        world.m_root.min = {-2000, -2000, -2000};
        world.m_root.max = {2000, 2000, 2000};
        // An empty root model means there are no walls: a ray can hit just what a test places,
        // unless the test fills the model again.
        fill_model(&world.m_root.model, {});
        game().world = &world;
        // The view model belongs to the game state and not to the fixture, so it is taken out of
        // whatever world it was in before it is changed, and enters this one when its model and
        // position are set.
        game().objects.view_model.set_world(nullptr);
        game().objects.view_model.set_model(nullptr, nullptr, {0, 0, 0});
        game().objects.view_model.set_position({0, 0, 0});
        game().objects.view_model.set_orientation(WORLD_AXES);
        game().objects.view_model.set_world(&world);
        game().player.set_position({0, -12, 0});
        game().arena.desks.clear();
        game().visitors.walkers.clear();
        game().arena.sleepers.clear();
        game().visitors.particles.clear();
        game().objects.bolt_points.clear();
        clear_sounds();
        // Kept because the upgrade tests overwrite these globals; TearDown puts them back for the
        // tests that follow.
        saved_width = screen_width;
        saved_height = screen_height;
    }

    // The game state outlives the fixture, while the world is a member of it and is destroyed
    // right after this. Each pointer from the game into the world has to be cut here, or a later
    // test would follow a dangling one.
    void TearDown() override
    {
        // A test that skipped before making its game state has none to tidy.
        if (!has_game())
            return;
        game().media.radio_music.stop();
        game().media.screen_video.stop();
        game().objects.tool_light.set_world(nullptr);
        // Without a model the view model is not filed in any leaf, so
        // remove_all_objects would leave it pointing at this world.
        game().objects.view_model.set_world(nullptr);
        // Objects leave the world before the desks that contain them are destroyed, so the world's
        // leaves do not refer to freed machines in between.
        world.remove_all_objects();
        game().arena.desks.clear();
        game().visitors.particles.clear();
        game().objects.bolt_points.clear();
        game().world = &outer_world;
        clear_sounds();
        screen_width = saved_width;
        screen_height = saved_height;
    }

    // A hall desk whose machine (a square without a screen) stands at z.
    Desk& desk_at(float z)
    {
        game().arena.desks.emplace_back();
        Desk& d = game().arena.desks.back();
        // The desk and its machine share one position on the z axis, so a ray from the origin
        // along -z strikes the middle of the square at distance -z. The desk's visitor and lamp
        // are not put in the world.
        d.pos = {0, 0, z};
        place(d.machine, target_model(), d.pos, &world);
        return d;
    }

    // gtest builds a new fixture for each test, so the world starts empty every time.
    World world;
    int saved_width = 0, saved_height = 0;
};

// ---- stands ----

TEST_F(ToolRules, EsStand)
{
    // A sale needs 2 money and no can in hand. With 3 money the sale leaves 1; with 5 money and a
    // can already owned the click changes nothing and makes no sound.
    struct Case {
        bool owned;
        int money;
        bool sold;
    } cases[] = {
        {false, 2, true},
        {false, 3, true},
        {false, 1, false},   // a can costs 2
        {false, 0, false},
        {true, 5, false},    // an unopened can is still owned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "owned " << c.owned << " money " << c.money);
        reset_game_state();
        clear_sounds();
        game().mode = MODE_ES_SHOP;
        game().tools.owned[TOOL_ES] = c.owned;
        game().work.money = c.money;
        // Cleared before the click so that a true value afterwards can come from the sale alone.
        game().overlay.toolbar_trigger = false;
        click();
        EXPECT_EQ(game().work.money, c.sold ? c.money - 2 : c.money);
        EXPECT_EQ(game().tools.owned[TOOL_ES], c.owned || c.sold);
        EXPECT_EQ(game().overlay.toolbar_trigger, c.sold);
        EXPECT_EQ(sounds_played(), c.sold ? "cashregister.ogg" : "");
        EXPECT_EQ(game().tools.current, TOOL_FLASHLIGHT);   // bought, not drawn
    }
}

TEST_F(ToolRules, BatteryStand)
{
    // A battery costs 1 and adds 20, capped at 100: 50 becomes 70, while 80 lands on the cap
    // exactly. Being nearly full does not refuse the sale, so 99.9 still pays a whole unit for the
    // last 0.1.
    struct Case {
        double energy;
        int money;
        double energy_after;
        int money_after;
    } cases[] = {
        {50, 3, 70, 2},
        {95, 1, 100, 0},      // capped, not 115
        {80, 1, 100, 0},
        {99.9, 4, 100, 3},
        {100, 3, 100, 3},     // full: refused, costs nothing
        {50, 0, 50, 0},       // no money
        {0, 1, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "energy " << c.energy << " money " << c.money);
        clear_sounds();
        game().mode = MODE_BATTERY_SHOP;
        game().tools.energy = c.energy;
        game().work.money = c.money;
        click();
        EXPECT_DOUBLE_EQ(game().tools.energy, c.energy_after);
        EXPECT_EQ(game().work.money, c.money_after);
        // Whether the money changed tells a sale from a refusal, and a refusal is silent.
        EXPECT_EQ(sounds_played(), c.money_after != c.money ? "cashregister.ogg" : "");
    }
}

// ---- flashlight ----

TEST_F(ToolRules, FlashlightDrainsByEfficiencyRow)
{
    // The factor scales each drain alike: 0.1 for the press, 0.05 for the held frame and 0.2 for
    // the release, 0.35 in sum. At level 1 the energy goes 99.91, 99.865, 99.685; at level 2 it
    // goes 99.93, 99.895, 99.755.
    const double efficiency[TECH_LEVELS] = {1.0, 0.9, 0.7};
    for (int level = 0; level < TECH_LEVELS; level++) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        reset_game_state();
        // Set after the reset, so the light is put into the fixture's world whatever the reset
        // leaves behind.
        game().world = &world;
        game().tools.tech[1] = level;
        clear_sounds();
        click();
        EXPECT_TRUE(game().tools.beam_on);
        EXPECT_NEAR(game().tools.energy, 100 - 0.1 * efficiency[level], 1e-9);
        EXPECT_EQ(game().objects.tool_light.m_world, &world);
        EXPECT_EQ(game().objects.tool_light.m_brightness, 1);
        EXPECT_FLOAT_EQ(game().objects.tool_light.m_color.r, 0.4f);
        EXPECT_FLOAT_EQ(game().objects.tool_light.m_color.b, 0.4f);
        // A held button: one frame of 0.1 s shines with p = 0.05.
        shine_flashlight(0.1 * 0.5);
        EXPECT_NEAR(game().tools.energy, 100 - 0.15 * efficiency[level], 1e-9);
        // Letting go costs energy too, and it takes the light out of the world instead of dimming
        // it.
        handle_event(mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
        EXPECT_FALSE(game().tools.beam_on);
        EXPECT_NEAR(game().tools.energy, 100 - 0.35 * efficiency[level], 1e-9);
        EXPECT_EQ(game().objects.tool_light.m_world, nullptr);
        EXPECT_EQ(sounds_played(), "flashlighton.ogg flashlightoff.ogg");
    }
}

TEST_F(ToolRules, FlashlightBrightnessFollowsLowEnergy)
{
    // Brightness is the remaining energy once that is below 1, and 1 above it. It is read after
    // the drain: 0.3 less the 0.1 of the press leaves 0.2, and the light shows 0.2, not 0.3.
    game().tools.energy = 0.3;
    click();
    EXPECT_NEAR(game().tools.energy, 0.2, 1e-12);
    EXPECT_NEAR(game().objects.tool_light.m_brightness, 0.2, 1e-12);
    EXPECT_EQ(game().objects.tool_light.m_world, &world);
}

TEST_F(ToolRules, FlashlightStopsAtEmptyBattery)
{
    Desk& d = desk_at(-50);
    // Less than the 0.1 that a press costs, so plain subtraction would give -0.05. The energy has
    // to stop at exactly 0, and the light must not stay in the world.
    game().tools.energy = 0.05;
    click();
    EXPECT_EQ(game().tools.energy, 0);
    EXPECT_EQ(game().objects.tool_light.m_world, nullptr);
    EXPECT_TRUE(d.machine.m_lit);
    // Even a sure hit does nothing without energy.
    shine_flashlight(1);
    EXPECT_EQ(game().tools.energy, 0);
    EXPECT_EQ(game().objects.tool_light.m_world, nullptr);
    EXPECT_TRUE(d.machine.m_lit);
    // With energy the same beam switches the desk off.
    game().tools.energy = 100;
    shine_flashlight(1);
    // The argument is both the chance of a hit and the drain before the efficiency factor, so a
    // certain hit at level 0 costs exactly 1.
    EXPECT_EQ(game().tools.energy, 99);
    EXPECT_EQ(game().objects.tool_light.m_world, &world);
    EXPECT_FALSE(d.machine.m_lit);
    // The lamp goes dark along with the machine, though the beam met the machine and the lamp is
    // not in the world.
    EXPECT_FALSE(d.lamp.m_lit);
}

TEST_F(ToolRules, FlashlightReachesTenPastTheFarthestSurface)
{
    desk_at(-50);
    // The machine's square is 50 units away, and the reach adds 10 to that.
    EXPECT_NEAR(flashlight_reach(), 60, 1e-3);
    // The world lets go of the machine before the desk that holds it is destroyed; the other order
    // would leave a freed object filed in the leaves.
    world.remove_all_objects();
    game().arena.desks.clear();
    // Nothing in the beam: the distance row, 300 / 400 / 500.
    const double reach[TECH_LEVELS] = {300, 400, 500};
    for (int level = 0; level < TECH_LEVELS; level++) {
        game().tools.tech[0] = level;
        EXPECT_EQ(flashlight_reach(), reach[level]);
    }
    // Measuring must leave the view model in the world it was in.
    EXPECT_EQ(game().objects.view_model.world(), &world);
}

// ---- electric gun ----

TEST_F(ToolRules, GunBatteryLifeRow)
{
    // Energy equal to the cost is enough, half a unit less is not. At level 1, 7.5 is refused with
    // nothing spent, while 8 fires and leaves 0.
    const double cost[TECH_LEVELS] = {10, 8, 5};
    for (int level = 0; level < TECH_LEVELS; level++) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        game().tools.tech[3] = level;
        game().tools.current = TOOL_ELECTRIC_GUN;
        // The shot at the previous level left the cool-down and the flash at 1. Without clearing
        // both, the first click would be refused for recharging instead of for lack of energy.
        game().tools.cooldown[TOOL_ELECTRIC_GUN] = 0;
        game().tools.gun_flash = 0;
        clear_sounds();
        game().tools.energy = cost[level] - 0.5;
        click();
        EXPECT_EQ(game().tools.energy, cost[level] - 0.5);
        EXPECT_EQ(game().tools.cooldown[TOOL_ELECTRIC_GUN], 0);
        EXPECT_EQ(game().tools.gun_flash, 0);
        EXPECT_EQ(sounds_played(), "egempty.ogg");

        clear_sounds();
        game().tools.energy = cost[level];
        click();
        EXPECT_EQ(game().tools.energy, 0);
        EXPECT_EQ(game().tools.cooldown[TOOL_ELECTRIC_GUN], 1);
        EXPECT_EQ(game().tools.gun_flash, 1);
        EXPECT_EQ(sounds_played(), "electricgun.ogg");
    }
}

TEST_F(ToolRules, GunRefusedWhileRecharging)
{
    game().tools.current = TOOL_ELECTRIC_GUN;
    // Any remainder above zero blocks the shot, even with a full battery, and the refusal sounds
    // the same as an empty one.
    game().tools.cooldown[TOOL_ELECTRIC_GUN] = 0.001;
    click();
    EXPECT_EQ(game().tools.energy, 100);
    EXPECT_EQ(game().tools.gun_flash, 0);
    EXPECT_EQ(sounds_played(), "egempty.ogg");
}

TEST_F(ToolRules, GunFiresAfterABattery)
{
    game().tools.owned[TOOL_ELECTRIC_GUN] = true;
    game().tools.current = TOOL_ELECTRIC_GUN;
    game().tools.tech[3] = 1;   // "12 shots": 8 per shot
    game().tools.energy = 5;
    click();
    EXPECT_EQ(game().tools.energy, 5);
    EXPECT_EQ(game().tools.cooldown[TOOL_ELECTRIC_GUN], 0);
    // The mode decides what a click does, so the same click now buys. The battery lifts 5 to 25
    // and takes 1 of the 5 money of a fresh game; the next shot costs 8 and leaves 17.
    game().mode = MODE_BATTERY_SHOP;
    click();
    EXPECT_EQ(game().tools.energy, 25);
    EXPECT_EQ(game().work.money, 4);
    game().mode = MODE_ROAM;
    click();
    EXPECT_EQ(game().tools.energy, 17);
    EXPECT_EQ(game().tools.cooldown[TOOL_ELECTRIC_GUN], 1);
    EXPECT_EQ(sounds_played(), "egempty.ogg cashregister.ogg electricgun.ogg");
}

TEST_F(ToolRules, GunChargeTimeRow)
{
    // The cool-down runs from 1 to 0 as a fraction, falling by elapsed time over the row's
    // seconds. At level 0, 10 s of 20 give 0.5 and another 10 s give 0. Both halves are checked,
    // so a wrong rate cannot hide behind the floor at 0.
    const double seconds[TECH_LEVELS] = {20, 10, 5};
    game().tools.current = TOOL_ELECTRIC_GUN;
    for (int level = 0; level < TECH_LEVELS; level++) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        game().tools.tech[2] = level;
        game().tools.energy = 100;
        click();
        ASSERT_EQ(game().tools.cooldown[TOOL_ELECTRIC_GUN], 1);
        decay_needs(seconds[level] / 2);
        EXPECT_NEAR(game().tools.cooldown[TOOL_ELECTRIC_GUN], 0.5, 1e-12);
        clear_sounds();
        click();
        // One shot of 10 has been paid for; the refused click in between took nothing. The battery
        // row stays at level 0 here, so the cost does not vary with the charge level.
        EXPECT_EQ(game().tools.energy, 90);
        EXPECT_EQ(sounds_played(), "egempty.ogg");
        decay_needs(seconds[level] / 2);
        EXPECT_EQ(game().tools.cooldown[TOOL_ELECTRIC_GUN], 0);
        click();
        EXPECT_EQ(game().tools.energy, 80);
        EXPECT_EQ(game().tools.cooldown[TOOL_ELECTRIC_GUN], 1);
        // Far longer than any row's time, so the next level starts ready to fire.
        decay_needs(1000);
    }
}

TEST_F(ToolRules, GunShotAtAWallDrawsABoltAndAffectsNothing)
{
    fill_model(&world.m_root.model,
               {make_test_collface({-100, -100, -37.6f}, {100, -100, -37.6f}, {100, 100, -37.6f}),
                make_test_collface({-100, -100, -37.6f}, {100, 100, -37.6f}, {-100, 100, -37.6f})});
    Desk& d = desk_at(-60);   // behind the wall
    // The view model is moved off the axis to show that the bolt starts from it and not from the
    // origin. The ray at x 5, y 3 would still meet the desk's square, so the wall is what protects
    // the desk.
    game().objects.view_model.set_world(nullptr);
    game().objects.view_model.set_position({5, 3, 0});
    game().objects.view_model.set_world(&world);
    game().tools.current = TOOL_ELECTRIC_GUN;
    click();
    EXPECT_EQ(game().tools.energy, 90);
    EXPECT_EQ(game().tools.gun_flash, 1);
    EXPECT_EQ(game().tools.cooldown[TOOL_ELECTRIC_GUN], 1);
    EXPECT_TRUE(d.machine.m_lit);
    // The gun uses the flashlight's light object with a colour of its own, so the two tools share
    // its state.
    EXPECT_EQ(game().objects.tool_light.m_world, &world);
    EXPECT_EQ(game().objects.tool_light.m_brightness, 1);
    EXPECT_FLOAT_EQ(game().objects.tool_light.m_color.r, 0.5f);
    EXPECT_FLOAT_EQ(game().objects.tool_light.m_color.g, 0.6f);
    EXPECT_FLOAT_EQ(game().objects.tool_light.m_color.b, 1);
    EXPECT_FLOAT_EQ(game().objects.tool_light.m_pos.x, 5);
    // One point per whole unit up to the wall, jittered by at most half a
    // unit across the line.
    ASSERT_EQ(game().objects.bolt_points.size(), 37u);
    for (size_t i = 0; i < game().objects.bolt_points.size(); i++) {
        const vec3& p = game().objects.bolt_points[i];
        EXPECT_NEAR(p.z, -double(i), 1e-4) << i;
        EXPECT_LE(std::fabs(p.x - 5), 0.5) << i;
        EXPECT_LE(std::fabs(p.y - 3), 0.5) << i;
    }
    EXPECT_EQ(game().objects.view_model.world(), &world);

    // The flash fades over one second, then the bolt and the light go.
    fade_gun_flash(0.25);
    EXPECT_NEAR(game().objects.tool_light.m_brightness, 0.75, 1e-12);
    EXPECT_EQ(game().objects.bolt_points.size(), 37u);
    // 0.25 and 0.75 add up to exactly 1 in binary floating point, so the flash ends at 0 with no
    // remainder to keep the bolt alive.
    fade_gun_flash(0.75);
    EXPECT_TRUE(game().objects.bolt_points.empty());
    EXPECT_EQ(game().objects.tool_light.m_world, nullptr);
}

TEST_F(ToolRules, GunShotIntoTheOpenReachesAThousandUnits)
{
    game().tools.current = TOOL_ELECTRIC_GUN;
    click();
    EXPECT_EQ(game().objects.bolt_points.size(), 1000u);
}

// ---- radio and megaphone ----

TEST_F(ToolRules, RadioOnlyInTheSwitchOffWindow)
{
    // Both ends of the window are excluded: the timer must be above 20 and below 320. The set-up
    // must also have reached 0, as even 0.001 refuses a timer of 200 that would otherwise do.
    struct Case {
        double timer, setup;
        bool allowed;
    } cases[] = {
        {20, 0, false},       {20.001, 0, true}, {319.999, 0, true}, {320, 0, false},
        {500, 0, false},      {10, 0, false},    {200, 0.001, false},   // still setting up
    };
    game().tools.current = TOOL_RADIO;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "timer " << c.timer << " setup " << c.setup);
        clear_sounds();
        // Stopped before each case, so that playing() reports what this click did and not the one
        // before.
        game().media.radio_music.stop();
        game().media.screen_video.stop();
        game().level.timer = c.timer;
        game().tools.cooldown[TOOL_RADIO] = c.setup;
        // An arbitrary mark: a refused click has to leave it at 7, while an accepted one restarts
        // the clock at one twenty-fourth.
        game().level.video_clock = 7;
        click();
        EXPECT_EQ(sounds_played(), c.allowed ? "noxaon.ogg" : "noxadeny.ogg");
        EXPECT_EQ(game().tools.cooldown[TOOL_RADIO], c.allowed ? 1 : c.setup);
        EXPECT_EQ(game().media.radio_music.playing(), c.allowed);
        EXPECT_EQ(game().media.screen_video.playing(), c.allowed);
        EXPECT_DOUBLE_EQ(game().level.video_clock, c.allowed ? 1.0 / 24 : 7);
        EXPECT_EQ(game().level.timer, c.timer);
    }
}

TEST_F(ToolRules, RadioSetupTimeRow)
{
    const double seconds[TECH_LEVELS] = {300, 200, 100};
    game().tools.current = TOOL_RADIO;
    // Inside the window, so just the set-up can refuse. The test relies on decay_needs leaving
    // this timer alone, since it passes well over a thousand seconds in all.
    game().level.timer = 200;
    for (int level = 0; level < TECH_LEVELS; level++) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        game().tools.tech[4] = level;
        click();
        ASSERT_EQ(game().tools.cooldown[TOOL_RADIO], 1);
        decay_needs(seconds[level] / 2);
        EXPECT_NEAR(game().tools.cooldown[TOOL_RADIO], 0.5, 1e-12);
        clear_sounds();
        click();
        EXPECT_EQ(sounds_played(), "noxadeny.ogg");
        decay_needs(seconds[level] / 2);
        EXPECT_EQ(game().tools.cooldown[TOOL_RADIO], 0);
        click();
        // Both sounds are listed because the record was last cleared before the refused click.
        EXPECT_EQ(sounds_played(), "noxadeny.ogg noxaon.ogg");
        decay_needs(1000);
    }
}

TEST_F(ToolRules, MegaphoneCoolOffRow)
{
    const double seconds[TECH_LEVELS] = {60, 45, 30};
    static const char* const calls[4] = {"noxa1.ogg", "noxa2.ogg", "noxa3.ogg", "noxa4.ogg"};
    game().tools.current = TOOL_MEGAPHONE;
    for (int level = 0; level < TECH_LEVELS; level++) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        game().tools.tech[5] = level;
        unsigned seed = 17u + unsigned(level);
        seed_rand(seed);
        // The draws are made here in the order the click makes them, first the call and then the
        // volume from 2 up to 3. Seeding again afterwards hands the click the same numbers;
        // swapping the two lines would break the prediction.
        int call = next_rand() & 3;
        double volume = frand() + 2;
        seed_rand(seed);
        clear_sounds();
        click();
        std::vector<PlayingSound> played = started_sounds();
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].sound, find_sound(calls[call]));
        EXPECT_DOUBLE_EQ(played[0].volume, volume);
        EXPECT_EQ(played[0].pan, 1);
        EXPECT_EQ(game().tools.cooldown[TOOL_MEGAPHONE], 1);
        EXPECT_EQ(game().tools.megaphone_effect, 5);

        // Cooling off: a click does nothing at all.
        game().tools.megaphone_effect = 2;
        click();
        EXPECT_EQ(started_sounds().size(), 1u);
        EXPECT_EQ(game().tools.megaphone_effect, 2);
        decay_needs(seconds[level] / 2);
        EXPECT_NEAR(game().tools.cooldown[TOOL_MEGAPHONE], 0.5, 1e-12);
        EXPECT_EQ(game().tools.megaphone_effect, 0);
        click();
        EXPECT_EQ(started_sounds().size(), 1u);
        EXPECT_EQ(game().tools.megaphone_effect, 0);
        decay_needs(seconds[level] / 2);
        EXPECT_EQ(game().tools.cooldown[TOOL_MEGAPHONE], 0);
        click();
        EXPECT_EQ(started_sounds().size(), 2u);
        EXPECT_EQ(game().tools.megaphone_effect, 5);
        decay_needs(1000);
    }
}

// ---- the tools table ----

// The number keys take the tools in the table's order, and each tool's
// cool-down and shot cost come from one of its own upgrade rows.
TEST(PureToolTable, KeysAndRowsBelongToTheirTool)
{
    // A row of -1 means that the tool has no cool-down row or no shot cost row.
    const struct {
        int key;
        ToolIndex tool;
        int cooldown_row;
        int shot_cost_row;
    } cases[] = {
        {SDLK_1, TOOL_FLASHLIGHT, -1, -1},
        {SDLK_2, TOOL_ELECTRIC_GUN, UPGRADE_GUN_CHARGE, UPGRADE_GUN_SHOT_COST},
        {SDLK_3, TOOL_RADIO, UPGRADE_RADIO_SETUP, -1},
        {SDLK_4, TOOL_MEGAPHONE, UPGRADE_MEGAPHONE_COOLOFF, -1},
        {SDLK_5, TOOL_ES, -1, -1},
    };
    // A tool added to the enumeration fails here until it gets a case, so none can go untested
    // unnoticed.
    ASSERT_EQ(int(sizeof cases / sizeof cases[0]), TOOL_COUNT);
    for (const auto& c : cases) {
        SCOPED_TRACE(tools[c.tool].display_name);
        EXPECT_EQ(tool_for_key(c.key), c.tool);
        EXPECT_EQ(tools[c.tool].cooldown_row, c.cooldown_row);
        EXPECT_EQ(tools[c.tool].shot_cost_row, c.shot_cost_row);
        for (int row : {c.cooldown_row, c.shot_cost_row}) {
            if (row >= 0) {
                EXPECT_EQ(upgrade_rows[row].tool, c.tool);
            }
        }
        EXPECT_TRUE(tools[c.tool].use != nullptr);
    }
    EXPECT_EQ(tool_for_key(SDLK_6), -1);
    EXPECT_EQ(tool_for_key(SDLK_0), -1);
}

// Only the tools with an upgrade row for it cool down, each by its own row's
// seconds at its own level.
TEST(PureToolTable, EachToolCoolsDownByItsRow)
{
    // A state of its own, apart from the game's. The rows left at level 0 use their slowest times:
    // 5 s take 5/300 off the radio and 5/60 off the megaphone, while the gun at level 1 loses
    // 5/10.
    ToolState state;
    for (double& c : state.cooldown)
        c = 1;
    state.tech[UPGRADE_GUN_CHARGE] = 1;   // 10 s
    cool_down_tools(state, 5);
    EXPECT_EQ(state.cooldown[TOOL_FLASHLIGHT], 1);
    EXPECT_NEAR(state.cooldown[TOOL_ELECTRIC_GUN], 0.5, 1e-12);
    EXPECT_NEAR(state.cooldown[TOOL_RADIO], 1 - 5.0 / 300, 1e-12);
    EXPECT_NEAR(state.cooldown[TOOL_MEGAPHONE], 1 - 5.0 / 60, 1e-12);
    EXPECT_EQ(state.cooldown[TOOL_ES], 1);
    cool_down_tools(state, 1000);
    EXPECT_EQ(state.cooldown[TOOL_ELECTRIC_GUN], 0);   // never below zero
}

// ---- the upgrade screen ----

TEST(PureUpgradeScreen, Top)
{
    // The tops fit 200 + (200 - my) * (1320 - h) / (h - 300) in integers, never above 200. For my
    // and h both 1024 that is -243904 / 724 = -336, giving -136; for my 0 and h 1400 it is -16000
    // / 1100 = -14, giving 186.
    struct Case {
        int my, h, top;
    } cases[] = {
        {0, 1024, 200},      // above 200 the rows never scroll down
        {200, 1024, 200},
        {201, 1024, 200},    // -296 / 724 truncates to 0
        {203, 1024, 199},
        {562, 1024, 52},
        {1024, 1024, -136},
        {800, 800, -424},
        {1000, 1320, 200},   // tall enough: no scroll
        {1000, 1400, 200},
        {0, 1400, 186},      // tall screens lift the rows a little above 200
        {250, 300, 200},     // no division by zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(upgrade_screen_top(c.my, c.h), c.top) << c.my << " " << c.h;
}

TEST(PureUpgradeScreen, CellsOnlyForOwnedRows)
{
    reset_game_state();
    // Flashlight and megaphone: rows 0, 1 and 5 at 200, 370 and 540.
    game().tools.owned[TOOL_MEGAPHONE] = true;
    // At this height the rows start at 200 for each pointer position listed. Boxes are 150 wide
    // and 128 high and rows are 170 apart, so a gap of 42 lies between rows but none between
    // boxes. Hence y 327 still hits row 0 and 328 misses.
    const int w = 1280, h = 1400;   // boxes at x = 430, 580, 730
    struct Case {
        int mx, my;
        bool hit;
        int row, k;
    } cases[] = {
        {430, 200, true, 0, 0},
        {580, 327, true, 0, 1},
        {429, 250, false, 0, 0},    // left of the first box
        {580, 199, false, 0, 0},    // above the first row
        {580, 328, false, 0, 0},    // between rows
        {580, 369, false, 0, 0},
        {730, 370, true, 1, 2},
        {879, 497, true, 1, 2},
        {880, 497, true, 1, 3},     // right of the third box
        {580, 540, true, 5, 1},     // the megaphone row takes the gun's place
        {580, 667, true, 5, 1},
        {580, 668, false, 0, 0},
    };
    for (const Case& c : cases) {
        int row = -1, k = -1;
        // A hit does not promise a valid level: x 880 reports k 3, one past the last box. The
        // caller has to check it, and the upgrade click test expects such a click to change
        // nothing.
        bool hit = upgrade_cell_at(c.mx, c.my, w, h, game().tools.owned, &row, &k);
        EXPECT_EQ(hit, c.hit) << c.mx << " " << c.my;
        // The row and box are compared on a hit alone; what a miss leaves in them is not part of
        // the contract.
        if (hit && c.hit) {
            EXPECT_EQ(row, c.row) << c.mx << " " << c.my;
            EXPECT_EQ(k, c.k) << c.mx << " " << c.my;
        }
    }
    int y = 0;
    // Row 2 belongs to the gun, which is not owned, so it has no place on the screen. Row 5 is
    // then the third one shown, at 200 + 2 * 170.
    EXPECT_FALSE(upgrade_row_top(2, 200, h, game().tools.owned, &y));
    EXPECT_TRUE(upgrade_row_top(5, 200, h, game().tools.owned, &y));
    EXPECT_EQ(y, 540);
    EXPECT_EQ(upgrade_box_left(2, w), 730);
}

TEST_F(ToolRules, UpgradeClicksAndCredits)
{
    screen_width = 1280;
    // Tall enough that the rows stay at 200 and 370 for the clicks below, so the coordinates need
    // no scrolling worked in.
    screen_height = 1400;
    game().mode = MODE_UPGRADES;
    // Each level gained costs one credit, so going from 0 to 2 takes two and is refused whole when
    // there is one. Where row is -1, level_after is not used and the clicked row has to keep its
    // level.
    struct Case {
        const char* what;
        int credits;
        int level;      // of the clicked row (0 or 1) before the click
        int mx, my;
        int row;        // the row expected to change, -1 none
        int level_after;
        int credits_after;
        const char* text;
    } cases[] = {
        {"one level", 1, 0, 580, 200, 0, 1, 0, "Flashlight was upgraded to 25 m"},
        {"skip a level with two credits", 2, 0, 730, 250, 0, 2, 0, "Flashlight was upgraded to 35 m"},
        {"level 2 with one credit", 1, 0, 730, 250, -1, 0, 1, nullptr},
        {"level 1 to 2", 1, 1, 730, 400, 1, 2, 0, "Flashlight was upgraded to Super Green"},
        {"the owned box", 3, 1, 580, 400, -1, 0, 3, nullptr},
        {"never lowered", 3, 2, 580, 400, -1, 0, 3, nullptr},
        {"first box", 3, 0, 430, 200, -1, 0, 3, nullptr},
        {"left of the first box", 3, 0, 429, 200, -1, 0, 3, nullptr},
        {"right of the third box", 5, 0, 880, 200, -1, 0, 5, nullptr},
        {"between rows", 3, 0, 580, 350, -1, 0, 3, nullptr},
        {"no credits", 0, 0, 580, 200, -1, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int& t : game().tools.tech)
            t = 0;
        // Tells which row gets the starting level, not what the click hits: y 350 lies in the gap
        // and counts as row 0 here.
        int clicked_row = c.my >= 370 ? 1 : 0;
        game().tools.tech[clicked_row] = c.level;
        game().tools.credits = c.credits;
        game().overlay.message = "";
        game().overlay.message_timer = 0;
        clear_sounds();
        upgrade_click(c.mx, c.my);
        // The upgraded row shows its new level, a clicked row that was refused keeps its old one,
        // and the others stay at 0, so a click that spills into another row is caught.
        for (int r = 0; r < UPGRADE_ROWS; r++)
            EXPECT_EQ(game().tools.tech[r], r == c.row ? c.level_after : r == clicked_row ? c.level : 0) << r;
        EXPECT_EQ(game().tools.credits, c.credits_after);
        EXPECT_EQ(game().overlay.message, c.text ? c.text : "");
        EXPECT_EQ(game().overlay.message_timer, c.text ? 5 : 0);
        EXPECT_EQ(sounds_played(), c.text ? "upgrade.ogg" : "");
        EXPECT_EQ(game().mode, MODE_UPGRADES);
    }
}

TEST_F(ToolRules, UpgradeRowsScrollOnAShortScreen)
{
    screen_width = 1280;
    screen_height = 1024;
    // With every tool owned no row is left out, so a row's index is also its place on the screen.
    for (bool& owned : game().tools.owned)
        owned = true;
    game().tools.credits = 1;
    // With the pointer at y 562 the rows start at 52: row 3 spans 562..689
    // (row 2 would, unscrolled, span 540..667).
    upgrade_click(580, 562);
    EXPECT_EQ(game().tools.tech[2], 0);
    EXPECT_EQ(game().tools.tech[3], 1);
    EXPECT_EQ(game().overlay.message, "Electric Gun was upgraded to 12 shots");
    // Near the top the rows stand still: y 200 is the first row.
    game().tools.credits = 1;
    upgrade_click(580, 200);
    EXPECT_EQ(game().tools.tech[0], 1);
    EXPECT_EQ(game().overlay.message, "Flashlight was upgraded to 25 m");
    // The last row, unscrolled at 1050, comes into reach only by scrolling.
    int y = 0;
    ASSERT_TRUE(upgrade_row_top(5, 810, 1024, game().tools.owned, &y));
    // For y 810 the shift is -610 * 296 / 724 = -249, so the rows start at -49 and the last one at
    // 801. The click at 810 falls within its 128 units.
    EXPECT_EQ(y, -49 + 5 * 170);
    game().tools.credits = 2;
    upgrade_click(730, 810);
    EXPECT_EQ(game().tools.tech[5], 2);
    EXPECT_EQ(game().overlay.message, "Megaphone was upgraded to Super fast");
}

TEST_F(ToolRules, AmigaGuyOpensTheUpgradeScreen)
{
    game().mode = MODE_AMIGA_GUY;
    click();
    EXPECT_EQ(game().mode, MODE_UPGRADES);
    EXPECT_EQ(sounds_played(), "gibberish.ogg");
}

// ---- with the pack's models ----

class ToolModels : public ToolRules {
protected:
    void SetUp() override
    {
        ToolRules::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this test the
        // model loading would go on with no pack open.
        if (IsSkipped())
            return;
        NOXA_REQUIRE_GL();
        load_game_models();
    }
};

TEST_F(ToolModels, EnergyDrink)
{
    // A can sets sleep to 100 whatever it was and takes 10 off the bladder value. From 5 that
    // would be -5, so it stops at 0.
    struct Case {
        double bladder, sleep, bladder_after;
    } cases[] = {
        {50, 40, 40},
        {5, 0, 0},    // floored at 0
        {100, 100, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bladder " << c.bladder);
        game().tools.owned[TOOL_ES] = true;
        game().tools.current = TOOL_ES;
        // The can is put in hand first, so that finding the flashlight's model afterwards shows
        // that drinking changed it.
        game().objects.view_model.set_model(get_model("es.obj"), nullptr, {0, 0, 0});
        game().needs.value[NEED_BLADDER] = c.bladder;
        game().needs.value[NEED_SLEEP] = c.sleep;
        // An arbitrary value in a need the drink must not touch.
        game().needs.value[NEED_HYGIENE] = 33;
        clear_sounds();
        click();
        EXPECT_EQ(game().needs.value[NEED_SLEEP], 100);
        EXPECT_EQ(game().needs.value[NEED_BLADDER], c.bladder_after);
        EXPECT_EQ(game().needs.value[NEED_HYGIENE], 33);
        EXPECT_FALSE(game().tools.owned[TOOL_ES]);
        EXPECT_EQ(game().tools.current, TOOL_FLASHLIGHT);
        EXPECT_EQ(game().objects.view_model.m_model, get_model("flashlight.obj"));
        EXPECT_EQ(sounds_played(), "esparinaa.ogg");
    }
}

// The gun hits a desk's visitor; the desk's machine has a screen. frand()
// after the bolt's jitter decides: below 0.5 the screen breaks.
TEST_F(ToolModels, GunBreaksScreensOrSwitchesOff)
{
    const Model* laptop = get_model("laptop.obj");
    // A shot can break a machine only if its model has this material, so without it the break half
    // of the test would have nothing to check.
    ASSERT_NE(laptop->get_material("Screen"), nullptr);
    game().arena.desks.emplace_back();
    Desk& d = game().arena.desks.back();
    d.pos = {0, -5, -40};
    d.machine.set_model(laptop, nullptr, {0, 0, 0});
    // The machine gets a position but is not put in the world, so the ray can meet just the
    // visitor's square at 30.5. That distance gives the 30 bolt points expected below.
    d.machine.set_position(d.pos);
    place(d.person, target_model(), {0, 0, -30.5f}, &world);
    game().tools.current = TOOL_ELECTRIC_GUN;

    int broke = 0, switched = 0;
    // Seeds are tried until both outcomes have come up three times, with 40 as the limit; the
    // counts are checked after the loop in case it ran out.
    for (unsigned seed = 1; seed <= 40 && (broke < 3 || switched < 3); seed++) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        d.broken = false;
        d.machine.set_lit(true);
        d.screen_material = {};
        // Started again for each shot, since either outcome has to stop it.
        d.music.play("arenapoppt1.ogg", true, 0.2);
        game().visitors.particles.clear();
        game().tools.cooldown[TOOL_ELECTRIC_GUN] = 0;
        game().tools.energy = 100;
        seed_rand(seed);
        click();
        ASSERT_EQ(game().objects.bolt_points.size(), 30u);
        // The same draws again: two per bolt point, then the decision.
        seed_rand(seed);
        // 30 points with two draws each use up 60 numbers, so the 61st is the decision. A change
        // in how many draws the bolt makes would shift everything compared below.
        for (size_t i = 0; i < 2 * game().objects.bolt_points.size(); i++)
            frand();
        bool breaks = frand() < 0.5;
        EXPECT_EQ(d.broken, breaks);
        EXPECT_FALSE(d.music.playing());
        EXPECT_EQ(d.screen_material.frame, 0);
        EXPECT_EQ(d.screen_material.frames, 0);
        if (breaks) {
            broke++;
            // The next draw after the decision picks the picture, and the particles' draws follow
            // it. Reading them in another order would compare the wrong numbers.
            const char* picture = (next_rand() & 1) ? "broken.png" : "bsod.png";
            EXPECT_EQ(d.screen_material.texture, get_texture(picture));
            EXPECT_TRUE(d.machine.m_lit);
            ASSERT_EQ(game().visitors.particles.size(), 10u);
            // Initialisers in one declaration run from left to right, so these are the first
            // particle's draws in order: three for the velocity and one for the colour, which
            // gives red half of blue.
            double a = frand(), b = frand(), c = frand(), e = frand();
            const Particle& p = game().visitors.particles.front();
            EXPECT_FLOAT_EQ(p.velocity.x, float((a - 0.5) * 10));
            EXPECT_FLOAT_EQ(p.velocity.y, float(b * 10));
            EXPECT_FLOAT_EQ(p.velocity.z, float((c - 0.5) * 10));
            EXPECT_FLOAT_EQ(p.r, float(e / 2));
            EXPECT_FLOAT_EQ(p.b, float(e));
            for (const Particle& q : game().visitors.particles) {
                // The particles start at the desk's z, -40, and not at the visitor that the shot
                // struck.
                EXPECT_EQ(q.pos.z, -40);
                EXPECT_FLOAT_EQ(q.alpha, 0.2f);
                EXPECT_EQ(q.life, 1);
            }
        } else {
            switched++;
            EXPECT_EQ(d.screen_material.texture, get_texture("off.png"));
            EXPECT_FALSE(d.machine.m_lit);
            EXPECT_TRUE(game().visitors.particles.empty());
        }
    }
    EXPECT_GE(broke, 3);
    EXPECT_GE(switched, 3);

    // A broken screen is only switched off, whatever the draw.
    for (unsigned seed = 1; seed <= 10; seed++) {
        d.broken = true;
        d.machine.set_lit(true);
        game().visitors.particles.clear();
        game().tools.cooldown[TOOL_ELECTRIC_GUN] = 0;
        game().tools.energy = 100;
        seed_rand(seed);
        click();
        EXPECT_TRUE(d.broken);
        EXPECT_FALSE(d.machine.m_lit);
        EXPECT_TRUE(game().visitors.particles.empty());
    }
}

// Here the machine itself is in the world and takes the hit. Its plain square has no screen
// material, so no draw may break it. The battery is not refilled: ten shots at 10 use exactly the
// 100 of a fresh game, and more seeds would need more energy.
TEST_F(ToolModels, GunSwitchesOffAMachineWithoutScreen)
{
    Desk& d = desk_at(-30);
    game().tools.current = TOOL_ELECTRIC_GUN;
    for (unsigned seed = 1; seed <= 10; seed++) {
        d.machine.set_lit(true);
        game().tools.cooldown[TOOL_ELECTRIC_GUN] = 0;
        seed_rand(seed);
        click();
        EXPECT_FALSE(d.broken);
        EXPECT_FALSE(d.machine.m_lit);
        EXPECT_TRUE(game().visitors.particles.empty());
    }
}

}  // namespace
