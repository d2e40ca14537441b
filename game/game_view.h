// What the game shows the automation above it: the line a script's "report"
// prints, where a script's walk steers, and what the scripted player sees.
#pragma once

#include <string>
#include <vector>

#include "game/game.h"

// The mouse look turns the view this many radians for every pixel the
// pointer moves from the window's centre; the script's walks and the
// scripted player steer by the same rate.
const double LOOK_RADIANS_PER_PIXEL = 0.005;

// True between a game's set-up and its clean-up.
bool game_running();

// The text printed for a script's "report" command: the player's position,
// world, mode, level, timer and tool; "-" before the first game.
std::string report_state();

// What a script's "walk" command needs to know to steer the player the way a
// person would, with the pointer and the W key.
struct PilotView {
    float x = 0, z = 0;                  // the player on the ground plane
    float forward_x = 0, forward_z = 0;  // where walking forward goes
    float right_x = 0, right_z = 0;
    int centre_x = 0, centre_y = 0;      // where the mouse look puts the pointer back
};
// False while the game takes no walking input (no game, pause, upgrades).
bool pilot_view(PilotView* out);

// What a script's "bot" command reads each frame: what a player sees and
// hears of the game (the HUD, the screen, the places it knows). The bot acts
// on it only through the scripted input, like a person at the keyboard.
struct BotTarget {
    float x = 0, y = 0, z = 0;
    int kind = 0;                        // shelf: item index; desk: 1 lit, 2 playing, 3 both
};
struct BotView {
    float x = 0, y = 0, z = 0;           // the player's centre, world units
    float yaw = 0, pitch = 0;            // radians, as the mouse look keeps them
    bool on_ground = false;
    int world = 0;                       // 0 outer ring, 1 hall, 2 sauna
    GameMode mode = MODE_ROAM;
    ToolIndex tool = TOOL_FLASHLIGHT;
    bool owned[TOOL_COUNT] = {};
    int money = 0;
    double needs[NEED_COUNT] = {};       // by NeedIndex
    double motivation = 0;
    double timer = 0;                    // seconds to the end of the level
    int level = 0;
    const char* compo = "";
    bool lights = false;                 // the compo wants the lights off too
    double energy = 0;
    double gun_recharge = 0, radio_setup = 0, megaphone_cooloff = 0;   // 1..0
    bool radio_playing = false;
    int credits = 0;
    int tech[UPGRADE_ROWS] = {};
    int held_item = -1;
    int order[4] = {-1, -1, -1, -1};
    bool placed[4] = {};                 // order slots on the tray
    float tray_x = 0, tray_y = 0, tray_z = 0;
    int orders_done = 0;
    int sleepers_left = 0;
    bool holding_pail = false, pail_down = false;
    float pail_x = 0, pail_y = 0, pail_z = 0;
    float stove_x = 0, stove_y = 0, stove_z = 0;
    double pail_water = 0, heat = 0;
    float amiga_x = 0, amiga_z = 0;
    int screen_w = 0, screen_h = 0;
    std::vector<BotTarget> shelves;      // counter shelves, kind = item
    std::vector<BotTarget> sleepers;     // visitors asleep on the stands
    std::vector<BotTarget> desks;        // hall desks that are lit or playing
    int hall_desks = 0;
};
// False while no game runs.
bool bot_view(BotView* out);
