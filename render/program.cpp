// GLSL programs, the light slots and the rendering bracket. The sources are
// kept exactly as the game has always carried them: legacy GLSL reading the
// fixed-function matrices, material and light-model ambient.

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "render/gfx.h"
#include "render/shaders.h"

Program vertex_lit_programs[MAX_LIGHTS + 1];
Program pixel_lit_programs[MAX_LIGHTS + 1];
Program shadow_program;
Program* current_program = nullptr;

namespace {

// The light slots of both lit programs; %d is the array size.
const char* const LIGHT_SLOTS = R"(
struct Light {
	vec3 pos;
	float brightness;
	vec4 diffuse;
};
uniform Light lights[%d];
)";

// Adds every light's diffuse part to color and clamps the sum; %d is the
// loop count, %s the name of the normal. A light fades out linearly to 250 x
// its brightness, and faces turned away from it still get a fifth.
const char* const LIGHT_LOOP = R"(
	for (i = 0; i < %d; i++) {
		d = lights[i].pos - (v.xyz / v.w);
		dist = length(d);
		NdotL = max(dot(%s, d / dist), 0.2);
		diffuse = gl_FrontMaterial.diffuse * lights[i].diffuse;
		att = 1.0 - dist / (250.0 * lights[i].brightness);
		color += diffuse * (NdotL * clamp(att, 0.0, 1.0));
	}
	color = clamp(color, 0.0, 1.0);
)";

// Per-vertex lighting around the light loop. Every vertex shader blends
// position and normal between the current key frame and the next (texture
// coordinate sets 1 and 2) by x. The normal n is left unnormalised.
const char* const VERTEX_LIT_BEFORE_LOOP = R"(
varying vec4 color;
uniform float x;
void main(void){
	vec3 vert = gl_Vertex.xyz * (1.0 - x) + gl_MultiTexCoord1.xyz * x;
	vec3 normal = gl_Normal * (1.0 - x) + gl_MultiTexCoord2.xyz * x;
	int i;
	vec3 d;
	float dist, NdotL, att;
	vec4 diffuse;
	vec4 v = gl_ModelViewMatrix * vec4(vert, 1.0);
	vec3 n = gl_NormalMatrix * normal;
	gl_Position = gl_ProjectionMatrix * v;
	gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
	color = gl_LightModel.ambient * gl_FrontMaterial.ambient;
)";
const char* const VERTEX_LIT_AFTER_LOOP = R"(
}
)";

// "tex" is never set and so reads texture unit 0.
const char* const TEXTURE_COLOR_FRAGMENT = R"(
varying vec4 color;
uniform sampler2D tex;
void main(void){
	gl_FragColor = texture2D(tex, gl_TexCoord[0].xy) * color;
}
)";

const char* const PIXEL_LIT_VERTEX = R"(
varying vec4 v;
varying vec3 n;
uniform float x;
void main(void){
	vec3 vert = gl_Vertex.xyz * (1.0 - x) + gl_MultiTexCoord1.xyz * x;
	vec3 normal = gl_Normal * (1.0 - x) + gl_MultiTexCoord2.xyz * x;
	v = gl_ModelViewMatrix * vec4(vert, 1.0);
	n = gl_NormalMatrix * normal;
	gl_Position = gl_ProjectionMatrix * v;
	gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
}
)";

// Per-pixel lighting around the light loop, with the interpolated normal
// normalised again.
const char* const PIXEL_LIT_BEFORE_LOOP = R"(
varying vec4 v;
varying vec3 n;
uniform sampler2D tex;
void main(void){
	int i;
	vec3 d;
	float dist, NdotL, att;
	vec4 diffuse;
	vec3 normal = normalize(n);
	vec4 color = gl_LightModel.ambient * gl_FrontMaterial.ambient;
)";
const char* const PIXEL_LIT_AFTER_LOOP = R"(
	gl_FragColor = texture2D(tex, gl_TexCoord[0].xy) * color;
}
)";

// Moves vertices facing away from the light along the light direction by
// their first texture coordinate (0 or 1500 world units).
const char* const SHADOW_VERTEX = R"(
uniform float x;
uniform vec3 light;
void main(void){
	vec3 vert = gl_Vertex.xyz * (1.0 - x) + gl_MultiTexCoord1.xyz * x;
	vec3 normal = gl_Normal * (1.0 - x) + gl_MultiTexCoord2.xyz * x;
	vec4 v = gl_ModelViewMatrix * vec4(vert, 1.0);
	vec3 n = gl_NormalMatrix * normal;
	vec3 delta = (v.xyz / v.w) - light;
	if (dot(delta, n) > 0.0) {
		v = vec4((v.xyz / v.w) + normalize(delta) * gl_MultiTexCoord0.x, 1.0);
	}
	gl_Position = gl_ProjectionMatrix * v;
	gl_FrontColor = gl_Color;
}
)";

