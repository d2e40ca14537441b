// One game: the frame loop with input, the player's motion and the choice
// of world and mode, around the set-up and clean-up of game_setup.cpp.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/game.h"
#include "game/game_view.h"
#include "platform/ping.h"
#include "platform/system.h"
#include "render/draw2d.h"
#include "render/glow.h"
#include "render/scene.h"

namespace {

const vec3 TOILETS[2] = {to_vec3(layout::TOILETS[0]), to_vec3(layout::TOILETS[1])};

// Turns the pointer's offset from the screen centre into a turn of the view, then puts the pointer
// back, so each call sees only the movement since the last one. It also runs while paused, to let
// the pointer go.
void mouse_look()
{
    int x, y;
    get_mouse_state(&x, &y);
    int w = screen_width / 2, h = screen_height / 2;
    if (!game().overlay.paused && game().mode != MODE_UPGRADES && has_input_focus()) {
        // After a resize the pointer's offset from the new centre is no
        // movement of the mouse.
        if (game().view.mouse_warped && game().view.warped_x == w && game().view.warped_y == h) {
            game().view.yaw += float((x - w) * LOOK_RADIANS_PER_PIXEL);
            game().view.pitch += float((y - h) * LOOK_RADIANS_PER_PIXEL);
            // The pitch is held within the limit both ways, while yaw may grow without bound.
            if (game().view.pitch < -float(LOOK_PITCH_LIMIT))
                game().view.pitch = -float(LOOK_PITCH_LIMIT);
            if (game().view.pitch > float(LOOK_PITCH_LIMIT))
                game().view.pitch = float(LOOK_PITCH_LIMIT);
        }
        warp_mouse(w, h);
        game().view.warped_x = w;
        game().view.warped_y = h;
        game().view.mouse_warped = true;
    } else {
        // With the flag cleared, the first call after a pause or a loss of focus only recentres
        // the pointer. Otherwise its stay elsewhere would count as one large jerk of the view.
        game().view.mouse_warped = false;
    }
}

// Turns the keys into an acceleration and adds it to the velocity that player.advance uses later
// in the same update. The pitch is taken as 0, so looking up or down does not change the walking
// speed.
void walk(double dt)
{
    Orientation o = look_orientation(game().view.yaw, 0);
    const vec3& f = o.forward;
    const vec3& r = o.right;
    const vec3& v = game().player.m_velocity;
    const uint8_t* keys = get_key_state();
    vec3 a = {0, 0, 0};
    // In the air the keys and the damping do nothing, so a jump keeps the sideways speed it began
    // with and only gravity acts.
    if (game().player.m_on_ground) {
        // W wins over S. With neither held, the forward speed is damped at ten times itself per
        // second: a step of 0.01 takes off a tenth, and the longest step run_game allows, 0.1,
        // stops it exactly without reversing it.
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
    game().player.set_orientation(o);
    game().player.add_velocity({float(a.x * dt), float((a.y - GRAVITY) * dt), float(a.z * dt)});
}

void place_view_model()
{
    Orientation o = look_orientation(game().view.yaw, game().view.pitch);
    // The swing is added to the pitch of the model alone, not of the view. It starts at 0.3 and
    // runs down by one per second, so the ladle is back after 0.3 seconds.
    if (game().mode == MODE_SAUNA && game().sauna.ladle_swing > 0)
        o = look_orientation(game().view.yaw, game().view.pitch + game().sauna.ladle_swing);
    game().objects.view_model.set_orientation(o);
    game().objects.view_model.set_position(game().player.m_pos + eye_offset + o.to_world(view_model_offset));
}

}  // namespace

void follow_world()
{
    // The sauna is tested second and wins: the hall's octagon widens upwards
    // and reaches into the sauna above its floor, so a jump there would
    // otherwise drop the player into the hall's world, where nothing is
    // under it.
    game().world = &outer_world;
    if (inside_region(hall_region))
        game().world = &arena_world;
    if (inside_region(sauna_region))
        game().world = &sauna_world;
    // The player and the model in hand change worlds together, and look_ray searches the same one,
    // so all three must agree.
    game().player.set_world(game().world);
    game().objects.view_model.set_world(game().world);
}

// The first place that matches wins, so the order of the tests decides where places overlap. The
// old mode is kept in m so that what happens on entering or leaving is done once and not on each
// update.
void detect_mode()
{
    const vec3& p = game().player.m_pos;
    int m = game().mode;
    if (length_sq(p - TOILETS[0]) < 169 || length_sq(p - TOILETS[1]) < 169) {
        game().mode = MODE_BATHROOM;
    } else if (inside_region(burger_region)) {
        // The order starts only on the step from roaming. On the next update m is already
        // MODE_BURGER, so standing at the counter does not start another.
        if (m == MODE_ROAM)
            start_order(true);
        game().mode = MODE_BURGER;
    } else if (inside_region(pizza_region)) {
        if (m == MODE_ROAM)
            start_order(false);
        game().mode = MODE_PIZZA;
    } else if (inside_region(es_region)) {
        game().mode = MODE_ES_SHOP;
    } else if (inside_region(battery_region)) {
        game().mode = MODE_BATTERY_SHOP;
    } else if (inside_region(bench_region)) {
        if (m == MODE_ROAM && !game().sauna.holding_pail)
            game().objects.view_model.set_model(get_model("kauha.obj"), nullptr, {0, 0, 0});
        game().mode = MODE_SAUNA;
    } else if (length_sq(p - game().objects.security_guy.m_pos) < 900) {
        // The wake-up job outlasts both standing by the security guy and walking off into the
        // open, where the last branch leaves the mode alone.
        game().mode = m == MODE_WAKE_UP ? MODE_WAKE_UP : MODE_SECURITY;
    } else if (const std::list<Desk>& oldskool = game().arena.oldskool_desks;
               !oldskool.empty() && length_sq(p - oldskool.front().person.m_pos) < 900) {
        // The list is tested for being empty before front() is used, as front() on an empty list
        // is undefined.
        game().mode = MODE_AMIGA_GUY;
    } else if (m != MODE_WAKE_UP) {
        if (m == MODE_SAUNA) {
            // A pail left lying stays where it is, whatever world the player is in.
            if (game().sauna.holding_pail)
                place_pail();
            // place_pail may have filled the pail at a tap and left it in the hand. Its model then
            // has to stay, so the tool is shown only if the pail is really down.
            if (!game().sauna.holding_pail)
                show_tool_model();
        }
        game().mode = MODE_ROAM;
    }
}

namespace {

void set_paused(bool p)
{
    // The flag stops update_rules in run_game, and the sound is held along with it. The cursor is
    // left to the callers.
    game().overlay.paused = p;
    SDL_PauseAudio(p ? 1 : 0);
}

}  // namespace

void show_tool_model()
{
    game().objects.view_model.set_model(get_model(tools[game().tools.current].model), nullptr, {0, 0, 0});
}

// Finds what the player looks at, up to limit away. dist goes in as the limit and comes back as
// the distance met; on a miss it is reset, so t gets the limit, which place_pail relies on. t may
// be null.
Object* look_ray(double limit, double* t)
{
    ViewModelAside aside;
    Orientation o = look_orientation(game().view.yaw, game().view.pitch);
    double dist = limit;
    Object* hit = nullptr;
    if (!game().world->raytrace(game().player.m_pos + eye_offset, o.forward, &dist, nullptr, &hit))
        dist = limit;
    if (t)
        *t = dist;
    return hit;
}

namespace {

void mouse_button(const SDL_MouseButtonEvent& button, bool down)
{
    if (down) {
        if (game().overlay.paused)
            return;
        if (button.button == SDL_BUTTON_RIGHT)
            game().tools.zoomed = true;
        else if (button.button == SDL_BUTTON_LEFT)
            click();
    } else {
        // Releases count even while paused. If they were dropped like presses, a button let go on
        // the pause screen would leave the zoom or the beam on.
        if (button.button == SDL_BUTTON_RIGHT)
            game().tools.zoomed = false;
        else if (button.button == SDL_BUTTON_LEFT)
            release_beam();
    }
}

// Escape: out of the pause screen, out of the upgrade screen or the wake-up
// job, or into the pause screen.
void escape_key()
{
    if (game().overlay.paused) {
        set_paused(false);
    } else if (game().mode == MODE_UPGRADES || game().mode == MODE_WAKE_UP) {
        game().mode = MODE_ROAM;
        SDL_PauseAudio(0);
    } else {
        set_paused(true);
    }
    // Set last, from the state just reached: the cursor shows on the pause and upgrade screens and
    // is hidden in play.
    SDL_ShowCursor(game().overlay.paused || game().mode == MODE_UPGRADES ? 1 : 0);
}

// A number key: the tool in hand, if the player has it and no pail; the tool
// bar slides in either way.
void take_tool(int k)
{
    if (game().overlay.paused)
        return;
    if (game().tools.owned[k] && !game().sauna.holding_pail) {
        game().tools.current = ToolIndex(k);
        // Taking a tool gives up the carried item, so draw_status goes back to showing the tool.
        game().work.held_item = -1;
        show_tool_model();
    }
    game().overlay.toolbar_trigger = true;
}

void jump()
{
    if (!game().overlay.paused && game().player.m_on_ground) {
        play_sound(find_sound((next_rand() & 1) ? "hyppy2.ogg" : "hyppy1.ogg"), 1, 1);
        game().player.add_velocity({0, 100, 0});
    }
}

// In first person the player has no model at all, which keeps the body out of the view; in third
// person it hangs 13 units below m_pos.
void toggle_third_person()
{
    game().view.third_person = !game().view.third_person;
    if (game().view.third_person)
        game().player.set_model(get_model("person"), nullptr, {0, -13, 0});
    else
        game().player.set_model(nullptr, nullptr, {0, 0, 0});
}

}  // namespace

// Every key press goes to cheat_key first, even while paused. A tool key ends there; the others
// reach the switch, where most check the pause themselves.
void handle_event(const SDL_Event& event)
{
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        mouse_button(event.button, event.type == SDL_MOUSEBUTTONDOWN);
        return;
    }
    if (event.type != SDL_KEYDOWN)
        return;
    int key = event.key.keysym.sym;
    cheat_key(key);
    int tool = tool_for_key(key);
    if (tool >= 0) {
        take_tool(tool);
        return;
    }
    switch (key) {
    case SDLK_l:
        if (!game().overlay.paused)
            game().overlay.task_list_visible = !game().overlay.task_list_visible;
        break;
    case SDLK_SPACE:
        jump();
        break;
    case SDLK_ESCAPE:
        escape_key();
        break;
    case SDLK_p:
        if (!game().overlay.paused)
            skip_ahead();
        break;
    case SDLK_n:
        if (game().overlay.paused) {
            set_paused(false);
            SDL_ShowCursor(0);
        }
        break;
    case SDLK_t:
        toggle_third_person();
        break;
    case SDLK_y:
        if (game().overlay.paused) {
            // GAME_LEFT makes run_game skip the results screen, and the quit request ends its loop
            // after the current frame.
            game().end = GAME_LEFT;
            game().quit_requested = true;
        }
        break;
    default:
        break;
    }
}

