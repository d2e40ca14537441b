// Rules of the visitors: desks switching off and on, the sleepers' cycle on
// the stands, and the walkers on their waypoint graph.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "arena/arena.h"
#include "game/game.h"
#include "game_support.h"
#include "support/gl_context.h"

namespace {

// The order carries meaning: SwitchOnShowsARandomPicture indexes this list with next_rand() % 5
// and expects one column of frames for the first three pictures and two for the last two.
const char* const PICTURES[5] = {"cs.png", "wow.png", "fr.png", "sorvi.png", "seko.png"};
// The two ends of the leg that WaypointEightTurnsBackToZero walks. The leg is sqrt(60² + 45² +
// 60²), about 96 units long.
const vec3 WAYPOINT_0 = {-300, -205, -180};
const vec3 WAYPOINT_8 = {-360, -160, -240};

// Mixes 44100 samples into a zeroed buffer and stops at the first one that is not silent on either
// side. The length goes to fill_audio in bytes, hence the multiplication by the sample size.
bool sound_heard()
{
    std::vector<Sample> out(44100);
    fill_audio(nullptr, reinterpret_cast<uint8_t*>(out.data()), int(out.size() * sizeof(Sample)));
    for (const Sample& s : out)
        if (s.left != 0 || s.right != 0)
            return true;
    return false;
}

// ---- desks ----

class DeskSwitching : public ::testing::Test {
protected:
    // A skip leaves SetUp at once, yet TearDown still runs. That is why the device flag starts out
    // false and TearDown asks for a game state before it touches anything.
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
        // About 10.8 units from the place where dress() puts the desk: 4 above it and 10 along z.
        game().player.set_position({-100, -190, -90});
    }
    void TearDown() override
    {
        // A test that skipped before making its game state has none to tidy.
        if (!has_game())
            return;
        // Sounds left by the test are stopped before the device opens again, so none of them
        // reaches the real output.
        stop_all_audio();
        if (m_device_was_open)
            init_audio();
        m_device_was_open = false;
        // The switch-off test moves to another level, and the next test must start from the first.
        game().level.index = 0;
    }

    // A lit hall desk with a screen, a lamp, a visitor and, if asked, a
    // speaker playing its music.
    void dress(Desk& d, bool speaker, const char* machine = "pc.obj")
    {
        d.pos = {-100, -194, -100};
        d.kind = 1234;
        d.machine.set_model(get_model(machine), nullptr, {0, 0, 0});
        // The machine draws its screen with the desk's own material, so a test can read
        // d.screen_material to see what the switching did to the picture.
        d.machine.set_material("Screen", &d.screen_material);
        d.lamp.set_model(get_model("snake.obj"), nullptr, {0, 0, 0});
        d.person.set_model(get_model("personsit"), nullptr, {0, 0, 0});
        if (speaker) {
            d.speaker.set_model(get_model("speaker1.obj"), nullptr, {0, 0, 0});
            d.music.play("noxaz.ogg", true, 0.2);
        }
        d.screen_material.texture = get_texture("cs.png");
        // Frame 7 and 128 frames are both nonzero, so the zeros asked for in expect_dark() prove a
        // real reset, and a 7 that survives proves that nobody touched the screen.
        d.screen_material.frame = 7;
        d.screen_material.frames = 128;
        d.screen_material.columns = 1;
        d.machine.set_lit(true);
        d.lamp.set_lit(true);
    }

    bool m_device_was_open = false;

    // Dark means all of these at once: machine and lamp unlit, the "off" picture on the screen,
    // and its animation back at zero with no frames left to play.
    void expect_dark(const Desk& d)
    {
        EXPECT_FALSE(d.machine.m_lit);
        EXPECT_FALSE(d.lamp.m_lit);
        EXPECT_EQ(d.screen_material.texture, get_texture("off.png"));
        EXPECT_EQ(d.screen_material.frame, 0);
        EXPECT_EQ(d.screen_material.frames, 0);
    }
};

