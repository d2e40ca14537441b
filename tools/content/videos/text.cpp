/*
 * Turns a line of text into a coverage mask with FreeType. The constructor opens a library and a
 * face, which render() uses and the destructor releases. render() is const but changes the size
 * and glyph slot of that shared face, so one object must not render in two threads at once.
 */
#include "content/videos/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <stdexcept>

namespace {
const std::string FONT_DIR = "/usr/share/fonts/truetype/dejavu/";
}

TextFace::TextFace(const char* file)
{
    FT_Library library;
    if (FT_Init_FreeType(&library))
        throw std::runtime_error("FreeType initialisation failed");
    m_library = library;
    FT_Face face;
    const std::string path = FONT_DIR + file;
    if (FT_New_Face(library, path.c_str(), 0, &face)) {
        // The destructor does not run when the constructor throws, so the library is released
        // here.
        FT_Done_FreeType(library);
        throw std::runtime_error("Can not open font " + path);
    }
    m_face = face;
}

TextFace::~TextFace()
{
    // The face goes first, because closing the library also destroys the faces it still owns.
    FT_Done_Face(FT_Face(m_face));
    FT_Done_FreeType(FT_Library(m_library));
}

TextMask TextFace::render(const std::string& text, int size_px, int spacing_px) const
{
    FT_Face face = FT_Face(m_face);
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(size_px));
    // FreeType metrics count 1/64 pixel. The descender is negative below the baseline: -320
    // becomes 5 rows.
    const int ascent = int(face->size->metrics.ascender >> 6);
    const int descent = int(-(face->size->metrics.descender >> 6));

    // First pass measures, second pass draws.
    TextMask mask;
    mask.baseline = ascent;
    mask.height = ascent + descent;
    for (int pass = 0; pass < 2; pass++) {
        int pen = 0, right = 0;
        for (size_t i = 0; i < text.size(); i++) {
            // Bytes are taken as character codes, so UTF-8 sequences are not decoded. A glyph that
            // fails to load takes no space.
            if (FT_Load_Char(face, FT_ULong(uint8_t(text[i])), FT_LOAD_RENDER))
                continue;
            const FT_GlyphSlot g = face->glyph;
            const int x0 = pen + g->bitmap_left;
            if (pass == 1) {
                for (unsigned row = 0; row < g->bitmap.rows; row++) {
                    const int y = ascent - g->bitmap_top + int(row);
                    if (y < 0 || y >= mask.height)
                        continue;
                    for (unsigned col = 0; col < g->bitmap.width; col++) {
                        const int x = x0 + int(col);
                        if (x < 0 || x >= mask.width)
                            continue;
                        uint8_t& dst = mask.alpha[size_t(y) * mask.width + x];
                        // Where glyphs overlap, the stronger coverage wins.
                        dst = std::max(dst, g->bitmap.buffer[row * g->bitmap.pitch + col]);
                    }
                }
            }
            right = std::max(right, x0 + int(g->bitmap.width));
            pen += int(g->advance.x >> 6) + spacing_px;
        }
        if (pass == 0) {
            // Takes in ink beyond the last advance but not the trailing spacing. An empty text
            // gives width 0.
            mask.width = std::max(right, pen - spacing_px);
            mask.alpha.assign(size_t(mask.width) * mask.height, 0);
        }
    }
    return mask;
}
