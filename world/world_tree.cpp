// Building the BSP tree from the level mesh, and the tree walks that ray
// casts, collision queries and the filing of objects and lights build on.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <utility>
#include <vector>

#include "world/world_local.h"

namespace {

// Splitting axes by depth: the floor plan is cut twice as often as the height.
const vec3 SPLIT_AXES[5] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}};

// A node waiting to be split or made a leaf, with its faces: a range of the
// array holding the faces of every node of its depth.
struct BuildEntry {
    World::Tree* node;
    size_t begin, end;
};

Vertex lerp(const Vertex& a, const Vertex& b, double x)
{
    auto mix = [x](float p, float q) { return float(p + (double(q) - p) * x); };
    Vertex v;
    v.pos = {mix(a.pos.x, b.pos.x), mix(a.pos.y, b.pos.y), mix(a.pos.z, b.pos.z)};
    v.normal = {mix(a.normal.x, b.normal.x), mix(a.normal.y, b.normal.y), mix(a.normal.z, b.normal.z)};
    v.tc[0] = mix(a.tc[0], b.tc[0]);
    v.tc[1] = mix(a.tc[1], b.tc[1]);
    return v;
}

// The side a face lying entirely in the plane belongs to: the one its front
// looks at, so that it is drawn with the leaf it is seen from.
int facing_side(const Face& face, const Plane& plane)
{
    const Vertex* c = face.corners;
    vec3 n = cross(c[1].pos - c[0].pos, c[2].pos - c[0].pos);
    return dot(n, plane.normal) > 0 ? 1 : 0;
}

// Appends the pieces of face on side 0 of plane to low and those on side 1
// to high (either may be null), classifying its corners once for both.
// A corner on the plane counts for both sides; crossing points come only
// from edges whose ends lie strictly on opposite sides, and are the same
// vertex on both sides.
template <typename Out>
void cut_face(const Face& face, const Plane& plane, Out* low, Out* high)
{
    double da[3];   // distance along the normal, compared with plane.dist
    for (int i = 0; i < 3; i++)
        da[i] = dot(plane.normal, face.corners[i].pos);

    if (da[0] == plane.dist && da[1] == plane.dist && da[2] == plane.dist) {
        Out* out = facing_side(face, plane) == 1 ? high : low;
        if (out)
            out->push_back(face);
        return;
    }

    Vertex poly[2][4];
    int n[2] = {0, 0};
    for (int i = 0; i < 3; i++) {
        int j = (i + 1) % 3;
        const Vertex& a = face.corners[i];
        const Vertex& b = face.corners[j];
        if (da[i] <= plane.dist)
            poly[0][n[0]++] = a;
        if (da[i] >= plane.dist)
            poly[1][n[1]++] = a;
        if ((da[i] - plane.dist) * (da[j] - plane.dist) < 0) {
            double x = (plane.dist - da[i]) / (da[j] - da[i]);
            NOXA_CHECK(x >= 0 && x <= 1);
            poly[0][n[0]++] = poly[1][n[1]++] = lerp(a, b, x);
        }
    }
    Out* outs[2] = {low, high};
    for (int side = 0; side < 2; side++) {
        if (!outs[side])
            continue;
        const Vertex* p = poly[side];
        for (int k = 2; k < n[side]; k++)
            outs[side]->push_back({{p[0], p[k - 1], p[k]}, face.material});
    }
}

struct dvec3 {
    double x, y, z;
};

