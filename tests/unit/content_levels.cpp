// Checks of the generated level meshes and minimaps (content/levels of the
// build): the file forms the game reads, the materials the game dresses,
// floors under every place the game puts something or someone, and the
// region rule (a floor that the region planes assign to another world is
// in that world's mesh too).
#include "platform/asset_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string LEVEL_DIR = std::string(NOXA_RUN_DIR) + "/../content/levels";

struct P3 {
    double x, y, z;
};

// The corners keep the order of the file, since the winding is tested. n is the plain sum of the
// three vertex normals: use its direction, or divide by its length first. mat is an index into
// mat_names.
struct LevelFace {
    P3 p[3];
    P3 n;        // from the vertex normals
    int mat;
};

// mat_names lists the materials in MTL order, and used holds those with at least one face. Only
// the first error is kept, because later ones often follow from it.
struct Level {
    std::vector<LevelFace> faces;
    std::vector<std::string> mat_names;
    std::map<std::string, std::string> textures;   // material -> map_Kd
    std::set<std::string> used;
    std::string error;   // first parse error
};

bool read_file(const std::string& path, std::string* out)
{
    // Opened as binary so that the PNG bytes and their count arrive unchanged. If the open fails,
    // *out is left as it was.
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    std::stringstream s;
    s << f.rdbuf();
    *out = s.str();
    return true;
}

// A last line without a newline still counts, and a final newline adds no empty entry.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == '\n') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        out.push_back(cur);
    return out;
}

// Reads name.obj and the MTL it names; only the statements the game reads
// are allowed besides comments.
Level load_level(const std::string& name)
{
    Level lv;
    std::string obj;
    if (!read_file(LEVEL_DIR + "/" + name, &obj)) {
        lv.error = "missing " + name;
        return lv;
    }
    std::vector<P3> v, vn;
    // Texture coordinates are only counted; their number is needed to check the middle index of a
    // face corner.
    size_t vt = 0;
    int current = -1;
    std::map<std::string, int> index;
    // Parsing goes on after a failure, but only the first message is stored.
    auto fail = [&](const std::string& what) {
        if (lv.error.empty())
            lv.error = what;
    };
    for (const std::string& line : lines_of(obj)) {
        if (line.size() >= 255)
            fail("line too long");
        std::istringstream in(line);
        std::string kw;
        // Blank lines and comments end here. A successful read gives at least one character, so
        // kw[0] exists.
        if (!(in >> kw) || kw[0] == '#')
            continue;
        if (kw == "v" || kw == "vn") {
            P3 p;
            if (!(in >> p.x >> p.y >> p.z))
                fail("bad " + kw);
            (kw == "v" ? v : vn).push_back(p);
        } else if (kw == "vt") {
            double a, b;
            if (!(in >> a >> b))
                fail("bad vt");
            ++vt;
        } else if (kw == "mtllib") {
            std::string mtl_name, mtl;
            in >> mtl_name;
            // After a missing MTL each usemtl fails as well, but the message about the missing
            // file came first and stays.
            if (!read_file(LEVEL_DIR + "/" + mtl_name, &mtl)) {
                fail("missing " + mtl_name);
                continue;
            }
            std::string cur;
            for (const std::string& ml : lines_of(mtl)) {
                std::istringstream min(ml);
                std::string mkw;
                if (!(min >> mkw) || mkw[0] == '#')
                    continue;
                if (mkw == "newmtl") {
                    min >> cur;
                    // Taken before the push, so it is the position the name is about to get: 0 for
                    // the first material.
                    index[cur] = int(lv.mat_names.size());
                    lv.mat_names.push_back(cur);
                } else if (mkw == "Kd") {
                    double r, g, b;
                    if (cur.empty() || !(min >> r >> g >> b))
                        fail("bad Kd");
                } else if (mkw == "map_Kd") {
                    if (cur.empty())
                        fail("map_Kd before newmtl");
                    min >> lv.textures[cur];
                } else {
                    // Statements outside the short list are errors, so an exporter cannot add data
                    // that would go unnoticed.
                    fail("unread MTL statement " + mkw);
                }
            }
        } else if (kw == "usemtl") {
            std::string m;
            in >> m;
            // Tested with count first, because index[m] would insert an unknown name with the
            // value 0 and so silently pick the first material.
            if (!index.count(m))
                fail("undefined material " + m);
            else
                current = index[m];
        } else if (kw == "f") {
            LevelFace f;
            P3 nsum = {0, 0, 0};
            for (int k = 0; k < 3; ++k) {
                std::string corner;
                unsigned a = 0, b = 0, c = 0;
                // A corner needs all three indexes. They count from 1 and are compared with what
                // has been read so far, so a face may not refer to data further down in the file.
                if (!(in >> corner) || std::sscanf(corner.c_str(), "%u/%u/%u", &a, &b, &c) != 3 || a < 1 ||
                    a > v.size() || b < 1 || b > vt || c < 1 || c > vn.size()) {
                    fail("bad face corner: " + line);
                    break;
                }
                f.p[k] = v[a - 1];
                nsum.x += vn[c - 1].x;
                nsum.y += vn[c - 1].y;
                nsum.z += vn[c - 1].z;
            }
            std::string extra;
            // A fourth corner means a quad or polygon; only triangles are accepted.
            if (in >> extra)
                fail("not a triangle: " + line);
            if (current < 0)
                fail("face before usemtl");
            f.n = nsum;
            f.mat = current;
            lv.faces.push_back(f);
            if (current >= 0)
                lv.used.insert(lv.mat_names[current]);
        } else {
            fail("unread OBJ statement " + kw);
        }
    }
    return lv;
}

