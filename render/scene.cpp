/*
 * Draws one frame of the 3D view from a SceneView, as either the normal or the glow pass.
 * render_scene loads the shared assets on its first call, gives the big screen its picture, places
 * the camera, then draws the opaque world, text, sky, transparent world, smoke, bolt and beam in
 * that order. The later stages are tested against the depth the opaque ones left, and the beam
 * also needs the stencil buffer cleared at the start. The camera sits in the projection matrix, so
 * helpers that draw in the world start from an identity modelview matrix.
 */
#include "render/scene.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>

#include "render/gfx.h"

namespace {

// World units between the big screen's surface and its countdown text: far
// beyond the depth buffer's resolution across the hall, too little to see.
const float SCREEN_TEXT_LIFT = 0.5f;

Texture* design_texture = nullptr;
Texture* smoke_texture = nullptr;
Model* skybox = nullptr;

void prepare()
{
    // design_texture doubles as the loaded flag for all three assets, so the loading below runs on
    // the first frame and is skipped once the pointer is set.
    if (design_texture)
        return;
    design_texture = get_texture("design.png");
    smoke_texture = get_texture("smoke.png");
    skybox = get_model("skybox.obj");
    if (Material* m = skybox->get_material("None"))
        m->emission = 0.1;
    if (Material* m = skybox->get_material("None_sky.png"))
        m->emission = 0.5;
}

// The big screen shows the video while one plays, else the party design.
void update_big_screen(const SceneView& view)
{
    Material* m = view.screen_material;
    if (!m)
        return;
    if (view.video_frame) {
        m->texture = view.video_frame;
        m->light_color = view.video_frame->m_color;
    } else {
        m->texture = design_texture;
        m->light_color = design_texture->m_color;
    }
}

void draw_screen_text(const Color& pass, const std::string& screen_text, const vec3& at)
{
    const char* text = screen_text.c_str();
    // The matrix calls below act on the text in reverse order: shift by the pen in text pixels,
    // scale to world units, turn onto the wall, move to the origin.
    const ScreenTextPlace place = screen_text_place(large_font, text, at);
    glColor4fv(&pass.r);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(place.origin.x, place.origin.y, place.origin.z);
    place.axes.gl_mult();
    glScalef(place.scale, place.scale, 1);
    glTranslatef(place.pen_x, place.pen_y, 0);
    large_font.draw(text);
}

void draw_smoke(const Color& pass, const Orientation& o, const std::vector<Particle>& particles, int glow)
{
    GLState state;
    state.enable(GL_BLEND);
    state.enable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    smoke_texture->bind();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBegin(GL_QUADS);
    for (const Particle& p : particles) {
        if (glow)
            glColor4fv(&pass.r);
        else
            glColor4f(p.r, p.g, p.b, float(p.alpha * p.life));
        // Half the square's side: 0 at birth, 10 at life 0.5 and 20 at life 0, so a puff ends up
        // 40 units wide.
        double s = 20 - 20 * p.life;
        vec3 r = o.right * s, u = o.up * s;
        const vec3 corners[4] = {p.pos - r - u, p.pos + r - u, p.pos + r + u, p.pos - r + u};
        const float tc[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; k++) {
            glTexCoord2fv(tc[k]);
            glVertex3fv(&corners[k].x);
        }
    }
    glEnd();
}

void draw_bolt(double gun_flash, const std::vector<vec3>& bolt_points, int glow)
{
    GLState state;
    state.enable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glLineWidth(2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (glow)
        glColor4f(0.2f, 0.2f, 0.4f, float(gun_flash));
    else
        glColor4f(0.5f, 0.6f, 1, float(gun_flash));
    glBegin(GL_LINE_STRIP);
    for (const vec3& p : bolt_points)
        glVertex3fv(&p.x);
    glEnd();
}

// The beam's visible light: the cone's stencil count minus the shadow
// volumes inside it, brightened additively over the whole screen.
void draw_beam(const SceneView& view, GLState& outer)
{
    // The reach is asked before the shadowless objects leave the world, because measuring it files
    // objects anew.
    double length = view.beam_reach();
    Camera beam;
    beam.pos = view.beam_pos;
    beam.orientation = view.beam_orientation;
    beam.update_frustum(0.15, 0.15, length);
    World* world = view.world;
    // An early exit added between here and the loop that puts these objects back would leave them
    // out of the world.
    for (Object* o : view.shadowless)
        o->set_world(nullptr);

    outer.enable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    {
        GLState inner;
        inner.enable(GL_STENCIL_TEST);
        // With culling on, this cone pass counts up where the cone's near side is in front of the
        // scene; the later one counts down where its far side is. Without shadows, a surface
        // inside the cone ends at 1, and one beyond it at 1 - 1 = 0. The up count must come first
        // because GL_DECR stops at 0.
        glStencilFunc(GL_ALWAYS, 0, ~0u);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        draw_beam_cone(view.beam_pos, view.beam_orientation, length);
        world->render(beam, DRAW_SHADOW);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        // Swapping the winding makes culling keep the cone's far side; it must be set back to
        // GL_CCW for whatever is drawn next.
        glFrontFace(GL_CW);
        draw_beam_cone(view.beam_pos, view.beam_orientation, length);
        glFrontFace(GL_CCW);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

        inner.enable(GL_BLEND);
        glStencilFunc(GL_NOTEQUAL, 0, ~0u);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glColor4f(1, 0.9f, 0.7f, view.beam_alpha);
        // This overwrites the camera's projection and does not restore it, so nothing in world
        // coordinates can follow the beam in the same frame.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 1, 0, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glBegin(GL_QUADS);
        glVertex2f(0, 0);
        glVertex2f(1, 0);
        glVertex2f(1, 1);
        glVertex2f(0, 1);
        glEnd();
        for (auto o = view.shadowless.rbegin(); o != view.shadowless.rend(); ++o)
            (*o)->set_world(world);
    }
}

}  // namespace

void draw_beam_cone(const vec3& apex, const Orientation& o, double length)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(1, 1, 1, 1);
    vec3 tip = apex + o.forward * length;
    vec3 rim[33];
    for (int i = 0; i <= 32; i++) {
        // The modulo makes rim[32] exactly equal to rim[0]; the rounding error of a full turn
        // would otherwise leave a crack in the cone and stray stencil counts.
        double a = (i % 32) * M_PI / 16;
        rim[i] = apex + o.to_world({float(0.15 * std::cos(a)), float(0.15 * std::sin(a)), -1}) * length;
    }
    // Each step adds one side triangle and one of the flat far cap, whose centre is tip. Both wind
    // counter-clockwise seen from outside, which draw_beam's culling depends on.
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < 32; i++) {
        glVertex3fv(&apex.x);
        glVertex3fv(&rim[i].x);
        glVertex3fv(&rim[i + 1].x);
        glVertex3fv(&rim[i].x);
        glVertex3fv(&tip.x);
        glVertex3fv(&rim[i + 1].x);
    }
    glEnd();
}

