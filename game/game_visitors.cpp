// The visitors: desks switching their screens, lamps and speakers on and
// off, the walkers on their waypoint graph, the sleepers on the stands, the
// fixed characters' animation, and short-lived particles.

#include <algorithm>
#include <cmath>

#include "game/game.h"
#include "platform/system.h"

namespace {

const vec3 waypoints[34] = {
    {-300, -205, -180}, {-300, -205, 20},  {-180, -205, -180}, {-180, -205, 20},  {-60, -205, -180},
    {-60, -205, 20},    {60, -205, -180},  {60, -205, 20},     {-360, -160, -240}, {-360, -160, 80},
    {120, -160, -240},  {120, -160, 80},   {350, -151, 410},   {620, -151, -90},  {450, -151, -440},
    {-110, -151, -660}, {-610, -151, -510}, {-900, -151, -130}, {-600, -151, 400}, {-130, -151, 470},
    {360, -21, 390},    {590, -21, 80},    {590, -21, -200},   {390, -21, -500},  {-110, -21, -660},
    {-600, -21, -540},  {-830, -21, -250}, {-820, -21, 10},    {-640, -21, 370},  {-120, -21, 480},
    {-700, -151, -520}, {-840, -151, -370}, {-60, -151, -750},  {-140, -151, -750},
};

const int walker_edges[38][2] = {
    {0, 1},   {2, 3},   {4, 5},   {6, 7},   {0, 2},   {2, 4},   {4, 6},   {1, 3},   {3, 5},   {5, 7},
    {0, 8},   {1, 9},   {6, 10},  {7, 11},  {12, 13}, {13, 14}, {14, 15}, {15, 16}, {16, 17}, {17, 18},
    {18, 19}, {19, 12}, {20, 21}, {21, 22}, {22, 23}, {23, 24}, {24, 25}, {25, 26}, {26, 27}, {27, 28},
    {28, 29}, {29, 20}, {15, 30}, {30, 31}, {31, 17}, {15, 32}, {32, 33}, {33, 15},
};

const char* const screen_pictures[5] = {"cs.png", "wow.png", "fr.png", "sorvi.png", "seko.png"};
const char* const desk_tracks[3] = {"arenapoppt1.ogg", "noxaz.ogg", "vemorock.ogg"};
Texture* off_texture = nullptr;

vec3 jitter(const vec3& p)
{
    double f1 = frand(), f2 = frand();
    return p + vec3{float((f1 - 0.5) * 20), 0, float((f2 - 0.5) * 20)};
}

void face_leg(Walker& w)
{
    vec3 d = w.to - w.from;
    d.y = 0;
    w.obj.set_orientation(make_orientation(d, {0, 1, 0}));
}

// Screen animation and the visitor's typing, common to every desk list.
void animate_desk(Desk& d, uint32_t ticks)
{
    if (d.screen_material.frames > 0)
        d.screen_material.frame = int(((ticks + uint32_t(d.kind)) / 100u) % uint32_t(d.screen_material.frames));
    if (d.person.m_model)
        d.person.set_time(ticks / 500.0);
}

}  // namespace

// ---- desks ----

void desk_switch_off(Desk& desk, bool by_player)
{
    desk.music.stop();
    if (!compos[current_level].lights && !by_player && frand() < 0.5)
        return;
    if (desk.machine.m_lit && desk.machine.m_model) {
        double dist, pan;
        positional(desk.pos, &dist, &pan);
        dist = std::max(dist, 1.0);
        play_sound(find_sound("screen.ogg"), 50 / dist, pan);
        if (frand() < 0.5 && desk.person.m_model && by_player)
            play_sound(find_sound((std::rand() & 1) ? "curse2.ogg" : "curse1.ogg"), (frand() + 2) * 50 / dist, pan);
    }
    desk.lamp.set_lit(false);
    desk.machine.set_lit(false);
    if (desk.machine.m_model && desk.machine.m_model->get_material("Screen")) {
        if (!off_texture)
            off_texture = get_texture("off.png");
        desk.screen_material.texture = off_texture;
        desk.screen_material.frame = 0;
        desk.screen_material.frames = 0;
    }
}

void desk_switch_on(Desk& desk)
{
    if (desk.speaker.m_model && !desk.music.playing()) {
        desk.music.play(desk_tracks[std::rand() % 3], true, 0.2);
        desk.music.seek(frand() * desk.music.length());
    }
    if (!desk.machine.m_model) {
        // nothing to light
    } else if (!desk.machine.m_model->get_material("Screen")) {
        desk.machine.set_lit(true);
    } else if (!desk.broken) {
        int p = std::rand() % 5;
        desk.screen_material.texture = get_texture(screen_pictures[p]);
        desk.screen_material.frame = 0;
        desk.screen_material.frames = 128;
        desk.screen_material.columns = p < 3 ? 1 : 2;
        desk.machine.set_lit(true);
    }
    desk.lamp.set_lit(true);
}

