// Geometry builder of the level generator.
//
// The three level meshes are built as one triangle soup in world units
// (y up). Every triangle carries a mask of the worlds whose mesh it goes
// into: a passage that leads from one world's region into another is put
// into both meshes, so that the player, who collides only with the current
// world, always finds the floor under him while the region planes switch
// worlds. Faces are counter-clockwise seen from where the player stands and
// carry their plane normal; big faces are cut into cells of about 20 units
// so that the BSP leaves and the per-leaf lights stay local.
#pragma once

#include <cmath>
#include <string>
#include <vector>

namespace levels {

struct V3 {
    double x = 0, y = 0, z = 0;
    V3() = default;
    V3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double length(V3 a) { return std::sqrt(dot(a, a)); }
inline V3 normalized(V3 a) { double l = length(a); return l > 0 ? a * (1.0 / l) : a; }

struct V2 {
    double x = 0, z = 0;
};
using Poly = std::vector<V2>;   // convex, counter-clockwise seen from above (+y)

// World masks of a triangle.
const int HALL = 1;
const int OUTER = 2;
const int SAUNA = 4;

struct MaterialDef {
    std::string name;
    double r, g, b;        // Kd
    std::string texture;   // map_Kd, empty for none
    double tile;           // world units per texture repeat (planar mapping)
};

struct Tri {
    V3 p[3];
    V3 n;
    double u[3], v[3];
    int mat;
    int mask;
};

// A box of space that gives its world masks to every triangle whose centre
// lies inside it and that already has one of them (the overlap margins
// where the player crosses regions).
struct Zone {
    V3 lo, hi;
    int add;
};

class Geo {
public:
    int mask = HALL;   // masks given to the triangles added from now on

    void define(const std::string& name, double r, double g, double b, const std::string& texture, double tile);
    int mat(const std::string& name) const;   // throws for an undefined name

    // One triangle, counter-clockwise seen from the front; uv from the
    // material's planar mapping.
    void tri(V3 a, V3 b, V3 c, int m);
    void tri_uv(V3 a, V3 b, V3 c, int m, const double uv[6]);
    // Quad a b c d counter-clockwise seen from the front, cut into cells of
    // at most `cell` units along both edges (bilinear).
    void quad(V3 a, V3 b, V3 c, V3 d, int m, double cell = 20);
    // Quad with the texture spread once over it: a=(0,0) b=(1,0) c=(1,1) d=(0,1).
    void quad_picture(V3 a, V3 b, V3 c, V3 d, int m);
    // Axis box, faces pointing outwards. skip: bit 0 -x, 1 +x, 2 -y, 3 +y, 4 -z, 5 +z.
    void box(V3 lo, V3 hi, int m, int skip = 0, double cell = 20);
    // Box turned about y: centre of its bottom, yaw (the local +x axis is
    // (cos yaw, 0, sin yaw)), half sizes along local x and z, height.
    void obox(V3 bottom_centre, double yaw, double hx, double hz, double height, int m, double cell = 20);
    // Straight wall from (x0,z0) to (x1,z1) between y0 and y1, thick units
    // thick, lying on the right-hand side of the line seen from above when
    // walking from the first to the second point (so the left side is the
    // line itself). Closed box.
    void wall(double x0, double z0, double x1, double z1, double y0, double y1, double thick, int m, double cell = 40);
    // Horizontal surface over the convex polygon minus convex holes, cut on
    // a grid of `cell` units. up: faces +y (floor), else -y (ceiling).
    void region_surface(double y, bool up, const Poly& outer, const std::vector<Poly>& holes, int m, double cell);

    void apply_zones(const std::vector<Zone>& zones);

    std::vector<Tri> tris;
    std::vector<MaterialDef> mats;
};

// Clipping helpers for convex polygons in the x-z plane.
Poly clip_half(const Poly& p, V2 a, V2 b, bool keep_left);
double poly_area(const Poly& p);
bool inside_convex(const Poly& p, double x, double z);

// OBJ and MTL text of the triangles that carry `mask`; materials that no
// such triangle uses are left out.
std::string obj_text(const Geo& g, int mask, const std::string& mtl_name, const std::string& title);
std::string mtl_text(const Geo& g, int mask);

// Downward ray casts against the triangles of one mask, bucketed on a grid.
class RayGrid {
public:
    RayGrid(const Geo& g, int mask, double bucket = 20);
    // Highest surface at (x, z) at or below y_from (hit y in *y_hit). Faces of
    // any orientation count.
    bool down(double x, double y_from, double z, double* y_hit, int* mat = nullptr) const;
private:
    const Geo& m_geo;
    double m_bucket;
    double m_x0, m_z0;
    int m_nx, m_nz;
    std::vector<std::vector<int>> m_cells;
};

}  // namespace levels
