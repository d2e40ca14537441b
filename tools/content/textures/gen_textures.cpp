// Texture generator: paints every picture of the texture table (except the two
// minimaps, which the level generator draws from the level geometry) and the
// smoke puff, and writes them as 8-bit PNG files.
#include "content/common/content.h"
#include "platform/asset_tables.h"
#include "textures_local.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace tex {

// v & (v - 1) clears the lowest set bit, so the result is zero when v has a single bit: 64 & 63 is
// 0, while 96 & 95 is 64. Zero would pass that test too, hence v > 0.
static bool is_power_of_two(int v)
{
    return v > 0 && (v & (v - 1)) == 0;
}

// The size check comes first, so a bad size throws before the file is written. The name joins
// m_written only after write_file has returned; main later compares that set with the texture
// table. A preview is kept only when m_previews is set.
void Output::write(const std::string& name, const Image& img, int channels)
{
    if (!is_power_of_two(img.width()) || !is_power_of_two(img.height()))
        throw std::runtime_error("Non-power-of-two texture: " + name);
    std::vector<uint8_t> px = img.to_bytes(channels);
    content::write_file(m_dir, name, content::encode_png(img.width(), img.height(), channels, px.data()));
    m_written.insert(name);
    if (m_previews)
        m_previews->push_back({name, preview_of(img)});
}

// A small copy for the contact sheet: tall animation sheets show eight of
// their 64-pixel cells, everything else is box-filtered to fit the tile.
Image preview_of(const Image& img)
{
    const int TILE = 160;
    Image src = img;
    if (img.height() >= 16 * img.width()) {
        src = Image(256, 128);
        for (int k = 0; k < 8; k++) {
            // Takes every 16th frame, counting down one column of cells and then the next, the
            // order make_sheet uses. In a 128 x 4096 sheet a column holds 64 cells, so k = 5 means
            // frame 80: cy = 16 * 64 = 1024 and cx = 64.
            int cy = (k * 16) % (img.height() / 64) * 64;
            int cx = (k * 16) / (img.height() / 64) * 64;
            for (int y = 0; y < 64; y++)
                for (int x = 0; x < 64; x++)
                    src.set((k % 4) * 64 + x, (k / 4) * 64 + y, img.get(cx + x, cy + y));
        }
    }
    // Capped at 1, so small pictures are never enlarged. A 256 x 512 panel gets min(0.625, 0.3125)
    // = 0.3125 and shrinks to 80 x 160.
    float k = std::min(1.0f, std::min(float(TILE) / src.width(), float(TILE) / src.height()));
    int w = std::max(1, int(src.width() * k)), h = std::max(1, int(src.height() * k));
    Image out(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // Colour is weighted by alpha and divided by the alpha sum, so the hidden colour of
            // transparent pixels does not tint the edges. Alpha itself is averaged over all n
            // pixels.
            Rgba s{0, 0, 0, 0};
            int x0 = int(x / k), x1 = std::max(x0 + 1, int((x + 1) / k));
            int y0 = int(y / k), y1 = std::max(y0 + 1, int((y + 1) / k));
            int n = 0;
            for (int j = y0; j < y1; j++)
                for (int i = x0; i < x1; i++) {
                    Rgba c = src.get(i, j);
                    s.r += c.r * c.a;
                    s.g += c.g * c.a;
                    s.b += c.b * c.a;
                    s.a += c.a;
                    n++;
                }
            out.set(x, y, s.a > 0 ? Rgba{s.r / s.a, s.g / s.a, s.b / s.a, s.a / n} : Rgba{0, 0, 0, 0});
        }
    return out;
}