void desk_step(double dt)
{
    uint32_t ticks = get_ticks();
    for (Desk& d : desks) {
        desk_rates(d, dt);
        animate_desk(d, ticks);
        if (d.music.playing()) {
            double dist, pan;
            positional(d.pos, &dist, &pan);
            dist = std::max(dist, 1.0);
            d.music.set_pan(pan);
            d.music.set_volume((current_world == &arena_world ? 50 : 10) / dist);
            double bounce = 2 * std::fabs(std::sin((ticks + uint32_t(d.kind)) / 100.0));
            d.speaker.set_position(d.pos + vec3{0, float(13 + bounce), 0});
        }
    }
}

void ring_step(double dt)
{
    uint32_t ticks = get_ticks();
    if (current_world == &outer_world) {
        for (Desk& d : ring_desks)
            animate_desk(d, ticks);
        for (Desk& d : oldskool_desks)
            animate_desk(d, ticks);
    }
    if (current_world == &sauna_world && frand() < 10 * dt) {
        double a = frand(), b = frand(), c = frand();
        float g = float(0.4 + 0.3 * c);
        add_particle({-530, -190, -430}, {float((b - 0.5) * 10), 0, float((a - 0.5) * 10)}, g, g, g, 0.1f);
    }
    if (current_world == &outer_world) {
        if (frand() < 10 * dt) {
            double a = frand(), b = frand(), c = frand();
            add_particle({-760, -132, -250}, {float((c - 0.5) * 10), float(b * 10), float((a - 0.5) * 10)}, 0, 0, 0,
                         0.1f);
        }
        double t = ticks / 500.0;
        security_guy.set_time(t);
        standing_person[0].set_time(t);
        standing_person[1].set_time(t);
        penguin.set_time(t);
    }
}

// ---- sleepers ----

void sleeper_step(double dt)
{
    for (Sleeper& s : sleepers) {
        if (compo_timer > 320 && !s.obj.world() && frand() < dt / 1000) {
            s.awake = false;
            s.obj.set_time(0);
            s.obj.set_world(s.world);
        }
        if (frand() < dt / 5000)
            s.awake = true;
        if (s.awake && s.obj.world()) {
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
        walkers.emplace_back();
        Walker& w = walkers.back();
        int e = std::rand() % 38;
        int a = walker_edges[e][0], b = walker_edges[e][1];
        if (!(frand() < 0.5))
            std::swap(a, b);
        w.target = b;
        w.speed = 5 + 10 * frand();
        w.from = jitter(waypoints[a]);
        w.to = jitter(waypoints[b]);
        double len = std::sqrt(length_sq(w.to - w.from));
        w.progress = frand() * len;
        vec3 pos = len > 0 ? w.from + (w.to - w.from) * (w.progress / len) : w.from;
        if (frand() < 0.8)
            w.obj.set_model(get_model("person2"), get_model("person2lowpoly"), {0, 0, 0});
        else
            w.obj.set_model(get_model("person"), get_model("personlowpoly"), {0, 0, 0});
        w.obj.set_position(pos);
        face_leg(w);
        w.obj.set_world(e < 14 ? &arena_world : &outer_world);
        w.material = {};
        w.material.emission = 0;
        w.material.texture = nullptr;
        w.material.diffuse = {float(frand()), float(frand()), float(frand()), 1};
        w.obj.set_material("Material", &w.material);
    }
}

void move_walkers(double dt)
{
    for (Walker& w : walkers) {
        double len = std::sqrt(length_sq(w.to - w.from));
        w.progress += dt * w.speed;
        if (w.progress > len) {
            std::vector<int> choices;
            for (const auto& edge : walker_edges) {
                if (edge[0] == w.target)
                    choices.push_back(edge[1]);
                else if (edge[1] == w.target)
                    choices.push_back(edge[0]);
            }
            NOXA_CHECK(!choices.empty());
            w.target = choices[size_t(std::rand()) % choices.size()];
            w.progress = 0;
            w.from = w.to;
            w.to = jitter(waypoints[w.target]);
            face_leg(w);
            len = std::sqrt(length_sq(w.to - w.from));
        }
        if (len > 0)
            w.obj.set_position(w.from + (w.to - w.from) * (w.progress / len));
        w.obj.set_time(w.progress * 0.2);
    }
}

void greet_walker(Walker& walker)
{
    double dist, pan;
    positional(walker.obj.m_pos, &dist, &pan);
    dist = std::max(dist, 1.0);
    play_sound(find_sound("hey.ogg"), (frand() + 2) * 20 / dist, pan);
}

// ---- particles ----

void add_particle(const vec3& pos, const vec3& velocity, float r, float g, float b, float alpha)
{
    particles.push_back(Particle{pos, velocity, r, g, b, alpha, 1.0});
}

void particle_step(double dt)
{
    for (auto it = particles.begin(); it != particles.end();) {
        Particle& p = *it;
        p.life -= 0.5 * dt;
        p.pos.x += float(p.velocity.x * dt);
        p.pos.z += float(p.velocity.z * dt);
        p.pos.y += float(p.velocity.y * dt);
        p.velocity.y += float(5 * dt);
        if (p.life < 0)
            it = particles.erase(it);
        else
            ++it;
    }
}
