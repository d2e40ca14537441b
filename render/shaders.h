// The GLSL texts of the renderer's programs. They are written out as shader
// code, one statement per line, and handed to the driver as the one-line
// texts the game has always compiled: the lines joined without their
// newlines, except that a preprocessor line keeps its own, since a directive
// ends only at a newline. Any change to these texts changes every frame.
#pragma once

#include <cstddef>
#include <string>

// The three program families of begin_rendering.
enum ProgramKind {
    PROGRAM_VERTEX_LIT,   // lit per vertex, texture times colour
    PROGRAM_PIXEL_LIT,    // lit per pixel
    PROGRAM_SHADOW,       // shadow-volume extrusion, flat colour
};

// The two passes of the glow spread.
enum SpreadAxis {
    SPREAD_ALONG_X,
    SPREAD_ALONG_Y,
};

struct ShaderSources {
    std::string vertex;
    std::string fragment;
};

// Joins lines of shader code into the driver's text: newlines go, except
// the one ending a line that starts with '#'.
std::string join_shader_lines(const char* code);
// Sources of the program of a kind for lights lights (0..MAX_LIGHTS; the
// shadow program has no lights and ignores the count).
ShaderSources program_sources(ProgramKind kind, size_t lights);
// Sources of one pass of the glow spread.
ShaderSources spread_sources(SpreadAxis axis);
