// The renderer: math types, GL capability scopes, textures, bitmap fonts and
// the text line reader shared by every text asset.
//
// Units: world units with y up; colours are floats 0..1. An Orientation's
// forward row is the owner's local -z axis, right is +x and up is +y.
// Everything that touches GL runs on the main thread. Textures and fonts are
// created once and never freed.
#pragma once

#include <GL/glew.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/check.h"
#include "platform/system.h"

// ---- math ----

struct vec3 {
    float x, y, z;
};

struct Color {
    float r, g, b, a;
};

inline vec3 operator+(const vec3& a, const vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline vec3 operator-(const vec3& a, const vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline vec3 operator*(const vec3& a, double s)
{
    return {float(a.x * s), float(a.y * s), float(a.z * s)};
}
inline double dot(const vec3& a, const vec3& b) { return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z; }
inline double length_sq(const vec3& a) { return dot(a, a); }

vec3 cross(const vec3& a, const vec3& b);
vec3 normalize(const vec3& v);   // zero vector when shorter than 1e-6

struct Orientation {
    vec3 forward;   // local -z
    vec3 right;     // local +x
    vec3 up;        // local +y

    vec3 to_world(const vec3& v) const;
    vec3 to_local(const vec3& v) const;
    void gl_mult() const;           // local-to-world rotation onto the current matrix
    void gl_mult_inverse() const;   // world-to-local (the camera's view rotation)
};

Orientation make_orientation(const vec3& dir, const vec3& up);

// The game's one random generator. It is the C library's rand() of glibc
// made portable (an additive feedback generator over 31 words, 0 to
// 2147483647 on every platform), so that a seed gives the same game on Linux
// and on Windows, whose own rand() stops at 32767. Main thread only.
void seed_rand(unsigned seed);
int next_rand();   // 0..RAND_LIMIT
const int RAND_LIMIT = 2147483647;

// The shared random fraction 0..1 from two next_rand() values.
double frand();

// ---- GL state ----

const int MAX_STATES = 8;

// Enables GL capabilities for the length of a scope and disables them again,
// in the order they were enabled, also when an exception passes.
class GLState {
public:
    GLState() = default;
    GLState(const GLState&) = delete;
    GLState& operator=(const GLState&) = delete;
    ~GLState();
    void enable(GLenum cap);

private:
    GLenum m_states[MAX_STATES];
    int m_num_states = 0;
};

// Throws on a pending GL error or on growth of the modelview or projection
// matrix stack since the last call.
void check_gl_errors();

// ---- textures ----

const GLuint INVALID_TEXTURE = 0xffffffffu;

class Texture {
public:
    // Uploads tightly packed 8-bit pixels; format is GL_RGB, GL_RGBA,
    // GL_LUMINANCE, GL_ALPHA or GL_LUMINANCE_ALPHA. Power-of-two sizes only.
    void load(int width, int height, GLuint format, const uint8_t* data, bool mipmap);
    // Decodes a PNG entry of the pack; alpha makes grey images GL_ALPHA.
    void load(const char* name, bool mipmap, bool alpha);
    void bind() const;
    // A quad from (0, 0) to (width, height), texture row 0 at y = 0.
    void draw() const;

    GLuint m_id = INVALID_TEXTURE;
    Color m_color = {0, 0, 0, 1};   // average of the last upload's RGB pixels
    int m_width = 0;
    int m_height = 0;
};

// Pixels of a decoded PNG, ready for Texture::load.
struct Image {
    int width = 0;
    int height = 0;
    GLuint format = 0;             // GL_RGB, GL_RGBA, GL_LUMINANCE, GL_ALPHA or GL_LUMINANCE_ALPHA
    std::vector<uint8_t> pixels;   // rows top first, tightly packed
};

// Decodes a PNG entry of the pack without touching GL; alpha makes grey
// images GL_ALPHA. Throws the pack's errors, "Invalid PNG: " + name,
// "Error loading PNG: " + message, "Partial PNG", "PNG too large: " + name
// and "PNG has unknown color type".
Image decode_png(const char* name, bool alpha);

extern std::unordered_map<std::string, Texture*> textures;

void load_texture(const char* name, bool mipmap, bool alpha);
// The texture load_texture registered under the pack name: a lookup only,
// it never reads the pack. Throws "Texture not found: " + name.
Texture* get_texture(const char* name);

// ---- text line reader (OBJ, MTL and font files) ----

// Reads a pack entry line by line through a 256-byte window. A line of 255
// characters or more, or a last line without a newline, ends the file.
class LineReader {
public:
    explicit LineReader(const char* name);
    // Next line without its newline, or null at the end.
    char* next();

private:
    PackFile m_file;
    char m_buf[257];
    size_t m_held = 0;     // unprocessed bytes at the start of m_buf
    size_t m_line_end = 0; // bytes of the line handed out last, newline included
    bool m_last = false;
    bool m_done = false;
};

// Skips white space and tests for a keyword followed by white space or the
// end; on success moves *p past it.
bool match_keyword(const char** p, const char* keyword);
// Skips white space and takes the next run of non-white-space characters.
std::string read_word(const char** p);

// ---- bitmap fonts ----

struct Glyph {
    int x;          // left edge in the strip
    int x_offset;   // quad offset from the pen
    int y_offset;   // quad offset from the line's top
    int width;
    int height;
    int advance;    // pen movement
    int extra;      // stored, unused
};

class Font {
public:
    // Prints "Loading %s", reads the description and uploads its strip.
    // Throws "Invalid glyph", errors naming the file and line for glyph codes
    // outside 32..126 or sizes beyond a texture's, and the texture's errors.
    void load(const char* name);
    // The same reading without the message; the strip is decoded, and
    // uploaded only when upload is set (no GL context needed otherwise).
    void read(const char* name, bool upload);
    void draw(const char* text) const;   // at the modelview origin, current colour
    int width(const char* text) const;   // widest line, in pixels

    Texture m_texture;
    Glyph m_glyphs[95] = {};
};

extern Font small_font, large_font, order_font, todo_font;

// ---- meshes (OBJ/MTL) ----
//
// A Mesh is a temporary list of triangles read from an OBJ entry; the
// Material records it names are allocated once per material name and never
// freed, so models and game code keep pointers to them after the mesh is gone.

struct Material {
    double emission = 0;                // self-illumination; > 0 shines and gives light
    Color diffuse = {1, 1, 1, 1};       // alpha >= 1 opaque, < 1 transparent, <= 0 collision only
    Color light_color = {1, 1, 1, 1};   // colour of the light given off when emissive
    Texture* texture = nullptr;         // null: drawn with "blank.png"
    int frame = 0;                      // current cell of an animated atlas
    int frames = 0;                     // atlas cells; 0 = not animated
    int columns = 0;                    // atlas columns (rows = frames / columns)
};

struct Vertex {
    vec3 pos;      // load scale applied
    vec3 normal;   // as written in the file; zero when the face gives none
    float tc[2];   // (u, 1 - v); zero when the face gives none
};

struct Face {
    Vertex corners[3];
    Material* material;   // never null for faces read by load_mesh
};

struct Mesh {
    std::list<Face> faces;                                  // file order
    std::unordered_map<std::string, Material*> materials;   // not owned
};

// Replaces mesh->faces with the triangles of the OBJ entry; the material map
// is kept and extended. Throws on malformed files.
void load_mesh(Mesh* mesh, const char* name, double scale);
// Adds or updates the materials of an MTL entry.
void load_mtl(Mesh* mesh, const char* name);

// ---- drawing flags (Model::render, begin_rendering, the world and the scene) ----

const int DRAW_GLOW = 1;          // glow pass: only emissive surfaces come out non-black
const int DRAW_TRANSPARENT = 2;   // transparent pass: only materials with alpha below 1
const int DRAW_SHADOW = 4;        // shadow-volume pass into the stencil buffer
const int DRAW_EMISSIVE = 8;      // let emissive materials shine

// ---- shader programs and lights ----
//
// Every 3D draw goes through one of 43 GLSL programs, all compiled on the
// first begin_rendering: one per light count (0..MAX_LIGHTS) lit per vertex,
// the same lit per pixel, and the shadow extrusion program. A light reaches
// 250 x brightness world units. The view transform lives on the projection
// stack, so light positions are world positions.

const size_t MAX_LIGHTS = 20;

class Program {
public:
    // Compiles and links; prints the GLSL logs. Throws "Loading OpenGL
    // program failed" when linking fails.
    void load(const char* vertex_source, const char* fragment_source);
    void use() const;
    // Location of a uniform, cached by name. Throws "Uniform not found: " + name.
    GLint uniform(const char* name);
    // The uniforms set for every draw: the morph weight "x" and the light
    // slots. Each is looked up by name once and a value equal to the one the
    // program holds is not sent again (uniform values are per program and
    // survive switching programs).
    void set_x(float x);
    void set_light(int n, const vec3& pos, const Color& diffuse, float brightness);

    GLuint m_id = 0;                                    // 0 until loaded
    std::unordered_map<std::string, GLint> m_uniforms;  // the uniform cache

private:
    struct LightSlot {
        GLint pos = -1, diffuse = -1, brightness = -1;   // -1: not looked up yet
        bool known = false;                               // the values below are the program's
        vec3 pos_value;
        Color diffuse_value;
        float brightness_value = 0;
    };
    GLint m_x = -1;
    bool m_x_known = false;
    float m_x_value = 0;
    LightSlot m_lights[MAX_LIGHTS];
};

extern Program vertex_lit_programs[MAX_LIGHTS + 1];   // index = number of lights
extern Program pixel_lit_programs[MAX_LIGHTS + 1];    // index = number of lights
extern Program shadow_program;
// The program of the current rendering bracket; null outside one.
extern Program* current_program;

// Picks the program for numlights lights and the pass in flags (light is the
// shadow pass's light position) and enables the vertex, normal and texture
// coordinate arrays. Then set_light for slots 0..numlights - 1, draw, and
// end_rendering.
void begin_rendering(size_t numlights, int flags, const vec3& light);
void set_light(int n, const vec3& pos, const Color& diffuse, double brightness);
void end_rendering();
// Forgets which texture, colours and buffer the draws of the bracket left
// set (begin_rendering and end_rendering call it).
void forget_draw_state();

// ---- models ----
//
// A model is one vertex buffer per material per key frame, a buffer of
// shadow-volume quads per key frame and the collision triangles. Animated
// models morph from key frame i to i + 1 in the vertex shader. Models are
// created once and never freed; GL buffers are never released.

// A collision triangle. edge[i] is the in-plane normal of the edge from v[i]
// to v[(i + 1) % 3], pointing into the triangle for counter-clockwise corners.
struct CollFace {
    vec3 v[3];
    vec3 edge[3];
    vec3 normal;

    // True when the sphere (p, rad) touches the triangle; push (may be null)
    // receives the vector from the nearest point of the triangle to p.
    bool sphere_contact(const vec3& p, vec3* push, double rad) const;
    // True when p lies over the triangle (either winding).
    bool contains(const vec3& p) const;
};

// The collision triangle of a mesh face whose unit normal is given: the
// face's corners and the in-plane normals of its edges.
CollFace make_collface(const Face& face, const vec3& normal);

// The triangles of one material of one key frame.
struct Batch {
    Material* material;
    GLuint vbo;       // shared by every batch of the frame, one after the other
    uint64_t count;   // vertices, 3 per triangle
    vec3 center;      // centre of the bounding box of the vertex positions
    uint64_t first = 0;   // the batch's first vertex in vbo
};

struct EmissiveBatch {
    vec3 center;   // model units
    Material* material;
};

class Model {
public:
    struct Frame {
        std::list<Batch> batches;
        GLuint shadow_vbo = 0;
        uint64_t shadow_count = 0;             // vertices, 4 per triangle edge
        std::list<CollFace> collfaces;         // visible faces
        std::list<CollFace> hidden_collfaces;  // faces of alpha 0 materials (single frame only)
    };

    // One frame: the OBJ entry name. Several: "name_%06d.obj" for first ..
    // first + num_frames - 1. noise gives untextured materials "noise.png"
    // (single frame only).
    void load(const char* name, double scale, int first, int num_frames, bool noise);
    // A single-frame model of faces whose materials belong to mesh.
    void load(const Mesh* mesh, const std::list<Face>& faces, bool noise);
    // One morphing key frame from the faces of cur towards those of next.
    void load_frame(Frame* frame, const Mesh* cur, const Mesh* next);

    // Draws key frame floor(frame) morphed towards the next by the fraction;
    // flags are the DRAW_ bits. Needs a begin_rendering bracket.
    void render(int flags, double frame, const Color& ambient) const;
    // Every collision face of the key frame that the sphere touches, visible
    // ones first. The pointers stay valid for the model's life.
    std::list<const CollFace*> find_collisions(const vec3& center, double rad, double frame) const;
    // Nearest hit of the ray closer than *dist among the visible faces; on a
    // hit *dist becomes the ray parameter and *face (may be null) the face.
    bool raytrace(const vec3& origin, const vec3& dir, double* dist, const CollFace** face,
                  double frame) const;
    Material* get_material(const char* name) const;   // null when absent
    // The batches of frame 0 whose material shines (emission > 0).
    std::list<EmissiveBatch> emissive_batches() const;

    std::unordered_map<std::string, Material*> m_materials;   // shared by every key frame
    std::vector<Frame> m_frames;                               // empty until loaded
    double m_radius = 0;                                       // around m_center, all key frames
    vec3 m_center = {0, 0, 0};                                 // bounding box centre of frame 0
};

extern std::unordered_map<std::string, Model*> models;

void load_model(const char* name, double scale, int first, int num_frames, bool noise);
// Throws "model not found: " + name.
Model* get_model(const char* name);
