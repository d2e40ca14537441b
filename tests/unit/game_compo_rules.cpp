// The compo timeline of a level: its milestones, the compo start's scoring
// over the hall's desks, the skip key, and the end of a level and of the game.
// Desks are records made here, outside any world; the compo's music, video
// and the speakers' music come from the built pack.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/game.h"
#include "game_support.h"
#include "support/capture.h"
#include "world_support.h"

namespace {

// The compo table as the player knows it: names and whether the lights count.
const struct {
    const char* name;
    // Decides which five-minute message is shown and whether lit screens and lamps cost points at
    // the compo start.
    bool lights;
} COMPOS[LEVELS] = {
    {"GameDev", true},   {"Fast music", false}, {"Fast graphics", true}, {"Oldskool demo", true},
    {"Music", false},    {"Graphics", true},    {"1k intro", true},      {"Real wild", true},
    {"Short film", true}, {"4k intro", true},   {"Demo", true},
};

const char* const FIVE_MINUTES_LIGHTS = "Compo starts in 5 minutes. Time to kill all audio and lights!";
const char* const FIVE_MINUTES_AUDIO = "Compo starts in 5 minutes. Time to kill all audio (not lights).";

Model* desk_model()
{
    // Made on the first call and then shared by the desks of all tests; one triangle is enough,
    // since the scoring cases depend on whether a model is set, not on its shape.
    static Model* model = hand_model({make_test_collface({0, 0, 0}, {1, 0, 0}, {0, 1, 0})});
    return model;
}

// One desk's state at the compo start.
struct DeskSpec {
    bool music;
    // Model and lit flag are separate so that a desk can be lit with nothing there, which must
    // cost nothing.
    bool machine_model, machine_lit;
    bool lamp_model, lamp_lit;
};

// The values follow DeskSpec's order: music, machine model, machine lit, lamp model, lamp lit.
// Against this desk, the score cases below show a charge of 5 for music, 0.1 for a lit screen and
// 0.5 for a lit lamp.
const DeskSpec DARK = {false, true, false, true, false};
const DeskSpec LOUD = {true, true, false, true, false};
const DeskSpec SCREEN_ON = {false, true, true, true, false};
const DeskSpec LAMP_ON = {false, true, false, true, true};
const DeskSpec NO_LAMP = {false, true, false, false, true};        // nothing there to switch off
const DeskSpec NO_MACHINE = {false, false, true, true, false};
const DeskSpec ALL_ON = {true, true, true, true, true};

void add_desk(std::list<Desk>& list, const DeskSpec& spec)
{
    // The desk is built inside the list and then filled through a reference, so it is not copied
    // once its music plays.
    list.emplace_back();
    Desk& d = list.back();
    d.machine.set_model(spec.machine_model ? desk_model() : nullptr, nullptr, {0, 0, 0});
    d.machine.set_lit(spec.machine_lit);
    d.lamp.set_model(spec.lamp_model ? desk_model() : nullptr, nullptr, {0, 0, 0});
    d.lamp.set_lit(spec.lamp_lit);
    if (spec.music)
        d.music.play("arenapoppt1.ogg", true, 0.2);
}

SDL_Event key_down(int sym)
{
    // Zeroing the event leaves no modifier keys set.
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLKey(sym);
    return e;
}

// The tests work on the global game state: they set the level timer just above a mark, run
// compo_step over it and look at what changed. step() reports one such frame as text, and score()
// runs the compo start over a chosen hall.
class CompoRules : public testing::Test {
protected:
    void SetUp() override
    {
        if (!open_built_pack())
            GTEST_SKIP() << "no built pack";
        // Sounds and state are set up only after the pack has opened. The desk lists are emptied
        // so that a test's score depends on the desks it adds itself.
        load_game_sounds();
        reset_game_state();
        game().arena.desks.clear();
        game().arena.ring_desks.clear();
        clear_sounds();
    }

    void TearDown() override
    {
        // A test that skipped before making its game state has none to tidy.
        if (!has_game())
            return;
        // Streams and videos started by compo_step would otherwise run on into the next test.
        game().media.compo_music.stop();
        game().media.radio_music.stop();
        game().media.screen_video.stop();
        game().arena.desks.clear();
        game().arena.ring_desks.clear();
        clear_sounds();
    }

