// The 2D overlay drawn over a finished 3D frame: the HUD's pictures, texts,
// bars and marks.
//
// Units: screen pixels, (0, 0) at the top left, y down, after begin_overlay.
// A picture is a texture of the registry by its pack name, loaded at
// start-up (platform/asset_tables.h); nothing here reads the pack. Colours
// are floats 0..1 and tint a picture or a text by multiplication. Pictures,
// texts, bars and triangles blend by their alpha; lines are drawn opaque.
// Every draw sets its own position and colour, so draws do not depend on
// each other's order. Main thread only.
#pragma once

#include "render/gfx.h"

const Color OVERLAY_WHITE = {1, 1, 1, 1};

// Pixel-exact screen coordinates for the rest of the frame: an orthographic
// projection of width x height pixels and an identity modelview.
void begin_overlay(int width, int height);

// ---- pictures ----

// The whole picture with its top left corner at (x, y), at its own size.
// Throws "Texture not found: " + name.
void draw_picture(const char* name, double x, double y, const Color& tint = OVERLAY_WHITE);
// A disc of radius_px around (x, y) cut from the picture at 1:1 scale, its
// centre over the picture's pixel (u_px, v_px). 32 segments.
void draw_picture_disc(const char* name, double x, double y, double radius_px, double u_px, double v_px,
                       const Color& tint);
// Width and height of a picture in pixels.
int picture_width(const char* name);
int picture_height(const char* name);

// ---- text ----

// The text's pen at (x, y): glyphs stand above it, "\n" starts a new line.
void draw_text(const Font& font, double x, double y, const char* text, const Color& c);
// The same over a black copy one pixel down and right, at the text's alpha:
// it keeps light text readable over light walls.
void draw_shadowed_text(const Font& font, double x, double y, const char* text, const Color& c = OVERLAY_WHITE);

// ---- shapes ----

// The 256 x 32 bar picture "bar.png" at (x, y), filled to percent (0..100)
// in c and the rest in half grey.
void draw_bar(double x, double y, double percent, const Color& c);
// A flat triangle of corners (x0, y0, x1, y1, x2, y2) around (x, y), turned
// by angle_rad clockwise on the screen.
void draw_triangle(double x, double y, double angle_rad, const float corners[6], const Color& c);
// A line between ends (x0, y0, x1, y1) around (x, y). The line width stays
// set afterwards.
void draw_line(double x, double y, const float ends[4], float width_px, const Color& c);
// A filled rectangle, blended by c's alpha.
void draw_rect(double x, double y, double width, double height, const Color& c);
