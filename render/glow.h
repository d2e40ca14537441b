// Render targets and the glow effect: the scene's emissive surfaces drawn at
// half size, spread by two separable max-filters at 1/2 and 1/8 of the
// window, and added onto the finished frame at 40 %.
//
// Frame order: glow_begin(), glow-pass scene, glow_blur(), normal scene,
// glow_compose(), 2D overlay. Main thread only.
#pragma once

#include <functional>

#include "render/gfx.h"

// A framebuffer with one rectangle colour texture and, optionally, a
// combined depth and stencil buffer. GL names are never released.
class FBO {
public:
    // Creates (first time) or resizes the target. Throws "FBO config
    // unsupported" or "Can not create FBO: %x".
    void init(int width, int height, bool linear, bool depth_stencil);
    void begin_drawing() const;
    void bind_texture() const;

    GLuint m_fbo = 0;
    GLuint m_texture = INVALID_TEXTURE;
    GLuint m_depth_stencil = 0;
};

// Makes the targets fit the window and binds the half-size glow target.
void glow_begin();
// Spreads the glow image; binds the window again with the full viewport.
void glow_blur();
// Adds the near and the wide glow onto the window.
void glow_compose();
// One whole frame of a scene with its glow: at quality 0 the scene is drawn
// once, plainly; above, first its glow pass (draw(1)) into the glow target,
// then the normal pass (draw(0)) with the glow added over it.
void draw_with_glow(int quality, const std::function<void(int glow)>& draw);
// One quad over the unit square with rectangle texture coordinates 0..w, 0..h.
void draw_rect_quad(int w, int h);

// Target 1..6 of the chain (1 the glow pass, 3 the near glow, 6 the wide
// glow), to look into; holds GL names only after the first glow_begin.
const FBO& glow_target(int number);
