#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "game/game.h"
#include "game_support.h"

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
    Orientation east = look_orientation(M_PI / 2, 0);
    EXPECT_NEAR(east.forward.x, 1, 1e-6);
    EXPECT_NEAR(east.forward.z, 0, 1e-6);
    Orientation down = look_orientation(0, 0.5);
    EXPECT_NEAR(down.forward.y, -std::sin(0.5), 1e-6);
    EXPECT_NEAR(down.forward.z, -std::cos(0.5), 1e-6);
    EXPECT_NEAR(down.up.y, std::cos(0.5), 1e-6);
}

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
    EXPECT_TRUE(inside_region(Region{}, {1e6f, 0, 0}));
}

TEST(PureRules, NeedsDecayAndCoolDowns)
{
    reset_game_state();
    megaphone_cooloff = gun_recharge = radio_setup = 1;
    heat = 50;
    decay_needs(180);
    EXPECT_NEAR(needs[NEED_BLADDER], 82, 1e-9);
    EXPECT_NEAR(needs[NEED_SLEEP], 91, 1e-9);
    EXPECT_NEAR(needs[NEED_HYGIENE], 94.6, 1e-9);
    EXPECT_EQ(needs[NEED_SUCCESS], 100);
    EXPECT_EQ(megaphone_cooloff, 0);     // 60 s
    EXPECT_EQ(gun_recharge, 0);          // 20 s
    EXPECT_NEAR(radio_setup, 0.4, 1e-9); // 180 of 300 s
    EXPECT_EQ(heat, 0);                  // clamped from below
    decay_needs(10000);
    EXPECT_EQ(needs[NEED_BLADDER], 0);
}

TEST(PureRules, SaunaHeatWashes)
{
    reset_game_state();
    needs[NEED_HYGIENE] = 50;
    heat = 100;
    sauna_step(0.5);
    EXPECT_NEAR(needs[NEED_HYGIENE], 60, 1e-9);
    heat = 80;
    sauna_step(1);
    EXPECT_NEAR(needs[NEED_HYGIENE], 60, 1e-9);
}

TEST(PureRules, CheatSequenceAmidOtherKeys)
{
    reset_game_state();
    byte_money = 1;
    energy = 3;
    needs[NEED_SLEEP] = 5;
    for (int key : {SDLK_q, SDLK_a, SDLK_u, SDLK_b, SDLK_w, SDLK_e})
        cheat_key(key);
    EXPECT_EQ(byte_money, 1);
    cheat_key(SDLK_x);
    EXPECT_EQ(byte_money, 11);
    EXPECT_EQ(energy, 100);
    EXPECT_EQ(needs[NEED_SLEEP], 100);
    for (bool owned : owned_tools)
        EXPECT_TRUE(owned);
    EXPECT_EQ(message, "You cheater!");
}

TEST(PureRules, UpgradeValues)
{
    reset_game_state();
    EXPECT_EQ(upgrade_value(0), 300);
    upgrade(0, 2);
    EXPECT_EQ(upgrade_value(0), 500);
    EXPECT_DEATH(upgrade(1, 0), "level > 0 && level < TECH_LEVELS");
}

TEST(PureRules, ParticlesRiseAndDie)
{
    particles.clear();
    add_particle({0, 0, 0}, {0, 0, 0}, 1, 1, 1, 0.5f);
    for (int i = 0; i < 100; i++)
        particle_step(0.01);
    ASSERT_EQ(particles.size(), 1u);
    // vy grows by 5 per second; y gains the old vy each step: about 2.5 in 1 s.
    EXPECT_NEAR(particles.front().pos.y, 2.475, 1e-3);
    EXPECT_NEAR(particles.front().life, 0.5, 1e-9);
    for (int i = 0; i < 101; i++)
        particle_step(0.01);
    EXPECT_TRUE(particles.empty());
}

TEST(GameRules, CompoTimelineSkipsAndLevelChange)
{
    if (!open_built_pack())
        GTEST_SKIP() << "no built pack";
    load_game_sounds();
    reset_game_state();
    compo_timer = 500;
    skip_ahead();
    EXPECT_EQ(compo_timer, 320);
    EXPECT_NEAR(needs[NEED_BLADDER], 82, 1e-9);
    compo_step(0.02);
    EXPECT_EQ(message, "Compo starts in 5 minutes. Time to kill all audio and lights!");
    skip_ahead();
    EXPECT_EQ(compo_timer, 80);
    compo_step(0.02);
    EXPECT_EQ(message, "1 minute left!");

    // The end of a level: one star goes on, fewer ends the game.
    compo_timer = 0.01;
    needs[NEED_SUCCESS] = needs[NEED_BLADDER] = needs[NEED_SLEEP] = needs[NEED_HYGIENE] = 26;
    motivation = 26;
    compo_step(0.02);
    EXPECT_FALSE(quit_requested);
    EXPECT_EQ(current_level, 1);
    EXPECT_EQ(compo_timer, 620);
    EXPECT_EQ(upgrade_credits, 2);
    EXPECT_EQ(message, "Level 2/11: Fast music compo starts in 10 minutes");
    compo_timer = 0.01;
    motivation = 25.9;
    compo_step(0.02);
    EXPECT_TRUE(quit_requested);

    reset_game_state();
    current_level = 10;
    motivation = 100;
    compo_timer = 0.01;
    compo_step(0.02);
    EXPECT_TRUE(quit_requested);

    reset_game_state();
    compo_timer = 15;
    skip_ahead();
    EXPECT_EQ(compo_timer, 15);   // nothing left to skip
}
