// One game: the frame loop with input, the player's motion and the choice
// of world and mode, around the set-up and clean-up of game_setup.cpp.

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/game.h"
#include "game/game_view.h"
#include "platform/ping.h"
#include "platform/system.h"
#include "render/glow.h"
#include "render/scene.h"

namespace {

const vec3 TOILETS[2] = {to_vec3(layout::TOILETS[0]), to_vec3(layout::TOILETS[1])};

bool mouse_warped = false;       // the pointer was re-centred last frame
int warped_x = 0, warped_y = 0;  // ... at this point
uint32_t previous_ticks = 0;

void mouse_look()
{
    int x, y;
    get_mouse_state(&x, &y);
    int w = screen_width / 2, h = screen_height / 2;
    if (!paused && game_mode != MODE_UPGRADES && has_input_focus()) {
        // After a resize the pointer's offset from the new centre is no
        // movement of the mouse.
        if (mouse_warped && warped_x == w && warped_y == h) {
            look_yaw += float((x - w) * LOOK_RADIANS_PER_PIXEL);
            look_pitch += float((y - h) * LOOK_RADIANS_PER_PIXEL);
            if (look_pitch < -float(LOOK_PITCH_LIMIT))
                look_pitch = -float(LOOK_PITCH_LIMIT);
            if (look_pitch > float(LOOK_PITCH_LIMIT))
                look_pitch = float(LOOK_PITCH_LIMIT);
        }
        warp_mouse(w, h);
        warped_x = w;
        warped_y = h;
        mouse_warped = true;
    } else {
        mouse_warped = false;
    }
}

void walk(double dt)
{
    Orientation o = look_orientation(look_yaw, 0);
    const vec3& f = o.forward;
    const vec3& r = o.right;
    const vec3& v = player.m_velocity;
    const uint8_t* keys = get_key_state();
    vec3 a = {0, 0, 0};
    if (player.m_on_ground) {
        if (keys[SDLK_w])
            a = a + f * 400;
        else if (keys[SDLK_s])
            a = a - f * 400;
        else
            a = a - f * (10 * dot(f, v));
        bool left = keys[SDLK_a], right = keys[SDLK_d];
        if (left && !right)
            a = a - r * 400;
        else if (right && !left)
            a = a + r * 400;
        if (!right)
            a = a - r * (10 * dot(r, v));
    }
    player.set_orientation(o);
    player.add_velocity({float(a.x * dt), float((a.y - GRAVITY) * dt), float(a.z * dt)});
}

void place_view_model()
{
    Orientation o = look_orientation(look_yaw, look_pitch);
    if (game_mode == MODE_SAUNA && ladle_swing > 0)
        o = look_orientation(look_yaw, look_pitch + ladle_swing);
    view_model.set_orientation(o);
    view_model.set_position(player.m_pos + eye_offset + o.to_world(view_model_offset));
}

}  // namespace

void follow_world()
{
    // The sauna is tested second and wins: the hall's octagon widens upwards
    // and reaches into the sauna above its floor, so a jump there would
    // otherwise drop the player into the hall's world, where nothing is
    // under it.
    current_world = &outer_world;
    if (inside_region(hall_region))
        current_world = &arena_world;
    if (inside_region(sauna_region))
        current_world = &sauna_world;
    player.set_world(current_world);
    view_model.set_world(current_world);
}

void detect_mode()
{
    const vec3& p = player.m_pos;
    int m = game_mode;
    if (length_sq(p - TOILETS[0]) < 169 || length_sq(p - TOILETS[1]) < 169) {
        game_mode = MODE_BATHROOM;
    } else if (inside_region(burger_region)) {
        if (m == MODE_ROAM)
            start_order(true);
        game_mode = MODE_BURGER;
    } else if (inside_region(pizza_region)) {
        if (m == MODE_ROAM)
            start_order(false);
        game_mode = MODE_PIZZA;
    } else if (inside_region(es_region)) {
        game_mode = MODE_ES_SHOP;
    } else if (inside_region(battery_region)) {
        game_mode = MODE_BATTERY_SHOP;
    } else if (inside_region(bench_region)) {
        if (m == MODE_ROAM && !holding_pail)
            view_model.set_model(get_model("kauha.obj"), nullptr, {0, 0, 0});
        game_mode = MODE_SAUNA;
    } else if (length_sq(p - security_guy.m_pos) < 900) {
        game_mode = m == MODE_WAKE_UP ? MODE_WAKE_UP : MODE_SECURITY;
    } else if (!oldskool_desks.empty() && length_sq(p - oldskool_desks.front().person.m_pos) < 900) {
        game_mode = MODE_AMIGA_GUY;
    } else if (m != MODE_WAKE_UP) {
        if (m == MODE_SAUNA) {
            // A pail left lying stays where it is, whatever world the player is in.
            if (holding_pail)
                place_pail();
            if (!holding_pail)
                show_tool_model();
        }
        game_mode = MODE_ROAM;
    }
}

namespace {

void set_paused(bool p)
{
    paused = p;
    SDL_PauseAudio(p ? 1 : 0);
}

}  // namespace

void show_tool_model()
{
    view_model.set_model(get_model(tools[current_tool].model), nullptr, {0, 0, 0});
}

Object* look_ray(double limit, double* t)
{
    ViewModelAside aside;
    Orientation o = look_orientation(look_yaw, look_pitch);
    double dist = limit;
    Object* hit = nullptr;
    if (!current_world->raytrace(player.m_pos + eye_offset, o.forward, &dist, nullptr, &hit))
        dist = limit;
    if (t)
        *t = dist;
    return hit;
}

