// The four bitmap fonts, rendered with FreeType from Debian's DejaVu fonts:
// a grey glyph strip per font (uploaded as luminance: white text whose
// brightness is its coverage) and a ".fnt" file of glyph metrics.
//
// Glyph offsets are relative to the pen on the baseline, so y offsets are
// negative above the baseline; the game places text by its baseline.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/content.h"

namespace {

const char* FONT_DIR = "/usr/share/fonts/truetype/dejavu/";

struct FontSpec {
    const char* name;       // pack stem: NAME.fnt and NAME.png
    const char* face;       // DejaVu file
    int pixel_size;
};

const FontSpec FONTS[] = {
    {"small", "DejaVuSans.ttf", 16},
    {"large", "DejaVuSans-Bold.ttf", 40},
    {"orderfont", "DejaVuSansMono-Bold.ttf", 18},
    {"todofont", "DejaVuSans-Bold.ttf", 18},
};

int next_pow2(int v)
{
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

struct RenderedGlyph {
    int code, left, top, width, height, advance;
    std::vector<uint8_t> pixels;   // width x height coverage
};

void make_font(FT_Library lib, const FontSpec& spec, const std::string& dir)
{
    FT_Face face;
    std::string path = std::string(FONT_DIR) + spec.face;
    if (FT_New_Face(lib, path.c_str(), 0, &face))
        throw std::runtime_error("Can not open font " + path);
    FT_Set_Pixel_Sizes(face, 0, spec.pixel_size);

    std::vector<RenderedGlyph> glyphs;
    int strip_w = 0, strip_h = 1;
    for (int code = 32; code < 127; code++) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT))
            throw std::runtime_error("Can not render glyph " + std::to_string(code));
        FT_GlyphSlot g = face->glyph;
        RenderedGlyph r;
        r.code = code;
        r.left = g->bitmap_left;
        r.top = g->bitmap_top;
        // One pixel of padding on each side keeps linear filtering from
        // bleeding neighbours into a glyph.
        r.width = int(g->bitmap.width) + 2;
        r.height = int(g->bitmap.rows) + 2;
        r.advance = int((g->advance.x + 32) >> 6);
        r.pixels.assign(size_t(r.width) * r.height, 0);
        for (unsigned y = 0; y < g->bitmap.rows; y++)
            for (unsigned x = 0; x < g->bitmap.width; x++)
                r.pixels[(y + 1) * r.width + x + 1] = g->bitmap.buffer[y * g->bitmap.pitch + x];
        strip_w += r.width;
        if (r.height > strip_h)
            strip_h = r.height;
        glyphs.push_back(std::move(r));
    }
    FT_Done_Face(face);

    int tex_w = next_pow2(strip_w), tex_h = next_pow2(strip_h);
    std::vector<uint8_t> strip(size_t(tex_w) * tex_h, 0);
    std::string fnt = "texture " + std::string(spec.name) + ".png\n";
    int x = 0;
    for (const RenderedGlyph& r : glyphs) {
        for (int y = 0; y < r.height; y++)
            for (int i = 0; i < r.width; i++)
                strip[size_t(y) * tex_w + x + i] = r.pixels[size_t(y) * r.width + i];
        char line[128];
        std::snprintf(line, sizeof line, "glyph %d %d %d %d %d %d 0\n", r.code, r.left - 1, -r.top - 1, r.width,
                      r.height, r.advance);
        fnt += line;
        x += r.width;
    }
    // The strip is white text: its grey value is the glyph's coverage, which
    // the game blends as luminance; store coverage in alpha as well.
    std::vector<uint8_t> la(size_t(tex_w) * tex_h * 2);
    for (size_t i = 0; i < strip.size(); i++) {
        la[2 * i] = 255;
        la[2 * i + 1] = strip[i];
    }
    content::write_file(dir, std::string(spec.name) + ".png", content::encode_png(tex_w, tex_h, 2, la.data()));
    content::write_text(dir, std::string(spec.name) + ".fnt", fnt);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string dir = content::begin(argc, argv, "noxa-gen-fonts");
    try {
        FT_Library lib;
        if (FT_Init_FreeType(&lib))
            throw std::runtime_error("Can not start FreeType");
        for (const FontSpec& spec : FONTS)
            make_font(lib, spec, dir);
        FT_Done_FreeType(lib);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "noxa-gen-fonts: %s\n", e.what());
        return 1;
    }
    return 0;
}
