/*
 * Sets fields of the shared state behind game(), runs a rule function and reads the fields back.
 * That state outlives a test, so the tests that use it start with reset_game_state, while the pan,
 * view, region and motivation checks work on their arguments alone. The PureRules suite needs no
 * pack; the level timeline at the end loads sounds first and is skipped when there is no pack.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "game/game.h"
#include "game_support.h"

// The expected pan runs from 0.1 at full left through 1 to 1.9 at full right, and 45 degrees
// covers half of a side: 1 + 0.9 / 2 = 1.45. A source at the listener's own spot must still give a
// number, here the right-hand value, so the 0, 0 case may not end in a division by zero.
TEST(PureRules, PanFor)
{
    struct Case {
        double x, z, pan;
    } cases[] = {
        {0, -10, 1},           // straight ahead
        {10, -10, 1.45},       // 45 degrees right
        {-10, -10, 0.55},
        {10, 10, 1.45},        // behind counts by |z|
        {-3, 0, 0.1},          // exactly beside
        {3, 0, 1.9},
        {0, 0, 1.9},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(pan_for(c.x, c.z), c.pan, 1e-9) << c.x << " " << c.z;
}

TEST(PureRules, LookOrientation)
{
    // Yaw turns to the right from -z, so a quarter turn looks along +x.
    Orientation east = look_orientation(M_PI / 2, 0);
    EXPECT_NEAR(east.forward.x, 1, 1e-6);
    EXPECT_NEAR(east.forward.z, 0, 1e-6);
    // Positive pitch looks down: 0.5 gives a forward y of about -0.479 and z of about -0.878. Up
    // tilts by the same angle, which keeps its y at cos(0.5).
    Orientation down = look_orientation(0, 0.5);
    EXPECT_NEAR(down.forward.y, -std::sin(0.5), 1e-6);
    EXPECT_NEAR(down.forward.z, -std::cos(0.5), 1e-6);
    EXPECT_NEAR(down.up.y, std::cos(0.5), 1e-6);
}

// The burger, battery and bench pairs change one coordinate between inside and outside, so a
// failure points at one bound.
TEST(PureRules, Regions)
{
    struct Case {
        const Region* region;
        vec3 p;
        bool inside;
    } cases[] = {
        {&hall_region, {-60, -192, -80}, true},       // hall floor
        {&hall_region, {-1070, -137, -230}, false},   // the player's start on the ring
        {&sauna_region, {-515, -180, -390}, true},
        {&sauna_region, {-100, -180, -390}, false},   // x > -200
        {&burger_region, {-745, -138, -150}, true},
        {&burger_region, {-745, -40, -150}, false},   // upper floor
        {&pizza_region, {-350, -138, -520}, true},
        {&es_region, {-700, -138, -360}, true},
        {&battery_region, {235, -138, -610}, true},
        {&battery_region, {235, -138, -589}, false},
        {&bench_region, {-500, -170, -400}, true},
        {&bench_region, {-480, -170, -400}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inside_region(*c.region, c.p), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
    // A default Region must hold even a point a million units out, so bounds left unset must not
    // exclude anything.
    EXPECT_TRUE(inside_region(Region{}, {1e6f, 0, 0}));
}

// Motivation is the mean of the four needs: each counts a quarter, so one
// full need alone gives 25, and the stars' thresholds (26, 52, 78) need more.
TEST(PureRules, MotivationIsTheMeanOfTheNeeds)
{
    // Going through the needs one at a time catches a wrong weight that a case with equal needs
    // would hide.
    for (int k = 0; k < NEED_COUNT; k++) {
        double alone[NEED_COUNT] = {0, 0, 0, 0};
        alone[k] = 100;
        EXPECT_DOUBLE_EQ(motivation_of(alone), 25) << "need " << k << " full, the others empty";
        alone[k] = 40;
        EXPECT_DOUBLE_EQ(motivation_of(alone), 10) << "need " << k << " at 40, the others empty";
    }
    // The star cases land exactly on a threshold: (100 + 100 + 100 + 12) / 4 = 78. The last row
    // uses the needs left after 180 seconds of decay, 367.6 / 4 = 91.9; the tolerance covers 94.6
    // having no exact binary form.
    const struct {
        double needs[NEED_COUNT];
        double motivation;
    } cases[] = {
        {{100, 100, 100, 100}, 100},
        {{0, 0, 0, 0}, 0},
        {{10, 20, 30, 40}, 25},
        {{40, 30, 20, 10}, 25},
        {{100, 100, 100, 12}, 78},   // three stars
        {{100, 4, 0, 0}, 26},        // one star
        {{82, 91, 94.6, 100}, 91.9},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(motivation_of(c.needs), c.motivation, 1e-12)
            << c.needs[0] << " " << c.needs[1] << " " << c.needs[2] << " " << c.needs[3];
}

TEST(PureRules, NeedsDecayAndCoolDowns)
{
    reset_game_state();
    for (ToolIndex k : {TOOL_MEGAPHONE, TOOL_ELECTRIC_GUN, TOOL_RADIO})
        game().tools.cooldown[k] = 1;
    game().sauna.heat = 50;
    // In 180 seconds bladder loses 18, sleep 9 and hygiene 5.4, which is 0.1, 0.05 and 0.03 per
    // second. Success does not decay with time, so it is compared exactly.
    decay_needs(180);
    EXPECT_NEAR(game().needs.value[NEED_BLADDER], 82, 1e-9);
    EXPECT_NEAR(game().needs.value[NEED_SLEEP], 91, 1e-9);
    EXPECT_NEAR(game().needs.value[NEED_HYGIENE], 94.6, 1e-9);
    EXPECT_EQ(game().needs.value[NEED_SUCCESS], 100);
    EXPECT_EQ(game().tools.cooldown[TOOL_MEGAPHONE], 0);     // 60 s
    EXPECT_EQ(game().tools.cooldown[TOOL_ELECTRIC_GUN], 0);          // 20 s
    EXPECT_NEAR(game().tools.cooldown[TOOL_RADIO], 0.4, 1e-9); // 180 of 300 s
    EXPECT_EQ(game().sauna.heat, 0);                  // clamped from below
    // At 0.1 per second this would take 1000 from a bladder value of 82, so it must stop at 0
    // instead of going negative.
    decay_needs(10000);
    EXPECT_EQ(game().needs.value[NEED_BLADDER], 0);
}

TEST(PureRules, SaunaHeatWashes)
{
    reset_game_state();
    game().needs.value[NEED_HYGIENE] = 50;
    game().sauna.heat = 100;
    // Full heat washes at 20 per second, so half a second lifts hygiene from 50 to 60. At heat 80
    // a whole second adds nothing: the washing needs more heat than that.
    sauna_step(0.5);
    EXPECT_NEAR(game().needs.value[NEED_HYGIENE], 60, 1e-9);
    game().sauna.heat = 80;
    sauna_step(1);
    EXPECT_NEAR(game().needs.value[NEED_HYGIENE], 60, 1e-9);
}

TEST(PureRules, CheatSequenceAmidOtherKeys)
{
    reset_game_state();
    game().work.money = 1;
    game().tools.energy = 3;
    game().needs.value[NEED_SLEEP] = 5;
    // Money must still be 1 after these keys; only the x that follows completes the sequence.
    // Money is then added to, 1 + 10 = 11, while energy and sleep are filled to 100.
    for (int key : {SDLK_q, SDLK_a, SDLK_u, SDLK_b, SDLK_w, SDLK_e})
        cheat_key(key);
    EXPECT_EQ(game().work.money, 1);
    cheat_key(SDLK_x);
    EXPECT_EQ(game().work.money, 11);
    EXPECT_EQ(game().tools.energy, 100);
    EXPECT_EQ(game().needs.value[NEED_SLEEP], 100);
    for (bool owned : game().tools.owned)
        EXPECT_TRUE(owned);
    EXPECT_EQ(game().overlay.message, "You cheater!");
}

TEST(PureRules, UpgradeValues)
{
    reset_game_state();
    EXPECT_EQ(upgrade_value(0), 300);
    upgrade(0, 2);
    EXPECT_EQ(upgrade_value(0), 500);
    // Level 0 is where a tech starts, so upgrading to it breaks the precondition. The death test
    // runs the call in a child process, which leaves this one alive; it relies on assertions being
    // compiled in.
    EXPECT_DEATH(upgrade(1, 0), "level > 0 && level < TECH_LEVELS");
}

TEST(PureRules, ParticlesRiseAndDie)
{
    reset_game_state();
    add_particle({0, 0, 0}, {0, 0, 0}, 1, 1, 1, 0.5f);
    for (int i = 0; i < 100; i++)
        particle_step(0.01);
    // front() on an empty list is undefined, so the test must stop here if the particle is gone.
    ASSERT_EQ(game().visitors.particles.size(), 1u);
    // vy grows by 5 per second; y gains the old vy each step: about 2.5 in 1 s.
    EXPECT_NEAR(game().visitors.particles.front().pos.y, 2.475, 1e-3);
    EXPECT_NEAR(game().visitors.particles.front().life, 0.5, 1e-9);
    // Life falls by 0.5 per second from 1, so 200 steps bring it to about zero. The one extra step
    // carries it past zero whatever the rounding did.
    for (int i = 0; i < 101; i++)
        particle_step(0.01);
    EXPECT_TRUE(game().visitors.particles.empty());
}

TEST(GameRules, CompoTimelineSkipsAndLevelChange)
{
    if (!open_built_pack())
        GTEST_SKIP() << "no built pack";
    load_game_sounds();
    reset_game_state();
    game().level.timer = 500;
    // A skip lands on the next mark, 320 and then 80, and the needs pay for the skipped time: 500
    // - 320 = 180 seconds cost bladder 18. The message comes from the following compo_step, whose
    // small step crosses the mark.
    skip_ahead();
    EXPECT_EQ(game().level.timer, 320);
    EXPECT_NEAR(game().needs.value[NEED_BLADDER], 82, 1e-9);
    compo_step(0.02);
    EXPECT_EQ(game().overlay.message, "Compo starts in 5 minutes. Time to kill all audio and lights!");
    skip_ahead();
    EXPECT_EQ(game().level.timer, 80);
    compo_step(0.02);
    EXPECT_EQ(game().overlay.message, "1 minute left!");

    // The end of a level: one star goes on, fewer ends the game.
    game().level.timer = 0.01;
    for (double& need : game().needs.value)
        need = 26;
    // Exactly 26 is enough for one star. The step of 0.02 takes the timer below zero, and the new
    // level starts at a full 620: ten minutes plus the 20 seconds that remain when a compo starts.
    game().needs.motivation = 26;
    compo_step(0.02);
    EXPECT_FALSE(game().quit_requested);
    EXPECT_EQ(game().level.index, 1);
    EXPECT_EQ(game().level.timer, 620);
    EXPECT_EQ(game().tools.credits, 2);
    EXPECT_EQ(game().overlay.message, "Level 2/" + std::to_string(LEVELS) + ": Fast music compo starts in 10 minutes");
    game().level.timer = 0.01;
    game().needs.motivation = 25.9;
    compo_step(0.02);
    EXPECT_TRUE(game().quit_requested);

    reset_game_state();
    // Index 10 is the last level, so even full motivation ends the game here.
    game().level.index = 10;
    game().needs.motivation = 100;
    game().level.timer = 0.01;
    compo_step(0.02);
    EXPECT_TRUE(game().quit_requested);

    reset_game_state();
    game().level.timer = 15;
    skip_ahead();
    EXPECT_EQ(game().level.timer, 15);   // nothing left to skip
}
