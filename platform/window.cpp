// The window with its GL context, the event pump and the end of a frame.

#include <GL/glew.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/platform.h"
#include "platform/system.h"
#include "platform/system_local.h"
#include "render/gfx.h"

int screen_width = 0;
int screen_height = 0;
bool show_info = false;
unsigned long faces_drawn = 0;
uint64_t graphics_memory = 0;

Font small_font, large_font, order_font, todo_font;

namespace {

int frame_count = 0;          // frames since the last second mark
uint32_t second_mark = 0;     // real ticks of the last second mark
int frames_per_second = 0;
uint32_t trim_mark = 0;       // real ticks of the last hand-back of free memory

// The GL driver allocates and frees large scratch buffers every frame (the
// binned triangles of a pass, per-draw copies). The C library keeps what it
// gets back, so a single dense view would set the resident size for the
// rest of the game; every few seconds the free pages go back to the system.
const uint32_t TRIM_PERIOD_MS = 10000;

void release_free_memory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void set_mode(int w, int h, Uint32 flags)
{
    FpTrapsMasked masked;
    SDL_Surface* s = SDL_SetVideoMode(w, h, 0, flags);
    if (!s)
        throw std::runtime_error(std::string("Can not create a window: ") + SDL_GetError());
    screen_width = s->w;
    screen_height = s->h;
    glViewport(0, 0, screen_width, screen_height);
}

void pixel_projection()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, screen_width, screen_height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

}  // namespace

void open_window(bool windowed)
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (antialiasing) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
    }
    if (windowed)
        set_mode(1000, 800, SDL_OPENGL | SDL_RESIZABLE);
    else
        set_mode(0, 0, SDL_OPENGL | SDL_RESIZABLE | SDL_FULLSCREEN);

    std::printf("GL version: %s\n", (const char*) glGetString(GL_VERSION));
    int samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    std::printf("Antialising: %d\n", samples);
    int depth = 0, stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    if (depth < 16)
        throw std::runtime_error("Unable to obtain a depth buffer");
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    if (stencil < 8)
        throw std::runtime_error("Unable to obtain a stencil buffer");
    std::printf("depth buffer: %d\n", depth);
    std::printf("stencil buffer: %d\n", stencil);
    std::fflush(stdout);

    small_font.load("small.fnt");
    large_font.load("large.fnt");
    order_font.load("orderfont.fnt");
    todo_font.load("todofont.fnt");
}

bool poll_event(SDL_Event& event)
{
    session_begin_frame();
    for (;;) {
        if (!session_next_event(event))
            return false;
        switch (event.type) {
        case SDL_QUIT:
            throw std::runtime_error("Window closed");
        case SDL_VIDEORESIZE:
            set_mode(event.resize.w, event.resize.h, SDL_OPENGL | SDL_RESIZABLE);
            continue;
        case SDL_KEYDOWN:
            switch (event.key.keysym.sym) {
            case SDLK_F4:
                glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
                break;
            case SDLK_F5:
                glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
                break;
            case SDLK_F6:
                quality = (quality + 1) % 3;
                break;
            case SDLK_F7:
                show_info = !show_info;
                break;
            default:
                break;
            }
            session_track_event(event);
            return true;
        default:
            session_track_event(event);
            return true;
        }
    }
}

void end_frame()
{
    frame_count++;
    uint32_t now = SDL_GetTicks();
    if (now - second_mark >= 1000) {
        frames_per_second = frame_count;
        frame_count = 0;
        second_mark = now;
    }
    if (now - trim_mark >= TRIM_PERIOD_MS) {
        release_free_memory();
        trim_mark = now;
    }
    if (show_info) {
        pixel_projection();
        glTranslatef(0, float(screen_height), 0);
        glColor4f(1, 1, 1, 1);
        char text[128];
        std::snprintf(text, sizeof text, "%lu faces %5d fps %5d MB memory", faces_drawn, frames_per_second,
                      int(graphics_memory >> 20) + 1);
        small_font.draw(text);
    }
    faces_drawn = 0;
    session_before_swap();
    SDL_GL_SwapBuffers();
    rearm_fp_traps();
    check_gl_errors();
    session_after_frame();
}
