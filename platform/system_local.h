// Internals shared by the files of the platform layer.
#pragma once

#include <SDL/SDL.h>

#include "platform/system.h"

// Pushes the scripted events of the current frame into SDL's queue (once per frame).
void script_inject();
// The next event the game reads: SDL's, or, while a session is recorded,
// the next of those written down for this frame.
bool script_next_event(SDL_Event& event);
// Keeps the scripted keyboard and pointer state in step with delivered events.
void script_track_event(const SDL_Event& event);
// Scripted screenshots of the frame about to be shown.
void script_before_swap();
// Advances the scripted clock; throws ScriptEnd after the last scripted frame.
void script_after_frame();
// Turns the floating-point traps back on for the main thread when they are
// wanted (a library may have masked them during the frame).
void rearm_fp_traps();

// Scripted input as a person would give it (script.cpp): events and the
// state the game reads.
void script_key(int sym, bool down);
void script_button(int button, bool down);
void script_pointer(int x, int y);

// The scripted player (bot.cpp): it plays until the level index reaches
// last_level (a whole game when 0), seeing the game only through view.
void bot_start(int last_level);
bool bot_running();
// One frame of play; view is null once no game runs.
void bot_frame(bool (*view)(BotView* out));
