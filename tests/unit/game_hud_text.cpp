// Overlay texts over a white wall: the labels must keep a dark edge.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include "game/game.h"
#include "game_support.h"
#include "platform/system.h"
#include "render/draw2d.h"
#include "support/gl_context.h"

namespace {

// Draws the sauna's overlay over a white screen and counts the dark pixels
// in the band of the "Heat" label (its pen is 100 pixels above the bottom;
// the glyphs stand above the pen, the bar starts 5 below it).
int dark_pixels_around_heat_label()
{
    screen_width = screen_height = GL_TEST_SIZE;
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    begin_overlay(GL_TEST_SIZE, GL_TEST_SIZE);
    draw_hud();
    int pen = GL_TEST_SIZE - 100, dark = 0;
    for (int y = pen - 20; y < pen + 4; y++)
        for (int x = 0; x < 80; x++) {
            std::array<uint8_t, 4> p = read_pixel(x, GL_TEST_SIZE - 1 - y);
            dark += p[0] < 100 && p[1] < 100 && p[2] < 100;
        }
    return dark;
}

TEST(GameHudText, WhiteLabelsHaveADarkEdgeOverWhite)
{
    NOXA_REQUIRE_GL();
    if (!open_built_pack())
        GTEST_SKIP() << "no built pack";
    load_game_models();
    small_font.load("small.fnt");
    reset_game_state();
    game().mode = MODE_SAUNA;
    game().overlay.toolbar_slide = 0;
    game().overlay.message_timer = 0;
    game().level.timer = 400;
    game().overlay.paused = false;
    int width = screen_width, height = screen_height;
    int dark = dark_pixels_around_heat_label();
    screen_width = width;
    screen_height = height;
    // "Heat" has four letters; a one-pixel edge along them is tens of pixels.
    EXPECT_GT(dark, 20);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
