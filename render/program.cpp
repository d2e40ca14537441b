// GLSL programs, the light slots and the rendering bracket. The sources are
// kept exactly as the game has always carried them: legacy GLSL reading the
// fixed-function matrices, material and light-model ambient.

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "render/gfx.h"

Program vertex_lit_programs[MAX_LIGHTS + 1];
Program pixel_lit_programs[MAX_LIGHTS + 1];
Program shadow_program;
Program* current_program = nullptr;

namespace {

// Per-vertex lighting; formatted with (array size, loop count).
const char* const VERTEX_LIT_TEMPLATE =
    "struct Light {\tvec3 pos;\tfloat brightness;\tvec4 diffuse;};uniform Light lights[%d];varying vec4 color;uniform float x;void main(void){\tvec3 vert = gl_Vertex.xyz * (1.0 - x) + gl_MultiTexCoord1.xyz * x;\tvec3 normal = gl_Normal * (1.0 - x) + gl_MultiTexCoord2.xyz * x;\tint i;\tvec3 d;\tfloat dist, NdotL, att;\tvec4 diffuse;\tvec4 v = gl_ModelViewMatrix * vec4(vert, 1.0);\tvec3 n = gl_NormalMatrix * normal;\tgl_Position = gl_ProjectionMatrix * v;\tgl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;\tcolor = gl_LightModel.ambient * gl_FrontMaterial.ambient;\tfor (i = 0; i < %d; i++) {\t\td = lights[i].pos - (v.xyz / v.w);\t\tdist = length(d);\t\tNdotL = max(dot(n, d / dist), 0.2);\t\tdiffuse = gl_FrontMaterial.diffuse * lights[i].diffuse;\t\tatt = 1.0 - dist / (250.0 * lights[i].brightness);\t\tcolor += diffuse * (NdotL * clamp(att, 0.0, 1.0));\t}\tcolor = clamp(color, 0.0, 1.0);}";

const char* const TEXTURE_COLOR_FRAGMENT =
    "varying vec4 color;uniform sampler2D tex;void main(void){\tgl_FragColor = texture2D(tex, gl_TexCoord[0].xy) * color;}";

const char* const PIXEL_LIT_VERTEX =
    "varying vec4 v;varying vec3 n;uniform float x;void main(void){\tvec3 vert = gl_Vertex.xyz * (1.0 - x) + gl_MultiTexCoord1.xyz * x;\tvec3 normal = gl_Normal * (1.0 - x) + gl_MultiTexCoord2.xyz * x;\tv = gl_ModelViewMatrix * vec4(vert, 1.0);\tn = gl_NormalMatrix * normal;\tgl_Position = gl_ProjectionMatrix * v;\tgl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;}";

// Per-pixel lighting; formatted with (array size, loop count).
const char* const PIXEL_LIT_TEMPLATE =
    "struct Light {\tvec3 pos;\tfloat brightness;\tvec4 diffuse;};uniform Light lights[%d];varying vec4 v;varying vec3 n;uniform sampler2D tex;void main(void){\tint i;\tvec3 d;\tfloat dist, NdotL, att;\tvec4 diffuse;\tvec3 normal = normalize(n);\tvec4 color = gl_LightModel.ambient * gl_FrontMaterial.ambient;\tfor (i = 0; i < %d; i++) {\t\td = lights[i].pos - (v.xyz / v.w);\t\tdist = length(d);\t\tNdotL = max(dot(normal, d / dist), 0.2);\t\tdiffuse = gl_FrontMaterial.diffuse * lights[i].diffuse;\t\tatt = 1.0 - dist / (250.0 * lights[i].brightness);\t\tcolor += diffuse * (NdotL * clamp(att, 0.0, 1.0));\t}\tcolor = clamp(color, 0.0, 1.0);\tgl_FragColor = texture2D(tex, gl_TexCoord[0].xy) * color;}";

// Moves vertices facing away from the light along the light direction by
// their first texture coordinate (0 or 1500 world units).
const char* const SHADOW_VERTEX =
    "uniform float x;uniform vec3 light;void main(void){\tvec3 vert = gl_Vertex.xyz * (1.0 - x) + gl_MultiTexCoord1.xyz * x;\tvec3 normal = gl_Normal * (1.0 - x) + gl_MultiTexCoord2.xyz * x;\tvec4 v = gl_ModelViewMatrix * vec4(vert, 1.0);\tvec3 n = gl_NormalMatrix * normal;\tvec3 delta = (v.xyz / v.w) - light;\tif (dot(delta, n) > 0.0) {\t\tv = vec4((v.xyz / v.w) + normalize(delta) * gl_MultiTexCoord0.x, 1.0);\t}\tgl_Position = gl_ProjectionMatrix * v;\tgl_FrontColor = gl_Color;}";

const char* const FLAT_COLOR_FRAGMENT =
    "void main(void){\tgl_FragColor = gl_Color;}";

// Prints a shader's or a program's info log when it says anything.
void print_log(GLuint id, bool is_program)
{
    GLint length = 0;
    if (is_program)
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(id, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0)
        return;
    std::vector<char> log(size_t(length) + 1, '\0');
    if (is_program)
        glGetProgramInfoLog(id, length, nullptr, log.data());
    else
        glGetShaderInfoLog(id, length, nullptr, log.data());
    if (log[0])
        printf("---- SHADER LOG ----\n%s----------------\n", log.data());
}

GLuint compile_shader(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    print_log(shader, false);
    return shader;
}

// Fills a lighting template for n lights. GLSL has no empty arrays, so the
// 0-light programs keep one unused slot and run the loop zero times.
std::string light_source(const char* source_template, size_t n)
{
    char buf[2048];
    int array_size = n == 0 ? 1 : int(n);
    int written = snprintf(buf, sizeof buf, source_template, array_size, int(n));
    NOXA_CHECK(written > 0 && size_t(written) < sizeof buf);
    return buf;
}

void load_programs()
{
    for (size_t n = 0; n <= MAX_LIGHTS; n++) {
        vertex_lit_programs[n].load(light_source(VERTEX_LIT_TEMPLATE, n).c_str(), TEXTURE_COLOR_FRAGMENT);
        pixel_lit_programs[n].load(PIXEL_LIT_VERTEX, light_source(PIXEL_LIT_TEMPLATE, n).c_str());
    }
    shadow_program.load(SHADOW_VERTEX, FLAT_COLOR_FRAGMENT);
}

}  // namespace

