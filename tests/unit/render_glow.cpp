// The glow chain: the six targets' sizes, filters and re-making, the spread
// of one bright texel read back from the near glow, and the composition
// onto the window. Needs a display.

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system.h"
#include "render/gfx.h"
#include "render/glow.h"
#include "support/capture.h"
#include "support/gl_context.h"

namespace {

using Rgb = std::array<int, 3>;

const int HALF = GL_TEST_SIZE / 2;    // targets 1 to 3 for the test window
const int EIGHTH = GL_TEST_SIZE / 8;  // targets 4 to 6

class GlowTest : public testing::Test {
protected:
    void SetUp() override
    {
        NOXA_REQUIRE_GL();
        m_width = screen_width;
        m_height = screen_height;
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        screen_width = m_width;
        screen_height = m_height;
        glDisable(GL_SCISSOR_TEST);
        glUseProgram(0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glViewport(0, 0, GL_TEST_SIZE, GL_TEST_SIZE);
        glClearColor(0, 0, 0, 0);
        EXPECT_NO_THROW(check_gl_errors());
    }

    // The targets at the test window's size, bound for the glow pass.
    static void begin_at_window_size()
    {
        screen_width = GL_TEST_SIZE;
        screen_height = GL_TEST_SIZE;
        glow_begin();
    }

    int m_width = 0, m_height = 0;
};

// glow_begin's output: the "creating FBO" lines it printed.
std::string captured_begin()
{
    CapturedStdout captured;
    glow_begin();
    return captured.text();
}

std::string creating_lines(int half_w, int half_h, int eighth_w, int eighth_h)
{
    std::ostringstream text;
    for (int i = 0; i < 3; i++)
        text << "creating FBO " << half_w << " x " << half_h << "\n";
    for (int i = 0; i < 3; i++)
        text << "creating FBO " << eighth_w << " x " << eighth_h << "\n";
    return text.str();
}

struct TextureFacts {
    GLint width = 0, height = 0, min_filter = 0, mag_filter = 0;
};

TextureFacts texture_facts(const FBO& target)
{
    TextureFacts facts;
    target.bind_texture();
    glGetTexLevelParameteriv(GL_TEXTURE_RECTANGLE, 0, GL_TEXTURE_WIDTH, &facts.width);
    glGetTexLevelParameteriv(GL_TEXTURE_RECTANGLE, 0, GL_TEXTURE_HEIGHT, &facts.height);
    glGetTexParameteriv(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MIN_FILTER, &facts.min_filter);
    glGetTexParameteriv(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MAG_FILTER, &facts.mag_filter);
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    return facts;
}

// Fills a target's colour, or only the given rectangle of it, with bytes.
void fill_target(const FBO& target, const Rgb& rgb, int x = 0, int y = 0, int w = 0, int h = 0)
{
    target.begin_drawing();
    if (w > 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
    }
    glClearColor(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// RGB bytes of a w x h target, rows from the bottom.
std::vector<uint8_t> read_target(const FBO& target, int w, int h)
{
    std::vector<uint8_t> pixels(size_t(w) * h * 3);
    target.begin_drawing();
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    return pixels;
}

// The window after clearing it to `frame` and composing the glow onto it.
void compose_over(const Rgb& frame)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, GL_TEST_SIZE, GL_TEST_SIZE);
    glClearColor(frame[0] / 255.0f, frame[1] / 255.0f, frame[2] / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glow_compose();
}

// The weight of a texel `offset` texels away from the one being spread.
double spread_weight(int offset)
{
    offset = std::abs(offset);
    return offset <= 14 ? 1 - 0.065 * offset : 0;
}

// One 8-bit channel after the horizontal spread (stored as bytes in target
// 2) and the vertical one.
int spread_byte(int value, int dx, int dy)
{
    double across = std::round(value * spread_weight(dx));
    return int(std::round(across * spread_weight(dy)));
}

}  // namespace

TEST_F(GlowTest, TargetsFitTheWindowByIntegerDivision)
{
    struct Case {
        int width, height;
        int half_w, half_h, eighth_w, eighth_h;
    } cases[] = {
        {1000, 800, 500, 400, 125, 100},
        {1001, 801, 500, 400, 125, 100},
        {GL_TEST_SIZE, GL_TEST_SIZE, HALF, HALF, EIGHTH, EIGHTH},
    };
    // Targets 3 and 6 are read through linear filtering; only target 1 is
    // drawn into with depth and stencil.
    const bool linear[6] = {false, false, true, false, false, true};
    for (const Case& c : cases) {
        screen_width = c.width;
        screen_height = c.height;
        EXPECT_EQ(captured_begin(), creating_lines(c.half_w, c.half_h, c.eighth_w, c.eighth_h))
            << c.width << " x " << c.height;
        GLint bound = 0, viewport[4] = {};
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(GLuint(bound), glow_target(1).m_fbo);
        EXPECT_EQ(viewport[2], c.half_w);
        EXPECT_EQ(viewport[3], c.half_h);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        for (int n = 1; n <= 6; n++) {
            TextureFacts facts = texture_facts(glow_target(n));
            bool half = n <= 3;
            EXPECT_EQ(facts.width, half ? c.half_w : c.eighth_w) << "target " << n << " of " << c.width;
            EXPECT_EQ(facts.height, half ? c.half_h : c.eighth_h) << "target " << n << " of " << c.height;
            GLint filter = linear[n - 1] ? GL_LINEAR : GL_NEAREST;
            EXPECT_EQ(facts.min_filter, filter) << "target " << n;
            EXPECT_EQ(facts.mag_filter, filter) << "target " << n;
            EXPECT_EQ(glow_target(n).m_depth_stencil != 0, n == 1) << "target " << n;
        }
        GLint depth_w = 0, depth_h = 0, format = 0;
        glBindRenderbuffer(GL_RENDERBUFFER, glow_target(1).m_depth_stencil);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &depth_w);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &depth_h);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &format);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        EXPECT_EQ(depth_w, c.half_w);
        EXPECT_EQ(depth_h, c.half_h);
        EXPECT_EQ(format, GL_DEPTH24_STENCIL8);
    }
}

