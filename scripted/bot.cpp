// A scripted player: plays the game as a person would, with the pointer, the
// keys and the left button of the scripted input, deciding from what the
// game shows (BotView). It knows the arena the way a regular visitor does: the
// layout's walk graph of spots between the counters, stands, toilets, stairs
// and the sauna. Each level it works, shops, upgrades and looks after its needs
// while the compo is far, then in the last five minutes calls in the NOXA,
// shouts, shoots the loud desks and sweeps the rest with the flashlight, and
// skips ahead with P when a hurried player would. It prints one line per
// level ("bot: level ...") and one when the game is over.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <queue>
#include <vector>

#include "arena/layout.h"
#include "game/game_view.h"
#include "platform/system.h"
#include "scripted/bot.h"
#include "scripted/script.h"

namespace {

// ---- the arena as the bot knows it ----

// The walk graph of the arena's layout: the bot walks leg by leg between
// its spots and does its errands at the named ones.
using layout::Spot;
using layout::WALK_LEGS;
using layout::WALK_SPOTS;
using layout::WALK_SPOT_COUNT;

// ---- the bot's own measures ----

// The most the bot moves the pointer in a frame, pixels.
const int MAX_TURN_PX = 60;
// How far short of the mouse look's limit the bot aims, radians.
const double PITCH_MARGIN = 0.01;
// How far short of the beam's and the gun's reach it picks targets, world units.
const double BEAM_MARGIN = 20;
const double GUN_MARGIN = 100;
// A target is in turning range while its rise over its distance stays
// under this, a margin below the mouse look's tan(60 degrees).
const double TARGET_SLOPE = 1.5;
// On the upgrade screen the bot points this far inside a box's top and
// bottom edge, pixels.
const int BOX_MARGIN_PX = 20;
// In the last five minutes the bot skips to the compo after a minute
// (timer seconds), or later while the radio plays, up to this.
const double HURRY_TIME = SWITCH_OFF_TIME - 60;
const double HURRY_RADIO_TIME = 200;
// Where the bot stands at the counters, world units: in ZAP burger's
// kitchen aisle at x BURGER_AISLE_X, level with the shelf between z
// BURGER_AISLE_Z0 and Z1; at Kruvo PIZZA_FRONT_DZ in front of the shelf,
// no further than PIZZA_FRONT_Z0. The tray goes down at (TRAY_X, TRAY_Z).
const float BURGER_AISLE_X = -765, BURGER_AISLE_Z0 = -228, BURGER_AISLE_Z1 = -130;
const float PIZZA_FRONT_DZ = 25, PIZZA_FRONT_Z0 = -545;
const float BURGER_TRAY_X = -765, BURGER_TRAY_Z = -170;
const float PIZZA_TRAY_X = -380, PIZZA_TRAY_Z = -540;

// ---- what the bot does ----

enum Task {
    TASK_NONE,
    TASK_TOILET,
    TASK_BUY_ES,
    TASK_DRINK,
    TASK_BATTERY,
    TASK_UPGRADE,
    TASK_BURGER,
    TASK_PIZZA,
    TASK_SECURITY,
    TASK_SAUNA,
    TASK_SWITCH_OFF,
    TASK_WAIT,
};

struct LevelRecord {
    int level = 0;
    const char* compo = "";
    double success_before = -1, success_after = -1;
    int lit = -1, playing = -1;
    int orders = 0, sleepers = 0;
};

struct Bot {
    bool running = false;
    int last_level = 0;
    BotView v, prev;
    bool have_prev = false;
    unsigned long frame = 0;

    // input held over frames
    bool w_down = false;
    bool button_down = false;
    int release_key = 0;             // key to release next frame
    bool release_button = false;

    // walking
    int at_spot = 0;                 // last spot reached
    std::vector<int> route;          // spots still to walk through
    int route_goal = -1;
    double best = 1e30;
    unsigned long since_best = 0;
    int jumps = 0;

    // the current task and its step
    Task task = TASK_NONE;
    int step = 0;
    unsigned long task_frames = 0;
    double task_time = 0;            // seconds of game time in the task
    int tries = 0;
    int wait = 0;                    // frames to wait before the next action
    float spot_x = 0, spot_z = 0;    // where the tray was put down from
    int target_item = -1;
    int pays = 0;
    int failed_work[3] = {0, 0, 0};  // burger, pizza, security: given up this level
    int failed_upgrade = 0;
    int last_sig = -1;               // what the counter showed at the last click
    std::vector<BotTarget> ignored;  // sleepers the beam did not wake from here
    float aim_x = 0, aim_z = 0;      // the sleeper in the beam
    double aim_time = 0;             // seconds on it
    float ground_y = 0;              // the player's height when last on the ground
    float prev_y = 0;                // the player's height a frame earlier
    float walk_x = 1e9f, walk_z = 1e9f;

