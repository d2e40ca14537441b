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
    if (game().level.timer < COMPO_START_TIME) {
        std::snprintf(text, sizeof text, "The compo is over.");
    } else {
        const Compo& c = compos[game().level.index];
        int n = std::snprintf(text, sizeof text, "%s compo\nstarts in %d minutes\n\n", c.name,
                              int((game().level.timer - COMPO_START_TIME) / 60));
        if (game().level.timer < SWITCH_OFF_TIME && n > 0 && size_t(n) < sizeof text)
            std::snprintf(text + n, sizeof text - n, "%s",
                          c.lights ? "Please kill all\naudio and lights!" : "Please kill all audio!");
    }
    return text;
}

}  // namespace

SceneView scene_view()
{
    SceneView v;
    v.eye = game().player.m_pos + eye_offset;
    v.orientation = look_orientation(game().view.yaw, game().view.pitch);
    v.third_person = game().view.third_person;
    v.zoomed = game().tools.zoomed;
    v.world = game().world;
    v.sky = game().world == &outer_world;

    v.screen_material = arena_world.get_material("Material");
    if (game().media.screen_video.playing() && game().media.screen_video.m_texture.m_id != INVALID_TEXTURE)
        v.video_frame = &game().media.screen_video.m_texture;
    // While the video plays, the screen is its own.
    if (!game().media.screen_video.playing())
        v.screen_text = compo_text();
    v.screen_pos = big_screen_pos;

    v.particles.assign(game().visitors.particles.begin(), game().visitors.particles.end());
    v.gun_flash = game().tools.gun_flash;
    v.bolt = game().objects.bolt_points;

    v.beam = game().tools.beam_on && game().tools.current == TOOL_FLASHLIGHT && game().tools.energy > 0;
    if (v.beam) {
        v.beam_pos = game().objects.view_model.m_pos;
        v.beam_orientation = game().objects.view_model.m_orientation;
        v.beam_reach = flashlight_reach;
        v.beam_alpha = game().tools.energy > 1 ? 0.2f : float(0.2 * game().tools.energy);
        // The hand and the lamp would shadow the whole cone.
        v.shadowless = {&game().player, &game().objects.view_model};
    }
    return v;
}