const char* const FLAT_COLOR_FRAGMENT = R"(
void main(void){
	gl_FragColor = gl_Color;
}
)";

// A lit source for n lights around the shared light loop. GLSL has no empty
// arrays, so the 0-light programs keep one unused slot and run the loop zero
// times.
std::string lit_source(const char* before_loop, const char* after_loop, const char* normal, size_t n)
{
    std::string layout = join_shader_lines((std::string(LIGHT_SLOTS) + before_loop + LIGHT_LOOP + after_loop).c_str());
    char buf[2048];
    int array_size = n == 0 ? 1 : int(n);
    int written = snprintf(buf, sizeof buf, layout.c_str(), array_size, int(n), normal);
    NOXA_CHECK(written > 0 && size_t(written) < sizeof buf);
    return buf;
}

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

void load_programs()
{
    for (size_t n = 0; n <= MAX_LIGHTS; n++) {
        ShaderSources vertex_lit = program_sources(PROGRAM_VERTEX_LIT, n);
        vertex_lit_programs[n].load(vertex_lit.vertex.c_str(), vertex_lit.fragment.c_str());
        ShaderSources pixel_lit = program_sources(PROGRAM_PIXEL_LIT, n);
        pixel_lit_programs[n].load(pixel_lit.vertex.c_str(), pixel_lit.fragment.c_str());
    }
    ShaderSources shadow = program_sources(PROGRAM_SHADOW, 0);
    shadow_program.load(shadow.vertex.c_str(), shadow.fragment.c_str());
}

}  // namespace

std::string join_shader_lines(const char* code)
{
    std::string text;
    const char* line = code;
    for (;;) {
        const char* end = std::strchr(line, '\n');
        size_t length = end ? size_t(end - line) : std::strlen(line);
        text.append(line, length);
        size_t first = std::strspn(line, " \t");
        if (first < length && line[first] == '#')
            text += '\n';
        if (!end)
            return text;
        line = end + 1;
    }
}

ShaderSources program_sources(ProgramKind kind, size_t lights)
{
    NOXA_CHECK(lights <= MAX_LIGHTS);
    switch (kind) {
    case PROGRAM_VERTEX_LIT:
        return {lit_source(VERTEX_LIT_BEFORE_LOOP, VERTEX_LIT_AFTER_LOOP, "n", lights),
                join_shader_lines(TEXTURE_COLOR_FRAGMENT)};
    case PROGRAM_PIXEL_LIT:
        return {join_shader_lines(PIXEL_LIT_VERTEX),
                lit_source(PIXEL_LIT_BEFORE_LOOP, PIXEL_LIT_AFTER_LOOP, "normal", lights)};
    case PROGRAM_SHADOW:
        break;
    }
    return {join_shader_lines(SHADOW_VERTEX), join_shader_lines(FLAT_COLOR_FRAGMENT)};
}

void Program::load(const char* vertex_source, const char* fragment_source)
{
    m_uniforms.clear();
    m_x = -1;
    m_x_known = false;
    for (LightSlot& slot : m_lights)
        slot = LightSlot();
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

void Program::set_x(float x)
{
    if (m_x == -1)
        m_x = uniform("x");
    if (m_x_known && m_x_value == x)
        return;
    glUniform1f(m_x, x);
    m_x_known = true;
    m_x_value = x;
}

void Program::set_light(int n, const vec3& pos, const Color& diffuse, float brightness)
{
    LightSlot& slot = m_lights[n];
    if (slot.pos == -1) {
        char name[64];
        snprintf(name, sizeof name, "lights[%d].pos", n);
        slot.pos = uniform(name);
        snprintf(name, sizeof name, "lights[%d].diffuse", n);
        slot.diffuse = uniform(name);
        snprintf(name, sizeof name, "lights[%d].brightness", n);
        slot.brightness = uniform(name);
    }
    bool same_pos = slot.known && slot.pos_value.x == pos.x && slot.pos_value.y == pos.y && slot.pos_value.z == pos.z;
    bool same_diffuse = slot.known && std::memcmp(&slot.diffuse_value, &diffuse, sizeof diffuse) == 0;
    if (!same_pos)
        glUniform3fv(slot.pos, 1, &pos.x);
    if (!same_diffuse)
        glUniform4fv(slot.diffuse, 1, &diffuse.r);
    if (!slot.known || slot.brightness_value != brightness)
        glUniform1f(slot.brightness, brightness);
    slot.known = true;
    slot.pos_value = pos;
    slot.diffuse_value = diffuse;
    slot.brightness_value = brightness;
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
    forget_draw_state();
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
    forget_draw_state();
}

void set_light(int n, const vec3& pos, const Color& diffuse, double brightness)
{
    NOXA_CHECK(n >= 0 && n < (int) MAX_LIGHTS);
    NOXA_CHECK(brightness > 0);
    NOXA_CHECK(current_program != nullptr);
    current_program->set_light(n, pos, diffuse, float(brightness));
}
