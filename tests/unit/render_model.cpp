// Model building from small OBJ fixtures (buffers, collision faces, shadow
// quads, key frames) and drawing of the four passes, read back as pixels.
// Needs a display: run under xvfb-run.

#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "render/gfx.h"
#include "render_support.h"
#include "support/capture.h"
#include "support/gl_context.h"
#include "support/test_pack.h"

namespace {

// Builds Model objects from OBJ files on disk and checks their CPU lists, their GPU buffers and
// the pixels they draw. ModelTest reads the files into a test pack; its build loads a Mesh, lets
// the test change it and passes it on to Model. ModelDrawTest adds a fixed camera and per-pixel
// quality. A draw runs in a set order: begin_rendering, then set_light for the lights announced
// there, then render, then end_rendering. Tests often change a Material after loading, since
// drawing reads its current values.
std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(NOXA_TEST_FIXTURES) + "/render/" + name, std::ios::binary);
    if (!in)
        throw std::runtime_error("missing fixture " + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The two slide files name panel.mtl as their material file, so they need no MTL of their own
// here. A file that can't be opened throws from fixture and stops the test in SetUp.
std::vector<std::pair<std::string, std::string>> fixture_entries()
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (const char* name : {"panel.obj", "panel.mtl", "parts.obj", "parts.mtl", "slab.obj", "slab.mtl",
                             "floor.obj", "slide_000001.obj", "slide_000002.obj"})
        entries.emplace_back(name, fixture(name));
    return entries;
}

// Reads from the start of the buffer, which must hold at least this many floats; otherwise GL
// reports an error and the vector keeps its zeros. Array buffer binding is 0 afterwards.
std::vector<float> buffer_contents(GLuint vbo, size_t floats)
{
    std::vector<float> data(floats);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(floats * sizeof(float)), data.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return data;
}

// Compares just the listed floats, starting at index at. The data must reach at least that far, as
// the access isn't checked; the message gives the index in the whole buffer.
void expect_floats(const std::vector<float>& data, size_t at, std::initializer_list<float> expected)
{
    size_t i = at;
    for (float f : expected) {
        EXPECT_FLOAT_EQ(data[i], f) << "float " << i;
        i++;
    }
}

class ModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        NOXA_REQUIRE_GL();
        register_model_textures();
        open_test_pack(fixture_entries());
    }
    // gtest runs this even when SetUp skipped the test.
    void TearDown() override { close_pack(); }

    // Loads a single-frame model through a mesh so tests can change the
    // materials first; returns what the loader printed.
    std::string build(Model* model, const char* name, void (*prepare)(Mesh*) = nullptr, bool noise = false)
    {
        CapturedStdout captured;
        Mesh mesh;
        load_mesh(&mesh, name, 1);
        // Has to come before model->load, which sorts faces into drawn and hidden by the alpha
        // their material has at that moment.
        if (prepare)
            prepare(&mesh);
        // The mesh is local and gone when build returns, while the model goes on using its
        // Material pointers.
        retain_materials(mesh.materials);
        model->load(&mesh, mesh.faces, noise);
        return captured.text();
    }

};

