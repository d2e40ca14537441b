// noxa-view: render one model (or a level) of a pack to PNG pictures.
//
//   noxa-view [options] NAME [SCALE FIRST FRAMES]
//
//   -f PACK            the pack (default "noxa.dat")
//   --frame F          key frame position, fractions morph (default 0)
//   --size WxH         picture size in pixels (default 512x512)
//   --out PREFIX       pictures PREFIX_0.png .. (default: NAME without ".obj")
//   --quality Q        0 or 1 light per vertex, 2 per pixel (default 2)
//   --inside           look outwards from the model's centre (levels)
//   --emit MAT=E       give material MAT the emission E (repeatable)
//   --glow             also write PREFIX_glow.png: the glow pass of view 0
//
// NAME is a row of the model table ("person", "table.obj"), which gives the
// scale, the first key frame file and the frame count, or any OBJ entry of
// the pack; SCALE FIRST FRAMES override the table. Every texture of the
// texture table that the pack holds is loaded first, as the game does.
// Needs a display (xvfb-run -a works).

#include <GL/glew.h>
#include <GL/glu.h>
#include <SDL/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/asset_tables.h"
#include "platform/system.h"
#include "render/gfx.h"

namespace {

// Draws one model or level of a pack from four sides and saves each view as a picture. The command
// line becomes an Options first; run then opens the pack, makes the GL window, loads textures and
// model, applies the emission overrides and draws. That order matters: textures need a GL context,
// and the overrides need a loaded model. The steps share state through the renderer's globals,
// such as the texture table, quality and screen size. Bad arguments exit at once with 2, while
// later failures travel as exceptions to main, which returns 1.
const double PI = 3.14159265358979323846;
const double FOV_DEG = 45;
const int VIEWS = 4;

struct Options {
    std::string pack = "noxa.dat";
    std::string name;
    std::string out;
    double frame = 0;
    int width = 512, height = 512;
    int quality = 2;
    bool inside = false;
    bool glow = false;
    std::vector<std::pair<std::string, double>> emit;
    // Model table row or defaults, overridden by the positional numbers.
    double scale = 1;
    int first = 1;
    int frames = 1;
    // Comes only from the table row's mask; no argument sets it, so a model outside the table is
    // loaded with false.
    bool noise = false;
};

[[noreturn]] void usage()
{
    std::fprintf(stderr,
                 "usage: noxa-view [-f PACK] [--frame F] [--size WxH] [--out PREFIX] [--quality Q]\n"
                 "                 [--inside] [--emit MATERIAL=E]... [--glow] NAME [SCALE FIRST FRAMES]\n");
    std::exit(2);
}

Options parse(int argc, char** argv)
{
    Options o;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        // Takes the next argument and moves i onto it, so the loop's own step then passes over it.
        // The value may itself begin with a dash: "--frame -1" gives -1.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc)
                usage();
            return argv[++i];
        };
        if (arg == "-f")
            o.pack = value();
        else if (arg == "--frame")
            o.frame = std::atof(value());
        else if (arg == "--size") {
            // The sizes are tested only after both numbers were read, since || stops at the first
            // true test. "640" alone yields one number and ends in usage.
            if (std::sscanf(value(), "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0)
                usage();
        } else if (arg == "--out")
            o.out = value();
        else if (arg == "--quality")
            o.quality = std::atoi(value());
        else if (arg == "--inside")
            o.inside = true;
        else if (arg == "--glow")
            o.glow = true;
        else if (arg == "--emit") {
            std::string spec = value();
            // Splits at the first '=', so "lamp=2.5" becomes {"lamp", 2.5} and a material name can
            // not contain '='. Text that is no number counts as 0.
            size_t eq = spec.find('=');
            if (eq == std::string::npos)
                usage();
            o.emit.emplace_back(spec.substr(0, eq), std::atof(spec.c_str() + eq + 1));
        } else if (arg.size() > 1 && arg[0] == '-')
            usage();
        else
            positional.push_back(arg);
    }
    if (positional.size() != 1 && positional.size() != 4)
        usage();
    o.name = positional[0];
    // No match leaves scale, first and frames at 1. The loop runs on after a match, so the last of
    // several equal names would win.
    for (const ModelRow& row : model_table) {
        if (o.name == row.name) {
            o.scale = row.scale;
            o.first = row.first;
            o.frames = row.frames;
            o.noise = row.mask;
        }
    }
    // Has to come after the table lookup to override it. atoi gives 0 for text that is no number,
    // so such a FRAMES is refused too.
    if (positional.size() == 4) {
        o.scale = std::atof(positional[1].c_str());
        o.first = std::atoi(positional[2].c_str());
        o.frames = std::atoi(positional[3].c_str());
        if (o.frames < 1)
            usage();
    }
    if (o.out.empty()) {
        o.out = o.name;
        // "table.obj" has 9 characters: the 4 from position 5 match and "table" remains. A name
        // that is just ".obj" stays whole, so the prefix is not emptied.
        if (o.out.size() > 4 && o.out.compare(o.out.size() - 4, 4, ".obj") == 0)
            o.out.resize(o.out.size() - 4);
    }
    return o;
}

void open_gl_window(int width, int height)
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
    // SDL applies these attributes when it creates the context, so they must be set before
    // SDL_SetVideoMode.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    if (!SDL_SetVideoMode(width, height, 0, SDL_OPENGL))
        throw std::runtime_error(std::string("Can not create a window: ") + SDL_GetError());
    SDL_WM_SetCaption("noxa-view", "noxa-view");
    // GLEW looks up the GL functions through the current context, which exists only from
    // SDL_SetVideoMode on.
    GLenum err = glewInit();
    if (err != GLEW_OK)
        throw std::runtime_error(std::string("GLEW: ") + reinterpret_cast<const char*>(glewGetErrorString(err)));
    screen_width = width;
    screen_height = height;
    glViewport(0, 0, width, height);
}

