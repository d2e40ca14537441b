// OBJ and MTL reading: statements, face corner forms, and every error text.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "render/gfx.h"
#include "render_support.h"
#include "support/capture.h"
#include "support/test_pack.h"

namespace {

// Feeds load_mesh small OBJ and MTL texts through a test pack and compares the resulting Mesh, the
// printed lines or the exception text. The fixture's load opens a pack with both texts, then runs
// the reader while its output is captured; error_of wraps load and turns a thrown error into a
// string, so the tables can compare messages. One Mesh lives through a whole test, so a second
// load sees the materials of the first. Before that mesh is dropped or its material map is
// cleared, the records go to retain_materials.
const char* const TEST_MTL =
    "# two materials\n"
    "newmtl Red\n"
    "Kd 1 0 0\n"
    "newmtl Wood\n"
    "map_Kd render_test_wood.png\n";

// Three of each list, then the statement under test.
const char* const LISTS =
    "mtllib test.mtl\n"
    "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
    "vt 0 0\nvt 1 0\nvt 0 1\n"
    "vn 0 0 1\nvn 0 1 0\nvn 1 0 0\n"
    "usemtl Red\n";

// gtest constructs a new fixture for each test, so m_mesh starts empty there, but loads within one
// test add up in it.
class MeshTest : public testing::Test {
protected:
    // Must precede the loads, because TEST_MTL names this file in map_Kd and an unknown texture
    // ends the load with "Texture not found".
    void SetUp() override { fake_texture("render_test_wood.png", {0.25f, 0.5f, 0.75f, 1}); }
    void TearDown() override
    {
        // m_mesh is destroyed after TearDown, so its material map is still filled here.
        retain_materials(m_mesh.materials);
        close_pack();
    }

    // Loads the OBJ text as "t.obj" next to TEST_MTL; throws what the reader throws.
    void load(const std::string& obj, double scale = 1, const std::string& mtl = TEST_MTL)
    {
        open_test_pack({{"t.obj", obj}, {"test.mtl", mtl}});
        CapturedStdout captured;
        try {
            load_mesh(&m_mesh, "t.obj", scale);
        } catch (...) {
            // The capture ends when the exception leaves this function, so the text is saved
            // first. The bare throw keeps the exception's type for the handler in error_of.
            m_output = captured.text();
            throw;
        }
        m_output = captured.text();
    }

