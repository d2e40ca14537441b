// The visitors: desks switching their screens, lamps and speakers on and
// off, the walkers on their waypoint graph, the sleepers on the stands, the
// fixed characters' animation, and short-lived particles.

#include <algorithm>
#include <cmath>

#include "game/game.h"
#include "platform/system.h"

namespace {

const char* const desk_tracks[3] = {"arenapoppt1.ogg", "noxaz.ogg", "vemorock.ogg"};

// Moves a waypoint by up to 10 units along x and z, so walkers on one edge do not share a line.
// The height is kept.
vec3 jitter(const vec3& p)
{
    double f1 = frand(), f2 = frand();
    return p + vec3{float((f1 - 0.5) * 20), 0, float((f2 - 0.5) * 20)};
}

// Dropping the height difference keeps a walker upright on a sloping leg. The facing holds for a
// whole leg, so it is set again when from and to change.
void face_leg(Walker& w)
{
    vec3 d = w.to - w.from;
    d.y = 0;
    w.obj.set_orientation(make_orientation(d, {0, 1, 0}));
}

// Screen animation and the visitor's typing, common to every desk list.
void animate_desk(Desk& d, uint32_t ticks)
{
    // The test also guards the modulo against zero frames. A picture lasts 100 ticks and kind
    // shifts the phase between desks: ticks 1230 with kind 4 gives 12, which is frame 4 of an
    // 8-frame sheet.
    if (d.screen_material.frames > 0)
        d.screen_material.frame = int(((ticks + uint32_t(d.kind)) / 100u) % uint32_t(d.screen_material.frames));
    if (d.person.m_model)
        d.person.set_time(ticks / 500.0);
}

}  // namespace

// ---- desks ----

void desk_switch_off(Desk& desk, bool by_player)
{
    // The music stops before the early return below. When the compo leaves the lights alone and
    // the player is not the cause, about half the calls silence the desk but leave its screen and
    // lamp as they were.
    desk.music.stop();
    if (!compos[game().level.index].lights && !by_player && frand() < 0.5)
        return;
    // This has to run before set_lit(false), since a machine that is already dark makes no sound.
    // Only a switch-off by the player can draw a curse.
    if (desk.machine.m_lit && desk.machine.m_model) {
        double dist, pan;
        positional(desk.pos, &dist, &pan);
        dist = std::max(dist, 1.0);
        play_sound(find_sound("screen.ogg"), 50 / dist, pan);
        if (frand() < 0.5 && desk.person.m_model && by_player)
            play_sound(find_sound((next_rand() & 1) ? "curse2.ogg" : "curse1.ogg"), (frand() + 2) * 50 / dist, pan);
    }
    desk.lamp.set_lit(false);
    desk.machine.set_lit(false);
    if (desk.machine.m_model && desk.machine.m_model->get_material("Screen")) {
        desk.screen_material.texture = get_texture("off.png");
        desk.screen_material.frame = 0;
        // Zero frames stops animate_desk from stepping through a sheet on the dark screen.
        desk.screen_material.frames = 0;
    }
}

void desk_switch_on(Desk& desk)
{
    // A desk already playing keeps its track. A newly started one jumps to a random point, so
    // desks that drew the same track are not in step.
    if (desk.speaker.m_model && !desk.music.playing()) {
        desk.music.play(desk_tracks[next_rand() % 3], true, 0.2);
        desk.music.seek(frand() * desk.music.length());
    }
    if (!desk.machine.m_model) {
        // nothing to light
    } else if (!desk.machine.m_model->get_material("Screen")) {
        // A machine without a "Screen" material is lit as it is. One with a screen needs a new
        // sheet first, and a broken one is skipped, though its lamp and speaker still come on.
        desk.machine.set_lit(true);
    } else if (!desk.broken) {
        const layout::ScreenSheet& sheet = layout::SCREEN_SHEETS[next_rand() % 5];
        desk.screen_material.texture = get_texture(sheet.name);
        desk.screen_material.frame = 0;
        desk.screen_material.frames = layout::SCREEN_FRAMES;
        desk.screen_material.columns = sheet.columns;
        desk.machine.set_lit(true);
    }
    desk.lamp.set_lit(true);
}

