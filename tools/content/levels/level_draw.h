// Top views of the levels: the two minimap pictures of the game and the
// pictures of the layout document.
#pragma once

#include "content/levels/level_geo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace levels {

// "map1.png" (upper false: lower floor) or "map2.png": RGBA, as large and
// projected as layout::MINIMAP_WIDTH, MINIMAP_HEIGHT and MINIMAP say.
std::vector<uint8_t> draw_minimap(const Geo& g, bool upper);

// layout_hall.png, layout_ring_lower.png, layout_ring_upper.png and
// layout_sauna.png into the folder dir.
void write_layout_pictures(const Geo& g, const std::string& dir);

// Perspective views (flat shaded, back faces culled) of one world from eye
// looking at target, as a PNG: a development aid for checking the levels.
std::vector<uint8_t> draw_view(const Geo& g, int mask, V3 eye, V3 target, int width, int height);

}  // namespace levels