// Lays the previews out on a checkered board with their names.
void write_contact_sheet(const std::vector<Preview>& previews, const std::string& path)
{
    const int COLS = 10, TILE = 176, LABEL = 16;
    // Rounds up: 41 previews give 50 / 10 = 5 rows.
    int rows = int(previews.size() + COLS - 1) / COLS;
    Image sheet(COLS * TILE, rows * (TILE + LABEL), hex(0x303030));
    for (size_t i = 0; i < previews.size(); i++) {
        int tx = int(i % COLS) * TILE, ty = int(i / COLS) * (TILE + LABEL);
        const Image& p = previews[i].image;
        for (int y = 0; y < p.height(); y++)
            for (int x = 0; x < p.width(); x++) {
                bool check = ((x / 8) + (y / 8)) & 1;
                sheet.set(tx + 8 + x, ty + 8 + y, check ? hex(0x909090) : hex(0x6a6a6a));
            }
        sheet.draw_image(p, tx + 8, ty + 8);
        draw_text(sheet, FONT_SANS, 11, float(tx + 8), float(ty + TILE + 6), previews[i].name, rgb(1, 1, 1));
    }
    std::vector<uint8_t> px = sheet.to_bytes(3);
    std::vector<uint8_t> png = content::encode_png(sheet.width(), sheet.height(), 3, px.data());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("Can not write " + path);
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
}

Image make_sheet(int cell_w, int cell_h, int columns, const std::function<void(Image& cell, int frame)>& draw)
{
    // columns should divide SHEET_FRAMES evenly. Otherwise the rounded-down row count puts the
    // last frames past the right edge, where paste drops them.
    int rows = SHEET_FRAMES / columns;
    Image sheet(cell_w * columns, cell_h * rows);
    for (int f = 0; f < SHEET_FRAMES; f++) {
        // Each frame gets its own opaque black image, so strokes that run over the cell border are
        // clipped instead of leaking into the neighbouring frame.
        Image cell(cell_w, cell_h, rgb(0, 0, 0));
        draw(cell, f);
        sheet.paste(cell, (f / rows) * cell_w, (f % rows) * cell_h);
    }
    return sheet;
}

}  // namespace tex

int main(int argc, char** argv)
{
    std::string dir = content::begin(argc, argv, "noxa-gen-textures");
    try {
        tex::Output out(dir);
        // NOXA_TEXTURE_SHEET=file.png also writes a contact sheet of everything.
        const char* sheet_path = std::getenv("NOXA_TEXTURE_SHEET");
        // Output::write appends to this list through a pointer, so it has to outlive the painters,
        // and keep_previews has to run before the first of them.
        std::vector<tex::Preview> previews;
        if (sheet_path)
            out.keep_previews(&previews);
        tex::init_fonts();
        tex::make_screen_textures(out);
        tex::make_hud_textures(out);
        tex::make_world_textures(out);
        tex::make_sign_textures(out);
        tex::make_prop_textures(out);
        tex::shutdown_fonts();

        // The minimaps come from the level generator; everything else is ours.
        int missing = 0;
        // First half of a two-way check: every table row, minimaps aside, needs a written file.
        // The loop further down checks that every written file has a row.
        for (const TextureRow& row : texture_table) {
            std::string name = row.name;
            if (name == "map1.png" || name == "map2.png")
                continue;
            if (!out.written().count(name)) {
                std::fprintf(stderr, "texture not generated: %s\n", row.name);
                missing++;
            }
        }
        if (!out.written().count("smoke.png")) {
            std::fprintf(stderr, "texture not generated: smoke.png\n");
            missing++;
        }
        // A misspelt name would never be loaded: everything written must be wanted.
        for (const std::string& name : out.written()) {
            bool wanted = name == "smoke.png";
            for (const TextureRow& row : texture_table)
                wanted = wanted || name == row.name;
            if (!wanted) {
                std::fprintf(stderr, "texture not in the table: %s\n", name.c_str());
                missing++;
            }
        }
        if (sheet_path)
            tex::write_contact_sheet(previews, sheet_path);
        // Both kinds of mismatch are counted here. The pictures and the contact sheet are already
        // on disk by now; only the exit status and stderr report the problem.
        if (missing)
            return 1;
        std::printf("%zu textures written to %s\n", out.written().size(), dir.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "noxa-gen-textures: %s\n", e.what());
        return 1;
    }
    return 0;
}
