/*
 * Renders bright surfaces into a chain of six textures and adds two of them back onto the window.
 * glow_begin sizes the chain and binds targets[0]; glow_blur then passes the image along from each
 * target to the next, spreading along x and y, shrinking it by four, and spreading again;
 * glow_compose reads targets[2] and targets[5]. The targets, the two programs and the size they
 * were made for are shared between the calls, so the order matters: glow_blur relies on the
 * viewport glow_begin has set, and glow_compose on images glow_blur has left.
 */
#include "render/glow.h"

#include <cstdio>
#include <stdexcept>

#include "render/shaders.h"

namespace {

FBO targets[6];                       // see glow_begin for sizes and filters
int made_width = 0, made_height = 0;  // window size the targets were made for
Program horizontal_spread, vertical_spread;

const char* const SPREAD_VERTEX = R"(
varying vec2 tc;
void main(void){
	gl_Position = ftransform();
	tc = gl_MultiTexCoord0.xy;
}
)";

// The largest of the 29 weighted texels along one axis; %s is the offset of
// texel i along that axis.
const char* const SPREAD_FRAGMENT = R"(
#extension GL_ARB_texture_rectangle : enable
uniform sampler2DRect tex;
varying vec2 tc;
void main(void){
	vec4 sum = vec4(0.0);
	int i;
	float w;
	for (i = -14; i < 15; i++) {
		w = 1.0 - abs(float(i) * 0.065);
		sum = max(sum, texture2DRect(tex, tc + %s) * w);
	}
	gl_FragColor = sum;
	gl_FragColor.a = 1.0;
}
)";

// Overwrites both matrices without saving them, so a caller that draws something else afterwards
// has to load its own. The spread shader picks them up through ftransform().
void unit_square_projection()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Draws target `from` through a program into target `to`.
void spread(Program& program, int from, int to, int w, int h)
{
    // `from` and `to` must differ, because reading a texture while drawing into it is undefined.
    // The viewport is not touched here and must already be w by h.
    program.use();
    targets[to].begin_drawing();
    targets[from].bind_texture();
    draw_rect_quad(w, h);
}

}  // namespace

ShaderSources spread_sources(SpreadAxis axis)
{
    const char* offset = axis == SPREAD_ALONG_X ? "vec2(float(i), 0.0)" : "vec2(0.0, float(i))";
    std::string layout = join_shader_lines(SPREAD_FRAGMENT);
    char fragment[1024];
    // The shader text itself is the format string, so a percent sign other than the %s would be
    // taken as a conversion. Text that does not fit in 1024 bytes fails the check below instead of
    // reaching the driver cut short.
    int written = std::snprintf(fragment, sizeof fragment, layout.c_str(), offset);
    NOXA_CHECK(written > 0 && size_t(written) < sizeof fragment);
    return {join_shader_lines(SPREAD_VERTEX), fragment};
}

void FBO::init(int width, int height, bool linear, bool depth_stencil)
{
    std::printf("creating FBO %d x %d\n", width, height);
    // The names are made once, and a later call with another size gives the same names new
    // storage.
    if (m_fbo == 0) {
        glGenFramebuffers(1, &m_fbo);
        glGenTextures(1, &m_texture);
        NOXA_CHECK(m_fbo > 0);
        NOXA_CHECK(m_texture != INVALID_TEXTURE);
    }
    if (depth_stencil && m_depth_stencil == 0)
        glGenRenderbuffers(1, &m_depth_stencil);
    glBindTexture(GL_TEXTURE_RECTANGLE, m_texture);
    // Near a border the spread reads up to 14 texels outside the image; clamping makes those reads
    // return the edge texel.
    glTexParameterf(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameterf(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MAG_FILTER, filter);
    // A null pointer reserves the storage without filling it, so the contents are undefined until
    // something is drawn.
    glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_RECTANGLE, m_texture, 0);
    if (depth_stencil) {
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth_stencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        // One packed renderbuffer serves both attachments, as GL_DEPTH24_STENCIL8 holds both
        // values.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth_stencil);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depth_stencil);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        check_gl_errors();
        return;
    }
    // The window is bound again before either throw, so a failure does not leave the broken target
    // bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status == GL_FRAMEBUFFER_UNSUPPORTED)
        throw std::runtime_error("FBO config unsupported");
    char text[64];
    std::snprintf(text, sizeof text, "Can not create FBO: %x", status);
    throw std::runtime_error(text);
}