// parts.obj gives two red faces, one glass, one whose material is made invisible here, and one
// degenerate face that is reported as empty. Each group must land in its own list or in none.
TEST_F(ModelTest, SingleFrameBuffersAndCollisionFaces)
{
    Model model;
    // The counter is a running total, so the test compares the difference across the load.
    uint64_t memory_before = graphics_memory;
    std::string out = build(&model, "parts.obj", [](Mesh* mesh) { mesh->materials.at("Hidden")->diffuse.a = 0; });
    EXPECT_EQ(out, "Loading parts.obj\nLoading materials: parts.mtl\nan empty face\n");

    ASSERT_EQ(model.m_frames.size(), 1u);
    const Model::Frame& frame = model.m_frames[0];
    EXPECT_EQ(frame.collfaces.size(), 3u);          // two red, one glass
    EXPECT_EQ(frame.hidden_collfaces.size(), 1u);   // the invisible one
    EXPECT_EQ(frame.shadow_count, 3u * 3 * 4);      // four vertices per edge of each drawn face
    ASSERT_EQ(frame.batches.size(), 2u);
    const Batch& red = frame.batches.front();
    const Batch& glass = frame.batches.back();
    EXPECT_EQ(red.material, model.get_material("Red"));
    EXPECT_EQ(red.count, 6u);
    EXPECT_EQ(glass.material, model.get_material("Glass"));
    EXPECT_EQ(glass.count, 3u);
    EXPECT_FLOAT_EQ(red.center.x, 5);
    EXPECT_FLOAT_EQ(red.center.z, 0);
    EXPECT_FLOAT_EQ(glass.center.z, -4);
    // 45 vertices of 8 floats, 32 bytes each, make 1440 bytes. Shadow vertices count towards the
    // total as well as drawn ones.
    EXPECT_EQ(graphics_memory - memory_before, (6u + 3u + 36u) * 32u);

    // Bounding box of the drawn faces; the radius covers every face that is
    // not invisible, the degenerate one included.
    EXPECT_FLOAT_EQ(model.m_center.x, 5);
    EXPECT_FLOAT_EQ(model.m_center.y, 5);
    EXPECT_FLOAT_EQ(model.m_center.z, -2);
    // The square root of 625 + 25 + 4 is about 25.57, measured from the centre (5, 5, -2).
    EXPECT_NEAR(model.m_radius, std::sqrt(25.0 * 25 + 25 + 4), 1e-4);

    // 32-byte layout: position, the file's normal, texture coordinate.
    std::vector<float> vertices = buffer_contents(red.vbo, 6 * 8);
    // The normal keeps the length 2 it has in the file. One vertex is 8 floats, so index 8 starts
    // the second.
    expect_floats(vertices, 0, {0, 0, 0, 0, 0, 2, 0.5f, 0.75f});
    expect_floats(vertices, 8, {10, 0, 0, 0, 0, 2, 0.5f, 0.75f});
    // The batches share one buffer, the glass right after the red.
    EXPECT_EQ(red.first, 0u);
    EXPECT_EQ(glass.vbo, red.vbo);
    // Glass begins at vertex 6, that is float 48, and the slice taken below depends on it.
    ASSERT_EQ(glass.first, red.count);
    std::vector<float> both = buffer_contents(red.vbo, (6 + 3) * 8);
    std::vector<float> glass_vertices(both.begin() + 6 * 8, both.end());
    for (size_t i = 0; i < glass_vertices.size(); i += 8)
        EXPECT_FLOAT_EQ(glass_vertices[i + 2], -4) << "glass vertex " << i / 8;
    // Shadow quads of edge 0: corner 1, corner 0, then both pushed out.
    std::vector<float> shadow = buffer_contents(frame.shadow_vbo, 4 * 8);
    // Edge 0 runs from (0, 0, 0) to (10, 0, 0). The last two vertices repeat these positions, and
    // what sets them apart is 1500 in the first texture coordinate. The normal has unit length
    // here, unlike the drawn vertices.
    expect_floats(shadow, 0, {10, 0, 0, 0, 0, 1, 0, 0});
    expect_floats(shadow, 8, {0, 0, 0, 0, 0, 1, 0, 0});
    expect_floats(shadow, 16, {0, 0, 0, 0, 0, 1, 1500, 0});
    expect_floats(shadow, 24, {10, 0, 0, 0, 0, 1, 1500, 0});

    // Invisible faces still collide but do not stop rays.
    EXPECT_EQ(model.find_collisions({9, 9, -2}, 0.5, 0).size(), 1u);
    double dist = 100;
    EXPECT_FALSE(model.raytrace({9, 9, -2}, {-1, 1, 0}, &dist, nullptr, 0));
}

