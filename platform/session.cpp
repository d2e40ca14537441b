/*
 * Switches the game's clock, input and frame hooks between SDL and an installed driver. The clock
 * and input readers test the driver pointer: when it is null they ask SDL, otherwise they read the
 * shared driven state. drive_session sets both, session_track_event folds key and button events
 * into the state, and driven_input exposes it for changes. The frame count advances in either
 * case.
 */
#include "platform/session.h"

#include "platform/system_local.h"

namespace {

const SessionDriver* driver = nullptr;
DrivenInput driven;
unsigned long frames_done = 0;   // end_frame calls so far

}  // namespace

void drive_session(const SessionDriver& d, const DrivenInput& start)
{
    // Only the address of d is kept, while start is copied.
    driver = &d;
    driven = start;
}

bool session_driven()
{
    return driver != nullptr;
}

DrivenInput& driven_input()
{
    return driven;
}

void session_begin_frame()
{
    if (driver)
        driver->begin_frame();
}

bool session_next_event(SDL_Event& event)
{
    if (driver)
        return driver->next_event(event);
    return SDL_PollEvent(&event) != 0;
}

void session_track_event(const SDL_Event& e)
{
    if (!driver)
        return;
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Keeps the index inside driven.keys, which has SDLK_LAST elements.
        if (e.key.keysym.sym < SDLK_LAST)
            driven.keys[e.key.keysym.sym] = e.type == SDL_KEYDOWN;
        break;
    case SDL_MOUSEBUTTONDOWN:
        // SDL_BUTTON(n) is 1 << (n - 1): button 3 sets the bit of value 4, and its release clears
        // that bit and leaves the others.
        driven.buttons |= uint8_t(SDL_BUTTON(e.button.button));
        break;
    case SDL_MOUSEBUTTONUP:
        driven.buttons &= uint8_t(~SDL_BUTTON(e.button.button));
        break;
    default:
        break;
    }
}

void session_before_swap()
{
    if (driver)
        driver->before_swap();
}

void session_after_frame()
{
    // Counted before the hook runs, so after the first frame after_frame sees frame_number()
    // return 1.
    frames_done++;
    if (driver)
        driver->after_frame();
}

unsigned long frame_number()
{
    return frames_done;
}

uint32_t get_ticks()
{
    if (driver)
        return driven.clock_ms;
    return SDL_GetTicks();
}

const uint8_t* get_key_state()
{
    if (driver)
        return driven.keys;
    return SDL_GetKeyState(nullptr);
}

uint8_t get_mouse_state(int* x, int* y)
{
    if (driver) {
        if (x)
            *x = driven.mouse_x;
        if (y)
            *y = driven.mouse_y;
        return driven.buttons;
    }
    return SDL_GetMouseState(x, y);
}

void warp_mouse(int x, int y)
{
    if (driver) {
        driven.mouse_x = x;
        driven.mouse_y = y;
        // A person being recorded still needs the real pointer back in the
        // middle; its motion there comes back as input and is written down.
        if (!driven.real_pointer)
            return;
    }
    SDL_WarpMouse(Uint16(x), Uint16(y));
}

bool has_input_focus()
{
    if (driver)
        return driven.focus;
    return (SDL_GetAppState() & SDL_APPINPUTFOCUS) != 0;
}
