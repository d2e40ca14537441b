// The world: one walkable hall's static geometry cut into a fixed-depth BSP
// tree, the objects standing in it and the point lights shining in it.
//
// Units: world units with y up, velocities in units per second, times in
// seconds. The tree always has depth 10 (1024 leaves); inner nodes split their
// box at the middle on the axis cycle x, z, y, x, z. Every leaf owns a Model of
// the level faces that fall into it and lists the objects and lights whose
// bounding sphere (for a light: 250 x brightness) reaches it. Objects and
// lights are filed once per change of position, radius or brightness; the
// per-frame walks read the leaf lists. A leaf sorts its lights lazily, only at
// its first lit draw after a light was added to it.
//
// Ownership: a World owns its nodes, their models and their static lights, but
// not the Objects and Lights filed in it; an Object or Light must leave its
// world before it is destroyed. Main thread only.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "render/gfx.h"

class Object;
class World;

// normal.p > dist is the positive side (dot product formed in double).
struct Plane {
    vec3 normal;
    double dist;
};

// Bumped at the start of every World::render and World::visible_objects, so
// that an object filed in several leaves is handled once per walk.
extern size_t frame_counter;

// The faces a collision query has already answered.
typedef std::unordered_set<const CollFace*> CollFaceSet;

// ---- lights ----

class Light {
public:
    void set_color(const Color& c);
    // Enters or leaves a world (null); filed with its current position and reach.
    void set_world(World* w);
    void set_brightness(double b);
    void set_position(const vec3& p);
    // Loads the light into shader slot n; only for lights in a world.
    void program(int n) const;

    Color m_color = {1, 1, 1, 1};
    vec3 m_pos = {0, 0, 0};
    double m_brightness = 0;   // reach = 250 x brightness world units; > 0 while in a world
    World* m_world = nullptr;
};

// ---- cameras ----

struct Camera {
    // sx, sy: tangents of the half openings sideways and upwards; far: view
    // distance in world units.
    void update_frustum(double sx, double sy, double far);
    // A sphere or box lies outside when it is fully behind one plane.
    bool sphere_outside(const vec3& center, double rad) const;
    bool box_outside(const vec3& min, const vec3& max) const;

    Orientation orientation;
    Plane planes[5];   // left, right, bottom, top, far; inside when normal.p >= dist for all
    vec3 pos;          // eye position
};

// ---- the world ----

class World {
public:
    // A leaf's visible collision face as ray casts read it: the plane test
    // touches only the first 24 bytes, and the face itself only on a crossing.
    struct RayFace {
        vec3 v0;                // the face's first corner
        vec3 normal;            // the face's normal
        const CollFace* face;   // in the leaf model's frame 0
    };

    struct Tree {
        Tree() = default;
        Tree(const Tree&) = delete;
        Tree& operator=(const Tree&) = delete;
        ~Tree();

        bool is_leaf() const { return !model.m_frames.empty(); }

        vec3 min = {0, 0, 0};
        vec3 max = {0, 0, 0};
        Model model;                        // leaves: one frame of the faces filed here
        std::list<Object*> objects;         // leaves: in filing order
        std::vector<Light*> remote_lights;  // leaves: filing order, or relevance order when sorted
        std::list<Light> lights;            // static lights owned by this node
        Plane plane = {{0, 0, 0}, 0};       // inner nodes
        Tree* children[2] = {nullptr, nullptr};   // [0] non-positive side, [1] positive side
        bool lights_sorted = false;
        // Leaves made by build_tree: model's visible faces in model order, so
        // that a ray meets them in a flat array. Leaves filled by hand have
        // none and rays ask their model instead.
        std::vector<RayFace> ray_faces;
        bool has_ray_faces = false;
        // Leaves made by build_tree: a box holding every point where a ray
        // can meet one of ray_faces, so that a ray passing it by skips them;
        // unbounded when a face is too thin to bound.
        vec3 ray_min = {0, 0, 0};
        vec3 ray_max = {0, 0, 0};
        bool ray_bounded = false;
    };

    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- loading ----

    // Reads the level mesh and builds the depth-10 tree; throws the mesh
    // reader's errors. Called once per world.
    void load(const char* name);
    bool loaded() const { return m_loaded; }
    void build_tree(const Mesh* mesh, int max_depth);
    // Appends to out the parts of faces on one side (0 or 1) of tree->plane.
    // A corner exactly on the plane counts for both sides, so a face touching
    // the plane is never lost; a face lying in the plane goes to the side its
    // front faces.
    static void split_faces(const std::list<Face>& faces, const Tree* tree, int side, std::list<Face>* out);
    // Null when the level has no material of that name.
    Material* get_material(const char* name);
    void set_ambient(const Color& c);
    // Makes the static lights of the level's emissive materials; once, after
    // the game has set the emissions.
    void create_lights();