// One step of the game, run only while not paused. Needs fall before motivation is averaged, walk
// sets the velocity before advance uses it, and the world and mode are chosen last, from the new
// position.
void update_rules(double dt)
{
    if (game().tools.beam_on && game().tools.current == TOOL_FLASHLIGHT)
        shine_flashlight(dt * 0.5);
    compo_step(dt);
    decay_needs(dt);
    sauna_step(dt);

    if (game().overlay.task_list_visible)
        game().overlay.task_list_slide = std::min(1.0, game().overlay.task_list_slide + 2 * dt);
    else
        game().overlay.task_list_slide = std::max(0.0, game().overlay.task_list_slide - 2 * dt);
    if (game().overlay.toolbar_trigger) {
        // The bar takes a second to rise, then the trigger clears and it sinks at 0.3 per second,
        // gone after about 3.3 seconds. A key pressed meanwhile makes it rise again from where it
        // is.
        game().overlay.toolbar_slide += dt;
        if (game().overlay.toolbar_slide > 1) {
            game().overlay.toolbar_slide = 1;
            game().overlay.toolbar_trigger = false;
        }
    } else {
        game().overlay.toolbar_slide = std::max(0.0, game().overlay.toolbar_slide - 0.3 * dt);
    }
    game().sauna.ladle_swing = std::max(0.0, game().sauna.ladle_swing - dt);

    fade_gun_flash(dt);
    video_step(dt);
    walk(dt);
    sound_pan_step();

    desk_step(dt);
    ring_step(dt);
    sleeper_step(dt);
    move_walkers(dt);
    particle_step(dt);

    game().player.advance(dt, layout::PLAYER_RADIUS);
    if (game().player.m_on_ground) {
        Orientation o = look_orientation(game().view.yaw, 0);
        // The walking animation runs by forward speed, not by the clock, so it stands still with
        // the player and goes backwards when he does.
        game().player.set_time(game().player.m_time + dt * 0.2 * dot(o.forward, game().player.m_velocity));
    }
    place_view_model();
    game().needs.motivation = motivation_of(game().needs.value);
    follow_world();
    // The upgrade screen is not tied to a place, so detect_mode would replace its mode at once;
    // escape_key ends it instead.
    if (game().mode != MODE_UPGRADES)
        detect_mode();
}

