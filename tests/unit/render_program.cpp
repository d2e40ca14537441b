// Shader programs: the 43 programs, program choice by lights, pass and
// quality, the uniform cache, and the lighting they compute, read back as
// pixels of a red 40 x 40 panel facing the camera. Needs a display.

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "render/gfx.h"
#include "render_support.h"
#include "support/capture.h"
#include "support/gl_context.h"
#include "support/test_pack.h"

namespace {

// Binary mode keeps the bytes as stored. A file that can't be opened gives an empty string here,
// so the trouble first shows where the text is used.
std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(NOXA_TEST_FIXTURES) + "/render/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProgramTest : public testing::Test {
protected:
    // The GL check comes first because registering textures and compiling programs both need a
    // context. When it skips the test, nothing after it runs, and TearDown has to allow for that.
    void SetUp() override
    {
        NOXA_REQUIRE_GL();
        register_model_textures();
        m_saved_quality = quality;
        begin_rendering(0, 0, {0, 0, 0});   // compiles every program once
        end_rendering();
    }
    void TearDown() override
    {
        // A skipped test never saved the quality, so going on would write the initial 0 over the
        // global setting and query GL without a context.
        if (IsSkipped())
            return;
        quality = m_saved_quality;
        // Each begin_rendering in a test needs its end_rendering. A pass left open shows up here
        // as a program that is still current.
        EXPECT_EQ(current_program, nullptr);
        EXPECT_NO_THROW(check_gl_errors());
    }

    int m_saved_quality = 0;
};

TEST_F(ProgramTest, AllProgramsAreBuilt)
{
    // The bound is inclusive because zero lights has its own program. Counts 0 to 20 give 21
    // programs of each lighting kind, and the shadow program makes 43.
    for (size_t n = 0; n <= MAX_LIGHTS; n++) {
        EXPECT_GT(vertex_lit_programs[n].m_id, 0u) << n;
        EXPECT_GT(pixel_lit_programs[n].m_id, 0u) << n;
    }
    EXPECT_GT(shadow_program.m_id, 0u);
}

TEST_F(ProgramTest, ChoiceByLightsPassAndQuality)
{
    struct Case {
        int quality;
        size_t lights;
        int flags;
        const Program* expected;
    };
    // The shadow flag wins over light count, quality and the glow flag. Without it, per-pixel
    // lighting needs quality 2 and no glow: 7 lights at quality 1 take the per-vertex program, at
    // quality 2 the per-pixel one.
    const Case cases[] = {
        {0, 0, 0, &vertex_lit_programs[0]},
        {1, 7, DRAW_TRANSPARENT, &vertex_lit_programs[7]},
        {2, 7, DRAW_TRANSPARENT, &pixel_lit_programs[7]},
        {2, 20, 0, &pixel_lit_programs[20]},
        {2, 3, DRAW_GLOW, &vertex_lit_programs[3]},   // the glow pass never lights per pixel
        {2, 20, DRAW_SHADOW, &shadow_program},
        {0, 0, DRAW_SHADOW | DRAW_GLOW, &shadow_program},
    };
    for (const Case& c : cases) {
        quality = c.quality;
        begin_rendering(c.lights, c.flags, {1, 2, 3});
        EXPECT_EQ(current_program, c.expected) << "quality " << c.quality << " lights " << c.lights << " flags "
                                               << c.flags;
        // The engine's pointer and GL's own state are separate, so both are compared. After
        // end_rendering GL must be back at program 0.
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        EXPECT_EQ(GLuint(program), c.expected->m_id);
        end_rendering();
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        EXPECT_EQ(program, 0);
    }
}

TEST_F(ProgramTest, ShadowPassSetsTheLightPosition)
{
    // In a shadow pass the third argument is the light's position. The values differ in sign and
    // size, so swapped or dropped components would show.
    begin_rendering(20, DRAW_SHADOW, {1, -2, 3.5f});
    float light[3] = {};
    glGetUniformfv(shadow_program.m_id, shadow_program.uniform("light"), light);
    end_rendering();
    EXPECT_FLOAT_EQ(light[0], 1);
    EXPECT_FLOAT_EQ(light[1], -2);
    EXPECT_FLOAT_EQ(light[2], 3.5f);
}

