// Shader texts: the sources laid out as code join into exactly the texts the
// driver has always been given, for every light count, and the programs are
// built from them. The last test needs a display.

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cstdio>
#include <string>
#include <vector>

#include "render/gfx.h"
#include "render/shaders.h"
#include "support/gl_context.h"

namespace {

// The texts the driver has always been given. A lighting template takes the
// light array's size and then the loop's count.
const char* const VERTEX_LIT_REFERENCE =
    "struct Light {\tvec3 pos;\tfloat brightness;\tvec4 diffuse;};uniform Light lights[%d];varying vec4 color;uniform float x;void main(void){\tvec3 vert = gl_Vertex.xyz * (1.0 - x) + gl_MultiTexCoord1.xyz * x;\tvec3 normal = gl_Normal * (1.0 - x) + gl_MultiTexCoord2.xyz * x;\tint i;\tvec3 d;\tfloat dist, NdotL, att;\tvec4 diffuse;\tvec4 v = gl_ModelViewMatrix * vec4(vert, 1.0);\tvec3 n = gl_NormalMatrix * normal;\tgl_Position = gl_ProjectionMatrix * v;\tgl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;\tcolor = gl_LightModel.ambient * gl_FrontMaterial.ambient;\tfor (i = 0; i < %d; i++) {\t\td = lights[i].pos - (v.xyz / v.w);\t\tdist = length(d);\t\tNdotL = max(dot(n, d / dist), 0.2);\t\tdiffuse = gl_FrontMaterial.diffuse * lights[i].diffuse;\t\tatt = 1.0 - dist / (250.0 * lights[i].brightness);\t\tcolor += diffuse * (NdotL * clamp(att, 0.0, 1.0));\t}\tcolor = clamp(color, 0.0, 1.0);}";
// Fragment half of the per-vertex programs. The lighting arrives finished in the varying color, so
// this text has no light count and is compared as it stands.
const char* const TEXTURE_COLOR_REFERENCE =
    "varying vec4 color;uniform sampler2D tex;void main(void){\tgl_FragColor = texture2D(tex, gl_TexCoord[0].xy) * color;}";
// Holds no light count, so one text serves all the per-pixel programs. It hands the view-space
// position and normal to the fragment half, and the varying names v and n must agree in both.
const char* const PIXEL_LIT_VERTEX_REFERENCE =
    "varying vec4 v;varying vec3 n;uniform float x;void main(void){\tvec3 vert = gl_Vertex.xyz * (1.0 - x) + gl_MultiTexCoord1.xyz * x;\tvec3 normal = gl_Normal * (1.0 - x) + gl_MultiTexCoord2.xyz * x;\tv = gl_ModelViewMatrix * vec4(vert, 1.0);\tn = gl_NormalMatrix * normal;\tgl_Position = gl_ProjectionMatrix * v;\tgl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;}";
// Does the same sum as the per-vertex template, but for each fragment. The normal is normalized
// again because interpolating between vertices shortens it. The array size comes before the loop
// count, the order in which with_lights passes them.
const char* const PIXEL_LIT_REFERENCE =
    "struct Light {\tvec3 pos;\tfloat brightness;\tvec4 diffuse;};uniform Light lights[%d];varying vec4 v;varying vec3 n;uniform sampler2D tex;void main(void){\tint i;\tvec3 d;\tfloat dist, NdotL, att;\tvec4 diffuse;\tvec3 normal = normalize(n);\tvec4 color = gl_LightModel.ambient * gl_FrontMaterial.ambient;\tfor (i = 0; i < %d; i++) {\t\td = lights[i].pos - (v.xyz / v.w);\t\tdist = length(d);\t\tNdotL = max(dot(normal, d / dist), 0.2);\t\tdiffuse = gl_FrontMaterial.diffuse * lights[i].diffuse;\t\tatt = 1.0 - dist / (250.0 * lights[i].brightness);\t\tcolor += diffuse * (NdotL * clamp(att, 0.0, 1.0));\t}\tcolor = clamp(color, 0.0, 1.0);\tgl_FragColor = texture2D(tex, gl_TexCoord[0].xy) * color;}";
// A vertex whose normal points away from the light is pushed along the ray from the light, by the
// distance in the first texture coordinate. With the light at the origin, a vertex at (0, 0, -10)
// with normal (0, 0, -1) gives a dot product of 10, so a distance of 100 moves it to (0, 0, -110).
// Vertices facing the light stay put.
const char* const SHADOW_VERTEX_REFERENCE =
    "uniform float x;uniform vec3 light;void main(void){\tvec3 vert = gl_Vertex.xyz * (1.0 - x) + gl_MultiTexCoord1.xyz * x;\tvec3 normal = gl_Normal * (1.0 - x) + gl_MultiTexCoord2.xyz * x;\tvec4 v = gl_ModelViewMatrix * vec4(vert, 1.0);\tvec3 n = gl_NormalMatrix * normal;\tvec3 delta = (v.xyz / v.w) - light;\tif (dot(delta, n) > 0.0) {\t\tv = vec4((v.xyz / v.w) + normalize(delta) * gl_MultiTexCoord0.x, 1.0);\t}\tgl_Position = gl_ProjectionMatrix * v;\tgl_FrontColor = gl_Color;}";
// Passes on the colour that the shadow vertex shader writes to gl_FrontColor.
const char* const FLAT_COLOR_REFERENCE =
    "void main(void){\tgl_FragColor = gl_Color;}";
const char* const SPREAD_VERTEX_REFERENCE =
    "varying vec2 tc;void main(void){\tgl_Position = ftransform();\ttc = gl_MultiTexCoord0.xy;}";
// Takes the brightest of 29 weighted texels instead of their sum, so a lone bright texel fades out
// to both sides. The weight is 1 at the centre and 1 - 14 x 0.065 = 0.09 at the ends. Rectangle
// textures are addressed in texels, so an offset of 1 is one texel. The newline after the
// directive is part of the text.
const char* const SPREAD_ALONG_X_REFERENCE =
    "#extension GL_ARB_texture_rectangle : enable\nuniform sampler2DRect tex;varying vec2 tc;void main(void){\tvec4 sum = vec4(0.0);\tint i;\tfloat w;\tfor (i = -14; i < 15; i++) {\t\tw = 1.0 - abs(float(i) * 0.065);\t\tsum = max(sum, texture2DRect(tex, tc + vec2(float(i), 0.0)) * w);\t}\tgl_FragColor = sum;\tgl_FragColor.a = 1.0;}";
// Differs from the pass along x only in putting the offset in the second coordinate.
const char* const SPREAD_ALONG_Y_REFERENCE =
    "#extension GL_ARB_texture_rectangle : enable\nuniform sampler2DRect tex;varying vec2 tc;void main(void){\tvec4 sum = vec4(0.0);\tint i;\tfloat w;\tfor (i = -14; i < 15; i++) {\t\tw = 1.0 - abs(float(i) * 0.065);\t\tsum = max(sum, texture2DRect(tex, tc + vec2(0.0, float(i))) * w);\t}\tgl_FragColor = sum;\tgl_FragColor.a = 1.0;}";

// A reference lighting template filled in for n lights. GLSL has no empty
// arrays, so with no lights the array keeps one unused slot.
std::string with_lights(const char* reference, size_t n)
{
    char text[2048];
    // For n = 0 this gives lights[1] with i < 0, and for n = 3 lights[3] with i < 3. The casts are
    // needed because %d reads an int, not a size_t.
    int written = std::snprintf(text, sizeof text, reference, n == 0 ? 1 : int(n), int(n));
    // snprintf returns the length the whole text would need, so a result of 2048 or more means it
    // was cut off.
    EXPECT_TRUE(written > 0 && size_t(written) < sizeof text);
    return text;
}

TEST(ShaderSources, LinesJoinWithoutNewlinesExceptAfterDirectives)
{
    struct Case {
        const char* code;
        const char* joined;
    };
    // A line counts as a directive when # is its first character after any tabs, and it then ends
    // in a newline even if the source had none. Other lines lose their newline but keep their
    // tabs, and empty lines vanish. A # later in a line changes nothing, so "int i; // #" is
    // joined straight to the next line.
    const Case cases[] = {
        {"", ""},
        {"\nvoid main(void){\n\tx = 1;\n}\n", "void main(void){\tx = 1;}"},
        {"a;\n\n\t\tb;", "a;\t\tb;"},
        {"#extension E : enable\nuniform float x;\n", "#extension E : enable\nuniform float x;"},
        {"\n\t#define N 2\nint i;\n#version 110\n", "\t#define N 2\nint i;#version 110\n"},
        {"int i; // #\nint j;", "int i; // #int j;"},
        {"#line 1", "#line 1\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(join_shader_lines(c.code), c.joined) << c.code;
}

TEST(ShaderSources, LitProgramsForEveryLightCount)
{
    for (size_t n = 0; n <= MAX_LIGHTS; n++) {
        SCOPED_TRACE(n);
        // The light count belongs to the half that runs the loop: the vertex text when lighting
        // per vertex, the fragment text when lighting per pixel. The other half must stay the same
        // for all counts.
        ShaderSources vertex_lit = program_sources(PROGRAM_VERTEX_LIT, n);
        EXPECT_EQ(vertex_lit.vertex, with_lights(VERTEX_LIT_REFERENCE, n));
        EXPECT_EQ(vertex_lit.fragment, TEXTURE_COLOR_REFERENCE);
        ShaderSources pixel_lit = program_sources(PROGRAM_PIXEL_LIT, n);
        EXPECT_EQ(pixel_lit.vertex, PIXEL_LIT_VERTEX_REFERENCE);
        EXPECT_EQ(pixel_lit.fragment, with_lights(PIXEL_LIT_REFERENCE, n));
    }
    // The loop count and the array size part only at zero lights.
    EXPECT_NE(program_sources(PROGRAM_VERTEX_LIT, 0).vertex.find("uniform Light lights[1];"), std::string::npos);
    EXPECT_NE(program_sources(PROGRAM_PIXEL_LIT, 0).fragment.find("i < 0;"), std::string::npos);
}

TEST(ShaderSources, ShadowAndSpreadPrograms)
{
    struct Case {
        const char* what;
        ShaderSources sources;
        const char* vertex;
        const char* fragment;
    };
    // The second shadow case passes the largest light count and expects the same texts as with 0,
    // since shadow sources don't depend on it.
    const Case cases[] = {
        {"shadow", program_sources(PROGRAM_SHADOW, 0), SHADOW_VERTEX_REFERENCE, FLAT_COLOR_REFERENCE},
        {"shadow, lights ignored", program_sources(PROGRAM_SHADOW, MAX_LIGHTS), SHADOW_VERTEX_REFERENCE,
         FLAT_COLOR_REFERENCE},
        {"spread along x", spread_sources(SPREAD_ALONG_X), SPREAD_VERTEX_REFERENCE, SPREAD_ALONG_X_REFERENCE},
        {"spread along y", spread_sources(SPREAD_ALONG_Y), SPREAD_VERTEX_REFERENCE, SPREAD_ALONG_Y_REFERENCE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.sources.vertex, c.vertex) << c.what;
        EXPECT_EQ(c.sources.fragment, c.fragment) << c.what;
    }
}

// The source GL holds for the shader of one type attached to a program.
std::string attached_source(GLuint program, GLenum type)
{
    // Four slots are more than the vertex and fragment shader looked for here. The 4 in the call
    // keeps GL from writing past the array.
    GLuint shaders[4] = {};
    GLsizei count = 0;
    glGetAttachedShaders(program, 4, &count, shaders);
    for (GLsizei i = 0; i < count; i++) {
        GLint shader_type = 0;
        glGetShaderiv(shaders[i], GL_SHADER_TYPE, &shader_type);
        if (GLenum(shader_type) != type)
            continue;
        GLint length = 0;
        glGetShaderiv(shaders[i], GL_SHADER_SOURCE_LENGTH, &length);
        // GL's length counts the closing null and is 0 when there is no source. The extra zeroed
        // byte keeps the buffer non-empty and terminated in both cases.
        std::vector<char> text(size_t(length) + 1, '\0');
        glGetShaderSource(shaders[i], length + 1, nullptr, text.data());
        // Converting from a char pointer stops at the first null, so the padding doesn't end up in
        // the string and spoil the comparison.
        return text.data();
    }
    // Matches no shader text, so a missing shader fails the comparison with a readable message.
    return "(no shader of this type attached)";
}

TEST(ShaderSources, ProgramsAreBuiltFromThem)
{
    NOXA_REQUIRE_GL();
    begin_rendering(0, 0, {0, 0, 0});   // compiles every program once
    end_rendering();
    struct Case {
        ProgramKind kind;
        size_t lights;
        const Program* program;
    };
    // Shadow has a single program, so it is listed once, and the loop adds a pair for each light
    // count from 0 to MAX_LIGHTS.
    std::vector<Case> cases = {{PROGRAM_SHADOW, 0, &shadow_program}};
    for (size_t n = 0; n <= MAX_LIGHTS; n++) {
        cases.push_back({PROGRAM_VERTEX_LIT, n, &vertex_lit_programs[n]});
        cases.push_back({PROGRAM_PIXEL_LIT, n, &pixel_lit_programs[n]});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " lights " << c.lights);
        // Builds the texts afresh and compares them with what GL holds. This relies on the shaders
        // staying attached after linking, because attached_source finds them through the program.
        ShaderSources sources = program_sources(c.kind, c.lights);
        EXPECT_EQ(attached_source(c.program->m_id, GL_VERTEX_SHADER), sources.vertex);
        EXPECT_EQ(attached_source(c.program->m_id, GL_FRAGMENT_SHADER), sources.fragment);
    }
    EXPECT_NO_THROW(check_gl_errors());
}

}  // namespace
