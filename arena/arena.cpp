// The layout of the halls: rows of desks on the hall floor and its stands,
// the oldskool corner and ring desks of the outer ring, the counter shelves,
// and the sleeper rows. Random choices come in a fixed order.

#include <cmath>
#include <cstdio>

#include "arena/arena.h"
#include "arena/layout.h"

// Sized by ITEM_COUNT: a row too many does not compile, the check after it
// catches a row too few.
constexpr Item items[ITEM_COUNT] = {
    {"Fedora Burger", "burger1.obj", nullptr},       {"Debian Burger", "burger2.obj", nullptr},
    {"Win Burger", "burger3.obj", nullptr},          {"Mac Burger", "burger4.obj", nullptr},
    {"Coke", "cup.obj", nullptr},                    {"Jaffa", "cup.obj", nullptr},
    {"Beer", "cup.obj", nullptr},                    {"Water", "cup.obj", nullptr},
    {"Fish Pizza", "slice.obj", "fishpizza.obj"},    {"Mushroom Pizza", "slice.obj", "shroompizza.obj"},
    {"Spider Eye Pizza", "slice.obj", "spidereyepizza.obj"},
    {"Pepperoni Pizza", "slice.obj", "pepperonipizza.obj"},
    {"Fries", "fries.obj", nullptr},                 {"Coffee", "coffee.obj", nullptr},
    {"Tray", "tray.obj", nullptr},
};
// Rows missing at the end would be zero-filled, so testing the last name is enough. The row order
// must follow ItemId, because shelf items index this table directly.
static_assert(items[ITEM_COUNT - 1].name != nullptr, "a row per item");