TEST_F(ProgramTest, UniformCacheAndMissingNames)
{
    Program& program = vertex_lit_programs[2];
    // Earlier passes may have filled the cache. Emptying it makes the next lookup go to GL.
    program.m_uniforms.clear();
    GLint location = program.uniform("lights[1].brightness");
    EXPECT_EQ(location, glGetUniformLocation(program.m_id, "lights[1].brightness"));
    // A planted location comes back: the second call asks the cache, not GL.
    program.m_uniforms["lights[1].brightness"] = 4321;
    EXPECT_EQ(program.uniform("lights[1].brightness"), 4321);
    // The programs are globals shared with later tests, which would otherwise be handed location
    // 4321.
    program.m_uniforms.clear();

    struct Case {
        Program* program;
        const char* name;
    };
    // A name can be missing in several ways: an index past the array, a sampler that the shadow
    // shaders don't declare, or a name found in no shader. GL reports -1 for these, and uniform
    // has to turn that into an exception.
    const Case missing[] = {
        {&vertex_lit_programs[0], "lights[0].pos"},   // the 0-light program drops its unused slot
        {&vertex_lit_programs[2], "lights[2].pos"},
        {&shadow_program, "tex"},
        {&pixel_lit_programs[1], "nothing"},
    };
    for (const Case& c : missing) {
        try {
            c.program->uniform(c.name);
            ADD_FAILURE() << c.name << " found";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Uniform not found: ") + c.name);
        }
    }
}

