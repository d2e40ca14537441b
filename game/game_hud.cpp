// The player's needs, the bathroom and the sauna, and the 2D overlay: need
// bars, money, minimap, to-do list, tool bar, status line, messages,
// crosshair, the upgrade screen, stars and the pause texts.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/game.h"
#include "platform/system.h"
#include "render/draw2d.h"

namespace {

const char* const NEED_LABELS[NEED_COUNT] = {"Bladder", "Sleep", "Hygiene", "NOXA success"};
// Colours, labels and needs.value share one index, so both tables must keep the order of the NEED_
// constants, or a bar gets the wrong name or colour.
const Color NEED_COLORS[NEED_COUNT] = {{0.7f, 1, 0, 1}, {0.2f, 0.2f, 1, 1}, {1, 0.2f, 0.7f, 1}, {0.2f, 1, 0.7f, 1}};
const Color WHITE = OVERLAY_WHITE;
const Color BLACK = {0, 0, 0, 1};

// Overlay text lies over any wall, the sauna's white tiles too, so it keeps
// a shadowed edge; only the dark text on the to-do paper goes without.
void text(const Font& font, double x, double y, const char* s, const Color& c = WHITE)
{
    draw_shadowed_text(font, x, y, s, c);
}

void centred(const Font& font, double y, const char* s, const Color& c = WHITE)
{
    text(font, screen_width / 2 - font.width(s) / 2, y, s, c);
}

// The sine of the millisecond clock, raised by a half, swings red between -0.5 and 1.5. One cycle
// takes 2 pi / 0.005 ticks, about 1.26 seconds.
Color flashing_red()
{
    return {float(std::sin(get_ticks() * 0.005) + 0.5), 0, 0, 1};
}

// A labelled bar: the label, then the bar 5 pixels lower.
void labelled_bar(double x, double y, const char* label, double v, const Color& c)
{
    text(small_font, x, y, label);
    draw_bar(x, y + 5, v, c);
}

// A disc of the floor's map around the player, who is an arrow at its
// centre; near the map's edges the disc stops and the arrow moves instead.
void draw_minimap()
{
    const double RADIUS_PX = 128, CENTRE_PX = 144;
    const float ARROW[6] = {0, -10, 5, 5, -5, 5};
    const vec3& p = game().player.m_pos;
    const layout::MapView& m = layout::MINIMAP;
    // World x and z become a pixel (u, v) on the map picture. Height plays no part here, so both
    // map pictures have to share one scale and origin.
    double u = (p.x - m.x_at) * m.scale + m.u_at, v = (p.z - m.z_at) * m.scale + m.v_at;
    // (uc, vc) is the map pixel shown at the disc's centre, held a full radius away from the
    // picture's edges. With u at 50 it stays at 128, and the arrow is drawn at 144 + 50 - 128 = 66
    // instead of 144.
    double uc = std::min(layout::MINIMAP_WIDTH - RADIUS_PX, std::max(RADIUS_PX, u));
    double vc = std::min(layout::MINIMAP_HEIGHT - RADIUS_PX, std::max(RADIUS_PX, v));
    draw_picture_disc(p.y > -55 ? "map2.png" : "map1.png", CENTRE_PX, CENTRE_PX, RADIUS_PX, uc, vc,
                      {1, 1, 1, 0.8f});
    draw_triangle(CENTRE_PX + u - uc, CENTRE_PX + v - vc, game().view.yaw, ARROW, BLACK);
}

void draw_todo()
{
    // At a slide of 0 the paper's left edge lies on the right edge of the screen, out of sight; at
    // 1 it is 270 pixels inside.
    double x = screen_width - 270 * game().overlay.task_list_slide;
    draw_picture("todo.png", x, 50);
    for (const TodoLine& line : layout_todo(todo_entries(), picture_height("todo.png")))
        draw_text(todo_font, x + 20, 50 + line.y_px, line.text, BLACK);
}

void draw_normal_hud()
{
    const NeedState& needs = game().needs;
    int w = screen_width, h = screen_height;
    draw_minimap();
    char line[64];
    std::snprintf(line, sizeof line, "ByteMoney: %d", game().work.money);
    // The text is measured after formatting, so its right edge stays 16 pixels from the screen's
    // edge however many digits the sum has.
    text(small_font, w - 16 - small_font.width(line), 25, line);
    for (int k = 0; k < NEED_COUNT; k++)
        labelled_bar(16, 300 + 50 * k, NEED_LABELS[k], needs.value[k],
                     needs.value[k] < LOW_NEED ? flashing_red() : NEED_COLORS[k]);
    labelled_bar(16, h - 50, "Motivation", needs.motivation,
                 needs.motivation < MOTIVATION_PER_STAR ? flashing_red() : WHITE);
    if (game().overlay.task_list_slide > 0)
        draw_todo();
}

// Stands in for draw_normal_hud in the sauna, so the minimap, the money and the other needs are
// hidden there. Low hygiene turns a steady red here instead of flashing.
void draw_sauna_panel()
{
    int h = screen_height;
    labelled_bar(16, h - 100, "Heat", game().sauna.heat, {1, 0, 0, 1});
    Color c = game().needs.value[NEED_HYGIENE] < LOW_NEED ? Color{1, 0, 0, 1} : Color{1, 0.2f, 0.7f, 1};
    labelled_bar(16, h - 50, "Hygiene", game().needs.value[NEED_HYGIENE], c);
}

// The tool bar: one 128-pixel icon per tool, 80 apart, the row centred.
const int TOOL_ICON_PX = 128;
const int TOOLBAR_STEP_PX = 80;

void draw_toolbar()
{
    int w = screen_width, h = screen_height;
    // The row is one step per tool after the first, plus one whole icon. Five tools, for example,
    // would take 80 * 4 + 128 = 448 pixels and start 224 left of the middle; neighbouring icons
    // overlap by 48.
    const int left = w / 2 - (TOOLBAR_STEP_PX * (TOOL_COUNT - 1) + TOOL_ICON_PX) / 2;
    for (int k = 0; k < TOOL_COUNT; k++) {
        // A tool not owned leaves a gap, so the others keep their places when it is gained.
        if (!game().tools.owned[k])
            continue;
        double x = left + TOOLBAR_STEP_PX * k, y = h - TOOL_ICON_PX * game().overlay.toolbar_slide;
        draw_picture(tools[k].icon, x, y);
        text(small_font, x + 60, y + 70, SDL_GetKeyName(SDLKey(tools[k].key)));
    }
}

// Shows one thing at a time at the bottom right: the pail's water in the sauna, else the name of a
// carried item, else the state of the tool in hand. A negative held_item means that nothing is
// carried.
void draw_status()
{
    double x = screen_width - 304, y = screen_height - 50;
    const Color blue = {0.2f, 0.6f, 1, 1};
    if (game().mode == MODE_SAUNA) {
        labelled_bar(x, y, "Pail water", game().sauna.pail_water, {0, 0, 1, 1});
        return;
    }
    if (game().work.held_item >= 0) {
        text(small_font, x, y, items[game().work.held_item].name);
        return;
    }
    const ToolState& state = game().tools;
    const ToolInfo& tool = tools[state.current];
    double cooldown = state.cooldown[state.current];
    // A tool with both texts shows its cooldown while that runs and its energy afterwards. One
    // with only a cooldown text keeps that bar, full at rest, and one with neither shows nothing.
    if (tool.cooldown_text && (cooldown > 0 || !tool.ready_text)) {
        // The cooldown counts down to 0 and the bar fills up to 100: 0.25 left gives 75.
        labelled_bar(x, y, tool.cooldown_text, 100 - 100 * cooldown, WHITE);
    } else if (tool.ready_text) {
        char label[64];
        // With a cost row, ready_text is a format for two ints: the whole shots left and the whole
        // shots in a full charge. Energy 50 at a cost of 20 gives 2 and 5. A negative row marks
        // plain text, which goes through "%s" so that a percent sign in it is printed as it
        // stands.
        if (tool.shot_cost_row >= 0) {
            double cost = upgrade_value(state, tool.shot_cost_row);
            std::snprintf(label, sizeof label, tool.ready_text, int(std::floor(state.energy / cost)),
                          int(std::floor(100 / cost)));
        } else {
            std::snprintf(label, sizeof label, "%s", tool.ready_text);
        }
        labelled_bar(x, y, label, state.energy, blue);
    }
}

void draw_crosshair()
{
    ToolIndex tool = game().tools.current;
    // While roaming, only the flashlight and the electric gun have a crosshair. In every other
    // mode it is drawn whatever the tool, since clicks there aim at people, shops or things.
    if (game().mode == MODE_ROAM && tool != TOOL_FLASHLIGHT && tool != TOOL_ELECTRIC_GUN)
        return;
    int w = screen_width, h = screen_height;
    draw_picture("crosshair.png", w / 2 - 8, h / 2 - 8);
    const char* hint = nullptr;
    switch (game().mode) {
    case MODE_BATHROOM:
        hint = "Click to use bathroom";
        break;
    case MODE_AMIGA_GUY:
        hint = "Click to talk to the Amiga guy";
        break;
    case MODE_ES_SHOP:
        hint = "Click to buy ES\n(costs 2 ByteMoneys)";
        break;
    case MODE_BATTERY_SHOP:
        hint = "Click to buy a battery\n(costs 1 ByteMoney)";
        break;
    case MODE_SECURITY:
        hint = "Click to talk to the security guy";
        break;
    default:
        break;
    }
    if (hint)
        centred(small_font, h / 2, hint);
}

void draw_upgrade_screen()
{
    int w = screen_width;
    int my = 0;
    get_mouse_state(nullptr, &my);
    const Color grey = {0.3f, 0.3f, 0.3f, 1};
    const float LINK[4] = {122, 64, 156, 64};   // from a box to the next
    for (int row = 0; row < UPGRADE_ROWS; row++) {
        const UpgradeRow& r = upgrade_rows[row];
        int y;
        // upgrade_row_top gets the pointer's height and the owned tools, and y is filled in only
        // for use when it returns true; a row it refuses is skipped whole.
        if (!upgrade_row_top(row, my, screen_height, game().tools.owned, &y))
            continue;
        text(small_font, upgrade_box_left(0, w), y - 10, r.name);
        for (int k = 0; k < 3; k++) {
            double x = upgrade_box_left(k, w);
            if (k < 2)
                draw_line(x, y, LINK, 2, WHITE);
            Color c = WHITE;
            const char* picture = "flatbox.png";
            // The box's index is compared with the row's tech, then with tech plus the unspent
            // credits. At tech 0 with one credit, box 0 is flat, box 1 gets box.png and box 2 is
            // greyed out.
            if (k <= game().tools.tech[row]) {
                picture = "flatbox.png";
            } else if (k <= game().tools.tech[row] + game().tools.credits) {
                picture = "box.png";
            } else {
                c = grey;
            }
            draw_picture(picture, x, y, c);
            draw_picture(tools[r.tool].icon, x, y - 10, c);
            const char* name = r.levels[k].name;
            text(small_font, x + 64 - small_font.width(name) / 2, y + 120, name, c);
        }
    }
    centred(large_font, 64, "Weapon upgrades");
}

void draw_stars()
{
    int w = screen_width, h = screen_height;
    int n = stars(game().needs.motivation);
    // The time left until VERDICT_TIME serves as the alpha, so it reaches 0 just when draw_hud
    // stops calling this, and the stars fade instead of vanishing.
    float a = float(VERDICT_TIME - game().level.timer);
    for (int j = 0; j < 3; j++) {
        Color c = j < n ? Color{1, 0.8f, 0.5f, a} : Color{0.5f, 0.5f, 0.5f, a};
        // The left edges lie at -384, -128 and +128 from the middle, which centres the row for
        // pictures 256 pixels wide.
        draw_picture("star.png", w / 2 - 384 + 256 * j, h / 2, c);
    }
}

void draw_pause()
{
    int h = screen_height;
    centred(large_font, h / 4, "Paused");
    // handle_event answers Y and N only while overlay.paused is set: N resumes the game, Y leaves
    // it.
    centred(small_font, h / 2, "Are you sure you want to quit? Press Y/N");
}

}  // namespace