void desk_step(double dt)
{
    uint32_t ticks = get_ticks();
    for (Desk& d : game().arena.desks) {
        desk_rates(d, dt);
        animate_desk(d, ticks);
        if (d.music.playing()) {
            double dist, pan;
            positional(d.pos, &dist, &pan);
            dist = std::max(dist, 1.0);
            d.music.set_pan(pan);
            // At distance 25 the volume is 2 from inside the hall and 0.4 from elsewhere. The
            // clamp to 1 above prevents a division by zero and caps the volume at 50.
            d.music.set_volume((game().world == &arena_world ? 50 : 10) / dist);
            // The absolute sine gives 0 to 2, so the speaker hops between 13 and 15 units above
            // the desk position and never dips below.
            double bounce = 2 * std::fabs(std::sin((ticks + uint32_t(d.kind)) / 100.0));
            d.speaker.set_position(d.pos + vec3{0, float(13 + bounce), 0});
        }
    }
}

// Handles the sauna's smoke as well as the ring. Each smoke source adds at most one puff a call,
// with a chance that grows with dt, so the average rate hardly depends on the frame rate.
void ring_step(double dt)
{
    uint32_t ticks = get_ticks();
    if (game().world == &outer_world) {
        for (Desk& d : game().arena.ring_desks)
            animate_desk(d, ticks);
        for (Desk& d : game().arena.oldskool_desks)
            animate_desk(d, ticks);
    }
    if (game().world == &sauna_world && frand() < 10 * dt) {
        double a = frand(), b = frand(), c = frand();
        // The third draw picks a grey from 0.4 to 0.7. The first two spread the puff along z and
        // x.
        float g = float(0.4 + 0.3 * c);
        add_particle(to_vec3(layout::STOVE_SMOKE), {float((b - 0.5) * 10), 0, float((a - 0.5) * 10)}, g, g, g, 0.1f);
    }
    if (game().world == &outer_world) {
        if (frand() < 10 * dt) {
            double a = frand(), b = frand(), c = frand();
            add_particle(to_vec3(layout::GRILL_SMOKE), {float((c - 0.5) * 10), float(b * 10), float((a - 0.5) * 10)},
                         0, 0, 0, 0.1f);
        }
        double t = ticks / 500.0;
        game().objects.security_guy.set_time(t);
        game().objects.standing_person[0].set_time(t);
        game().objects.standing_person[1].set_time(t);
        game().objects.penguin.set_time(t);
    }
}

// ---- sleepers ----

void sleeper_step(double dt)
{
    for (Sleeper& s : game().arena.sleepers) {
        // An object without a world is an absent sleeper. Absent ones may lie down only while the
        // timer is above SWITCH_OFF_TIME, and awake must be cleared here because it stays set from
        // the last time they left.
        if (game().level.timer > SWITCH_OFF_TIME && !s.obj.world() && frand() < dt / 1000) {
            s.awake = false;
            s.obj.set_time(0);
            s.obj.set_world(s.world);
        }
        // Waking by chance leaves sleepers_left alone; wake_sleeper is what counts towards the
        // job.
        if (frand() < dt / 5000)
            s.awake = true;
        if (s.awake && s.obj.world()) {
            // Getting up runs the object's time from 0 to 1 at half speed, so it takes 2 units of
            // dt before the sleeper leaves the world.
            s.obj.set_time(s.obj.m_time + 0.5 * dt);
            if (s.obj.m_time > 1)
                s.obj.set_world(nullptr);
        }
    }
}

// ---- walkers ----

