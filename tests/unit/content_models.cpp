// Checks the generated model files (the "models" content generator's output
// folder) with a strict reader of the OBJ/MTL subset the game loads: only
// "v", "vn", "vt", "f" (triangles), "mtllib", "usemtl"; MTL "newmtl", "Kd",
// "map_Kd". Skipped when the content has not been generated.
#include "platform/asset_tables.h"
#include "platform/system.h"
#include "render/gfx.h"
#include "render_support.h"
#include "support/capture.h"
#include "support/test_pack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// NOXA_RUN_DIR must expand to a string literal, because it is joined to the path that follows at
// compile time. The models are then looked up in a content folder beside the run directory.
const std::string MODEL_DIR = NOXA_RUN_DIR "/../content/models";

struct P3 {
    double x = 0, y = 0, z = 0;
};

P3 sub(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// Right-handed cross product. For triangle edges b-a and c-a it points to the side from which a,
// b, c run counter-clockwise, and its length is twice the triangle's area. The winding, screen and
// skybox tests rely on both properties.
P3 cross3(P3 a, P3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot3(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// One entry per newmtl name. The flag turns true once a map_Kd names a known texture, and from
// then on faces using the material are expected to carry texture coordinates.
struct MtlInfo {
    bool textured = false;
};

// A triangle with its indices already resolved to values, in file units before the row's scale.
// Texture coordinates are not stored, just whether each corner named one.
struct ObjFace {
    P3 pos[3];
    P3 normal[3];
    bool has_tc[3];
    bool has_normal[3];
    std::string material;
};

// Result of one strict parse. Problems are collected in errors instead of being thrown, so parsing
// goes on after a bad line and a test decides what to do with the list. OBJ and MTL problems share
// that list.
struct ObjFile {
    std::string mtllib;
    std::map<std::string, MtlInfo> materials;
    std::vector<ObjFace> faces;
    std::vector<std::string> errors;
};

// Exact, case-sensitive match against the game's texture table, so a map_Kd that differs just in
// case or carries a folder prefix is rejected.
bool in_texture_table(const std::string& name)
{
    for (size_t i = 0; i < TEXTURE_ROWS; ++i)
        if (name == texture_table[i].name)
            return true;
    return false;
}

std::vector<std::string> read_lines(const std::string& path, std::vector<std::string>* errors)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    // A missing file yields an error and no lines, so the callers' loops simply do not run and the
    // failure shows up through the errors list.
    if (!in) {
        errors->push_back("missing file " + path);
        return lines;
    }
    std::string line;
    while (std::getline(in, line)) {
        // The game reads through a 256-byte line buffer.
        if (line.size() >= 255)
            errors->push_back("line too long in " + path);
        lines.push_back(line);
    }
    return lines;
}

// Fills the materials of the OBJ that named this library. Statements apply to the latest newmtl,
// so Kd or map_Kd ahead of the first newmtl is an error.
void read_mtl(const std::string& name, ObjFile* obj)
{
    std::string current;
    for (const std::string& line : read_lines(MODEL_DIR + "/" + name, &obj->errors)) {
        std::istringstream ss(line);
        std::string key;
        if (!(ss >> key) || key[0] == '#')
            continue;
        if (key == "newmtl") {
            ss >> current;
            // Indexing creates the entry with textured false, which is enough for a later usemtl
            // to find a material that has no map_Kd.
            obj->materials[current];
        } else if (key == "Kd") {
            double r, g, b;
            // Three numbers are required, and the limits 0 and 1 themselves are accepted.
            if (current.empty() || !(ss >> r >> g >> b))
                obj->errors.push_back("bad Kd: " + line);
            else if (r < 0 || r > 1 || g < 0 || g > 1 || b < 0 || b > 1)
                obj->errors.push_back("Kd out of 0..1: " + line);
        } else if (key == "map_Kd") {
            std::string tex;
            ss >> tex;
            if (current.empty() || !in_texture_table(tex))
                obj->errors.push_back("map_Kd not in the texture table: " + line);
            else
                obj->materials[current].textured = true;
        } else {
            obj->errors.push_back("unexpected MTL statement: " + line);
        }
    }
}

// Parses one corner "v", "v/t", "v//n" or "v/t/n" against the list sizes.
bool parse_corner(const std::string& s, size_t nv, size_t nt, size_t nn, long* v, long* t, long* n)
{
    *t = *n = 0;
    // Traced for "7/2/5": strtol stops at the first slash and gives v 7, a is 1, b is 3, the text
    // between them gives t 2 and the rest gives n 5. For "7//5" the middle text is empty, so t
    // stays 0, which means absent.
    size_t a = s.find('/');
    char* end = nullptr;
    *v = std::strtol(s.c_str(), &end, 10);
    // OBJ indices start at 1, so 0 is free to mean "not given" for t and n. Negative indices,
    // which OBJ defines as relative, are refused here.
    if (*v < 1 || size_t(*v) > nv)
        return false;
    // Without a slash the number must take up the whole corner: "7" passes and "7x" does not.
    if (a == std::string::npos)
        return end && *end == 0;
    size_t b = s.find('/', a + 1);
    std::string ts = s.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
    if (!ts.empty()) {
        *t = std::strtol(ts.c_str(), nullptr, 10);
        if (*t < 1 || size_t(*t) > nt)
            return false;
    }
    if (b != std::string::npos) {
        *n = std::strtol(s.c_str() + b + 1, nullptr, 10);
        if (*n < 1 || size_t(*n) > nn)
            return false;
    }
    return true;
}

// Reads one OBJ in a single pass, so order matters: mtllib must come before the usemtl lines that
// need it, and vertices before the faces that index them.
ObjFile read_obj(const std::string& name)
{
    ObjFile obj;
    std::vector<P3> v, n;
    size_t nt = 0;
    std::string current;
    for (const std::string& line : read_lines(MODEL_DIR + "/" + name, &obj.errors)) {
        std::istringstream ss(line);
        std::string key;
        if (!(ss >> key) || key[0] == '#')
            continue;
        // A malformed vertex is reported but still appended, which keeps the numbering of the
        // vertices after it unchanged.
        if (key == "v" || key == "vn") {
            P3 p;
            if (!(ss >> p.x >> p.y >> p.z))
                obj.errors.push_back("invalid vertex: " + line);
            (key == "v" ? v : n).push_back(p);
        } else if (key == "vt") {
            double a, b;
            if (!(ss >> a >> b))
                obj.errors.push_back("invalid vertex: " + line);
            // Counting is enough, since the number of vt lines serves just to range-check the
            // indices in face corners.
            ++nt;
        } else if (key == "mtllib") {
            ss >> obj.mtllib;
            read_mtl(obj.mtllib, &obj);
        } else if (key == "usemtl") {
            ss >> current;
            if (!obj.materials.count(current))
                obj.errors.push_back("Undefined material " + current + " in " + name);
        } else if (key == "f") {
            std::vector<std::string> corners;
            std::string c;
            while (ss >> c)
                corners.push_back(c);
            // Quads and larger polygons are reported and dropped, not split into triangles.
            if (corners.size() != 3) {
                obj.errors.push_back("Triangles expected: " + line);
                continue;
            }
            if (current.empty()) {
                obj.errors.push_back("face before usemtl in " + name);
                continue;
            }
            ObjFace f;
            f.material = current;
            for (int k = 0; k < 3; ++k) {
                long vi, ti, ni;
                if (!parse_corner(corners[k], v.size(), nt, n.size(), &vi, &ti, &ni)) {
                    obj.errors.push_back("Invalid vertex: " + line);
                    break;
                }
                // parse_corner has already checked the index against the list as read so far;
                // subtracting 1 turns the file's numbering into a vector index.
                f.pos[k] = v[vi - 1];
                f.has_tc[k] = ti > 0;
                f.has_normal[k] = ni > 0;
                if (ni > 0)
                    f.normal[k] = n[ni - 1];
            }
            obj.faces.push_back(f);
        } else if (key != "o" && key != "g" && key != "s") {
            obj.errors.push_back("unexpected OBJ statement: " + line);
        }
    }
    return obj;
}

// Lists the files behind a table row in frame order. With a single frame the row's name is itself
// the file name; otherwise it is a stem that gets a number and extension.
std::vector<std::string> frame_files(const ModelRow& row)
{
    std::vector<std::string> files;
    if (row.frames == 1) {
        files.push_back(row.name);
    } else {
        for (int i = 0; i < row.frames; ++i) {
            char buf[256];
            // The number is padded to six digits: name "person" with first 5 and two frames gives
            // person_000005.obj and person_000006.obj.
            std::snprintf(buf, sizeof buf, "%s_%06d.obj", row.name, row.first + i);
            files.push_back(buf);
        }
    }
    return files;
}

// Returns null for an unknown name. first_frame and world_box dereference the result directly, so
// the names passed to them must be spelled as in the table.
const ModelRow* find_row(const std::string& name)
{
    for (size_t i = 0; i < MODEL_ROWS; ++i)
        if (name == model_table[i].name)
            return &model_table[i];
    return nullptr;
}

// First key frame of a row, read once.
const ObjFile& first_frame(const std::string& model)
{
    // Shared by the tests in this process. Inserting into a std::map does not move existing
    // elements, so references returned earlier stay valid as more models are read.
    static std::map<std::string, ObjFile> cache;
    auto it = cache.find(model);
    if (it == cache.end())
        it = cache.emplace(model, read_obj(frame_files(*find_row(model))[0])).first;
    return it->second;
}

// Starts inverted so that the first point replaces both corners. If no face matches, the size
// comes out as -2e30, which fails the minimum-size checks instead of slipping past them.
struct Box {
    P3 lo{1e30, 1e30, 1e30}, hi{-1e30, -1e30, -1e30};
};

// Bounding box in world units (file positions times the row's scale).
Box world_box(const std::string& model, const std::string& material = "")
{
    const ModelRow* row = find_row(model);
    Box b;
    for (const ObjFace& f : first_frame(model).faces) {
        // An empty material name means the whole model.
        if (!material.empty() && f.material != material)
            continue;
        for (const P3& p : f.pos) {
            P3 w{p.x * row->scale, p.y * row->scale, p.z * row->scale};
            b.lo = {std::min(b.lo.x, w.x), std::min(b.lo.y, w.y), std::min(b.lo.z, w.z)};
            b.hi = {std::max(b.hi.x, w.x), std::max(b.hi.y, w.y), std::max(b.hi.z, w.z)};
        }
    }
    return b;
}

class ContentModels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running, so the tests need no check of
        // their own for the folder.
        if (!fs::is_directory(MODEL_DIR))
            GTEST_SKIP() << "no generated models in " << MODEL_DIR;
    }
};