// The plain average, so with needs from 0 to 100 the result has the same range and an empty need
// costs at most 25 points. Needs of 100, 60, 40 and 0 give 50.
double motivation_of(const double needs[NEED_COUNT])
{
    return (needs[0] + needs[1] + needs[2] + needs[3]) * 0.25;
}

// Runs down whatever fades with time, by x seconds. A full bladder bar lasts 1000 seconds, sleep
// 2000 and hygiene about 3333. NEED_SUCCESS is left alone, as time by itself does not lower it
// here.
void decay_needs(double x)
{
    game().needs.value[NEED_BLADDER] = std::max(0.0, game().needs.value[NEED_BLADDER] - 0.1 * x);
    game().needs.value[NEED_SLEEP] = std::max(0.0, game().needs.value[NEED_SLEEP] - 0.05 * x);
    game().needs.value[NEED_HYGIENE] = std::max(0.0, game().needs.value[NEED_HYGIENE] - 0.03 * x);
    cool_down_tools(game().tools, x);
    game().overlay.message_timer = std::max(0.0, game().overlay.message_timer - x);
    game().tools.megaphone_effect = std::max(0.0, game().tools.megaphone_effect - x);
    // Heat falls in proportion to itself, a tenth per second, so a hot stove cools fastest. A step
    // of more than 10 seconds would take it below zero, which the max prevents.
    game().sauna.heat = std::max(0.0, game().sauna.heat - game().sauna.heat * 0.1 * x);
}