    LevelRecord record;
    int prev_level = -1;
    double prev_timer = 0;
    double dt = 0;                   // game seconds of the last frame
} bot;

double sq(double a)
{
    return a * a;
}

double wrap_angle(double a)
{
    while (a > M_PI)
        a -= 2 * M_PI;
    while (a < -M_PI)
        a += 2 * M_PI;
    return a;
}

int nearest_spot(const BotView& v)
{
    int best = 0;
    double best_d = 1e30;
    for (int i = 0; i < WALK_SPOT_COUNT; i++) {
        const Spot& p = WALK_SPOTS[i];
        double d = sq(p.x - v.x) + sq(p.z - v.z) + 16 * sq(p.y - v.y);
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

// Shortest walk over the spots, by distance.
std::vector<int> plan(int from, int to)
{
    std::vector<double> dist(WALK_SPOT_COUNT, 1e30);
    std::vector<int> back(WALK_SPOT_COUNT, -1);
    typedef std::pair<double, int> Item;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    dist[from] = 0;
    open.push({0, from});
    while (!open.empty()) {
        Item it = open.top();
        open.pop();
        if (it.first > dist[it.second])
            continue;
        for (const auto& link : WALK_LEGS) {
            int a = link[0], b = link[1];
            int next = a == it.second ? b : b == it.second ? a : -1;
            if (next < 0)
                continue;
            const Spot &sa = WALK_SPOTS[a], &sb = WALK_SPOTS[b];
            double d = it.first + std::sqrt(sq(sa.x - sb.x) + sq(sa.z - sb.z));
            if (d < dist[next]) {
                dist[next] = d;
                back[next] = it.second;
                open.push({d, next});
            }
        }
    }
    std::vector<int> path;
    for (int s = to; s >= 0 && s != from; s = back[s])
        path.push_back(s);
    std::reverse(path.begin(), path.end());
    return path;
}

// ---- input ----

struct Turn {
    double yaw = 0, pitch = 0;   // radians wanted this frame
};
Turn turn;

void press_key(int sym)
{
    script_key(sym, true);
    bot.release_key = sym;
}

void hold_w(bool down)
{
    if (down != bot.w_down)
        script_key(SDLK_w, down);
    bot.w_down = down;
}

void hold_button(bool down)
{
    if (down != bot.button_down)
        script_button(1, down);
    bot.button_down = down;
}

bool tracing()
{
    static const bool trace = std::getenv("NOXA_BOT_TRACE") != nullptr;
    return trace;
}

void click_once()
{
    if (bot.button_down)
        return;
    if (tracing())
        std::printf("bot: frame %lu click at %.1f %.1f %.1f yaw %.3f pitch %.3f mode %d held %d placed %d%d%d%d "
                    "order %d %d %d tries %d\n",
                    bot.frame, bot.v.x, bot.v.y, bot.v.z, bot.v.yaw, bot.v.pitch, bot.v.mode, bot.v.held_item,
                    bot.v.placed[0], bot.v.placed[1], bot.v.placed[2], bot.v.placed[3], bot.v.order[1],
                    bot.v.order[2], bot.v.order[3], bot.tries);
    script_button(1, true);
    bot.release_button = true;
}

// Turns toward the point; true when the view is on it. The view turns
// this frame, but a click acts before the turn, from where the player was
// at the end of the last frame.
bool aim_at(float x, float y, float z, double tolerance = 0.01, double eye_y = 1e9)
{
    const BotView& v = bot.v;
    if (eye_y > 1e8)
        eye_y = v.y + eye_offset.y;
    double dx = x - v.x, dy = y - eye_y, dz = z - v.z;
    double yaw = std::atan2(dx, -dz);
    double pitch = std::atan2(-dy, std::sqrt(dx * dx + dz * dz));
    pitch = std::max(-LOOK_PITCH_LIMIT + PITCH_MARGIN, std::min(LOOK_PITCH_LIMIT - PITCH_MARGIN, pitch));
    turn.yaw = wrap_angle(yaw - v.yaw);
    turn.pitch = pitch - v.pitch;
    return std::fabs(turn.yaw) < tolerance && std::fabs(turn.pitch) < tolerance;
}

bool look_pitch(double yaw, double pitch)
{
    turn.yaw = wrap_angle(yaw - bot.v.yaw);
    turn.pitch = pitch - bot.v.pitch;
    return std::fabs(turn.yaw) < 0.01 && std::fabs(turn.pitch) < 0.01;
}

void apply_turn()
{
    int cx = bot.v.screen_w / 2, cy = bot.v.screen_h / 2;
    if (bot.v.mode == MODE_UPGRADES)
        return;
    long px = std::lround(turn.yaw / LOOK_RADIANS_PER_PIXEL);
    long py = std::lround(turn.pitch / LOOK_RADIANS_PER_PIXEL);
    px = std::max<long>(-MAX_TURN_PX, std::min<long>(MAX_TURN_PX, px));
    py = std::max<long>(-MAX_TURN_PX, std::min<long>(MAX_TURN_PX, py));
    script_pointer(cx + int(px), cy + int(py));
}

// ---- walking ----

// Walks straight toward (x, z); true when within reach.
bool walk_to(float x, float z, double reach)
{
    const BotView& v = bot.v;
    if (std::fabs(x - bot.walk_x) > 1 || std::fabs(z - bot.walk_z) > 1) {
        bot.walk_x = x;
        bot.walk_z = z;
        bot.best = 1e30;
        bot.since_best = 0;
    }
    double dx = x - v.x, dz = z - v.z;
    double d = std::sqrt(dx * dx + dz * dz);
    if (d < reach) {
        hold_w(false);
        return true;
    }
    if (d < bot.best - 1) {
        bot.best = d;
        bot.since_best = 0;
    } else if (bot.since_best > 40 && d < 25) {
        // Something stands in the way, but this is near enough to reach over.
        hold_w(false);
        return true;
    } else if (++bot.since_best > 60) {
        // Caught on a step or a corner: hop.
        press_key(SDLK_SPACE);
        bot.since_best = 0;
        bot.jumps++;
    }
    double yaw = std::atan2(dx, -dz);
    turn.yaw = wrap_angle(yaw - v.yaw);
    turn.pitch = -v.pitch;
    hold_w(std::fabs(turn.yaw) < 0.5);
    return false;
}

// Walks over the spots to a place; true when there.
bool go(int place)
{
    if (bot.route_goal != place) {
        bot.route_goal = place;
        bot.at_spot = nearest_spot(bot.v);
        bot.route = plan(bot.at_spot, place);
        bot.route.insert(bot.route.begin(), bot.at_spot);
        bot.best = 1e30;
        bot.since_best = 0;
        bot.jumps = 0;
    }
    while (!bot.route.empty()) {
        const Spot& s = WALK_SPOTS[bot.route.front()];
        if (!walk_to(s.x, s.z, bot.route.size() == 1 ? 6 : 10))
            break;
        bot.at_spot = bot.route.front();
        bot.route.erase(bot.route.begin());
        bot.best = 1e30;
        bot.since_best = 0;
    }
    if (bot.jumps > 8) {
        // Lost: plan again from wherever this is.
        bot.route_goal = -1;
    }
    return bot.route.empty();
}

// ---- tasks ----

const char* const TASK_NAMES[] = {"none",   "toilet", "buy-es",   "drink",    "battery",    "upgrade",
                                   "burger", "pizza",  "security", "sauna",    "switch-off", "wait"};

void begin(Task t)
{
    if (tracing())
        std::printf("bot: frame %lu %s at %.0f %.0f %.0f mode %d timer %.1f\n", bot.frame, TASK_NAMES[t], bot.v.x,
                    bot.v.y, bot.v.z, bot.v.mode, bot.v.timer);
    bot.task = t;
    bot.step = 0;
    bot.task_frames = 0;
    bot.task_time = 0;
    bot.tries = 0;
    bot.wait = 0;
    bot.route_goal = -1;
    bot.ignored.clear();
    hold_button(false);
}

void done()
{
    hold_w(false);
    hold_button(false);
    bot.task = TASK_NONE;
}

void select_tool(int tool)
{
    if (bot.v.tool != tool && bot.release_key == 0)
        press_key(tools[tool].key);
}

void toilet()
{
    if (bot.v.needs[NEED_BLADDER] > 99 || bot.task_time > 300)
        return done();
    if (bot.v.mode == MODE_BATHROOM) {
        hold_w(false);
        if (bot.task_frames % 3 == 0)
            click_once();
        return;
    }
    go(layout::WALK_TOILET);
}

// A stand: walk in and click until the wanted thing happened.
void shop(int place, int mode, bool finished)
{
    if (finished || bot.task_time > 300)
        return done();
    if (bot.v.mode == mode) {
        hold_w(false);
        if (bot.task_frames % 3 == 0)
            click_once();
        return;
    }
    go(place);
}

// Steps out of a counter, stand or toilet to the nearest open spot.
void step_out()
{
    int best = layout::WALK_OPEN_SPOTS[0];
    double best_d = 1e30;
    for (int s : layout::WALK_OPEN_SPOTS) {
        const Spot& p = WALK_SPOTS[s];
        double d = sq(p.x - bot.v.x) + sq(p.z - bot.v.z) + 16 * sq(p.y - bot.v.y);
        if (d < best_d) {
            best_d = d;
            best = s;
        }
    }
    go(best);
}

void drink()
{
    if (!bot.v.owned[TOOL_ES])
        return done();
    if (bot.v.mode != MODE_ROAM && bot.v.mode != MODE_WAKE_UP) {
        step_out();
        return;
    }
    hold_w(false);
    select_tool(TOOL_ES);
    if (bot.v.tool == TOOL_ES && bot.task_frames % 3 == 0)
        click_once();
    if (bot.task_time > 120)
        done();
}

// The upgrade the bot wants next: the flashlight's reach first (sleepers and
// desks far up the stands), then the tools it uses.
int wanted_upgrade(const BotView& v)
{
    static const int order[] = {UPGRADE_BEAM_REACH,    UPGRADE_BEAM_COST,   UPGRADE_GUN_SHOT_COST,
                                UPGRADE_GUN_CHARGE,    UPGRADE_RADIO_SETUP, UPGRADE_MEGAPHONE_COOLOFF};
    for (int row : order)
        if (v.owned[upgrade_rows[row].tool] && v.tech[row] < TECH_LEVELS - 1)
            return row;
    return -1;
}

// Where on the upgrade screen to point for a row's box k: the first pointer
// height, from the top, at which the box lies under the pointer (the rows
// scroll as the pointer moves down), across the middle of the box.
bool upgrade_pointer(const BotView& v, int row, int k, int* mx, int* my)
{
    int w = v.screen_w, h = v.screen_h;
    for (int y = 0; y < h; y++) {
        int top;
        if (!upgrade_row_top(row, y, h, v.owned, &top))
            return false;
        if (top + BOX_MARGIN_PX <= y && y < top + UPGRADE_BOX_PX - BOX_MARGIN_PX) {
            *mx = upgrade_box_left(k, w) + UPGRADE_BOX_PX / 2;
            *my = y;
            return *mx < w;
        }
    }
    return false;
}

void upgrade_task()
{
    const BotView& v = bot.v;
    int row = wanted_upgrade(v);
    if (v.mode == MODE_UPGRADES) {
        hold_w(false);
        int mx, my;
        if (bot.step == 0 && v.credits > 0 && row >= 0 && upgrade_pointer(v, row, v.tech[row] + 1, &mx, &my)) {
            script_pointer(mx, my);
            bot.step = 1;
            return;
        }
        if (bot.step == 1) {
            click_once();
            bot.step = 2;
            return;
        }
        if (bot.step == 0)
            bot.failed_upgrade = 1;   // the boxes do not fit this window
        if (bot.release_key == 0)
            press_key(SDLK_ESCAPE);
        return done();
    }
    if (v.credits <= 0 || row < 0 || bot.task_time > 400)
        return done();
    if (v.mode == MODE_AMIGA_GUY) {
        hold_w(false);
        click_once();
        return;
    }
    go(layout::WALK_AMIGA);
}

// The counters: fetch the tray, put it down, then carry each ordered item
// from its shelf to the tray, ten orders for one pay.
// ZAP burger's shelves lie west of the middle between the two shops, Kruvo's east.
bool burger_shelf(const BotTarget& t)
{
    return t.x < (layout::BURGER_BOX.x1 + layout::PIZZA_BOX.x0) / 2;
}

// What to carry next: the tray, then the order's items not yet on it; -1
// when the order is complete.
int next_item_wanted(const BotView& v)
{
    if (!v.placed[0])
        return ITEM_TRAY;
    for (int i = 1; i < int(std::size(v.order)) && v.order[i] >= 0; i++)
        if (!v.placed[i])
            return v.order[i];
    return -1;
}

// Fetches the item from the nearest shelf of this counter that holds it.
void fetch_item(const BotView& v, bool burger, int want)
{
    const BotTarget* shelf = nullptr;
    double best = 1e30;
    for (const BotTarget& t : v.shelves) {
        if (t.kind != want || burger_shelf(t) != burger)
            continue;
        double d = sq(t.x - v.x) + sq(t.z - v.z);
        if (d < best) {
            best = d;
            shelf = &t;
        }
    }
    if (!shelf)
        return done();
    float sx = burger ? BURGER_AISLE_X : shelf->x;
    float sz = burger ? std::max(BURGER_AISLE_Z0, std::min(BURGER_AISLE_Z1, shelf->z))
                      : std::max(PIZZA_FRONT_Z0, shelf->z - PIZZA_FRONT_DZ);
    if (!walk_to(sx, sz, 4))
        return;
    // Where on the thing to click: most stand up from their base; a
    // pizza slice lies flat and reaches 3 units along x from its tip.
    static const float spots[][3] = {{0, 1.5f, 0}, {1.7f, 0.3f, 0}, {-1.7f, 0.3f, 0}, {0, 0.5f, 0},
                                     {0, 3, 0},    {0, 5, 0},       {0, 0, 0},        {0, 2.5f, 0}};
    const float* spot = spots[bot.tries % 8];
    float tx = shelf->x + spot[0], ty = shelf->y + spot[1], tz = shelf->z + spot[2];
    // Flat things on a counter at eye height show only from above:
    // jump, and click near the top of the jump.
    bool low_eye = ty + 3 > bot.ground_y + 12;

    if (low_eye && v.y < bot.ground_y + 8) {
        if (aim_at(tx, ty, tz, 0.05) && v.on_ground && bot.release_key == 0)
            press_key(SDLK_SPACE);
        return;
    }
    bool aimed = aim_at(tx, ty, tz, low_eye ? 0.025 : 0.008);
    if (low_eye && !aimed) {
        // In the air the eye moves between frames: turn for where it
        // will be when the next click acts.
        double dt = bot.dt;
        double next_y = v.y + (v.y - bot.prev_y) - GRAVITY * dt * dt;
        aim_at(tx, ty, tz, 0.025, next_y + eye_offset.y);
    }
    if (aimed) {
        click_once();
        bot.tries++;
        bot.wait = 3;
    }
}

// Puts the tray down on the floor in front of the feet.
void put_tray_down(const BotView& v, bool burger)
{
    float sx = burger ? BURGER_TRAY_X : PIZZA_TRAY_X, sz = burger ? BURGER_TRAY_Z : PIZZA_TRAY_Z;
    if (!walk_to(sx, sz, 4))
        return;
    if (look_pitch(burger ? -M_PI / 2 : 0, 1.0)) {
        click_once();
        bot.spot_x = v.x;
        bot.spot_z = v.z;
        bot.tries++;
        bot.wait = 3;
    }
}

// Carrying an item of the order: onto the tray, from where it was put down.
void carry_to_tray(const BotView& v)
{
    if (!walk_to(bot.spot_x, bot.spot_z, 4))
        return;
    // Click the tray's rim on the near side: the dish stands in its middle.
    double nx = v.x - v.tray_x, nz = v.z - v.tray_z;
    double n = std::max(1e-3, std::sqrt(nx * nx + nz * nz));
    nx /= n;
    nz /= n;
    static const float rim[][2] = {{4, 0}, {3, 2}, {3, -2}, {5, 0}, {2, 3}, {2, -3}};
    const float* r = rim[bot.tries % 6];
    float ax = float(v.tray_x + nx * r[0] - nz * r[1]);
    float az = float(v.tray_z + nz * r[0] + nx * r[1]);
    if (aim_at(ax, v.tray_y + 0.3f, az, 0.008)) {
        click_once();
        bot.tries++;
        bot.wait = 3;
    }
}

void counter_task(bool burger)
{
    const BotView& v = bot.v;
    int mode = burger ? MODE_BURGER : MODE_PIZZA;
    // 1. Give up after long or after many clicks that changed nothing.
    if (bot.task_time > 1200 || bot.tries > 12) {
        bot.failed_work[burger ? 0 : 1] = 1;
        return done();
    }
    // 2. Walk to the counter; the visit ends when the player walks out or
    // the pay comes.
    if (bot.step == 0) {
        if (!go(burger ? layout::WALK_BURGER : layout::WALK_PIZZA))
            return;
        bot.pays = 0;
        bot.step = 1;
    }
    if (v.mode != mode || bot.pays > 0)
        return done();
    // 3. A click that changed what the counter shows starts the count of
    // tries again.
    int sig = (v.held_item + 1) + 16 * (v.placed[0] + 2 * v.placed[1] + 4 * v.placed[2] + 8 * v.placed[3]) +
              256 * v.orders_done;
    if (sig != bot.last_sig) {
        bot.last_sig = sig;
        bot.tries = 0;
    }
    if (bot.wait > 0) {
        bot.wait--;
        return;
    }
    // 4. Fetch the next thing, put the tray down, or put the item on it.
    int want = next_item_wanted(v);
    if (want < 0)
        return;
    if (v.held_item != want)
        fetch_item(v, burger, want);
    else if (want == ITEM_TRAY)
        put_tray_down(v, burger);
    else
        carry_to_tray(v);
}

// How far the flashlight reaches at its distance upgrade, less a margin.
double beam_reach(const BotView& v)
{
    int level = std::max(0, std::min(TECH_LEVELS - 1, v.tech[UPGRADE_BEAM_REACH]));
    return upgrade_rows[UPGRADE_BEAM_REACH].levels[level].value - BEAM_MARGIN;
}

// The nearest target the flashlight can reach and the view can turn to
// (the mouse look stops at 60 degrees up or down); kind_mask 0 takes any.
const BotTarget* nearest_in_beam(const std::vector<BotTarget>& targets, int kind_mask, double reach = 0,
                                 const std::vector<BotTarget>* ignored = nullptr)
{
    const BotView& v = bot.v;
    if (reach <= 0)
        reach = beam_reach(v);
    const BotTarget* best = nullptr;
    double best_d = 1e30;
    for (const BotTarget& t : targets) {
        if (kind_mask > 0 && !(t.kind & kind_mask))
            continue;
        bool skip = false;
        if (ignored)
            for (const BotTarget& i : *ignored)
                skip = skip || (std::fabs(i.x - t.x) < 1 && std::fabs(i.z - t.z) < 1);
        if (skip)
            continue;
        double h = std::sqrt(sq(t.x - v.x) + sq(t.z - v.z));
        double dy = t.y - (v.y + eye_offset.y);
        double d = h * h + dy * dy;
        if (d < best_d && d < reach * reach && std::fabs(dy) < TARGET_SLOPE * h) {
            best_d = d;
            best = &t;
        }
    }
    return best;
}

// Places in front of the south stand from where its upper rows show over
// the steps' edges, in the order the bot tries them.
const int LOOKOUTS[] = {layout::WALK_STAND_EAST, layout::WALK_STAND_WEST, layout::WALK_CORRIDOR_END,
                        layout::WALK_CORRIDOR,   layout::WALK_STAND_TOP,  layout::WALK_HALL_WEST};
const int LOOKOUT_COUNT = int(std::size(LOOKOUTS));

// Walks to the security guy and talks to him until the job is on.
void take_security_job(const BotView& v)
{
    if (v.mode == MODE_WAKE_UP) {
        bot.step = 1;
        bot.route_goal = -1;
        return;
    }
    if (v.mode == MODE_SECURITY) {
        hold_w(false);
        if (bot.task_frames % 3 == 0)
            click_once();
        return;
    }
    go(layout::WALK_SECURITY);
}

// Holds the beam on the nearest sleeper it can reach from here; with none
// in reach, moves on to the next lookout, and gives up after the last.
void wake_sleepers_in_beam(const BotView& v)
{
    select_tool(TOOL_FLASHLIGHT);
    if (v.tool != TOOL_FLASHLIGHT)
        return;
    // Keep the battery for the compo's last minutes.
    if (v.energy < 40) {
        hold_button(false);
        bot.failed_work[2] = 1;
        return done();
    }
    const BotTarget* target = nearest_in_beam(v.sleepers, 1, 0, &bot.ignored);
    if (target && (std::fabs(target->x - bot.aim_x) > 1 || std::fabs(target->z - bot.aim_z) > 1)) {
        bot.aim_x = target->x;
        bot.aim_z = target->z;
        bot.aim_time = 0;
    }
    bot.aim_time += bot.dt;
    if (target && bot.aim_time > 20) {
        // The beam does not reach this one from here: try another.
        bot.ignored.push_back(*target);
        bot.aim_time = 0;
        return;
    }
    if (!target) {
        if (tracing()) {
            int seen = 0;
            for (const BotTarget& t : v.sleepers)
                seen += t.kind;
            std::printf("bot: frame %lu no sleeper in reach at %.0f %.0f %.0f: %d of %zu in sight\n", bot.frame, v.x,
                        v.y, v.z, seen, v.sleepers.size());
        }
        hold_button(false);
        if (++bot.tries < LOOKOUT_COUNT) {
            bot.step = 1;
            bot.route_goal = -1;
            return;
        }
        bot.failed_work[2] = 1;
        return done();
    }
    aim_at(target->x, target->y + 2, target->z);
    hold_button(true);
    if (tracing() && bot.task_frames % 50 == 0)
        std::printf("bot: frame %lu sweep at %.0f %.0f %.0f target %.0f %.0f %.0f view %.3f %.3f left %d asleep %zu "
                    "energy %.1f\n",
                    bot.frame, v.x, v.y, v.z, target->x, target->y, target->z, v.yaw, v.pitch, v.sleepers_left,
                    v.sleepers.size(), v.energy);
}

// The security job: talk to the guy upstairs, then wake the sleepers on the
// south stand from its top tier with the flashlight.
void security_task()
{
    const BotView& v = bot.v;
    if (bot.task_time > 1200 || (bot.step == 2 && v.energy < 2)) {
        bot.failed_work[2] = 1;
        return done();
    }
    if (bot.step == 0)
        return take_security_job(v);
    if (v.mode != MODE_WAKE_UP) {
        // The job is done (or a place on the way ended it).
        return done();
    }
    if (bot.step == 1) {
        if (go(LOOKOUTS[bot.tries % LOOKOUT_COUNT]))
            bot.step = 2;
        return;
    }
    wake_sleepers_in_beam(v);
}

// The sauna: fill the pail at a tap, set it down by the stove, then ladle
// water onto the stove until the heat washes the player clean.
void sauna_task()
{
    const BotView& v = bot.v;
    if (v.needs[NEED_HYGIENE] > 97 || bot.task_time > 600 || bot.tries > 40)
        return done();
    if (bot.wait > 0) {
        bot.wait--;
        return;
    }
    if (v.mode != MODE_SAUNA || bot.step == 0) {
        if (go(layout::WALK_BENCHES))
            bot.step = 1;
        return;
    }
    if (!v.holding_pail && v.pail_water < 30 && v.pail_down) {
        // Pick the pail up.
        if (!walk_to(v.pail_x + 20, v.pail_z, 4))
            return;
        if (aim_at(v.pail_x, v.pail_y + 3, v.pail_z, 0.01)) {
            click_once();
            bot.tries++;
            bot.wait = 3;
        }
        return;
    }
    if (v.holding_pail && v.pail_water < 100) {
        // At a tap: any click that is not on the pail or the stove fills it.
        if (!walk_to(WALK_SPOTS[layout::WALK_TAP].x, WALK_SPOTS[layout::WALK_TAP].z, 5))
            return;
        if (look_pitch(-M_PI / 2, 0.3)) {
            click_once();
            bot.tries++;
            bot.wait = 3;
        }
        return;
    }
    if (v.holding_pail) {
        // Set it down next to the stove.
        if (!walk_to(v.stove_x + 25, v.stove_z + 20, 4))
            return;
        if (look_pitch(M_PI, 0.9)) {
            click_once();
            bot.tries++;
            bot.wait = 3;
        }
        return;
    }
    // Ladle: stand by the pail, click the stove while the heat is low.
    if (!walk_to(v.pail_x + 15, v.pail_z, 6))
        return;
    if (v.heat < 95 && aim_at(v.stove_x, v.stove_y + 8, v.stove_z, 0.01)) {
        click_once();
        bot.wait = 2;
    }
}

// The last five minutes: radio, megaphone, the gun on the loud desks and
// the flashlight on the lit ones, then P.
void switch_off_task()
{
    const BotView& v = bot.v;
    if (v.timer <= COMPO_START_TIME || v.timer >= SWITCH_OFF_TIME)
        return done();
    if (bot.step == 0) {
        if (go(bot.tries % 2 == 0 ? layout::WALK_HALL_WEST : layout::WALK_HALL_EAST))
            bot.step = 1;
        return;
    }
    if (bot.release_key != 0)
        return;
    int playing = 0, lit = 0;
    for (const BotTarget& t : v.desks) {
        playing += (t.kind & 2) != 0;
        lit += (t.kind & 1) != 0;
    }
    bool calm = playing == 0 && (!v.lights || lit * 20 < v.hall_desks);
    // A hurried player gives the desks a minute, then skips to the compo,
    // unless the radio's call is still at work before HURRY_RADIO_TIME.
    bool radio_at_work = v.radio_playing && v.timer > HURRY_RADIO_TIME;
    if (((calm || v.timer < HURRY_TIME) && !radio_at_work) || (v.energy < 1 && v.radio_setup > 0)) {
        hold_button(false);
        if (bot.task_frames % 4 == 0)
            press_key(SDLK_p);
        return;
    }
    if (v.owned[TOOL_RADIO] && v.radio_setup <= 0 && !v.radio_playing) {
        hold_button(false);
        select_tool(TOOL_RADIO);
        if (v.tool == TOOL_RADIO)
            click_once();
        return;
    }
    if (v.owned[TOOL_MEGAPHONE] && v.megaphone_cooloff <= 0) {
        hold_button(false);
        select_tool(TOOL_MEGAPHONE);
        if (v.tool == TOOL_MEGAPHONE)
            click_once();
        return;
    }
    // The nearest loud desk for the gun, else the nearest lit one.
    // The bot keeps the energy of a shot before any upgrade.
    double shot_energy = upgrade_rows[UPGRADE_GUN_SHOT_COST].levels[0].value;
    bool gun = v.owned[TOOL_ELECTRIC_GUN] && v.gun_recharge <= 0 && v.energy >= shot_energy;
    const BotTarget* target = nearest_in_beam(v.desks, 2, gun ? GUN_REACH - GUN_MARGIN : 0);
    if (!target)
        target = nearest_in_beam(v.desks, 0);
    if (!target) {
        hold_button(false);
        if (bot.step == 1) {
            bot.tries++;
            bot.step = 0;
            bot.route_goal = -1;
        }
        return;
    }
    if (gun && (target->kind & 2)) {
        hold_button(false);
        select_tool(TOOL_ELECTRIC_GUN);
        if (v.tool == TOOL_ELECTRIC_GUN && aim_at(target->x, target->y + 8, target->z, 0.01))
            click_once();
        return;
    }
    select_tool(TOOL_FLASHLIGHT);
    if (v.tool != TOOL_FLASHLIGHT)
        return;
    aim_at(target->x, target->y + 8, target->z);
    hold_button(v.energy > 0);
}

// ---- the level's plan ----

Task next_task(const BotView& v)
{
    if (v.timer > COMPO_START_TIME && v.timer < SWITCH_OFF_TIME)
        return TASK_SWITCH_OFF;
    if (v.needs[NEED_BLADDER] < 45)
        return TASK_TOILET;
    if (v.needs[NEED_SLEEP] < 50 && v.owned[TOOL_ES])
        return TASK_DRINK;
    if (v.needs[NEED_SLEEP] < 60 && !v.owned[TOOL_ES] && v.money >= ES_PRICE)
        return TASK_BUY_ES;
    if (v.timer <= COMPO_START_TIME)
        return TASK_WAIT;
    if (v.energy < 60 && v.money >= BATTERY_PRICE)
        return TASK_BATTERY;
    if (v.mode == MODE_WAKE_UP && !bot.failed_work[2])
        return TASK_SECURITY;   // finish the job in hand
    if (v.needs[NEED_HYGIENE] < 50)
        return TASK_SAUNA;
    if (!v.owned[TOOL_MEGAPHONE] && !bot.failed_work[0])
        return TASK_BURGER;
    if (v.money < 4 && !bot.failed_work[0])
        return TASK_BURGER;
    if (!v.owned[TOOL_RADIO] && !bot.failed_work[2])
        return TASK_SECURITY;
    if (!v.owned[TOOL_ELECTRIC_GUN] && !bot.failed_work[1])
        return TASK_PIZZA;
    if (v.credits > 0 && wanted_upgrade(v) >= 0 && !bot.failed_upgrade)
        return TASK_UPGRADE;
    // Batteries and ES cost money: keep some.
    if (v.money < 8 && !bot.failed_work[0])
        return TASK_BURGER;
    if (v.money < 8 && !bot.failed_work[1])
        return TASK_PIZZA;
    return TASK_NONE;
}

void print_level(const LevelRecord& r, const BotView& v)
{
    std::printf("bot: level %d success %.1f -> %.1f motivation %.1f stars %d orders %d sleepers %d money %d "
                "lit %d playing %d compo %s\n",
                r.level + 1, r.success_before, r.success_after, v.motivation,
                int(std::floor(v.motivation / MOTIVATION_PER_STAR)), r.orders, r.sleepers, v.money, r.lit, r.playing,
                r.compo);
    std::fflush(stdout);
}

void new_level(const BotView& v)
{
    bot.record = LevelRecord();
    bot.record.level = v.level;
    bot.record.compo = v.compo;
    bot.failed_work[0] = bot.failed_work[1] = bot.failed_work[2] = 0;
    bot.failed_upgrade = 0;
}

// Counts what the HUD shows changing between two frames.
void observe(const BotView& prev, const BotView& v)
{
    if (v.orders_done == prev.orders_done + 1 ||
        (prev.orders_done == ORDERS_PER_PAY - 1 && v.orders_done == 0 && v.money > prev.money)) {
        bot.record.orders++;
        if (v.orders_done == 0)
            bot.pays++;
    }
    if (v.sleepers_left == prev.sleepers_left - 1 || (prev.sleepers_left == 1 && v.sleepers_left == SLEEPERS_PER_JOB))
        bot.record.sleepers++;
    if (prev.timer > COMPO_START_TIME && v.timer <= COMPO_START_TIME && v.level == prev.level) {
        bot.record.success_before = prev.needs[NEED_SUCCESS];
        bot.record.success_after = v.needs[NEED_SUCCESS];
        int lit = 0, playing = 0;
        for (const BotTarget& t : prev.desks) {
            lit += (t.kind & 1) != 0;
            playing += (t.kind & 2) != 0;
        }
        bot.record.lit = lit;
        bot.record.playing = playing;
    }
}

void stop()
{
    hold_w(false);
    hold_button(false);
    if (bot.release_key) {
        script_key(bot.release_key, false);
        bot.release_key = 0;
    }
    bot.running = false;
}

// Lets go of the key and the button pressed for one frame.
void release_pressed()
{
    if (bot.release_key) {
        script_key(bot.release_key, false);
        bot.release_key = 0;
    }
    if (bot.release_button) {
        script_button(1, false);
        bot.release_button = false;
    }
}

// No game runs: it ended (its last level is done) or never started.
void no_game()
{
    if (bot.have_prev) {
        print_level(bot.record, bot.prev);
        std::printf("bot: game over after level %d of %d, %lu frames\n", bot.prev.level + 1, LEVELS, bot.frame);
        std::fflush(stdout);
        stop();
    } else if (++bot.frame > 500) {
        std::printf("bot: no game to play\n");
        std::fflush(stdout);
        stop();
    }
}

// Counts what changed since the last frame and follows the levels; false
// when the bot's last level is reached and it stopped.
bool follow_game()
{
    if (!bot.have_prev) {
        new_level(bot.v);
        // NOXA_BOT_FIRST=TASK starts with that task, to watch one errand.
        if (const char* first = std::getenv("NOXA_BOT_FIRST"))
            for (int t = 0; t <= TASK_WAIT; t++)
                if (std::strcmp(first, TASK_NAMES[t]) == 0)
                    begin(Task(t));
        return true;
    }
    observe(bot.prev, bot.v);
    if (bot.v.level != bot.prev.level) {
        print_level(bot.record, bot.prev);
        new_level(bot.v);
        if (bot.last_level > 0 && bot.v.level >= bot.last_level) {
            stop();
            return false;
        }
        begin(TASK_NONE);
    }
    return true;
}

void remember_frame()
{
    if (bot.v.on_ground)
        bot.ground_y = bot.v.y;
    bot.prev_y = bot.have_prev ? bot.prev.y : bot.v.y;
    bot.prev = bot.v;
    bot.have_prev = true;
    turn = Turn();
}

// The switch-off window interrupts the chores; between tasks the level's
// plan picks the next, and with nothing to do the bot waits in the hall.
void choose_task()
{
    bool switch_off_window = bot.v.timer > COMPO_START_TIME && bot.v.timer < SWITCH_OFF_TIME;
    if (bot.task != TASK_SWITCH_OFF && bot.task != TASK_NONE && switch_off_window && bot.task != TASK_UPGRADE)
        done();
    if (bot.task == TASK_NONE || bot.task == TASK_WAIT) {
        Task t = next_task(bot.v);
        if (t != bot.task)
            begin(t);
        if (t == TASK_NONE) {
            // Nothing to do before the compo: go to the hall and skip to the
            // last five minutes.
            if (go(layout::WALK_HALL_WEST) && bot.v.timer > SWITCH_OFF_TIME && bot.release_key == 0 &&
                bot.frame % 4 == 0)
                press_key(SDLK_p);
            bot.task = TASK_NONE;
        }
    }
}

// Game time passes by the timer; a skip with P is no time spent.
void count_game_time()
{
    double passed = bot.prev_timer - bot.v.timer;
    bot.dt = passed > 0 && passed < 0.2 ? passed : 0;
    if (bot.v.level == bot.prev_level && passed > 0 && passed < 1)
        bot.task_time += passed;
    bot.prev_level = bot.v.level;
    bot.prev_timer = bot.v.timer;
}

void run_task()
{
    switch (bot.task) {
    case TASK_TOILET:
        toilet();
        break;
    case TASK_BUY_ES:
        shop(layout::WALK_ES, MODE_ES_SHOP, bot.v.owned[TOOL_ES] || bot.v.money < ES_PRICE);
        break;
    case TASK_DRINK:
        drink();
        break;
    case TASK_BATTERY:
        shop(layout::WALK_BATTERY, MODE_BATTERY_SHOP, bot.v.energy >= 95 || bot.v.money < BATTERY_PRICE);
        break;
    case TASK_UPGRADE:
        upgrade_task();
        break;
    case TASK_BURGER:
        counter_task(true);
        break;
    case TASK_PIZZA:
        counter_task(false);
        break;
    case TASK_SECURITY:
        security_task();
        break;
    case TASK_SAUNA:
        sauna_task();
        break;
    case TASK_SWITCH_OFF:
        switch_off_task();
        break;
    case TASK_WAIT:
        hold_w(false);
        hold_button(false);
        break;
    case TASK_NONE:
        break;
    }
}

}  // namespace

void bot_start(int last_level)
{
    bot = Bot();
    bot.running = true;
    bot.last_level = last_level;
}

bool bot_running()
{
    return bot.running;
}

void bot_frame()
{
    if (!bot.running)
        return;
    // 1. Let go of last frame's presses and look at the game.
    release_pressed();
    if (!bot_view(&bot.v)) {
        no_game();
        return;
    }
    bot.frame++;
    // 2. Follow the levels and remember this frame.
    if (!follow_game())
        return;
    remember_frame();
    // 3. Pick the task, then do this frame of it.
    choose_task();
    bot.task_frames++;
    if (tracing() && bot.frame % 100 == 0)
        std::printf("bot: frame %lu %s at %.0f %.0f %.0f world %d mode %d timer %.1f needs %.0f %.0f %.0f %.0f\n",
                    bot.frame, TASK_NAMES[bot.task], bot.v.x, bot.v.y, bot.v.z, bot.v.world, bot.v.mode, bot.v.timer,
                    bot.v.needs[0], bot.v.needs[1], bot.v.needs[2], bot.v.needs[3]);
    count_game_time();
    run_task();
    apply_turn();
}
