// The game's state: the one value the rules share, the regions of the arena
// as the rules test them, and the state's values at the start of a game.

#include <memory>

#include "game/game.h"
#include "platform/check.h"

namespace {

// A box as six axis planes: +x, -x, +z, -z, -y, +y.
Region box(const layout::Box& b)
{
    return Region{{{{1, 0, 0}, b.x0}, {{-1, 0, 0}, -b.x1}, {{0, 0, 1}, b.z0}, {{0, 0, -1}, -b.z1},
                   {{0, -1, 0}, -b.y1}, {{0, 1, 0}, b.y0}}};
}

template <size_t N>
Region planes(const layout::RegionPlane (&p)[N])
{
    Region r;
    for (const layout::RegionPlane& plane : p)
        r.planes.push_back({{plane.nx, plane.ny, plane.nz}, plane.dist});
    return r;
}

}  // namespace

const Region hall_region = planes(layout::HALL_PLANES);
const Region sauna_region = planes(layout::SAUNA_PLANES);
const Region burger_region = box(layout::BURGER_BOX);
const Region pizza_region = box(layout::PIZZA_BOX);
const Region es_region = box(layout::ES_BOX);
const Region battery_region = box(layout::BATTERY_BOX);
const Region bench_region = planes(layout::BENCH_PLANES);

// ---- state ----

// The worlds are loaded and dressed once per program run; the games fill them.
World arena_world, outer_world, sauna_world;

namespace {

std::unique_ptr<GameState> current_game;

}  // namespace

GameState::~GameState()
{
    player.set_world(nullptr);
    objects.view_model.set_world(nullptr);
    objects.tool_light.set_world(nullptr);
    for (Object* o : {&objects.security_guy, &objects.pail, &objects.stove, &objects.penguin})
        o->set_world(nullptr);
    for (Object& o : objects.order_objects)
        o.set_world(nullptr);
    for (Object& o : objects.standing_person)
        o.set_world(nullptr);
    for (Walker& w : visitors.walkers)
        w.obj.set_world(nullptr);
}

GameState& game()
{
    NOXA_CHECK(current_game != nullptr);
    return *current_game;
}

bool has_game()
{
    return current_game != nullptr;
}

const vec3 eye_offset = {0, 12, 0};
const vec3 view_model_offset = {2, -3, -6};
const vec3 big_screen_pos = to_vec3(layout::BIG_SCREEN);

bool inside_region(const Region& region, const vec3& p)
{
    for (const Plane& plane : region.planes)
        if (dot(plane.normal, p) < plane.dist)
            return false;
    return true;
}

bool inside_region(const Region& region)
{
    return inside_region(region, game().player.m_pos);
}

void reset_game_state()
{
    current_game.reset();
    current_game = std::make_unique<GameState>();
}

double upgrade_value(const ToolState& tools, int row)
{
    return upgrade_rows[row].levels[tools.tech[row]].value;
}

double upgrade_value(int row)
{
    return upgrade_value(game().tools, row);
}

void show_message(const char* text)
{
    game().overlay.message = text;
    game().overlay.message_timer = 5;
}
