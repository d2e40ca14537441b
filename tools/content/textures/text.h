// Lettering for the texture generator: FreeType renders Debian's DejaVu
// fonts into the painter's images. Sizes are pixel heights of the em square.
#pragma once

#include "raster.h"

#include <string>

namespace tex {

enum FontId {
    FONT_SANS,
    FONT_SANS_BOLD,
    FONT_MONO,
    FONT_MONO_BOLD,
    FONT_SERIF,
    FONT_SERIF_BOLD,
    FONT_COUNT
};

// Loads the fonts once; throws std::runtime_error when one is missing.
void init_fonts();
void shutdown_fonts();

// Width in pixels of a one-line text (advance sum, kerning included).
float text_width(FontId font, float size, const std::string& text);

// Draws one line with its baseline at y, starting at x; ASCII and Latin-1
// code points (UTF-8 input). Colours come from col at each pixel.
void draw_text(Image& img, FontId font, float size, float x, float y, const std::string& text, const ColorFn& col);
void draw_text(Image& img, FontId font, float size, float x, float y, const std::string& text, const Rgba& col);
// Centred on cx.
void draw_text_centered(Image& img, FontId font, float size, float cx, float y, const std::string& text,
                        const Rgba& col);

// Renders a text into its own transparent image, tightly sized plus pad
// pixels; baseline_out receives the baseline row. Useful for outlines/glows.
Image text_image(FontId font, float size, const std::string& text, const Rgba& col, int pad, int* baseline_out);

}  // namespace tex