TEST_F(ContentModels, EveryFileParsesStrictly)
{
    for (size_t i = 0; i < MODEL_ROWS; ++i) {
        for (const std::string& file : frame_files(model_table[i])) {
            ObjFile obj = read_obj(file);
            SCOPED_TRACE(file);
            // The streamed text is evaluated just when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(obj.errors.empty()) << obj.errors.front();
            EXPECT_FALSE(obj.mtllib.empty());
            EXPECT_GT(obj.faces.size(), 10u);
            size_t degenerate = 0, flipped = 0, missing = 0;
            for (const ObjFace& f : obj.faces) {
                P3 n = cross3(sub(f.pos[1], f.pos[0]), sub(f.pos[2], f.pos[0]));
                double len = std::sqrt(dot3(n, n));
                // The cross product's length is twice the area. Such a triangle has no usable
                // direction and would also be counted as flipped below, since its dot product is
                // about zero, so it is left out of the other counts.
                if (len < 1e-10) {
                    ++degenerate;
                    continue;
                }
                // Counter-clockwise winding must agree with the written normals.
                P3 sum{0, 0, 0};
                for (int k = 0; k < 3; ++k) {
                    // Counted per corner: a normal is required everywhere, a texture coordinate
                    // just where the material is textured.
                    if (!f.has_normal[k] || (obj.materials[f.material].textured && !f.has_tc[k]))
                        ++missing;
                    sum = {sum.x + f.normal[k].x, sum.y + f.normal[k].y, sum.z + f.normal[k].z};
                }
                // The three normals are summed without averaging because the sign alone matters.
                // Smooth normals may lean away from the face as long as their sum stays on its
                // front side.
                if (dot3(sum, n) <= 0)
                    ++flipped;
            }
            EXPECT_EQ(degenerate, 0u);
            EXPECT_EQ(flipped, 0u);
            EXPECT_EQ(missing, 0u);
        }
    }
}

