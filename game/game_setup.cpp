// Setting up a game: the worlds dressed once per program run, then for each
// game the state reset, the arena furnished, the fixed characters and the
// player put in place; and the clean-up that empties it all again.

#include <cstdio>

#include "game/game.h"

namespace {

// A name the world does not have is passed over without a message, so a misspelt material shows up
// as an undressed surface, not as a crash.
void set_emission(World& w, const char* name, double e)
{
    if (Material* m = w.get_material(name))
        m->emission = e;
}

// Changes the alpha alone and keeps the material's colour; 0.3 lets most of what lies behind show
// through.
void set_alpha(World& w, const char* name, float a)
{
    if (Material* m = w.get_material(name))
        m->diffuse.a = a;
}

// The change goes into the model's own material, not into one object's override. The model itself
// has to load: just the material is tested for null.
void set_model_emission(const char* model, const char* name, double e)
{
    if (Material* m = get_model(model)->get_material(name))
        m->emission = e;
}

// The facing comes from the layout with +y as up. The world is set last, when the object already
// has its model, position and orientation.
void place_character(Object& obj, const layout::Figure& figure, World* world)
{
    obj.set_model(get_model(figure.model), nullptr, {0, 0, 0});
    obj.set_position(to_vec3(figure.pos));
    obj.set_orientation(make_orientation(to_vec3(figure.facing), {0, 1, 0}));
    obj.set_world(world);
}

}  // namespace

// The worlds are loaded and dressed once per program run.
void dress_worlds()
{
    // Loading comes first because every set_emission and set_alpha below looks its material up by
    // name in a loaded world.
    arena_world.load("areena.obj");
    outer_world.load("areenaulko.obj");
    sauna_world.load("sauna.obj");
    outer_world.set_ambient({0.5f, 0.5f, 0.5f, 1});
    sauna_world.set_ambient({0.3f, 0.3f, 0.3f, 1});

    for (const char* name : {"Light", "Light.002", "Light.003", "Light.004", "Light.005"})
        set_emission(arena_world, name, 0.2);
    set_alpha(arena_world, "Glass", 0.3f);
    set_emission(arena_world, "Material", 0.3);
    // This is the material that scene_view hands out as the big screen's, so its colour and
    // emission here are what the screen starts from.
    if (Material* m = arena_world.get_material("Material"))
        m->diffuse = {1, 1, 1, 1};
    set_alpha(outer_world, "Glass", 0.3f);
    set_alpha(outer_world, "Window", 0.3f);
    set_emission(outer_world, "Window", 0.6);
    set_emission(outer_world, "Material.003", 0.4);
    for (const char* name : {"Material", "zapburgersign", "jills", "tv", "screen"})
        set_emission(outer_world, name, 0.3);
    set_emission(outer_world, "Light", 0.4);
    set_emission(outer_world, "Light.001", 0.2);
    set_emission(outer_world, "Light.002", 0.2);
    set_emission(sauna_world, "Light", 0.3);

    // Runs after the ambients and emissions are set, so the lights are made from worlds that are
    // already dressed. New material settings belong above this step.
    arena_world.create_lights();
    outer_world.create_lights();
    sauna_world.create_lights();

    set_model_emission("radio.obj", "SScreen", 0.1);
    if (Material* m = get_model("kauha.obj")->get_material("water"))
        m->diffuse.a = 0.3f;
    if (Material* m = get_model("kiulu.obj")->get_material("water"))
        m->diffuse.a = 0.3f;
    // The returned textures, and the models below, are dropped: the calls are made to have the
    // files loaded before play starts.
    for (const ToolInfo& t : tools)
        get_texture(t.icon);
    for (const char* name : {"person", "person2", "personlowpoly", "person2lowpoly"})
        get_model(name);
    check_gl_errors();
}

// Expects dress_worlds to have run. The reset has to come first, since the later steps read the
// level, the current tool and the player's world from the state.
void set_up_game()
{
    reset_game_state();
    SDL_ShowCursor(0);
    char text[128];
    // The index counts from 0 and the text from 1, so the first level reads "Level 1/11: GameDev
    // compo starts in 10 minutes". A longer text is cut to the buffer.
    std::snprintf(text, sizeof text, "Level %d/%d: %s compo starts in 10 minutes", game().level.index + 1, LEVELS,
                  compos[game().level.index].name);
    show_message(text);

    build_arena(game().arena, desk_switch_on);
    for (const layout::Spot& start : layout::sleeper_row_starts())
        place_sleeper_row(game().arena, to_vec3(start));
    create_walkers();
    set_model_emission("battery.obj", "red", 0.1);

    place_character(game().objects.security_guy, layout::SECURITY_GUY, &outer_world);
    place_character(game().objects.standing_person[0], layout::STANDING_PERSONS[0], &outer_world);
    place_character(game().objects.standing_person[1], layout::STANDING_PERSONS[1], &outer_world);
    place_character(game().objects.penguin, layout::PENGUIN, &outer_world);
    place_character(game().objects.pail, layout::PAIL, &sauna_world);
    place_character(game().objects.stove, layout::STOVE, &sauna_world);

    // The player has no model at this point; the random colour below is set up as an override for
    // the material called "Material".
    game().player.set_model(nullptr, nullptr, {0, 0, 0});
    game().player.set_position(to_vec3(layout::PLAYER_START));
    game().player.set_world(game().world);
    game().objects.player_material.diffuse = {float(frand()), float(frand()), float(frand()), 1};
    game().player.set_material("Material", &game().objects.player_material);

    // The hand shows the tool that the reset selected, and it is filed in the same world as the
    // player.
    game().objects.view_model.set_model(get_model(tools[game().tools.current].model), nullptr, {0, 0, 0});
    game().objects.view_model.set_world(game().world);
}

// Stops the videos and sounds and empties the worlds and the game's lists.
void clean_up_game()
{
    // Playback stops before any object or list is taken apart.
    game().media.screen_video.stop();
    stop_all_audio();
    game().objects.tool_light.set_world(nullptr);
    game().player.set_world(nullptr);
    game().objects.view_model.set_world(nullptr);
    // The worlds are emptied before the arena and the walkers are cleared. The other way round, a
    // world could still refer to objects that are already destroyed.
    arena_world.remove_all_objects();
    outer_world.remove_all_objects();
    sauna_world.remove_all_objects();
    game().arena.clear();
    game().visitors.walkers.clear();
    game().objects.bolt_points.clear();
    game().visitors.particles.clear();
    // An argument of 0 means "play" in SDL, so the audio device is running again even if the game
    // was left while paused.
    SDL_PauseAudio(0);
    SDL_ShowCursor(1);
}

