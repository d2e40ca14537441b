// The player's click: the five tools, the two stands, the upgrade screen's
// click, and the cheat sequence.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "game/game.h"
#include "platform/system.h"

namespace {

const int CHEAT[5] = {SDLK_q, SDLK_u, SDLK_b, SDLK_e, SDLK_x};
int cheat_matched = 0;   // keys of the sequence typed so far

Texture* broken_pictures[2] = {nullptr, nullptr};   // "bsod.png", "broken.png"

void play(const char* name)
{
    play_sound(find_sound(name), 1, 1);
}

// Distance to the first surface along dir from the view model, within limit.
double probe(const vec3& dir, double limit, Object** hit = nullptr)
{
    double t = limit;
    if (!current_world->raytrace(view_model.m_pos, dir, &t, nullptr, hit))
        t = limit;
    return t;
}

void place_tool_light(const Color& c, double brightness)
{
    tool_light.set_color(c);
    tool_light.set_position(view_model.m_pos);
    tool_light.set_brightness(brightness);
    tool_light.set_world(current_world);
}

void use_flashlight()
{
    beam_on = true;
    play("flashlighton.ogg");
    shine_flashlight(0.1);
}

void break_screen(Desk& d)
{
    if (!broken_pictures[0]) {
        broken_pictures[0] = get_texture("bsod.png");
        broken_pictures[1] = get_texture("broken.png");
    }
    d.broken = true;
    d.screen_material.texture = broken_pictures[next_rand() & 1];
    d.screen_material.frame = 0;
    d.screen_material.frames = 0;
    d.machine.set_lit(true);
    d.music.stop();
    for (int i = 0; i < 10; i++) {
        double a = frand(), b = frand(), c = frand(), e = frand();
        add_particle(d.pos, {float((a - 0.5) * 10), float(b * 10), float((c - 0.5) * 10)}, float(e / 2),
                     float(e / 2), float(e), 0.2f);
    }
}

void use_gun()
{
    double cost = upgrade_value(UPGRADE_GUN_SHOT_COST);
    if (gun_recharge > 0 || energy < cost) {
        play("egempty.ogg");
        return;
    }
    play("electricgun.ogg");
    energy -= cost;
    Object* hit = nullptr;
    double t;
    {
        ViewModelAside aside;
        t = probe(view_model.m_orientation.forward, GUN_REACH, &hit);
    }
    gun_recharge = 1;
    gun_flash = 1;
    place_tool_light({0.5f, 0.6f, 1, 1}, 1);
    bolt_points.clear();
    for (int i = 0; i < int(std::floor(t)); i++) {
        double x = frand() - 0.5, y = frand() - 0.5;
        bolt_points.push_back(view_model.m_pos + view_model.m_orientation.to_world({float(x), float(y), float(-i)}));
    }
    if (!hit)
        return;
    for (Desk& d : desks) {
        if (hit != &d.machine && hit != &d.person && hit != &d.speaker)
            continue;
        if (!d.machine.m_model || !d.machine.m_model->get_material("Screen") || frand() >= 0.5 || d.broken)
            desk_switch_off(d, true);
        else
            break_screen(d);
        break;
    }
    if (game_mode == MODE_WAKE_UP)
        for (Sleeper& s : sleepers)
            if (hit == &s.obj && !s.awake) {
                wake_sleeper(s);
                break;
            }
    for (Walker& w : walkers)
        if (hit == &w.obj) {
            greet_walker(w);
            break;
        }
}

void use_radio()
{
    if (in_switch_off_window() && radio_setup <= 0) {
        play("noxaon.ogg");
        video_clock = 1.0 / 24;
        radio_music.play("noxa.ogg", false, 1);
        screen_video.play("noxa.ogv");
        radio_setup = 1;
    } else {
        play("noxadeny.ogg");
    }
}

void use_megaphone()
{
    if (megaphone_cooloff > 0)
        return;
    static const char* const calls[4] = {"noxa1.ogg", "noxa2.ogg", "noxa3.ogg", "noxa4.ogg"};
    const char* name = calls[next_rand() & 3];
    play_sound(find_sound(name), frand() + 2, 1);
    megaphone_cooloff = 1;
    megaphone_effect = 5;
}

void drink_es()
{
    play("esparinaa.ogg");
    needs[NEED_SLEEP] = 100;
    needs[NEED_BLADDER] = std::max(0.0, needs[NEED_BLADDER] - 10);
    owned_tools[TOOL_ES] = false;
    current_tool = TOOL_FLASHLIGHT;
    show_tool_model();
}

void use_tool()
{
    switch (current_tool) {
    case TOOL_FLASHLIGHT:
        use_flashlight();
        break;
    case TOOL_ELECTRIC_GUN:
        use_gun();
        break;
    case TOOL_RADIO:
        use_radio();
        break;
    case TOOL_MEGAPHONE:
        use_megaphone();
        break;
    case TOOL_ES:
        drink_es();
        break;
    case TOOL_COUNT:   // the number of tools, never one in hand
        break;
    }
}

}  // namespace

int upgrade_screen_top(int my, int h)
{
    int scroll = h - 300 != 0 ? ((my - 200) * (h - 1320)) / (h - 300) : 0;
    return 200 + std::min(0, scroll);
}