// Only heat above 80 washes, and each degree over it gives one point a second. Heat of 100 takes
// about 2.2 seconds to cool to 80, which is worth some 21 points, so the stove needs water again
// and again.
void sauna_step(double dt)
{
    double& hygiene = game().needs.value[NEED_HYGIENE];
    if (game().sauna.heat > 80)
        hygiene = std::min(100.0, hygiene + (game().sauna.heat - 80) * dt);
}

void bathroom_click()
{
    play_sound(find_sound("wc.ogg"), 1, 1);
    game().needs.value[NEED_BLADDER] = 100;
}

// x is both the heat added and the number of smoke puffs, rounded down: a ladle of 10 makes 10
// puffs and 10 degrees. Heat stops at 100, so water thrown on a stove that hot is spent for
// nothing but smoke.
void throw_water(double x)
{
    for (int i = 0; i < int(std::floor(x)); i++) {
        // Taking the three numbers one by one fixes the order of the frand calls. b and a spread
        // the puff along x and z, and c sets its grey, from 0.4 at 0 to 0.7 at 1.
        double a = frand(), b = frand(), c = frand();
        float g = float(0.4 + 0.3 * c);
        add_particle(to_vec3(layout::STOVE_SMOKE), {float((b - 0.5) * 10), 0, float((a - 0.5) * 10)}, g, g, g, 0.1f);
    }
    game().sauna.heat = std::min(100.0, game().sauna.heat + x);
}