// Builds the same file twice, once with the empty face removed by hand, and expects equal counts
// in both models.
TEST_F(ModelTest, DegenerateFaceLeavesNoTrace)
{
    Model with, without;
    build(&with, "parts.obj");
    std::string out = build(&without, "parts.obj", [](Mesh* mesh) {
        // Drop the degenerate face: everything else must come out the same.
        auto it = mesh->faces.begin();
        // Index 3 is the degenerate face; with it gone the loader no longer prints "an empty
        // face". The faces are erased before Model sees them.
        std::advance(it, 3);
        mesh->faces.erase(it);
    });
    EXPECT_EQ(out.find("an empty face"), std::string::npos);
    const Model::Frame& a = with.m_frames[0];
    const Model::Frame& b = without.m_frames[0];
    EXPECT_EQ(a.collfaces.size(), b.collfaces.size());
    EXPECT_EQ(a.hidden_collfaces.size(), b.hidden_collfaces.size());
    EXPECT_EQ(a.shadow_count, b.shadow_count);
    ASSERT_EQ(a.batches.size(), b.batches.size());
    EXPECT_EQ(a.batches.front().count, b.batches.front().count);
}

// Both panel faces become hidden, so there are no batches and no shadow vertices, and the radius
// stays 0. A sphere of radius 1 at height 0.5 still touches both faces, but a ray straight down
// through them reports no hit.
TEST_F(ModelTest, AlphaZeroMaterialGivesOnlyHiddenFaces)
{
    Model model;
    build(&model, "panel.obj", [](Mesh* mesh) { mesh->materials.at("Panel")->diffuse.a = 0; });
    const Model::Frame& frame = model.m_frames[0];
    EXPECT_TRUE(frame.batches.empty());
    EXPECT_TRUE(frame.collfaces.empty());
    EXPECT_EQ(frame.hidden_collfaces.size(), 2u);
    EXPECT_EQ(frame.shadow_count, 0u);
    EXPECT_EQ(model.m_radius, 0);
    EXPECT_EQ(model.find_collisions({0, 0, 0.5f}, 1, 0).size(), 2u);
    double dist = 100;
    EXPECT_FALSE(model.raytrace({0, 0, 50}, {0, 0, -1}, &dist, nullptr, 0));
}

// With noise on, both materials get the noise texture and the coordinates come from the position
// instead of the file's vt entries. Index 16 is the third vertex.
TEST_F(ModelTest, NoiseTextureAndPlanarMapping)
{
    Model model;
    build(&model, "parts.obj", nullptr, true);
    Texture* noise = textures.at("noise.png");
    EXPECT_EQ(model.get_material("Red")->texture, noise);
    EXPECT_EQ(model.get_material("Glass")->texture, noise);
    std::vector<float> vertices = buffer_contents(model.m_frames[0].batches.front().vbo, 3 * 8);
    // Corner (10, 10, 0) of the first face maps to ((x + y) 0.1, (y + z) 0.1).
    expect_floats(vertices, 16, {10, 10, 0, 0, 0, 2, 2.0f, 1.0f});
}

// Emission is set after the load, and the second call must already see it, so the list can't be
// fixed at build time.
TEST_F(ModelTest, EmissiveBatchesOfFrameZero)
{
    Model model;
    build(&model, "parts.obj");
    EXPECT_TRUE(model.emissive_batches().empty());
    model.get_material("Glass")->emission = 0.3;
    auto lights = model.emissive_batches();
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights.front().material, model.get_material("Glass"));
    EXPECT_FLOAT_EQ(lights.front().center.x, 5);
    EXPECT_FLOAT_EQ(lights.front().center.y, 5);
    EXPECT_FLOAT_EQ(lights.front().center.z, -4);
}