void FBO::begin_drawing() const
{
    NOXA_CHECK(m_fbo > 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
}

void FBO::bind_texture() const
{
    NOXA_CHECK(m_texture != INVALID_TEXTURE);
    glBindTexture(GL_TEXTURE_RECTANGLE, m_texture);
}

void draw_rect_quad(int w, int h)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(0, 0, 0);
    glTexCoord2f(0, float(h));
    glVertex3f(0, 1, 0);
    glTexCoord2f(float(w), float(h));
    glVertex3f(1, 1, 0);
    glTexCoord2f(float(w), 0);
    glVertex3f(1, 0, 0);
    glEnd();
}

const FBO& glow_target(int number)
{
    // Callers count from 1 while the array counts from 0, so target 3 is targets[2].
    NOXA_CHECK(number >= 1 && number <= 6);
    return targets[number - 1];
}

void glow_begin()
{
    int w = screen_width, h = screen_height;
    if (w != made_width || h != made_height) {
        targets[0].init(w / 2, h / 2, false, true);
        targets[1].init(w / 2, h / 2, false, false);
        targets[2].init(w / 2, h / 2, true, false);
        targets[3].init(w / 8, h / 8, false, false);
        targets[4].init(w / 8, h / 8, false, false);
        targets[5].init(w / 8, h / 8, true, false);
        // Recorded only after all six succeed; if an init throws, the next call tries again.
        made_width = w;
        made_height = h;
    }
    targets[0].begin_drawing();
    glViewport(0, 0, w / 2, h / 2);
}

void glow_blur()
{
    // The programs are built on the first blur and kept, since they do not depend on the window
    // size.
    if (horizontal_spread.m_id == 0) {
        ShaderSources horizontal = spread_sources(SPREAD_ALONG_X);
        horizontal_spread.load(horizontal.vertex.c_str(), horizontal.fragment.c_str());
        ShaderSources vertical = spread_sources(SPREAD_ALONG_Y);
        vertical_spread.load(vertical.vertex.c_str(), vertical.fragment.c_str());
    }
    int w = screen_width, h = screen_height;
    unit_square_projection();
    glColor4f(1, 1, 1, 1);
    spread(horizontal_spread, 0, 1, w / 2, h / 2);
    spread(vertical_spread, 1, 2, w / 2, h / 2);

    glUseProgram(0);
    // With no program in use, the fixed pipeline shrinks the image. For a width of 1024, 512
    // texels land on 128 pixels; the first pixel's centre samples at 2.0, between texels 1 and 2,
    // and the linear filter of targets[2] averages them.
    glViewport(0, 0, w / 8, h / 8);
    targets[3].begin_drawing();
    targets[2].bind_texture();
    glEnable(GL_TEXTURE_RECTANGLE);
    draw_rect_quad(w / 2, h / 2);
    glDisable(GL_TEXTURE_RECTANGLE);

    // The same 14-texel reach now spans 14 * 8 = 112 window pixels, against 14 * 2 = 28 in the
    // first spread, which gives the wide glow.
    spread(horizontal_spread, 3, 4, w / 8, h / 8);
    spread(vertical_spread, 4, 5, w / 8, h / 8);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
}

void glow_compose()
{
    int w = screen_width, h = screen_height;
    unit_square_projection();
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_RECTANGLE);
    // The frame keeps its full value and gains the glow times alpha: a texel of 200 adds 80.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    targets[2].bind_texture();
    glColor4f(1, 1, 1, 0.4f);
    draw_rect_quad(w / 2, h / 2);
    targets[5].bind_texture();
    glColor4f(1, 1, 1, 0.4f);
    draw_rect_quad(w / 8, h / 8);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_RECTANGLE);
}

void draw_with_glow(int quality, const std::function<void(int glow)>& draw)
{
    if (quality > 0) {
        glow_begin();
        draw(1);
        glow_blur();
    }
    draw(0);
    if (quality > 0)
        glow_compose();
}
