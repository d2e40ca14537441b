// The player's click: the five tools, the two stands, the upgrade screen's
// click, and the cheat sequence.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "game/game.h"
#include "platform/system.h"

namespace {

// cheat_key compares against the entry at cheat_matched, so the order matters, and the length 5 is
// repeated in its tests.
const int CHEAT[5] = {SDLK_q, SDLK_u, SDLK_b, SDLK_e, SDLK_x};


void play(const char* name)
{
    play_sound(find_sound(name), 1, 1);
}

// Distance to the first surface along dir from the view model, within limit.
double probe(const vec3& dir, double limit, Object** hit = nullptr)
{
    // The limit goes in through t, and a miss gives the limit back. The distance therefore can't
    // tell a miss from a surface right at the limit; callers that care look at hit.
    double t = limit;
    if (!game().world->raytrace(game().objects.view_model.m_pos, dir, &t, nullptr, hit))
        t = limit;
    return t;
}

// The gun and the flashlight share this one light, so the later call takes it over. Brightness is
// set before the light is filed in the world, which must not get a light of brightness 0.
void place_tool_light(const Color& c, double brightness)
{
    game().objects.tool_light.set_color(c);
    game().objects.tool_light.set_position(game().objects.view_model.m_pos);
    game().objects.tool_light.set_brightness(brightness);
    game().objects.tool_light.set_world(game().world);
}

}  // namespace

// The click itself counts as a first sweep of 0.1, so even a short press costs energy and can hit
// something.
void use_flashlight()
{
    game().tools.beam_on = true;
    play("flashlighton.ogg");
    shine_flashlight(0.1);
}

namespace {

// The screen gets one of two pictures, chosen by the lowest random bit, and the desk is marked
// broken so that a later shot switches it off instead.
void break_screen(Desk& d)
{
    static const char* const BROKEN_PICTURES[2] = {"bsod.png", "broken.png"};
    d.broken = true;
    d.screen_material.texture = get_texture(BROKEN_PICTURES[next_rand() & 1]);
    d.screen_material.frame = 0;
    d.screen_material.frames = 0;
    d.machine.set_lit(true);
    d.music.stop();
    for (int i = 0; i < 10; i++) {
        // The offsets are centred on 0 in x and z and start at 0 in y, so the sparks spread
        // sideways and upwards. For example, a = 0.75 gives 2.5 in x.
        double a = frand(), b = frand(), c = frand(), e = frand();
        add_particle(d.pos, {float((a - 0.5) * 10), float(b * 10), float((c - 0.5) * 10)}, float(e / 2),
                     float(e / 2), float(e), 0.2f);
    }
}

}  // namespace

// Refuses while the recharge is running or the energy is short. At the lowest level a shot costs
// 10, so a full 100 gives ten shots, and exactly 10 is still enough. What the ray struck is then
// looked up by address among desks, sleepers and walkers.
void use_gun()
{
    double cost = upgrade_value(UPGRADE_GUN_SHOT_COST);
    if (game().tools.cooldown[TOOL_ELECTRIC_GUN] > 0 || game().tools.energy < cost) {
        play("egempty.ogg");
        return;
    }
    play("electricgun.ogg");
    game().tools.energy -= cost;
    Object* hit = nullptr;
    double t;
    {
        // The inner block ends the lifetime of aside right after the probe, before the light and
        // the bolt are placed.
        ViewModelAside aside;
        t = probe(game().objects.view_model.m_orientation.forward, GUN_REACH, &hit);
    }
    game().tools.cooldown[TOOL_ELECTRIC_GUN] = 1;
    game().tools.gun_flash = 1;
    place_tool_light({0.5f, 0.6f, 1, 1}, 1);
    game().objects.bolt_points.clear();
    // One point per whole unit of distance, jittered sideways and laid along the view model's -z.
    // With t = 7.6 that makes seven points, at depths 0 to 6.
    for (int i = 0; i < int(std::floor(t)); i++) {
        double x = frand() - 0.5, y = frand() - 0.5;
        const Object& hand = game().objects.view_model;
        game().objects.bolt_points.push_back(hand.m_pos + hand.m_orientation.to_world({float(x), float(y), float(-i)}));
    }
    // A shot into the air has still cost its energy and started the recharge.
    if (!hit)
        return;
    for (Desk& d : game().arena.desks) {
        if (hit != &d.machine && hit != &d.person && hit != &d.speaker)
            continue;
        // The screen breaks when the machine has a "Screen" material, is not broken yet and wins
        // the even chance. In every other case the desk is switched off.
        if (!d.machine.m_model || !d.machine.m_model->get_material("Screen") || frand() >= 0.5 || d.broken)
            desk_switch_off(d, true);
        else
            break_screen(d);
        break;
    }
    // Sleepers can be woken by a shot during the security job alone; elsewhere the hit has no
    // effect on them.
    if (game().mode == MODE_WAKE_UP)
        for (Sleeper& s : game().arena.sleepers)
            if (hit == &s.obj && !s.awake) {
                wake_sleeper(s);
                break;
            }
    for (Walker& w : game().visitors.walkers)
        if (hit == &w.obj) {
            greet_walker(w);
            break;
        }
}