void Program::load(const char* vertex_source, const char* fragment_source)
{
    m_uniforms.clear();
    GLuint vertex_shader = compile_shader(GL_VERTEX_SHADER, vertex_source);
    GLuint fragment_shader = compile_shader(GL_FRAGMENT_SHADER, fragment_source);
    if (m_id == 0) {
        m_id = glCreateProgram();
        NOXA_CHECK(m_id > 0);
    }
    glAttachShader(m_id, vertex_shader);
    glAttachShader(m_id, fragment_shader);
    glLinkProgram(m_id);
    print_log(m_id, true);
    GLint linked = GL_FALSE;
    glGetProgramiv(m_id, GL_LINK_STATUS, &linked);
    if (!linked)
        throw std::runtime_error("Loading OpenGL program failed");
    glUseProgram(m_id);
    glUseProgram(0);
}

void Program::use() const
{
    NOXA_CHECK(m_id > 0);
    glUseProgram(m_id);
}

GLint Program::uniform(const char* name)
{
    NOXA_CHECK(m_id > 0);
    auto it = m_uniforms.find(name);
    if (it != m_uniforms.end())
        return it->second;
    GLint location = glGetUniformLocation(m_id, name);
    if (location == -1)
        throw std::runtime_error(std::string("Uniform not found: ") + name);
    m_uniforms[name] = location;
    return location;
}

void begin_rendering(size_t numlights, int flags, const vec3& light)
{
    if (shadow_program.m_id == 0)
        load_programs();
    NOXA_CHECK(numlights <= MAX_LIGHTS);

    if (flags & DRAW_SHADOW) {
        current_program = &shadow_program;
        current_program->use();
        glUniform3fv(current_program->uniform("light"), 1, &light.x);
    } else {
        if (quality < 2 || (flags & DRAW_GLOW))
            current_program = &vertex_lit_programs[numlights];
        else
            current_program = &pixel_lit_programs[numlights];
        current_program->use();
    }

    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void end_rendering()
{
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glClientActiveTexture(GL_TEXTURE0);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    current_program = nullptr;
}

void set_light(int n, const vec3& pos, const Color& diffuse, double brightness)
{
    NOXA_CHECK(n >= 0 && n < (int) MAX_LIGHTS);
    NOXA_CHECK(brightness > 0);
    NOXA_CHECK(current_program != nullptr);
    char name[64];
    snprintf(name, sizeof name, "lights[%d].pos", n);
    glUniform3fv(current_program->uniform(name), 1, &pos.x);
    snprintf(name, sizeof name, "lights[%d].diffuse", n);
    glUniform4fv(current_program->uniform(name), 1, &diffuse.r);
    snprintf(name, sizeof name, "lights[%d].brightness", n);
    glUniform1f(current_program->uniform(name), float(brightness));
}