// A texture made here when the pack lacks one the drawing code needs.
void register_fallback(const char* name, uint8_t grey, int noise_amplitude)
{
    if (textures.count(name))
        return;
    std::vector<uint8_t> pixels(64 * 64 * 3);
    // A fixed seed gives the same pattern on every run, so pictures of the same model stay
    // comparable.
    uint32_t seed = 12345;
    for (uint8_t& p : pixels) {
        seed = seed * 1103515245u + 12345u;
        // An amplitude of 40 takes the remainder by 81, 0 to 80, and shifts it to -40 to 40, so
        // grey 160 spreads over 120 to 200. The upper bits are used because the low bits of such a
        // generator repeat after short periods. Each colour channel draws its own number.
        int n = noise_amplitude ? int((seed >> 16) % uint32_t(2 * noise_amplitude + 1)) - noise_amplitude : 0;
        p = uint8_t(std::max(0, std::min(255, grey + n)));
    }
    Texture* texture = new Texture;
    texture->load(64, 64, GL_RGB, pixels.data(), true);
    textures[name] = texture;
    std::printf("%s is not in the pack: using a plain stand-in\n", name);
}

void load_textures()
{
    int missing = 0;
    for (const TextureRow& row : texture_table) {
        if (pack_has(row.name))
            load_texture(row.name, row.mipmap, false);
        else
            missing++;
    }
    if (missing)
        std::printf("%d textures of the table are not in the pack\n", missing);
    // Runs after the table loop so that the pack's own textures win over these.
    register_fallback("blank.png", 255, 0);
    register_fallback("noise.png", 160, 40);
}

void describe(const Model& model)
{
    // Both counts are sums over all key frames: two frames of 100 triangles print 200.
    size_t triangles = 0, hidden = 0;
    for (const Model::Frame& frame : model.m_frames) {
        for (const Batch& batch : frame.batches)
            triangles += batch.count / 3;
        hidden += frame.hidden_collfaces.size();
    }
    std::printf("%zu key frames, %zu triangles drawn, %zu hidden collision faces\n", model.m_frames.size(),
                triangles, hidden);
    std::printf("centre (%.2f, %.2f, %.2f), radius %.2f\n", model.m_center.x, model.m_center.y, model.m_center.z,
                model.m_radius);
    for (const auto& [name, material] : model.m_materials) {
        std::string texture = "-";
        // Materials hold only a pointer, so the name is found by searching the table for it. "-"
        // stays when the pointer is not there.
        for (const auto& [tex_name, tex] : textures)
            if (tex == material->texture)
                texture = tex_name;
        std::printf("material %s: diffuse (%.2f, %.2f, %.2f, %.2f) texture %s emission %.2f\n", name.c_str(),
                    material->diffuse.r, material->diffuse.g, material->diffuse.b, material->diffuse.a,
                    texture.c_str(), material->emission);
    }
}

struct View {
    vec3 eye, target;
    double near_plane, far_plane;
};

std::vector<View> make_views(const Model& model, bool inside)
{
    const vec3 c = model.m_center;
    // A model without extent gets radius 1, which keeps the camera distance, clip planes and
    // lights from collapsing to zero.
    const double r = model.m_radius > 0 ? model.m_radius : 1;
    std::vector<View> views;
    for (int i = 0; i < VIEWS; i++) {
        // Quarter turns: 45, 135, 225 and 315 degrees from outside, which show two sides of a box
        // at once, and 0, 90, 180 and 270 from inside.
        double yaw = (inside ? 0 : PI / 4) + i * 2 * PI / VIEWS;
        vec3 dir = {float(std::sin(yaw)), 0, float(std::cos(yaw))};
        if (inside) {
            // Only the direction to the target counts, so one unit is enough. The far plane at 2r
            // + 10 lies beyond everything within r of the centre.
            views.push_back({c, c - dir, 0.5, 2 * r + 10});
        } else {
            double elevation = 20 * PI / 180;
            // FOV_DEG * PI / 360 is half the opening angle in radians. A sphere touches the edges
            // of the view at r / sin(22.5 degrees), about 2.61r; the 5 percent margin makes it
            // 2.74r. A tangent here would put the camera too close.
            double dist = r / std::sin(FOV_DEG * PI / 360) * 1.05;
            vec3 offset = {float(dir.x * std::cos(elevation) * dist), float(std::sin(elevation) * dist),
                           float(dir.z * std::cos(elevation) * dist)};
            // For r = 1 the sphere spans depths 1.74 to 3.74, and the planes lie at 0.87 and 4.74.
            // The floor of 0.05 keeps depth precision for tiny models.
            views.push_back({c + offset, c, std::max(0.05, (dist - r) * 0.5), dist + 2 * r});
        }
    }
    return views;
}