// Each case runs over 40 seeds with a fresh desk. The music has to stop in every run, even where
// the coin lets the light stay on.
TEST_F(DeskSwitching, SwitchOffDarkensExceptHalfTheAutomaticOnesWithoutTheLightsFlag)
{
    // The table below rests on these two levels differing in the lights flag, so a change in the
    // compo list stops the test here and not in a confusing case.
    ASSERT_TRUE(compos[0].lights);
    ASSERT_FALSE(compos[1].lights);
    struct Case {
        int level;
        bool by_player;
        bool always_dark;
    } cases[] = {
        {0, false, true},    // the compo wants the lights off too
        {0, true, true},
        {1, true, true},     // the player's switch-off always darkens
        {1, false, false},   // a coin decides
    };
    for (const Case& c : cases) {
        game().level.index = c.level;
        int dark = 0;
        for (unsigned seed = 1; seed <= 40; seed++) {
            Desk d;
            dress(d, true);
            // Looks ahead at the coin: draw it from the seed, then seed again so that
            // desk_switch_off() gets the same number. This holds only while the coin is the first
            // number that function draws. Below 0.5 the light stays on.
            seed_rand(seed);
            bool coin_keeps_light = frand() < 0.5;
            seed_rand(seed);
            desk_switch_off(d, c.by_player);
            EXPECT_FALSE(d.music.playing());
            bool darkened = !d.machine.m_lit;
            // Lamp and machine share one fate; the coin is not thrown for each of them.
            EXPECT_EQ(d.lamp.m_lit, d.machine.m_lit);
            if (c.always_dark)
                EXPECT_TRUE(darkened) << c.level << " " << seed;
            else
                EXPECT_EQ(darkened, !coin_keeps_light) << seed;
            if (darkened) {
                expect_dark(d);
                dark++;
            } else {
                EXPECT_EQ(d.screen_material.texture, get_texture("cs.png"));
                EXPECT_EQ(d.screen_material.frames, 128);
            }
        }
        // A fair coin darkens about 20 of the 40 desks, and 11 to 29 are accepted. The bounds also
        // show that the seeds really produced both outcomes.
        if (!c.always_dark) {
            EXPECT_GT(dark, 10);
            EXPECT_LT(dark, 30);
        }
    }
}

TEST_F(DeskSwitching, OnlyALitScreenMakesASound)
{
    for (bool lit : {true, false}) {
        Desk d;
        // Without a speaker there is no music that could be mistaken for the switch-off sound.
        dress(d, false);
        d.machine.set_lit(lit);
        // Silence has to come after dressing and before the switch-off, so that only what
        // desk_switch_off() starts can be heard. An unlit machine must end up just as dark, but
        // silently.
        stop_all_audio();
        desk_switch_off(d, true);
        EXPECT_EQ(sound_heard(), lit);
        expect_dark(d);
    }
}

TEST_F(DeskSwitching, BrokenScreenGoesOffButNeverComesBack)
{
    Desk d;
    dress(d, false);
    d.broken = true;
    // A broken screen shows a still picture, so it has no frames. The first half of the test
    // checks that even this picture gives way to the "off" one.
    d.screen_material.texture = get_texture("bsod.png");
    d.screen_material.frames = 0;
    desk_switch_off(d, true);
    expect_dark(d);

    // The switch-off replaced the crash picture, so it is put back by hand. Switching on must then
    // leave it and the unlit machine alone and light just the lamp, whatever the seed.
    d.screen_material.texture = get_texture("bsod.png");
    for (unsigned seed = 1; seed <= 10; seed++) {
        seed_rand(seed);
        desk_switch_on(d);
        EXPECT_EQ(d.screen_material.texture, get_texture("bsod.png"));
        EXPECT_EQ(d.screen_material.frames, 0);
        EXPECT_FALSE(d.machine.m_lit);
        EXPECT_TRUE(d.lamp.m_lit);
    }
}

TEST_F(DeskSwitching, SwitchOnShowsARandomPicture)
{
    // Records which pictures the seeds called for. Without the check at the end, 60 runs that all
    // drew the same picture would pass as well.
    bool seen[5] = {};
    for (unsigned seed = 1; seed <= 60; seed++) {
        Desk d;
        dress(d, false);
        desk_switch_off(d, true);
        seed_rand(seed);
        // The same look-ahead as for the coin: the picture's index must be the first number
        // desk_switch_on() draws, taken modulo 5.
        int p = next_rand() % 5;
        seed_rand(seed);
        desk_switch_on(d);
        seen[p] = true;
        EXPECT_EQ(d.screen_material.texture, get_texture(PICTURES[p])) << seed;
        EXPECT_EQ(d.screen_material.frames, 128);
        EXPECT_EQ(d.screen_material.columns, p < 3 ? 1 : 2) << PICTURES[p];
        EXPECT_TRUE(d.machine.m_lit);
        EXPECT_TRUE(d.lamp.m_lit);
        EXPECT_FALSE(d.music.playing());   // no speaker, no music
    }
    for (int p = 0; p < 5; p++)
        EXPECT_TRUE(seen[p]) << PICTURES[p];
}