namespace {

const float PI_F = 3.1415927f;
const double PI = 3.14159265358979323846;

const char* const desk_machines[7] = {"laptop.obj", "laptop2.obj", "pc.obj",     "pc2.obj",
                                      "monitor.obj", "monitor2.obj", "chasis1.obj"};
// Height of the top of each machine, where a snake lamp can stand; -1: no lamp.
const double lamp_heights[7] = {-1, -1, 11, 8, -1, 7, -1};
// The share of the hall's tall machines that carry a snake lamp.
const double SNAKE_LAMP_SHARE = 0.1;

void set_emission(const char* model, const char* material, double e)
{
    if (Material* m = get_model(model)->get_material(material))
        m->emission = e;
}

void set_alpha(const char* model, const char* material, float a)
{
    if (Material* m = get_model(model)->get_material(material))
        m->diffuse.a = a;
}

// The caller stores the copy in the desk and gives the machine a pointer to it, so each desk has a
// screen of its own.
Material lit_screen(double emission, Texture* texture, int frames, int columns)
{
    Material m = {};
    m.emission = emission;
    m.diffuse = {1, 1, 1, 1};
    m.light_color = {0.5f, 0.6f, 0.7f, 1};
    m.texture = texture;
    m.frame = 0;
    m.frames = frames;
    m.columns = columns;
    return m;
}

// The machine of a desk, twisted by up to +-0.1 radians.
void place_machine(Desk& d, const char* model)
{
    d.machine.set_model(get_model(model), nullptr, {0, 0, 0});
    d.machine.set_position(d.pos);
    // One draw: frand() at 0.75 gives a twist of +0.05. d.yaw keeps the straight value, so the
    // visitor and the lamp do not share the twist.
    d.machine.set_orientation(look_orientation(d.yaw + 0.2 * frand() - 0.1, 0));
}

void place_person(Desk& d, const Orientation& o, const char* model, const char* lowpoly, World* world)
{
    d.person.set_model(get_model(model), lowpoly ? get_model(lowpoly) : nullptr, {0, 0, 0});
    // The visitor sits 10 units behind the machine and 11 below its base. At yaw 0 forward is -z,
    // so the offset is (0, -11, +10); on the hall floor y goes from -194 to -205, the floor
    // height.
    d.person.set_position(d.pos - o.forward * 10 + vec3{0, -11, 0});
    d.person.set_orientation(o);
    d.person.set_world(world);
}

void random_person_material(Desk& d)
{
    // Separate declarations fix the order of the draws: the first becomes blue, the last red. The
    // person is given the address of the desk's own material, so the desk must not move in memory
    // afterwards.
    double c1 = frand(), c2 = frand(), c3 = frand();
    d.person_material = {};
    d.person_material.diffuse = {float(c3), float(c2), float(c1), 1};
    d.person.set_material("Material", &d.person_material);
}

// A seated visitor as in a crowd row.
void seat_crowd_person(Desk& d, const Orientation& o, World* world)
{
    double r2 = frand();
    if (r2 < 0.8)
        place_person(d, o, "personsit2", "personsit2lowpoly.obj", world);
    else
        place_person(d, o, "personsit", "personsitlowpoly.obj", world);
    random_person_material(d);
}

void place_shelf(Arena& arena, int item, const char* model, vec3 pos, vec3 dir)
{
    arena.shelf_items.emplace_back();
    ShelfItem& s = arena.shelf_items.back();
    s.item = item;
    s.obj.set_model(get_model(model), nullptr, {0, 0, 0});
    s.obj.set_position(pos);
    s.obj.set_orientation(make_orientation(dir, {0, 1, 0}));
    s.obj.set_world(&outer_world);
}

void build_shelves(Arena& arena)
{
    // A spot without a model shows the item's own: item 9 gets slice.obj from items, while the tap
    // for item 4 names tap.obj and so does not show the cup.
    for (const layout::ShelfSpot& s : layout::shelf_spots())
        place_shelf(arena, s.item, s.model ? s.model : items[s.item].model, to_vec3(s.pos), to_vec3(s.facing));
}

void build_ring_desks(Arena& arena)
{
    // The shared models' materials, set again for each game to the same values.
    set_alpha("chasis1.obj", "Material.001", 0.8f);
    set_emission("chasis1.obj", "Light.002", 0.2);
    for (const layout::Spot& spot : layout::ring_desk_spots()) {
        arena.ring_desks.emplace_back();
        Desk& d = arena.ring_desks.back();
        d.kind = next_rand();
        d.pos = to_vec3(spot);
        d.yaw = float(PI / 2);
        if (frand() < 0.5)
            d.yaw = float(PI / 2 + PI);
        Orientation o = look_orientation(d.yaw, 0);
        place_machine(d, desk_machines[d.kind % 7]);
        // Only a machine with a screen draws a sheet, so giving a model a "Screen" material, or
        // taking it away, shifts the random choices that follow.
        if (d.machine.m_model->get_material("Screen")) {
            const layout::ScreenSheet& sheet = layout::SCREEN_SHEETS[next_rand() % 5];
            d.screen_material = lit_screen(0.1, get_texture(sheet.name), layout::SCREEN_FRAMES, sheet.columns);
            d.machine.set_material("Screen", &d.screen_material);
        }
        d.machine.set_world(&outer_world);
        if (frand() < 0.5)
            seat_crowd_person(d, o, &outer_world);
    }
}

}  // namespace

Arena::~Arena()
{
    clear();
}

void Arena::clear()
{
    // Objects leave their worlds before the records are destroyed, because the worlds are globals
    // that outlive the arena. A second call finds empty lists and does nothing.
    for (std::list<Desk>* list : {&desks, &ring_desks, &oldskool_desks}) {
        for (Desk& d : *list)
            for (Object* o : {&d.machine, &d.speaker, &d.table, &d.lamp, &d.person})
                o->set_world(nullptr);
        list->clear();
    }
    for (ShelfItem& s : shelf_items)
        s.obj.set_world(nullptr);
    shelf_items.clear();
    for (Sleeper& s : sleepers)
        s.obj.set_world(nullptr);
    sleepers.clear();
}

Orientation look_orientation(double yaw, double pitch)
{
    vec3 f = {float(std::sin(yaw) * std::cos(pitch)), float(-std::sin(pitch)), float(-std::cos(yaw) * std::cos(pitch))};
    return make_orientation(f, {0, 1, 0});
}

double lamp_height(int kind)
{
    // Kind 9 gives 9 % 7 = 2, the pc.obj entry, so 11. The table must stay in step with
    // desk_machines, which is indexed by the same remainder, and kind must not be negative.
    return lamp_heights[kind % 7];
}

bool gets_snake_lamp(int kind, double r)
{
    // With r = 0.05, kind 3 (height 8) gets a lamp and kind 4 (height -1) does not.
    return r < SNAKE_LAMP_SHARE && lamp_height(kind) > 0;
}