// Draws one view the way the scene does: the view on the projection stack,
// opaque then transparent surfaces, lit by two lights and an ambient colour.
void draw_view(const Model& model, const View& view, double frame, bool glow, int width, int height)
{
    const vec3 c = model.m_center;
    const double r = model.m_radius > 0 ? model.m_radius : 1;
    glClearColor(glow ? 0 : 0.18f, glow ? 0 : 0.2f, glow ? 0 : 0.24f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(FOV_DEG, double(width) / height, view.near_plane, view.far_plane);
    gluLookAt(view.eye.x, view.eye.y, view.eye.z, view.target.x, view.target.y, view.target.z, 0, 1, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    GLState state;
    state.enable(GL_DEPTH_TEST);
    state.enable(GL_CULL_FACE);
    const Color ambient = {0.35f, 0.35f, 0.35f, 1};
    // The key light follows the camera, a fifth of the way to the centre and then up and aside,
    // while the fill light stays fixed to the model. From inside, eye and centre coincide and only
    // the offset remains.
    const vec3 key = view.eye + (c - view.eye) * 0.2 + vec3{float(r * 0.8), float(r * 1.2), 0};
    const vec3 fill = c + vec3{float(-r * 1.4), float(r * 0.4), float(-r * 1.1)};
    // A light reaches 250 x brightness units, so this gives a reach of 3.5r at any model size: r =
    // 100 gives 1.4, or 350 units.
    const double brightness = 3.5 * r / 250;
    size_t lights = glow ? 0 : 2;
    int base = glow ? DRAW_GLOW | DRAW_EMISSIVE : DRAW_EMISSIVE;

    // Opaque surfaces go first, so that the transparent ones blend over finished colours and are
    // hidden by nearer opaque ones.
    for (int pass = 0; pass < 2; pass++) {
        int flags = base | (pass ? DRAW_TRANSPARENT : 0);
        GLState blend;
        if (pass) {
            blend.enable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        begin_rendering(lights, flags, {0, 0, 0});
        if (!glow) {
            set_light(0, key, {1, 0.95f, 0.9f, 1}, brightness);
            set_light(1, fill, {0.45f, 0.5f, 0.6f, 1}, brightness);
        }
        model.render(flags, frame, glow ? Color{0, 0, 0, 1} : ambient);
        end_rendering();
    }
}

int run(const Options& o)
{
    open_pack(o.pack.c_str());
    open_gl_window(o.width, o.height);
    quality = o.quality;
    load_textures();
    load_model(o.name.c_str(), o.scale, o.first, o.frames, o.noise);
    Model* model = get_model(o.name.c_str());
    for (const auto& [material_name, emission] : o.emit) {
        Material* material = model->get_material(material_name.c_str());
        // A mistyped material name stops the run before any picture is written.
        if (!material)
            throw std::runtime_error("No material " + material_name + " in " + o.name);
        material->emission = emission;
    }
    describe(*model);

    std::vector<View> views = make_views(*model, o.inside);
    for (size_t i = 0; i < views.size(); i++) {
        draw_view(*model, views[i], o.frame, false, o.width, o.height);
        std::string path = o.out + "_" + std::to_string(i) + ".png";
        // Saved before the swap, because a double-buffered back buffer has undefined contents
        // afterwards.
        save_screenshot(path.c_str());
        std::printf("Wrote %s\n", path.c_str());
        SDL_GL_SwapBuffers();
        check_gl_errors();
    }
    if (o.glow) {
        // Uses view 0 again, so the glow picture lines up pixel for pixel with PREFIX_0.png.
        draw_view(*model, views[0], o.frame, true, o.width, o.height);
        std::string path = o.out + "_glow.png";
        save_screenshot(path.c_str());
        std::printf("Wrote %s\n", path.c_str());
        check_gl_errors();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options = parse(argc, argv);
    // Stays 1 when run throws, so SDL_Quit below is reached on failure as well as on success.
    int code = 1;
    try {
        code = run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ERROR: %s\n", e.what());
    }
    SDL_Quit();
    return code;
}