    // Starts from an empty mesh, so a material from an earlier case can't satisfy a later usemtl.
    // Exceptions other than runtime_error pass through and fail the test. After the call m_mesh
    // still holds what was read, which the size test relies on.
    std::string error_of(const std::string& obj, const std::string& mtl = TEST_MTL)
    {
        retain_materials(m_mesh.materials);
        m_mesh = Mesh();
        try {
            load(obj, 1, mtl);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "(no error)";
    }

    // load doesn't reset it; tests that need a clean start do so themselves or go through
    // error_of.
    Mesh m_mesh;
    // What the last load printed, set on success and on a throw alike.
    std::string m_output;
};

void expect_vec(const vec3& v, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

// With scale 2, "v 1 2 3" becomes (2, 4, 6), while the normal (1, 2, 3) stays as written and isn't
// brought to unit length. The texture v of 0.75 turns into 1 - 0.75 = 0.25, and the third vt
// number is ignored.
TEST_F(MeshTest, ScalesPositionsButNotNormalsAndFlipsV)
{
    load("mtllib test.mtl\nv 1 2 3\nv 0 0 0\nv 5 5 5\nvn 1 2 3\nvt 0.25 0.75 0.5\n"
         "usemtl Red\nf 1/1/1 2/1/1 3/1/1\n",
         2);
    // Fatal on failure, because front() on an empty face list is undefined.
    ASSERT_EQ(m_mesh.faces.size(), 1u);
    const Vertex& c = m_mesh.faces.front().corners[0];
    expect_vec(c.pos, 2, 4, 6);
    expect_vec(c.normal, 1, 2, 3);
    EXPECT_FLOAT_EQ(c.tc[0], 0.25f);
    EXPECT_FLOAT_EQ(c.tc[1], 0.25f);
    expect_vec(m_mesh.faces.front().corners[2].pos, 10, 10, 10);
    EXPECT_EQ(m_mesh.faces.front().material, m_mesh.materials.at("Red"));
    EXPECT_EQ(m_output, "Loading t.obj\nLoading materials: test.mtl\n");
}

// The mesh isn't reset between cases, so a face count of 1 each time also shows that a load
// replaces the old faces. The last four rows cover trailing blanks, a carriage return and a
// leading tab.
TEST_F(MeshTest, FaceCornerForms)
{
    struct Case {
        const char* face;
        bool has_tc, has_normal;
    };
    const Case cases[] = {
        {"f 1/1/1 2/2/2 3/3/3", true, true},
        {"f 1//1 2//2 3//3", false, true},
        {"f 1/1 2/2 3/3", true, false},
        {"f 1 2 3", false, false},
        {"f 1 2 3 ", false, false},
        {"f 1 2 3\r", false, false},
        {"\tf 1 2 3\t\r", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        load(std::string(LISTS) + c.face + "\n");
        ASSERT_EQ(m_mesh.faces.size(), 1u);
        const Face& f = m_mesh.faces.front();
        for (int i = 0; i < 3; i++) {
            const Vertex& v = f.corners[i];
            // Corner i uses list entry i (or 1 for the normal-less forms).
            EXPECT_FLOAT_EQ(v.pos.x, i == 1 ? 1.0f : 0.0f);
            EXPECT_FLOAT_EQ(v.pos.y, i == 2 ? 1.0f : 0.0f);
            // After the flip the three vt entries read (0, 1), (1, 1) and (0, 0), so v is 0 for
            // the last corner alone. Corners without a vt index get (0, 0).
            const float tc_u = i == 1 ? 1.0f : 0.0f, tc_v = i == 2 ? 0.0f : 1.0f;
            EXPECT_FLOAT_EQ(v.tc[0], c.has_tc ? tc_u : 0.0f);
            EXPECT_FLOAT_EQ(v.tc[1], c.has_tc ? tc_v : 0.0f);
            // The vn list runs z axis, y axis, x axis, so corners 0, 1 and 2 have their 1 in z, y
            // and x in turn.
            EXPECT_FLOAT_EQ(v.normal.z, c.has_normal && i == 0 ? 1.0f : 0.0f);
            EXPECT_FLOAT_EQ(v.normal.y, c.has_normal && i == 1 ? 1.0f : 0.0f);
            EXPECT_FLOAT_EQ(v.normal.x, c.has_normal && i == 2 ? 1.0f : 0.0f);
        }
    }
}

// LISTS holds three entries of each kind, which makes 4 the first index past the end and 0 one
// below the start. A fourth token gives "Triangles expected" even when it isn't a number.
TEST_F(MeshTest, ErrorTexts)
{
    struct Case {
        std::string obj;
        std::string error;
    };
    // Eight positions, so that index 9 is exactly one too far.
    const std::string eight = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 2 0 0\nv 0 2 0\nv 2 2 0\nv 3 3 0\n";
    const Case cases[] = {
        {std::string(LISTS) + "f 1 2 3 4\n", "Triangles expected"},
        {std::string(LISTS) + "f 1 2 3 x\n", "Triangles expected"},
        {std::string(LISTS) + "f 0 1 2\n", "Invalid vertex: f 0 1 2"},
        {"mtllib test.mtl\nusemtl Red\n" + eight + "f 1 2 9\n", "Invalid vertex: f 1 2 9"},
        {std::string(LISTS) + "f a b c\n", "Invalid vertex: f a b c"},
        {std::string(LISTS) + "f 1 2\n", "Invalid vertex: f 1 2"},
        {"mtllib test.mtl\nusemtl Glass\n", "Undefined material"},
        {"usemtl Red\n", "Undefined material"},
        {"v 1 2\n", "invalid vertex"},
        {"vn 1 x 2\n", "invalid vertex"},
        {"vt 0.5\n", "invalid vertex"},
        {"mtllib missing.mtl\n", "Can not find missing.mtl"},
        // Malformed files stop with the file named.
        {"mtllib test.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "Face before usemtl in t.obj: f 1 2 3"},
        {std::string(LISTS) + "f 1/4 2/1 3/1\n", "Invalid texture coordinate index in t.obj: f 1/4 2/1 3/1"},
        {std::string(LISTS) + "f 1/1/9 2/1/1 3/1/1\n", "Invalid normal index in t.obj: f 1/1/9 2/1/1 3/1/1"},
        {std::string(LISTS) + "f 1/1/0 2/1/1 3/1/1\n", "Invalid normal index in t.obj: f 1/1/0 2/1/1 3/1/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.obj);
        EXPECT_EQ(error_of(c.obj), c.error);
    }
}

// The table goes through error_of with an OBJ that does nothing but name the MTL. The last part
// needs the OBJ itself to be absent, so it calls load_mesh directly, as load puts t.obj in the
// pack each time.
TEST_F(MeshTest, MtlErrorTexts)
{
    struct Case {
        const char* mtl;
        const char* error;
    };
    const Case cases[] = {
        {"newmtl A\nKd 1 0\n", "Invalid color"},
        {"newmtl A\nmap_Kd nowhere.png\n", "Texture not found: nowhere.png"},
        {"Kd 1 0 0\nnewmtl A\n", "Kd before newmtl in test.mtl: Kd 1 0 0"},
        {"map_Kd render_test_wood.png\n", "map_Kd before newmtl in test.mtl: map_Kd render_test_wood.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mtl);
        EXPECT_EQ(error_of("mtllib test.mtl\n", c.mtl), c.error);
    }
    close_pack();
    open_test_pack({});
    CapturedStdout out;
    std::string error;
    try {
        load_mesh(&m_mesh, "absent.obj", 1);
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    // The "Loading" line is printed before the lookup fails.
    EXPECT_EQ(out.text(), "Loading absent.obj\n");
    EXPECT_EQ(error, "Can not find absent.obj");
}

// With a texture present, Kd has no effect in either order: diffuse stays white and light_color
// takes the texture's colour (0.25, 0.5, 0.75) given in SetUp.
TEST_F(MeshTest, TextureWinsOverKdInEitherOrder)
{
    const char* orders[] = {
        "newmtl A\nmap_Kd render_test_wood.png\nKd 1 0 0\n",
        "newmtl A\nKd 1 0 0\nmap_Kd render_test_wood.png\n",
    };
    for (const char* mtl : orders) {
        SCOPED_TRACE(mtl);
        retain_materials(m_mesh.materials);
        // Without this the second order would find record A already filled by the first, and the
        // order under test would not matter.
        m_mesh.materials.clear();
        load("mtllib test.mtl\n", 1, mtl);
        const Material* m = m_mesh.materials.at("A");
        EXPECT_EQ(m->texture, textures.at("render_test_wood.png"));
        EXPECT_FLOAT_EQ(m->diffuse.r, 1);
        EXPECT_FLOAT_EQ(m->diffuse.g, 1);
        EXPECT_FLOAT_EQ(m->diffuse.b, 1);
        EXPECT_FLOAT_EQ(m->light_color.r, 0.25f);
        EXPECT_FLOAT_EQ(m->light_color.g, 0.5f);
        EXPECT_FLOAT_EQ(m->light_color.b, 0.75f);
    }
}

// Kd sets both colours of A. B follows with no statements of its own and must show the defaults,
// so nothing carries over from A.
TEST_F(MeshTest, KdSetsDiffuseAndLightColourAndDefaultsStay)
{
    load("mtllib test.mtl\n", 1, "newmtl A\nKd 0.5 0.25 1\nNs 96\nd 0.5\nnewmtl B\n");
    const Material* a = m_mesh.materials.at("A");
    EXPECT_FLOAT_EQ(a->diffuse.r, 0.5f);
    EXPECT_FLOAT_EQ(a->diffuse.g, 0.25f);
    EXPECT_FLOAT_EQ(a->diffuse.a, 1);   // "d" is not read
    EXPECT_FLOAT_EQ(a->light_color.b, 1);
    const Material* b = m_mesh.materials.at("B");
    EXPECT_EQ(b->emission, 0);
    EXPECT_FLOAT_EQ(b->diffuse.r, 1);
    EXPECT_EQ(b->texture, nullptr);
    EXPECT_EQ(b->frames, 0);
}

// The second load must hand back the same Material pointer with its changed emission, while the
// face count drops from 2 to 1. The o, g and s statements are skipped without an error.
TEST_F(MeshTest, SecondLoadKeepsMaterialRecordsAndReplacesFaces)
{
    load(std::string(LISTS) + "f 1 2 3\nf 3 2 1\n");
    Material* red = m_mesh.materials.at("Red");
    red->emission = 0.5;   // as game code would
    load(std::string(LISTS) + "o other\ng group\ns 1\nf 1 2 3\n");
    EXPECT_EQ(m_mesh.faces.size(), 1u);
    EXPECT_EQ(m_mesh.materials.at("Red"), red);
    EXPECT_EQ(red->emission, 0.5);
    EXPECT_EQ(m_mesh.faces.front().material, red);
}

TEST_F(MeshTest, LastLineWithoutNewlineIsRead)
{
    load(std::string(LISTS) + "f 1 2 3\nf 3 2 1");
    EXPECT_EQ(m_mesh.faces.size(), 2u);
}

}  // namespace

// A mesh file from outside can not take the machine's memory: a mesh holds at
// most 4096 materials and 2^20 entries per list (and faces), exactly.
TEST_F(MeshTest, SizeBoundsAreErrors)
{
    // Names m0 to m4095 give exactly 4096 distinct materials, the largest count accepted.
    std::string mtl;
    for (int i = 0; i < 4096; i++)
        mtl += "newmtl m" + std::to_string(i) + "\n";
    EXPECT_EQ(error_of("mtllib test.mtl\n", mtl), "(no error)");
    EXPECT_EQ(m_mesh.materials.size(), 4096u);
    // Naming a material again adds none.
    EXPECT_EQ(error_of("mtllib test.mtl\n", mtl + "newmtl m0\nKd 1 0 0\n"), "(no error)");
    // The 4097th distinct name fails, and the message names the MTL, not the OBJ that refers to
    // it.
    EXPECT_EQ(error_of("mtllib test.mtl\n", mtl + "newmtl one_more\n"), "Mesh too large: test.mtl");

    std::string positions;
    // "v 0 0 0" and its newline take 8 characters, so the 2^20 lines fit without the string
    // growing again.
    positions.reserve(8 * ((1 << 20) + 1));
    for (int i = 0; i < (1 << 20); i++)
        positions += "v 0 0 0\n";
    EXPECT_EQ(error_of(positions), "(no error)");
    EXPECT_EQ(error_of(positions + "v 1 1 1\n"), "Mesh too large: t.obj");
}
