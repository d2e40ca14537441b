// What the game hands the renderer for one frame: the big screen's
// countdown, the camera at the eye, the sky outdoors and the flashlight's
// beam with its brightness.

#include <gtest/gtest.h>

#include <string>

#include "game/game.h"
#include "game_support.h"
#include "render/scene.h"

namespace {

// Gives each test a fresh state with the big screen's video stopped, and puts the current world
// back afterwards, since tests here switch worlds.
class SceneViewRules : public testing::Test {
protected:
    void SetUp() override
    {
        // The skip leaves SetUp at once, so nothing below it may be needed by TearDown.
        if (!open_built_pack())
            GTEST_SKIP() << "no built pack";
        load_game_sounds();
        reset_game_state();
        // With no video playing there is no frame to show, and the screen falls back to the
        // countdown text.
        game().media.screen_video.stop();
        saved_world = game().world;
    }

    void TearDown() override
    {
        // googletest runs TearDown even when SetUp skipped, and at that point there may be no game
        // to write to.
        if (has_game())
            game().world = saved_world;
    }

    World* saved_world = nullptr;
};

TEST_F(SceneViewRules, BigScreenCountsDownAndRemindsInTheLastFiveMinutes)
{
    // These index the compos table. The name checks stop the test if the table is reordered,
    // before its cases could fail for a misleading reason.
    const int GAMEDEV = 0, MUSIC = 4;   // lights flag set / clear
    ASSERT_STREQ(compos[GAMEDEV].name, "GameDev");
    ASSERT_STREQ(compos[MUSIC].name, "Music");
    // The compo starts with 20 seconds left on the timer, and minutes are rounded down: (1000 -
    // 20) / 60 = 16.3 gives 16, and 319.5 gives 4. The reminder is absent at 320 and present at
    // 319.5. At exactly 20 the countdown still shows 0 minutes; below that the compo is over.
    struct Case {
        int level;
        double timer;
        const char* text;
    } cases[] = {
        {MUSIC, 1000, "Music compo\nstarts in 16 minutes\n\n"},
        {MUSIC, 320, "Music compo\nstarts in 5 minutes\n\n"},
        {MUSIC, 300, "Music compo\nstarts in 4 minutes\n\nPlease kill all audio!"},
        {GAMEDEV, 319.5, "GameDev compo\nstarts in 4 minutes\n\nPlease kill all\naudio and lights!"},
        {GAMEDEV, 80, "GameDev compo\nstarts in 1 minutes\n\nPlease kill all\naudio and lights!"},
        {GAMEDEV, 79.9, "GameDev compo\nstarts in 0 minutes\n\nPlease kill all\naudio and lights!"},
        {GAMEDEV, 20, "GameDev compo\nstarts in 0 minutes\n\nPlease kill all\naudio and lights!"},
        {GAMEDEV, 19.9, "The compo is over."},
        {MUSIC, 0, "The compo is over."},
    };
    for (const Case& c : cases) {
        game().level.index = c.level;
        game().level.timer = c.timer;
        SceneView v = scene_view();
        EXPECT_EQ(v.screen_text, c.text) << "level " << c.level << ", " << c.timer << " s";
        EXPECT_EQ(v.video_frame, nullptr);
    }
    EXPECT_FLOAT_EQ(scene_view().screen_pos.x, -431);
    EXPECT_FLOAT_EQ(scene_view().screen_pos.y, -30);
    EXPECT_FLOAT_EQ(scene_view().screen_pos.z, -85);
}

TEST_F(SceneViewRules, CameraAtTheEyeAndTheSkyOnlyOutdoors)
{
    game().player.set_position({10, 20, 30});
    game().view.yaw = 0.5f;
    game().view.pitch = -0.25f;
    // Third person and zoom are only passed on as flags. The eye stays 12 above the player's
    // position, 20 + 12 = 32, and is not pulled back for third person.
    game().view.third_person = true;
    game().tools.zoomed = true;
    const struct {
        World* world;
        bool sky;
    } cases[] = {{&outer_world, true}, {&arena_world, false}, {&sauna_world, false}};
    for (const auto& c : cases) {
        game().world = c.world;
        SceneView v = scene_view();
        EXPECT_EQ(v.world, c.world);
        EXPECT_EQ(v.sky, c.sky);
        EXPECT_FLOAT_EQ(v.eye.x, 10);
        EXPECT_FLOAT_EQ(v.eye.y, 32);
        EXPECT_FLOAT_EQ(v.eye.z, 30);
        Orientation o = look_orientation(0.5, -0.25);
        EXPECT_FLOAT_EQ(v.orientation.forward.x, o.forward.x);
        EXPECT_FLOAT_EQ(v.orientation.forward.y, o.forward.y);
        EXPECT_FLOAT_EQ(v.orientation.up.z, o.up.z);
        EXPECT_TRUE(v.third_person);
        EXPECT_TRUE(v.zoomed);
    }
}

// The right mouse button held zooms: the camera's field of view narrows
// from 45 to 30 degrees and widens again when the button is let go.
TEST_F(SceneViewRules, RightButtonHeldNarrowsTheFieldOfView)
{
    // SDL_Event is a union, so it is zeroed as a whole first; the fields not set here then read as
    // 0.
    auto right_button = [](Uint8 type) {
        SDL_Event e = {};
        e.type = type;
        e.button.type = type;
        e.button.button = SDL_BUTTON_RIGHT;
        return e;
    };
    EXPECT_FALSE(game().tools.zoomed);
    EXPECT_FALSE(scene_view().zoomed);
    // A SceneView is a snapshot, so a new one is asked for after each event.
    EXPECT_EQ(field_of_view(scene_view()), 45);
    handle_event(right_button(SDL_MOUSEBUTTONDOWN));
    EXPECT_TRUE(scene_view().zoomed);
    EXPECT_EQ(field_of_view(scene_view()), 30);
    handle_event(right_button(SDL_MOUSEBUTTONUP));
    EXPECT_FALSE(scene_view().zoomed);
    EXPECT_EQ(field_of_view(scene_view()), 45);
}

// Below one unit of energy the beam fades in proportion, 0.2 * 0.75 = 0.15; from one unit up it
// stays at 0.2. It needs the held button, the flashlight in hand and some energy, and the failing
// rows each break one of these.
TEST_F(SceneViewRules, BeamOnlyWithTheFlashlightHeldAndEnergyAndDimBelowOne)
{
    // The beam starts at the held tool, not at the eye, so its z must come back as 7.
    game().objects.view_model.set_position({5, 6, 7});
    const struct {
        bool held;
        ToolIndex tool;
        double energy;
        bool beam;
        float alpha;
    } cases[] = {
        {true, TOOL_FLASHLIGHT, 100, true, 0.2f},
        {true, TOOL_FLASHLIGHT, 1.5, true, 0.2f},
        {true, TOOL_FLASHLIGHT, 0.75, true, 0.15f},
        {true, TOOL_FLASHLIGHT, 0.25, true, 0.05f},
        {true, TOOL_FLASHLIGHT, 0, false, 0},
        {false, TOOL_FLASHLIGHT, 100, false, 0},
        {true, TOOL_ELECTRIC_GUN, 100, false, 0},
    };
    for (const auto& c : cases) {
        game().tools.beam_on = c.held;
        game().tools.current = c.tool;
        game().tools.energy = c.energy;
        SceneView v = scene_view();
        SCOPED_TRACE(testing::Message() << "held " << c.held << ", tool " << c.tool << ", energy " << c.energy);
        EXPECT_EQ(v.beam, c.beam);
        // Without a beam its other fields carry no promise, so they are not checked.
        if (!c.beam)
            continue;
        EXPECT_FLOAT_EQ(v.beam_alpha, c.alpha);
        EXPECT_FLOAT_EQ(v.beam_pos.z, 7);
        EXPECT_TRUE(bool(v.beam_reach));
        // The holder leaves the world first and comes back last.
        ASSERT_EQ(v.shadowless.size(), 2u);
        // The order matters as well as the content: the player comes first and the held model
        // second.
        EXPECT_EQ(v.shadowless[0], &game().player);
        EXPECT_EQ(v.shadowless[1], &game().objects.view_model);
    }
    game().tools.beam_on = false;
}

}  // namespace
