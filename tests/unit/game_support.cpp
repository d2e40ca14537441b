#include "game_support.h"

#include <unistd.h>

#include "audio/sfx.h"
#include "game/game.h"
#include "platform/asset_tables.h"
#include "platform/system.h"

bool open_built_pack()
{
    std::string path = std::string(NOXA_RUN_DIR) + "/noxa.dat";
    if (access(path.c_str(), R_OK) != 0)
        return false;
    static bool opened = false;
    if (!opened) {
        open_pack(path.c_str());
        opened = true;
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

void reset_game_state()
{
    current_world = &outer_world;
    current_level = 0;
    compo_timer = LEVEL_TIME;
    game_mode = MODE_ROAM;
    current_tool = TOOL_FLASHLIGHT;
    for (int i = 0; i < TOOL_COUNT; i++)
        owned_tools[i] = i == TOOL_FLASHLIGHT;
    for (int& t : tech_level)
        t = 0;
    upgrade_credits = 1;
    energy = 100;
    for (double& n : needs)
        n = 100;
    motivation = 100;
    gun_recharge = radio_setup = megaphone_cooloff = megaphone_effect = 0;
    message_timer = 0;
    message.clear();
    byte_money = 5;
    heat = 0;
    pail_water = 50;
    quit_requested = false;
    look_yaw = 1.5707964f;
    look_pitch = 0;
    reset_cheat();
}