TEST_F(DeskSwitching, SwitchOnStartsTheSpeakersMusic)
{
    Desk d;
    dress(d, true);
    desk_switch_off(d, true);
    ASSERT_FALSE(d.music.playing());
    desk_switch_on(d);
    EXPECT_TRUE(d.music.playing());
    // A playing flag alone could be set without any data; a length above zero shows that a real
    // sound is behind it.
    EXPECT_GT(d.music.length(), 0);
}

TEST_F(DeskSwitching, MachineWithoutScreenIsOnlyLit)
{
    // The test means nothing unless this model lacks the screen material, so that is checked
    // first.
    ASSERT_EQ(get_model("cylinder.obj")->get_material("Screen"), nullptr);
    Desk d;
    dress(d, false, "cylinder.obj");
    // The lights go out by hand and not through desk_switch_off(), which keeps the picture and
    // frame from dress() in place. Finding them unchanged afterwards shows that switching on
    // skipped the screen.
    d.machine.set_lit(false);
    d.lamp.set_lit(false);
    desk_switch_on(d);
    EXPECT_TRUE(d.machine.m_lit);
    EXPECT_TRUE(d.lamp.m_lit);
    EXPECT_EQ(d.screen_material.texture, get_texture("cs.png"));
    EXPECT_EQ(d.screen_material.frame, 7);
}

// ---- sleepers ----

class PureSleeperCycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_game_state();
        game().arena.sleepers.clear();
    }
    void TearDown() override
    {
        // A test that skipped before making its game state has none to tidy.
        if (!has_game())
            return;
        // The worlds outlive the list, so every object leaves its world before the list destroys
        // it.
        for (Sleeper& s : game().arena.sleepers)
            s.obj.set_world(nullptr);
        game().arena.sleepers.clear();
    }
    Sleeper& add(bool in_world, bool awake, double time)
    {
        game().arena.sleepers.emplace_back();
        Sleeper& s = game().arena.sleepers.back();
        // The home world is set even for a sleeper who is gone; it is where sleeper_step() has to
        // put him back.
        s.world = &arena_world;
        s.awake = awake;
        s.obj.set_time(time);
        s.obj.set_world(in_world ? &arena_world : nullptr);
        return s;
    }
};

// Animation time runs at half speed, so a step of 0.5 s adds 0.25 and four steps reach 1. At
// exactly 1 the sleeper is still there, and the next step removes him.
TEST_F(PureSleeperCycle, AWokenSleeperGetsUpInTwoSecondsAndLeaves)
{
    Sleeper& s = add(true, true, 0);
    for (int i = 1; i <= 4; i++) {
        sleeper_step(0.5);
        EXPECT_DOUBLE_EQ(s.obj.m_time, 0.25 * i);
        EXPECT_EQ(s.obj.world(), &arena_world);
    }
    sleeper_step(0.5);
    EXPECT_EQ(s.obj.world(), nullptr);
}

TEST_F(PureSleeperCycle, LiesDownAgainOnlyBeforeTheSwitchOffWindowAndWhenGone)
{
    // The level timer must be above 320 for a return: 321 allows it and 320 does not.
    struct Case {
        double timer;
        bool gone;
        bool back;
    } cases[] = {
        {321, true, true},
        {320, true, false},
        {100, true, false},
        {600, false, false},   // still lying there: nothing to bring back
    };
    for (const Case& c : cases) {
        // A seed whose draw after the return does not wake the sleeper at once.
        unsigned seed = 1;
        // For a sleeper who is gone the first draw decides the return and the second the waking,
        // whose chance in a step of 1000 s is 1000 / 5000 = 0.2. Seeds with a second draw below
        // 0.2 are passed over, as he would be awake again in the same step.
        for (;; seed++) {
            seed_rand(seed);
            frand();
            if (frand() >= 0.2)
                break;
        }
        game().arena.sleepers.clear();
        Sleeper& s = add(!c.gone, c.gone, 0.7);
        game().level.timer = c.timer;
        seed_rand(seed);
        sleeper_step(1000);   // a return is certain when allowed
        if (c.back) {
            EXPECT_EQ(s.obj.world(), &arena_world) << c.timer;
            EXPECT_FALSE(s.awake);
            // The add() call gave him 0.7, so a zero shows that the getting-up animation was wound
            // back for the next waking.
            EXPECT_EQ(s.obj.m_time, 0);
        } else if (c.gone) {
            EXPECT_EQ(s.obj.world(), nullptr) << c.timer;
        }
        s.obj.set_world(nullptr);
    }
}

