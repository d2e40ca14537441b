// Bitmap fonts: a PNG strip of glyphs and a ".fnt" text file of glyph
// metrics. Glyph offsets are relative to the pen on the baseline.

#include <cstdio>
#include <stdexcept>

#include "render/gfx.h"

namespace {

// A glyph lies in the font's strip, which is one texture: no size, offset or
// advance can exceed a texture's side (8192, see texture.cpp) and the strip
// of all glyphs has to fit in one texture row as well. Within these bounds
// pen and line arithmetic stays far from the int range for any text the
// game draws.
const int MAX_GLYPH_EXTENT = 8192;

bool glyph_in_bounds(int x_offset, int y_offset, int width, int height, int advance)
{
    auto within = [](int v, int lo) { return v >= lo && v <= MAX_GLYPH_EXTENT; };
    return within(x_offset, -MAX_GLYPH_EXTENT) && within(y_offset, -MAX_GLYPH_EXTENT) && within(width, 0) &&
           within(height, 0) && within(advance, -MAX_GLYPH_EXTENT);
}

[[noreturn]] void fail_in(const char* what, const char* name, const char* line)
{
    throw std::runtime_error(std::string(what) + " in " + name + ": " + line);
}

}  // namespace

void Font::load(const char* name)
{
    std::printf("Loading %s\n", name);
    read(name, true);
}

void Font::read(const char* name, bool upload)
{
    LineReader reader(name);
    int strip_x = 0;
    while (char* line = reader.next()) {
        const char* p = line;
        if (match_keyword(&p, "texture")) {
            std::string word = read_word(&p);
            if (upload)
                m_texture.load(word.c_str(), false, false);
            else
                decode_png(word.c_str(), false);
        } else if (match_keyword(&p, "glyph")) {
            int code, xo, yo, w, h, adv, extra;
            if (std::sscanf(p, "%d%d%d%d%d%d%d", &code, &xo, &yo, &w, &h, &adv, &extra) < 7)
                throw std::runtime_error("Invalid glyph");
            if (code < 32 || code > 126)
                fail_in("Glyph code outside 32..126", name, line);
            if (!glyph_in_bounds(xo, yo, w, h, adv) || strip_x + w > MAX_GLYPH_EXTENT)
                fail_in("Glyph size out of range", name, line);
            m_glyphs[code - 32] = Glyph{strip_x, xo, yo, w, h, adv, extra};
            strip_x += w;
        }
    }
}

void Font::draw(const char* text) const
{
    GLState state;
    state.enable(GL_TEXTURE_2D);
    state.enable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_texture.bind();
    float tw = float(m_texture.m_width), th = float(m_texture.m_height);
    int line_height = m_glyphs['W' - 32].height;
    glBegin(GL_QUADS);
    int pen = 0, line_y = 0;
    for (const unsigned char* c = (const unsigned char*) text; *c; c++) {
        if (*c == '\n') {
            pen = 0;
            line_y = int(line_y + 1.5 * line_height);
            continue;
        }
        if (*c < 32 || *c > 126)
            continue;
        const Glyph& g = m_glyphs[*c - 32];
        float u0 = g.x / tw, u1 = (g.x + g.width) / tw, vh = g.height / th;
        float left = float(pen + g.x_offset), right = left + g.width;
        float top = float(line_y + g.y_offset), bottom = top + g.height;
        glTexCoord2f(u0, 0);
        glVertex2f(left, top);
        glTexCoord2f(u0, vh);
        glVertex2f(left, bottom);
        glTexCoord2f(u1, vh);
        glVertex2f(right, bottom);
        glTexCoord2f(u1, 0);
        glVertex2f(right, top);
        faces_drawn++;
        pen += g.advance;
    }
    glEnd();
}

int Font::width(const char* text) const
{
    int widest = 0, sum = 0;
    for (const unsigned char* c = (const unsigned char*) text; *c; c++) {
        if (*c == '\n') {
            if (sum > widest)
                widest = sum;
            sum = 0;
        } else if (*c >= 32 && *c <= 126) {
            sum += m_glyphs[*c - 32].advance;
        }
    }
    return sum > widest ? sum : widest;
}