TEST_F(ContentModels, KeyFramesMorphFaceByFace)
{
    for (size_t i = 0; i < MODEL_ROWS; ++i) {
        const ModelRow& row = model_table[i];
        if (row.frames == 1)
            continue;
        SCOPED_TRACE(row.name);
        std::vector<std::string> files = frame_files(row);
        ObjFile first = read_obj(files[0]);
        for (size_t k = 1; k < files.size(); ++k) {
            ObjFile other = read_obj(files[k]);
            // This has to be an ASSERT: the loop below indexes both face lists with the same j, so
            // differing sizes must end the test first.
            ASSERT_EQ(other.faces.size(), first.faces.size()) << files[k];
            EXPECT_EQ(other.mtllib, first.mtllib);
            size_t moved = 0;
            for (size_t j = 0; j < first.faces.size(); ++j) {
                ASSERT_EQ(other.faces[j].material, first.faces[j].material) << files[k] << " face " << j;
                // Each frame is compared with the first one, not with its predecessor, using one
                // corner per face. The threshold is on the squared distance, so 1e-6 means a shift
                // of 0.001 file units.
                P3 d = sub(other.faces[j].pos[0], first.faces[j].pos[0]);
                moved += dot3(d, d) > 1e-6;
            }
            EXPECT_GT(moved, 0u) << files[k] << " does not move";
        }
    }
}