void use_radio()
{
    // Both conditions must hold: the level clock is in the switch-off window and the last setup
    // has run down. Otherwise the refusal sound plays and nothing is used up.
    if (in_switch_off_window(game().level.timer) && game().tools.cooldown[TOOL_RADIO] <= 0) {
        play("noxaon.ogg");
        // The first picture is due after one frame at 24 frames a second, about 0.042 seconds.
        game().level.video_clock = 1.0 / 24;
        game().media.radio_music.play("noxa.ogg", false, 1);
        // Read after play, so that the length is that of the clip just started.
        game().media.radio_left = game().media.radio_music.length();
        game().media.screen_video.play("noxa.ogv");
        game().tools.cooldown[TOOL_RADIO] = 1;
    } else {
        play("noxadeny.ogg");
    }
}

// A click during the cool-off is ignored without a sound. The effect lasts 5 seconds, far less
// than the cool-off of 30 to 60, so it can't be kept up without a break.
void use_megaphone()
{
    if (game().tools.cooldown[TOOL_MEGAPHONE] > 0)
        return;
    static const char* const calls[4] = {"noxa1.ogg", "noxa2.ogg", "noxa3.ogg", "noxa4.ogg"};
    // The mask gives 0..3 and so relies on the table having four entries.
    const char* name = calls[next_rand() & 3];
    play_sound(find_sound(name), frand() + 2, 1);
    game().tools.cooldown[TOOL_MEGAPHONE] = 1;
    game().tools.megaphone_effect = 5;
}

void drink_es()
{
    play("esparinaa.ogg");
    game().needs.value[NEED_SLEEP] = 100;
    // The floor keeps the need within its range: a bladder value of 4 becomes 0, not -6.
    game().needs.value[NEED_BLADDER] = std::max(0.0, game().needs.value[NEED_BLADDER] - 10);
    // The can is used up, which also lets the ES stand sell another. The current tool is changed
    // before show_tool_model so that the hand does not keep a tool no longer owned.
    game().tools.owned[TOOL_ES] = false;
    game().tools.current = TOOL_FLASHLIGHT;
    show_tool_model();
}

// Cooldowns are fractions, so x is divided by the row's seconds: one second takes 1/20 = 0.05 off
// the gun at its lowest level. An upgrade bought midway keeps the fraction and speeds up the rest.
// Tools with a negative row are skipped.
void cool_down_tools(ToolState& state, double x)
{
    for (int k = 0; k < TOOL_COUNT; k++) {
        int row = tools[k].cooldown_row;
        if (row >= 0)
            state.cooldown[k] = std::max(0.0, state.cooldown[k] - x / upgrade_value(state, row));
    }
}


int upgrade_screen_top(int my, int h)
{
    // The pointer's travel from the top row's height to the bottom margin
    // scrolls the whole screen's height through the window.
    int travel = h - UPGRADE_TOP_PX - UPGRADE_BOTTOM_PX;
    // Halfway down the travel the list has moved by half of h - UPGRADE_SCREEN_PX, which is
    // negative when the window is too small. The test avoids dividing by 0 in a window exactly as
    // high as both margins.
    int scroll = travel != 0 ? ((my - UPGRADE_TOP_PX) * (h - UPGRADE_SCREEN_PX)) / travel : 0;
    // The clamp keeps the list from sliding below its top position.
    return UPGRADE_TOP_PX + std::min(0, scroll);
}

