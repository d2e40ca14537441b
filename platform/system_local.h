// Internals shared by the files of the platform layer.
#pragma once

#include <SDL/SDL.h>

#include "platform/system.h"

// The fixed points of a frame, passed on to the session driver if one is
// installed (session.cpp).
void session_begin_frame();
// The next event the game reads: SDL's, or the driver's.
bool session_next_event(SDL_Event& event);
// Keeps the driven keyboard and pointer state in step with delivered events.
void session_track_event(const SDL_Event& event);
void session_before_swap();
// Counts the frame and lets the driver advance its clock.
void session_after_frame();
// Turns the floating-point traps back on for the main thread when they are
// wanted (a library may have masked them during the frame).
void rearm_fp_traps();