TEST_F(ContentModels, MaterialsTheGameLooksUpExistAndHaveFaces)
{
    const struct {
        const char* model;
        const char* material;
    } cases[] = {
        {"pc.obj", "Screen"}, {"pc2.obj", "Screen"}, {"monitor.obj", "Screen"}, {"monitor2.obj", "Screen"},
        {"laptop.obj", "Screen"}, {"laptop2.obj", "Screen"}, {"chasis1.obj", "Screen"},
        {"chasis1.obj", "Material.001"}, {"chasis1.obj", "Light.002"}, {"snake.obj", "Light"},
        {"snake2.obj", "Light"}, {"oldskool1.obj", "Screen"}, {"oldskool2.obj", "Screen"},
        {"oldskool3.obj", "Screen"}, {"oldskool3.obj", "Light"}, {"cylinder.obj", "Light.001"},
        {"cylinder.obj", "Light.002"}, {"battery.obj", "red"}, {"radio.obj", "SScreen"}, {"kauha.obj", "water"},
        {"kiulu.obj", "water"}, {"skybox.obj", "None"}, {"skybox.obj", "None_sky.png"}, {"person", "Material"},
        {"person2", "Material"}, {"personlowpoly", "Material"}, {"person2lowpoly", "Material"},
        {"personsit", "Material"}, {"personsit2", "Material"}, {"personsitlowpoly.obj", "Material"},
        {"personsit2lowpoly.obj", "Material"}, {"amigaguy", "Material"}, {"securityguy", "Material"},
        {"personstand", "Material"}, {"sleeper", "cloth"}, {"nukkujalowpoly.obj", "cloth"},
    };
    // The comparison adds 0 or 1 per face. A material that is defined in the MTL but used by no
    // face therefore fails as well.
    for (const auto& c : cases) {
        const ObjFile& obj = first_frame(c.model);
        size_t faces = 0;
        for (const ObjFace& f : obj.faces)
            faces += f.material == c.material;
        EXPECT_GT(faces, 0u) << c.model << " " << c.material;
    }
}