    // ---- queries ----

    // Nearest hit of origin + dir * s, 0 <= s <= *t, with the level faces and
    // the filed objects; *t becomes the hit's s, and of face and obj (each may
    // be null) the one naming what was hit is set, the other cleared.
    bool raytrace(const vec3& origin, const vec3& dir, double* t, const CollFace** face, Object** obj,
                  const Tree* node = nullptr);
    // Appends every level face touching the sphere that is not in exclude;
    // true when out is not empty afterwards.
    bool find_collisions(const vec3& pos, double rad, const CollFaceSet& exclude,
                         std::list<const CollFace*>* out) const;
    // Adds to set every object in the frustum that is not hidden from camera.pos.
    void visible_objects(const Camera& camera, std::unordered_set<Object*>& set);

    // ---- filing ----

    // Removal must repeat the center and rad of the matching add.
    void register_obj(Object* obj, const vec3& center, double rad, bool add);
    void register_light(Light* light, bool add);
    void remove_all_objects();

    // ---- drawing ----

    // One pass of the scene frame; flags are the DRAW_ bits.
    void render(const Camera& camera, int flags);
    // node null: the root, starting a new frame stamp.
    void render_tree(const Tree* node, const Camera& camera, int flags);

    Color m_ambient;   // handed to every Model::render of the world
    Tree m_root;
    std::unordered_map<std::string, Material*> m_materials;   // the level mesh's, not owned
    bool m_loaded = false;
};

// ---- objects ----

class Object {
public:
    World* world() const { return m_world; }

    // Setters keep the object filed in its world's leaves and its lights placed.
    // set_position also stops the object.
    void set_position(const vec3& p);
    void set_orientation(const Orientation& o);
    void set_model(const Model* model, const Model* lowpoly, const vec3& offset);
    void set_world(World* w);
    // Contents of material are copied over the model's material of that name
    // before drawing and light updates; an empty name switches this off.
    void set_material(const char* name, const Material* material);
    void set_lit(bool lit);
    void set_time(double t);
    void add_velocity(const vec3& a);

    // Ray test against the model (the low-detail one when set); shortens *t on
    // a hit. Only for objects in a world.
    bool raytrace(const vec3& origin, const vec3& dir, double* t) const;
    // Moves by velocity x dt as a sphere of radius rad (world units) with
    // sliding, friction, bounce and push-out; at most 50 passes of one unit.
    // Only for objects in a world.
    void advance(double dt, double rad);

    // What one advance call carries from pass to pass.
    struct Motion {
        vec3 rem;                   // motion still to do, world units
        CollFaceSet exclude;        // faces already answered during this call
        bool friction_done = false; // friction applies once per call
    };
    // One pass of advance, in its two halves. sweep gives the part of
    // m.rem (at most one unit of it) that the sphere can take before it
    // first touches a face not answered yet. respond answers every face the
    // sphere touches now and that is not answered yet: rem loses its part
    // into the face, and the velocity gets friction, the bounce and the
    // push-out; a face below the sphere sets m_on_ground.
    vec3 sweep(const Motion& m, double rad) const;
    void respond(double dt, double rad, Motion* m);

    // Frustum test of the bounding sphere; true at most once per frame stamp.
    bool visible(const Camera& camera, size_t frame);
    void render(const Camera& camera, int flags, size_t frame, const Color& ambient);
    // Lights follow the model's emissive batches.
    void update_lights();

    vec3 m_pos = {0, 0, 0};
    vec3 m_velocity = {0, 0, 0};   // units per second
    Orientation m_orientation = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    vec3 m_offset = {0, 0, 0};     // model origin relative to m_pos
    const Model* m_model = nullptr;
    const Model* m_lowpoly = nullptr;   // drawn beyond 100 units and used for rays
    size_t m_visible_frame = 0;
    bool m_on_ground = false;
    std::list<Light> m_lights;     // one per emissive batch of the model
    std::string m_material_name;
    const Material* m_material = nullptr;
    double m_time = 0;             // animation frame position
    bool m_lit = true;
    World* m_world = nullptr;
    vec3 m_center = {0, 0, 0};     // world centre of the filed sphere; valid while filed

private:
    vec3 world_center() const;
    void unfile();
    void refile();
};