// Two files numbered from 1 make two key frames. Each buffer pairs a frame with its successor, and
// the last frame pairs with frame 0.
TEST_F(ModelTest, KeyFramesMorphTowardsTheNextAndLoopBack)
{
    Model model;
    CapturedStdout captured;
    model.load("slide", 1, 1, 2, false);
    retain_materials(model.m_materials);
    std::string out = captured.text();
    EXPECT_EQ(out, "Loading slide_000001.obj\nLoading materials: panel.mtl\n"
                   "Loading slide_000002.obj\nLoading materials: panel.mtl\n");
    ASSERT_EQ(model.m_frames.size(), 2u);
    // The centre comes from frame 0 alone, while the radius below reaches over both frames.
    EXPECT_FLOAT_EQ(model.m_center.x, -30);
    // Frame 0 spans x -40..-20, frame 1 spans 20..40: the farthest corner
    // from (-30, 0, 0) is (40, +-20, 0).
    EXPECT_NEAR(model.m_radius, std::sqrt(70.0 * 70 + 20 * 20), 1e-4);

    // 56-byte layout: this frame's position and normal, the next frame's, tc.
    const Batch& first = model.m_frames[0].batches.front();
    const Batch& last = model.m_frames[1].batches.front();
    EXPECT_EQ(first.count, 6u);
    // 14 floats are one vertex. In frame 0 the corner at x -40 has its next position at x 20; in
    // the last frame the pair is reversed, which closes the loop.
    expect_floats(buffer_contents(first.vbo, 14), 0, {-40, -20, 0, 0, 0, 1, 20, -20, 0, 0, 0, 1, 0, 0});
    expect_floats(buffer_contents(last.vbo, 14), 0, {20, -20, 0, 0, 0, 1, -40, -20, 0, 0, 0, 1, 0, 0});
    // 2 faces with 3 edges of 4 vertices each give 24.
    EXPECT_EQ(model.m_frames[1].shadow_count, 2u * 12);
    expect_floats(buffer_contents(model.m_frames[0].shadow_vbo, 14), 0,
                  {-20, -20, 0, 0, 0, 1, 40, -20, 0, 0, 0, 1, 0, 0});
    // Collision faces use the frame's own positions, so frame 1 starts at x 20 and not at its
    // successor's -40.
    EXPECT_EQ(model.m_frames[1].collfaces.front().v[0].x, 20);

    // Every key frame draws with the records get_material reaches, so a
    // recoloured material shows in the whole animation.
    for (const Model::Frame& frame : model.m_frames)
        for (const Batch& batch : frame.batches)
            EXPECT_EQ(batch.material, model.get_material("Panel"));
}

