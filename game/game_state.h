// The state of one game, as one value: a new game starts from a
// default-constructed GameState. Times are seconds, positions world units,
// angles radians; everything runs on the main thread.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "arena/arena.h"
#include "audio/sfx.h"
#include "render/gfx.h"
#include "render/scene.h"
#include "video/video.h"
#include "world/world.h"

// What the player is doing or standing at.
enum GameMode {
    MODE_ROAM = 0,
    MODE_BATHROOM = 1,
    MODE_BURGER = 2,
    MODE_WAKE_UP = 3,        // the security job is on
    MODE_PIZZA = 4,
    MODE_AMIGA_GUY = 5,
    MODE_ES_SHOP = 6,
    MODE_BATTERY_SHOP = 7,
    MODE_UPGRADES = 8,       // the upgrade screen is open
    MODE_SECURITY = 9,
    MODE_SAUNA = 10,
};

enum ToolIndex {
    TOOL_FLASHLIGHT = 0,
    TOOL_ELECTRIC_GUN = 1,
    TOOL_RADIO = 2,
    TOOL_MEGAPHONE = 3,
    TOOL_ES = 4,
    TOOL_COUNT = 5,
};

enum NeedIndex {
    NEED_BLADDER = 0,
    NEED_SLEEP = 1,
    NEED_HYGIENE = 2,
    NEED_SUCCESS = 3,        // "NOXA success": compo results and the security job
    NEED_COUNT = 4,
};

const int TECH_LEVELS = 3;
const int SLEEPERS_PER_JOB = 20;   // a security job ends when this many sleepers are woken
const int UPGRADE_ROWS = 6;
const double LEVEL_TIME = 620;   // seconds of a level


struct Walker {
    double speed = 0;            // units per second
    Object obj;
    int target = 0;              // waypoint the walker heads for
    double progress = 0;         // units travelled on the current leg
    vec3 from = {0, 0, 0}, to = {0, 0, 0};
    Material material = {};      // override of the model's "Material"
};

// The level being played and its clock.
struct LevelState {
    int index = 0;                 // 0..LEVELS-1, index into compos
    double timer = LEVEL_TIME;     // seconds left in the level
    double video_clock = 0;        // seconds to the next big-screen frame
};

// The tools: which the player has, the one in hand, their upgrades and
// charges.
struct ToolState {
    ToolIndex current = TOOL_FLASHLIGHT;   // the tool in hand; the number keys
    bool owned[TOOL_COUNT] = {true};       // work pay and the stands; the flashlight from the start
    int tech[UPGRADE_ROWS] = {};           // 0..TECH_LEVELS-1 per upgrade row
    int credits = 1;                       // one per level passed, spent on the upgrade screen
    double energy = 100;                   // 0..100, flashlight and gun
    // Fraction 1..0 per tool: the gun's recharge, the radio's setup, the
    // megaphone's cool-off (tools[k].cooldown_row gives the seconds).
    double cooldown[TOOL_COUNT] = {};
    double gun_flash = 0;                  // seconds of the gun's flash left
    double megaphone_effect = 0;           // seconds
    bool beam_on = false;                  // flashlight button held
    bool zoomed = false;                   // right button held
    int cheat_matched = 0;                 // keys of the cheat sequence typed so far
};
static_assert(TOOL_FLASHLIGHT == 0, "the flashlight is owned from the start");

// The needs (0..100) and the motivation they make up.
struct NeedState {
    double value[NEED_COUNT] = {100, 100, 100, 100};
    double motivation = 100;       // mean of the needs, recomputed every frame
};

// The work jobs: pay, the counter order, the security job.
struct WorkState {
    int money = 5;                 // ByteMoney: earned by work, spent at the stands
    int money_earned = 0;          // all that work paid in this game
    int held_item = -1;            // counter item carried, -1 none
    int order[4] = {ITEM_TRAY, -1, -1, -1};   // counter order: tray, dish, drink, side or -1
    int orders_done = 0;           // orders served since the last pay, 0..9
    int sleepers_left = SLEEPERS_PER_JOB;   // sleepers still to wake in this security job, 20..1
    bool task_burger = true, task_pizza = true, task_security = true;   // the to-do list's work lines
};

// The sauna: the pail, the heat and the ladle.
struct SaunaState {
    bool holding_pail = false;
    double pail_water = 50;        // 0..100
    double heat = 0;               // 0..100
    double ladle_swing = 0;        // radians, falls 1 per second
};

// The 2D overlay: the message line, the pause screen, the sliding panels.
struct OverlayState {
    std::string message;           // the message line; show_message
    double message_timer = 0;      // seconds the message is still shown
    bool paused = false;           // the pause screen (Escape, and its answers)
    bool task_list_visible = true; // the to-do list is out (L key)
    double task_list_slide = 0;    // 0..1
    bool toolbar_trigger = true;   // the tool bar slides in (a new tool, a number key)
    double toolbar_slide = 0;      // 0..1
};

// Where the player looks from, and the mouse look's pointer.
struct ViewState {
    float yaw = 1.5707964f;        // about +y; pi/2 looks along +x
    float pitch = 0;               // positive looks down, +-60 degrees
    bool third_person = false;     // T key
    bool mouse_warped = false;     // the pointer was re-centred last frame
    int warped_x = 0, warped_y = 0;   // ... at this point
    uint32_t previous_ticks = 0;   // the clock at the last frame
};

// The game's own objects in the worlds (besides the arena's).
struct GameObjects {
    Object view_model;             // the tool in the player's hand
    Light tool_light;
    Material player_material;      // the player's random colour
    Object security_guy;
    Object pail;
    Object stove;
    Object order_objects[4];
    Object standing_person[2];
    Object penguin;
    std::vector<vec3> bolt_points; // the gun's bolt
};

// People and effects moving through the worlds (the seated ones are the
// arena's).
struct VisitorState {
    std::list<Walker> walkers;
    std::list<Particle> particles;
};

// The radio's clip, the compo's music and the big screen's video.
struct MediaState {
    Music radio_music, compo_music;
    Video screen_video;
    double radio_left = 0;         // game seconds of the radio's clip still to play
};

// How a game ended: its last compo passed, a compo without a star, or the
// player left it (Y on the pause screen).
enum GameEnd { GAME_PLAYING, GAME_WON, GAME_LOST, GAME_LEFT };

// A compo as it was scored at its level's end.
struct CompoResult {
    int stars = 0;
    double success = 0;            // the NOXA success need after the compo's scoring
};

struct GameState {
    GameMode mode = MODE_ROAM;     // by the player's place (detect_mode) and some clicks
    bool running = false;          // between the game's set-up and its clean-up
    bool quit_requested = false;   // the game ends after this frame (last compo, no star, Y)
    GameEnd end = GAME_PLAYING;
    std::vector<CompoResult> results;   // one per compo scored, in order
    World* world = &outer_world;   // the world the player is in
    Object player;
    LevelState level;
    ToolState tools;
    NeedState needs;
    WorkState work;
    SaunaState sauna;
    OverlayState overlay;
    ViewState view;
    Arena arena;                   // desks, shelves, sleepers
    GameObjects objects;
    VisitorState visitors;
    MediaState media;

    GameState() = default;
    // Takes the game's objects out of their worlds (the music and the video
    // stop by themselves).
    ~GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;
};

// The game being played, or the last one played. Only valid once a game
// state exists (has_game); reset_game_state makes a new one.
GameState& game();
bool has_game();