TEST_F(GlowTest, TargetsAreRemadeOnlyWhenTheWindowSizeChanges)
{
    screen_width = 1000;
    screen_height = 800;
    glow_begin();
    GLuint names[6][3];
    for (int n = 1; n <= 6; n++) {
        const FBO& t = glow_target(n);
        names[n - 1][0] = t.m_fbo;
        names[n - 1][1] = t.m_texture;
        names[n - 1][2] = t.m_depth_stencil;
    }
    EXPECT_EQ(captured_begin(), "") << "same size again";
    screen_height = 801;   // one pixel more is a new size, even with the same targets
    EXPECT_EQ(captured_begin(), creating_lines(500, 400, 125, 100));
    screen_width = 640;
    EXPECT_EQ(captured_begin(), creating_lines(320, 400, 80, 100));
    EXPECT_EQ(captured_begin(), "");
    // A re-made target keeps its GL names; only the storage changes size.
    for (int n = 1; n <= 6; n++) {
        const FBO& t = glow_target(n);
        EXPECT_EQ(t.m_fbo, names[n - 1][0]) << "target " << n;
        EXPECT_EQ(t.m_texture, names[n - 1][1]) << "target " << n;
        EXPECT_EQ(t.m_depth_stencil, names[n - 1][2]) << "target " << n;
        EXPECT_EQ(texture_facts(t).width, n <= 3 ? 320 : 80) << "target " << n;
    }
}