// Light slots and the morph weight are sent only when they change, per
// program: each program keeps what it was given while others are used.
TEST_F(ProgramTest, LightSlotsAndMorphWeightReachEachProgram)
{
    // Reads go by program id, so a program can be inspected while another one is current.
    auto light_pos = [](Program& p, int n) {
        float v[3] = {};
        char name[64];
        std::snprintf(name, sizeof name, "lights[%d].pos", n);
        glGetUniformfv(p.m_id, p.uniform(name), v);
        return std::array<float, 3>{v[0], v[1], v[2]};
    };
    auto weight = [](Program& p) {
        // No test sends -1, so a read that delivers nothing can't pass for a weight of 0 or 0.25.
        float x = -1;
        glGetUniformfv(p.m_id, p.uniform("x"), &x);
        return x;
    };
    quality = 0;
    Program& two = vertex_lit_programs[2];
    Program& three = vertex_lit_programs[3];
    const Color white = {1, 1, 1, 1};
    // The first pass gives slot 1 and the weight to the two-light program, the second gives the
    // same values to the three-light one. If one record of sent values served both programs, the
    // second pass would send nothing and the three-light program would keep its old values.
    begin_rendering(2, 0, {0, 0, 0});
    set_light(1, {1, 2, 3}, white, 1);
    two.set_x(0.25f);
    end_rendering();
    begin_rendering(3, 0, {0, 0, 0});
    set_light(1, {1, 2, 3}, white, 1);   // the same values, but not yet in this program
    three.set_x(0.25f);
    end_rendering();
    begin_rendering(2, 0, {0, 0, 0});
    set_light(1, {1, 2, 3}, white, 1);
    EXPECT_EQ(light_pos(two, 1), (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(light_pos(three, 1), (std::array<float, 3>{1, 2, 3}));
    // A change within the running pass must get through as well, although this slot was set just
    // before.
    set_light(1, {7, 8, 9}, white, 2);
    EXPECT_EQ(light_pos(two, 1), (std::array<float, 3>{7, 8, 9}));
    EXPECT_FLOAT_EQ(weight(two), 0.25f);
    EXPECT_FLOAT_EQ(weight(three), 0.25f);
    end_rendering();

    // Puts the morph weight of both shared programs back to 0 for later tests, each inside a pass
    // that makes that program current.
    begin_rendering(2, 0, {0, 0, 0});
    two.set_x(0);
    end_rendering();
    begin_rendering(3, 0, {0, 0, 0});
    three.set_x(0);
    end_rendering();
}

TEST_F(ProgramTest, BrokenSourceFailsToLinkWithItsLog)
{
    Program program;
    CapturedStdout captured;
    std::string error;
    try {
        // Only the vertex source is faulty. The exception carries a fixed message, while the
        // driver's log goes to standard output, hence the capture around the call.
        program.load("void main(void){ gl_Position = undefined_thing; }", "void main(void){}");
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    std::string out = captured.text();
    EXPECT_EQ(error, "Loading OpenGL program failed");
    EXPECT_NE(out.find("---- SHADER LOG ----\n"), std::string::npos);
    EXPECT_NE(out.find("----------------\n"), std::string::npos);
}

TEST_F(ProgramTest, OutOfRangeCountsAreProgrammingErrors)
{
    // A death test runs its statement in a child process, so the failed assertion leaves this
    // process without an open pass. The expected text is a regular expression, which is why the
    // parentheses below are escaped.
    EXPECT_DEATH(begin_rendering(MAX_LIGHTS + 1, 0, {0, 0, 0}), "numlights <= MAX_LIGHTS");
    // Both set_light checks need an open pass. With the full light count in use, slot MAX_LIGHTS
    // is exactly one too far.
    begin_rendering(MAX_LIGHTS, 0, {0, 0, 0});
    EXPECT_DEATH(set_light(int(MAX_LIGHTS), {0, 0, 0}, {1, 1, 1, 1}, 1), "n < \\(int\\) MAX_LIGHTS");
    EXPECT_DEATH(set_light(0, {0, 0, 0}, {1, 1, 1, 1}, 0), "brightness > 0");
    end_rendering();
}

// ---- lighting, measured on the red panel ----

class LightingTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // A skip inside the base SetUp returns from that function alone, so it has to be tested
        // again before GL is used.
        if (IsSkipped())
            return;
        // The pack has to stay open while the model and its material file are loaded, and is
        // closed right after.
        open_test_pack({{"panel.obj", fixture("panel.obj")}, {"panel.mtl", fixture("panel.mtl")}});
        {
            CapturedStdout quiet;
            m_panel.load("panel.obj", 1, 1, 1, false);
            retain_materials(m_panel.m_materials);
        }
        close_pack();
        glViewport(0, 0, GL_TEST_SIZE, GL_TEST_SIZE);
        // The eye is 100 in front of the panel and the modelview matrix is identity, so light
        // positions are plain world coordinates. At 45 degrees the view reaches about 41 units
        // from the centre and the panel 20, which leaves the centre pixel well inside it.
        look_at({0, 0, 100}, {0, 0, 0});
    }

    // Red of the panel's centre pixel lit by n equal lights at pos.
    int centre_red(size_t n, const vec3& pos, float diffuse, double brightness, const Color& ambient = {0, 0, 0, 1})
    {
        // Several cases draw in one test, so colour and depth left by the previous one must go
        // before the panel is drawn at the same depth again.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        begin_rendering(n, 0, {0, 0, 0});
        for (size_t i = 0; i < n; i++)
            set_light(int(i), pos, {diffuse, diffuse, diffuse, 1}, brightness);
        m_panel.render(0, 0, ambient);
        end_rendering();
        return read_pixel(64, 64)[0];
    }

    Model m_panel;
};

TEST_F(LightingTest, LightCountsDistancesAndAmbient)
{
    quality = 2;
    struct Case {
        const char* what;
        size_t lights;
        vec3 pos;
        float diffuse;
        double brightness;
        Color ambient;
        int red;
    };
    // Red is 255 x diffuse x facing x (1 - distance / (250 x brightness)), summed over the lights.
    // At 50 away that is 0.8, so 204. Behind the panel the facing term stops at 0.2, giving 0.16
    // and 41. Nineteen lights of 0.05 add up to 0.76, so 194.
    const Case cases[] = {
        {"no light: ambient times material", 0, {0, 0, 50}, 1, 1, {0.5f, 0.5f, 0.5f, 1}, 128},
        {"one light 50 away", 1, {0, 0, 50}, 1, 1, {0, 0, 0, 1}, 204},
        {"at 125 half of it", 1, {0, 0, 125}, 1, 1, {0, 0, 0, 1}, 128},
        {"at 250 nothing", 1, {0, 0, 250}, 1, 1, {0, 0, 0, 1}, 0},
        {"brightness 2 reaches 500", 1, {0, 0, 250}, 1, 2, {0, 0, 0, 1}, 128},
        {"behind the panel: 20 percent", 1, {0, 0, -50}, 1, 1, {0, 0, 0, 1}, 41},
        {"19 dim lights", 19, {0, 0, 50}, 0.05f, 1, {0, 0, 0, 1}, 194},
        {"20 dim lights", 20, {0, 0, 50}, 0.05f, 1, {0, 0, 0, 1}, 204},
        {"sum clamps at 1", 20, {0, 0, 50}, 1, 1, {0, 0, 0, 1}, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A tolerance of 3 absorbs rounding, yet still tells 19 lights from 20, whose results are
        // 10 apart.
        EXPECT_NEAR(centre_red(c.lights, c.pos, c.diffuse, c.brightness, c.ambient), c.red, 3);
    }
}

TEST_F(LightingTest, PerVertexBelowQualityTwoPerPixelAtTwo)
{
    // A light 10 above the centre reaching 50: the corners get 0.4 x 1/3,
    // the centre 0.8. Per-vertex lighting only sees the corners.
    struct Case {
        int quality;
        int red;
    };
    // Brightness 0.2 gives the reach of 250 x 0.2 = 50. A corner is 20 across, 20 up and 10 back
    // from the light, so 30 away: 1 - 30/50 = 0.4, and the facing term is 10/30. That makes 0.133
    // x 255 = 34, against 0.8 x 255 = 204 at the centre.
    const Case cases[] = {{0, 34}, {1, 34}, {2, 204}};
    for (const Case& c : cases) {
        quality = c.quality;
        EXPECT_NEAR(centre_red(1, {0, 0, 10}, 1, 0.2), c.red, 4) << "quality " << c.quality;
    }
}

}  // namespace
