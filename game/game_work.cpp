// Work: orders at the ZAP burger counter and the Kruvo pizza kitchen, the
// security crew's wake-up job, and the panels the overlay shows for them.

#include <algorithm>
#include <cstdio>

#include "game/game.h"
#include "platform/system.h"
#include "render/draw2d.h"

namespace {

// Offsets from the tray's position, by order slot: the tray itself, the burger or pizza, the
// drink, and the side.
const vec3 slot_offsets[4] = {{0, 0, 0}, {0, 0, 0}, {2, 2, -3}, {-2, 1, 3}};

bool placed(int slot)
{
    // Being in a world is the only mark of a filled slot, so clear_tray empties the order just by
    // taking the objects out.
    return game().objects.order_objects[slot].world() != nullptr;
}

// Fills slots 1 to 3; slot 0 keeps the tray set by start_order. Only the last slot may be -1,
// because the code that reads an order stops at the first negative entry. The modulo relies on
// four consecutive item numbers for each kind.
void new_order(bool burger)
{
    if (burger) {
        game().work.order[1] = next_rand() % 4 + ITEM_FIRST_BURGER;
        game().work.order[3] = frand() < 0.5 ? ITEM_FRIES : -1;
    } else {
        game().work.order[1] = next_rand() % 4 + ITEM_FIRST_PIZZA;
        game().work.order[3] = frand() < 0.5 ? ITEM_COFFEE : -1;
    }
    game().work.order[2] = next_rand() % 4 + ITEM_FIRST_DRINK;
}

void clear_tray()
{
    for (Object& o : game().objects.order_objects)
        o.set_world(nullptr);
}

// Pays once every ORDERS_PER_PAY orders and then counts from zero again. The ownership tests make
// each tool a single gift. A new order follows at once, so work goes on until the mode changes.
void complete_order()
{
    play_sound(find_sound("cashregister.ogg"), 1, 1);
    bool burger = game().mode == MODE_BURGER;
    game().work.orders_done += 1;
    if (game().work.orders_done == ORDERS_PER_PAY) {
        show_message("You earned 5 ByteMoneys");
        if (burger && !game().tools.owned[TOOL_MEGAPHONE]) {
            show_message("Here is Megaphone for your hard work");
            game().tools.owned[TOOL_MEGAPHONE] = true;
            game().overlay.toolbar_trigger = true;
        } else if (!burger && !game().tools.owned[TOOL_ELECTRIC_GUN]) {
            show_message("Since you worked so hard, here is something extra: Electric Gun");
            game().tools.owned[TOOL_ELECTRIC_GUN] = true;
            game().overlay.toolbar_trigger = true;
        }
        game().work.money += 5;
        game().work.money_earned += 5;
        game().work.orders_done = 0;
    }
    clear_tray();
    if (burger)
        game().work.task_burger = false;
    else
        game().work.task_pizza = false;
    new_order(burger);
}

}  // namespace

// Unpaid progress is dropped, since the count restarts. complete_order looks at the mode, not at
// this argument, so the two have to agree.
void start_order(bool burger)
{
    game().work.orders_done = 0;
    show_message(burger ? "Welcome to ZAP burger!" : "Welcome to Kruvo");
    // Whatever was left on a tray belongs to an earlier order.
    clear_tray();
    game().work.order[0] = ITEM_TRAY;
    new_order(burger);
}

void counter_click()
{
    Object* hit = look_ray(40, nullptr);
    for (ShelfItem& s : game().arena.shelf_items)
        if (hit && hit == &s.obj) {
            // Taking from a shelf replaces whatever was held, be it another item or the pail.
            // Clicks that miss the shelves try to put the held item down.
            game().work.held_item = s.item;
            game().sauna.holding_pail = false;
            game().objects.view_model.set_model(get_model(items[s.item].model), nullptr, {0, 0, 0});
            return;
        }
    if (game().work.held_item >= 0)
        place_on_tray();
}

