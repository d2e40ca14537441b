// Helpers for tests of the game rules: the built pack's sounds (and, for
// GL tests, its textures and models) and a fresh game state.
//
// Test suites named Pure* check rules alone: they never open the pack nor
// need a display. The CTest test unit_pure_rules runs exactly them in an
// empty folder with DISPLAY unset and NOXA_TEST_NO_PACK set, under which
// open_built_pack fails the test that calls it instead of skipping.
#pragma once

#include <string>
#include <vector>

#include "audio/sfx_local.h"

// Opens the built pack; false when it does not exist (the test then skips),
// and a failure of the calling test when NOXA_TEST_NO_PACK is set.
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
