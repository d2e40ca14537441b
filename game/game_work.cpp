// Work: orders at the ZAP burger counter and the Kruvo pizza kitchen, the
// security crew's wake-up job, and the panels the overlay shows for them.

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>

#include "game/game.h"
#include "platform/system.h"

namespace {

const vec3 slot_offsets[4] = {{0, 0, 0}, {0, 0, 0}, {2, 2, -3}, {-2, 1, 3}};

bool placed(int slot)
{
    return order_objects[slot].world() != nullptr;
}

void new_order(bool burger)
{
    if (burger) {
        order[1] = next_rand() % 4 + ITEM_FIRST_BURGER;
        order[3] = frand() < 0.5 ? ITEM_FRIES : -1;
    } else {
        order[1] = next_rand() % 4 + ITEM_FIRST_PIZZA;
        order[3] = frand() < 0.5 ? ITEM_COFFEE : -1;
    }
    order[2] = next_rand() % 4 + ITEM_FIRST_DRINK;
}

void clear_tray()
{
    for (Object& o : order_objects)
        o.set_world(nullptr);
}

void complete_order()
{
    play_sound(find_sound("cashregister.ogg"), 1, 1);
    bool burger = game_mode == MODE_BURGER;
    orders_done += 1;
    if (orders_done == ORDERS_PER_PAY) {
        show_message("You earned 5 ByteMoneys");
        if (burger && !owned_tools[TOOL_MEGAPHONE]) {
            show_message("Here is Megaphone for your hard work");
            owned_tools[TOOL_MEGAPHONE] = true;
            toolbar_trigger = true;
        } else if (!burger && !owned_tools[TOOL_ELECTRIC_GUN]) {
            show_message("Since you worked so hard, here is something extra: Electric Gun");
            owned_tools[TOOL_ELECTRIC_GUN] = true;
            toolbar_trigger = true;
        }
        byte_money += 5;
        orders_done = 0;
    }
    clear_tray();
    if (burger)
        task_burger = false;
    else
        task_pizza = false;
    new_order(burger);
}

}  // namespace

void start_order(bool burger)
{
    orders_done = 0;
    show_message(burger ? "Welcome to ZAP burger!" : "Welcome to Kruvo");
    // Whatever was left on a tray belongs to an earlier order.
    clear_tray();
    order[0] = ITEM_TRAY;
    new_order(burger);
}

void counter_click()
{
    Object* hit = look_ray(40, nullptr);
    for (ShelfItem& s : shelf_items)
        if (hit && hit == &s.obj) {
            held_item = s.item;
            holding_pail = false;
            view_model.set_model(get_model(items[s.item].model), nullptr, {0, 0, 0});
            return;
        }
    if (held_item >= 0)
        place_on_tray();
}

void place_on_tray()
{
    double t = 40;
    Object* hit = look_ray(40, &t);
    if (hit && hit == &order_objects[0]) {
        for (int i = 0; i < 4; i++) {
            if (order[i] != held_item || placed(i))
                continue;
            Object& o = order_objects[i];
            o.set_model(get_model(items[held_item].model), nullptr, {0, 0, 0});
            o.set_position(order_objects[0].m_pos + slot_offsets[i]);
            o.set_orientation(make_orientation({1, 0, 0}, {0, 1, 0}));
            o.set_world(current_world);
            held_item = -1;
            show_tool_model();
            break;
        }
        for (int i = 0; i < 4; i++) {
            if (order[i] < 0)
                break;
            if (!placed(i))
                return;
        }
        complete_order();
        return;
    }
    if (!hit && held_item == ITEM_TRAY && t < 30) {
        clear_tray();
        Object& tray = order_objects[0];
        Orientation o = look_orientation(look_yaw, look_pitch);
        tray.set_model(get_model("tray.obj"), nullptr, {0, 0, 0});
        tray.set_position(player.m_pos + eye_offset + o.forward * t + vec3{0, 1, 0});
        tray.set_orientation(make_orientation({1, 0, 0}, {0, 1, 0}));
        tray.set_world(current_world);
        held_item = -1;
        show_tool_model();
    }
}

void security_talk()
{
    play_sound(find_sound("gibberish.ogg"), 1, 1);
    task_security = false;
    game_mode = MODE_WAKE_UP;
    show_message("Could you help us to wake up people sleeping in unsafe places?");
}

void wake_sleeper(Sleeper& sleeper)
{
    double dist, pan;
    positional(sleeper.obj.m_pos, &dist, &pan);
    dist = std::max(dist, 1.0);
    play_sound(find_sound("heratys.ogg"), (frand() + 2) * 20 / dist, pan);
    sleeper.awake = true;
    sleepers_left -= 1;
    if (sleepers_left == 0) {
        show_message("Good job!");
        if (!owned_tools[TOOL_RADIO]) {
            show_message("Good job! Here is radio which you use to request the NOXA!");
            owned_tools[TOOL_RADIO] = true;
            toolbar_trigger = true;
        }
        game_mode = MODE_ROAM;
        sleepers_left = SLEEPERS_PER_JOB;
        needs[NEED_SUCCESS] = std::min(100.0, needs[NEED_SUCCESS] + 10);
    }
}

void draw_work_panel()
{
    int x = screen_width - 272, y = 200;
    glLoadIdentity();
    glTranslatef(float(x), float(y), 0);
    glColor4f(1, 1, 1, 1);
    if (game_mode == MODE_WAKE_UP) {
        get_texture("wakeup.png")->draw();
        glLoadIdentity();
        glTranslatef(float(x + 30), float(y + 100), 0);
        glColor4f(0, 0, 0, 1);
        char text[64];
        std::snprintf(text, sizeof text, "Wake up %d people", sleepers_left);
        todo_font.draw(text);
        return;
    }
    get_texture(game_mode == MODE_BURGER ? "order.png" : "pizzaorder.png")->draw();
    glColor4f(0, 0, 0, 1);
    glLoadIdentity();
    glTranslatef(float(x + 30), float(y + 100), 0);
    char text[64];
    std::snprintf(text, sizeof text, "Order %d/%d:", orders_done + 1, ORDERS_PER_PAY);
    order_font.draw(text);
    for (int i = 0; i < 4 && order[i] >= 0; i++) {
        glLoadIdentity();
        glTranslatef(float(x + 30), float(y + 140 + 30 * i), 0);
        order_font.draw(items[order[i]].name);
    }
}
