// The game rules: one game from set-up to end, the player and the camera,
// tools and shops, the compo timeline, the work minigames, the needs and the
// overlay, the visitors and effects.
//
// The state of the game being played is one value (game_state.h), reached
// through game(); the tables below are constant. Times are seconds (double),
// positions world units, angles radians. Everything runs on the main thread.
#pragma once

#include <string>
#include <vector>

#include "game/game_state.h"

const int LEVELS = 11;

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
// The mouse look stops this far up or down: 60 degrees, radians.
const double LOOK_PITCH_LIMIT = 1.0471976;
// The player falls with this acceleration, units per second squared.
const double GRAVITY = 300;
// The electric gun's bolt reaches this far, world units.
const double GUN_REACH = 1000;

// A film for the big screen when a compo starts: its video and its music.
struct CompoFilm {
    const char* video;
    const char* music;
};
struct Compo {
    const char* name;
    bool lights;                 // the compo also wants the lights off
    double radio_period;         // seconds; rates are 1 / period per desk
    double switch_off_period;
    double switch_on_period;
    const CompoFilm* films;      // one of them plays, at random
    int film_count;
};
extern const Compo compos[LEVELS];

// One row per tool, in the order of the number keys and the tool bar.
struct ToolInfo {
    const char* display_name;
    const char* model;           // in the player's hand
    const char* icon;            // on the tool bar and the upgrade screen
    int key;                     // the SDL key that takes it in hand
    void (*use)();               // the click with it in hand
    // The status corner: while the tool cools down (or always, without a
    // ready text), cooldown_text over a bar that fills as it cools; else
    // ready_text over the energy bar. ready_text may hold "%d / %d", the
    // shots left and the shots of a full battery at shot_cost_row's cost.
    const char* cooldown_text;   // null: no cool-down bar
    const char* ready_text;      // null: no energy bar
    int cooldown_row;            // the upgrade row with its cool-down seconds, -1 none
    int shot_cost_row;           // the upgrade row with the energy per use, -1 none
};
extern const ToolInfo tools[TOOL_COUNT];
// The tool a key takes in hand, or -1.
int tool_for_key(int key);

struct UpgradeLevel {
    const char* name;
    double value;
};
struct UpgradeRow {
    int tool;
    const char* name;
    UpgradeLevel levels[TECH_LEVELS];
};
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
double upgrade_value(const ToolState& tools, int row);
double upgrade_value(int row);   // in the game being played


// A convex region: inside when normal.p >= dist for every plane.
struct Region {
    std::vector<Plane> planes;
};
extern const Region hall_region, sauna_region, burger_region, pizza_region, es_region, battery_region,
    bench_region;
bool inside_region(const Region& region, const vec3& p);
bool inside_region(const Region& region);   // the player's position

// Keeps the view model (the tool in the player's hand) out of its world
// while it lives, so that rays from the eye do not stop at the hand; puts it
// back into the player's world at the end of the scope.
class ViewModelAside {
public:
    ViewModelAside() { game().objects.view_model.set_world(nullptr); }
    ~ViewModelAside() { game().objects.view_model.set_world(game().world); }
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
void set_up_game();
void clean_up_game();
// Starts a new game state: every value as at the start of a game (the last
// game's objects must be out of their worlds by then).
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

// What a click does with each tool in hand (the tools table's uses).
void use_flashlight();
void use_gun();
void use_radio();
void use_megaphone();
void drink_es();
// Lets every tool's cool-down run for x seconds (its upgrade row's time).
void cool_down_tools(ToolState& tools, double x);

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
// of owned tools are laid out in table order UPGRADE_ROW_STEP_PX apart from
// UPGRADE_TOP_PX; each has TECH_LEVELS boxes UPGRADE_BOX_STEP_PX apart, 128
// high. On screens shorter than UPGRADE_SCREEN_PX (every row laid out, with a
// margin below) the rows scroll up as the pointer moves down.
const int UPGRADE_TOP_PX = 200;
const int UPGRADE_ROW_STEP_PX = 170;
const int UPGRADE_BOTTOM_PX = 100;
const int UPGRADE_SCREEN_PX = UPGRADE_TOP_PX + UPGRADE_ROW_STEP_PX * UPGRADE_ROWS + UPGRADE_BOTTOM_PX;
const int UPGRADE_BOX_STEP_PX = 150;
const int UPGRADE_BOX_PX = 128;         // a box's width and height
const int UPGRADE_FIRST_BOX_PX = 210;   // left of the screen's middle
int upgrade_screen_top(int my, int h);
// The top of a row's boxes; false when its tool is not owned (not laid out).
bool upgrade_row_top(int row, int my, int h, const bool owned[TOOL_COUNT], int* y);
int upgrade_box_left(int k, int w);
// The row and box under the pointer; false between rows or left of the first
// box. k is 3 or more right of the third box.
bool upgrade_cell_at(int mx, int my, int w, int h, const bool owned[TOOL_COUNT], int* row, int* k);
// The upgrade screen's click with the pointer at (mx, my).
void upgrade_click(int mx, int my);

// ---- compo timeline (game_compo.cpp) ----

void compo_step(double dt);
// The stars a motivation earns: floor(motivation / MOTIVATION_PER_STAR).
int stars(double motivation);
// The visitors are asked to switch off: COMPO_START_TIME < timer < SWITCH_OFF_TIME.
bool in_switch_off_window(double timer);
void skip_ahead();
// The radio's clip is on: by game time in a session that replays exactly,
// else as the mixer plays it.
bool radio_playing();
// The big screen's video and the radio's clip run on by dt.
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

// The motivation the needs give: their mean.
double motivation_of(const double needs[NEED_COUNT]);
void decay_needs(double x);
void sauna_step(double dt);
void bathroom_click();
void sauna_click();
void place_pail();
void throw_water(double x);
void draw_hud();
// The results screen at the end of a won or lost game, over the last view.
void draw_results(int play_seconds);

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
