// Internals shared by the files of the platform layer.
#pragma once

#include <SDL/SDL.h>

// Pushes the scripted events of the current frame into SDL's queue (once per frame).
void script_inject();
// Keeps the scripted keyboard and pointer state in step with delivered events.
void script_track_event(const SDL_Event& event);
// Scripted screenshots of the frame about to be shown.
void script_before_swap();
// Advances the scripted clock; throws ScriptEnd after the last scripted frame.
void script_after_frame();
// Turns the floating-point traps back on for the main thread when they are
// wanted (a library may have masked them during the frame).
void rearm_fp_traps();