void create_walkers()
{
    for (int i = 0; i < 100; i++) {
        game().visitors.walkers.emplace_back();
        Walker& w = game().visitors.walkers.back();
        int e = next_rand() % layout::WALKER_EDGE_COUNT;
        int a = layout::WALKER_EDGES[e][0], b = layout::WALKER_EDGES[e][1];
        // Swapping the ends half the time sends walkers both ways along an edge. It must come
        // before target is set, because target names the waypoint ahead.
        if (!(frand() < 0.5))
            std::swap(a, b);
        w.target = b;
        w.speed = 5 + 10 * frand();
        w.from = jitter(to_vec3(layout::WAYPOINTS[a]));
        w.to = jitter(to_vec3(layout::WAYPOINTS[b]));
        double len = std::sqrt(length_sq(w.to - w.from));
        // Starting part-way along the leg spreads the crowd out from the first frame.
        w.progress = frand() * len;
        vec3 pos = len > 0 ? w.from + (w.to - w.from) * (w.progress / len) : w.from;
        if (frand() < 0.8)
            w.obj.set_model(get_model("person2"), get_model("person2lowpoly"), {0, 0, 0});
        else
            w.obj.set_model(get_model("person"), get_model("personlowpoly"), {0, 0, 0});
        w.obj.set_position(pos);
        face_leg(w);
        // The edge's index picks the world, hall edges coming first in the table. move_walkers
        // does not change it, so a walker keeps this world whichever edges it takes later.
        w.obj.set_world(e < layout::HALL_EDGES ? &arena_world : &outer_world);
        w.material = {};
        w.material.emission = 0;
        w.material.texture = nullptr;
        w.material.diffuse = {float(frand()), float(frand()), float(frand()), 1};
        w.obj.set_material("Material", &w.material);
    }
}

// Progress is the distance walked on the current leg, in world units. On passing the end, a walker
// picks a random edge at its target waypoint and starts a new leg.
void move_walkers(double dt)
{
    for (Walker& w : game().visitors.walkers) {
        double len = std::sqrt(length_sq(w.to - w.from));
        w.progress += dt * w.speed;
        if (w.progress > len) {
            std::vector<int> choices;
            // Edges have no direction, so both ends are compared. The edge just walked is among
            // the choices, so a walker may turn back, and a dead end still offers a way out.
            for (const auto& edge : layout::WALKER_EDGES) {
                if (edge[0] == w.target)
                    choices.push_back(edge[1]);
                else if (edge[1] == w.target)
                    choices.push_back(edge[0]);
            }
            NOXA_CHECK(!choices.empty());
            w.target = choices[size_t(next_rand()) % choices.size()];
            w.progress = 0;
            // Starting from the old, already jittered end point avoids a jump; only the new end
            // gets fresh jitter.
            w.from = w.to;
            w.to = jitter(to_vec3(layout::WAYPOINTS[w.target]));
            face_leg(w);
            len = std::sqrt(length_sq(w.to - w.from));
        }
        if (len > 0)
            w.obj.set_position(w.from + (w.to - w.from) * (w.progress / len));
        // The animation follows distance, not time, so the steps fit each walker's speed: 5 units
        // of walking advance it by 1.
        w.obj.set_time(w.progress * 0.2);
    }
}

void greet_walker(Walker& walker)
{
    double dist, pan;
    positional(walker.obj.m_pos, &dist, &pan);
    dist = std::max(dist, 1.0);
    // The random factor runs from 2 to 3, so at distance 10 the volume is 4 to 6.
    play_sound(find_sound("hey.ogg"), (frand() + 2) * 20 / dist, pan);
}

// ---- particles ----

void add_particle(const vec3& pos, const vec3& velocity, float r, float g, float b, float alpha)
{
    game().visitors.particles.push_back(Particle{pos, velocity, r, g, b, alpha, 1.0});
}

// Life starts at 1 and falls by half of dt, so a particle lasts about 2 units of dt. Upward speed
// grows by 5 per unit, which lifts a puff starting at rest vertically by roughly 10 units.
void particle_step(double dt)
{
    for (auto it = game().visitors.particles.begin(); it != game().visitors.particles.end();) {
        Particle& p = *it;
        p.life -= 0.5 * dt;
        p.pos.x += float(p.velocity.x * dt);
        p.pos.z += float(p.velocity.z * dt);
        p.pos.y += float(p.velocity.y * dt);
        p.velocity.y += float(5 * dt);
        if (p.life < 0)
            it = game().visitors.particles.erase(it);
        else
            ++it;
    }
}