void sauna_click()
{
    Object* hit = look_ray(40, nullptr);
    if (hit == &game().objects.pail) {
        // The pail is either in the hand or in a world. Picking it up takes it out of its world
        // and puts its model in the view; place_pail undoes all three steps.
        game().sauna.holding_pail = true;
        game().objects.pail.set_world(nullptr);
        game().objects.view_model.set_model(get_model("kiulu.obj"), nullptr, {0, 0, 0});
        return;
    }
    if (hit == &game().objects.stove) {
        if (!game().sauna.holding_pail) {
            // 900 is 30 squared: the ladle dips into the standing pail, so the player must be
            // within 30 units of it as well as have the stove in reach of the ray.
            if (length_sq(game().player.m_pos - game().objects.pail.m_pos) > 900) {
                show_message("You have to be next to the pail to reach it!");
                return;
            }
            if (game().sauna.pail_water < 10)
                return;
            // A ladle turns 10 water into 10 heat, so a full pail holds ten of them. Less than 10
            // left gives nothing, but can still be poured from the pail in hand.
            game().sauna.pail_water = std::max(0.0, game().sauna.pail_water - 10);
            throw_water(10);
        } else {
            if (game().sauna.pail_water <= 0)
                return;
            // Pouring the whole pail is quick but wasteful: 100 water gives 50 heat, against 100
            // by the ladle. The water is read before it is set to 0 on the next line.
            throw_water(game().sauna.pail_water * 0.5);
            game().sauna.pail_water = 0;
        }
        play_sound(find_sound((next_rand() & 1) ? "kiuas2.ogg" : "kiuas1.ogg"), 1, 1);
        game().sauna.ladle_swing = 0.3;
        return;
    }
    // A click that met neither pail nor stove puts a held pail down, or fills it if a tap is near.
    if (game().sauna.holding_pail)
        place_pail();
}