void place_desk_row(Arena& arena, int count, bool crowd, vec3 pos, double yaw, double curve,
                    std::vector<Desk*>* speaker_spots)
{
    // The shared models' materials, set again for each game to the same values.
    set_alpha("chasis1.obj", "Material.001", 0.6f);
    set_emission("chasis1.obj", "Light.002", 0.2);
    set_emission("snake.obj", "Light", 0.3);
    set_emission("snake2.obj", "Light", 0.3);
    // The order of draws in this loop is part of the layout: kind, half turn, twist, visitor,
    // lamp. Adding, dropping or moving one changes the desks after it.
    for (int i = 0; i < count; i++) {
        arena.desks.emplace_back();
        Desk& d = arena.desks.back();
        d.kind = next_rand();
        d.broken = false;
        d.pos = pos;
        d.yaw = float(yaw);
        // A stand row short-circuits and draws nothing here, while r and r3 below are drawn for
        // every desk, whether or not they end up being used.
        if (crowd && frand() < 0.5)
            d.yaw += PI_F;
        Orientation o = look_orientation(d.yaw, 0);
        place_machine(d, desk_machines[d.kind % 7]);
        if (d.machine.m_model->get_material("Screen")) {
            // No picture sheet yet, just a plain glow. build_arena calls switch_on for the hall
            // desks once the rows and speakers are in place.
            d.screen_material = lit_screen(0.1, nullptr, 0, 0);
            d.machine.set_material("Screen", &d.screen_material);
        }
        d.machine.set_world(&arena_world);

        double r = frand();
        if (r < 0.5 && crowd)
            seat_crowd_person(d, o, &arena_world);

        double r3 = frand();
        double height = lamp_height(d.kind);
        if (gets_snake_lamp(d.kind, r3)) {
            d.lamp.set_model(get_model((next_rand() & 1) ? "snake2.obj" : "snake.obj"), nullptr, {0, 0, 0});
            // pos is still this desk's own place, as the step to the next one comes last. A pc.obj
            // on the floor puts its lamp at y = -194 + 11 = -183.
            d.lamp.set_position(pos + vec3{0, float(height), 0});
            d.lamp.set_orientation(o);
            d.lamp.set_world(&arena_world);
        } else if (crowd && speaker_spots) {
            // The pointer stays valid while more desks are appended, since a std::list does not
            // move its elements; in a vector it could dangle.
            speaker_spots->push_back(&d);
        }
        // pos and yaw are this function's own copies. desk_row_spots takes the same step, which
        // keeps its positions equal to the ones furnished here.
        layout::step_desk_row(pos.x, pos.z, yaw, curve, count);
    }
}

void place_oldskool_row(Arena& arena, vec3 pos)
{
    set_emission("oldskool3.obj", "Light", 0.1);
    const char* models[3] = {"oldskool1.obj", "oldskool2.obj", "oldskool3.obj"};
    for (int i = 0; i < layout::OLDSKOOL_ROW_DESKS; i++) {
        arena.oldskool_desks.emplace_back();
        Desk& d = arena.oldskool_desks.back();
        d.kind = next_rand();
        d.pos = pos;
        d.yaw = 0;
        if (frand() < 0.5)
            d.yaw = PI_F;
        Orientation o = look_orientation(d.yaw, 0);
        // A fresh draw picks the machine, so kind does not determine the model here as it does for
        // the hall and ring desks.
        place_machine(d, models[next_rand() % 3]);
        if (d.machine.m_model->get_material("Screen")) {
            const layout::ScreenSheet& sheet = layout::OLDSKOOL_SHEETS[next_rand() & 1];
            d.screen_material = lit_screen(0.05, get_texture(sheet.name), layout::SCREEN_FRAMES, sheet.columns);
            d.machine.set_material("Screen", &d.screen_material);
        }
        d.machine.set_world(&outer_world);
        if (frand() < 0.5) {
            // An even choice between the two poses, unlike the 80 to 20 split of
            // seat_crowd_person; using that helper here would change both the mix and the draws.
            if (next_rand() % 2)
                place_person(d, o, "personsit2", "personsit2lowpoly.obj", &outer_world);
            else
                place_person(d, o, "personsit", "personsitlowpoly.obj", &outer_world);
            random_person_material(d);
        }
        pos.x += layout::OLDSKOOL_DESK_STEP;
    }
}

