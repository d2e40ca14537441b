// Furnishing the halls for a game: the visitors' desks of the hall, the outer
// ring's desks and oldskool corner, the counter shelves and the sleepers.
//
// Records live in the lists of an Arena and own their Objects and Music; the
// game takes every object out of the worlds and empties the lists at the end
// of a game. The
// layout repeats exactly for the same sequence of next_rand() values.
#pragma once

#include <list>
#include <vector>

#include "arena/layout.h"
#include "audio/sfx.h"
#include "render/gfx.h"
#include "world/world.h"

constexpr vec3 to_vec3(const layout::Spot& s)
{
    return {s.x, s.y, s.z};
}

// Item ids, indices into items: four of each kind, then the two sides and
// the tray.
enum ItemId {
    ITEM_FIRST_BURGER = 0,   // 0..3
    ITEM_FIRST_DRINK = 4,    // 4..7
    ITEM_FIRST_PIZZA = 8,    // 8..11
    ITEM_FRIES = 12,         // ZAP burger's side
    ITEM_COFFEE = 13,        // Kruvo's side
    ITEM_TRAY = 14,
    ITEM_COUNT = 15,
};

// The counter items: what the shelves hold and the counter orders ask for.
struct Item {
    const char* name;
    const char* model;
    const char* pizza_model;     // whole pizza, or null
};
extern const Item items[ITEM_COUNT];

struct Desk {
    vec3 pos = {0, 0, 0};       // where the machine stands; speaker base and sound source
    int kind = 0;               // a next_rand() value: machine model, lamp height, animation phase (ms)
    float yaw = 0;              // facing: look_orientation(yaw, 0)
    Music music;                // the speaker's music
    Object machine;             // computer; its material "Screen" is the screen; lit = screen on
    Object speaker;             // only ten hall desks get one
    Object table;               // under the speaker
    Object lamp;                // snake lamp, lit = on
    Object person;              // the visitor, may have no model
    bool broken = false;        // screen broken by the electric gun
    Material screen_material = {};   // contents for the machine's "Screen"
    Material person_material = {};   // contents for the person's "Material"
};

struct ShelfItem {
    int item = 0;               // index into the counter item table
    Object obj;
};

struct Sleeper {
    World* world = nullptr;     // home world
    vec3 pos = {0, 0, 0};
    Object obj;                 // animation time: 0 lying, 1 standing
    bool awake = false;
};

// The furnished arena of one game. Its records own their objects and music,
// which leave their worlds and stop when the arena goes.
struct Arena {
    std::list<Desk> desks;            // the hall: switching and scoring
    std::list<Desk> ring_desks;       // outer ring
    std::list<Desk> oldskool_desks;   // outer ring; the first one's person is the Amiga guy
    std::list<ShelfItem> shelf_items;
    std::list<Sleeper> sleepers;

    Arena() = default;
    ~Arena();
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    // Takes every object out of its world and empties the lists.
    void clear();
};

// The three worlds, loaded and dressed once per program run; each game
// furnishes them anew.
extern World arena_world, outer_world, sauna_world;

// Fills the worlds for a new game; the worlds must be loaded and dressed.
// switch_on starts each hall desk's screen, lamp and music, in building order.
void build_arena(Arena& arena, void (*switch_on)(Desk& desk));
// A row of count desks from pos along yaw, bending by curve; crowd desks
// that get no lamp are added to speaker_spots when it is given.
void place_desk_row(Arena& arena, int count, bool crowd, vec3 pos, double yaw, double curve,
                    std::vector<Desk*>* speaker_spots);
void place_oldskool_row(Arena& arena, vec3 pos);
void place_sleeper_row(Arena& arena, vec3 start);
// How high above a hall desk of this kind (a next_rand() value; kind mod 7
// picks the machine) a snake lamp stands on top of the machine; -1 where the
// machine has no room for one.
double lamp_height(int kind);
// Whether a hall desk of this kind gets a snake lamp, given the desk's
// random draw r in [0, 1] (frand()): one tall machine in ten does.
bool gets_snake_lamp(int kind, double r);

// The orientation looking along yaw (about +y, 0 = -z, pi/2 = +x) and pitch
// (positive looks down).
Orientation look_orientation(double yaw, double pitch);
