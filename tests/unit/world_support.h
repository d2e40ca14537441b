// Helpers shared by the world's tests: faces and materials made in memory,
// leaves and models filled by hand (no GL needed for queries and motion),
// and brute-force passes over every face of a built tree.
#pragma once

#include <cmath>
#include <functional>
#include <list>
#include <vector>

#include "render_support.h"
#include "world/world.h"

// Model axes equal to world axes: forward -z, right +x, up +y. (A new
// Object's rows are forward +x, right +y, up +z, a turned frame.)
const Orientation WORLD_AXES = {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}};

// Material records are never freed in the game; tests leak them the same way.
inline Material* world_test_material(double alpha = 1)
{
    Material* m = new Material;
    m->diffuse.a = float(alpha);
    return m;
}

inline Vertex world_vertex(const vec3& pos, const vec3& normal = {0, 1, 0}, float u = 0, float v = 0)
{
    Vertex out;
    out.pos = pos;
    out.normal = normal;
    out.tc[0] = u;
    out.tc[1] = v;
    return out;
}

inline Face world_face(const vec3& a, const vec3& b, const vec3& c, Material* material)
{
    return {{world_vertex(a), world_vertex(b), world_vertex(c)}, material};
}

inline double triangle_area(const vec3& a, const vec3& b, const vec3& c)
{
    return 0.5 * std::sqrt(length_sq(cross(b - a, c - a)));
}

inline double face_area(const Face& f)
{
    return triangle_area(f.corners[0].pos, f.corners[1].pos, f.corners[2].pos);
}

// Fills a model's single frame with collision faces by hand and sets its
// bounding sphere around their corners.
inline void fill_model(Model* model, const std::vector<CollFace>& faces)
{
    model->m_frames.clear();
    model->m_frames.resize(1);
    vec3 lo = {1e10f, 1e10f, 1e10f}, hi = {-1e10f, -1e10f, -1e10f};
    for (const CollFace& f : faces) {
        model->m_frames[0].collfaces.push_back(f);
        for (const vec3& v : f.v) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
    }
    if (faces.empty())
        return;
    model->m_center = (lo + hi) * 0.5;
    double r = 0;
    for (const CollFace& f : faces)
        for (const vec3& v : f.v)
            r = std::max(r, length_sq(v - model->m_center));
    model->m_radius = std::sqrt(r);
}

// A hand-made model of the given faces; lives for the program run.
inline Model* hand_model(const std::vector<CollFace>& faces)
{
    Model* model = new Model;
    fill_model(model, faces);
    return model;
}

// Two faces of a square in the plane y = height, spanning -half..half in x and z.
inline std::vector<CollFace> floor_faces(double half, double height = 0)
{
    float h = float(half), y = float(height);
    return {make_test_collface({-h, y, -h}, {-h, y, h}, {h, y, h}),
            make_test_collface({-h, y, -h}, {h, y, h}, {h, y, -h})};
}

// Turns a node into an inner node on plane with two leaves holding the given
// faces; boxes are the parent's halves.
inline void split_by_hand(World::Tree* node, const vec3& normal, double dist,
                          const std::vector<CollFace>& low_faces = {},
                          const std::vector<CollFace>& high_faces = {})
{
    node->model.m_frames.clear();
    node->plane = {normal, dist};
    for (int side = 0; side < 2; side++) {
        World::Tree* child = new World::Tree;
        child->min = node->min;
        child->max = node->max;
        fill_model(&child->model, side ? high_faces : low_faces);
        node->children[side] = child;
    }
    World::Tree* low = node->children[0];
    World::Tree* high = node->children[1];
    low->max = low->max + normal * (dist - dot(normal, low->max));
    high->min = high->min + normal * (dist - dot(normal, high->min));
}

inline void for_each_leaf(const World::Tree* node, const std::function<void(const World::Tree*, int)>& visit,
                          int depth = 0)
{
    if (node->is_leaf()) {
        visit(node, depth);
        return;
    }
    for (const World::Tree* child : node->children)
        if (child)
            for_each_leaf(child, visit, depth + 1);
}

// The nearest face hit over every leaf, without any culling.
inline bool brute_raytrace(const World& world, const vec3& origin, const vec3& dir, double* t,
                           const CollFace** face)
{
    bool hit = false;
    for_each_leaf(&world.m_root, [&](const World::Tree* leaf, int) {
        if (leaf->model.raytrace(origin, dir, t, face, 0))
            hit = true;
    });
    return hit;
}

inline std::vector<const CollFace*> brute_collisions(const World& world, const vec3& pos, double rad)
{
    std::vector<const CollFace*> out;
    for_each_leaf(&world.m_root, [&](const World::Tree* leaf, int) {
        for (const CollFace* f : leaf->model.find_collisions(pos, rad, 0))
            out.push_back(f);
    });
    return out;
}

// Summed area of the collision faces of every leaf (visible and hidden).
inline double leaf_face_area(const World& world)
{
    double area = 0;
    for_each_leaf(&world.m_root, [&](const World::Tree* leaf, int) {
        for (const auto* list : {&leaf->model.m_frames[0].collfaces, &leaf->model.m_frames[0].hidden_collfaces})
            for (const CollFace& f : *list)
                area += triangle_area(f.v[0], f.v[1], f.v[2]);
    });
    return area;
}
