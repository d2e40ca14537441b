// The game rules: one game from set-up to end, the player and the camera,
// tools and shops, the compo timeline, the work minigames, the needs and the
// overlay, the visitors and effects.
//
// All game state lives in the module-level globals below; there is one game
// at a time. Times are seconds (double), positions world units, angles
// radians. Everything runs on the main thread.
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
const int LEVELS = 11;
const double LEVEL_TIME = 620;   // seconds of a level

// Marks on a level's compo_timer, in seconds before the level's end.
const double SWITCH_OFF_TIME = 320;   // visitors are asked to switch off: the last five minutes
const double LAST_MINUTE_TIME = 80;   // "1 minute left!"
const double COMPO_START_TIME = 20;   // the compo's video and music start
const double VERDICT_TIME = 10;       // the stars show and the verdict sounds
// Motivation per star; a level without a star ends the game.
const double MOTIVATION_PER_STAR = 26;
// A need below this flashes and goes on the to-do list.
const double LOW_NEED = 10;

// Prices at the stands, in ByteMoney.
const int ES_PRICE = 2;
const int BATTERY_PRICE = 1;
// A counter pays after this many orders served; a security job ends when
// this many sleepers are woken.
const int ORDERS_PER_PAY = 10;
const int SLEEPERS_PER_JOB = 20;
// The mouse look stops this far up or down: 60 degrees, radians.
const double LOOK_PITCH_LIMIT = 1.0471976;
// The player falls with this acceleration, units per second squared.
const double GRAVITY = 300;
// The electric gun's bolt reaches this far, world units.
const double GUN_REACH = 1000;

struct Compo {
    const char* name;
    bool lights;                 // the compo also wants the lights off
    double radio_period;         // seconds; rates are 1 / period per desk
    double switch_off_period;
    double switch_on_period;
};
extern const Compo compos[LEVELS];

struct ToolInfo {
    const char* display_name;
    const char* model;
    const char* icon;
};
extern const ToolInfo tools[TOOL_COUNT];
// The number keys take the tools in table order: this key the first.
const int TOOL_KEY_FIRST = SDLK_1;

struct UpgradeLevel {
    const char* name;
    double value;
};
struct UpgradeRow {
    int tool;
    const char* name;
    UpgradeLevel levels[TECH_LEVELS];
};
const int UPGRADE_ROWS = 6;
// The rows of upgrade_rows, in the order of the upgrade screen.
enum UpgradeRowId {
    UPGRADE_BEAM_REACH = 0,        // flashlight distance, world units
    UPGRADE_BEAM_COST = 1,         // flashlight energy use, factor
    UPGRADE_GUN_CHARGE = 2,        // electric gun charge time, seconds
    UPGRADE_GUN_SHOT_COST = 3,     // energy per shot
    UPGRADE_RADIO_SETUP = 4,       // NOXA radio setup time, seconds
    UPGRADE_MEGAPHONE_COOLOFF = 5, // megaphone cool-off time, seconds
};
extern const UpgradeRow upgrade_rows[UPGRADE_ROWS];
// The value of an upgrade row at its current level.
double upgrade_value(int row);

struct Item {
    const char* name;
    const char* model;
    const char* pizza_model;     // whole pizza, or null
};
extern const Item items[15];
// Item ids, indices into items: four of each kind, then the two sides and
// the tray.
enum ItemId {
    ITEM_FIRST_BURGER = 0,   // 0..3
    ITEM_FIRST_DRINK = 4,    // 4..7
    ITEM_FIRST_PIZZA = 8,    // 8..11
    ITEM_FRIES = 12,         // ZAP burger's side
    ITEM_COFFEE = 13,        // Kruvo's side
    ITEM_TRAY = 14,
};

// A convex region: inside when normal.p >= dist for every plane.
struct Region {
    std::vector<Plane> planes;
};
extern const Region hall_region, sauna_region, burger_region, pizza_region, es_region, battery_region,
    bench_region;
bool inside_region(const Region& region, const vec3& p);
bool inside_region(const Region& region);   // the player's position