TEST_F(ContentModels, ScreensFaceTheVisitorWithFullTextureRange)
{
    for (const char* model : {"pc.obj", "pc2.obj", "monitor.obj", "monitor2.obj", "laptop.obj", "laptop2.obj",
                              "chasis1.obj", "oldskool1.obj", "oldskool2.obj", "oldskool3.obj"}) {
        SCOPED_TRACE(model);
        const ObjFile& obj = first_frame(model);
        // Must stop the test on failure, because at() below throws for a missing key.
        ASSERT_TRUE(obj.materials.count("Screen"));
        EXPECT_TRUE(obj.materials.at("Screen").textured);
        for (const ObjFace& f : obj.faces) {
            if (f.material != "Screen")
                continue;
            P3 n = cross3(sub(f.pos[1], f.pos[0]), sub(f.pos[2], f.pos[0]));
            // Compares the cosine with the z axis without normalising: above 0.8 means the screen
            // tilts less than about 37 degrees from +z.
            EXPECT_GT(n.z, 0.8 * std::sqrt(dot3(n, n)));
        }
        // Limited to the Screen faces, so the case around them does not count towards the minimum
        // width and height.
        Box b = world_box(model, "Screen");
        EXPECT_GT(b.hi.x - b.lo.x, 4.0);
        EXPECT_GT(b.hi.y - b.lo.y, 3.0);
    }
}

TEST_F(ContentModels, SizesFitTheWorld)
{
    // World-unit extents: {model, axis (0 x, 1 y, 2 z), min, max}.
    const struct {
        const char* model;
        int axis;
        double lo, hi;
    } cases[] = {
        {"person", 1, 25, 31},      {"person2", 1, 25, 31},         {"personlowpoly", 1, 25, 31},
        {"personstand", 1, 25, 31}, {"securityguy", 1, 25, 31},     {"tux", 1, 18, 26},
        {"sleeper", 0, 24, 40},     {"logo.obj", 0, 40, 60},        {"skybox.obj", 0, 2500, 2800},
        {"flashlight.obj", 2, 2, 4.5}, {"electricgun.obj", 2, 2, 4.5}, {"megaphone.obj", 2, 2, 4.5},
        {"snake.obj", 1, 9, 14},    {"snake2.obj", 1, 9, 14},       {"table.obj", 1, 12.9, 13.1},
        {"speaker1.obj", 1, 10, 20}, {"speaker2.obj", 1, 10, 20},   {"speaker3.obj", 1, 10, 20},
        {"pc.obj", 1, 10.5, 11.5},  {"pc2.obj", 1, 7.5, 10.5},      {"monitor2.obj", 1, 6.5, 7.5},
    };
    for (const auto& c : cases) {
        Box b = world_box(c.model);
        // Arrays let the axis number from the table pick the extent: {"person", 1, 25, 31} checks
        // that hi.y - lo.y lies in 25..31, ends included.
        double lo[3] = {b.lo.x, b.lo.y, b.lo.z}, hi[3] = {b.hi.x, b.hi.y, b.hi.z};
        double size = hi[c.axis] - lo[c.axis];
        EXPECT_GE(size, c.lo) << c.model << " axis " << c.axis;
        EXPECT_LE(size, c.hi) << c.model << " axis " << c.axis;
    }
    // People stand on their origin; desk things stand on the table top.
    for (const char* model : {"person", "person2", "personstand", "securityguy", "personsit", "amigaguy", "pc.obj",
                              "laptop.obj", "table.obj", "speaker1.obj", "kiuas.obj"})
        EXPECT_NEAR(world_box(model).lo.y, 0.0, 0.05) << model;
}

