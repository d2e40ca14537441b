// The arena's lists that follow a rule rather than a table. Positions are
// worked out in the arithmetic the arena has always been furnished with
// (double expressions rounded to float once), so that the game and the
// level generator see the same bits.

#include "arena/layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace layout {

namespace {

const double PI = 3.14159265358979323846;

}  // namespace

std::vector<DeskRow> hall_desk_rows()
{
    // The order is a rule: build_arena furnishes the rows as they come and each desk draws random
    // numbers, so moving a row changes the desks after it.
    std::vector<DeskRow> rows;
    // Floor blocks.
    const int block_z[13] = {-265, -240, -215, -160, -133, -106, -79, -52, -25, 2, 60, 85, 110};
    for (int x : {-280, -160, -40})
        for (int z : block_z)
            rows.push_back({8, true, {float(x), -194, float(z)}, 0, 0});
    for (int i = 3; i < 10; i++)
        rows.push_back({6, true, {105, -194, float(block_z[i])}, 0, 0});

    // Corner stands.
    for (int i = 0; i < 4; i++) {
        // Each tier has one desk more, rises 6 and lies about 22 further out along the diagonal,
        // 0.7 being roughly cos 45 degrees. For i = 2 that is 12 desks from (-410.8, -131, 160.8),
        // the heading turning from pi/4 towards 0.
        rows.push_back({10 + i, false,
                        {float(-380 - 22 * (0.7 * i)), float(-143 + 6 * i), float(130 + 22 * (0.7 * i))}, PI / 4,
                        -PI / 4});
        rows.push_back({10 + i, false, {-310, float(-142 + 6 * i), float(-325 - 22 * i)}, PI, -0.3 * PI});
        rows.push_back({10 + i, false, {40, float(-142 + 6 * i), float(165 + 22 * i)}, 0, -PI / 4});
        rows.push_back({10 + i, false,
                        {float(130 + 25 * (0.7 * i)), float(-141 + 6 * i), float(-280 - 25 * (0.7 * i))},
                        5 * PI / 4, -PI / 4});
    }
    // Long side stands.
    for (int x0 : {-210, -105, 0}) {
        // These rows run towards +x, the southern ones below towards -x. For x0 = -210 they cover
        // x from -260 to -200 here and from -210 to -270 there.
        for (int k = 0; k < 4; k++)
            rows.push_back({7, false, {float(x0 - 50), float(-143 + 6 * k), float(165 + 23 * k)}, 0, 0});
        for (int k = 0; k < 4; k++)
            rows.push_back({7, false, {float(x0), float(-143 + 6 * k), float(-325 - 23 * k)}, PI, 0});
    }
    // End stand.
    for (int k = 0; k < 4; k++)
        rows.push_back({10, false, {float(225 + 23 * k), float(-139 + 6 * k), -20}, -PI / 2, 0});
    return rows;
}

void step_desk_row(float& x, float& z, double& yaw, double curve, int count)
{
    // The step uses the old heading and only then turns it, so the first leg follows the row's own
    // yaw. Cosine and sine are rounded to float before multiplying while yaw stays double;
    // changing either can alter the last bits. With curve -pi/4 and count 10, each step turns by
    // -pi/40.
    x += DESK_SPACING * float(std::cos(yaw));
    z += DESK_SPACING * float(std::sin(yaw));
    yaw += curve / count;
}

std::vector<DeskSpot> desk_row_spots(const DeskRow& row)
{
    std::vector<DeskSpot> out;
    Spot p = row.start;
    double yaw = row.yaw;
    for (int i = 0; i < row.count; i++) {
        // This yaw is the row's heading; the random half turn that place_desk_row gives crowd
        // desks is not part of it.
        out.push_back({p, yaw});
        step_desk_row(p.x, p.z, yaw, row.curve, row.count);
    }
    return out;
}