dvec3 to_double(const vec3& v) { return {v.x, v.y, v.z}; }
float axis(const vec3& v, int c) { return c == 0 ? v.x : c == 1 ? v.y : v.z; }
double ddot(const dvec3& a, const dvec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
dvec3 dcross(const dvec3& a, const dvec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
dvec3 dscale(const dvec3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
dvec3 dadd(const dvec3& a, const dvec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// How far outside a face's own bounds the corner test may still accept a
// point before the face counts as unboundable (world units).
const double MAX_FACE_REACH = 4;

// Widens (lo, hi) by every point of the face's plane that its corner test
// can accept. That test lets points through up to a small tolerance outside
// all three edges, or inside all three edge lines turned round; on a sliver
// both regions are triangles that grow as the sliver thins, with corners
// where two edge lines, shifted by the tolerance, meet in the plane. They
// are taken here with ten times the tolerance. False when two edges are too
// close to parallel or the region reaches too far.
bool widen_by_face_reach(const CollFace& cf, double* lo, double* hi)
{
    const double TOLERANCE = 1e-3;
    const dvec3 n = to_double(cf.normal);
    const double plane = ddot(to_double(cf.v[0]), n);
    double own_lo[3], own_hi[3];
    for (int c = 0; c < 3; c++) {
        own_lo[c] = std::min({axis(cf.v[0], c), axis(cf.v[1], c), axis(cf.v[2], c)}) - MAX_FACE_REACH;
        own_hi[c] = std::max({axis(cf.v[0], c), axis(cf.v[1], c), axis(cf.v[2], c)}) + MAX_FACE_REACH;
    }
    for (int i = 0; i < 3; i++) {
        int j = (i + 1) % 3;
        const dvec3 ei = to_double(cf.edge[i]), ej = to_double(cf.edge[j]);
        const dvec3 jn = dcross(ej, n), ni = dcross(n, ei), ij = dcross(ei, ej);
        double det = ddot(ei, jn);
        if (!(std::fabs(det) >= 1e-5))
            return false;
        for (double shift : {-TOLERANCE, TOLERANCE}) {
            double bi = shift + ddot(to_double(cf.v[i]), ei);
            double bj = shift + ddot(to_double(cf.v[j]), ej);
            dvec3 p = dscale(dadd(dadd(dscale(jn, bi), dscale(ni, bj)), dscale(ij, plane)), 1 / det);
            const double coords[3] = {p.x, p.y, p.z};
            for (int c = 0; c < 3; c++) {
                if (!(coords[c] >= own_lo[c] && coords[c] <= own_hi[c]))
                    return false;
                lo[c] = std::min(lo[c], coords[c]);
                hi[c] = std::max(hi[c], coords[c]);
            }
        }
    }
    return true;
}

// The leaf's visible faces in a flat array for ray casts, in model order,
// and the box where rays can meet them.
void collect_ray_faces(World::Tree* leaf)
{
    const std::list<CollFace>& faces = leaf->model.m_frames[0].collfaces;
    leaf->ray_faces.reserve(faces.size());
    double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
    bool bounded = true;
    for (const CollFace& cf : faces) {
        leaf->ray_faces.push_back({cf.v[0], cf.normal, &cf});
        bounded = bounded && widen_by_face_reach(cf, lo, hi);
    }
    leaf->has_ray_faces = true;
    leaf->ray_bounded = bounded && !faces.empty();
    if (!leaf->ray_bounded)
        return;
    // Room for the rounding of coordinates of this size.
    double size = std::max({std::fabs(lo[0]), std::fabs(lo[1]), std::fabs(lo[2]), std::fabs(hi[0]),
                            std::fabs(hi[1]), std::fabs(hi[2])});
    double margin = 1e-3 + 1e-6 * size;
    leaf->ray_min = {float(lo[0] - margin), float(lo[1] - margin), float(lo[2] - margin)};
    leaf->ray_max = {float(hi[0] + margin), float(hi[1] + margin), float(hi[2] + margin)};
}

// False only when the segment origin + dir * s, 0 <= s <= t, passes the
// leaf's ray box by more than the rounding of a hit point along it can
// explain, so that none of its faces can be met.
bool may_meet_faces(const World::Tree* leaf, const vec3& origin, const vec3& dir, double t)
{
    if (!leaf->ray_bounded)
        return true;
    double reach = std::max({std::fabs(origin.x), std::fabs(origin.y), std::fabs(origin.z)}) +
                   std::max({std::fabs(dir.x), std::fabs(dir.y), std::fabs(dir.z)}) * std::fabs(t);
    double margin = 1e-3 + 1e-6 * reach;
    if (!std::isfinite(margin))
        return true;
    double enter = 0, leave = t;
    for (int c = 0; c < 3; c++) {
        double low = axis(leaf->ray_min, c) - margin, high = axis(leaf->ray_max, c) + margin;
        double o = axis(origin, c), d = axis(dir, c);
        if (d == 0) {
            if (o < low || o > high)
                return false;
            continue;
        }
        double a = (low - o) / d, b = (high - o) / d;
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
    }
    return enter <= leave;
}

// The leaf model's ray test over its flat face array: the same arithmetic in
// the same order, so the same face wins a tie.
bool trace_ray_faces(const std::vector<World::RayFace>& faces, const vec3& origin, const vec3& dir, double* dist,
                     const CollFace** face)
{
    bool hit = false;
    for (const World::RayFace& rf : faces) {
        double denominator = dot(rf.normal, dir);
        if (std::fabs(denominator) < 1e-8)
            continue;
        double t = dot(rf.v0 - origin, rf.normal) / denominator;
        if (t < 0 || t >= *dist)
            continue;
        if (!rf.face->contains(origin + dir * t))
            continue;
        *dist = t;
        if (face)
            *face = rf.face;
        hit = true;
    }
    return hit;
}

void widen(vec3* min, vec3* max, const vec3& p)
{
    min->x = std::min(min->x, p.x);
    min->y = std::min(min->y, p.y);
    min->z = std::min(min->z, p.z);
    max->x = std::max(max->x, p.x);
    max->y = std::max(max->y, p.y);
    max->z = std::max(max->z, p.z);
}

}  // namespace

World::Tree::~Tree()
{
    delete children[0];
    delete children[1];
}

World::World() : m_ambient{0.1f, 0.1f, 0.1f, 1.0f} {}

// ---- loading ----

void World::load(const char* name)
{
    Mesh mesh;
    load_mesh(&mesh, name, 1.0);
    auto wall = mesh.materials.find("invisiblewall");
    if (wall != mesh.materials.end())
        wall->second->diffuse.a = 0;
    // The leaves take their material maps from the mesh, so the map moves to
    // the world only after the build; the records are the same either way.
    build_tree(&mesh, 10);
    m_materials = std::move(mesh.materials);
    m_loaded = true;
}

void World::build_tree(const Mesh* mesh, int max_depth)
{
    m_root.min = {1e10f, 1e10f, 1e10f};
    m_root.max = {-1e10f, -1e10f, -1e10f};
    for (const Face& face : mesh->faces)
        for (const Vertex& corner : face.corners)
            widen(&m_root.min, &m_root.max, corner.pos);
    printf("BSP depth %d\n", max_depth);

    // Breadth first, one depth at a time. The faces of all nodes of a depth
    // lie in one array, node after node, children in the order they are
    // made; the arrays of two depths swap roles so that their memory serves
    // every depth. Only a leaf's own faces become the list its model is
    // loaded from.
    std::vector<Face> faces(mesh->faces.begin(), mesh->faces.end()), next, high_side;
    std::vector<BuildEntry> level = {{&m_root, 0, faces.size()}}, next_level;
    for (int depth = 0; depth < max_depth; depth++) {
        const vec3& normal = SPLIT_AXES[depth % 5];
        next.clear();
        next_level.clear();
        for (const BuildEntry& entry : level) {
            Tree* node = entry.node;
            node->plane.normal = normal;
            node->plane.dist = 0.5 * dot(normal, node->min + node->max);
            size_t low_begin = next.size();
            high_side.clear();
            for (size_t i = entry.begin; i < entry.end; i++)
                cut_face(faces[i], node->plane, &next, &high_side);
            size_t high_begin = next.size();
            next.insert(next.end(), high_side.begin(), high_side.end());
            for (int side = 0; side < 2; side++) {
                Tree* child = new Tree;
                child->min = node->min;
                child->max = node->max;
                node->children[side] = child;
                next_level.push_back({child, side ? high_begin : low_begin, side ? next.size() : high_begin});
            }
            Tree* low = node->children[0];
            Tree* high = node->children[1];
            low->max = low->max + normal * (node->plane.dist - dot(normal, low->max));
            high->min = high->min + normal * (node->plane.dist - dot(normal, high->min));
        }
        std::swap(faces, next);
        std::swap(level, next_level);
    }
    for (const BuildEntry& entry : level) {
        Tree* node = entry.node;
        node->children[0] = node->children[1] = nullptr;
        node->model.load(mesh, std::list<Face>(faces.begin() + entry.begin, faces.begin() + entry.end), true);
        collect_ray_faces(node);
    }
}

void World::split_faces(const std::list<Face>& faces, const World::Tree* tree, int side, std::list<Face>* out)
{
    for (const Face& face : faces)
        cut_face(face, tree->plane, side == 0 ? out : nullptr, side == 1 ? out : nullptr);
}

Material* World::get_material(const char* name)
{
    auto it = m_materials.find(name);
    return it == m_materials.end() ? nullptr : it->second;
}

void World::set_ambient(const Color& c) { m_ambient = c; }

// ---- queries ----

bool World::raytrace(const vec3& origin, const vec3& dir, double* t, const CollFace** face, Object** obj,
                     const World::Tree* node)
{
    if (length_sq(dir) < 1e-12)
        return false;
    if (!node)
        node = &m_root;

    vec3 end = origin + dir * *t;
    vec3 lo = {std::min(origin.x, end.x), std::min(origin.y, end.y), std::min(origin.z, end.z)};
    vec3 hi = {std::max(origin.x, end.x), std::max(origin.y, end.y), std::max(origin.z, end.z)};
    if (node->min.x > hi.x || node->min.y > hi.y || node->min.z > hi.z || lo.x > node->max.x ||
        lo.y > node->max.y || lo.z > node->max.z)
        return false;

    if (!node->is_leaf()) {
        int near = dot(node->plane.normal, origin) > node->plane.dist ? 1 : 0;
        bool hit = false;
        if (node->children[near])
            hit = raytrace(origin, dir, t, face, obj, node->children[near]);
        if (node->children[1 - near])
            hit = raytrace(origin, dir, t, face, obj, node->children[1 - near]) || hit;
        return hit;
    }

    bool hit = false;
    bool face_hit;
    if (node->has_ray_faces)
        face_hit = may_meet_faces(node, origin, dir, *t) && trace_ray_faces(node->ray_faces, origin, dir, t, face);
    else
        face_hit = node->model.raytrace(origin, dir, t, face, 0);
    if (face_hit) {
        hit = true;
        if (obj)
            *obj = nullptr;
    }
    for (Object* o : node->objects) {
        if (o->raytrace(origin, dir, t)) {
            if (obj)
                *obj = o;
            if (face)
                *face = nullptr;
            hit = true;
        }
    }
    return hit;
}

bool World::find_collisions(const vec3& pos, double rad, const CollFaceSet& exclude,
                            std::list<const CollFace*>* out) const
{
    std::deque<const Tree*> work = {&m_root};
    while (!work.empty()) {
        const Tree* node = work.front();
        work.pop_front();
        if (node->is_leaf()) {
            for (const CollFace* face : node->model.find_collisions(pos, rad, 0))
                if (!exclude.count(face))
                    out->push_back(face);
        }
        double d = dot(node->plane.normal, pos);
        if (node->children[0] && rad + node->plane.dist + 0.1 > d)
            work.push_back(node->children[0]);
        if (node->children[1] && d > node->plane.dist - rad - 0.1)
            work.push_back(node->children[1]);
    }
    return !out->empty();
}

// ---- filing ----

namespace {

// Every leaf that the sphere (center, rad) reaches, breadth first.
template <typename Visit>
void for_each_reached_leaf(World::Tree* root, const vec3& center, double rad, Visit visit)
{
    NOXA_CHECK(rad > 0);
    std::deque<World::Tree*> work = {root};
    while (!work.empty()) {
        World::Tree* node = work.front();
        work.pop_front();
        if (node->is_leaf())
            visit(node);
        double d = dot(node->plane.normal, center);
        if (node->children[0] && rad + node->plane.dist > d)
            work.push_back(node->children[0]);
        if (node->children[1] && d > node->plane.dist - rad)
            work.push_back(node->children[1]);
    }
}

}  // namespace

void World::register_obj(Object* obj, const vec3& center, double rad, bool add)
{
    for_each_reached_leaf(&m_root, center, rad, [obj, add](Tree* tree) {
        if (add) {
            tree->objects.push_back(obj);
            return;
        }
        auto i = std::find(tree->objects.begin(), tree->objects.end(), obj);
        NOXA_CHECK(i != tree->objects.end());
        tree->objects.erase(i);
    });
}

void World::register_light(Light* light, bool add)
{
    for_each_reached_leaf(&m_root, light->m_pos, LIGHT_REACH * light->m_brightness, [light, add](Tree* tree) {
        if (add) {
            tree->remote_lights.push_back(light);
            tree->lights_sorted = false;
            return;
        }
        auto i = std::find(tree->remote_lights.begin(), tree->remote_lights.end(), light);
        NOXA_CHECK(i != tree->remote_lights.end());
        tree->remote_lights.erase(i);
    });
}

void World::remove_all_objects()
{
    std::deque<Tree*> work = {&m_root};
    while (!work.empty()) {
        Tree* node = work.front();
        work.pop_front();
        while (!node->objects.empty()) {
            Object* obj = node->objects.front();
            NOXA_CHECK(obj->world() == this);
            obj->set_world(nullptr);
        }
        for (Tree* child : node->children)
            if (child)
                work.push_back(child);
    }
}
