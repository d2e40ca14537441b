// The game's state: every global the rules share, the regions of the arena
// as the rules test them, and the state's values at the start of a game.

#include "game/game.h"

namespace {

// A box as six axis planes: +x, -x, +z, -z, -y, +y.
Region box(const layout::Box& b)
{
    // Each plane keeps the points with dot(normal, p) >= dist, so upper bounds are stored negated.
    // With x1 = 5 the plane is -x >= -5: x = 5 is inside and x = 5.1 is outside.
    return Region{{{{1, 0, 0}, b.x0}, {{-1, 0, 0}, -b.x1}, {{0, 0, 1}, b.z0}, {{0, 0, -1}, -b.z1},
                   {{0, -1, 0}, -b.y1}, {{0, 1, 0}, b.y0}}};
}

// N is deduced from the array, so a plane added to the layout table is picked up without a count
// to update. The normals are copied as they stand, which means dist has to be in the same scale as
// its normal.
template <size_t N>
Region planes(const layout::RegionPlane (&p)[N])
{
    Region r;
    for (const layout::RegionPlane& plane : p)
        r.planes.push_back({{plane.nx, plane.ny, plane.nz}, plane.dist});
    return r;
}

}  // namespace

const Region hall_region = planes(layout::HALL_PLANES);
const Region sauna_region = planes(layout::SAUNA_PLANES);
const Region burger_region = box(layout::BURGER_BOX);
const Region pizza_region = box(layout::PIZZA_BOX);
const Region es_region = box(layout::ES_BOX);
const Region battery_region = box(layout::BATTERY_BOX);
const Region bench_region = planes(layout::BENCH_PLANES);

// ---- state ----

int current_level;
double compo_timer;
GameMode game_mode;
ToolIndex current_tool;
bool owned_tools[TOOL_COUNT];
int tech_level[UPGRADE_ROWS];
int upgrade_credits;
double energy;
double needs[NEED_COUNT];
double motivation;
double gun_flash;
double video_clock;
// Not cleared by reset_game_state, which sets message_timer to 0 instead.
std::string message;
double message_timer;
bool paused;
bool beam_on;
bool zoomed;
double megaphone_cooloff;
double megaphone_effect;
double radio_setup;
double gun_recharge;
int byte_money;
bool third_person;
// -1 means empty hands; 0 is a real item, so test with >= 0.
int held_item;
bool task_list_visible;
double task_list_slide;
int orders_done;
int sleepers_left;
bool task_burger, task_pizza, task_security;
bool toolbar_trigger;
bool holding_pail;
double toolbar_slide;
double pail_water;
double heat;
double ladle_swing;
float look_yaw;
float look_pitch;
// reset_game_state leaves this one alone, unlike the pause and quit flags.
bool in_game = false;
bool quit_requested;
// Slots without an item hold -1.
int order[4];

World arena_world, outer_world, sauna_world;
World* current_world;
Object player;
Object view_model;
Light tool_light;
Object security_guy;
Object pail;
Object stove;
Object order_objects[4];
Object standing_person[2];
Object penguin;
Music radio_music, compo_music;
Video screen_video;
std::list<Walker> walkers;
std::list<Particle> particles;
std::vector<vec3> bolt_points;

const vec3 eye_offset = {0, 12, 0};
const vec3 view_model_offset = {2, -3, -6};
const vec3 big_screen_pos = to_vec3(layout::BIG_SCREEN);

// A point must be on the inner side of every plane, so a region is convex, and points exactly on a
// plane count as inside. A region without planes contains everything.
bool inside_region(const Region& region, const vec3& p)
{
    for (const Plane& plane : region.planes)
        if (dot(plane.normal, p) < plane.dist)
            return false;
    return true;
}

// Tests the player's own position, not the eye, which sits 12 units higher by eye_offset.
bool inside_region(const Region& region)
{
    return inside_region(region, player.m_pos);
}

// Resets plain values only. The worlds' objects, the walkers, the particles and the bolt are not
// touched here; clean_up_game empties those. A new state variable needs a line here, or it carries
// over into the next game.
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
    // One credit from the start, so a first upgrade can be bought before any level is passed.
    upgrade_credits = 1;
    energy = 100;
    for (double& n : needs)
        n = 100;
    motivation = 100;
    gun_flash = 0;
    video_clock = 0;
    message_timer = 0;
    paused = false;
    beam_on = false;
    zoomed = false;
    megaphone_cooloff = 0;
    megaphone_effect = 0;
    radio_setup = 0;
    gun_recharge = 0;
    byte_money = 5;
    third_person = false;
    held_item = -1;
    task_list_visible = true;
    task_list_slide = 0;
    orders_done = 0;
    sleepers_left = SLEEPERS_PER_JOB;
    task_burger = task_pizza = task_security = true;
    toolbar_trigger = true;
    holding_pail = false;
    toolbar_slide = 0;
    pail_water = 50;
    heat = 0;
    ladle_swing = 0;
    look_yaw = 1.5707964f;
    look_pitch = 0;
    quit_requested = false;
    // A fresh order is just the tray; dish, drink and side start empty.
    order[0] = ITEM_TRAY;
    order[1] = order[2] = order[3] = -1;
    // Keeps a half-typed cheat sequence from carrying over into the new game.
    reset_cheat();
}

// The row's current level picks the value: the gun's charge time row at level 1 gives 10. The
// level must stay within 0..TECH_LEVELS-1, as it is used as an index unchecked.
double upgrade_value(int row)
{
    return upgrade_rows[row].levels[tech_level[row]].value;
}

// The text is copied into a string, so callers may pass a local buffer, as set_up_game does. A new
// message replaces the one showing and restarts its five seconds.
void show_message(const char* text)
{
    message = text;
    message_timer = 5;
}