void place_pail()
{
    double t = 40;
    look_ray(40, &t);
    if (game().sauna.holding_pail) {
        // Within 13 units of a tap (169 is 13 squared) the pail is filled and stays in the hand.
        // Callers therefore cannot assume that it has been put down, and detect_mode checks again.
        for (const layout::Spot& tap : layout::SAUNA_TAPS)
            if (length_sq(game().player.m_pos - to_vec3(tap)) < 169) {
                game().sauna.pail_water = 100;
                play_sound(find_sound((next_rand() & 1) ? "vedenotto2.ogg" : "vedenotto1.ogg"), 1, 1);
                return;
            }
    }
    Orientation o = look_orientation(game().view.yaw, game().view.pitch);
    // The pail is set 5 units short of what the look ray met, so that it does not sit inside a
    // wall: a wall 25 away puts it at 20. With nothing in reach t is 40 and the pail lands at 35.
    game().objects.pail.set_position(game().player.m_pos + eye_offset + o.forward * (t - 5));
    game().objects.pail.set_world(&sauna_world);
    game().sauna.holding_pail = false;
    game().objects.view_model.set_model(get_model("kauha.obj"), nullptr, {0, 0, 0});
}

std::vector<TodoEntry> todo_entries()
{
    const Compo& c = compos[game().level.index];
    bool switch_off = in_switch_off_window(game().level.timer);
    // Urgency: the compo first, then the needs that cost motivation, then
    // the ways to spend and earn, and the hint last.
    struct Due {
        // Filled in as text, height in pixels and urgency, where the lower number is served first.
        TodoEntry entry;
        bool shown;
    } table[] = {
        {{"Get all lights and\nspeakers turned off.", 70, 0}, switch_off && c.lights},
        {{"Get all speakers turned\noff (not lights).", 70, 0}, switch_off && !c.lights},
        {{"ONE MINUTE LEFT!", 40, 1}, game().level.timer > COMPO_START_TIME && game().level.timer < LAST_MINUTE_TIME},
        {{"Work at ZAP burger\nto earn some money.", 70, 4}, game().work.task_burger},
        {{"Intership at Kruvo\nfor income.", 70, 4}, game().work.task_pizza},
        {{"Help the security crew\non second floor.", 70, 4}, game().work.task_security},
        {{"Talk to the Amiga guy\nto upgrade weapons.", 70, 3}, game().tools.credits > 0},
        {{"Find a bathroom.", 40, 2}, game().needs.value[NEED_BLADDER] < LOW_NEED},
        {{"Talk to security to\nimprove your success!", 70, 2}, game().needs.value[NEED_SUCCESS] < LOW_NEED},
        {{"You feel tired.\nDrink some ES!", 70, 2}, game().needs.value[NEED_SLEEP] < LOW_NEED},
        {{"Visit sauna to\nwash the sweat off.", 70, 2}, game().needs.value[NEED_HYGIENE] < LOW_NEED},
        {{"P skips the wait, but\nthe desks stay on!", 70, 5},
         game().level.timer > COMPO_START_TIME && game().level.index == 0},
    };
    std::vector<TodoEntry> due;
    for (const Due& d : table)
        if (d.shown)
            due.push_back(d.entry);
    return due;
}

// Chooses entries by urgency but lays them out in the order given, so lines do not change places
// on the paper when something more urgent turns up.
std::vector<TodoLine> layout_todo(const std::vector<TodoEntry>& entries, int paper_height)
{
    std::vector<size_t> by_urgency(entries.size());
    for (size_t i = 0; i < entries.size(); i++)
        by_urgency[i] = i;
    // Indices are sorted, not entries, to keep the original order for the second pass. The stable
    // sort lets the earlier of two equally urgent entries go first.
    std::stable_sort(by_urgency.begin(), by_urgency.end(),
                     [&](size_t a, size_t b) { return entries[a].urgency < entries[b].urgency; });
    std::vector<bool> kept(entries.size(), false);
    int room = paper_height - TODO_TOP_PX;
    for (size_t i : by_urgency)
        if (entries[i].step_px <= room) {
            kept[i] = true;
            room -= entries[i].step_px;
        }
    std::vector<TodoLine> lines;
    int y = TODO_TOP_PX;
    for (size_t i = 0; i < entries.size(); i++)
        if (kept[i]) {
            lines.push_back({entries[i].text, y});
            y += entries[i].step_px;
        }
    return lines;
}

