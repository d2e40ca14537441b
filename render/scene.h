// One 3D frame of the game: camera, world, big-screen text, sky, transparent
// surfaces, smoke, the gun's bolt and the flashlight's cone with stencil
// shadows. Reads the game state; main thread only.
#pragma once

// glow 1: the glow pass into the glow target; 0: the normal pass.
void render_scene(int glow);
// The closed cone of the flashlight beam, in world coordinates.
void draw_beam_cone(double length);
