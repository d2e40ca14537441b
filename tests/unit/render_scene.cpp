// The scene frame's rules that need no GL: the camera's field of view and
// where the big screen's text sits.

#include <gtest/gtest.h>

#include "render/scene.h"

namespace {

TEST(SceneCamera, FieldOfViewNarrowsWhileZoomed)
{
    SceneView view;
    EXPECT_FALSE(view.zoomed);
    EXPECT_EQ(field_of_view(view), 45);
    view.zoomed = true;
    EXPECT_EQ(field_of_view(view), 30);
}

// A font whose printable glyphs all advance 10 pixels and whose 'W' is 20
// high: lines are 30 pixels apart. No texture: it is never drawn.
Font test_font()
{
    Font font;
    for (Glyph& g : font.m_glyphs) {
        g.advance = 10;
        g.width = 8;
        g.height = 16;
    }
    font.m_glyphs['W' - 32].height = 20;
    return font;
}

// Where the pixel (x, y) of the text lands in the world, composed as the
// scene composes the matrices: origin, axes, scale, pen.
vec3 world_of(const ScreenTextPlace& p, float x, float y)
{
    return p.origin + p.axes.right * (p.scale * (x + p.pen_x)) + p.axes.up * (p.scale * (y + p.pen_y));
}

void expect_near(const vec3& got, const vec3& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3) << what;
}

// The text floats half a unit in front of the screen towards the hall (+x),
// reads along -z and runs down the wall, 0.3 world units per pixel, and its
// lines are centred on the screen's middle: halfway along the widest line,
// halfway between the first line's top and the top of the last line with
// text (trailing empty lines do not count).
TEST(SceneBigScreenText, CentredOnTheScreensMiddleJustInFront)
{
    const Font font = test_font();
    const vec3 screen = {-431, -30, -85};
    const vec3 front = screen + vec3{0.5f, 0, 0};
    const struct {
        const char* text;
        float width;       // pixels of the widest line
        float last_top;    // pixels from the first line's top to the last text line's top
    } cases[] = {
        {"The compo is over.", 180, 0},
        {"Music compo\nstarts in 16 minutes\n\n", 200, 30},
        {"GameDev compo\nstarts in 4 minutes\n\nPlease kill all\naudio and lights!", 190, 120},
        {"one\n", 30, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ScreenTextPlace p = screen_text_place(font, c.text, screen);
        expect_near(world_of(p, c.width / 2, c.last_top / 2), front, "the text's middle");
        // First line's top left corner: up the wall and towards +z.
        expect_near(world_of(p, 0, 0), front + vec3{0, 0.3f * c.last_top / 2, 0.3f * c.width / 2}, "top left");
        // Along a line: world -z; down the lines: world -y; 0.3 units a pixel.
        expect_near(world_of(p, 10, 0) - world_of(p, 0, 0), {0, 0, -3}, "ten pixels along");
        expect_near(world_of(p, 0, 10) - world_of(p, 0, 0), {0, -3, 0}, "ten pixels down");
    }
    // An odd width is halved as an integer: the pen starts on a whole pixel.
    Font narrow_i = font;
    narrow_i.m_glyphs['i' - 32].advance = 5;
    ASSERT_EQ(narrow_i.width("abi"), 25);
    EXPECT_EQ(screen_text_place(narrow_i, "abi", screen).pen_x, -12);
}

}  // namespace