// Files 1 and 2 have two faces, file 3 has one and file 4 has two. Starting at 1, the first pair
// matches and the error comes from 2 and 3; starting at 3, it comes from 3 and 4. The message
// names the two neighbours that differ, lower number first.
TEST_F(ModelTest, KeyFramesOfDifferentFaceCountsNameTheFiles)
{
    const std::string one_face = "mtllib panel.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl Panel\nf 1 2 3\n";
    struct Case {
        int first, frames;
        const char* error;
    };
    const Case cases[] = {
        {1, 3, "Key frames differ in face count: short_000002.obj and short_000003.obj"},
        {2, 2, "Key frames differ in face count: short_000002.obj and short_000003.obj"},
        {3, 2, "Key frames differ in face count: short_000003.obj and short_000004.obj"},
    };
    // From here on the pack holds these five entries and not the set opened in SetUp.
    open_test_pack({{"panel.mtl", fixture("panel.mtl")},
                    {"short_000001.obj", fixture("slide_000001.obj")},
                    {"short_000002.obj", fixture("slide_000002.obj")},
                    {"short_000003.obj", one_face},
                    {"short_000004.obj", one_face + "f 3 2 1\n"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Model model;
        std::string error;
        {
            // This inner block ends the capture before EXPECT_EQ, so a failure message reaches the
            // real output.
            CapturedStdout quiet;
            try {
                model.load("short", 1, c.first, c.frames, false);
            } catch (const std::runtime_error& e) {
                error = e.what();
            }
            // Runs whether or not load threw, before this case's model is destroyed.
            retain_materials(model.m_materials);
        }
        EXPECT_EQ(error, c.error);
    }
}

// ---- drawing ----

class ModelDrawTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The base SetUp may have marked the test as skipped, and without a GL context the calls
        // below must not run.
        if (IsSkipped())
            return;
        m_saved_quality = quality;
        quality = 2;   // per-pixel, so the centre pixel shows the exact lighting
        glViewport(0, 0, GL_TEST_SIZE, GL_TEST_SIZE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        look_at({0, 0, 100}, {0, 0, 0});
        // Reports errors from the setup here, so that the check in TearDown speaks for the test
        // body.
        check_gl_errors();
    }
    void TearDown() override
    {
        // After a skip m_saved_quality was not filled in, and writing it back would change the
        // global setting to 0.
        if (!IsSkipped()) {
            quality = m_saved_quality;
            // A GL error left by the test counts as a failure, but the exception is caught, so the
            // base TearDown still closes the pack.
            EXPECT_NO_THROW(check_gl_errors());
        }
        ModelTest::TearDown();
    }

    // One draw with n white lights of brightness 1 at (0, 0, 50).
    void draw(const Model& model, int flags, double frame = 0, size_t lights = 1,
              const Color& ambient = {0, 0, 0, 1})
    {
        // The stencil buffer is not cleared here; SetUp did that once.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        begin_rendering(lights, flags, {0, 0, 0});
        for (size_t i = 0; i < lights; i++)
            set_light(int(i), {0, 0, 50}, {1, 1, 1, 1}, 1);
        model.render(flags, frame, ambient);
        end_rendering();
    }

    // The global quality as it was before SetUp changed it.
    int m_saved_quality = 0;
};

// The pass is chosen by the alpha at draw time: 1 draws without DRAW_TRANSPARENT, 0.6 with it, and
// the other two pairings leave the pixel black. Red is 204 (0.8 of 255) at both alphas, so alpha
// doesn't scale the colour written here.
TEST_F(ModelDrawTest, OpaqueAndTransparentPasses)
{
    Model panel;
    build(&panel, "panel.obj");
    Material* material = panel.get_material("Panel");

    struct Case {
        float alpha;
        int flags;
        bool drawn;
    };
    const Case cases[] = {
        {1, 0, true},
        {1, DRAW_TRANSPARENT, false},
        {0.6f, 0, false},
        {0.6f, DRAW_TRANSPARENT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << " flags " << c.flags);
        material->diffuse.a = c.alpha;
        // A running total again; the panel's two triangles are the expected difference.
        unsigned long faces_before = faces_drawn;
        draw(panel, c.flags);
        auto pixel = read_pixel(64, 64);
        // Light 50 away with reach 250: 0.8 of the red diffuse colour.
        EXPECT_NEAR(pixel[0], c.drawn ? 204 : 0, 3);
        EXPECT_EQ(pixel[1], 0);
        EXPECT_EQ(faces_drawn - faces_before, c.drawn ? 2u : 0u);
    }
    material->diffuse.a = 1;
}

// The glow pass scales the colour by emission, so 0.5 gives 0.5 * 255, about 128. In both passes
// DRAW_EMISSIVE must be set for an emissive surface to show. The last row checks that a plain
// material under one light is unaffected by that flag.
TEST_F(ModelDrawTest, GlowPassShowsOnlyEmissiveMaterials)
{
    Model panel;
    build(&panel, "panel.obj");
    Material* material = panel.get_material("Panel");
    struct Case {
        double emission;
        int flags;
        size_t lights;
        int red;
    };
    const Case cases[] = {
        {0, DRAW_GLOW | DRAW_EMISSIVE, 0, 0},
        {0.5, DRAW_GLOW | DRAW_EMISSIVE, 0, 128},
        {0.5, DRAW_GLOW, 0, 0},
        // The normal pass lets emissive surfaces shine at full colour.
        {0.5, DRAW_EMISSIVE, 0, 255},
        {0.5, 0, 0, 0},
        {0, DRAW_EMISSIVE, 1, 204},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "emission " << c.emission << " flags " << c.flags);
        material->emission = c.emission;
        // With no lights and black ambient, what shows can only come from emission.
        draw(panel, c.flags, 0, c.lights);
        EXPECT_NEAR(read_pixel(64, 64)[0], c.red, 3);
    }
    material->emission = 0;
}