std::vector<Spot> oldskool_row_starts()
{
    // Twelve grid places less two make ten rows: z = 591 is skipped for x = -430 and -310. The
    // start at (-430, -10, 505) has to stay first, because build_arena seats the Amiga guy at the
    // front desk.
    std::vector<Spot> out;
    for (int j = 0; j < 4; j++)
        for (int k = 0; k < 3; k++)
            if (!(k == 2 && j <= 1))
                out.push_back({float(-430 + 120 * j), -10, float(505 + 43 * k)});
    return out;
}

std::vector<Spot> oldskool_spots()
{
    std::vector<Spot> out;
    for (Spot p : oldskool_row_starts())
        for (int i = 0; i < OLDSKOOL_ROW_DESKS; i++) {
            out.push_back(p);
            p.x += OLDSKOOL_DESK_STEP;
        }
    return out;
}

std::vector<Spot> ring_desk_spots()
{
    // Three groups of three columns of eight desks make 72, with x from -300 to 10 and z from 490
    // to 595.
    std::vector<Spot> out;
    for (int xb = 0; xb <= 240; xb += 120)
        for (int xo = 0; xo <= 70; xo += 35)
            for (int i = 0; i < 8; i++)
                out.push_back({float(xb - 300 + xo), -141, float(490 + 15 * i)});
    return out;
}

int upper_stand_step(double x, double z)
{
    // Everything between the balustrades, edges included, is ruled out here, so below the sign of
    // z is enough to tell north from south.
    if (x < UPPER_STAND_X0 || x > UPPER_STAND_X1 || (z <= NORTH_BALUSTRADE_Z && z >= SOUTH_BALUSTRADE_Z))
        return -1;
    double out = z > 0 ? z - UPPER_STAND_NORTH_Z : UPPER_STAND_SOUTH_Z - z;
    // At z = 300, out is 50 and 50 / 32 rounds down to step 1. Past the outermost step, beyond z =
    // 442 in the north, the clamp still answers 5.
    return std::clamp(int(std::floor(out / UPPER_STAND_DEPTH)), 0, UPPER_STAND_STEPS - 1);
}

std::vector<Spot> sleeper_row_starts()
{
    std::vector<Spot> out;
    // Adding 0.5 gives the middle of a step: z = 266 to 426 here, -422 to -582 in the south. Even
    // the innermost rows lie behind the balustrades at 262 and -420, so upper_stand_step returns i
    // for them.
    for (int i = 0; i < UPPER_STAND_STEPS; i++)
        out.push_back({-300, UPPER_STAND_HEIGHTS[i], float(UPPER_STAND_NORTH_Z + UPPER_STAND_DEPTH * (i + 0.5))});
    for (int i = 0; i < UPPER_STAND_STEPS; i++)
        out.push_back({-300, UPPER_STAND_HEIGHTS[i], float(UPPER_STAND_SOUTH_Z - UPPER_STAND_DEPTH * (i + 0.5))});
    return out;
}

std::vector<Spot> sleeper_spots()
{
    std::vector<Spot> out;
    for (Spot p : sleeper_row_starts())
        for (int i = 0; i < SLEEPERS_PER_ROW; i++) {
            out.push_back(p);
            p.x += SLEEPER_STEP;
        }
    return out;
}