struct Walker {
    double speed = 0;            // units per second
    Object obj;
    int target = 0;              // waypoint the walker heads for
    double progress = 0;         // units travelled on the current leg
    vec3 from = {0, 0, 0}, to = {0, 0, 0};
    Material material = {};      // override of the model's "Material"
};

// ---- game state ----

extern int current_level;         // 0..10, index into compos
extern double compo_timer;        // seconds left in the level
extern GameMode game_mode;        // by the player's place (detect_mode) and some clicks
extern ToolIndex current_tool;    // the tool in hand; the number keys
extern bool owned_tools[TOOL_COUNT];  // tools the player has: work pay, the stands
extern int tech_level[UPGRADE_ROWS];  // 0..2 per upgrade row; the upgrade screen
extern int upgrade_credits;       // one per level passed, spent on the upgrade screen
extern double energy;             // 0..100, flashlight and gun
extern double needs[NEED_COUNT];  // 0..100
extern double motivation;         // mean of the needs, recomputed every frame
extern double gun_flash;          // seconds of the gun's flash left
extern double video_clock;        // seconds to the next big-screen frame
extern std::string message;       // the message line; show_message
extern double message_timer;      // seconds the message is still shown
extern bool paused;               // the pause screen (Escape, and its answers)
extern bool beam_on;              // flashlight button held
extern bool zoomed;               // right button held
extern double megaphone_cooloff;  // fraction 1..0
extern double megaphone_effect;   // seconds
extern double radio_setup;        // fraction 1..0
extern double gun_recharge;       // fraction 1..0
extern int byte_money;            // ByteMoney: earned by work, spent at the stands
extern bool third_person;         // T key
extern int held_item;             // counter item carried, -1 none
extern bool task_list_visible;    // the to-do list is out (L key)
extern double task_list_slide;    // 0..1
extern int orders_done;           // orders served since the last pay, 0..9
extern int sleepers_left;         // sleepers still to wake in this security job, 20..1
extern bool task_burger, task_pizza, task_security;   // the to-do list's work lines
extern bool toolbar_trigger;      // the tool bar slides in (a new tool, a number key)
extern bool holding_pail;         // the sauna's pail is carried
extern double toolbar_slide;      // 0..1
extern double pail_water;         // 0..100
extern double heat;               // 0..100
extern double ladle_swing;        // radians, falls 1 per second
extern float look_yaw;            // about +y; pi/2 looks along +x
extern float look_pitch;          // positive looks down, +-60 degrees
extern bool in_game;               // between a game's set-up and its clean-up
extern bool quit_requested;       // the game ends after this frame (last compo, no star, Y)
extern int order[4];              // counter order: tray, dish, drink, side or -1

extern World* current_world;
extern Object player;
extern Object view_model;
extern Light tool_light;
extern Object security_guy;
extern Object pail;
extern Object stove;
extern Object order_objects[4];
extern Object standing_person[2];
extern Object penguin;
extern Music radio_music, compo_music;
extern Video screen_video;
extern std::list<Walker> walkers;
extern std::list<Particle> particles;
extern std::vector<vec3> bolt_points;

// Keeps the view model (the tool in the player's hand) out of its world
// while it lives, so that rays from the eye do not stop at the hand; puts it
// back into current_world at the end of the scope.
class ViewModelAside {
public:
    ViewModelAside() { view_model.set_world(nullptr); }
    ~ViewModelAside() { view_model.set_world(current_world); }
    ViewModelAside(const ViewModelAside&) = delete;
    ViewModelAside& operator=(const ViewModelAside&) = delete;
};

extern const vec3 eye_offset;          // (0, 12, 0)
extern const vec3 view_model_offset;   // (2, -3, -6) in look space
extern const vec3 big_screen_pos;      // layout::BIG_SCREEN

// ---- the game (game_loop.cpp; the state in game_state.cpp) ----

