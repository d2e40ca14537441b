// Helpers for tests of the game rules: the built pack's sounds (and, for
// GL tests, its textures and models) and a fresh game state.
#pragma once

#include <string>

// Opens the built pack; false when it does not exist (the test then skips).
bool open_built_pack();
// Registers the sound table's sounds once.
void load_game_sounds();
// Registers every texture and model of the tables once (needs a GL context).
void load_game_models();
