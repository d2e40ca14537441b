// Building the BSP tree from the level mesh, and the tree walks that ray
// casts, collision queries and the filing of objects and lights build on.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <utility>

#include "world/world_local.h"

namespace {

// Splitting axes by depth: the floor plan is cut twice as often as the height.
const vec3 SPLIT_AXES[5] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}};

struct BuildEntry {
    World::Tree* node;
    std::list<Face> faces;
    int depth;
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
}

void World::build_tree(const Mesh* mesh, int max_depth)
{
    m_root.min = {1e10f, 1e10f, 1e10f};
    m_root.max = {-1e10f, -1e10f, -1e10f};
    for (const Face& face : mesh->faces)
        for (const Vertex& corner : face.corners)
            widen(&m_root.min, &m_root.max, corner.pos);
    printf("BSP depth %d\n", max_depth);

    std::deque<BuildEntry> work;
    work.push_back({&m_root, mesh->faces, 0});
    while (!work.empty()) {
        BuildEntry entry = std::move(work.front());
        work.pop_front();
        Tree* node = entry.node;
        if (entry.depth >= max_depth) {
            node->children[0] = node->children[1] = nullptr;
            node->model.load(mesh, entry.faces, true);
            continue;
        }

        const vec3& normal = SPLIT_AXES[entry.depth % 5];
        node->plane.normal = normal;
        node->plane.dist = 0.5 * dot(normal, node->min + node->max);
        for (int side = 0; side < 2; side++) {
            Tree* child = new Tree;
            child->min = node->min;
            child->max = node->max;
            node->children[side] = child;
            std::list<Face> part;
            split_faces(entry.faces, node, side, &part);
            work.push_back({child, std::move(part), entry.depth + 1});
        }
        Tree* low = node->children[0];
        Tree* high = node->children[1];
        low->max = low->max + normal * (node->plane.dist - dot(normal, low->max));
        high->min = high->min + normal * (node->plane.dist - dot(normal, high->min));
    }
}

void World::split_faces(const std::list<Face>& faces, const World::Tree* tree, int side, std::list<Face>* out)
{
    const Plane& plane = tree->plane;
    for (const Face& face : faces) {
        double da[3];   // distance along the normal, compared with plane.dist
        for (int i = 0; i < 3; i++)
            da[i] = dot(plane.normal, face.corners[i].pos);

        if (da[0] == plane.dist && da[1] == plane.dist && da[2] == plane.dist) {
            if (facing_side(face, plane) == side)
                out->push_back(face);
            continue;
        }

        // A corner on the plane belongs to both sides; crossing points only
        // come from edges whose ends lie strictly on opposite sides.
        Vertex poly[4];
        int n = 0;
        for (int i = 0; i < 3; i++) {
            int j = (i + 1) % 3;
            const Vertex& a = face.corners[i];
            const Vertex& b = face.corners[j];
            bool on_side = side == 1 ? da[i] >= plane.dist : da[i] <= plane.dist;
            if (on_side)
                poly[n++] = a;
            if ((da[i] - plane.dist) * (da[j] - plane.dist) < 0) {
                double x = (plane.dist - da[i]) / (da[j] - da[i]);
                NOXA_CHECK(x >= 0 && x <= 1);
                poly[n++] = lerp(a, b, x);
            }
        }
        for (int k = 2; k < n; k++)
            out->push_back({{poly[0], poly[k - 1], poly[k]}, face.material});
    }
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
    if (node->model.raytrace(origin, dir, t, face, 0)) {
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
