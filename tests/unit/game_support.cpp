/*
 * Prepares the assets the tests share across the process and tells them which sounds a rule
 * started. The loaders run once behind static flags, so tests can call them freely after
 * open_built_pack. A sound check calls clear_sounds, runs the rule and then reads sounds_played,
 * which turns the list from started_sounds into names.
 */
#include "game_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "audio/sfx.h"
#include "game/game.h"
#include "platform/asset_tables.h"
#include "platform/system.h"

bool open_built_pack()
{
    if (std::getenv("NOXA_TEST_NO_PACK")) {
        ADD_FAILURE() << "this test opens the pack, which a run without the pack forbids";
        return false;
    }
    std::string path = std::string(NOXA_RUN_DIR) + "/noxa.dat";
    if (access(path.c_str(), R_OK) != 0)
        return false;
    // The audio tests open packs of their own and close them when done, so
    // the built pack is reopened whenever its entries are gone.
    if (!pack_has(sound_table[0])) {
        close_pack();
        open_pack(path.c_str());
    }
    return true;
}

void load_game_sounds()
{
    static bool loaded = false;
    if (loaded)
        return;
    for (const char* name : sound_table)
        load_sound(name);
    loaded = true;
}

void load_game_models()
{
    static bool loaded = false;
    if (loaded)
        return;
    for (const TextureRow& row : texture_table)
        load_texture(row.name, row.mipmap, false);
    load_texture("smoke.png", true, true);
    for (const ModelRow& row : model_table)
        load_model(row.name, row.scale, row.first, row.frames, row.mask);
    loaded = true;
}

void clear_sounds()
{
    stop_all_audio();
    SDL_PauseAudio(1);
}

std::vector<PlayingSound> started_sounds()
{
    // The lock keeps the audio thread from changing the list during the copy. The caller gets its
    // own vector and can read it without the lock.
    AudioLock lock;
    return std::vector<PlayingSound>(playing_sounds().begin(), playing_sounds().end());
}

std::string sounds_played()
{
    std::string out;
    for (const PlayingSound& s : started_sounds()) {
        const char* name = "an unlisted sound";
        // A playing sound does not give its table name here, so the table is searched for the row
        // that resolves to the same sound.
        for (const char* row : sound_table)
            if (find_sound(row) == s.sound)
                name = row;
        out += (out.empty() ? "" : " ") + std::string(name);
    }
    return out;
}