// The floor is drawn first to fill the depth buffer, then the slab's shadow volume is tested
// against it and changes the stencil alone.
TEST_F(ModelDrawTest, ShadowPassCountsInTheStencil)
{
    Model floor, slab;
    build(&floor, "floor.obj");
    build(&slab, "slab.obj");
    const vec3 light = {-60, 100, 0};

    GLState state;
    state.enable(GL_DEPTH_TEST);
    state.enable(GL_CULL_FACE);
    look_at({0, 200, 50}, {0, 0, 0});
    // The stencil starts at 1 everywhere, as inside the flashlight's cone.
    glClearStencil(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The clear value is GL state that outlives this test, so it goes back to 0 once the buffer is
    // filled with 1.
    glClearStencil(0);
    begin_rendering(1, 0, {0, 0, 0});
    set_light(0, light, {1, 1, 1, 1}, 2);
    floor.render(0, 0, {0, 0, 0, 1});
    end_rendering();

    // With depth and colour writes off, the volume can't hide the floor or show up in the picture.
    glDepthMask(GL_FALSE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    {
        GLState stencil;
        stencil.enable(GL_STENCIL_TEST);
        // Lets every fragment through the stencil test. The test sets no glStencilOp, so the
        // adding and taking away is set up by the shadow pass itself.
        glStencilFunc(GL_ALWAYS, 0, ~0u);
        unsigned long faces_before = faces_drawn;
        // In this pass the third argument is the light's position, from which the volume is cast,
        // and no light slots are used.
        begin_rendering(0, DRAW_SHADOW, light);
        slab.render(DRAW_SHADOW, 0, {0, 0, 0, 1});
        end_rendering();
        // Four vertices form a quad of two triangles, so a face with 12 shadow vertices adds 6 to
        // the counter.
        EXPECT_EQ(faces_drawn - faces_before, slab.m_frames[0].shadow_count / 2);
        GLint front_face = 0;
        glGetIntegerv(GL_FRONT_FACE, &front_face);
        EXPECT_EQ(front_face, GL_CW);   // left for the caller to restore
        // Back to GL's default winding; otherwise later draws with culling on would lose the wrong
        // side.
        glFrontFace(GL_CCW);
    }
    // glClear obeys these masks too, so leaving them off would keep later clears from working.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);

    // The slab's shadow falls on x 1..12 of the floor (light up and to the
    // left). The volume's sides face inwards: the far sides add, the near
    // sides take away, so a shadowed floor point loses the cone's count.
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    // Taken from the camera set above, so gluProject maps a floor point to the window position
    // where the stencil is read.
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    struct Case {
        vec3 floor_point;
        int count;
    };
    // The points at x 10 and 6 lie in the shadow and drop from 1 to 0. Those at x -20 and 25 are
    // to either side of it, and (8, 0, 15) is within its x range but too far along z.
    const Case cases[] = {{{10, 0, 0}, 0}, {{6, 0, 3}, 0}, {{-20, 0, 0}, 1}, {{25, 0, 0}, 1}, {{8, 0, 15}, 1}};
    for (const Case& c : cases) {
        GLdouble wx, wy, wz;
        gluProject(c.floor_point.x, c.floor_point.y, c.floor_point.z, modelview, projection, viewport, &wx, &wy,
                   &wz);
        EXPECT_EQ(read_stencil(int(wx), int(wy)), c.count) << "floor point x " << c.floor_point.x << " z "
                                                           << c.floor_point.z;
    }
}

TEST_F(ModelDrawTest, MorphDrawsTheKeyFrameAndTheFraction)
{
    Model slide;
    {
        CapturedStdout quiet;
        slide.load("slide", 1, 1, 2, false);
        retain_materials(slide.m_materials);
    }

    // Camera 100 away with a 45 degree view: x = -30 lands at pixel 18,
    // x = 0 at 64, x = 30 at 110, x = -15 at 41.
    struct Case {
        double frame;
        float x;
        int lit_pixel;
    };
    const Case cases[] = {
        {0, 0, 18}, {0.25, 0.25f, 41}, {0.5, 0.5f, 64}, {1, 0, 110}, {1.5, 0.5f, 64}, {2, 0, 18}, {3.5, 0.5f, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        glClear(GL_COLOR_BUFFER_BIT);
        begin_rendering(1, 0, {0, 0, 0});
        set_light(0, {0, 0, 50}, {1, 1, 1, 1}, 1);
        slide.render(0, c.frame, {0.5f, 0.5f, 0.5f, 1});
        float x = -1;
        // Read before end_rendering, while current_program is still the one the model was drawn
        // with.
        glGetUniformfv(current_program->m_id, current_program->uniform("x"), &x);
        end_rendering();
        EXPECT_FLOAT_EQ(x, c.x);
        for (int px : {18, 41, 64, 110})
            EXPECT_EQ(read_pixel(px, 64)[0] > 60, px == c.lit_pixel) << "pixel " << px;
    }

    // A single-frame model has nothing to blend towards, so even frame 3.7 must give x = 0.
    Model panel;
    build(&panel, "panel.obj");
    begin_rendering(0, 0, {0, 0, 0});
    panel.render(0, 3.7, {1, 1, 1, 1});
    float x = -1;
    glGetUniformfv(current_program->m_id, current_program->uniform("x"), &x);
    end_rendering();
    EXPECT_EQ(x, 0);
}

// Cells are counted down a column first. With 4 frames in 2 columns there are 2 rows: frame 3 is
// column 3 / 2 = 1, row 3 % 2 = 1, red 40, while frame 1 is column 0, row 1, red 30.
TEST_F(ModelDrawTest, AnimatedAtlasSelectsTheCell)
{
    // A vertical strip of 128 cells, cell k with red 2k, and a 2 x 2 atlas
    // of four colours (2 columns of 2 rows).
    std::vector<uint8_t> strip(128 * 3, 0);
    for (int k = 0; k < 128; k++)
        strip[size_t(3 * k)] = uint8_t(2 * k);
    Texture strip_texture, quad_texture;
    strip_texture.load(1, 128, GL_RGB, strip.data(), false);
    const uint8_t quads[] = {10, 0, 0, 20, 0, 0, 30, 0, 0, 40, 0, 0};
    quad_texture.load(2, 2, GL_RGB, quads, false);
    for (Texture* texture : {&strip_texture, &quad_texture}) {
        texture->bind();
        // Nearest filtering keeps neighbouring cells from mixing, so the pixel shows one cell's
        // exact red.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }

    Model panel;
    build(&panel, "panel.obj");
    Material* material = panel.get_material("Panel");
    // White diffuse and full emission, drawn with no lights, let the texture colour through
    // unchanged.
    material->diffuse = {1, 1, 1, 1};
    material->emission = 1;
    struct Case {
        Texture* texture;
        int frames, columns, frame;
        int red;
    };
    const Case cases[] = {
        {&strip_texture, 128, 1, 5, 10},
        {&strip_texture, 128, 1, 0, 0},
        {&strip_texture, 128, 1, 127, 254},
        {&quad_texture, 4, 2, 3, 40},   // column 1, row 1
        {&quad_texture, 4, 2, 1, 30},   // column 0, row 1
        {&quad_texture, 4, 2, 2, 20},   // column 1, row 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frames " << c.frames << " columns " << c.columns << " frame " << c.frame);
        material->texture = c.texture;
        material->frames = c.frames;
        material->columns = c.columns;
        material->frame = c.frame;
        draw(panel, DRAW_EMISSIVE, 0, 0);
        EXPECT_NEAR(read_pixel(68, 68)[0], c.red, 1);
        GLfloat matrix[16];
        glGetFloatv(GL_TEXTURE_MATRIX, matrix);
        // GL stores matrices by column, so element 0 is the scale of the first coordinate and
        // element 13 the shift of the second.
        EXPECT_EQ(matrix[0], 1);   // reset after the batch
        EXPECT_EQ(matrix[13], 0);
    }
}

}  // namespace