namespace {

// The results screen after the last compo or a lost one: the last view,
// still, under the results, until a click or Escape.
void show_results(int play_seconds)
{
    SDL_ShowCursor(1);
    for (;;) {
        SDL_Event event;
        while (poll_event(event)) {
            if ((event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) ||
                (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE))
                return;
        }
        SceneView view = scene_view();
        // The scene is drawn afresh each time, but update_rules is not called, so nothing in it
        // moves.
        draw_with_glow(quality, [&view](int glow) { render_scene(view, glow); });
        begin_overlay(screen_width, screen_height);
        draw_results(play_seconds);
        end_frame();
    }
}

}  // namespace

void run_game()
{
    // The worlds are loaded and dressed in the program's first game.
    if (!arena_world.loaded())
        dress_worlds();
    set_up_game();
    game().running = true;
    Music crowd;
    crowd.play("crowd.ogg", true, 1);
    check_gl_errors();
    uint32_t start_ticks = get_ticks();
    // The clock restarts after the set-up, so loading time counts neither as play time nor as the
    // first step.
    game().view.previous_ticks = start_ticks;
    game().view.mouse_warped = false;
    int play_seconds = 0;

    {
        // However the game ends, no object stays in a world and no music
        // plays behind it.
        struct LeaveGame {
            // A guard whose destructor runs when the inner block ends, after the results or on an
            // exception. The Music it refers to is declared outside the block and so outlives it.
            Music& crowd;
            ~LeaveGame()
            {
                crowd.stop();
                game().running = false;
                clean_up_game();
            }
        } leave{crowd};
        while (!game().quit_requested) {
            SDL_Event event;
            while (poll_event(event))
                handle_event(event);
            mouse_look();
            uint32_t now = get_ticks();
            double dt = (now - game().view.previous_ticks) / 1000.0;
            if (dt < 0)
                dt = 0;
            // A slow frame of 250 ms counts as 100, so the game slows down instead of taking one
            // long leap. The damping in walk also needs this bound, as a longer step would turn
            // the speed round.
            if (dt > 0.1)
                dt = 0.1;
            // Updated during a pause too, so the paused time does not arrive as one step on
            // resuming.
            game().view.previous_ticks = now;
            if (!game().overlay.paused)
                update_rules(dt);

            SceneView view = scene_view();
            draw_with_glow(quality, [&view](int glow) { render_scene(view, glow); });

            begin_overlay(screen_width, screen_height);
            draw_hud();
            end_frame();
        }
        // Taken before the results screen, so the time spent reading it is left out, while pauses
        // are counted.
        play_seconds = int((get_ticks() - start_ticks) / 1000u);
        if (game().end == GAME_WON || game().end == GAME_LOST)
            show_results(play_seconds);
    }
    // The guard has already run by now, so level.index must still hold its value after
    // clean_up_game.
    send_usage_report(play_seconds, game().level.index);
}