// Signed volume of the whole surface: positive when faces point outwards.
double signed_volume(const ObjFile& obj)
{
    // Each triangle adds the signed volume of the tetrahedron it forms with the origin. The
    // corners (1,0,0), (0,1,0), (0,0,1) give 1/6; swapping two of them gives -1/6. For a closed
    // surface the parts outside the solid cancel.
    double v = 0;
    for (const ObjFace& f : obj.faces)
        v += dot3(f.pos[0], cross3(f.pos[1], f.pos[2])) / 6;
    return v;
}

TEST_F(ContentModels, SolidsAreNotInsideOut)
{
    for (size_t i = 0; i < MODEL_ROWS; ++i) {
        const std::string name = model_table[i].name;
        double v = signed_volume(first_frame(name));
        // The skybox is seen from within, so its faces point inwards and its volume must be
        // negative.
        if (name == "skybox.obj")
            EXPECT_LT(v, 0.0) << name;
        else
            EXPECT_GT(v, 0.0) << name;
    }
}

TEST_F(ContentModels, SkyboxFacesInwards)
{
    const ObjFile& obj = first_frame("skybox.obj");
    // Without faces the loop below would pass without checking anything.
    ASSERT_FALSE(obj.faces.empty());
    for (const ObjFace& f : obj.faces) {
        P3 n = cross3(sub(f.pos[1], f.pos[0]), sub(f.pos[2], f.pos[0]));
        // The centroid serves as the direction from the origin to the face, so the origin must lie
        // inside the box. Testing face by face catches a single flipped triangle that the total
        // volume could hide.
        P3 c{(f.pos[0].x + f.pos[1].x + f.pos[2].x) / 3, (f.pos[0].y + f.pos[1].y + f.pos[2].y) / 3,
             (f.pos[0].z + f.pos[1].z + f.pos[2].z) / 3};
        EXPECT_LT(dot3(n, c), 0.0);
    }
}

// The game's own reader takes every file, with the same faces as the strict
// reader above.
TEST_F(ContentModels, GameReaderLoadsEveryFile)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& entry : fs::directory_iterator(MODEL_DIR)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        entries.push_back({entry.path().filename().string(), text.str()});
    }
    // Stand-in records for the textures the materials name; taken out of the
    // registry again afterwards so later tests find the real ones (the
    // records stay reachable, like the materials that point at them).
    static std::vector<Texture*>* stand_ins = new std::vector<Texture*>;
    std::vector<std::string> added;
    for (size_t i = 0; i < TEXTURE_ROWS; ++i)
        if (!textures.count(texture_table[i].name)) {
            stand_ins->push_back(fake_texture(texture_table[i].name, {0.5f, 0.5f, 0.5f, 1}));
            added.push_back(texture_table[i].name);
        }
    open_test_pack(entries);
    for (size_t i = 0; i < MODEL_ROWS; ++i) {
        const ModelRow& row = model_table[i];
        // One mesh takes all frames of its row in turn. The face count is compared after each
        // load, so a further frame must not add faces to those already there.
        Mesh mesh;
        for (const std::string& file : frame_files(row)) {
            {
                // The inner block ends the capture before the checks below report anything.
                CapturedStdout quiet;
                try {
                    load_mesh(&mesh, file.c_str(), row.scale);
                } catch (const std::exception& e) {
                    ADD_FAILURE() << file << ": " << e.what();
                }
            }
            // Parsed again by the strict reader as an independent count for the same file.
            EXPECT_EQ(mesh.faces.size(), read_obj(file).faces.size()) << file;
            for (const Face& f : mesh.faces)
                ASSERT_NE(f.material, nullptr) << file;
        }
        retain_materials(mesh.materials);
    }
    close_pack();
    for (const std::string& name : added)
        textures.erase(name);
}

}  // namespace
