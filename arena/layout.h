// Where everything of the arena stands: the planes that tell the hall and the
// sauna from the outer ring, the rows of desks, the oldskool corner, the ring
// desks, the sleepers, the counter shelves, the toilets, the sauna's taps,
// pail and stove, the fixed characters, the walkers' paths and the picture
// sheets of the screens, and the walk graph the scripted player finds its
// way by.
//
// Both the game and the level generator read these tables, so a table is
// the one place to move a thing: the game puts it there and the generator
// builds the floor under it. Plain numbers only; no game or graphics types.
#pragma once

#include <vector>

namespace layout {

struct Spot {
    float x, y, z;
};

// The three meshes a place can lie in.
enum Area { AREA_HALL, AREA_RING, AREA_SAUNA };

// ---- regions ----

// A player centre is inside a region when n.p >= dist for every plane.
struct RegionPlane {
    float nx, ny, nz;
    double dist;
};

// The hall: an octagon narrowing upwards. The sauna overrides it; whatever
// lies in neither is the outer ring.
inline constexpr RegionPlane HALL_PLANES[8] = {
    {-0.675f, 0.3f, 0.675f, -510}, {-0.675f, 0.3f, -0.675f, -400}, {0.675f, 0.3f, 0.675f, -680},
    {0.675f, 0.3f, -0.675f, -570}, {0.0f, 0.3f, 0.954f, -510},     {0.0f, 0.3f, -0.954f, -360},
    {-0.954f, 0.3f, 0.0f, -480},   {0.954f, 0.3f, 0.0f, -700},
};
inline constexpr RegionPlane SAUNA_PLANES[3] = {{-1, 0, 0, 200}, {-0.3f, 0, -0.954f, 390}, {0, -1, 0, 160}};
// The hot part of the sauna, where the ladle comes out.
inline constexpr RegionPlane BENCH_PLANES[3] = {{-1, 0, 0, 490}, {0, 0, -1, 370}, {0, -1, 0, 160}};

// Axis-aligned boxes of the ring's shops.
struct Box {
    double x0, x1, z0, z1, y0, y1;
};
inline constexpr Box BURGER_BOX = {-790, -700, -250, -40, -150, -55};
inline constexpr Box PIZZA_BOX = {-450, -260, -560, -480, -150, -55};
inline constexpr Box ES_BOX = {-730, -660, -400, -320, -150, -55};
inline constexpr Box BATTERY_BOX = {210, 260, -630, -590, -150, -55};

// ---- desks ----

// A row of desks: count desks from start, each DESK_SPACING further along
// the heading (cos yaw, sin yaw), the heading turning by curve over the row.
// Crowd rows stand on the hall floor, the others on the stands.
struct DeskRow {
    int count;
    bool crowd;
    Spot start;
    double yaw;
    double curve;
};
struct DeskSpot {
    Spot pos;
    double yaw;   // the row's heading at this desk
};

inline constexpr float DESK_SPACING = 10;

// The hall's rows in the order they are furnished: the floor blocks first,
// then the corner, long side and end stands.
std::vector<DeskRow> hall_desk_rows();
// Every desk of a row. The arithmetic (float positions, double heading) is
// the one the arena is furnished with.
std::vector<DeskSpot> desk_row_spots(const DeskRow& row);
// Moves (x, z) to the next desk of a row and turns the heading.
void step_desk_row(float& x, float& z, double& yaw, double curve, int count);

// The art installation in the middle of the floor; it counts as a desk.
inline constexpr Spot ART_INSTALLATION = {30, -194, -265};

// The oldskool corner on the ring's upper floor: rows of OLDSKOOL_ROW_DESKS
// machines, OLDSKOOL_DESK_STEP apart along +x. The Amiga guy sits at the
// first desk of the first row.
inline constexpr int OLDSKOOL_ROW_DESKS = 4;
inline constexpr float OLDSKOOL_DESK_STEP = 13;
std::vector<Spot> oldskool_row_starts();
std::vector<Spot> oldskool_spots();

// The ring desks of the lower floor, in the order they are furnished.
std::vector<Spot> ring_desk_spots();

// ---- sleepers ----

// The hall's steep upper stands, north and south of the floor between
// UPPER_STAND_X0 and UPPER_STAND_X1: UPPER_STAND_STEPS steps, each
// UPPER_STAND_DEPTH deep at its own height, climbing outwards from
// UPPER_STAND_NORTH_Z (towards +z) and UPPER_STAND_SOUTH_Z (towards -z).
// The first step runs forward to a glass balustrade.
inline constexpr int UPPER_STAND_STEPS = 6;
inline constexpr double UPPER_STAND_X0 = -335, UPPER_STAND_X1 = 95;
inline constexpr double UPPER_STAND_DEPTH = 32;
inline constexpr double UPPER_STAND_NORTH_Z = 250, UPPER_STAND_SOUTH_Z = -406;
inline constexpr double NORTH_BALUSTRADE_Z = 262, SOUTH_BALUSTRADE_Z = -420;
inline constexpr float UPPER_STAND_HEIGHTS[UPPER_STAND_STEPS] = {-10, 15, 40, 65, 78, 100};
// The step of the upper stands under (x, z), or -1 where there is none.
int upper_stand_step(double x, double z);

// Rows of SLEEPERS_PER_ROW sleepers, SLEEPER_STEP apart along +x, one along
// the middle of each step of the upper stands: the six north rows, then the
// six south rows.
inline constexpr int SLEEPERS_PER_ROW = 10;
inline constexpr float SLEEPER_STEP = 40;
std::vector<Spot> sleeper_row_starts();
std::vector<Spot> sleeper_spots();

// ---- counters ----

// One thing on a counter shelf: the counter item it sells, the model it
// shows (nullptr: the item's own model) and the way it faces.
struct ShelfSpot {
    const char* name;
    int item;
    const char* model;
    Spot pos;
    Spot facing;
};
// In the order they are put out.
std::vector<ShelfSpot> shelf_spots();

// The counters and tables the shelf places stand on: the footprint of each,
// and the place whose height is its top (the k-th place of that name).
struct Counter {
    const char* shelf;
    int k;
    double x0, x1, z0, z1;
};
inline constexpr Counter COUNTERS[] = {
    {"burger shelf", 0, -743, -735, -206, -170}, {"burger shelf", 1, -735, -730, -206, -170},
    {"burger shelf", 2, -730, -723, -206, -170}, {"burger tap", 0, -745, -728, -170, -150},
    {"burger tray", 0, -748, -728, -150, -122},  {"burger grill", 0, -772, -748, -262, -238},
    {"pizza tray", 0, -420, -398, -522, -491.2}, {"pizza slice", 0, -398, -298, -522, -491.2},
    {"coffee", 0, -305, -279, -582, -562},
};
// The counter under the k-th shelf place of that name, and its top.
const Counter& counter(const char* shelf, int k = 0);
double counter_top(const Counter& c);

// Smoke rises from the burger grill and the sauna stove.
inline constexpr Spot GRILL_SMOKE = {-760, -132, -250};
inline constexpr Spot STOVE_SMOKE = {-530, -190, -430};

// ---- fixed places ----

struct Figure {
    const char* name;
    const char* model;
    Spot pos;
    Spot facing;
    Area area;
};
inline constexpr Figure SECURITY_GUY = {"security guy", "securityguy", {-100, -21, -730}, {1, 0, 0}, AREA_RING};
inline constexpr Figure STANDING_PERSONS[2] = {
    {"standing person ES", "personstand", {-670, -151, -350}, {-1, 0, 0}, AREA_RING},
    {"standing person battery", "personstand", {230, -151, -630}, {0, 0, 1}, AREA_RING},
};
inline constexpr Figure PENGUIN = {"penguin", "tux", {35, -19, 580}, {0, 0, 1}, AREA_RING};
inline constexpr Figure PAIL = {"pail", "kiulu.obj", {-515, -192, -390}, {0, 0, 1}, AREA_SAUNA};
inline constexpr Figure STOVE = {"stove", "kiuas.obj", {-530, -200, -430}, {0, 0, 1}, AREA_SAUNA};

inline constexpr Spot PLAYER_START = {-1070, -137, -230};
inline constexpr Spot TOILETS[2] = {{495, -140, 155}, {530, -140, 45}};
// The stair from the ring floor (at x1) down westwards to the sauna's
// landing (at x0).
inline constexpr Box SAUNA_STAIR = {-611, -520, -498, -453, -205, -151};
inline constexpr Spot SAUNA_TAPS[3] = {{-590, -190, -440}, {-590, -190, -410}, {-590, -190, -380}};
// The centre of the big screen on the hall's west wall, and its stage.
inline constexpr Spot BIG_SCREEN = {-431, -30, -85};
inline constexpr Spot BIG_SCREEN_STAGE = {-405, -201, -85};

// ---- walkers ----

// The walkers' paths: waypoints joined by edges. The first
// HALL_WAYPOINTS waypoints and the first HALL_EDGES edges are in the hall,
// the rest on the outer ring's two floors.
inline constexpr int WAYPOINT_COUNT = 34;
inline constexpr int HALL_WAYPOINTS = 12;
inline constexpr Spot WAYPOINTS[WAYPOINT_COUNT] = {
    {-300, -205, -180}, {-300, -205, 20},  {-180, -205, -180}, {-180, -205, 20},  {-60, -205, -180},
    {-60, -205, 20},    {60, -205, -180},  {60, -205, 20},     {-360, -160, -240}, {-360, -160, 80},
    {120, -160, -240},  {120, -160, 80},   {350, -151, 410},   {620, -151, -90},  {450, -151, -440},
    {-110, -151, -660}, {-610, -151, -510}, {-900, -151, -130}, {-600, -151, 400}, {-130, -151, 470},
    {360, -21, 390},    {590, -21, 80},    {590, -21, -200},   {390, -21, -500},  {-110, -21, -660},
    {-600, -21, -540},  {-830, -21, -250}, {-820, -21, 10},    {-640, -21, 370},  {-120, -21, 480},
    {-700, -151, -520}, {-840, -151, -370}, {-60, -151, -750},  {-140, -151, -750},
};
inline constexpr int WALKER_EDGE_COUNT = 38;
inline constexpr int HALL_EDGES = 14;
inline constexpr int WALKER_EDGES[WALKER_EDGE_COUNT][2] = {
    {0, 1},   {2, 3},   {4, 5},   {6, 7},   {0, 2},   {2, 4},   {4, 6},   {1, 3},   {3, 5},   {5, 7},
    {0, 8},   {1, 9},   {6, 10},  {7, 11},  {12, 13}, {13, 14}, {14, 15}, {15, 16}, {16, 17}, {17, 18},
    {18, 19}, {19, 12}, {20, 21}, {21, 22}, {22, 23}, {23, 24}, {24, 25}, {25, 26}, {26, 27}, {27, 28},
    {28, 29}, {29, 20}, {15, 30}, {30, 31}, {31, 17}, {15, 32}, {32, 33}, {33, 15},
};

// ---- the scripted player's walk graph ----

// The player is a sphere of PLAYER_RADIUS; standing, its centre is that far
// above the floor. The floors the walk graph crosses, and a standing
// player's centre on each: the ring's lower and upper floor, the hall's
// walkway, and the hall's floor (the sauna's lies as low).
inline constexpr float PLAYER_RADIUS = 13;
inline constexpr float RING_FLOOR_Y = -151, UPPER_FLOOR_Y = -21, WALKWAY_FLOOR_Y = -160, HALL_FLOOR_Y = -205;
inline constexpr float RING_CENTRE_Y = RING_FLOOR_Y + PLAYER_RADIUS;
inline constexpr float UPPER_CENTRE_Y = UPPER_FLOOR_Y + PLAYER_RADIUS;
inline constexpr float WALKWAY_CENTRE_Y = WALKWAY_FLOOR_Y + PLAYER_RADIUS;
inline constexpr float HALL_CENTRE_Y = HALL_FLOOR_Y + PLAYER_RADIUS;

// A standing player's centre at a place's (x, z).
constexpr Spot walk_spot(const Spot& place, float centre_y)
{
    return {place.x, centre_y, place.z};
}
// A standing player's centre over a floor point.
constexpr Spot standing_on(const Spot& floor)
{
    return {floor.x, floor.y + PLAYER_RADIUS, floor.z};
}

// Spots a player walks between in straight legs, as the scripted player
// knows the arena: y is the player's centre standing there. The spots
// named in WalkPlace are where its errands are done.
inline constexpr Spot WALK_SPOTS[] = {
    walk_spot(PLAYER_START, RING_CENTRE_Y),                                    // 0 start
    {-900, RING_CENTRE_Y, -145},   {-770, RING_CENTRE_Y, -145},                // 1, 2 ZAP burger
    {-820, RING_CENTRE_Y, -300},   {-760, RING_CENTRE_Y, -360},                // 3, 4
    {-715, RING_CENTRE_Y, -360},                                               // 5 ES stand
    {-760, RING_CENTRE_Y, -295},   {-700, RING_CENTRE_Y, -295},                // 6, 7
    {-420, WALKWAY_CENTRE_Y, -295}, {-380, WALKWAY_CENTRE_Y, -250},            // 8, 9 south-west corridor
    standing_on(WAYPOINTS[8]),                                                 // 10
    {-300, -170, -180},                                                        // 11 down into the hall
    {-240, HALL_CENTRE_Y, -180},   standing_on(WAYPOINTS[6]),                  // 12, 13 hall floor
    {110, HALL_CENTRE_Y, -230},    {150, WALKWAY_CENTRE_Y, -205},              // 14, 15 south-east corridor
    {300, WALKWAY_CENTRE_Y, -205}, {470, WALKWAY_CENTRE_Y, -205},              // 16, 17
    {530, RING_CENTRE_Y, -205},    {560, RING_CENTRE_Y, -300},                 // 18, 19
    {330, RING_CENTRE_Y, -530},    {235, RING_CENTRE_Y, -560},                 // 20, 21
    {235, RING_CENTRE_Y, -605},                                                // 22 battery stand
    {580, RING_CENTRE_Y, -100},    {600, RING_CENTRE_Y, 90},                   // 23, 24
    {530, RING_CENTRE_Y, 60},      walk_spot(TOILETS[1], RING_CENTRE_Y),       // 25, 26 toilet
    {560, RING_CENTRE_Y, 80},      {450, RING_CENTRE_Y, 120},                  // 27, 28
    {440, RING_CENTRE_Y, 160},     walk_spot(TOILETS[0], RING_CENTRE_Y),       // 29, 30 toilet
    {560, RING_CENTRE_Y, 90},      {605, RING_CENTRE_Y, 140},                  // 31, 32 east stair
    {640, RING_CENTRE_Y, 140},     {640, RING_CENTRE_Y, 125},                  // 33, 34
    {640, UPPER_CENTRE_Y, -130},   {600, UPPER_CENTRE_Y, -200},                // 35, 36 upper floor
    {585, UPPER_CENTRE_Y, -260},   {180, UPPER_CENTRE_Y, -666},                // 37, 38
    // 39: in front of the security guy
    {SECURITY_GUY.pos.x, UPPER_CENTRE_Y, SECURITY_GUY.pos.z + 18},
    {-340, WALKWAY_CENTRE_Y, -305}, {-290, WALKWAY_CENTRE_Y, -305},            // 40, 41 before the south stand
    {-290, -123, -400},                                                        // 42 south stand top
    {-975, RING_CENTRE_Y, -215},   {-975, UPPER_CENTRE_Y, 40},                 // 43, 44 west stair
    {-900, UPPER_CENTRE_Y, 60},    standing_on(WAYPOINTS[27]),                 // 45, 46
    standing_on(WAYPOINTS[28]),    {-450, UPPER_CENTRE_Y, 470},                // 47, 48
    {-450, UPPER_CENTRE_Y, 515},                                               // 49 Amiga guy
    {-900, RING_CENTRE_Y, -420},   {-700, RING_CENTRE_Y, -560},                // 50, 51
    {-560, RING_CENTRE_Y, -640},   {-350, RING_CENTRE_Y, -640},                // 52, 53
    {-350, RING_CENTRE_Y, -600},   {-350, RING_CENTRE_Y, -540},                // 54, 55 Kruvo
    {-470, RING_CENTRE_Y, -560},   {-495, RING_CENTRE_Y, -495},                // 56, 57 sauna stair
    {-505, RING_CENTRE_Y, -475},   {-515, RING_CENTRE_Y, -475},                // 58, 59
    {-560, -160, -475},            {-630, HALL_CENTRE_Y, -475},                // 60, 61 sauna
    {-640, HALL_CENTRE_Y, -430},   {-590, HALL_CENTRE_Y, -425},                // 62, 63
    // 64: at the middle tap; 65: before the stove, on the benches' side
    {SAUNA_TAPS[1].x + 2, HALL_CENTRE_Y, SAUNA_TAPS[1].z},
    {STOVE.pos.x, HALL_CENTRE_Y, STOVE.pos.z + 30},
    standing_on(WAYPOINTS[24]),    standing_on(WAYPOINTS[25]),                 // 66, 67 upper ring, west
    standing_on(WAYPOINTS[26]),                                                // 68
};
inline constexpr int WALK_SPOT_COUNT = int(sizeof WALK_SPOTS / sizeof WALK_SPOTS[0]);

// The legs of the walk graph: a player walks either way between the two
// spots in a straight line (with a hop where a step catches the feet).
inline constexpr int WALK_LEGS[][2] = {
    {0, 1},   {1, 2},   {2, 3},   {3, 4},   {4, 5},   {5, 6},   {6, 7},   {7, 8},   {8, 9},   {9, 10},
    {10, 11}, {11, 12}, {12, 13}, {13, 14}, {14, 15}, {15, 16}, {16, 17}, {17, 18}, {18, 19}, {19, 20},
    {20, 21}, {21, 22}, {19, 23}, {23, 24}, {24, 25}, {25, 26}, {26, 27}, {27, 28}, {28, 29}, {29, 30},
    {28, 31}, {31, 32}, {32, 33}, {33, 34}, {34, 35}, {35, 36}, {36, 37}, {37, 38}, {38, 39}, {10, 40},
    {40, 41}, {41, 42}, {0, 43},  {43, 44}, {44, 45}, {45, 46}, {46, 47}, {47, 48}, {48, 49}, {0, 50},
    {50, 51}, {51, 52}, {52, 53}, {53, 54}, {54, 55}, {54, 56}, {56, 57}, {57, 58}, {58, 59}, {59, 60},
    {60, 61}, {61, 62}, {62, 63}, {63, 64}, {64, 65}, {27, 24}, {27, 31},
    {39, 66}, {66, 67}, {67, 68}, {68, 46}, {1, 3},   {4, 6},
};
inline constexpr int WALK_LEG_COUNT = int(sizeof WALK_LEGS / sizeof WALK_LEGS[0]);

// The spots of the walk graph where an errand is done, and the ones the
// scripted player looks at the south stand from.
enum WalkPlace {
    WALK_BURGER = 2,          // at ZAP burger's counter
    WALK_ES = 5,              // at the ES stand
    WALK_CORRIDOR = 9,        // in the south-west corridor
    WALK_CORRIDOR_END = 10,   // where it opens into the hall
    WALK_HALL_WEST = 12,
    WALK_HALL_EAST = 13,
    WALK_BATTERY = 22,        // at the battery stand
    WALK_TOILET = 30,
    WALK_SECURITY = 39,       // by the security guy
    WALK_STAND_WEST = 40,     // the walkway before the south stand
    WALK_STAND_EAST = 41,
    WALK_STAND_TOP = 42,      // the south stand's top tier
    WALK_AMIGA = 49,          // by the Amiga guy
    WALK_PIZZA = 55,          // at Kruvo's counter
    WALK_TAP = 64,            // the sauna's middle tap
    WALK_BENCHES = 65,        // the sauna's benches, by the stove
};
// Spots beside the counters, stands and toilets where no errand's mode
// applies: where a player steps out to.
inline constexpr int WALK_OPEN_SPOTS[] = {1, 4, 21, 25, 29, 38, 48, 54, 59, 66};

// ---- screens ----

// The animated picture sheets of the desks' screens: SCREEN_FRAMES cells,
// cell f at column f / rows, row f % rows (rows = SCREEN_FRAMES / columns).
inline constexpr int SCREEN_FRAMES = 128;
struct ScreenSheet {
    const char* name;
    int columns;
};
inline constexpr ScreenSheet SCREEN_SHEETS[5] = {
    {"cs.png", 1}, {"wow.png", 1}, {"fr.png", 1}, {"sorvi.png", 2}, {"seko.png", 2}};
inline constexpr ScreenSheet OLDSKOOL_SHEETS[2] = {{"second.png", 1}, {"phenomena.png", 1}};

// ---- minimap ----

// The minimap pictures of the ring's lower and upper floor: pixel (u, v) of
// world (x, z), north (+z) down.
struct MapView {
    double x_at, z_at, u_at, v_at, scale;
};
inline constexpr MapView MINIMAP = {190, -330, 1243, 340, 0.6876};
inline constexpr int MINIMAP_WIDTH = 2048, MINIMAP_HEIGHT = 1024;

// ---- all named places ----

// A place the player or a visitor stands at, with the mesh whose floor must
// lie at most `drop` below it.
struct Place {
    const char* name;
    Spot pos;
    Area area;
    double drop;
};
std::vector<Place> places();

}  // namespace layout
