// The game's clock and input, read the same way whether a person plays or a
// session drives them (a script replayed, or a person's play recorded).
//
// The shell installs a driver before the first frame; from then on the
// window's event pump asks the driver for the frame's events, and the
// clock, held keys, pointer and focus come from the driven state below
// instead of from SDL. Everything here runs on the main thread.
#pragma once

#include <SDL/SDL.h>

#include <cstdint>

// What a driver does at the fixed points of a frame.
struct SessionDriver {
    void (*begin_frame)();                   // before the frame's first event
    bool (*next_event)(SDL_Event& event);    // the next event the game reads
    void (*before_swap)();                   // the frame is drawn, not shown yet
    void (*after_frame)();                   // the frame is shown and counted
};

// The clock and input the game reads while a driver is installed. The
// driver moves the clock and the pointer; held keys and buttons follow the
// events handed to the game.
struct DrivenInput {
    uint32_t clock_ms = 0;       // program time of the current frame
    uint8_t keys[SDLK_LAST] = {};
    int mouse_x = 0, mouse_y = 0;
    uint8_t buttons = 0;
    bool focus = true;
    // A person is playing (a recording): warping also moves the real pointer.
    bool real_pointer = false;
};

// Hands the clock and input to driver, which must outlive the program's
// frames; the driven state starts as `start`.
void drive_session(const SessionDriver& driver, const DrivenInput& start);
bool session_driven();
DrivenInput& driven_input();

// Milliseconds of program time: SDL's ticks, or the driven clock.
uint32_t get_ticks();
// Keyboard state indexed by SDLKey, as SDL_GetKeyState.
const uint8_t* get_key_state();
// Pointer position and button mask, as SDL_GetMouseState.
uint8_t get_mouse_state(int* x, int* y);
void warp_mouse(int x, int y);
// True when the window has input focus.
bool has_input_focus();
// Frames finished so far (counted by end_frame).
unsigned long frame_number();