// Rows of tools not owned take up no space. With the flashlight and the radio owned, row 4 lies
// two steps below the top, as the gun's two rows are left out. Without the row's tool the result
// is false and y stays unset.
bool upgrade_row_top(int row, int my, int h, const bool owned[TOOL_COUNT], int* y)
{
    if (!owned[upgrade_rows[row].tool])
        return false;
    int top = upgrade_screen_top(my, h);
    for (int r = 0; r < row; r++)
        if (owned[upgrade_rows[r].tool])
            top += UPGRADE_ROW_STEP_PX;
    *y = top;
    return true;
}

int upgrade_box_left(int k, int w)
{
    return w / 2 - UPGRADE_FIRST_BOX_PX + UPGRADE_BOX_STEP_PX * k;
}

// Hit test for the upgrade screen, built on the same row and box positions as the helpers above.
// On success k can be TECH_LEVELS or more for a pointer far to the right, so the caller has to
// check it.
bool upgrade_cell_at(int mx, int my, int w, int h, const bool owned[TOOL_COUNT], int* row, int* k)
{
    // Needed before the division, which rounds towards 0: a pointer just left of the first box
    // would otherwise count as box 0.
    if (mx < upgrade_box_left(0, w))
        return false;
    for (int r = 0; r < UPGRADE_ROWS; r++) {
        int y;
        if (upgrade_row_top(r, my, h, owned, &y) && y <= my && my < y + UPGRADE_BOX_PX) {
            *row = r;
            *k = (mx - upgrade_box_left(0, w)) / UPGRADE_BOX_STEP_PX;
            return true;
        }
    }
    return false;
}

void upgrade_click(int mx, int my)
{
    int row, k;
    if (!upgrade_cell_at(mx, my, screen_width, screen_height, game().tools.owned, &row, &k))
        return;
    int level = game().tools.tech[row];
    // Each level costs one credit and levels may be skipped: from level 0, box 2 needs two
    // credits. Boxes at or below the present level do nothing, so credits are not spent twice.
    if (level < k && k < TECH_LEVELS && k <= level + game().tools.credits) {
        game().tools.credits -= k - level;
        upgrade(row, k);
        play("upgrade.ogg");
        char text[128];
        std::snprintf(text, sizeof text, "%s was upgraded to %s", tools[upgrade_rows[row].tool].display_name,
                      upgrade_rows[row].levels[k].name);
        show_message(text);
    }
}

void click()
{
    // The mode decides what a click means; the tools work just while roaming or during the
    // security job.
    switch (game().mode) {
    case MODE_ROAM:
    case MODE_WAKE_UP:
        // A carried pail blocks the tools, and a carried counter item goes on the tray before any
        // tool is used.
        if (game().sauna.holding_pail)
            return;
        if (game().work.held_item >= 0)
            place_on_tray();
        else
            tools[game().tools.current].use();
        break;
    case MODE_BATHROOM:
        bathroom_click();
        break;
    case MODE_BURGER:
    case MODE_PIZZA:
        counter_click();
        break;
    case MODE_AMIGA_GUY:
        play("gibberish.ogg");
        // Changing the mode sends the next click to upgrade_click, which needs the pointer to be
        // visible.
        game().mode = MODE_UPGRADES;
        SDL_ShowCursor(1);
        break;
    case MODE_ES_SHOP:
        if (!game().tools.owned[TOOL_ES] && game().work.money >= ES_PRICE) {
            play("cashregister.ogg");
            game().tools.owned[TOOL_ES] = true;
            game().overlay.toolbar_trigger = true;
            game().work.money -= ES_PRICE;
        }
        break;
    case MODE_BATTERY_SHOP:
        // A full battery can't be charged, so no money is lost on it. From 90 the charge stops at
        // 100, at the full price.
        if (game().tools.energy < 100 && game().work.money >= BATTERY_PRICE) {
            play("cashregister.ogg");
            game().work.money -= BATTERY_PRICE;
            game().tools.energy = std::min(100.0, game().tools.energy + 20);
        }
        break;
    case MODE_UPGRADES: {
        int mx, my;
        get_mouse_state(&mx, &my);
        upgrade_click(mx, my);
        break;
    }
    case MODE_SECURITY:
        security_talk();
        break;
    case MODE_SAUNA:
        sauna_click();
        break;
    default:
        // All modes 0..10 have a case above, so the condition is false whenever this line is
        // reached.
        NOXA_CHECK(game().mode >= 0 && game().mode <= 10);
    }
}