P3 sub(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// For a triangle, cross(p1 - p0, p2 - p0) points to the side from which the corners run
// counter-clockwise. Note the signs: x cross z is -y, so an upward floor takes its z edge before
// its x edge.
P3 cross(P3 a, P3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Highest surface at (x, z) not above y_from, through a bucket grid.
class DownRays {
public:
    // Each face goes into all 25-unit cells that its x and z extent touches, so down() has to look
    // at one cell only. A face from x 20 to 60 lands in cells 0 to 2. The Level is held by
    // reference and must outlive this object.
    explicit DownRays(const Level& lv) : m_lv(lv)
    {
        for (size_t i = 0; i < lv.faces.size(); ++i) {
            const LevelFace& f = lv.faces[i];
            double x0 = std::fmin(f.p[0].x, std::fmin(f.p[1].x, f.p[2].x)), x1 = std::fmax(f.p[0].x, std::fmax(f.p[1].x, f.p[2].x));
            double z0 = std::fmin(f.p[0].z, std::fmin(f.p[1].z, f.p[2].z)), z1 = std::fmax(f.p[0].z, std::fmax(f.p[1].z, f.p[2].z));
            for (long bx = key(x0); bx <= key(x1); ++bx)
                for (long bz = key(z0); bz <= key(z1); ++bz)
                    m_buckets[{bx, bz}].push_back(i);
        }
    }
    // Projects the faces of the cell onto the xz plane, finds those that contain the point and
    // keeps the highest one at or below y_from. The facing does not matter, so the top of a
    // ceiling counts too. *y_hit is written only on a hit.
    bool down(double x, double y_from, double z, double* y_hit) const
    {
        auto it = m_buckets.find({key(x), key(z)});
        if (it == m_buckets.end())
            return false;
        bool hit = false;
        for (size_t i : it->second) {
            const LevelFace& f = m_lv.faces[i];
            double e1x = f.p[1].x - f.p[0].x, e1z = f.p[1].z - f.p[0].z, e2x = f.p[2].x - f.p[0].x, e2z = f.p[2].z - f.p[0].z;
            // Twice the signed area of the projected triangle. Near zero the face is vertical, has
            // no single height at (x, z) and could not be divided by.
            double det = e1x * e2z - e2x * e1z;
            if (std::fabs(det) < 1e-9)
                continue;
            double px = x - f.p[0].x, pz = z - f.p[0].z;
            // Solves (px, pz) = s * e1 + r * e2. The point is inside when s and r are not negative
            // and their sum is at most 1; the small slack keeps a point on a shared edge from
            // falling between two faces.
            double s = (px * e2z - e2x * pz) / det, r = (e1x * pz - px * e1z) / det;
            if (s < -1e-6 || r < -1e-6 || s + r > 1 + 1e-6)
                continue;
            double y = f.p[0].y + s * (f.p[1].y - f.p[0].y) + r * (f.p[2].y - f.p[0].y);
            if (y <= y_from + 1e-6 && (!hit || y > *y_hit)) {
                *y_hit = y;
                hit = true;
            }
        }
        return hit;
    }

private:
    // floor instead of a plain cast: the cast would put -24 and 24 into the same cell 0.
    static long key(double c) { return long(std::floor(c / 25)); }
    const Level& m_lv;
    std::map<std::pair<long, long>, std::vector<size_t>> m_buckets;
};

// The game's region planes (single-precision normals).
struct Plane {
    float nx, ny, nz;
    double d;
};
// A point is inside when n . p >= d holds for all eight planes. Their upward part of 0.3 makes the
// region wider with height: at y -200 the last two planes allow x from about -671 to 440, at y 0
// from about -734 to 503.
const Plane HALL_REGION[8] = {{-0.675f, 0.3f, 0.675f, -510}, {-0.675f, 0.3f, -0.675f, -400}, {0.675f, 0.3f, 0.675f, -680},
                              {0.675f, 0.3f, -0.675f, -570}, {0.0f, 0.3f, 0.954f, -510},     {0.0f, 0.3f, -0.954f, -360},
                              {-0.954f, 0.3f, 0.0f, -480},   {0.954f, 0.3f, 0.0f, -700}};
// In plain terms x <= -200, y <= -160 and a slanted limit across x and z. There is no lower bound.
const Plane SAUNA_REGION[3] = {{-1.0f, 0.0f, 0.0f, 200}, {-0.3f, 0.0f, -0.954f, 390}, {0.0f, -1.0f, 0.0f, 160}};

// A point exactly on a plane counts as inside. The normals are widened from float before
// multiplying, so the sum is formed in double.
bool inside(const Plane* planes, int n, P3 p)
{
    for (int i = 0; i < n; ++i)
        if (!(double(planes[i].nx) * p.x + double(planes[i].ny) * p.y + double(planes[i].nz) * p.z >= planes[i].d))
            return false;
    return true;
}

// These values are used as indexes into LEVEL_FILES, s_levels, the ray sets and the table of
// wanted materials, so the order has to agree in all of them.
enum { HALL, OUTER, SAUNA };
const char* const LEVEL_FILES[3] = {"areena.obj", "areenaulko.obj", "sauna.obj"};

// OUTER is what remains when no region matches, and the sauna is tested last so that it wins where
// the regions overlap. The pail at (-515, -192, -390), for example, lies inside both and belongs
// to SAUNA.
int world_of(P3 centre)
{
    int w = OUTER;
    if (inside(HALL_REGION, 8, centre))
        w = HALL;
    if (inside(SAUNA_REGION, 3, centre))
        w = SAUNA;
    return w;
}

class ContentLevels : public ::testing::Test {
protected:
    // Parses the meshes once for the whole suite. Only the first file decides whether levels were
    // generated; if another one is absent, load_level records that as its error and the first test
    // reports it.
    static void SetUpTestSuite()
    {
        std::ifstream probe(LEVEL_DIR + "/areena.obj");
        if (!probe)
            return;
        for (int i = 0; i < 3; ++i)
            s_levels[i] = load_level(LEVEL_FILES[i]);
        s_loaded = true;
    }
    void SetUp() override
    {
        // A build without generated levels skips these tests instead of failing them.
        if (!s_loaded)
            GTEST_SKIP() << "no generated levels in " << LEVEL_DIR;
    }
    static Level s_levels[3];
    static bool s_loaded;
};

Level ContentLevels::s_levels[3];
bool ContentLevels::s_loaded = false;

TEST_F(ContentLevels, FilesUseOnlyTheFormsTheGameReads)
{
    for (int i = 0; i < 3; ++i) {
        const Level& lv = s_levels[i];
        EXPECT_EQ(lv.error, "") << LEVEL_FILES[i];
        // Several tests below count bad faces and would pass on an almost empty mesh, so a minimum
        // size is required here.
        EXPECT_GE(lv.faces.size(), 3000u) << LEVEL_FILES[i];
        for (const std::string& m : lv.mat_names)
            EXPECT_TRUE(lv.used.count(m)) << LEVEL_FILES[i] << ": material without faces: " << m;
        for (const auto& t : lv.textures) {
            bool known = false;
            for (const TextureRow& row : texture_table)
                known = known || t.second == row.name;
            EXPECT_TRUE(known) << LEVEL_FILES[i] << ": " << t.first << " names " << t.second;
        }
    }
}

TEST_F(ContentLevels, FacesAreCounterClockwiseAroundTheirNormals)
{
    for (int i = 0; i < 3; ++i) {
        int bad = 0;
        for (const LevelFace& f : s_levels[i].faces) {
            P3 c = cross(sub(f.p[1], f.p[0]), sub(f.p[2], f.p[0]));
            // Both a normal on the wrong side and a triangle without area give a value of 0 or
            // less, so this counts the two kinds together.
            if (dot(c, f.n) <= 0)
                ++bad;
        }
        EXPECT_EQ(bad, 0) << LEVEL_FILES[i];
    }
}

TEST_F(ContentLevels, DressedMaterialsExistWithFaces)
{
    // One row for each world, in the order of the enum. The lookup uses the materials that have
    // faces, so a name that is merely declared in the MTL is not enough.
    const std::vector<std::vector<std::string>> wanted = {
        {"Light", "Light.002", "Light.003", "Light.004", "Light.005", "Glass", "Material"},
        {"Glass", "Window", "Material.003", "Material", "zapburgersign", "jills", "tv", "screen", "Light", "Light.001",
         "Light.002"},
        {"Light"},
    };
    for (int i = 0; i < 3; ++i)
        for (const std::string& m : wanted[i])
            EXPECT_TRUE(s_levels[i].used.count(m)) << LEVEL_FILES[i] << " lacks " << m;
}

TEST_F(ContentLevels, FloorsUnderTheNamedPlaces)
{
    struct Case {
        const char* what;
        double x, y, z;
        int world;
        // For the player start, y -137 with a drop of 15 accepts a floor at -151 but not one at
        // -153.
        double drop;   // the surface lies at most this far below
    };
    std::vector<Case> cases = {
        {"player start", -1070, -137, -230, OUTER, 15},
        {"security guy", -100, -21, -730, OUTER, 1},
        {"penguin", 35, -19, 580, OUTER, 1},
        {"upper ring walker", -830, -21, -250, OUTER, 1},
        {"lower ring walker", -900, -151, -130, OUTER, 1},
        {"toilet", 495, -140, 155, OUTER, 12},
        {"toilet", 530, -140, 45, OUTER, 12},
        {"burger grill", -760, -132, -250, OUTER, 1},
        {"burger shelf", -739, -124, -176, OUTER, 1},
        {"burger shelf top step", -726, -120, -200, OUTER, 1},
        {"burger tray", -740, -129, -135, OUTER, 1},
        {"burger tap", -738, -124, -156, OUTER, 1},
        {"pizza slice", -313, -127, -517, OUTER, 1},
        {"pizza slice", -384, -127, -505, OUTER, 1},
        {"pizza tray", -410, -133, -500, OUTER, 1},
        {"coffee", -292, -131, -572, OUTER, 1},
        {"ES seller", -670, -151, -350, OUTER, 1},
        {"battery seller", 230, -151, -630, OUTER, 1},
        {"ring desk", -300, -141, 490, OUTER, 1},
        {"ring desk", 10, -141, 595, OUTER, 1},
        {"oldskool desk", -430, -10, 505, OUTER, 1},
        {"oldskool desk", -31, -10, 591, OUTER, 1},
        {"hall floor", -300, -205, -180, HALL, 1},
        {"hall floor", 60, -205, 20, HALL, 1},
        {"walkway", -360, -160, -240, HALL, 1},
        {"walkway", 120, -160, 80, HALL, 1},
        {"floor row table", -280, -194, -265, HALL, 1},
        {"floor row table", 155, -194, 2, HALL, 1},
        {"cylinder", 30, -194, -265, HALL, 1},
        {"corner stand", -380, -143, 130, HALL, 1},
        {"corner stand", -310, -124, -391, HALL, 1},
        {"side stand", -260, -143, 165, HALL, 1},
        {"side stand", 0, -125, -394, HALL, 1},
        {"end stand", 294, -121, -110, HALL, 1},
        {"sleeper", -300, -10, 266, HALL, 1},
        {"sleeper", 60, 100, -582, HALL, 1},
        {"pail", -515, -192, -390, SAUNA, 1},
        {"stove", -530, -200, -430, SAUNA, 1},
        {"sauna tap", -590, -190, -440, SAUNA, 16},
        {"sauna tap", -590, -190, -380, SAUNA, 16},
    };
    DownRays rays[3] = {DownRays(s_levels[0]), DownRays(s_levels[1]), DownRays(s_levels[2])};
    for (const Case& c : cases) {
        double y = 0;
        // The ray starts half a unit above the listed height, so a surface level with the place,
        // or slightly above it, is still found.
        bool hit = rays[c.world].down(c.x, c.y + 0.5, c.z, &y);
        EXPECT_TRUE(hit && y >= c.y - c.drop) << c.what << " at (" << c.x << ", " << c.y << ", " << c.z << ")";
    }
}

// The current world follows the position of the player, so near a border the floor must exist in
// the mesh that takes over. Sample points on each floor are assigned to a world and, if it is
// another one, looked up in that world's mesh.
TEST_F(ContentLevels, FloorsInAnotherWorldsRegionExistThereToo)
{
    const std::set<std::string> walkable = {"floor_hall", "walkway", "stage", "stand_carpet", "floor_ring", "stairs",
                                            "floor_tiles", "sauna_floor", "invisiblewall"};
    DownRays rays[3] = {DownRays(s_levels[0]), DownRays(s_levels[1]), DownRays(s_levels[2])};
    for (int i = 0; i < 3; ++i) {
        int bad = 0, crossing = 0;
        for (const LevelFace& f : s_levels[i].faces) {
            double len = std::sqrt(dot(f.n, f.n));
            // Keeps faces tilted up to about 45 degrees from level. n is a sum, so its y is
            // compared with a share of its length instead of a fixed number.
            if (f.n.y < 0.7 * len || !walkable.count(s_levels[i].mat_names[f.mat]))
                continue;
            P3 c = {(f.p[0].x + f.p[1].x + f.p[2].x) / 3, (f.p[0].y + f.p[1].y + f.p[2].y) / 3,
                    (f.p[0].z + f.p[1].z + f.p[2].z) / 3};
            // Four samples: k = -1 is the centre, the others lie 90% of the way from there to a
            // corner. They stay inside the face and so do not depend on what happens exactly at
            // its edges.
            for (int k = -1; k < 3; ++k) {
                P3 s = k < 0 ? c : P3{c.x + (f.p[k].x - c.x) * 0.9, c.y + (f.p[k].y - c.y) * 0.9, c.z + (f.p[k].z - c.z) * 0.9};
                // The region is decided at the centre of the player's sphere, which rests 13 above
                // the floor.
                int w = world_of({s.x, s.y + 13, s.z});
                if (w == i)
                    continue;
                ++crossing;
                double y = 0;
                // The other mesh may differ in height by 2 units up or down.
                if (!rays[w].down(s.x, s.y + 2, s.z, &y) || y < s.y - 2)
                    ++bad;
            }
        }
        EXPECT_EQ(bad, 0) << LEVEL_FILES[i];
        // Without a single crossing sample the loop would pass having checked nothing; for the
        // outer mesh that is an error.
        if (i == OUTER) {
            EXPECT_GT(crossing, 0) << "the corridors into the hall carry floor in both meshes";
        }
    }
}

// A small copy of the game's sphere motion (radius 13, sliding, friction,
// bounce, push-out, gravity -300, walking push 400) over the level faces,
// with the current world following the region rule: the player must reach
// every goal of a route.
class Walker {
public:
    // Prepares the collision data for all three worlds. Normals come from the winding, not from
    // the file, and faces without area are left out to avoid dividing by zero. Positions in
    // m_faces can therefore differ from those in Level::faces.
    explicit Walker(const Level* levels) : m_levels(levels)
    {
        for (int w = 0; w < 3; ++w)
            for (size_t i = 0; i < levels[w].faces.size(); ++i) {
                const LevelFace& f = levels[w].faces[i];
                P3 n = cross(sub(f.p[1], f.p[0]), sub(f.p[2], f.p[0]));
                double len = std::sqrt(dot(n, n));
                if (len < 1e-8)
                    continue;
                Coll c;
                for (int k = 0; k < 3; ++k)
                    c.v[k] = f.p[k];
                c.n = {n.x / len, n.y / len, n.z / len};
                for (int k = 0; k < 3; ++k) {
                    // The normal crossed with an edge lies in the plane of the face and points
                    // inward, so its dot product with a point relative to the corner is the
                    // distance from that edge, positive on the inside.
                    P3 e = cross(c.n, sub(f.p[(k + 1) % 3], f.p[k]));
                    double el = std::sqrt(dot(e, e));
                    c.edge[k] = {e.x / el, e.y / el, e.z / el};
                }
                size_t idx = m_faces[w].size();
                m_faces[w].push_back(c);
                double x0 = std::fmin(f.p[0].x, std::fmin(f.p[1].x, f.p[2].x)), x1 = std::fmax(f.p[0].x, std::fmax(f.p[1].x, f.p[2].x));
                double z0 = std::fmin(f.p[0].z, std::fmin(f.p[1].z, f.p[2].z)), z1 = std::fmax(f.p[0].z, std::fmax(f.p[1].z, f.p[2].z));
                for (long bx = key(x0); bx <= key(x1); ++bx)
                    for (long bz = key(z0); bz <= key(z1); ++bz)
                        if (std::vector<size_t>* cell = bucket(w, bx, bz))
                            cell->push_back(idx);
            }
        for (int w = 0; w < 3; ++w) {
            // Both counters are raised before their first use, so the stamp 0 matches no query and
            // no advance.
            m_seen[w].assign(m_faces[w].size(), 0);
            m_excluded[w].assign(m_faces[w].size(), 0);
        }
    }

    // Walks from start through the goals (x, z); false with a message when
    // a goal is not reached within its time.
    bool walk(P3 start, const std::vector<std::pair<double, double>>& goals, std::string* why)
    {
        // One Walker serves many routes: position, velocity and world start afresh here, while the
        // stamps can stay because their counters only go up.
        m_pos = start;
        m_vel = {0, 0, 0};
        m_world = world_of(m_pos);
        for (size_t g = 0; g < goals.size(); ++g) {
            double t = 0;
            for (;;) {
                double dx = goals[g].first - m_pos.x, dz = goals[g].second - m_pos.z;
                // Only the horizontal distance counts. Whether the walker is on the right storey
                // is for the caller to check at the end.
                if (std::hypot(dx, dz) < 12)
                    break;
                // Each goal has 40 simulated seconds, or 2000 frames, of its own. Below -400 the
                // walker has fallen through, as the lowest floors of the routes are at -205.
                if (t > 40 || m_pos.y < -400) {
                    char buf[200];
                    std::snprintf(buf, sizeof buf, "stuck at (%.1f, %.1f, %.1f) world %d before goal %zu (%.0f, %.0f)", m_pos.x,
                                  m_pos.y, m_pos.z, m_world, g, goals[g].first, goals[g].second);
                    *why = buf;
                    return false;
                }
                // The arguments match the forward vector in frame(), (sin yaw, -cos yaw): a goal
                // straight toward -z gives yaw 0, one toward +x a quarter turn.
                frame(std::atan2(dx, -dz), 0.02);
                t += 0.02;
            }
        }
        return true;
    }
    P3 pos() const { return m_pos; }
    int world() const { return m_world; }

private:
    // Corners, inward unit vectors of the three edges, and the unit normal.
    struct Coll {
        P3 v[3], edge[3], n;
    };
    // Buckets of 25 units over x -2000 .. 2000, z -2000 .. 2000.
    static long key(double c) { return long(std::floor(c / 25)); }
    // Returns null outside the covered area, so callers have to test it. The grid of a world gets
    // its full size on first use and keeps it. Cell (-80, -80) is index 0 and (79, 79) the last
    // one.
    std::vector<size_t>* bucket(int w, long bx, long bz)
    {
        if (bx < -80 || bx >= 80 || bz < -80 || bz >= 80)
            return nullptr;
        if (m_grid[w].empty())
            m_grid[w].resize(160 * 160);
        return &m_grid[w][size_t(bz + 80) * 160 + size_t(bx + 80)];
    }

    // Tells whether the face comes within rad of p, and sets *push to the vector from the nearest
    // point of the face to p. The length of push is the distance, and its direction is the way
    // out.
    bool contact(const Coll& c, P3 p, double rad, P3* push) const
    {
        double d = dot(sub(p, c.v[0]), c.n);
        if (std::fabs(d) > rad)
            return false;
        // Starting at the squared radius means that an edge counts only when it is closer than
        // rad; after that the nearest edge wins.
        double best = rad * rad;
        bool hit = false;
        int below = 0, above = 0;
        for (int i = 0; i < 3; ++i) {
            P3 rel = sub(p, c.v[i]);
            double l = dot(c.edge[i], rel);
            below += l < 1e-4;
            above += l > -1e-4;
            if (std::fabs(l) < rad) {
                P3 e = sub(c.v[(i + 1) % 3], c.v[i]);
                // Clamped to the ends of the edge, so beyond a corner the corner itself becomes
                // the nearest point.
                double t = std::fmin(1, std::fmax(0, dot(rel, e) / dot(e, e)));
                P3 q = {rel.x - e.x * t, rel.y - e.y * t, rel.z - e.z * t};
                if (dot(q, q) < best) {
                    best = dot(q, q);
                    hit = true;
                    *push = q;
                }
            }
        }
        // p projects into the face, so the plane is nearer than any edge and replaces their
        // result. d is signed, so push points to the side p is on and faces are solid from both
        // sides.
        if (below == 3 || above == 3) {
            *push = {c.n.x * d, c.n.y * d, c.n.z * d};
            return true;
        }
        return hit;
    }

    // Faces of the current world touching the sphere, not yet answered in
    // this advance (m_excluded holds the advance's stamp).
    void touching(P3 p, double rad, std::vector<size_t>* out)
    {
        // A face can sit in several cells. The new stamp makes the loop below test it once per
        // query without clearing an array.
        ++m_query;
        for (long bx = key(p.x - rad); bx <= key(p.x + rad); ++bx)
            for (long bz = key(p.z - rad); bz <= key(p.z + rad); ++bz) {
                std::vector<size_t>* cell = bucket(m_world, bx, bz);
                if (!cell)
                    continue;
                for (size_t i : *cell) {
                    // Exclusions hold the number of the advance, so they lapse by themselves when
                    // the next one begins.
                    if (m_excluded[m_world][i] == m_advance || m_seen[m_world][i] == m_query)
                        continue;
                    m_seen[m_world][i] = m_query;
                    P3 push = {0, 0, 0};
                    if (contact(m_faces[m_world][i], p, rad, &push))
                        out->push_back(i);
                }
            }
    }

    // One time step: acceleration, movement, then the choice of world. Faces are taken from the
    // world at the start of the frame, so a change of region takes effect in the next one.
    void frame(double yaw, double dt)
    {
        P3 f = {std::sin(yaw), 0, -std::cos(yaw)}, r = {std::cos(yaw), 0, std::sin(yaw)};
        P3 a = {0, 0, 0};
        // m_ground comes from the previous advance. On the ground the walker is pushed forward and
        // its sideways speed is damped, which lets it turn toward a new goal; in the air only
        // gravity acts.
        if (m_ground) {
            double side = dot(r, m_vel);
            a = {400 * f.x - 10 * side * r.x, 0, 400 * f.z - 10 * side * r.z};
        }
        m_vel = {m_vel.x + a.x * dt, m_vel.y - 300 * dt, m_vel.z + a.z * dt};
        advance(dt, 13);
        m_world = world_of(m_pos);
    }

    // Moves the sphere by velocity x dt in short steps. At each stop the touched faces bend the
    // rest of the way and change the velocity, and each face answers once per call.
    void advance(double dt, double rad)
    {
        ++m_advance;
        m_ground = false;
        P3 rem = {m_vel.x * dt, m_vel.y * dt, m_vel.z * dt};
        bool friction_done = false;
        // The loop normally ends when the remaining way is practically zero; the limit of 50
        // passes guards against a sphere caught between faces.
        for (int pass = 0; pass < 50; ++pass) {
            double len = std::sqrt(dot(rem, rem));
            if (len * len <= 1e-12)
                break;
            // s is a share of the remaining way that keeps a step within one unit: with 4 units
            // left it is 0.25. That is far below the radius of 13, so a step cannot jump across a
            // face.
            double s = len >= 1 ? 1 / len : 1;
            P3 step = {rem.x * s, rem.y * s, rem.z * s};
            std::vector<size_t> ahead;
            touching({m_pos.x + step.x, m_pos.y + step.y, m_pos.z + step.z}, rad, &ahead);
            if (!ahead.empty()) {
                double lo = 0, hi = s;
                // Halves the interval, ten times in practice, to find where contact begins. hi is
                // always a touching point.
                while (hi - lo > 0.001 * s) {
                    double mid = 0.5 * (lo + hi);
                    P3 probe = {m_pos.x + rem.x * mid, m_pos.y + rem.y * mid, m_pos.z + rem.z * mid};
                    bool any = false;
                    P3 push = {0, 0, 0};
                    for (size_t i : ahead)
                        any = any || contact(m_faces[m_world][i], probe, rad, &push);
                    (any ? hi : lo) = mid;
                }
                // Uses hi and not lo: the sphere must end up touching the face, or the query below
                // would not find it and nothing would answer it.
                step = {rem.x * hi, rem.y * hi, rem.z * hi};
            }
            m_pos = {m_pos.x + step.x, m_pos.y + step.y, m_pos.z + step.z};
            rem = {rem.x - step.x, rem.y - step.y, rem.z - step.z};
            std::vector<size_t> now;
            touching(m_pos, rad, &now);
            for (size_t i : now) {
                P3 w = {0, 0, 0};
                if (!contact(m_faces[m_world][i], m_pos, rad, &w))
                    continue;
                // Marked before the tests on distance, so that a face without a usable direction
                // is not met again in this advance either.
                m_excluded[m_world][i] = m_advance;
                double j = std::sqrt(dot(w, w));
                if (j < 1e-9)
                    continue;
                P3 n = {w.x / j, w.y / j, w.z / j};
                double d = dot(rem, n);
                // Takes out the part of the remaining way that goes into the face, which makes the
                // sphere slide: (1, -2, 0) on a level floor becomes (1, 0, 0).
                if (d < 0)
                    rem = {rem.x - n.x * d, rem.y - n.y * d, rem.z - n.z * d};
                double vn = dot(m_vel, n);
                // Friction applies once per advance, however many triangles are touched. At dt
                // 0.02 it leaves 90% of the velocity, and vn has to be taken again afterwards.
                if (vn < 1e-4 && !friction_done) {
                    m_vel = {m_vel.x * (1 - 5 * dt), m_vel.y * (1 - 5 * dt), m_vel.z * (1 - 5 * dt)};
                    friction_done = true;
                    vn = dot(m_vel, n);
                }
                // The factor 1.1 cancels the speed into the face and returns a tenth of it: -6
                // becomes 0.6.
                if (vn < 0)
                    m_vel = {m_vel.x - n.x * 1.1 * vn, m_vel.y - n.y * 1.1 * vn, m_vel.z - n.z * 1.1 * vn};
                // Pushes out in proportion to the depth: half a unit inside gives 0.5 x 100 x 0.02
                // = 1 unit per second.
                double k = (rad - j) * 100 * dt;
                m_vel = {m_vel.x + n.x * k, m_vel.y + n.y * k, m_vel.z + n.z * k};
                // Slopes up to about 78 degrees count as ground; walls and ceilings do not.
                if (n.y > 0.2)
                    m_ground = true;
            }
        }
    }

    const Level* m_levels;
    std::vector<Coll> m_faces[3];
    // Each cell holds indexes into m_faces of the same world.
    std::vector<std::vector<size_t>> m_grid[3];
    std::vector<unsigned> m_seen[3], m_excluded[3];
    unsigned m_query = 0, m_advance = 0;
    P3 m_pos = {0, 0, 0}, m_vel = {0, 0, 0};
    int m_world = OUTER;
    bool m_ground = false;
};

// Walks each route and checks that the goals are reached, in which world the walk ends and at
// which height. The last check matters because the goals ignore y, so a walker below the right
// floor could still reach them.
TEST_F(ContentLevels, PlayerWalksToThePlaces)
{
    struct Route {
        const char* name;
        // The centre of the sphere, so about 13 above the floor: -138 over a floor at -151.
        P3 start;
        std::vector<std::pair<double, double>> goals;
        int world;        // world at the end
        double floor_y;   // floor under the end
    };
    const std::vector<Route> routes = {
        {"start to the hall floor through the NW corridor", {-1070, -137, -230},
         {{-850, 50}, {-720, 50}, {-500, 50}, {-380, 60}, {-350, 70}, {-300, 20}, {-180, 20}, {-180, -180}}, HALL, -205},
        {"hall floor out through the SE corridor", {-60, -192, -180},
         {{60, -180}, {110, -230}, {150, -205}, {300, -205}, {470, -205}, {560, -300}}, OUTER, -151},
        {"hall floor out through the NE and SW corridors", {60, -192, 20},
         {{110, 70}, {150, 45}, {470, 45}, {560, 45}}, OUTER, -151},
        {"SW corridor into the hall", {-760, -138, -295}, {{-700, -295}, {-420, -295}, {-380, -250}, {-360, -240}, {-300, -180}, {-240, -180}},
         HALL, -205},
        {"SW walkway up the south stand's aisle to its top tier", {-360, -147, -240},
         {{-340, -305}, {-290, -305}, {-290, -400}}, HALL, -136},
        {"west stair up", {-975, -138, -280}, {{-975, -215}, {-975, 40}, {-900, 60}}, OUTER, -21},
        {"east stair up", {640, -138, 135}, {{640, 125}, {640, -130}, {600, -200}}, OUTER, -21},
        {"upper floor to the security guy", {-900, -8, 60},
         {{-830, -250}, {-600, -540}, {-110, -660}, {-100, -700}}, OUTER, -21},
        {"upper floor to the Amiga guy", {-900, -8, 60}, {{-820, 10}, {-640, 370}, {-450, 470}, {-440, 488}}, OUTER, -21},
        {"down to the sauna taps", {-470, -138, -475},
         {{-515, -475}, {-560, -475}, {-630, -475}, {-640, -430}, {-590, -425}, {-588, -410}}, SAUNA, -205},
        {"into the burger counter", {-900, -138, -145}, {{-800, -145}, {-770, -145}}, OUTER, -151},
        {"into the pizza kitchen", {-350, -138, -640}, {{-350, -600}, {-350, -540}}, OUTER, -151},
        {"to the ES stand", {-800, -138, -420}, {{-760, -360}, {-715, -360}}, OUTER, -151},
        {"to the battery stand", {235, -138, -540}, {{235, -597}}, OUTER, -151},
        {"to the first toilet", {440, -138, 200}, {{495, 155}}, OUTER, -151},
        {"to the second toilet", {600, -138, 90}, {{530, 60}, {530, 45}}, OUTER, -151},
    };
    // Shared by the routes, because the constructor sorts the faces of all three worlds into grids
    // while walk() resets only the motion.
    Walker walker(s_levels);
    for (const Route& r : routes) {
        std::string why;
        EXPECT_TRUE(walker.walk(r.start, r.goals, &why)) << r.name << ": " << why;
        EXPECT_EQ(walker.world(), r.world) << r.name;
        // The 2 units of tolerance allow for the sphere still bouncing or sinking in a little when
        // the last goal ends the walk.
        EXPECT_NEAR(walker.pos().y, r.floor_y + 13, 2.0) << r.name;
    }
}

TEST_F(ContentLevels, MinimapsAre2048By1024)
{
    for (const char* name : {"map1.png", "map2.png"}) {
        std::string png;
        ASSERT_TRUE(read_file(LEVEL_DIR + "/" + name, &png)) << name;
        // The 8-byte signature and the 25 bytes of the header chunk. This is fatal, since the
        // reads below index into that range.
        ASSERT_GE(png.size(), 33u);
        // PNG stores numbers with the high byte first: 00 00 08 00 is 2048. The cast to uint8_t
        // keeps bytes from 128 up from becoming negative.
        auto be32 = [&](size_t at) {
            return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
                   (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
        };
        EXPECT_EQ(png.substr(1, 3), "PNG");
        EXPECT_EQ(be32(16), 2048u) << name;
        EXPECT_EQ(be32(20), 1024u) << name;
        EXPECT_EQ(uint8_t(png[24]), 8) << name;
        // Colour type 2 is RGB and 6 is RGB with alpha, here with 8 bits per channel; palette and
        // grey images are refused.
        EXPECT_TRUE(png[25] == 2 || png[25] == 6) << name;
    }
}

}  // namespace
