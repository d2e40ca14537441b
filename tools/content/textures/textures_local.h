// Internals shared by the texture generator's files: the output record and
// the groups of textures each file makes.
#pragma once

#include "raster.h"
#include "text.h"

#include "arena/layout.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace tex {

struct Preview {
    std::string name;
    Image image;
};

// Writes PNG files into the generator's folder and remembers their names so
// the generator can check the texture table is covered.
class Output {
public:
    explicit Output(const std::string& dir) : m_dir(dir) {}
    // channels: 1 grey, 3 RGB, 4 RGBA. Sizes must be powers of two.
    void write(const std::string& name, const Image& img, int channels);
    const std::set<std::string>& written() const { return m_written; }
    // Also keeps a small copy of every written image (for the contact sheet).
    void keep_previews(std::vector<Preview>* previews) { m_previews = previews; }

private:
    std::string m_dir;
    std::set<std::string> m_written;
    std::vector<Preview>* m_previews = nullptr;
};

Image preview_of(const Image& img);
void write_contact_sheet(const std::vector<Preview>& previews, const std::string& path);

// Animation sheets of the desk screens, laid out as the game reads them
// (arena/layout.h): cell f at column f / rows, row f % rows, top to bottom.
const int SHEET_FRAMES = layout::SCREEN_FRAMES;
Image make_sheet(int cell_w, int cell_h, int columns, const std::function<void(Image& cell, int frame)>& draw);

void make_screen_textures(Output& out);   // design, off, bsod, broken, the sheets
void make_hud_textures(Output& out);      // icons, bar, boxes, panels, star, crosshair, smoke
void make_world_textures(Output& out);    // floors, walls, ceiling, metal, sky, glass
void make_sign_textures(Output& out);     // posters, banners, signs
void make_prop_textures(Output& out);     // furniture, machines, people, food

// A glowing perspective grid floor below the horizon row.
void draw_retro_grid(Image& img, float horizon, float depth_k, float width_k, const Rgba& near_color,
                     const Rgba& far_color, const Rgba& line_color);

// The party's logo lettering, shared by the big screen and the posters.
void draw_party_logo(Image& img, float cx, float baseline, float size);

}  // namespace tex
