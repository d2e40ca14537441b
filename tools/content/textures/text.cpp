/*
 * Measures and draws single lines of UTF-8 text with FreeType. Measuring and drawing share one
 * glyph walk, so a width taken first matches what is drawn later: the walk decodes the string,
 * moves a pen by kerning and advance, and hands each rendered bitmap to a callback that blends it
 * into the image. The library handle and the faces are globals, loaded on first use and kept until
 * shutdown. Each walk sets the size on the shared face again, so no size carries over between
 * calls.
 */
#include "text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <stdexcept>

namespace tex {

namespace {

const char* const FONT_DIR = "/usr/share/fonts/truetype/dejavu/";
// Indexed by FontId, so the order must follow the enum.
const char* const FONT_FILES[FONT_COUNT] = {
    "DejaVuSans.ttf",      "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
    "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf",
};

FT_Library g_library = nullptr;
FT_Face g_faces[FONT_COUNT] = {};

std::u32string decode_utf8(const std::string& s)
{
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(c);
            i++;
        } else if ((c & 0xe0) == 0xc0 && i + 1 < s.size()) {
            // The low bits of both bytes join up: C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
            out.push_back(char32_t((c & 0x1f) << 6 | (s[i + 1] & 0x3f)));
            i += 2;
        } else if ((c & 0xf0) == 0xe0 && i + 2 < s.size()) {
            out.push_back(char32_t((c & 0x0f) << 12 | (s[i + 1] & 0x3f) << 6 | (s[i + 2] & 0x3f)));
            i += 3;
        } else {
            // Four-byte sequences and sequences cut off by the end of the string land here, one
            // '?' per byte.
            out.push_back(U'?');
            i++;
        }
    }
    return out;
}

// At 72 dpi a point is a pixel, so size 16.5 becomes 1056 in 26.6 units.
FT_Face face_at(FontId font, float size)
{
    if (!g_library)
        init_fonts();
    FT_Face face = g_faces[font];
    // 26.6 fixed point sizes keep fractional pixel heights.
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(size * 64)), 72, 72))
        throw std::runtime_error("Can not size font");
    return face;
}

// Walks the glyphs of a line, calling fn(bitmap, pen x of the bitmap's left, top row offset).
template <typename Fn>
float walk_glyphs(FontId font, float size, const std::string& text, bool render, Fn fn)
{
    FT_Face face = face_at(font, size);
    float pen = 0;
    FT_UInt prev = 0;
    for (char32_t ch : decode_utf8(text)) {
        FT_UInt gi = FT_Get_Char_Index(face, ch);
        // Glyph index 0 is the missing glyph, which takes no part in kerning. A glyph that fails
        // to load below adds no advance and leaves prev alone, so the next one kerns against the
        // last glyph that loaded.
        if (prev && gi && FT_HAS_KERNING(face)) {
            FT_Vector k;
            if (!FT_Get_Kerning(face, prev, gi, FT_KERNING_UNFITTED, &k))
                pen += k.x / 64.0f;
        }
        if (FT_Load_Glyph(face, gi, render ? FT_LOAD_RENDER : FT_LOAD_DEFAULT))
            continue;
        FT_GlyphSlot g = face->glyph;
        // bitmap_top counts upwards from the baseline while image rows grow downwards, hence the
        // minus sign.
        if (render)
            fn(g->bitmap, pen + g->bitmap_left, -float(g->bitmap_top));
        pen += g->advance.x / 64.0f;
        prev = gi;
    }
    return pen;
}

}  // namespace

void init_fonts()
{
    if (g_library)
        return;
    if (FT_Init_FreeType(&g_library))
        throw std::runtime_error("Can not start FreeType");
    for (int i = 0; i < FONT_COUNT; i++) {
        std::string path = std::string(FONT_DIR) + FONT_FILES[i];
        if (FT_New_Face(g_library, path.c_str(), 0, &g_faces[i]))
            throw std::runtime_error("Can not load font " + path);
    }
}

void shutdown_fonts()
{
    if (!g_library)
        return;
    // Faces go before the library that owns them; clearing the pointers lets a later init_fonts()
    // load afresh.
    for (FT_Face& f : g_faces) {
        if (f)
            FT_Done_Face(f);
        f = nullptr;
    }
    FT_Done_FreeType(g_library);
    g_library = nullptr;
}

float text_width(FontId font, float size, const std::string& text)
{
    return walk_glyphs(font, size, text, false, [](const FT_Bitmap&, float, float) {});
}

void draw_text(Image& img, FontId font, float size, float x, float y, const std::string& text, const ColorFn& col)
{
    // Whole-pixel pen positions keep the hinted glyphs crisp.
    float ox = std::round(x), oy = std::round(y);
    walk_glyphs(font, size, text, true, [&](const FT_Bitmap& bm, float left, float top) {
        int bx = int(std::lround(ox + left));
        int by = int(std::lround(oy + top));
        for (int r = 0; r < int(bm.rows); r++)
            for (int c = 0; c < int(bm.width); c++) {
                // Rows lie pitch bytes apart, which may exceed the width.
                float cov = bm.buffer[r * bm.pitch + c] / 255.0f;
                if (cov > 0)
                    img.blend(bx + c, by + r, col(bx + c + 0.5f, by + r + 0.5f), cov);
            }
    });
}

void draw_text(Image& img, FontId font, float size, float x, float y, const std::string& text, const Rgba& col)
{
    draw_text(img, font, size, x, y, text, [&col](float, float) { return col; });
}

void draw_text_centered(Image& img, FontId font, float size, float cx, float y, const std::string& text,
                        const Rgba& col)
{
    draw_text(img, font, size, cx - text_width(font, size, text) / 2, y, text, col);
}

Image text_image(FontId font, float size, const std::string& text, const Rgba& col, int pad, int* baseline_out)
{
    FT_Face face = face_at(font, size);
    float ascent = face->size->metrics.ascender / 64.0f;
    // The descender is negative below the baseline, so the sign flips to make a height.
    float descent = -face->size->metrics.descender / 64.0f;
    int w = int(std::ceil(text_width(font, size, text))) + 2 * pad + 2;
    int h = int(std::ceil(ascent + descent)) + 2 * pad;
    Image img(w, h);
    int baseline = pad + int(std::ceil(ascent));
    draw_text(img, font, size, float(pad), float(baseline), text, col);
    if (baseline_out)
        *baseline_out = baseline;
    return img;
}

}  // namespace tex