std::vector<ShelfSpot> shelf_spots()
{
    // The order among equal names matters, as counter_top counts places by name. Item is the outer
    // loop, so the first three burger places are item 0 on the three steps, at y -124, -122 and
    // -120.
    std::vector<ShelfSpot> out;
    // ZAP burger: a stepped shelf of the four burgers, the tray, the grill
    // with its fries and the drink taps.
    for (int item = 0; item < 4; item++)
        for (int n = 0; n < 3; n++)
            out.push_back({"burger shelf", item, nullptr,
                           {float(-739 + item + 5 * n), float(-124 + 2 * n), float(-176 - 8 * item)}, {2, 1, 0}});
    out.push_back({"burger tray", 14, "tray.obj", {-740, -129, -135}, {1, 0, 0}});
    out.push_back({"burger grill", 12, "friespile.obj", {-760, -132, -250}, {1, 0, 0}});
    for (int item = 4; item < 8; item++)
        out.push_back({"burger tap", item, "tap.obj", {-738, -124, float(-165 + 3 * (item - 4))}, {1, 0, 0}});
    // Kruvo pizza: the slices, the tray, the drink taps and the coffee.
    for (int item = 8; item < 10; item++)
        out.push_back({"pizza slice", item, nullptr,
                       {float(-313 - 17 * (item - 8)), -127, float(-517 + 3 * (item - 8))}, {0, 1, 5}});
    for (int item = 10; item < 12; item++)
        out.push_back({"pizza slice", item, nullptr,
                       {float(-367 - 17 * (item - 10)), -127, float(-508 + 3 * (item - 10))}, {0, 1, 5}});
    out.push_back({"pizza tray", 14, "tray.obj", {-410, -133, -500}, {1, 0, 0}});
    for (int item = 4; item < 8; item++)
        out.push_back({"pizza tap", item, "tap.obj", {float(-345 - 3 * (item - 4)), -127, -512}, {1, 0, 0}});
    out.push_back({"coffee", 13, "kahvi.obj", {-292, -131, -572}, {1, 0, 0}});
    return out;
}

const Counter& counter(const char* shelf, int k)
{
    for (const Counter& c : COUNTERS)
        if (std::strcmp(c.shelf, shelf) == 0 && c.k == k)
            return c;
    throw std::runtime_error(std::string("no counter under ") + shelf);
}

double counter_top(const Counter& c)
{
    // The && skips the increment unless the name matches, so seen counts matches only. For "burger
    // shelf" with k = 1 the second match is taken, y = -122.
    int seen = 0;
    for (const ShelfSpot& s : shelf_spots())
        if (std::strcmp(s.name, c.shelf) == 0 && seen++ == c.k)
            return s.pos.y;
    throw std::runtime_error(std::string("no shelf place ") + c.shelf);
}

std::vector<Place> places()
{
    // The start at y = -137 is 14 above the ring floor at -151, within its drop of 15; the toilets
    // at -140 are 11 above it, within 12.
    std::vector<Place> out = {
        {"player start", PLAYER_START, AREA_RING, 15},
        {"toilet 1", TOILETS[0], AREA_RING, 12},
        {"toilet 2", TOILETS[1], AREA_RING, 12},
        {"big screen stage", BIG_SCREEN_STAGE, AREA_HALL, 1},
    };
    for (const Figure& f : {SECURITY_GUY, STANDING_PERSONS[0], STANDING_PERSONS[1], PENGUIN, PAIL, STOVE})
        out.push_back({f.name, f.pos, f.area, 1});
    for (const Spot& t : SAUNA_TAPS)
        out.push_back({"sauna tap", t, AREA_SAUNA, 16});
    // With a drop of 1 the surface below must be the counter top itself, since the ring floor lies
    // well over 1 unit further down.
    for (const ShelfSpot& s : shelf_spots())
        out.push_back({s.name, s.pos, AREA_RING, 1});
    for (int i = 0; i < WAYPOINT_COUNT; i++)
        out.push_back({i < HALL_WAYPOINTS ? "hall waypoint" : "ring waypoint", WAYPOINTS[i],
                       i < HALL_WAYPOINTS ? AREA_HALL : AREA_RING, 1});
    for (const DeskRow& row : hall_desk_rows())
        for (const DeskSpot& d : desk_row_spots(row))
            out.push_back({row.crowd ? "floor desk" : "stand desk", d.pos, AREA_HALL, 1});
    out.push_back({"art installation", ART_INSTALLATION, AREA_HALL, 1});
    for (const Spot& p : ring_desk_spots())
        out.push_back({"ring desk", p, AREA_RING, 1});
    for (const Spot& p : oldskool_spots())
        out.push_back({"oldskool desk", p, AREA_RING, 1});
    for (const Spot& p : sleeper_spots())
        out.push_back({"sleeper", p, AREA_HALL, 1});
    return out;
}

}  // namespace layout
