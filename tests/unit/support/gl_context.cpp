/*
 * Creates the shared window and OpenGL context on first demand and reads single pixels back for
 * tests to compare. Set-up runs in a fixed order: video subsystem, buffer attributes, window,
 * GLEW, then the screen size globals and the viewport. The read functions set up nothing
 * themselves, so gl_context_available() must have returned true first.
 */
#include "support/gl_context.h"

#include <GL/glew.h>
#include <SDL/SDL.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/system.h"

bool gl_context_available()
{
    static bool ready = false;
    // The flag is set only after the last step, so a call that threw part way is followed by a
    // fresh attempt on the next call.
    if (ready)
        return true;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;

    // A display server started just before the tests (xvfb-run) may still be
    // coming up: give it a few seconds before calling the environment broken.
    int status = -1;
    // Ten attempts with nine waits of 500 ms between them: about 4.5 seconds of waiting at most.
    for (int attempt = 0; attempt < 10 && status < 0; attempt++) {
        if (attempt > 0)
            SDL_Delay(500);
        status = SDL_WasInit(0) ? SDL_InitSubSystem(SDL_INIT_VIDEO) : SDL_Init(SDL_INIT_VIDEO);
    }
    if (status < 0)
        throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
    // SDL applies these when it creates the window, so they must come before SDL_SetVideoMode.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    if (!SDL_SetVideoMode(GL_TEST_SIZE, GL_TEST_SIZE, 0, SDL_OPENGL))
        throw std::runtime_error(std::string("SDL_SetVideoMode: ") + SDL_GetError());
    GLenum err = glewInit();
    if (err != GLEW_OK)
        throw std::runtime_error(std::string("glewInit: ") +
                                 reinterpret_cast<const char*>(glewGetErrorString(err)));
    screen_width = GL_TEST_SIZE;
    screen_height = GL_TEST_SIZE;
    glViewport(0, 0, GL_TEST_SIZE, GL_TEST_SIZE);
    ready = true;
    return true;
}

std::array<uint8_t, 4> read_pixel(int x, int y)
{
    std::array<uint8_t, 4> rgba = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

uint8_t read_stencil(int x, int y)
{
    uint8_t value = 0;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &value);
    return value;
}