void handle_event(const SDL_Event& event)
{
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (paused)
            return;
        if (event.button.button == SDL_BUTTON_RIGHT)
            zoomed = true;
        else if (event.button.button == SDL_BUTTON_LEFT)
            click();
        return;
    }
    if (event.type == SDL_MOUSEBUTTONUP) {
        if (event.button.button == SDL_BUTTON_RIGHT)
            zoomed = false;
        else if (event.button.button == SDL_BUTTON_LEFT)
            release_beam();
        return;
    }
    if (event.type != SDL_KEYDOWN)
        return;
    int key = event.key.keysym.sym;
    cheat_key(key);
    switch (key) {
    case SDLK_l:
        if (!paused)
            task_list_visible = !task_list_visible;
        break;
    case SDLK_SPACE:
        if (!paused && player.m_on_ground) {
            play_sound(find_sound((next_rand() & 1) ? "hyppy2.ogg" : "hyppy1.ogg"), 1, 1);
            player.add_velocity({0, 100, 0});
        }
        break;
    case SDLK_ESCAPE:
        if (paused) {
            set_paused(false);
        } else if (game_mode == MODE_UPGRADES || game_mode == MODE_WAKE_UP) {
            game_mode = MODE_ROAM;
            SDL_PauseAudio(0);
        } else {
            set_paused(true);
        }
        SDL_ShowCursor(paused || game_mode == MODE_UPGRADES ? 1 : 0);
        break;
    case SDLK_1:
    case SDLK_2:
    case SDLK_3:
    case SDLK_4:
    case SDLK_5:
        if (!paused) {
            int k = key - TOOL_KEY_FIRST;
            if (owned_tools[k] && !holding_pail) {
                current_tool = ToolIndex(k);
                held_item = -1;
                show_tool_model();
            }
            toolbar_trigger = true;
        }
        break;
    case SDLK_p:
        if (!paused)
            skip_ahead();
        break;
    case SDLK_n:
        if (paused) {
            set_paused(false);
            SDL_ShowCursor(0);
        }
        break;
    case SDLK_t:
        third_person = !third_person;
        if (third_person)
            player.set_model(get_model("person"), nullptr, {0, -13, 0});
        else
            player.set_model(nullptr, nullptr, {0, 0, 0});
        break;
    case SDLK_y:
        if (paused)
            quit_requested = true;
        break;
    default:
        break;
    }
}

void update_rules(double dt)
{
    if (beam_on && current_tool == TOOL_FLASHLIGHT)
        shine_flashlight(dt * 0.5);
    compo_step(dt);
    decay_needs(dt);
    sauna_step(dt);

    if (task_list_visible)
        task_list_slide = std::min(1.0, task_list_slide + 2 * dt);
    else
        task_list_slide = std::max(0.0, task_list_slide - 2 * dt);
    if (toolbar_trigger) {
        toolbar_slide += dt;
        if (toolbar_slide > 1) {
            toolbar_slide = 1;
            toolbar_trigger = false;
        }
    } else {
        toolbar_slide = std::max(0.0, toolbar_slide - 0.3 * dt);
    }
    ladle_swing = std::max(0.0, ladle_swing - dt);

    fade_gun_flash(dt);
    video_step(dt);
    walk(dt);
    sound_pan_step();

    desk_step(dt);
    ring_step(dt);
    sleeper_step(dt);
    move_walkers(dt);
    particle_step(dt);

    player.advance(dt, layout::PLAYER_RADIUS);
    if (player.m_on_ground) {
        Orientation o = look_orientation(look_yaw, 0);
        player.set_time(player.m_time + dt * 0.2 * dot(o.forward, player.m_velocity));
    }
    place_view_model();
    motivation = (needs[0] + needs[1] + needs[2] + needs[3]) * 0.25;
    follow_world();
    if (game_mode != MODE_UPGRADES)
        detect_mode();
}

void run_game()
{
    static bool dressed = false;
    bool first_game = !dressed;
    if (!dressed) {
        dress_worlds();
        dressed = true;
    }
    set_up_game(first_game);
    in_game = true;
    Music crowd;
    crowd.play("crowd.ogg", true, 1);
    check_gl_errors();
    uint32_t start_ticks = get_ticks();
    previous_ticks = start_ticks;
    mouse_warped = false;

    {
        // However the game ends, no object stays in a world and no music
        // plays behind it.
        struct LeaveGame {
            Music& crowd;
            ~LeaveGame()
            {
                crowd.stop();
                in_game = false;
                clean_up_game();
            }
        } leave{crowd};
        while (!quit_requested) {
            SDL_Event event;
            while (poll_event(event))
                handle_event(event);
            mouse_look();
            uint32_t now = get_ticks();
            double dt = (now - previous_ticks) / 1000.0;
            if (dt < 0)
                dt = 0;
            if (dt > 0.1)
                dt = 0.1;
            previous_ticks = now;
            if (!paused)
                update_rules(dt);

            SceneView view = scene_view();
            draw_with_glow(quality, [&view](int glow) { render_scene(view, glow); });

            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(0, screen_width, screen_height, 0, -1, 1);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            draw_hud();
            end_frame();
        }
    }
    send_usage_report(int((get_ticks() - start_ticks) / 1000u), current_level);
}
