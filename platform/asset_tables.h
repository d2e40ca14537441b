// The three asset tables that start-up walks in order: every texture, sound
// and model of the pack that the game loads behind the loading screen.
// The content tools read the same tables, so the pack and the game cannot
// disagree on names.
#pragma once

#include <cstddef>

struct TextureRow {
    const char* name;   // PNG entry of the pack
    bool mipmap;        // build mipmaps on upload
};

struct ModelRow {
    const char* name;   // "x.obj", or the stem of key-frame files "stem_%06d.obj"
    double scale;       // applied to every position on loading
    int first;          // number of the first key-frame file
    int frames;         // key frames (1 for a single OBJ)
    bool mask;          // untextured materials get the noise texture
};

const size_t TEXTURE_ROWS = 77;
const size_t NAMED_TEXTURE_ROWS = 29;   // rows 0..28 are looked up by code
const size_t SOUND_ROWS = 30;
const size_t MODEL_ROWS = 58;
const int LOADING_STEPS = int(TEXTURE_ROWS + SOUND_ROWS + MODEL_ROWS);

extern const TextureRow texture_table[TEXTURE_ROWS];
extern const char* const sound_table[SOUND_ROWS];
extern const ModelRow model_table[MODEL_ROWS];