TEST_F(PureSleeperCycle, RatesOfWakingAndComingBack)
{
    // 10000 sleepers for one step: each wakes at 1 / 5000 s and, once gone,
    // comes back at 1 / 1000 s.
    for (int i = 0; i < 10000; i++)
        add(true, false, 0);
    seed_rand(3);
    // A step of 50 s gives each sleeper a chance of 50 / 5000 = 0.01, so about 100 of 10000 wake.
    // The spread is near 10, which puts the bounds four spreads away.
    sleeper_step(50);
    int awake = 0;
    for (const Sleeper& s : game().arena.sleepers)
        awake += s.awake;
    EXPECT_GT(awake, 60);    // 100 expected
    EXPECT_LT(awake, 140);

    // Everyone is made gone by hand, so the second count does not depend on who woke in the first.
    // A step of 10 s at 1 / 1000 s again gives 0.01 each.
    for (Sleeper& s : game().arena.sleepers) {
        s.obj.set_world(nullptr);
        s.awake = true;
    }
    // Above the 320 limit, otherwise nobody would be allowed back.
    game().level.timer = 600;
    sleeper_step(10);
    int back = 0;
    for (const Sleeper& s : game().arena.sleepers)
        back += s.obj.world() != nullptr;
    EXPECT_GT(back, 60);     // 100 expected
    EXPECT_LT(back, 140);
}

// ---- walkers ----

class PureWalkers : public ::testing::Test {
protected:
    void SetUp() override { reset_game_state(); }
    void TearDown() override
    {
        // A test that skipped before making its game state has none to tidy.
        if (!has_game())
            return;
        for (Walker& w : game().visitors.walkers)
            w.obj.set_world(nullptr);
        game().visitors.walkers.clear();
    }
    // Puts a walker on the leg from one point to another. Progress is measured in units along the
    // leg, not as a fraction, and target is the waypoint number that the leg ends at.
    Walker& add(const vec3& from, const vec3& to, int target, double progress, double speed)
    {
        game().visitors.walkers.emplace_back();
        Walker& w = game().visitors.walkers.back();
        w.from = from;
        w.to = to;
        w.target = target;
        w.progress = progress;
        w.speed = speed;
        return w;
    }
};

TEST_F(PureWalkers, PositionFollowsProgressAlongTheLeg)
{
    // The leg is 50 long. Two seconds at speed 5 take progress from 10 to 20, which is 0.4 of the
    // way: x = 12 and z = 16.
    Walker& w = add({0, 0, 0}, {30, 0, 40}, 5, 10, 5);
    move_walkers(2);
    EXPECT_DOUBLE_EQ(w.progress, 20);
    EXPECT_NEAR(w.obj.m_pos.x, 12, 1e-5);
    EXPECT_NEAR(w.obj.m_pos.z, 16, 1e-5);
    EXPECT_DOUBLE_EQ(w.obj.m_time, 4);
    // Thirty more units make progress 50, equal to the length. A new leg is chosen only once
    // progress goes past the end.
    move_walkers(6);   // exactly at the end: still the same leg
    EXPECT_EQ(w.target, 5);
    EXPECT_DOUBLE_EQ(w.progress, 50);
    EXPECT_NEAR(w.obj.m_pos.x, 30, 1e-5);
}

TEST_F(PureWalkers, WaypointEightTurnsBackToZero)
{
    for (unsigned seed = 1; seed <= 10; seed++) {
        game().visitors.walkers.clear();
        seed_rand(seed);
        double len = std::sqrt(length_sq(WAYPOINT_8 - WAYPOINT_0));
        // Half a unit before the end, and the step moves one whole unit. The half unit left over
        // is dropped: the new leg starts at progress 0, exactly on waypoint 8.
        Walker& w = add(WAYPOINT_0, WAYPOINT_8, 8, len - 0.5, 10);
        move_walkers(0.1);
        EXPECT_EQ(w.target, 0);
        EXPECT_EQ(w.progress, 0);
        EXPECT_EQ(w.from.x, WAYPOINT_8.x);
        EXPECT_EQ(w.from.z, WAYPOINT_8.z);
        // The new end is scattered by up to 10 in x and z so that walkers do not share one line,
        // while its height stays exact.
        EXPECT_LE(std::fabs(w.to.x - WAYPOINT_0.x), 10);
        EXPECT_LE(std::fabs(w.to.z - WAYPOINT_0.z), 10);
        EXPECT_EQ(w.to.y, WAYPOINT_0.y);
        EXPECT_EQ(w.obj.m_pos.x, w.from.x);
        EXPECT_EQ(w.obj.m_pos.z, w.from.z);
        // Facing along the new leg, level.
        vec3 d = w.to - w.from;
        d.y = 0;
        vec3 f = w.obj.m_orientation.forward;
        EXPECT_NEAR(f.y, 0, 1e-6);
        // A zero cross product says the two directions are parallel, and the positive dot product
        // below rules out walking backwards.
        EXPECT_NEAR(f.x * d.z - f.z * d.x, 0, 1e-3);
        EXPECT_GT(f.x * d.x + f.z * d.z, 0);
    }
}

