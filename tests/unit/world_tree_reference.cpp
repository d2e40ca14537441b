// The tree the builder makes, checked against a plain rebuild written here
// (face lists, one pass per side, breadth first), and ray casts checked
// against the plain near-side-first walk that asks every leaf model in turn.
// The drawing order of the level depends on the tree down to the order of
// the faces in each leaf, so the comparison is exact.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "support/capture.h"
#include "support/gl_context.h"
#include "world_support.h"

namespace {

const vec3 AXES[5] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}};

struct RefNode {
    vec3 min, max;
    Plane plane;
    std::list<Face> faces;   // leaves only
    int children[2] = {-1, -1};
};

Vertex mix_vertex(const Vertex& a, const Vertex& b, double x)
{
    auto mix = [x](float p, float q) { return float(p + (double(q) - p) * x); };
    return {{mix(a.pos.x, b.pos.x), mix(a.pos.y, b.pos.y), mix(a.pos.z, b.pos.z)},
            {mix(a.normal.x, b.normal.x), mix(a.normal.y, b.normal.y), mix(a.normal.z, b.normal.z)},
            {mix(a.tc[0], b.tc[0]), mix(a.tc[1], b.tc[1])}};
}

// One side of the plane: corners on the plane belong to both sides, a face
// lying in the plane to the side its front looks at.
std::list<Face> ref_side(const std::list<Face>& faces, const Plane& plane, int side)
{
    std::list<Face> out;
    for (const Face& f : faces) {
        double d[3];
        for (int i = 0; i < 3; i++)
            d[i] = dot(plane.normal, f.corners[i].pos);
        if (d[0] == plane.dist && d[1] == plane.dist && d[2] == plane.dist) {
            vec3 n = cross(f.corners[1].pos - f.corners[0].pos, f.corners[2].pos - f.corners[0].pos);
            if ((dot(n, plane.normal) > 0 ? 1 : 0) == side)
                out.push_back(f);
            continue;
        }
        std::vector<Vertex> poly;
        for (int i = 0; i < 3; i++) {
            int j = (i + 1) % 3;
            if (side == 1 ? d[i] >= plane.dist : d[i] <= plane.dist)
                poly.push_back(f.corners[i]);
            if ((d[i] - plane.dist) * (d[j] - plane.dist) < 0)
                poly.push_back(mix_vertex(f.corners[i], f.corners[j], (plane.dist - d[i]) / (d[j] - d[i])));
        }
        for (size_t k = 2; k < poly.size(); k++)
            out.push_back({{poly[0], poly[k - 1], poly[k]}, f.material});
    }
    return out;
}

// Nodes in breadth-first order, as the builder makes them.
std::vector<RefNode> ref_build(const Mesh& mesh, int max_depth)
{
    std::vector<RefNode> nodes(1);
    nodes[0].min = {1e10f, 1e10f, 1e10f};
    nodes[0].max = {-1e10f, -1e10f, -1e10f};
    for (const Face& f : mesh.faces)
        for (const Vertex& c : f.corners) {
            vec3& lo = nodes[0].min;
            vec3& hi = nodes[0].max;
            lo = {std::min(lo.x, c.pos.x), std::min(lo.y, c.pos.y), std::min(lo.z, c.pos.z)};
            hi = {std::max(hi.x, c.pos.x), std::max(hi.y, c.pos.y), std::max(hi.z, c.pos.z)};
        }
    struct Entry {
        int node;
        std::list<Face> faces;
        int depth;
    };
    std::deque<Entry> work = {{0, mesh.faces, 0}};
    while (!work.empty()) {
        Entry e = work.front();
        work.pop_front();
        if (e.depth >= max_depth) {
            nodes[size_t(e.node)].faces = e.faces;
            continue;
        }
        const vec3& n = AXES[e.depth % 5];
        RefNode parent = nodes[size_t(e.node)];
        parent.plane = {n, 0.5 * dot(n, parent.min + parent.max)};
        for (int side = 0; side < 2; side++) {
            RefNode child;
            child.min = parent.min;
            child.max = parent.max;
            if (side == 0)
                child.max = child.max + n * (parent.plane.dist - dot(n, child.max));
            else
                child.min = child.min + n * (parent.plane.dist - dot(n, child.min));
            parent.children[side] = int(nodes.size());
            nodes.push_back(child);
            work.push_back({parent.children[side], ref_side(e.faces, parent.plane, side), e.depth + 1});
        }
        nodes[size_t(e.node)] = parent;
    }
    return nodes;
}

