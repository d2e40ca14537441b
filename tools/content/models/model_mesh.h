// A triangle soup with materials, built from simple solids, and written as
// the OBJ/MTL subset the game reads.
//
// Everything is authored in world units (y up, a person ~28 tall); the writer
// divides by the model table's scale, which the game multiplies back in on
// loading. Faces are counter-clockwise seen from outside, every corner carries
// a normal, and corners of textured materials carry 0..1 texture coordinates
// (v = 1 is the top row of the picture).
#pragma once

#include <string>
#include <vector>

namespace models {

struct V3 {
    double x = 0, y = 0, z = 0;
    V3() = default;
    V3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
};

inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline V3 operator-(V3 a) { return {-a.x, -a.y, -a.z}; }
inline double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double length(V3 a);
V3 normalized(V3 a);
V3 lerp(V3 a, V3 b, double t);

struct P2 {
    double x = 0, y = 0;
};

struct Corner {
    V3 pos;
    V3 normal;
    double u = 0, v = 0;
};

struct Tri {
    Corner c[3];
    int material;
};

struct MeshMaterial {
    std::string name;
    double r, g, b;
    std::string texture;   // pack name of a PNG, empty for a plain colour
};

// Affine transform: rows of a 3x3 matrix plus a translation.
struct Xform {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    V3 t;
    V3 apply(V3 p) const;
    V3 apply_dir(V3 d) const;
    V3 apply_normal(V3 n) const;   // inverse transpose, normalised
    Xform operator*(const Xform& o) const;
    static Xform translate(V3 d);
    static Xform scale(V3 s);
    static Xform rotate_x(double a);
    static Xform rotate_y(double a);
    static Xform rotate_z(double a);
    static Xform basis(V3 x_axis, V3 y_axis, V3 z_axis, V3 origin);
};

class ModelMesh {
public:
    // Selects (creating on first use) the material faces are added with.
    void use(const std::string& name, double r, double g, double b, const std::string& texture = "");
    void use(const std::string& name);   // an already defined material

    // Transform stack applied to everything added.
    void push(const Xform& x);
    void pop();
    const Xform& top() const { return m_stack.back(); }
    // Turns added faces inside out (for shapes seen from within).
    void set_inside_out(bool on) { m_inside_out = on; }

    void tri(Corner a, Corner b, Corner c);
    void quad(Corner a, Corner b, Corner c, Corner d);   // a b c d counter-clockwise
    void flat_tri(V3 a, V3 b, V3 c);
    void flat_quad(V3 a, V3 b, V3 c, V3 d, bool uv = false);
    // Flat quad wound so that it faces away from the point `inside`.
    void outward_quad(V3 a, V3 b, V3 c, V3 d, V3 inside);

    // Axis-aligned box; each face is mapped 0..1.
    void box(V3 lo, V3 hi);
    // Box with chamfered edges of size bevel.
    void bevel_box(V3 lo, V3 hi, double bevel);
    // Surface of revolution around the y axis: profile points (radius, y) from
    // bottom to top; a radius of 0 closes the end. smooth shares normals
    // between profile segments; u runs around, v along the profile.
    void lathe(const std::vector<P2>& profile, int segments, bool smooth, double phase = 0);
    // Closed cylinder along y from y0 to y1.
    void cylinder(double r0, double r1, double y0, double y1, int segments, bool caps = true);
    // Ring around a round body: outer wall from r0 (at y0) to r1 (at y1),
    // flat top and bottom down to r_in, which should lie inside the body.
    void band(double r_in, double r0, double r1, double y0, double y1, int segments);
    void ellipsoid(V3 center, V3 radii, int segments, int rings);
    // Prism of a simple counter-clockwise polygon in the xy plane, from z0 to z1.
    void extrude(const std::vector<P2>& outline, double z0, double z1, bool smooth_sides = false);
    // Flat polygon (counter-clockwise seen from +z) in the xy plane at z.
    void polygon(const std::vector<P2>& outline, double z, bool facing_plus_z);
    // Tube through points with one radius per point; rings keep their
    // orientation by parallel transport so key frames stay in step.
    void tube(const std::vector<V3>& path, const std::vector<double>& radii, int segments, bool caps);
    // Rounded limb between two joints (a capsule that may taper).
    void limb(V3 a, V3 b, double ra, double rb, int segments, int rings_per_cap, V3 hint);

    // Adds another mesh's faces moved by offset; its material names get a prefix.
    void append(const ModelMesh& other, V3 offset, const std::string& prefix);
    // Moves everything added so far, outside the transform stack.
    void shift(V3 d);
    double min_y() const;

    const std::vector<Tri>& tris() const { return m_tris; }
    const std::vector<MeshMaterial>& materials() const { return m_materials; }
    int find_material(const std::string& name) const;

    // OBJ and MTL text; positions are divided by scale.
    std::string obj_text(const std::string& mtl_name, double scale) const;
    std::string mtl_text() const;

private:
    std::vector<Tri> m_tris;
    std::vector<MeshMaterial> m_materials;
    std::vector<Xform> m_stack = {Xform()};
    int m_current = -1;
    bool m_inside_out = false;
};

// Ear clipping of a simple polygon (either winding); returns index triples,
// counter-clockwise.
std::vector<int> triangulate(const std::vector<P2>& poly);

}  // namespace models
