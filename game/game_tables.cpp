// The game's tables: the compos, the tools and the upgrade rows. The rules that read them live in game_compo.cpp,
// game_tools.cpp and game_work.cpp.

#include <SDL/SDL.h>

#include "game/game.h"

// The two films of the party; every compo shows one of them.
constexpr CompoFilm PARTY_FILMS[2] = {{"demo.ogv", "demo.ogg"}, {"kade.ogv", "kade.ogg"}};

// Each table is sized by its count in game.h: a row too many does not
// compile, and the checks after each table catch a row too few.
constexpr Compo compos[LEVELS] = {
    {"GameDev", true, 10, 50, 10000, PARTY_FILMS, 2},
    {"Fast music", false, 10, 50, 10000, PARTY_FILMS, 2},
    {"Fast graphics", true, 15, 100, 5000, PARTY_FILMS, 2},
    {"Oldskool demo", true, 15, 100, 5000, PARTY_FILMS, 2},
    {"Music", false, 15, 200, 2000, PARTY_FILMS, 2},
    {"Graphics", true, 20, 200, 2000, PARTY_FILMS, 2},
    {"1k intro", true, 30, 500, 1000, PARTY_FILMS, 2},
    {"Real wild", true, 30, 500, 1000, PARTY_FILMS, 2},
    {"Short film", true, 40, 1000, 500, PARTY_FILMS, 2},
    {"4k intro", true, 40, 1000, 500, PARTY_FILMS, 2},
    {"Demo", true, 50, 1000, 300, PARTY_FILMS, 2},
};
static_assert(compos[LEVELS - 1].name != nullptr, "a row per compo");

constexpr ToolInfo tools[TOOL_COUNT] = {
    {"Flashlight", "flashlight.obj", "flashlight.png", SDLK_1, use_flashlight, nullptr, "Flashlight energy", -1, -1},
    {"Electric Gun", "electricgun.obj", "electricgun.png", SDLK_2, use_gun, "Electric Gun recharge",
     "Electric Gun ammo %d / %d", UPGRADE_GUN_CHARGE, UPGRADE_GUN_SHOT_COST},
    {"NOXA Radio", "radio.obj", "radio.png", SDLK_3, use_radio, "Radio NOXA setup", nullptr, UPGRADE_RADIO_SETUP, -1},
    {"Megaphone", "megaphone.obj", "megaphone.png", SDLK_4, use_megaphone, "Megaphone cool off time", nullptr,
     UPGRADE_MEGAPHONE_COOLOFF, -1},
    {"ES energy drink", "es.obj", "esicon.png", SDLK_5, drink_es, nullptr, nullptr, -1, -1},
};
static_assert(tools[TOOL_COUNT - 1].display_name != nullptr, "a row per tool");

int tool_for_key(int key)
{
    for (int k = 0; k < TOOL_COUNT; k++)
        if (tools[k].key == key)
            return k;
    return -1;
}

constexpr UpgradeRow upgrade_rows[UPGRADE_ROWS] = {
    {0, "Flashlight distance", {{"20 m", 300}, {"25 m", 400}, {"35 m", 500}}},
    {0, "Flashlight energy efficiency", {{"Supermarket", 1.0}, {"Amateur", 0.9}, {"Super Green", 0.7}}},
    {1, "Electric Gun charge time", {{"Normal", 20}, {"Faster", 10}, {"Instant", 5}}},
    {1, "Electric Gun battery life", {{"10 shots", 10}, {"12 shots", 8}, {"20 shots", 5}}},
    {2, "NOXA Radio setup time", {{"Normal", 300}, {"Faster", 200}, {"Super fast", 100}}},
    {3, "Megaphone cool off time", {{"Normal", 60}, {"Faster", 45}, {"Super fast", 30}}},
};
static_assert(upgrade_rows[UPGRADE_ROWS - 1].name != nullptr, "a row per upgrade");
