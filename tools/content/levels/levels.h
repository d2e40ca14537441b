// The three levels of the arena: the hall ("areena.obj"), the outer ring
// with its two floors ("areenaulko.obj") and the sauna ("sauna.obj").
//
// Heights (world units, y up): hall floor -205, hall walkways -160, stand
// tiers -154 .. -130, outer ring lower floor -151, its ceiling -36, upper
// floor -21, upper ceiling 61, sauna floor -205 under a ceiling of -158.
// The game puts the player into the world whose region holds his centre
// (13 above the floor): the hall region first, the sauna region overriding
// it, otherwise the outer ring. The functions below read those planes from
// the arena's layout (arena/layout.h), as the game does.
#pragma once

#include "content/levels/level_geo.h"

#include "arena/layout.h"

#include <string>
#include <vector>

namespace levels {

// Region rule of the game for a player centre: HALL, SAUNA or OUTER.
bool in_hall_region(V3 p);
bool in_sauna_region(V3 p);
int world_at(V3 centre);

// The hall region cut at the height of a player centre: a convex octagon,
// counter-clockwise in (x, z).
Poly hall_octagon(double centre_y);

// Convex polygon helpers.
Poly rect(double x0, double z0, double x1, double z1);

// One desk as the arena construction places it.
struct DeskSpot {
    V3 pos;
    double yaw;     // the row's heading: rows run along (cos yaw, sin yaw)
};

// The arena's layout tables in the generator's terms: every desk of the
// hall's floor rows (the art installation last), of the stands, the ring
// desks and the oldskool desks (positions only), and the sleepers.
std::vector<DeskSpot> hall_floor_desks();
std::vector<std::vector<DeskSpot>> hall_stand_rows();   // one entry per row
std::vector<V3> ring_desk_spots();
std::vector<V3> oldskool_spots();
std::vector<V3> sleeper_spots();

// A corridor from the hall into the ring: floor from y0 at x0 to y1 at x1,
// between z0 and z1 (x0 on the hall side).
struct Corridor {
    double x0, x1, z0, z1, y0, y1;
};
std::vector<Corridor> corridors();

// Builders; each adds its geometry to g with the right world masks.
void define_materials(Geo& g);
void build_hall(Geo& g);
void build_ring(Geo& g);
void build_sauna(Geo& g);
std::vector<Zone> crossing_zones();

// Materials a player may stand on (used by the region check).
bool walkable_material(const std::string& name);

}  // namespace levels
