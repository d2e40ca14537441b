// What the 3D view shows of the game this frame: the camera at the player's
// eye, the world the player is in, the big screen's picture and countdown,
// smoke, the gun's bolt and the flashlight's beam.

#include <cstdio>

#include "game/game.h"

namespace {

// The countdown on the big screen, or the end of the compo.
std::string compo_text()
{
    char text[256];
    if (compo_timer < COMPO_START_TIME) {
        std::snprintf(text, sizeof text, "The compo is over.");
    } else {
        const Compo& c = compos[current_level];
        int n = std::snprintf(text, sizeof text, "%s compo\nstarts in %d minutes\n\n", c.name,
                              int((compo_timer - COMPO_START_TIME) / 60));
        if (compo_timer < SWITCH_OFF_TIME && n > 0 && size_t(n) < sizeof text)
            std::snprintf(text + n, sizeof text - n, "%s",
                          c.lights ? "Please kill all\naudio and lights!" : "Please kill all audio!");
    }
    return text;
}

}  // namespace

SceneView scene_view()
{
    SceneView v;
    v.eye = player.m_pos + eye_offset;
    v.orientation = look_orientation(look_yaw, look_pitch);
    v.third_person = third_person;
    v.zoomed = zoomed;
    v.world = current_world;
    v.sky = current_world == &outer_world;

    v.screen_material = arena_world.get_material("Material");
    if (screen_video.playing() && screen_video.m_texture.m_id != INVALID_TEXTURE)
        v.video_frame = &screen_video.m_texture;
    // While the video plays, the screen is its own.
    if (!screen_video.playing())
        v.screen_text = compo_text();
    v.screen_pos = big_screen_pos;

    v.particles.assign(particles.begin(), particles.end());
    v.gun_flash = gun_flash;
    v.bolt = bolt_points;

    v.beam = beam_on && current_tool == TOOL_FLASHLIGHT && energy > 0;
    if (v.beam) {
        v.beam_pos = view_model.m_pos;
        v.beam_orientation = view_model.m_orientation;
        v.beam_reach = flashlight_reach;
        v.beam_alpha = energy > 1 ? 0.2f : float(0.2 * energy);
        // The hand and the lamp would shadow the whole cone.
        v.shadowless = {&player, &view_model};
    }
    return v;
}
