// The compo timeline of a level, its scoring, the skip key, the big screen's
// video and the pan of its sound, and the per-desk rates of each compo.

#include <cmath>
#include <cstdio>

#include "game/game.h"
#include "platform/system.h"

namespace {

// Pan 1 is the middle of the 0 to 2 range, so these sounds do not turn with the player's view.
void play(const char* name)
{
    play_sound(find_sound(name), 1, 1);
}


void start_compo()
{
    // One full frame of game time passes before video_step first advances the film.
    game().level.video_clock = 1.0 / 24;
    game().media.radio_music.stop();
    // Cleared along with the music because radio_playing reads radio_left instead of the mixer in
    // a session that replays.
    game().media.radio_left = 0;
    const Compo& compo = compos[game().level.index];
    // The modulo needs at least one film in every compo's row.
    const CompoFilm& film = compo.films[next_rand() % compo.film_count];
    game().media.compo_music.play(film.music, false, 1);
    game().media.screen_video.play(film.video);
    // The bonus is capped before the deductions, so they always count in full: a need of 90
    // becomes 100, and two desks still playing bring it back to 90.
    double s = std::min(100.0, game().needs.value[NEED_SUCCESS] + 20);
    for (Desk& d : game().arena.desks) {
        if (d.music.playing())
            s -= 5;
        if (compo.lights) {
            if (d.machine.m_lit && d.machine.m_model)
                s -= 0.1;
            if (d.lamp.m_lit && d.lamp.m_model)
                s -= 0.5;
        }
    }
    game().needs.value[NEED_SUCCESS] = std::max(0.0, s);
    std::printf("calc score\n");
    // The 0 holds the place of the stars, which compo_step fills in when the level's timer runs
    // out.
    game().results.push_back({0, game().needs.value[NEED_SUCCESS]});
    std::fflush(stdout);
}

// True for one step only as the timer falls. A timer resting exactly on the mark has not crossed
// it yet, which lets skip_ahead stop there and leave the event to the next step.
bool crossed(double old_t, double new_t, double mark)
{
    return old_t >= mark && new_t < mark;
}

}  // namespace

int stars(double motivation)
{
    return int(std::floor(motivation / MOTIVATION_PER_STAR));
}

bool in_switch_off_window(double timer)
{
    return timer > COMPO_START_TIME && timer < SWITCH_OFF_TIME;
}

void compo_step(double dt)
{
    double old_t = game().level.timer;
    double new_t = old_t - dt;
    game().level.timer = new_t;
    if (new_t < 0) {
        int earned = stars(game().needs.motivation);
        // The list is empty if no compo has started in this game yet.
        if (!game().results.empty())
            game().results.back().stars = earned;
        if (earned == 0 || game().level.index == LEVELS - 1) {
            game().end = earned == 0 ? GAME_LOST : GAME_WON;
            game().quit_requested = true;
            return;
        }
        game().tools.credits += 1;
        game().level.timer = LEVEL_TIME;
        // Raised before the message is built, so the text names the level that now begins.
        game().level.index += 1;
        char text[128];
        std::snprintf(text, sizeof text, "Level %d/%d: %s compo starts in 10 minutes", game().level.index + 1, LEVELS,
                      compos[game().level.index].name);
        show_message(text);
        return;
    }
    // One step fires at most one mark, the highest it crosses, so dt has to stay below the 10
    // seconds between the closest two.
    if (crossed(old_t, new_t, SWITCH_OFF_TIME)) {
        show_message(compos[game().level.index].lights ? "Compo starts in 5 minutes. Time to kill all audio and lights!"
                                                  : "Compo starts in 5 minutes. Time to kill all audio (not lights).");
    } else if (crossed(old_t, new_t, LAST_MINUTE_TIME)) {
        show_message("1 minute left!");
        play("ringring.ogg");
    } else if (crossed(old_t, new_t, COMPO_START_TIME)) {
        start_compo();
    } else if (crossed(old_t, new_t, VERDICT_TIME)) {
        play(stars(game().needs.motivation) >= 1 ? "lapi.ogg" : "fail.ogg");
    }
}

// Jumps to the next mark without running its event; from 500 the timer goes to 320 and the needs
// decay by 180 seconds. From COMPO_START_TIME down it does nothing.
void skip_ahead()
{
    double target;
    if (game().level.timer > SWITCH_OFF_TIME)
        target = SWITCH_OFF_TIME;
    else if (game().level.timer > LAST_MINUTE_TIME)
        target = LAST_MINUTE_TIME;
    else if (game().level.timer > COMPO_START_TIME)
        target = COMPO_START_TIME;
    else
        return;
    // Must come before the timer is set, since the skipped time is taken from its old value.
    decay_needs(game().level.timer - target);
    game().level.timer = target;
}

bool radio_playing()
{
    // A session that must replay exactly (a script, a recording) follows the
    // clip by game time; in real play the mixer ends it in real time.
    if (session_driven())
        return game().media.radio_left > 0;
    return game().media.radio_music.playing();
}

void video_step(double dt)
{
    game().media.radio_left = std::max(0.0, game().media.radio_left - dt);
    if (!game().media.screen_video.playing())
        return;
    game().level.video_clock -= dt;
    // A long step shows several frames: with 1/24 left on the clock, a dt of 0.1 advances the film
    // twice.
    while (game().level.video_clock < 0) {
        // In a session that replays exactly, every frame is shown at its
        // game time however slowly the decoder runs.
        game().media.screen_video.advance(session_driven());
        game().level.video_clock += 1.0 / 24;
        if (!game().media.screen_video.playing())
            break;
    }
}

double pan_for(double x, double z)
{
    // Avoids dividing by zero; 0.1 and 1.9 are the values the formula below approaches at the
    // sides.
    if (std::fabs(z) < 1e-6)
        return x < 0 ? 0.1 : 1.9;
    // The factor turns radians into hundredths of a degree count, so 45 degrees to the right gives
    // 1.45. A source behind pans like one in front.
    return 1 + std::atan(x / std::fabs(z)) * 0.5729577951308232;
}

void positional(const vec3& source, double* distance, double* pan)
{
    vec3 d = source - game().player.m_pos;
    // Only the yaw counts: looking up or down leaves the pan unchanged.
    vec3 local = look_orientation(game().view.yaw, 0).to_local(d);
    *pan = pan_for(local.x, local.z);
    *distance = std::sqrt(length_sq(d));
}

void sound_pan_step()
{
    if (!game().media.screen_video.playing())
        return;
    vec3 local = look_orientation(game().view.yaw, 0).to_local(big_screen_pos - game().player.m_pos);
    double p = pan_for(local.x, local.z);
    game().media.radio_music.set_pan(p);
    game().media.compo_music.set_pan(p);
}

// Each test is a separate roll with a chance of dt over the period, so a period of 50 seconds
// switches a desk about once in 50 seconds at any frame rate. frand is drawn only when its
// condition holds, so changing the conditions or their order shifts the random sequence.
void desk_rates(Desk& desk, double dt)
{
    const Compo& c = compos[game().level.index];
    bool window = in_switch_off_window(game().level.timer);
    if (radio_playing() && frand() < dt / c.radio_period)
        desk_switch_off(desk, false);
    if (game().tools.megaphone_effect > 0 && frand() < 0.2 * dt)
        desk_switch_off(desk, false);
    if (window && frand() < dt / c.switch_off_period)
        desk_switch_off(desk, false);
    if (game().level.timer > SWITCH_OFF_TIME && frand() < 0.1 * dt)
        desk_switch_on(desk);
    if (window && frand() < dt / c.switch_on_period)
        desk_switch_on(desk);
}