    // One timeline step; what it did, in a line: the message shown, the
    // sounds started and whether the score was calculated. Clears all three
    // for the next step.
    std::string step(double dt)
    {
        // Zeroed so that a value of 5 after the step can only come from a message shown in it; a
        // message left from an earlier step is not reported again.
        game().overlay.message_timer = 0;
        clear_sounds();
        CapturedStdout captured;
        compo_step(dt);
        std::string out = captured.text();
        std::string what;
        // The parts are joined in a fixed order, message, sounds, score, as in "1 minute left! +
        // ringring.ogg". A frame in which nothing happened gives an empty string.
        if (game().overlay.message_timer == 5)
            what += game().overlay.message;
        std::string sounds = sounds_played();
        if (!sounds.empty())
            what += (what.empty() ? "" : " + ") + sounds;
        if (out.find("calc score\n") != std::string::npos)
            what += (what.empty() ? "" : " + ") + std::string("calc score");
        return what;
    }

    // The NOXA success after the compo starts over the given hall desks.
    double score(double success, const std::vector<DeskSpec>& hall)
    {
        // Only the hall is replaced; desks a test has put in the other lists stay, which
        // OnlyTheHallCounts relies on.
        game().arena.desks.clear();
        for (const DeskSpec& spec : hall)
            add_desk(game().arena.desks, spec);
        game().needs.value[NEED_SUCCESS] = success;
        // The 0.1 step takes the timer from 20.05 to 19.95, over the compo start at 20.
        game().level.timer = 20.05;
        // Counted beforehand because results pile up when a test calls this several times without
        // a reset.
        size_t scored = game().results.size();
        compo_step(0.1);
        // The results screen keeps what the scoring left.
        EXPECT_EQ(game().results.size(), scored + 1);
        // Guards back(), which is undefined on an empty list if the scoring added nothing.
        if (game().results.size() == scored + 1) {
            EXPECT_EQ(game().results.back().success, game().needs.value[NEED_SUCCESS]);
        }
        return game().needs.value[NEED_SUCCESS];
    }
};

// ---- scoring ----

TEST_F(CompoRules, ScoreInALightsCompo)
{
    // The expected values follow one order: add 20, cap at 100, subtract the charges, floor at 0.
    // So 95 with one loud desk goes to 115, 100, then 95, while capping last would give 100.
    // ALL_ON costs 5 + 0.1 + 0.5, so 50 becomes 64.4.
    struct Case {
        const char* what;
        double success;
        std::vector<DeskSpec> hall;
        double after;
    } cases[] = {
        {"empty hall", 70, {}, 90},
        {"silent and dark", 70, {DARK, DARK, DARK}, 90},
        {"capped at 100", 90, {DARK}, 100},
        {"capped before the charges", 95, {LOUD}, 95},
        {"two speakers", 50, {LOUD, LOUD, DARK}, 60},
        {"three screens", 50, {SCREEN_ON, SCREEN_ON, SCREEN_ON}, 69.7},
        {"two lamps", 50, {LAMP_ON, LAMP_ON, DARK}, 69},
        {"a desk without a lamp", 50, {NO_LAMP}, 70},
        {"a desk without a machine", 50, {NO_MACHINE}, 70},
        {"everything on", 50, {ALL_ON}, 64.4},
        {"floored at 0", 0, {LOUD, LOUD, LOUD, LOUD, LOUD}, 0},
        {"one point left", 11, {LOUD, LOUD, LOUD, LOUD, LOUD, LOUD}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(score(c.success, c.hall), c.after, 1e-9);
    }
}

TEST_F(CompoRules, LightsCountOnlyWhereTheCompoWantsThem)
{
    for (int level = 0; level < LEVELS; level++) {
        SCOPED_TRACE(COMPOS[level].name);
        game().level.index = level;
        // Two desks fully on: 10 for the speakers, 1.2 for screens and lamps.
        EXPECT_NEAR(score(50, {ALL_ON, ALL_ON}), COMPOS[level].lights ? 58.8 : 60, 1e-9);
        EXPECT_EQ(compos[level].lights, COMPOS[level].lights);
    }
}

TEST_F(CompoRules, OnlyTheHallCounts)
{
    add_desk(game().arena.ring_desks, ALL_ON);
    add_desk(game().arena.oldskool_desks, ALL_ON);
    EXPECT_EQ(score(50, {DARK}), 70);
    // The fixture empties the hall and ring lists but not this one, so the test tidies it itself.
    game().arena.oldskool_desks.clear();
}

TEST_F(CompoRules, CompoStartPlaysTheCompoAndStopsTheRadio)
{
    // The compo picks one of two entries at random, so seeds are tried until both have come up.
    bool seen[2] = {false, false};
    for (unsigned seed = 1; seed <= 20 && !(seen[0] && seen[1]); seed++) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        seed_rand(seed);
        // Draws the number compo_step is about to draw, then seeds again so that it gets the same
        // one. This holds as long as the choice is the first number drawn in the step.
        int r = next_rand() % 2;
        seen[r] = true;
        seed_rand(seed);
        // The radio is started so that its stopping can be seen, and before the capture so that
        // anything it prints stays out of the compared text.
        game().media.radio_music.play("noxa.ogg", false, 1);
        game().level.video_clock = 5;
        game().level.timer = 20.05;
        CapturedStdout captured;
        compo_step(0.1);
        std::string out = captured.text();
        EXPECT_EQ(out, r == 0 ? "Playing demo.ogg\nPlaying demo.ogv\ncalc score\n"
                              : "Playing kade.ogg\nPlaying kade.ogv\ncalc score\n");
        EXPECT_FALSE(game().media.radio_music.playing());
        EXPECT_TRUE(game().media.compo_music.playing());
        EXPECT_TRUE(game().media.screen_video.playing());
        // The clock is restarted, not advanced: carrying on from 5 would give 5.1.
        EXPECT_DOUBLE_EQ(game().level.video_clock, 1.0 / 24);
        EXPECT_NEAR(game().level.timer, 19.95, 1e-9);
    }
    // Without this the test could pass with one of the two entries untried.
    EXPECT_TRUE(seen[0] && seen[1]);
}

// ---- milestones ----

TEST_F(CompoRules, EachMilestoneOnceAtItsCrossing)
{
    struct Mark {
        double at;
        const char* fires;
    } marks[] = {
        {320, FIVE_MINUTES_LIGHTS},
        {80, "1 minute left! + ringring.ogg"},
        {20, "calc score"},
        {10, "lapi.ogg"},
    };
    for (const Mark& m : marks) {
        SCOPED_TRACE(testing::Message() << "mark " << m.at);
        // A frame that straddles the mark.
        game().level.timer = m.at + 0.01;
        // The timer goes from 0.01 above the mark to 0.01 below it; the second step starts below
        // and must stay silent.
        EXPECT_EQ(step(0.02), m.fires);
        EXPECT_EQ(step(0.02), "");
        // Frames that land on the mark: it fires in the frame that leaves it.
        game().level.timer = m.at + 0.5;
        // 0.5 is exact in binary, so the timer lands on the mark itself. A mark fires when the
        // timer was at or above it and ends below it, so landing is not yet a crossing.
        EXPECT_EQ(step(0.5), "");
        EXPECT_EQ(game().level.timer, m.at);
        EXPECT_EQ(step(0.5), m.fires);
        EXPECT_EQ(step(0.5), "");
    }
}

TEST_F(CompoRules, OneFrameOverTwoMarksFiresTheFirst)
{
    game().level.timer = 21;
    // 21 - 12 = 9 passes both 20 and 10, but a frame fires one milestone at most and the earlier
    // one wins. The applause at 10 is then lost.
    EXPECT_EQ(step(12), "calc score");
    EXPECT_EQ(step(1), "");   // 10 is behind already
}

TEST_F(CompoRules, AWholeLevelFiresEveryMilestoneOnce)
{
    // Uneven frame lengths make the timer meet the marks at varying offsets.
    const double frames[] = {0.1, 0.033, 0.0999, 0.05, 0.017};
    std::string log;
    int calc = 0;
    // Ends when the next level begins. The frames average about 0.06 s, so 620 s take roughly
    // 10,000 steps; the cap is there to stop a timeline that gets stuck.
    for (int i = 0; game().level.index == 0 && !game().quit_requested && i < 100000; i++) {
        std::string what = step(frames[i % 5]);
        // Matches the score alone; if it came together with a message or a sound, the line would
        // go into the log and fail the comparison there.
        if (what == "calc score")
            calc++;
        else if (!what.empty())
            log += what + "\n";
    }
    EXPECT_EQ(calc, 1);
    EXPECT_EQ(log, std::string(FIVE_MINUTES_LIGHTS) +
                       "\n1 minute left! + ringring.ogg\nlapi.ogg\n"
                       "Level 2/" + std::to_string(LEVELS) + ": Fast music compo starts in 10 minutes\n");
    // Exactly 620: the part of the last frame that went below zero is not carried into the new
    // level.
    EXPECT_EQ(game().level.timer, 620);
    EXPECT_EQ(game().tools.credits, 2);
}

TEST_F(CompoRules, FiveMinuteMessagePerCompo)
{
    for (int level = 0; level < LEVELS; level++) {
        SCOPED_TRACE(COMPOS[level].name);
        game().level.index = level;
        game().level.timer = 320.05;
        EXPECT_EQ(step(0.1), COMPOS[level].lights ? FIVE_MINUTES_LIGHTS : FIVE_MINUTES_AUDIO);
    }
}

TEST_F(CompoRules, ApplauseNeedsAStar)
{
    struct Case {
        double motivation;
        // The limit lies at 26, the first star: 25.9 still gets the fail sound.
        const char* sound;
    } cases[] = {
        {100, "lapi.ogg"}, {52, "lapi.ogg"}, {26, "lapi.ogg"}, {25.9, "fail.ogg"}, {0, "fail.ogg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motivation);
        game().needs.motivation = c.motivation;
        game().level.timer = 10.05;
        EXPECT_EQ(step(0.1), c.sound);
        std::vector<PlayingSound> played;
        // The crossing is run again because step() returns just the names, while volume and pan
        // need the sound records.
        game().level.timer = 10.05;
        clear_sounds();
        compo_step(0.1);
        played = started_sounds();
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].volume, 1);
        EXPECT_EQ(played[0].pan, 1);
    }
}