bool same_bits(const vec3& a, const vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A thin triangle in the plane y = 0.5 along x from x0 to x1, width w at x1.
Face sliver(float x0, float x1, float z, float w, Material* m)
{
    return world_face({x0, 0.5f, z}, {x1, 0.5f, z + w}, {x1, 0.5f, z}, m);
}

// A room on an integer grid (many corners on the splitting planes), faces
// lying in splitting planes, random triangles with integer corners, and
// slivers whose corner test reaches past their own leaf.
Mesh reference_mesh()
{
    Mesh mesh;
    Material* m = world_test_material();
    mesh.materials["room"] = m;
    const float s = 64;
    for (int i = -4; i < 4; i++)
        for (int k = -4; k < 4; k++) {
            float x0 = i * 16.0f, x1 = x0 + 16, z0 = k * 16.0f, z1 = z0 + 16;
            mesh.faces.push_back(world_face({x0, -s, z0}, {x0, -s, z1}, {x1, -s, z1}, m));
            mesh.faces.push_back(world_face({x0, -s, z0}, {x1, -s, z1}, {x1, -s, z0}, m));
            mesh.faces.push_back(world_face({x0, s, z0}, {x1, s, z0}, {x1, s, z1}, m));
        }
    mesh.faces.push_back(world_face({0, -s, -20}, {0, -s, 20}, {0, 0, 20}, m));
    mesh.faces.push_back(world_face({0, -s, -20}, {0, 0, 20}, {0, -s, 20}, m));
    mesh.faces.push_back(world_face({-s, 0, -s}, {s, 0, s}, {s, 0, -s}, m));
    srand(5);
    for (int i = 0; i < 400; i++) {
        int base[3] = {rand() % 100 - 50, rand() % 100 - 50, rand() % 100 - 50};
        vec3 p[3];
        for (vec3& v : p)
            v = {float(base[0] + rand() % 25 - 12), float(base[1] + rand() % 25 - 12),
                 float(base[2] + rand() % 25 - 12)};
        mesh.faces.push_back(world_face(p[0], p[1], p[2], m));
    }
    // Reaching about 2 units past x = -7 (into the next leaf), and far.
    mesh.faces.push_back(sliver(-7, 7, 20, 0.0014f, m));
    mesh.faces.push_back(sliver(-30, 10, -20, 0.00001f, m));
    return mesh;
}

World* reference_world(const Mesh& mesh)
{
    static World* world = nullptr;
    if (!world) {
        register_model_textures();
        world = new World;
        CapturedStdout quiet;
        world->build_tree(&mesh, 10);
    }
    return world;
}

const Mesh& fixture()
{
    static Mesh mesh = reference_mesh();
    return mesh;
}

// The plain walk: segment box against node box, near side first, every leaf
// model asked in turn.
bool plain_raytrace(const World::Tree* node, const vec3& origin, const vec3& dir, double* t, const CollFace** face)
{
    vec3 end = origin + dir * *t;
    if (node->min.x > std::max(origin.x, end.x) || node->min.y > std::max(origin.y, end.y) ||
        node->min.z > std::max(origin.z, end.z) || std::min(origin.x, end.x) > node->max.x ||
        std::min(origin.y, end.y) > node->max.y || std::min(origin.z, end.z) > node->max.z)
        return false;
    if (node->is_leaf())
        return node->model.raytrace(origin, dir, t, face, 0);
    int near = dot(node->plane.normal, origin) > node->plane.dist ? 1 : 0;
    bool hit = plain_raytrace(node->children[near], origin, dir, t, face);
    return plain_raytrace(node->children[1 - near], origin, dir, t, face) || hit;
}

TEST(WorldTreeReference, SameSplitsLeavesAndFaceOrder)
{
    NOXA_REQUIRE_GL();
    std::vector<RefNode> ref = ref_build(fixture(), 10);
    World* world = reference_world(fixture());

    std::deque<const World::Tree*> work = {&world->m_root};
    size_t index = 0, leaves = 0, faces = 0;
    while (!work.empty()) {
        const World::Tree* node = work.front();
        work.pop_front();
        ASSERT_LT(index, ref.size());
        const RefNode& r = ref[index++];
        SCOPED_TRACE(index - 1);
        ASSERT_TRUE(same_bits(node->min, r.min) && same_bits(node->max, r.max));
        ASSERT_EQ(node->is_leaf(), r.children[0] < 0);
        if (!node->is_leaf()) {
            ASSERT_TRUE(same_bits(node->plane.normal, r.plane.normal));
            ASSERT_EQ(node->plane.dist, r.plane.dist);
            work.push_back(node->children[0]);
            work.push_back(node->children[1]);
            continue;
        }
        // Every piece keeps its corners, in the order it was made.
        const std::list<CollFace>& got = node->model.m_frames[0].collfaces;
        ASSERT_EQ(got.size(), r.faces.size());
        auto g = got.begin();
        for (const Face& f : r.faces) {
            for (int c = 0; c < 3; c++)
                ASSERT_TRUE(same_bits(g->v[c], f.corners[c].pos));
            ++g;
        }
        leaves++;
        faces += got.size();
    }
    EXPECT_EQ(index, ref.size());
    EXPECT_EQ(leaves, 1024u);
    EXPECT_GT(faces, fixture().faces.size());
}

TEST(WorldTreeReference, RaysMeetWhatThePlainWalkMeets)
{
    NOXA_REQUIRE_GL();
    World* world = reference_world(fixture());
    std::unordered_map<const CollFace*, const World::Tree*> leaf_of;
    for_each_leaf(&world->m_root, [&](const World::Tree* leaf, int) {
        for (const CollFace& cf : leaf->model.m_frames[0].collfaces)
            leaf_of[&cf] = leaf;
    });

    struct Ray {
        vec3 origin, dir;
        double t;
    };
    std::vector<Ray> rays;
    srand(17);
    auto point = [] { return vec3{float(frand() * 150 - 75), float(frand() * 150 - 75), float(frand() * 150 - 75)}; };
    for (int i = 0; i < 3000; i++) {
        vec3 a = point();
        rays.push_back({a, point() - a, i % 4 ? 1.0 : 1e6});
    }
    // Along the axes, from corners on the grid, and slanting down onto the
    // slivers' plane beside their tips (a slanting segment's box reaches into
    // the tips' leaves).
    for (int i = 0; i < 300; i++) {
        vec3 a = {float(rand() % 129 - 64), float(rand() % 129 - 64), float(rand() % 129 - 64)};
        rays.push_back({a, AXES[i % 3] * (i % 2 ? 40.0 : -40.0), 1});
    }
    for (float x = -10; x <= -5; x += 0.0625f)
        for (int k = -20; k <= 10; k++)
            rays.push_back({{x - 2.85f, 10, 20 + k * 0.00001f}, {6, -20, 0}, 1});
    for (float x = -80; x <= -25; x += 0.5f)
        rays.push_back({{x - 2.85f, 10, -20}, {6, -20, 0}, 1});

    int hits = 0, far_hits = 0;
    for (size_t i = 0; i < rays.size(); i++) {
        const Ray& r = rays[i];
        double t = r.t, plain_t = r.t;
        const CollFace* face = nullptr;
        const CollFace* plain_face = nullptr;
        bool hit = world->raytrace(r.origin, r.dir, &t, &face, nullptr);
        bool plain = plain_raytrace(&world->m_root, r.origin, r.dir, &plain_t, &plain_face);
        ASSERT_EQ(hit, plain) << i;
        ASSERT_EQ(t, plain_t) << i;
        ASSERT_EQ(face, plain_face) << i;
        if (!hit)
            continue;
        hits++;
        // A hit outside the box of the leaf holding the face.
        vec3 p = r.origin + r.dir * t;
        const World::Tree* leaf = leaf_of.at(face);
        if (p.x < leaf->min.x - 0.25f || p.x > leaf->max.x + 0.25f || p.z < leaf->min.z - 0.25f ||
            p.z > leaf->max.z + 0.25f)
            far_hits++;
    }
    EXPECT_GT(hits, 1500);
    EXPECT_GT(far_hits, 0);
}

}  // namespace
