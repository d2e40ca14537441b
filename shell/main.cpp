// Program entry: brings the platform up in its fixed order, loads the
// assets, then alternates between the main menu and games. The one place
// where fatal errors end the program.

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "audio/sfx.h"
#include "game/game.h"
#include "platform/asset_tables.h"
#include "shell/menu.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "render/gfx.h"
#include "scripted/script.h"

namespace {

const char* VERSION = "152648_2013-07-30";
#ifndef NOXA_RELEASE
#define NOXA_RELEASE "unknown"
#endif

const char* USAGE =
    "Usage: noxa [-window]\n"
    "       noxa --help | --version\n"
    "\n"
    "A first-person game at the Harmona demo party. It runs full screen.\n"
    "\n"
    "Options (only the first argument counts; any other is ignored):\n"
    "  -window      play in a 1000 x 800 window\n"
    "  --help       print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "Environment:\n"
    "  NOXA_SEED=N       seed the random generator with N (0 to 4294967295),\n"
    "                    so that a game can be played again the same way\n"
    "  NOXA_RECORD=FILE  record the session to FILE, to attach to a bug report\n"
    "  NOXA_SCRIPT=FILE  play a recorded or written session from FILE\n"
    "  SDL_AUDIODRIVER   SDL's sound output (for example dummy for none)\n"
    "\n"
    "Files, in the working folder:\n"
    "  noxa.dat     the game's content (read)\n"
    "  noxa.cfg     the settings (read, and written by the settings screen)\n"
    "The installed noxa command plays in $XDG_DATA_HOME/noxa\n"
    "(~/.local/share/noxa by default), where the pack is linked in.\n";

// --help and --version answer without starting anything; true when one of
// them was the first argument.
bool answer_info_option(int argc, char** argv)
{
    if (argc < 2)
        return false;
    if (std::strcmp(argv[1], "--help") == 0) {
        std::fputs(USAGE, stdout);
        return true;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("noxa %s\nNOXA version %s\n", NOXA_RELEASE, VERSION);
        return true;
    }
    return false;
}

// SDL 1.2 falls back to text-mode drivers when X is missing, which can
// not give an OpenGL window and fail with a puzzling message; the game
// draws through X only. Names the missing display when that is the cause.
void init_sdl_video()
{
#ifndef _WIN32
    if (!std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "x11", 1);
#endif
    if (SDL_Init(SDL_INIT_VIDEO) == 0)
        return;
#ifndef _WIN32
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    if (driver && std::strcmp(driver, "x11") == 0) {
        if (!display || !*display)
            throw std::runtime_error("No display: DISPLAY is not set, and the game needs an X display");
        throw std::runtime_error(std::string("Can not open the display ") + display);
    }
#endif
    throw std::runtime_error(std::string("Can not init SDL: ") + SDL_GetError());
}

// The one random generator is seeded from the clock, or from NOXA_SEED so
// that a run can be repeated (a script's "seed" line overrides both).
void seed_random()
{
    const char* text = std::getenv("NOXA_SEED");
    if (!text || !*text) {
        unsigned seed = unsigned(std::time(nullptr));
        seed_rand(seed);
        set_session_seed(seed);
        return;
    }
    char* end = nullptr;
    unsigned long seed = std::strtoul(text, &end, 10);
    if (*end || text[0] == '-' || seed > 0xffffffffUL)
        throw std::runtime_error(std::string("Invalid NOXA_SEED: ") + text);
    seed_rand(unsigned(seed));
    set_session_seed(unsigned(seed));
}

void start_up(int argc, char** argv)
{
    std::printf("NOXA version %s\n", VERSION);
    std::fflush(stdout);
    init_sdl_video();
    open_pack("noxa.dat");
    seed_random();
    char caption[64];
    std::snprintf(caption, sizeof caption, "NOXA (%s)", VERSION);
    SDL_WM_SetCaption(caption, caption);
    bool windowed = argc >= 2 && std::strcmp(argv[1], "-window") == 0;
    if (windowed)
        enable_fp_traps();
    script_init();
    read_settings();
    open_window(windowed);
    glewInit();
    if (!GLEW_VERSION_1_5)
        throw std::runtime_error("Time to update your graphics card - OpenGL 1.5 required!");
    if (quality < 0) {
        quality = GLEW_VERSION_2_0 ? 1 : 0;
        if (GLEW_VERSION_3_1)
            quality = 2;
    }
    std::printf("Quality level: %d\n", quality);
    std::fflush(stdout);
    {
        // SDL's audio thread inherits the floating-point traps but can not take them.
        FpTrapsMasked masked;
        init_audio();
    }
    glDepthFunc(GL_LESS);
    check_gl_errors();
}

// Loads every asset of the three tables behind the loading screen; false
// when the player pressed Escape.
bool load_assets()
{
    int step = 0;
    for (const TextureRow& row : texture_table) {
        if (!loading_step(step++))
            return false;
        load_texture(row.name, row.mipmap, false);
    }
    for (const char* name : sound_table) {
        if (!loading_step(step++))
            return false;
        load_sound(name);
    }
    for (const ModelRow& row : model_table) {
        if (!loading_step(step++))
            return false;
        load_model(row.name, row.scale, row.first, row.frames, row.mask);
    }
    load_texture("smoke.png", true, true);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (answer_info_option(argc, argv))
        return 0;
    try {
        start_up(argc, argv);
        if (load_assets()) {
            while (main_menu())
                run_game();
        }
    } catch (const ScriptEnd&) {
        // A scripted session played its last frame.
    } catch (const std::exception& e) {
        script_end_recording();
        SDL_Quit();
        report_fatal_error(e.what());
        return 1;
    }
    script_end_recording();
    SDL_Quit();
    return 0;
}