void place_on_tray()
{
    // Starts at the ray's full reach, so a smaller value later means that something stopped the
    // ray.
    double t = 40;
    Object* hit = look_ray(40, &t);
    if (hit && hit == &game().objects.order_objects[0]) {
        // Takes the first empty slot that asks for the held item. An item that was not ordered, or
        // a second tray aimed at the first, matches nothing and stays in hand.
        for (int i = 0; i < 4; i++) {
            if (game().work.order[i] != game().work.held_item || placed(i))
                continue;
            Object& o = game().objects.order_objects[i];
            o.set_model(get_model(items[game().work.held_item].model), nullptr, {0, 0, 0});
            o.set_position(game().objects.order_objects[0].m_pos + slot_offsets[i]);
            o.set_orientation(make_orientation({1, 0, 0}, {0, 1, 0}));
            o.set_world(game().world);
            game().work.held_item = -1;
            show_tool_model();
            break;
        }
        for (int i = 0; i < 4; i++) {
            // A missing side ends the check early: with a tray, a burger, a drink and -1, the
            // order is complete after three items.
            if (game().work.order[i] < 0)
                break;
            if (!placed(i))
                return;
        }
        complete_order();
        return;
    }
    // No object was hit but the ray stopped within 30 units, so there is a surface to stand the
    // tray on. The old tray goes first, along with any food already on it.
    if (!hit && game().work.held_item == ITEM_TRAY && t < 30) {
        clear_tray();
        Object& tray = game().objects.order_objects[0];
        Orientation o = look_orientation(game().view.yaw, game().view.pitch);
        tray.set_model(get_model("tray.obj"), nullptr, {0, 0, 0});
        tray.set_position(game().player.m_pos + eye_offset + o.forward * t + vec3{0, 1, 0});
        tray.set_orientation(make_orientation({1, 0, 0}, {0, 1, 0}));
        tray.set_world(game().world);
        game().work.held_item = -1;
        show_tool_model();
    }
}

void security_talk()
{
    play_sound(find_sound("gibberish.ogg"), 1, 1);
    // sleepers_left is not set here; wake_sleeper refills it at the end of a job, so an unfinished
    // count carries over.
    game().work.task_security = false;
    game().mode = MODE_WAKE_UP;
    show_message("Could you help us to wake up people sleeping in unsafe places?");
}

// Only marks the sleeper awake; sleeper_step plays the getting up and removes it. Each call lowers
// the count without testing awake, so pass a sleeper that is still asleep.
void wake_sleeper(Sleeper& sleeper)
{
    double dist, pan;
    positional(sleeper.obj.m_pos, &dist, &pan);
    dist = std::max(dist, 1.0);
    play_sound(find_sound("heratys.ogg"), (frand() + 2) * 20 / dist, pan);
    sleeper.awake = true;
    game().work.sleepers_left -= 1;
    if (game().work.sleepers_left == 0) {
        show_message("Good job!");
        if (!game().tools.owned[TOOL_RADIO]) {
            show_message("Good job! Here is radio which you use to request the NOXA!");
            game().tools.owned[TOOL_RADIO] = true;
            game().overlay.toolbar_trigger = true;
        }
        game().mode = MODE_ROAM;
        game().work.sleepers_left = SLEEPERS_PER_JOB;
        // The reward is capped at 100, so 95 becomes 100 and not 105.
        game().needs.value[NEED_SUCCESS] = std::min(100.0, game().needs.value[NEED_SUCCESS] + 10);
    }
}

void draw_work_panel()
{
    const Color ink = {0, 0, 0, 1};
    int x = screen_width - 272, y = 200;
    char text[64];
    if (game().mode == MODE_WAKE_UP) {
        draw_picture("wakeup.png", x, y);
        std::snprintf(text, sizeof text, "Wake up %d people", game().work.sleepers_left);
        draw_text(todo_font, x + 30, y + 100, text, ink);
        return;
    }
    // Any mode other than the wake-up job and the burger counter gets the pizza panel.
    draw_picture(game().mode == MODE_BURGER ? "order.png" : "pizzaorder.png", x, y);
    // orders_done counts finished orders, so the one in progress is one higher: the first shows as
    // 1.
    std::snprintf(text, sizeof text, "Order %d/%d:", game().work.orders_done + 1, ORDERS_PER_PAY);
    draw_text(order_font, x + 30, y + 100, text, ink);
    // Item lines start at y 340 and are 30 apart. A -1 in the last slot leaves three lines.
    for (int i = 0; i < 4 && game().work.order[i] >= 0; i++)
        draw_text(order_font, x + 30, y + 140 + 30 * i, items[game().work.order[i]].name, ink);
}