ScreenTextPlace screen_text_place(const Font& font, const char* text, const vec3& at)
{
    // The lines are centred on the screen's middle, so that five of them
    // (the lights reminder) still stay on the screen; trailing empty lines
    // do not count.
    int last_line = 0, line = 0;
    for (const char* p = text; *p; p++) {
        if (*p == '\n')
            line++;
        else
            last_line = line;
    }
    int line_px = int(1.5 * font.m_glyphs['W' - 32].height);   // as Font::draw steps
    ScreenTextPlace place;
    // The text floats a little in front of the screen (the hall lies towards
    // +x): in the screen's own plane it would fight the picture for depth.
    place.origin = {at.x + SCREEN_TEXT_LIFT, at.y, at.z};
    place.axes = {{0, 0, 0}, {0, 0, -1}, {0, -1, 0}};
    place.scale = 0.3f;
    place.pen_x = float(-(font.width(text) / 2));
    // For "A\nB\n\n" last_line is 1; with a line_px of 30 the text moves up by 15. Empty text
    // gives 0.
    place.pen_y = float(-(last_line * line_px) / 2);
    return place;
}

double field_of_view(const SceneView& view)
{
    return view.zoomed ? 30 : 45;
}

void render_scene(const SceneView& view, int glow)
{
    prepare();
    // In the glow pass text and smoke are drawn black, so they cover glow behind them without
    // adding any.
    const Color pass = glow ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1};
    update_big_screen(view);

    GLState outer;
    outer.enable(GL_DEPTH_TEST);
    outer.enable(GL_CULL_FACE);

    World* world = view.world;
    double fov = field_of_view(view);
    Camera camera;
    camera.orientation = view.orientation;
    camera.pos = view.eye;
    if (view.third_person) {
        vec3 d = camera.orientation.to_world({0, 5, 40});
        // The full step is 40 back and 5 up; a hit at t = 0.25 leaves the camera 10 back and 1.25
        // up.
        double t = 1;
        world->raytrace(camera.pos, d, &t, nullptr, nullptr);
        camera.pos = camera.pos + d * t;
    }
    double f = fov * M_PI / 180;
    camera.update_frustum(screen_width * (0.5 * std::tan(f)) / screen_height, 0.5 * std::tan(f), 1500);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fov, double(screen_width) / screen_height, 1, 1500);
    // With the view transform in the projection matrix, gl_ModelViewMatrix yields world
    // coordinates, and the shaders compare those with the light positions.
    camera.orientation.gl_mult_inverse();
    glTranslatef(-camera.pos.x, -camera.pos.y, -camera.pos.z);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    world->render(camera, glow);

    if (!view.screen_text.empty())
        draw_screen_text(pass, view.screen_text, view.screen_pos);

    if (view.sky) {
        // The sky fills what the opaque world left open, but writes no depth, so transparent
        // surfaces farther away than the box are not hidden by it.
        glDepthMask(GL_FALSE);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(camera.pos.x, camera.pos.y, camera.pos.z);
        begin_rendering(0, glow, {0, 0, 0});
        skybox->render(glow | DRAW_EMISSIVE, 0, {0, 0, 0, 1});
        end_rendering();
        glDepthMask(GL_TRUE);
    }

    {
        GLState transparent;
        transparent.enable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        world->render(camera, glow | DRAW_TRANSPARENT);
    }

    // Puffs must not cut holes in each other, and the beam's stencil counts need the scene's own
    // depth unchanged.
    glDepthMask(GL_FALSE);
    draw_smoke(pass, camera.orientation, view.particles, glow);
    if (view.gun_flash > 0)
        draw_bolt(view.gun_flash, view.bolt, glow);
    if (view.beam)
        draw_beam(view, outer);
    // glClear obeys the depth mask, so the next frame's depth clear would do nothing if writes
    // stayed off.
    glDepthMask(GL_TRUE);
}