// One whole game, from set-up to the end; then the menu returns.
void run_game();
// The set-up (game_setup.cpp): the worlds loaded and dressed once per
// program run; a game's furnishing and characters; their clean-up.
void dress_worlds();
void set_up_game(bool first_game);
void clean_up_game();
// Puts the whole game state to its values at the start of a game.
void reset_game_state();
void handle_event(const SDL_Event& event);
void update_rules(double dt);
// Sets game_mode from the player's position and the mode before (starting
// orders, taking the ladle, putting the pail down on the way).
void detect_mode();
// Puts the player (and the view model) in the world of the region it is in:
// the hall, the sauna, or else the outer ring.
void follow_world();
void show_message(const char* text);
// Shows the current tool's model (or nothing) in the player's hand.
void show_tool_model();
// What the 3D view shows this frame (game_scene.cpp).
SceneView scene_view();
// The nearest object hit by the look ray within limit, with the view model
// out of the world; *t gets the distance (limit when nothing is hit).
Object* look_ray(double limit, double* t);

// ---- tools (game_tools.cpp) ----

void click();
void shine_flashlight(double p);
double flashlight_reach();
void release_beam();
void upgrade(int row, int level);
void cheat_key(int key);
void reset_cheat();
void fade_gun_flash(double dt);

// The upgrade screen's geometry, shared by its drawing and its click. Pixels,
// integer arithmetic; my is the pointer's y, w and h the screen's size. Rows
// of owned tools are laid out in table order 170 apart; each has three boxes
// 150 apart, 128 high. On screens shorter than 1320 the rows scroll up as the
// pointer moves down.
int upgrade_screen_top(int my, int h);
// The top of a row's boxes; false when its tool is not owned (not laid out).
bool upgrade_row_top(int row, int my, int h, const bool owned[TOOL_COUNT], int* y);
int upgrade_box_left(int k, int w);
// A box is this many pixels wide and high from its left and top.
const int UPGRADE_BOX_PX = 128;
// The row and box under the pointer; false between rows or left of the first
// box. k is 3 or more right of the third box.
bool upgrade_cell_at(int mx, int my, int w, int h, const bool owned[TOOL_COUNT], int* row, int* k);
// The upgrade screen's click with the pointer at (mx, my).
void upgrade_click(int mx, int my);

// ---- compo timeline (game_compo.cpp) ----

void compo_step(double dt);
int stars();                  // floor(motivation / MOTIVATION_PER_STAR)
bool in_switch_off_window();  // COMPO_START_TIME < compo_timer < SWITCH_OFF_TIME
void skip_ahead();
void video_step(double dt);
void sound_pan_step();
// Pan 0 (left) .. 2 (right) of a source at local (x, z) in look space.
double pan_for(double x, double z);
// Volume factor and pan of a world position heard by the player.
void positional(const vec3& source, double* distance, double* pan);
void desk_rates(Desk& desk, double dt);

// ---- work (game_work.cpp) ----

void start_order(bool burger);
void counter_click();
void place_on_tray();
void security_talk();
void wake_sleeper(Sleeper& sleeper);
void draw_work_panel();

// ---- needs and overlay (game_hud.cpp) ----

void decay_needs(double x);
void sauna_step(double dt);
void bathroom_click();
void sauna_click();
void place_pail();
void throw_water(double x);
void draw_bar(double v);
void draw_hud();

// The to-do list: the entries the state calls for and their places on the
// paper. The paper holds about six entries; when more are due, the least
// urgent are left out and the rest keep the list's order.
const int TODO_TOP_PX = 120;   // the first entry's pen below the paper's top

struct TodoEntry {
    const char* text;
    int step_px;   // down to the next entry: 70, or 40 for a one-line entry
    int urgency;   // 0 the most urgent; ties keep the list's order
};
struct TodoLine {
    const char* text;
    int y_px;   // pen position below the paper's top
};
// The entries due now, in the list's order.
std::vector<TodoEntry> todo_entries();
// Every kept entry's slot (y_px to y_px + step_px) lies on a paper
// paper_height pixels high.
std::vector<TodoLine> layout_todo(const std::vector<TodoEntry>& entries, int paper_height);

// ---- visitors and effects (game_visitors.cpp) ----

void desk_switch_off(Desk& desk, bool by_player);
void desk_switch_on(Desk& desk);
void desk_step(double dt);
void ring_step(double dt);
void sleeper_step(double dt);
void create_walkers();
void move_walkers(double dt);
void greet_walker(Walker& walker);
void particle_step(double dt);
void add_particle(const vec3& pos, const vec3& velocity, float grey_r, float g, float b, float alpha);