bool upgrade_row_top(int row, int my, int h, const bool owned[TOOL_COUNT], int* y)
{
    if (!owned[upgrade_rows[row].tool])
        return false;
    int top = upgrade_screen_top(my, h);
    for (int r = 0; r < row; r++)
        if (owned[upgrade_rows[r].tool])
            top += 170;
    *y = top;
    return true;
}

int upgrade_box_left(int k, int w)
{
    return w / 2 - 210 + 150 * k;
}

bool upgrade_cell_at(int mx, int my, int w, int h, const bool owned[TOOL_COUNT], int* row, int* k)
{
    if (mx < upgrade_box_left(0, w))
        return false;
    for (int r = 0; r < UPGRADE_ROWS; r++) {
        int y;
        if (upgrade_row_top(r, my, h, owned, &y) && y <= my && my < y + UPGRADE_BOX_PX) {
            *row = r;
            *k = (mx - upgrade_box_left(0, w)) / 150;
            return true;
        }
    }
    return false;
}

void upgrade_click(int mx, int my)
{
    int row, k;
    if (!upgrade_cell_at(mx, my, screen_width, screen_height, owned_tools, &row, &k))
        return;
    int level = tech_level[row];
    if (level < k && k < TECH_LEVELS && k <= level + upgrade_credits) {
        upgrade_credits -= k - level;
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
    switch (game_mode) {
    case MODE_ROAM:
    case MODE_WAKE_UP:
        if (holding_pail)
            return;
        if (held_item >= 0)
            place_on_tray();
        else
            use_tool();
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
        game_mode = MODE_UPGRADES;
        SDL_ShowCursor(1);
        break;
    case MODE_ES_SHOP:
        if (!owned_tools[TOOL_ES] && byte_money >= ES_PRICE) {
            play("cashregister.ogg");
            owned_tools[TOOL_ES] = true;
            toolbar_trigger = true;
            byte_money -= ES_PRICE;
        }
        break;
    case MODE_BATTERY_SHOP:
        if (energy < 100 && byte_money >= BATTERY_PRICE) {
            play("cashregister.ogg");
            byte_money -= BATTERY_PRICE;
            energy = std::min(100.0, energy + 20);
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
        NOXA_CHECK(game_mode >= 0 && game_mode <= 10);
    }
}

void shine_flashlight(double p)
{
    energy -= p * upgrade_value(UPGRADE_BEAM_COST);
    // An empty battery gives no light: a light of brightness 0 has no reach
    // and can not be filed in a world.
    if (energy <= 0) {
        energy = 0;
        return;
    }
    place_tool_light({0.4f, 0.4f, 0.4f, 1}, std::min(1.0, energy));
    double reach = flashlight_reach();
    Camera beam;
    beam.orientation = view_model.m_orientation;
    beam.pos = view_model.m_pos;
    beam.update_frustum(0.15, 0.15, reach);
    std::unordered_set<Object*> seen;
    {
        ViewModelAside aside;
        current_world->visible_objects(beam, seen);
        Object* hit = nullptr;
        probe(view_model.m_orientation.forward, reach, &hit);
        if (hit)
            seen.insert(hit);
    }
    if (seen.empty())
        return;
    // The twentieth sleeper ends the job in the middle of the sweep; the rest
    // of the sweep must not count towards the next job.
    for (Sleeper& s : sleepers)
        if (game_mode == MODE_WAKE_UP && seen.count(&s.obj) && frand() < p && !s.awake)
            wake_sleeper(s);
    for (Desk& d : desks)
        if ((seen.count(&d.machine) || seen.count(&d.speaker) || seen.count(&d.person)) && frand() < p)
            desk_switch_off(d, true);
    for (Walker& w : walkers)
        if (seen.count(&w.obj) && frand() < p)
            greet_walker(w);
}

double flashlight_reach()
{
    double r = upgrade_value(UPGRADE_BEAM_REACH);
    ViewModelAside aside;
    const Orientation& o = view_model.m_orientation;
    double m = probe(o.forward, r);
    for (int i = 0; i < 8; i++) {
        double a = i * M_PI / 4;
        m = std::max(m, probe(o.to_world({float(0.15 * std::cos(a)), float(0.15 * std::sin(a)), -1}), r));
    }
    return std::min(r, m + 10);
}

void release_beam()
{
    if (beam_on && current_tool == TOOL_FLASHLIGHT) {
        play("flashlightoff.ogg");
        shine_flashlight(0.2);
        tool_light.set_world(nullptr);
    }
    beam_on = false;
}

void upgrade(int row, int level)
{
    NOXA_CHECK(level > 0 && level < TECH_LEVELS);
    tech_level[row] = level;
}

void reset_cheat()
{
    cheat_matched = 0;
}

void cheat_key(int key)
{
    if (cheat_matched < 5 && key == CHEAT[cheat_matched])
        cheat_matched++;
    if (cheat_matched < 5)
        return;
    cheat_matched = 0;
    for (int i = 0; i < NEED_COUNT; i++)
        needs[i] = 100;
    energy = 100;
    byte_money += 10;
    for (bool& owned : owned_tools)
        owned = true;
    show_message("You cheater!");
}

void fade_gun_flash(double dt)
{
    if (gun_flash <= 0)
        return;
    gun_flash -= dt;
    if (gun_flash <= 0) {
        bolt_points.clear();
        tool_light.set_world(nullptr);
    } else {
        tool_light.set_brightness(gun_flash);
    }
}