void draw_results(int play_seconds)
{
    const GameState& g = game();
    int w = screen_width, h = screen_height;
    const int LINE_PX = 26;
    int rows = int(g.results.size());
    int panel_w = std::min(w - 20, 620), panel_h = 230 + LINE_PX * rows;
    int left = (w - panel_w) / 2, top = std::max(10, (h - panel_h) / 2);
    draw_rect(left, top, panel_w, panel_h, {0, 0, 0, 0.75f});

    char line[128];
    if (g.end == GAME_WON) {
        centred(small_font, top + 20, "You made it through the party!", {1, 0.8f, 0.5f, 1});
    } else {
        std::snprintf(line, sizeof line, "Your motivation ran out at the %s compo", compos[g.level.index].name);
        centred(small_font, top + 20, line, {1, 0.4f, 0.4f, 1});
    }

    // One row per compo scored: its name, its stars and the NOXA success
    // its scoring left.
    int y = top + 70;
    const int name_x = left + 30, stars_x = left + 300, success_x = left + 420;
    text(small_font, name_x, y, "Compo", {0.7f, 0.7f, 0.7f, 1});
    text(small_font, stars_x, y, "Stars", {0.7f, 0.7f, 0.7f, 1});
    text(small_font, success_x, y, "NOXA success", {0.7f, 0.7f, 0.7f, 1});
    // Results carry no compo index: entry i is taken to belong to compos[i], so they must be
    // stored in playing order from the first compo on.
    for (int i = 0; i < rows; i++) {
        y += LINE_PX;
        const CompoResult& r = g.results[size_t(i)];
        std::snprintf(line, sizeof line, "%d. %s", i + 1, compos[i].name);
        text(small_font, name_x, y, line);
        static const char* const STAR_MARKS[4] = {"-", "*", "* *", "* * *"};
        // STAR_MARKS ends at three stars, so a higher count is cut to 3 to stay inside the table.
        text(small_font, stars_x, y, STAR_MARKS[std::min(r.stars, 3)],
             r.stars > 0 ? Color{1, 0.8f, 0.5f, 1} : Color{1, 0.4f, 0.4f, 1});
        std::snprintf(line, sizeof line, "%.0f", r.success);
        text(small_font, success_x, y, line);
    }

    y += LINE_PX * 2;
    std::snprintf(line, sizeof line, "Level reached: %d of %d", g.level.index + 1, LEVELS);
    text(small_font, name_x, y, line);
    std::snprintf(line, sizeof line, "ByteMoney earned: %d", g.work.money_earned);
    text(small_font, name_x, y + LINE_PX, line);
    // 754 seconds print as 12:34; the %02d keeps 65 seconds from reading 1:5.
    std::snprintf(line, sizeof line, "Play time: %d:%02d", play_seconds / 60, play_seconds % 60);
    text(small_font, name_x, y + 2 * LINE_PX, line);
    centred(small_font, top + panel_h - 34, "Click or press Escape for the menu", {0.7f, 0.7f, 0.7f, 1});
}

// Later calls paint over earlier ones, so the pause text comes last. The mode picks one base
// panel; MODE_UPGRADES has none because its own screen is drawn further down.
void draw_hud()
{
    switch (game().mode) {
    case MODE_BURGER:
    case MODE_PIZZA:
    case MODE_WAKE_UP:
        draw_work_panel();
        break;
    case MODE_SAUNA:
        draw_sauna_panel();
        break;
    case MODE_UPGRADES:
        break;
    default:
        draw_normal_hud();
        break;
    }
    if (game().overlay.toolbar_slide > 0)
        draw_toolbar();
    draw_status();
    // The remaining time doubles as the alpha, so a message fades out over its last second as
    // decay_needs counts it down.
    if (game().overlay.message_timer > 0)
        centred(small_font, 25, game().overlay.message.c_str(), {1, 1, 1, float(game().overlay.message_timer)});
    draw_crosshair();
    if (game().mode == MODE_UPGRADES)
        draw_upgrade_screen();
    if (game().level.timer < VERDICT_TIME)
        draw_stars();
    if (game().overlay.paused)
        draw_pause();
}
