// The 2D overlay in fixed-function GL: every draw loads its own modelview
// translation, sets its colour and enables what it needs for its own length.

#include "render/draw2d.h"

#include <cmath>

namespace {

// Each draw sets the current matrix and colour through two small helpers, then emits its vertices
// around a local origin, directly or through Texture and Font. begin_overlay has to run first,
// because it sets the pixel projection and leaves the modelview matrix selected for the helpers.
// Blending and texturing are switched on here through GLState scopes that end with the draw, while
// the blend function, colour and line width stay as last set.
const char* const BAR_PICTURE = "bar.png";
const int DISC_SEGMENTS = 32;

void at(double x, double y)
{
    // Starting from identity replaces the previous draw's offset or rotation instead of adding to
    // it.
    glLoadIdentity();
    glTranslatef(float(x), float(y), 0);
}

void color(const Color& c)
{
    // Passing the address of r relies on Color holding r, g, b and a as four consecutive floats.
    glColor4fv(&c.r);
}

}  // namespace

void begin_overlay(int width, int height)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is height and top is 0, which turns y downwards.
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void draw_picture(const char* name, double x, double y, const Color& tint)
{
    Texture* picture = get_texture(name);
    at(x, y);
    color(tint);
    picture->draw();
}

void draw_picture_disc(const char* name, double x, double y, double radius_px, double u_px, double v_px,
                       const Color& tint)
{
    const Texture* picture = get_texture(name);
    double width = picture->m_width, height = picture->m_height;
    GLState state;
    state.enable(GL_BLEND);
    state.enable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    picture->bind();
    at(x, y);
    color(tint);
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < DISC_SEGMENTS; i++) {
        // i is scaled by pi / 16, so 32 steps close the circle: i = 8 spans pi / 2 to 9 pi / 16.
        // The halving is an integer division, so DISC_SEGMENTS has to stay even.
        double a0 = i * M_PI / (DISC_SEGMENTS / 2), a1 = (i + 1) * M_PI / (DISC_SEGMENTS / 2);
        double pts[3][2] = {{0, 0},
                            {radius_px * std::cos(a0), radius_px * std::sin(a0)},
                            {radius_px * std::cos(a1), radius_px * std::sin(a1)}};
        for (auto& q : pts) {
            // With u_px 100, radius 28 and a 256 pixel wide picture, the rightmost point samples
            // (28 + 100) / 256 = 0.5.
            glTexCoord2f(float((q[0] + u_px) / width), float((q[1] + v_px) / height));
            glVertex2f(float(q[0]), float(q[1]));
        }
    }
    glEnd();
}

int picture_width(const char* name)
{
    return get_texture(name)->m_width;
}

int picture_height(const char* name)
{
    return get_texture(name)->m_height;
}

void draw_text(const Font& font, double x, double y, const char* text, const Color& c)
{
    at(x, y);
    color(c);
    font.draw(text);
}

void draw_shadowed_text(const Font& font, double x, double y, const char* text, const Color& c)
{
    // The shadow goes first so that the coloured text covers it; sharing c.a makes both fade
    // together.
    draw_text(font, x + 1, y + 1, text, {0, 0, 0, c.a});
    draw_text(font, x, y, text, c);
}

void draw_bar(double x, double y, double percent, const Color& c)
{
    const Texture* bar = get_texture(BAR_PICTURE);
    at(x, y);
    color(c);
    GLState state;
    state.enable(GL_TEXTURE_2D);
    state.enable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    bar->bind();
    // At 25 percent fill is 64 pixels and u is 0.25, so the picture is uncovered, not squeezed.
    // Nothing clamps percent.
    float fill = float(2.56 * percent), u = float(percent / 100);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(0, 1);
    glVertex2f(0, 32);
    glTexCoord2f(u, 1);
    glVertex2f(fill, 32);
    glTexCoord2f(u, 0);
    glVertex2f(fill, 0);
    // The colour changes between the two quads and holds for the four vertices of the unfilled
    // rest.
    glColor4f(0.5f, 0.5f, 0.5f, 1);
    glTexCoord2f(u, 0);
    glVertex2f(fill, 0);
    glTexCoord2f(u, 1);
    glVertex2f(fill, 32);
    glTexCoord2f(1, 1);
    glVertex2f(256, 32);
    glTexCoord2f(1, 0);
    glVertex2f(256, 0);
    glEnd();
}

void draw_triangle(double x, double y, double angle_rad, const float corners[6], const Color& c)
{
    GLState state;
    state.enable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    at(x, y);
    // Rotating after the translation turns the corners about (x, y): at pi / 2 the corner (10, 0)
    // lands 10 pixels below it.
    glRotatef(float(angle_rad * 180 / M_PI), 0, 0, 1);
    color(c);
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < 3; i++)
        glVertex2f(corners[2 * i], corners[2 * i + 1]);
    glEnd();
}

void draw_rect(double x, double y, double width, double height, const Color& c)
{
    at(x, y);
    color(c);
    GLState state;
    state.enable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(0, float(height));
    glVertex2f(float(width), float(height));
    glVertex2f(float(width), 0);
    glEnd();
}

void draw_line(double x, double y, const float ends[4], float width_px, const Color& c)
{
    at(x, y);
    color(c);
    glLineWidth(width_px);
    glBegin(GL_LINES);
    glVertex2f(ends[0], ends[1]);
    glVertex2f(ends[2], ends[3]);
    glEnd();
}