// One bright texel of the glow pass becomes a square halo in the near glow:
// at offset (a, b) the texel times (1 - 0.065|a|)(1 - 0.065|b|), out to 14
// texels along each axis and nothing beyond.
TEST_F(GlowTest, OneTexelSpreadsIntoASquareOfFourteenTexels)
{
    begin_at_window_size();
    const int cx = 30, cy = 33;   // off centre, so a shifted halo shows
    const Rgb bright = {255, 200, 100};
    fill_target(glow_target(1), {0, 0, 0});
    fill_target(glow_target(1), bright, cx, cy, 1, 1);
    glow_blur();

    GLint bound = 0, viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(bound, 0) << "the window is bound again";
    EXPECT_EQ(viewport[2], GL_TEST_SIZE);
    EXPECT_EQ(viewport[3], GL_TEST_SIZE);

    std::vector<uint8_t> near = read_target(glow_target(3), HALF, HALF);
    int mismatches = 0, lit_beyond = 0;
    for (int y = 0; y < HALF; y++) {
        for (int x = 0; x < HALF; x++) {
            const uint8_t* px = &near[(size_t(y) * HALF + x) * 3];
            bool outside = std::abs(x - cx) > 14 || std::abs(y - cy) > 14;
            for (int ch = 0; ch < 3; ch++) {
                if (outside) {
                    if (px[ch] != 0 && lit_beyond++ < 5)
                        ADD_FAILURE() << "lit at offset (" << x - cx << ", " << y - cy << "): " << int(px[ch]);
                    continue;
                }
                int expected = spread_byte(bright[ch], x - cx, y - cy);
                if (std::abs(px[ch] - expected) > 1 && mismatches++ < 5)
                    ADD_FAILURE() << "offset (" << x - cx << ", " << y - cy << ") channel " << ch << ": "
                                  << int(px[ch]) << ", expected " << expected;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(lit_beyond, 0);
    // The edge of the square is still lit: 0.09 of the texel along an axis.
    const uint8_t* edge = &near[(size_t(cy) * HALF + cx + 14) * 3];
    EXPECT_NEAR(edge[0], 23, 1);
    const uint8_t* corner = &near[(size_t(cy - 14) * HALF + cx - 14) * 3];
    EXPECT_NEAR(corner[0], 2, 1);
}

// The near glow (target 3, half size) and the wide glow (target 6, an
// eighth) each cover the whole window and add 0.4 of themselves: here the
// near glow lights the left half and the wide glow the top half.
TEST_F(GlowTest, ComposeAddsFourTenthsOfNearAndWideGlow)
{
    begin_at_window_size();
    const Rgb frame = {40, 60, 80};
    const Rgb near = {100, 50, 200};
    const Rgb wide = {150, 250, 10};
    fill_target(glow_target(3), {0, 0, 0});
    fill_target(glow_target(3), near, 0, 0, HALF / 2, HALF);
    fill_target(glow_target(6), {0, 0, 0});
    fill_target(glow_target(6), wide, 0, EIGHTH / 2, EIGHTH, EIGHTH / 2);
    compose_over(frame);

    struct Case {
        int x, y;
        bool near, wide;
    } cases[] = {
        {10, 10, true, false},
        {118, 10, false, false},
        {10, 118, true, true},
        {118, 118, false, true},
        {40, 100, true, true},
        {90, 30, false, false},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 4> px = read_pixel(c.x, c.y);
        for (int ch = 0; ch < 3; ch++) {
            double expected = frame[ch] + 0.4 * (c.near ? near[ch] : 0) + 0.4 * (c.wide ? wide[ch] : 0);
            expected = std::min(expected, 255.0);
            EXPECT_NEAR(px[ch], expected, 2) << "pixel (" << c.x << ", " << c.y << ") channel " << ch;
        }
    }
}

// Through the whole chain: an evenly lit glow pass reaches both glows whole,
// so the window gains 0.8 of it; a black glow pass leaves every pixel as it
// was.
TEST_F(GlowTest, WholeChainAddsTheGlowPassAndBlackAddsNothing)
{
    const Rgb frame = {40, 60, 80};
    struct Case {
        Rgb glow;
        Rgb expected;
    } cases[] = {
        {{0, 0, 0}, {40, 60, 80}},
        {{100, 50, 0}, {120, 100, 80}},
        {{255, 255, 255}, {244, 255, 255}},
    };
    for (const Case& c : cases) {
        begin_at_window_size();
        glClearColor(c.glow[0] / 255.0f, c.glow[1] / 255.0f, c.glow[2] / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glow_blur();
        compose_over(frame);
        std::vector<uint8_t> window(size_t(GL_TEST_SIZE) * GL_TEST_SIZE * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, GL_TEST_SIZE, GL_TEST_SIZE, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
        bool black = c.glow == Rgb{0, 0, 0};
        int off = 0;
        for (size_t i = 0; i < window.size(); i += 4) {
            for (int ch = 0; ch < 3; ch++) {
                int got = window[i + ch];
                // Black glow must leave the frame bit for bit.
                int tolerance = black ? 0 : 2;
                if (std::abs(got - c.expected[ch]) > tolerance && off++ < 5)
                    ADD_FAILURE() << "glow " << c.glow[0] << "," << c.glow[1] << "," << c.glow[2] << " pixel "
                                  << i / 4 << " channel " << ch << ": " << got << ", expected " << c.expected[ch];
            }
        }
        EXPECT_EQ(off, 0);
    }
}
