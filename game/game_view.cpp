// What the automation sees of the game: a script's report line, where a
// walk steers, and what a scripted player sees: the HUD's numbers, where the
// things it can aim at stand, and which hall desks still glow or play. Read
// only; the scripted player acts through the same input as a person.

#include <cmath>
#include <optional>
#include <cstdio>
#include <string>
#include <vector>

#include "game/game_view.h"
#include "platform/system.h"

namespace {

BotTarget target(const vec3& p, int kind)
{
    BotTarget t;
    t.x = p.x;
    t.y = p.y;
    t.z = p.z;
    t.kind = kind;
    return t;
}

// Sleepers lie on the steep upper stands, where the steps hide most of
// them from below: kind 1 marks those the player can see from here (only
// looked for with the torch of the wake-up job in the hall).
void see_sleepers(std::vector<BotTarget>* out)
{
    out->clear();
    vec3 eye = game().player.m_pos + eye_offset;
    bool looking = game().world == &arena_world && game().mode == MODE_WAKE_UP;
    std::optional<ViewModelAside> aside;
    if (looking)
        aside.emplace();
    for (const Sleeper& s : game().arena.sleepers) {
        if (s.awake || !s.obj.world())
            continue;
        int seen = 0;
        vec3 d = s.obj.m_pos + vec3{0, 3, 0} - eye;
        double dist = std::sqrt(length_sq(d));
        if (looking && dist < 520 && dist > 1) {
            double t = dist;
            Object* hit = nullptr;
            bool blocked = game().world->raytrace(eye, d * float(1 / dist), &t, nullptr, &hit);
            seen = !blocked || hit == &s.obj || t > dist - 4;
        }
        out->push_back(target(s.obj.m_pos, seen));
    }
}

const char* world_name(const World* w)
{
    return w == &arena_world ? "hall" : w == &sauna_world ? "sauna" : w == &outer_world ? "ring" : "none";
}

}  // namespace

bool game_running()
{
    return has_game() && game().running;
}

std::string report_state()
{
    if (!has_game())
        return "-";
    // The hall's desks still lit (screen or lamp) and still playing: what
    // the tools, the radio and the compo's scoring act on.
    int lit = 0, playing = 0;
    for (const Desk& d : game().arena.desks) {
        lit += (d.machine.m_lit && d.machine.m_model) || (d.lamp.m_lit && d.lamp.m_model);
        playing += d.music.playing();
    }
    const Object& player = game().player;
    char text[256];
    std::snprintf(text, sizeof text,
                  "pos %.1f %.1f %.1f world %s mode %d ground %d level %d timer %.1f tool %d lit %d playing %d",
                  player.m_pos.x, player.m_pos.y, player.m_pos.z, world_name(game().world), game().mode,
                  player.m_on_ground ? 1 : 0, game().level.index, game().level.timer, game().tools.current, lit,
                  playing);
    return text;
}

bool pilot_view(PilotView* out)
{
    if (!game_running() || game().overlay.paused || game().mode == MODE_UPGRADES)
        return false;
    Orientation o = look_orientation(game().view.yaw, 0);
    out->x = game().player.m_pos.x;
    out->z = game().player.m_pos.z;
    out->forward_x = o.forward.x;
    out->forward_z = o.forward.z;
    out->right_x = o.right.x;
    out->right_z = o.right.z;
    out->centre_x = screen_width / 2;
    out->centre_y = screen_height / 2;
    return true;
}

bool bot_view(BotView* out)
{
    if (!game_running() || game().overlay.paused || game().quit_requested)
        return false;
    BotView& v = *out;
    v.x = game().player.m_pos.x;
    v.y = game().player.m_pos.y;
    v.z = game().player.m_pos.z;
    v.yaw = game().view.yaw;
    v.pitch = game().view.pitch;
    v.on_ground = game().player.m_on_ground;
    v.world = game().world == &arena_world ? 1 : game().world == &sauna_world ? 2 : 0;
    v.mode = game().mode;
    v.tool = game().tools.current;
    for (int i = 0; i < TOOL_COUNT; i++)
        v.owned[i] = game().tools.owned[i];
    v.money = game().work.money;
    for (int i = 0; i < NEED_COUNT; i++)
        v.needs[i] = game().needs.value[i];
    v.motivation = game().needs.motivation;
    v.timer = game().level.timer;
    v.level = game().level.index;
    v.compo = compos[game().level.index].name;
    v.lights = compos[game().level.index].lights;
    v.energy = game().tools.energy;
    v.gun_recharge = game().tools.cooldown[TOOL_ELECTRIC_GUN];
    v.radio_setup = game().tools.cooldown[TOOL_RADIO];
    v.megaphone_cooloff = game().tools.cooldown[TOOL_MEGAPHONE];
    v.radio_playing = radio_playing();
    v.credits = game().tools.credits;
    for (int i = 0; i < UPGRADE_ROWS; i++)
        v.tech[i] = game().tools.tech[i];
    v.held_item = game().work.held_item;
    for (int i = 0; i < 4; i++) {
        v.order[i] = game().work.order[i];
        v.placed[i] = game().objects.order_objects[i].world() != nullptr;
    }
    v.tray_x = game().objects.order_objects[0].m_pos.x;
    v.tray_y = game().objects.order_objects[0].m_pos.y;
    v.tray_z = game().objects.order_objects[0].m_pos.z;
    v.orders_done = game().work.orders_done;
    v.sleepers_left = game().work.sleepers_left;
    v.holding_pail = game().sauna.holding_pail;
    v.pail_down = game().objects.pail.world() != nullptr;
    v.pail_x = game().objects.pail.m_pos.x;
    v.pail_y = game().objects.pail.m_pos.y;
    v.pail_z = game().objects.pail.m_pos.z;
    v.stove_x = game().objects.stove.m_pos.x;
    v.stove_y = game().objects.stove.m_pos.y;
    v.stove_z = game().objects.stove.m_pos.z;
    v.pail_water = game().sauna.pail_water;
    v.heat = game().sauna.heat;
    if (!game().arena.oldskool_desks.empty()) {
        v.amiga_x = game().arena.oldskool_desks.front().person.m_pos.x;
        v.amiga_z = game().arena.oldskool_desks.front().person.m_pos.z;
    }
    v.screen_w = screen_width;
    v.screen_h = screen_height;
    v.shelves.clear();
    for (const ShelfItem& s : game().arena.shelf_items)
        v.shelves.push_back(target(s.obj.m_pos, s.item));
    see_sleepers(&v.sleepers);
    v.desks.clear();
    v.hall_desks = 0;
    for (const Desk& d : game().arena.desks) {
        v.hall_desks++;
        bool lit = (d.machine.m_lit && d.machine.m_model) || (d.lamp.m_lit && d.lamp.m_model);
        int kind = (lit ? 1 : 0) | (d.music.playing() ? 2 : 0);
        if (kind)
            v.desks.push_back(target(d.pos, kind));
    }
    return true;
}