void place_sleeper_row(Arena& arena, vec3 start)
{
    // The shared models' materials, set again for each game to the same values.
    set_emission("sleeper", "cloth", 0.05);
    set_emission("nukkujalowpoly.obj", "cloth", 0.05);
    for (int i = 0; i < layout::SLEEPERS_PER_ROW; i++) {
        arena.sleepers.emplace_back();
        Sleeper& s = arena.sleepers.back();
        // Only the home world is noted; the object is not entered into it here, unlike a desk's
        // objects.
        s.world = &arena_world;
        s.pos = start;
        s.awake = false;
        s.obj.set_position(start);
        s.obj.set_orientation(look_orientation(PI / 2, 0));
        s.obj.set_model(get_model("sleeper"), get_model("nukkujalowpoly.obj"), {0, 0, 0});
        start.x += layout::SLEEPER_STEP;
    }
}

void build_arena(Arena& arena, void (*switch_on)(Desk& desk))
{
    // This empties the hall's desks only. The other lists are appended to, and the first oldskool
    // desk is taken from the front of its list, so the arena should come in empty.
    arena.desks.clear();
    set_emission("cylinder.obj", "Light.001", 0.1);
    set_emission("cylinder.obj", "Light.002", 0.1);

    // The art installation in the middle of the floor counts as a desk.
    arena.desks.emplace_back();
    Desk& cylinder = arena.desks.back();
    cylinder.pos = to_vec3(layout::ART_INSTALLATION);
    // Fixed values use up no random numbers. This desk gets neither lamp nor speaker, but
    // switch_on is called for it too.
    cylinder.kind = 0;
    cylinder.yaw = 0;
    cylinder.machine.set_model(get_model("cylinder.obj"), nullptr, {0, 0, 0});
    cylinder.machine.set_position(cylinder.pos);
    cylinder.machine.set_orientation(make_orientation({0, 0, -1}, {0, 1, 0}));
    cylinder.machine.set_world(&arena_world);

    // The floor blocks and the stands.
    std::vector<Desk*> speaker_spots;
    for (const layout::DeskRow& row : layout::hall_desk_rows())
        place_desk_row(arena, row.count, row.crowd, to_vec3(row.start), row.yaw, row.curve, &speaker_spots);
    // The layout gives 746 desks in rows plus the installation, so 747.
    std::printf("%zd desks\n", arena.desks.size());
    std::fflush(stdout);

    // Ten speakers on tables; a desk drawn twice is simply set again.
    for (int i = 0; i < 10; i++) {
        Desk* d = speaker_spots[size_t(next_rand()) % speaker_spots.size()];
        static const char* const speakers[3] = {"speaker1.obj", "speaker2.obj", "speaker3.obj"};
        d->speaker.set_model(get_model(speakers[next_rand() % 3]), nullptr, {0, 0, 0});
        d->speaker.set_position(d->pos + vec3{0, 13, 0});
        // Speaker and table take the machine's twisted orientation rather than one made from
        // d->yaw, so the three line up.
        d->speaker.set_orientation(d->machine.m_orientation);
        d->speaker.set_world(&arena_world);
        d->table.set_model(get_model("table.obj"), nullptr, {0, 0, 0});
        d->table.set_position(d->pos);
        d->table.set_orientation(d->machine.m_orientation);
        d->table.set_world(&arena_world);
    }
    // switch_on also starts the music, so it runs once it is settled which desks have a speaker.
    for (Desk& d : arena.desks)
        switch_on(d);

    for (const layout::Spot& start : layout::oldskool_row_starts())
        place_oldskool_row(arena, to_vec3(start));
    // The Amiga guy sits at the first oldskool desk.
    Desk& first = arena.oldskool_desks.front();
    // This desk went through the same random draws as the others and may already hold a visitor.
    // Replacing that person afterwards, instead of skipping the draws, leaves the sequence
    // unchanged for the desks that follow.
    Orientation o = look_orientation(first.yaw, 0);
    first.person.set_material("", nullptr);
    first.person.set_model(get_model("amigaguy"), nullptr, {0, 0, 0});
    first.person.set_position(first.pos - o.forward * 10 + vec3{0, -11, 0});
    first.person.set_orientation(o);
    first.person.set_world(&outer_world);

    build_ring_desks(arena);
    // The shelves draw no random numbers, so their place in this order does not affect the random
    // choices.
    build_shelves(arena);
}
