// World costs on the game's levels: the tree build of each level, ray casts
// per second through the hall's tree against a pass over every face, and one
// advance of the player sphere walking the hall floor. Every figure is the
// median of several runs.
//
// Needs a display for the GL buffers of the leaf models (run under
// xvfb-run -a) and run/noxa.dat with the levels. Prints results only.
#include <GL/glew.h>
#include <SDL/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/asset_tables.h"
#include "platform/system.h"
#include "world/world.h"

namespace {

using Clock = std::chrono::steady_clock;

const int RUNS = 5;

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time of this process, which other programs on a busy machine
// disturb less than the clock on the wall.
double cpu_seconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool open_gl()
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        return false;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    if (!SDL_SetVideoMode(64, 64, 0, SDL_OPENGL))
        return false;
    return glewInit() == GLEW_OK;
}

void load_textures()
{
    for (const TextureRow& row : texture_table) {
        try {
            load_texture(row.name, row.mipmap, false);
        } catch (const std::runtime_error& e) {
            printf("(texture %s missing: %s)\n", row.name, e.what());
        }
    }
}

struct Ray {
    vec3 origin, dir;
};

// Rays of up to max_length units (0: from one random point of the level's box
// to another).
std::vector<Ray> random_rays(const World& world, int count, double max_length = 0)
{
    const vec3 lo = world.m_root.min, hi = world.m_root.max;
    auto point = [&] {
        return vec3{float(lo.x + frand() * (hi.x - lo.x)), float(lo.y + frand() * (hi.y - lo.y)),
                    float(lo.z + frand() * (hi.z - lo.z))};
    };
    std::vector<Ray> rays;
    for (int i = 0; i < count; i++) {
        vec3 a = point();
        vec3 d = point() - a;
        if (max_length > 0)
            d = d * (max_length * frand() / std::sqrt(length_sq(d)));
        rays.push_back({a, d});
    }
    return rays;
}

// The nearest face hit over every leaf, without the tree.
bool brute_raytrace(const World::Tree* node, const vec3& origin, const vec3& dir, double* t)
{
    if (!node->children[0] && !node->children[1])
        return node->model.raytrace(origin, dir, t, nullptr, 0);
    bool hit = false;
    for (const World::Tree* child : node->children)
        if (child)
            hit = brute_raytrace(child, origin, dir, t) || hit;
    return hit;
}

size_t leaf_faces(const World::Tree* node)
{
    if (!node->children[0] && !node->children[1])
        return node->model.m_frames[0].collfaces.size() + node->model.m_frames[0].hidden_collfaces.size();
    return leaf_faces(node->children[0]) + leaf_faces(node->children[1]);
}

void bench_builds()
{
    const char* const levels[3] = {"areena.obj", "areenaulko.obj", "sauna.obj"};
    for (const char* name : levels) {
        Mesh mesh;
        try {
            load_mesh(&mesh, name, 1.0);
        } catch (const std::runtime_error& e) {
            printf("%s: not loadable (%s)\n", name, e.what());
            continue;
        }
        std::vector<double> times, cpu_times;
        for (int run = 0; run < RUNS; run++) {
            World world;
            auto start = Clock::now();
            double cpu_start = cpu_seconds();
            world.build_tree(&mesh, 10);
            cpu_times.push_back(cpu_seconds() - cpu_start);
            times.push_back(seconds_since(start));
        }
        World world;
        world.build_tree(&mesh, 10);
        printf("build %-16s %6zu faces -> %7zu in the leaves: %.1f ms (processor %.1f ms)\n", name,
               mesh.faces.size(), leaf_faces(&world.m_root), median(times) * 1000, median(cpu_times) * 1000);
    }
}

void bench_rays(World& hall, const char* what, double max_length)
{
    srand(99);
    std::vector<Ray> rays = random_rays(hall, 20000, max_length);
    std::vector<double> tree_rates, brute_rates;
    int hits = 0;
    for (int run = 0; run < RUNS; run++) {
        auto start = Clock::now();
        hits = 0;
        for (const Ray& r : rays) {
            double t = 1;
            hits += hall.raytrace(r.origin, r.dir, &t, nullptr, nullptr);
        }
        tree_rates.push_back(rays.size() / seconds_since(start));

        const size_t brute_count = 1000;
        start = Clock::now();
        for (size_t i = 0; i < brute_count; i++) {
            double t = 1;
            brute_raytrace(&hall.m_root, rays[i].origin, rays[i].dir, &t);
        }
        brute_rates.push_back(brute_count / seconds_since(start));
    }
    double tree = median(tree_rates), brute = median(brute_rates);
    printf("hall rays, %s (%d of %zu hit): tree %.0f/s, every face %.0f/s, ratio %.1f\n", what, hits,
           rays.size(), tree, brute, tree / brute);
}

void bench_advance(World& hall)
{
    Object player;
    player.set_world(&hall);
    const double dt = 0.02;
    std::vector<double> times;
    for (int run = 0; run < RUNS; run++) {
        player.set_position({-180, -205 + 13, 20});
        for (int frame = 0; frame < 50; frame++) {
            player.add_velocity({0, float(-300 * dt), 0});
            player.advance(dt, 13);
        }
        const int frames = 400;
        auto start = Clock::now();
        for (int frame = 0; frame < frames; frame++) {
            // Walk 100 units/s along a clear lane of the floor, turning back
            // every 100 frames.
            player.m_velocity.x = 0;
            player.m_velocity.z = (frame / 100) % 2 ? 100.0f : -100.0f;
            player.add_velocity({0, float(-300 * dt), 0});
            player.advance(dt, 13);
        }
        times.push_back(seconds_since(start) / frames);
    }
    printf("advance of the walking player on the hall floor: %.1f us (on ground: %d)\n", median(times) * 1e6,
           int(player.m_on_ground));
    player.set_world(nullptr);
}

}  // namespace

// With an argument ("build", "rays" or "advance") only that part runs, for
// profiling one of them alone.
int main(int argc, char** argv)
{
    auto wanted = [argc, argv](const char* part) { return argc < 2 || std::string(argv[1]) == part; };
    std::string pack = std::string(NOXA_RUN_DIR) + "/noxa.dat";
    try {
        if (!open_gl()) {
            printf("bench_world: no GL context (run under xvfb-run -a)\n");
            return 0;
        }
        open_pack(pack.c_str());
        load_textures();
        if (wanted("build"))
            bench_builds();
        if (wanted("rays") || wanted("advance")) {
            World hall;
            hall.load("areena.obj");
            if (wanted("rays")) {
                bench_rays(hall, "across the level", 0);
                bench_rays(hall, "up to 200 units", 200);
            }
            if (wanted("advance"))
                bench_advance(hall);
        }
    } catch (const std::runtime_error& e) {
        printf("bench_world: %s\n", e.what());
    }
    SDL_Quit();
    return 0;
}
