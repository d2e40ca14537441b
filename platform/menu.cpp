// The loading screen and the main menu.

#include <GL/glew.h>

#include <cstdio>

#include "platform/asset_tables.h"
#include "platform/menu.h"
#include "platform/system.h"
#include "render/gfx.h"

namespace {

bool loading_drawn = false;          // a loading frame was drawn
uint32_t last_loading_redraw = 0;   // program ticks of the last loading frame

// Pixel projection, origin top left, y down.
void pixel_projection()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, screen_width, screen_height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

}  // namespace

bool loading_step(int step)
{
    uint32_t now = get_ticks();
    if (loading_drawn && now - last_loading_redraw < 10)
        return true;
    loading_drawn = true;
    last_loading_redraw = now;
    SDL_Event event;
    while (poll_event(event))
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)
            return false;
    glClear(GL_COLOR_BUFFER_BIT);
    pixel_projection();
    char text[64];
    std::snprintf(text, sizeof text, "Loading: %d %%", step * 100 / LOADING_STEPS);
    glColor4f(1, 1, 1, 1);
    glTranslatef(float(screen_width / 2 - small_font.width(text) / 2), float(screen_height / 2), 0);
    small_font.draw(text);
    end_frame();
    return true;
}