// ---- skip ----

TEST_F(CompoRules, SkipTargetsAndDecay)
{
    struct Case {
        // A skip goes to the next of 320, 80 and 20 strictly below the timer, so 320 goes to 80
        // while 320.5 stops at 320. From 20 down it does nothing.
        double from, to;
    } cases[] = {
        {620, 320}, {320.5, 320}, {320, 80}, {200, 80}, {80.001, 80}, {80, 20}, {20.5, 20},
        {20, 20},   // nothing left to skip
        {5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // Needs start from 100 again for each case, which the expected values below assume.
        reset_game_state();
        game().tools.cooldown[TOOL_ELECTRIC_GUN] = 1;
        game().level.timer = c.from;
        skip_ahead();
        double skipped = c.from - c.to;
        EXPECT_EQ(game().level.timer, c.to);
        // Skipped time decays the needs at their own rates: 620 to 320 skips 300 s and leaves
        // bladder 70, sleep 85 and hygiene 91. Success is untouched.
        EXPECT_NEAR(game().needs.value[NEED_BLADDER], 100 - 0.1 * skipped, 1e-9);
        EXPECT_NEAR(game().needs.value[NEED_SLEEP], 100 - 0.05 * skipped, 1e-9);
        EXPECT_NEAR(game().needs.value[NEED_HYGIENE], 100 - 0.03 * skipped, 1e-9);
        EXPECT_EQ(game().needs.value[NEED_SUCCESS], 100);
        // The cooldown loses 1 per 20 skipped seconds and stops at 0: skipping 0.5 s leaves 0.975,
        // skipping 300 s leaves 0.
        EXPECT_NEAR(game().tools.cooldown[TOOL_ELECTRIC_GUN], std::max(0.0, 1 - skipped / 20), 1e-9);
    }
}

TEST_F(CompoRules, ThreePressesOfPReachTheCompo)
{
    handle_event(key_down(SDLK_p));
    EXPECT_EQ(game().level.timer, 320);
    // A skip lands on the mark without firing it, so the message comes from the next ordinary
    // frame.
    EXPECT_EQ(step(0.02), FIVE_MINUTES_LIGHTS);
    handle_event(key_down(SDLK_p));
    EXPECT_EQ(game().level.timer, 80);
    EXPECT_EQ(step(0.02), "1 minute left! + ringring.ogg");
    handle_event(key_down(SDLK_p));
    EXPECT_EQ(game().level.timer, 20);
    EXPECT_EQ(step(0.02), "calc score");
    double left = game().level.timer;
    handle_event(key_down(SDLK_p));
    EXPECT_EQ(game().level.timer, left);
    // Every skipped second decays the needs; the frames in between do not.
    EXPECT_NEAR(game().needs.value[NEED_BLADDER], 100 - 0.1 * (300 + 239.98 + 59.98), 1e-9);

    // While paused the key must not move the timer.
    game().overlay.paused = true;
    game().level.timer = 500;
    handle_event(key_down(SDLK_p));
    EXPECT_EQ(game().level.timer, 500);
}

// ---- level and game end ----

TEST_F(CompoRules, NextLevelMessages)
{
    // Stops one short of LEVELS, since the last level has no next one to announce.
    for (int level = 0; level + 1 < LEVELS; level++) {
        SCOPED_TRACE(COMPOS[level].name);
        game().level.index = level;
        game().tools.credits = 3;
        // The lowest motivation that still earns a star; below it the game would end here instead.
        game().needs.motivation = 26;
        game().level.timer = 0.05;
        char text[128];
        // level + 2 because the message counts from 1 and names the level after this one: index 0
        // gives "Level 2/".
        std::snprintf(text, sizeof text, "Level %d/%d: %s compo starts in 10 minutes", level + 2, LEVELS,
                      COMPOS[level + 1].name);
        EXPECT_EQ(step(0.1), text);
        EXPECT_FALSE(game().quit_requested);
        EXPECT_EQ(game().level.index, level + 1);
        EXPECT_EQ(game().tools.credits, 4);
        EXPECT_EQ(game().level.timer, 620);
        // The new level starts quietly.
        EXPECT_EQ(step(0.1), "");
    }
}

TEST_F(CompoRules, GameEnds)
{
    struct Case {
        int level;
        double motivation;
        bool ends;
        GameEnd end;
        int stars;
    } cases[] = {
        {0, 26, false, GAME_PLAYING, 1}, {0, 25.9, true, GAME_LOST, 0}, {4, 0, true, GAME_LOST, 0},
        {9, 26, false, GAME_PLAYING, 1}, {10, 100, true, GAME_WON, 3},  {10, 26, true, GAME_WON, 1},
        {10, 25.9, true, GAME_LOST, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " motivation " << c.motivation);
        reset_game_state();
        game().level.index = c.level;
        game().needs.motivation = c.motivation;
        // The compo's scoring left this success; the level's end adds the stars.
        game().results.push_back({0, 42});
        game().level.timer = 0.05;
        std::string what = step(0.1);
        EXPECT_EQ(game().quit_requested, c.ends);
        EXPECT_EQ(game().end, c.end);
        // The level's end fills in the existing entry and adds none.
        ASSERT_EQ(game().results.size(), 1u);
        EXPECT_EQ(game().results[0].stars, c.stars);
        EXPECT_EQ(game().results[0].success, 42);
        // When the game ends, the level index, the credits and the timer stay as the last frame
        // left them; going on adds one credit.
        EXPECT_EQ(game().level.index, c.ends ? c.level : c.level + 1);
        EXPECT_EQ(game().tools.credits, c.ends ? 1 : 2);
        if (c.ends) {
            EXPECT_EQ(what, "");
            // 0.05 - 0.1, not reset to 620.
            EXPECT_NEAR(game().level.timer, -0.05, 1e-9);
        }
    }
}

// ---- stars and the switch-off window ----

TEST(PureCompoMarks, StarsAndTheSwitchOffWindow)
{
    // A star for each full 26 points, tested on both sides of each limit; 100 still gives three.
    const std::pair<double, int> star_cases[] = {
        {0, 0}, {25.9, 0}, {26, 1}, {51.9, 1}, {52, 2}, {77.9, 2}, {78, 3}, {100, 3},
    };
    for (const auto& c : star_cases) {
        EXPECT_EQ(stars(c.first), c.second) << "motivation " << c.first;
    }
    // Both ends are excluded: the window opens just below 320 and is already closed at exactly 20.
    const std::pair<double, bool> window_cases[] = {
        {620, false}, {320, false}, {319.9, true}, {80, true}, {20.1, true}, {20, false}, {5, false},
    };
    for (const auto& c : window_cases) {
        EXPECT_EQ(in_switch_off_window(c.first), c.second) << "timer " << c.first;
    }
}

}  // namespace
