// One 3D frame of the game: camera, world, big-screen text, sky, transparent
// surfaces, smoke, the gun's bolt and the flashlight's cone with stencil
// shadows. Draws what a SceneView holds and nothing else; main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "render/gfx.h"
#include "world/world.h"

// A puff of smoke, drawn as a camera-facing square that grows as it fades.
struct Particle {
    vec3 pos, velocity;
    float r, g, b;
    float alpha;
    double life;                 // 1 at birth, removed below 0
};

// Everything one frame of the 3D view shows. Filled by the game once per
// frame; what the pointers point to belongs to the game.
struct SceneView {
    // The camera: the eye, where it looks, and how. In third person the
    // camera backs away from the eye until the world is in the way.
    vec3 eye = {0, 0, 0};
    Orientation orientation = {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}};
    bool third_person = false;
    bool zoomed = false;         // the narrow field of view

    World* world = nullptr;      // drawn opaque, then transparent
    bool sky = false;            // the skybox around the camera

    // The big screen: its material shows the video's current frame, or the
    // party design while there is none (null). The text floats in front of
    // the screen's middle at screen_pos; empty: no text.
    Material* screen_material = nullptr;
    Texture* video_frame = nullptr;
    std::string screen_text;
    vec3 screen_pos = {0, 0, 0};

    std::vector<Particle> particles;

    // The gun's bolt, drawn while gun_flash > 0, which is also its opacity.
    double gun_flash = 0;
    std::vector<vec3> bolt;

    // The flashlight's beam from beam_pos along beam_orientation.forward.
    // The objects in shadowless (the holder and the lamp itself) cast no
    // shadow into it: they leave the world, in this order, while the beam's
    // shadows are counted, and come back in the reverse order.
    bool beam = false;
    vec3 beam_pos = {0, 0, 0};
    Orientation beam_orientation = {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}};
    // How far the beam reaches; asked in each pass right before the beam is
    // drawn, since measuring it files the game's objects anew.
    std::function<double()> beam_reach;
    float beam_alpha = 0;        // opacity of the beam's light
    std::vector<Object*> shadowless;
};

// Where the big screen's text sits. Its pixels (the font's, y down) move by
// (pen_x, pen_y), which brings to the text's origin the point halfway along
// the widest line and halfway between the tops of the first line and of the
// last line with text; then they are scaled to world units and turned onto
// the screen's wall (text x along world -z, text y down along world -y). The
// origin lies a little in front of the screen's middle `at`, towards the
// hall (+x).
struct ScreenTextPlace {
    vec3 origin;          // world
    Orientation axes;     // right: text x, up: text y (forward unused)
    float scale;          // world units per text pixel
    float pen_x, pen_y;   // text pixels
};
ScreenTextPlace screen_text_place(const Font& font, const char* text, const vec3& at);

// glow 1: the glow pass into the glow target; 0: the normal pass.
void render_scene(const SceneView& view, int glow);
// The camera's vertical field of view in degrees: 45, narrowed to 30 while
// the view is zoomed.
double field_of_view(const SceneView& view);
// The closed cone of the flashlight beam, in world coordinates.
void draw_beam_cone(const vec3& apex, const Orientation& o, double length);