// p is both the length of the sweep, which sets its cost, and the chance for each target in the
// beam. The press passes 0.1 and the release 0.2, so the release costs twice as much and hits
// twice as often.
void shine_flashlight(double p)
{
    game().tools.energy -= p * upgrade_value(UPGRADE_BEAM_COST);
    // An empty battery gives no light: a light of brightness 0 has no reach
    // and can not be filed in a world.
    if (game().tools.energy <= 0) {
        game().tools.energy = 0;
        return;
    }
    // The light dims over the last unit of energy: 0.4 left gives a brightness of 0.4.
    place_tool_light({0.4f, 0.4f, 0.4f, 1}, std::min(1.0, game().tools.energy));
    double reach = flashlight_reach();
    Camera beam;
    beam.orientation = game().objects.view_model.m_orientation;
    beam.pos = game().objects.view_model.m_pos;
    beam.update_frustum(0.15, 0.15, reach);
    std::unordered_set<Object*> seen;
    {
        ViewModelAside aside;
        game().world->visible_objects(beam, seen);
        Object* hit = nullptr;
        probe(game().objects.view_model.m_orientation.forward, reach, &hit);
        // Adds what the centre ray struck to the objects found in the beam; being a set, it takes
        // a duplicate without harm.
        if (hit)
            seen.insert(hit);
    }
    if (seen.empty())
        return;
    // The twentieth sleeper ends the job in the middle of the sweep; the rest
    // of the sweep must not count towards the next job.
    for (Sleeper& s : game().arena.sleepers)
        if (game().mode == MODE_WAKE_UP && seen.count(&s.obj) && frand() < p && !s.awake)
            wake_sleeper(s);
    // One draw per desk: seeing machine, speaker and person together does not raise the chance.
    for (Desk& d : game().arena.desks)
        if ((seen.count(&d.machine) || seen.count(&d.speaker) || seen.count(&d.person)) && frand() < p)
            desk_switch_off(d, true);
    for (Walker& w : game().visitors.walkers)
        if (seen.count(&w.obj) && frand() < p)
            greet_walker(w);
}

double flashlight_reach()
{
    double r = upgrade_value(UPGRADE_BEAM_REACH);
    ViewModelAside aside;
    const Orientation& o = game().objects.view_model.m_orientation;
    double m = probe(o.forward, r);
    for (int i = 0; i < 8; i++) {
        double a = i * M_PI / 4;
        m = std::max(m, probe(o.to_world({float(0.15 * std::cos(a)), float(0.15 * std::sin(a)), -1}), r));
    }
    return std::min(r, m + 10);
}

void release_beam()
{
    if (game().tools.beam_on && game().tools.current == TOOL_FLASHLIGHT) {
        play("flashlightoff.ogg");
        // This last sweep may file the light in the world again, so the light is taken out after
        // it.
        shine_flashlight(0.2);
        game().objects.tool_light.set_world(nullptr);
    }
    game().tools.beam_on = false;
}

void upgrade(int row, int level)
{
    // Level 0 is where every row starts, so it is not a valid target. The credits are the caller's
    // business.
    NOXA_CHECK(level > 0 && level < TECH_LEVELS);
    game().tools.tech[row] = level;
}

void reset_cheat()
{
    game().tools.cheat_matched = 0;
}

void cheat_key(int key)
{
    // The count moves on when the key is the next one expected; other keys leave it as it is. The
    // bound is tested first to keep the index inside the table.
    if (game().tools.cheat_matched < 5 && key == CHEAT[game().tools.cheat_matched])
        game().tools.cheat_matched++;
    if (game().tools.cheat_matched < 5)
        return;
    // Starting from 0 again lets the sequence be typed more than once, each time adding 10 to the
    // money.
    game().tools.cheat_matched = 0;
    for (int i = 0; i < NEED_COUNT; i++)
        game().needs.value[i] = 100;
    game().tools.energy = 100;
    game().work.money += 10;
    for (bool& owned : game().tools.owned)
        owned = true;
    show_message("You cheater!");
}

// The remaining flash time doubles as the brightness, so the light fades evenly from 1 to 0 within
// a second. At the end the light leaves its world and the bolt is cleared, instead of setting a
// brightness of 0 or less.
void fade_gun_flash(double dt)
{
    if (game().tools.gun_flash <= 0)
        return;
    game().tools.gun_flash -= dt;
    if (game().tools.gun_flash <= 0) {
        game().objects.bolt_points.clear();
        game().objects.tool_light.set_world(nullptr);
    } else {
        game().objects.tool_light.set_brightness(game().tools.gun_flash);
    }
}
