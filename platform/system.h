// The platform layer: asset pack, settings, window and GL context, the event
// pump, the end of a frame, scripted sessions and the program clock.
//
// Everything here runs on the main thread, except PackFile::read, which the
// audio callback and the video decoder thread call too: every positioning and
// read of the shared pack file handle happens under pack_mutex. Lock order:
// the audio lock before the pack mutex; nothing else while it is held.
#pragma once

#include <SDL/SDL.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// ---- asset pack ----

// One entry of the pack: a plain value holding an offset, a size and the read
// position. Copying it copies the position. Used by one thread at a time.
class PackFile {
public:
    // Points this reader at the named entry. Throws "Can not find " + name.
    void open(const char* name);
    // Copies up to len bytes; fewer only at the end of the entry, 0 there.
    // Throws "Unable to read from pack file" when the file ends early.
    size_t read(void* buf, size_t len);
    // Moves the read position; off <= m_size.
    void seek(size_t off);

    size_t m_pos = 0;      // read position within the entry, 0..m_size
    size_t m_offset = 0;   // absolute file offset of the entry's first byte
    size_t m_size = 0;     // entry size in bytes
};

struct PackEntry {
    size_t offset;   // from the start of the data area
    size_t size;     // bytes, > 0
};

// Opens the pack and builds its index; called once, before any PackFile use.
// Throws "Can not open " + path or "Invalid pack file: " + path.
void open_pack(const char* path);
// Closes the pack and empties the index (tests and tools reopen packs).
void close_pack();
// True when the index holds the name.
bool pack_has(const std::string& name);
// Every name of the index, in byte order.
std::vector<std::string> pack_names();

extern std::mutex pack_mutex;

// ---- settings ----

extern int quality;          // 0, 1 or 2; -1 until start-up chooses one
extern bool antialiasing;    // multisampling requested at window creation

void read_settings();        // reads "noxa.cfg"; silent when missing
void write_settings();       // replaces "noxa.cfg" atomically; silent on failure

// ---- window, events, frames ----

extern int screen_width;          // drawable size in pixels
extern int screen_height;
extern bool show_info;            // F7 statistics line
extern unsigned long faces_drawn; // primitives since the last frame end
extern uint64_t graphics_memory;  // bytes of textures and buffers, only grows

// Opens the window with its GL context, prints the GL facts and loads the
// four fonts. Throws "Can not create a window: ..." and the buffer errors.
void open_window(bool windowed);
// Next event the caller should see; false when none is pending. Handles
// closing ("Window closed" is thrown), resizing and F4 to F7 itself.
bool poll_event(SDL_Event& event);
// Frame statistics, the F7 line, buffer swap and the GL checks.
void end_frame();

// ---- clock and input (scripted sessions replace the real ones) ----

// Milliseconds of program time: SDL's ticks, or a fixed step per frame while
// a script plays.
uint32_t get_ticks();
// Keyboard state indexed by SDLKey, as SDL_GetKeyState.
const uint8_t* get_key_state();
// Pointer position and button mask, as SDL_GetMouseState.
uint8_t get_mouse_state(int* x, int* y);
void warp_mouse(int x, int y);
// True when the window has input focus.
bool has_input_focus();

// ---- scripted sessions ----

// Thrown by end_frame after the last frame of a script; the entry point
// ends the program normally when it arrives.
struct ScriptEnd {};

// Loads the script named by NOXA_SCRIPT, if set, and opens the recording
// named by NOXA_RECORD, if set. Throws on a bad script or an unwritable file.
void script_init();
// The seed the random generator was given before script_init (a recording
// starts with it).
void set_session_seed(unsigned seed);
// Ends the recording, if one is made: its last report and its end are
// written and the file is closed. Call once, when the program stops.
void script_end_recording();
bool script_active();
// Frames finished so far (counted by end_frame).
unsigned long frame_number();

// The text printed for a script's "report" command ("report: " + text);
// the game sets it to describe its state (position, world, mode).
void set_script_reporter(std::string (*reporter)());

// The mouse look turns the view this many radians for every pixel the
// pointer moves from the window's centre; the script's walks and the
// scripted player steer by the same rate.
const double LOOK_RADIANS_PER_PIXEL = 0.005;

// What a script's "walk" command needs to know to steer the player the way a
// person would, with the pointer and the W key.
struct PilotView {
    float x = 0, z = 0;                  // the player on the ground plane
    float forward_x = 0, forward_z = 0;  // where walking forward goes
    float right_x = 0, right_z = 0;
    int centre_x = 0, centre_y = 0;      // where the mouse look puts the pointer back
};
// The game answers false while it takes no walking input (menu, pause).
void set_script_pilot(bool (*view)(PilotView* out));

// What a script's "bot" command reads each frame: what a player sees and
// hears of the game (the HUD, the screen, the places it knows). The bot acts
// on it only through the scripted input, like a person at the keyboard.
struct BotTarget {
    float x = 0, y = 0, z = 0;
    int kind = 0;                        // shelf: item index; desk: 1 lit, 2 playing, 3 both
};
struct BotView {
    float x = 0, y = 0, z = 0;           // the player's centre, world units
    float yaw = 0, pitch = 0;            // radians, as the mouse look keeps them
    bool on_ground = false;
    int world = 0;                       // 0 outer ring, 1 hall, 2 sauna
    int mode = 0, tool = 0;
    bool owned[5] = {};                  // per tool; sizes checked against the game in game_view.cpp
    int money = 0;
    double needs[4] = {};                // bladder, sleep, hygiene, success
    double motivation = 0;
    double timer = 0;                    // seconds to the end of the level
    int level = 0;
    const char* compo = "";
    bool lights = false;                 // the compo wants the lights off too
    double energy = 0;
    double gun_recharge = 0, radio_setup = 0, megaphone_cooloff = 0;   // 1..0
    bool radio_playing = false;
    int credits = 0;
    int tech[6] = {};
    int held_item = -1;
    int order[4] = {-1, -1, -1, -1};
    bool placed[4] = {};                 // order slots on the tray
    float tray_x = 0, tray_y = 0, tray_z = 0;
    int orders_done = 0;
    int sleepers_left = 0;
    bool holding_pail = false, pail_down = false;
    float pail_x = 0, pail_y = 0, pail_z = 0;
    float stove_x = 0, stove_y = 0, stove_z = 0;
    double pail_water = 0, heat = 0;
    float amiga_x = 0, amiga_z = 0;
    int screen_w = 0, screen_h = 0;
    std::vector<BotTarget> shelves;      // counter shelves, kind = item
    std::vector<BotTarget> sleepers;     // visitors asleep on the stands
    std::vector<BotTarget> desks;        // hall desks that are lit or playing
    int hall_desks = 0;
};
// The game answers false while no game runs; set to null at the game's end.
void set_script_bot(bool (*view)(BotView* out));

// Saves the current back buffer as a PNG (before the swap). Throws on failure.
void save_screenshot(const char* path);
