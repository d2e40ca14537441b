// One GL context for every test that draws: a 128 x 128 SDL 1.2 window with
// a 24-bit depth buffer and an 8-bit stencil buffer, made by the first test
// that asks and kept until the program ends. Without a display (DISPLAY
// unset) GL tests are skipped; run them under `xvfb-run -a`.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

const int GL_TEST_SIZE = 128;   // window width and height, pixels

// True when the context exists (made now or earlier); false when there is no
// display. Throws std::runtime_error when a display exists but the window or
// GLEW can not be set up, so a broken environment fails instead of skipping.
bool gl_context_available();

// RGBA bytes of one pixel of the back buffer, (0, 0) at the bottom left.
std::array<uint8_t, 4> read_pixel(int x, int y);
// Stencil value of one pixel, (0, 0) at the bottom left.
uint8_t read_stencil(int x, int y);

#define NOXA_REQUIRE_GL()                                            \
    do {                                                             \
        if (!gl_context_available())                                 \
            GTEST_SKIP() << "no display: run under xvfb-run";        \
    } while (0)
