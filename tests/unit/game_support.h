// Helpers for tests of the game rules: the built pack's sounds (and, for
// GL tests, its textures and models) and a fresh game state.
#pragma once

#include <string>
#include <vector>

#include "audio/sfx_local.h"

// Opens the built pack; false when it does not exist (the test then skips).
bool open_built_pack();
// Registers the sound table's sounds once.
void load_game_sounds();
// Registers every texture and model of the tables once (needs a GL context).
void load_game_models();

// Stops every sound and music and pauses the audio device (when one is
// open), so that the sounds the rules start stay listed for started_sounds.
void clear_sounds();
// The sound effects started since clear_sounds, oldest first.
std::vector<PlayingSound> started_sounds();
// Their pack names, oldest first, joined by single spaces.
std::string sounds_played();