TEST_F(PureWalkers, NoWalkerLeavesItsPartOfTheGraph)
{
    struct Case {
        int target;
        vec3 from, to;
        // The graph falls into two parts that no leg joins: waypoints 0 to 11 in the hall and 12
        // to 33 on the rings. A walker crossing over would walk in the wrong world.
        int lowest, highest;
    } cases[] = {
        {8, WAYPOINT_0, WAYPOINT_8, 0, 11},                            // the hall
        {7, {-60, -205, 20}, {60, -205, 20}, 0, 11},
        {11, {60, -205, 20}, {120, -160, 80}, 0, 11},
        {17, {-840, -151, -370}, {-900, -151, -130}, 12, 33},          // the lower ring
        {29, {-640, -21, 370}, {-120, -21, 480}, 12, 33},              // the upper ring
    };
    seed_rand(11);
    for (const Case& c : cases) {
        game().visitors.walkers.clear();
        Walker& w = add(c.from, c.to, c.target, 0, 1000);
        bool visited[34] = {};
        for (int step = 0; step < 400; step++) {
            move_walkers(1);   // 1000 units: a new leg every step
            // These bounds also guard the array below, which has room for waypoints 0 to 33 only.
            ASSERT_GE(w.target, c.lowest);
            ASSERT_LE(w.target, c.highest);
            visited[w.target] = true;
        }
        int reached = 0;
        for (bool v : visited)
            reached += v;
        // A walker going back and forth between two or three waypoints would keep the bounds too,
        // so more than three must have been reached.
        EXPECT_GT(reached, 3);
    }
}

// The walkers made for a game take the pack's people models.
class WalkersOfAGame : public PureWalkers {};

TEST_F(WalkersOfAGame, CreatedWalkersStandOnTheirLegs)
{
    // Asked for here and not in a SetUp, so that the tests of the base fixture still run without a
    // GL context or a pack.
    NOXA_REQUIRE_GL();
    if (!open_built_pack())
        GTEST_SKIP() << "no built pack";
    load_game_models();
    seed_rand(21);
    create_walkers();
    ASSERT_EQ(game().visitors.walkers.size(), 100u);
    int tall = 0;
    for (const Walker& w : game().visitors.walkers) {
        EXPECT_GE(w.speed, 5);
        EXPECT_LE(w.speed, 15);
        double len = std::sqrt(length_sq(w.to - w.from));
        EXPECT_GE(w.progress, 0);
        EXPECT_LE(w.progress, len);
        // The object must already stand at its progress along the leg, before any call of
        // move_walkers(). Height is left out of the comparison.
        vec3 expected = w.from + (w.to - w.from) * float(w.progress / len);
        EXPECT_NEAR(w.obj.m_pos.x, expected.x, 1e-3);
        EXPECT_NEAR(w.obj.m_pos.z, expected.z, 1e-3);
        // The same split as in the graph test: targets below 12 belong to the hall's world, the
        // others to the outer one.
        EXPECT_EQ(w.obj.world(), w.target < 12 ? &arena_world : &outer_world) << w.target;
        EXPECT_EQ(w.material.emission, 0);
        EXPECT_EQ(w.material.texture, nullptr);
        EXPECT_EQ(w.material.diffuse.a, 1);
        // The object points at the material inside its own walker, so a walker must not be moved
        // in memory once it is made.
        EXPECT_EQ(w.obj.m_material, &w.material);
        EXPECT_EQ(w.obj.m_material_name, "Material");
        tall += w.obj.m_model == get_model("person2");
        // The far model has to match the near one, or a walker would change his build with the
        // distance.
        EXPECT_EQ(w.obj.m_lowpoly, get_model(w.obj.m_model == get_model("person2") ? "person2lowpoly" : "personlowpoly"));
    }
    // Each of the 100 walkers is tall with a chance of 0.8. The spread is 4, so 66 to 94 leaves
    // more than three spreads on either side.
    EXPECT_GT(tall, 65);   // 80 expected
    EXPECT_LT(tall, 95);
}

}  // namespace
