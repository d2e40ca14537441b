// Models: per-material vertex buffers, shadow-volume quads and collision
// triangles for every key frame, the four drawing passes, and the sphere and
// ray queries against the collision triangles.
//
// Vertex layouts (floats, tightly packed):
//   one key frame  (32 bytes): position, normal, texture coordinate
//   several frames (56 bytes): position, normal, next position, next normal,
//                              texture coordinate
// Shadow vertices use the model's layout with the face normal as normal and
// the extrusion (0 or SHADOW_EXTRUSION world units) as texture coordinate s.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "render/gfx.h"

std::unordered_map<std::string, Model*> models;

namespace {

// These counts must agree with what the loaders push per vertex and with the byte offsets in
// set_pointers: 3 + 3 + 2 = 8 and 3 + 3 + 3 + 3 + 2 = 14.
const size_t SINGLE_FLOATS = 8;    // floats per vertex of a one-frame model
const size_t MORPH_FLOATS = 14;    // floats per vertex of an animated model
const float SHADOW_EXTRUSION = 1500;   // world units a shadow vertex moves away

// An axis-aligned box that starts inside out and grows with every point.
struct Bounds {
    vec3 min = {1e10f, 1e10f, 1e10f};
    vec3 max = {-1e10f, -1e10f, -1e10f};
    bool empty = true;

    void add(const vec3& p)
    {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
        empty = false;
    }
    // The middle of the box, not the mean of the points, so a finely divided corner does not pull
    // it over: x from -2 to 6 gives 2 however many points lie at 6.
    vec3 center() const
    {
        if (empty)
            return {0, 0, 0};
        return {float((min.x + max.x) * 0.5), float((min.y + max.y) * 0.5),
                float((min.z + max.z) * 0.5)};
    }
};

// The vertex lists of one key frame, one per material in order of first use.
class FrameBuilder {
public:
    explicit FrameBuilder(size_t floats) : m_floats(floats) {}

    // The reference holds only until a new material is added, because m_lists may then move its
    // elements. The loaders therefore ask again for every face.
    std::vector<float>& list_for(Material* material)
    {
        auto it = m_index.find(material);
        if (it != m_index.end())
            return m_lists[it->second].second;
        m_index[material] = m_lists.size();
        m_lists.emplace_back(material, std::vector<float>());
        return m_lists.back().second;
    }
    std::vector<float>& shadow() { return m_shadow; }

    void upload(Model::Frame* frame) const;

private:
    // Floats per vertex; upload steps by it and divides by it, so the lists must hold whole
    // vertices.
    size_t m_floats;
    std::vector<std::pair<Material*, std::vector<float>>> m_lists;
    // Positions in m_lists rather than pointers, which would dangle when the vector grows.
    std::unordered_map<Material*, size_t> m_index;
    std::vector<float> m_shadow;
};

void push(std::vector<float>& out, const vec3& v)
{
    out.push_back(v.x);
    out.push_back(v.y);
    out.push_back(v.z);
}

// Makes a buffer even for empty data, adds its size to graphics_memory and leaves no array buffer
// bound.
GLuint upload_buffer(const std::vector<float>& data)
{
    GLuint vbo = 0;
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    size_t bytes = data.size() * sizeof(float);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data.empty() ? nullptr : data.data(), GL_STATIC_DRAW);
    graphics_memory += bytes;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return vbo;
}

// All batches of a frame go into one buffer, so that drawing a model binds
// it and points the arrays into it once.
void FrameBuilder::upload(Model::Frame* frame) const
{
    size_t total = 0;
    for (const auto& list : m_lists)
        total += list.second.size();
    GLuint vbo = 0;
    // Without visible faces there are no batches either, so the zero name is never drawn from.
    if (!m_lists.empty()) {
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // Reserves the whole buffer first; the loop below fills it piece by piece.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(total * sizeof(float)), nullptr, GL_STATIC_DRAW);
        graphics_memory += total * sizeof(float);
    }
    size_t at = 0;   // floats
    for (const auto& [material, data] : m_lists) {
        Bounds box;
        // The position comes first in both layouts. For an animated model this takes the current
        // key frame's positions and leaves out the next one's.
        for (size_t i = 0; i + 2 < data.size(); i += m_floats)
            box.add({data[i], data[i + 1], data[i + 2]});
        // The last value is the batch's first vertex. With 8 floats per vertex and a first batch
        // of two triangles, the second batch starts at float 48, which is vertex 6 and byte 192.
        frame->batches.push_back({material, vbo, data.size() / m_floats, box.center(), at / m_floats});
        if (!data.empty())
            glBufferSubData(GL_ARRAY_BUFFER, GLintptr(at * sizeof(float)), GLsizeiptr(data.size() * sizeof(float)),
                            data.data());
        at += data.size();
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    frame->shadow_vbo = upload_buffer(m_shadow);
    frame->shadow_count = m_shadow.size() / m_floats;
}

// Follows the corner order: seen from the side the normal points to, the corners run
// counter-clockwise. normalize returns zero for corners on one line or nearly so, which
// degenerate() then detects.
vec3 face_normal(const Face& face)
{
    const Vertex* c = face.corners;
    return normalize(cross(c[1].pos - c[0].pos, c[2].pos - c[0].pos));
}

bool degenerate(const vec3& normal) { return length_sq(normal) < 1e-8; }

// Key frame index of a frame position: floor, wrapped into 0..count - 1.
size_t frame_index(double frame, size_t count)
{
    // The remainder keeps the sign of the dividend, hence the correction below: frame -0.25 of 4
    // floors to -1 and becomes 3. count must not be 0; the callers return early for a model
    // without frames.
    long i = long(std::floor(frame)) % long(count);
    if (i < 0)
        i += long(count);
    return size_t(i);
}

// The offsets count from the start of the buffer bound at the time of the call, so use_buffer
// binds first. The next position and normal travel as texture coordinates of units 1 and 2, where
// the vertex program can fetch them. Unit 0 is selected again at the end.
void set_pointers(bool morph)
{
    GLsizei stride = GLsizei((morph ? MORPH_FLOATS : SINGLE_FLOATS) * sizeof(float));
    glVertexPointer(3, GL_FLOAT, stride, (const void*) 0);
    glNormalPointer(GL_FLOAT, stride, (const void*) 12);
    if (morph) {
        glClientActiveTexture(GL_TEXTURE1);
        glTexCoordPointer(3, GL_FLOAT, stride, (const void*) 24);
        glClientActiveTexture(GL_TEXTURE2);
        glTexCoordPointer(3, GL_FLOAT, stride, (const void*) 36);
        glClientActiveTexture(GL_TEXTURE0);
        glTexCoordPointer(2, GL_FLOAT, stride, (const void*) 48);
    } else {
        glTexCoordPointer(2, GL_FLOAT, stride, (const void*) 24);
    }
}

// What the current rendering bracket has set already, so that a draw sends
// only what differs from the draw before it. begin_rendering and
// end_rendering forget it all; within a bracket only Model::render touches
// these.
struct DrawState {
    GLuint texture = 0;
    // A separate flag is needed because 0 is itself a valid texture name; the value alone could
    // not say that nothing is known yet.
    bool texture_known = false;
    Color ambient = {0, 0, 0, 0};
    bool ambient_known = false;
    Color diffuse = {0, 0, 0, 0};
    bool diffuse_known = false;
    GLuint arrays_vbo = 0;   // the arrays point into this buffer
    bool arrays_morph = false;   // ... in the two-frame layout
    bool arrays_known = false;
} draw_state;

bool same_color(const Color& a, const Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

void bind_texture(const Texture* texture)
{
    if (draw_state.texture_known && draw_state.texture == texture->m_id)
        return;
    texture->bind();
    draw_state.texture = texture->m_id;
    draw_state.texture_known = true;
}

void set_ambient(const Color& c)
{
    if (draw_state.ambient_known && same_color(draw_state.ambient, c))
        return;
    // Passing the address of r hands over four floats, so r, g, b and a must stay adjacent and in
    // this order.
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, &c.r);
    draw_state.ambient = c;
    draw_state.ambient_known = true;
}

void set_diffuse(const Color& c)
{
    if (draw_state.diffuse_known && same_color(draw_state.diffuse, c))
        return;
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, &c.r);
    draw_state.diffuse = c;
    draw_state.diffuse_known = true;
}

// Binds vbo and points the arrays into it (morph: the two-frame layout).
void use_buffer(GLuint vbo, bool morph)
{
    // The layout is compared too, since the same buffer read with another stride would give
    // garbage. The pointers remember their buffer, so binding another array buffer in between does
    // not disturb them.
    if (draw_state.arrays_known && draw_state.arrays_vbo == vbo && draw_state.arrays_morph == morph)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    set_pointers(morph);
    draw_state.arrays_vbo = vbo;
    draw_state.arrays_morph = morph;
    draw_state.arrays_known = true;
}

void set_morph_arrays(bool on)
{
    for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE2}) {
        glClientActiveTexture(unit);
        if (on)
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        else
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    // The one-frame branch of set_pointers sets texture coordinates without choosing a unit, so
    // unit 0 has to be the active one.
    glClientActiveTexture(GL_TEXTURE0);
}

// Points the texture matrix at the material's current atlas cell.
void select_atlas_cell(const Material* material)
{
    // Guards the division, so that zero columns reach the check below. Fewer frames than columns
    // also give zero rows and fail there.
    int rows = material->columns > 0 ? material->frames / material->columns : 0;
    NOXA_CHECK(material->columns > 0 && rows > 0);
    int f = material->frame;
    glMatrixMode(GL_TEXTURE);
    // The translation counts in cells because the scale applies after it. Cells run down the
    // columns: with 8 frames in 4 columns there are 2 rows, and frame 5 moves by column 2 and row
    // 5. The row offset becomes 5 / 2 = 2.5, which repeat wrapping reads as 0.5, the second row.
    glScalef(1.0f / material->columns, 1.0f / rows, 1);
    glTranslatef(float(f / rows), float(f), 0);
    glMatrixMode(GL_MODELVIEW);
}

void reset_texture_matrix()
{
    // Must follow each atlas draw, because select_atlas_cell multiplies onto whatever the matrix
    // holds.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

std::string frame_file(const char* name, int number)
{
    char buf[256];
    // "walk" and 7 give "walk_000007.obj". A result longer than 255 characters is cut.
    snprintf(buf, sizeof buf, "%s_%06d.obj", name, number);
    return buf;
}

}  // namespace

// ---- collision triangles ----

CollFace make_collface(const Face& face, const vec3& normal)
{
    CollFace cf;
    for (int i = 0; i < 3; i++)
        cf.v[i] = face.corners[i].pos;
    // Each edge vector is a unit vector in the triangle's plane, at right angles to its side. With
    // a normal from face_normal it points inwards, so a point inside has three positive products;
    // with the opposite normal all three are negative, and the tests below accept either case.
    for (int i = 0; i < 3; i++)
        cf.edge[i] = normalize(cross(normal, cf.v[(i + 1) % 3] - cf.v[i]));
    cf.normal = normal;
    return cf;
}

bool CollFace::sphere_contact(const vec3& p, vec3* push, double rad) const
{
    // Signed distance from the plane. If it exceeds the radius, no part of the triangle can be
    // reached.
    double d = dot(p - v[0], normal);
    if (std::fabs(d) > rad)
        return false;

    // Starting at the squared radius means that a side counts only when it is nearer than the
    // radius, and a later side only when it is nearer still.
    double best = rad * rad;
    bool contact = false;
    int inside = 0, outside = 0;   // edges with l below 1e-4, above -1e-4
    for (int i = 0; i < 3; i++) {
        const vec3& a = v[i];
        vec3 e = v[(i + 1) % 3] - a;
        vec3 rel = p - a;
        double l = dot(edge[i], rel);
        if (l < 1e-4)
            inside++;
        if (l > -1e-4)
            outside++;
        double len_sq = length_sq(e);
        // l is the distance from the side's line measured within the plane, so a side at least rad
        // away cannot touch. The length test keeps a side of no length out of the division.
        if (std::fabs(l) < rad && len_sq > 0) {
            double t = dot(rel, e) / len_sq;
            // Clamping to the ends of the side makes the corners count as well.
            t = t < 0 ? 0 : t > 1 ? 1 : t;
            vec3 q = p - (a + e * t);
            if (length_sq(q) < best) {
                best = length_sq(q);
                contact = true;
                if (push)
                    *push = q;
            }
        }
    }
    // The centre projects into the triangle, so the plane distance is the shortest and replaces
    // what the sides found. The push leads from the triangle to the centre: 3 units above the
    // plane with radius 5 gives normal * 3. Without contact, *push is left unwritten.
    if (inside == 3 || outside == 3) {
        if (push)
            *push = normal * d;
        return true;
    }
    return contact;
}

// Tests only the three sides, not the distance from the plane, so p has to lie on the plane
// already; raytrace passes the point where the ray crosses it. The tolerance of 1e-4 keeps a ray
// from slipping between two triangles that share a side.
bool CollFace::contains(const vec3& p) const
{
    int below = 0, above = 0;
    for (int i = 0; i < 3; i++) {
        double l = dot(p - v[i], edge[i]);
        if (l > -1e-4)
            above++;
        if (l < 1e-4)
            below++;
    }
    return above == 3 || below == 3;
}

// ---- loading ----

void Model::load(const char* name, double scale, int first, int num_frames, bool noise)
{
    NOXA_CHECK(num_frames >= 1);
    // For one frame, name is the complete file name and first is unused. For more, name is the
    // stem that frame_file extends, and noise has no effect.
    if (num_frames == 1) {
        Mesh mesh;
        load_mesh(&mesh, name, scale);
        load(&mesh, mesh.faces, noise);
        return;
    }

    NOXA_CHECK(m_frames.empty());
    m_frames.resize(size_t(num_frames));
    // load_frame collects squared distances here, so it has to start at zero.
    m_radius = 0;
    // Every key frame is loaded into meshes that already know the material
    // records seen so far, so all key frames draw with the same records and
    // a change made through get_material reaches the whole animation.
    Mesh meshes[2];
    Mesh first_mesh;
    std::string prev_name;
    // Two meshes take turns, since a key frame can be built only once its successor is read. With
    // three frames: read 0; read 1 and build 0; read 2 and build 1; after the loop build 2 against
    // frame 0.
    for (int i = 0; i < num_frames; i++) {
        Mesh& mesh = meshes[i % 2];
        const Mesh& prev = meshes[(i + 1) % 2];
        for (const auto& entry : prev.materials)
            mesh.materials.insert(entry);
        std::string file = frame_file(name, first + i);
        load_mesh(&mesh, file.c_str(), scale);
        if (i == 0) {
            m_materials = mesh.materials;
            // meshes[0] is overwritten at the third frame, so the first faces are kept apart for
            // closing the loop. load_frame reads nothing but faces.
            first_mesh.faces = mesh.faces;
        } else {
            // load_frame pairs faces by position and needs equal counts; testing here lets the
            // message name both files.
            if (prev.faces.size() != mesh.faces.size())
                throw std::runtime_error("Key frames differ in face count: " + prev_name + " and " + file);
            load_frame(&m_frames[size_t(i - 1)], &prev, &mesh);
        }
        prev_name = file;
    }
    // Equal counts between neighbours make the loop back to the first match too.
    load_frame(&m_frames.back(), &meshes[(num_frames - 1) % 2], &first_mesh);
    m_radius = std::sqrt(m_radius);
}

// The mesh supplies only the materials; the geometry comes from faces, which may be a different
// list than the mesh's own.
void Model::load(const Mesh* mesh, const std::list<Face>& faces, bool noise)
{
    NOXA_CHECK(m_frames.empty());
    m_frames.resize(1);
    Frame& frame = m_frames[0];
    m_materials = mesh->materials;

    Texture* noise_texture = nullptr;
    if (noise) {
        // Fetched at the first noisy load and reused by later ones.
        static Texture* cached = get_texture("noise.png");
        noise_texture = cached;
        // This writes into the material records themselves, so everything else that uses the same
        // records gets the noise texture as well.
        for (auto& entry : m_materials)
            if (!entry.second->texture)
                entry.second->texture = noise_texture;
    }

    FrameBuilder builder(SINGLE_FLOATS);
    Bounds box;
    for (const Face& face : faces) {
        vec3 normal = face_normal(face);
        // A face without area is left out of drawing, collision and shadow alike.
        if (degenerate(normal)) {
            printf("an empty face\n");
            continue;
        }
        CollFace cf = make_collface(face, normal);
        // Faces hidden at load time stop spheres, through find_collisions, but rays pass them, as
        // raytrace does not look at this list. They cast no shadow and do not count for the centre
        // or the radius.
        if (face.material->diffuse.a <= 0) {
            frame.hidden_collfaces.push_back(cf);
            continue;
        }
        frame.collfaces.push_back(cf);

        std::vector<float>& out = builder.list_for(face.material);
        bool planar = noise_texture && face.material->texture == noise_texture;
        for (const Vertex& corner : face.corners) {
            push(out, corner.pos);
            push(out, corner.normal);
            // Noise coordinates come from the position instead of the file, so the pattern runs on
            // across neighbouring faces. One texture width covers 10 units: the point (10, 5, 0)
            // gets (1.5, 0.5).
            if (planar) {
                const vec3& p = corner.pos;
                out.push_back(float((double(p.x) + p.y) * 0.1));
                out.push_back(float((double(p.y) + p.z) * 0.1));
            } else {
                out.push_back(corner.tc[0]);
                out.push_back(corner.tc[1]);
            }
            box.add(corner.pos);
        }
        std::vector<float>& shadow = builder.shadow();
        for (int k = 0; k < 3; k++) {
            const vec3& a = face.corners[k].pos;
            const vec3& b = face.corners[(k + 1) % 3].pos;
            // One wall per side, making 12 shadow vertices per face. The near edge runs from b to
            // a, against the face's own order, and the far edge runs back; render's two winding
            // passes tell front walls from back walls by this order.
            const std::pair<const vec3*, float> quad[4] = {
                {&b, 0.0f}, {&a, 0.0f}, {&a, SHADOW_EXTRUSION}, {&b, SHADOW_EXTRUSION}};
            for (const auto& [pos, extrusion] : quad) {
                push(shadow, *pos);
                push(shadow, normal);
                shadow.push_back(extrusion);
                // An unused second coordinate that keeps the vertex at the full layout size.
                shadow.push_back(0);
            }
        }
    }

    // The centre has to be final before the radius is measured from it. The maximum is kept
    // squared, so one root is enough.
    m_center = box.center();
    double max_sq = 0;
    for (const Face& face : faces)
        if (face.material->diffuse.a > 0)
            for (const Vertex& corner : face.corners)
                max_sq = std::max(max_sq, length_sq(corner.pos - m_center));
    m_radius = std::sqrt(max_sq);
    builder.upload(&frame);
}

void Model::load_frame(Model::Frame* frame, const Mesh* cur, const Mesh* next)
{
    NOXA_CHECK(cur->faces.size() == next->faces.size());
    FrameBuilder builder(MORPH_FLOATS);
    Bounds box;
    // Both lists are walked in step, so face and corner order must match between key frames. Equal
    // counts alone do not ensure that.
    auto b_it = next->faces.begin();
    for (auto a_it = cur->faces.begin(); a_it != cur->faces.end(); ++a_it, ++b_it) {
        const Face& a = *a_it;
        const Face& b = *b_it;
        vec3 normal = face_normal(a);
        // Only the current key frame decides; a face that is empty in the next one is still built,
        // with a zero next normal.
        if (degenerate(normal)) {
            printf("an empty face\n");
            continue;
        }
        vec3 next_normal = face_normal(b);
        // Collision uses this key frame's shape alone. Unlike the one-frame loader, hidden faces
        // go into the same list, so rays hit them in animated models.
        frame->collfaces.push_back(make_collface(a, normal));

        std::vector<float>& out = builder.list_for(a.material);
        for (int c = 0; c < 3; c++) {
            push(out, a.corners[c].pos);
            push(out, a.corners[c].normal);
            push(out, b.corners[c].pos);
            push(out, b.corners[c].normal);
            // Texture coordinates are taken from the current key frame and are not blended.
            out.push_back(a.corners[c].tc[0]);
            out.push_back(a.corners[c].tc[1]);
            box.add(a.corners[c].pos);
        }
        std::vector<float>& shadow = builder.shadow();
        for (int k = 0; k < 3; k++) {
            int k1 = (k + 1) % 3;
            const std::pair<int, float> quad[4] = {
                {k1, 0.0f}, {k, 0.0f}, {k, SHADOW_EXTRUSION}, {k1, SHADOW_EXTRUSION}};
            for (const auto& [corner, extrusion] : quad) {
                push(shadow, a.corners[corner].pos);
                push(shadow, normal);
                push(shadow, b.corners[corner].pos);
                push(shadow, next_normal);
                shadow.push_back(extrusion);
                shadow.push_back(0);
            }
        }
    }

    // Only the first key frame sets the centre. It has to be loaded first, because every key frame
    // then measures its radius from that point, and the resulting sphere covers the whole
    // animation.
    if (!m_frames.empty() && frame == &m_frames[0])
        m_center = box.center();
    // m_radius holds the squared maximum until the loader takes the root.
    for (const Face& face : cur->faces)
        if (face.material->diffuse.a > 0)
            for (const Vertex& corner : face.corners)
                m_radius = std::max(m_radius, length_sq(corner.pos - m_center));
    builder.upload(frame);
}

// ---- drawing ----

void Model::render(int flags, double frame, const Color& ambient) const
{
    if (m_frames.empty())
        return;
    NOXA_CHECK(current_program != nullptr);
    static Texture* blank = get_texture("blank.png");

    bool morph = m_frames.size() > 1;
    const Frame& key = m_frames[frame_index(frame, m_frames.size())];
    // The whole part chooses the key frame and the fraction blends towards the next: 2.75 draws
    // key 2 with 0.75. The last key frame already holds the first as its successor, so the loop
    // needs no special case here.
    current_program->set_x(morph ? float(frame - std::floor(frame)) : 0.0f);
    if (morph)
        set_morph_arrays(true);

    if (flags & DRAW_SHADOW) {
        use_buffer(key.shadow_vbo, morph);
        // Walls facing the viewer add to the stencil and walls facing away subtract, each where
        // the depth test passes. This relies on face culling being on: without it both passes
        // would cover the same pixels and cancel out.
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        glFrontFace(GL_CCW);
        glDrawArrays(GL_QUADS, 0, GLsizei(key.shadow_count));
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        glFrontFace(GL_CW);
        glDrawArrays(GL_QUADS, 0, GLsizei(key.shadow_count));
        // Counts quads over both passes: a single triangle has 12 shadow vertices, so 3 quads
        // drawn twice add 6.
        faces_drawn += key.shadow_count / 2;
    } else {
        const Color white = {1, 1, 1, 1};
        for (const Batch& batch : key.batches) {
            const Material* material = batch.material;
            // Alpha 0 or less is collision only; such batches exist only in
            // animated models or after game code hid a material.
            if (material->diffuse.a <= 0)
                continue;
            bool opaque = material->diffuse.a >= 1;
            // Each batch belongs to exactly one of the two passes: alpha 1 is drawn without
            // DRAW_TRANSPARENT, alpha 0.5 only with it.
            if (opaque == ((flags & DRAW_TRANSPARENT) != 0))
                continue;
            bool animated = material->frames > 0;
            if (animated)
                select_atlas_cell(material);

            bool shine = material->emission > 0 && (flags & DRAW_EMISSIVE);
            const Texture* texture = material->texture ? material->texture : blank;
            if (!(flags & DRAW_GLOW)) {
                bind_texture(texture);
                // White ambient shows an emissive surface at full brightness whatever the
                // surrounding light.
                set_ambient(shine ? white : ambient);
            } else if (shine) {
                bind_texture(texture);
                float e = float(material->emission);
                set_ambient({e, e, e, 1});
            } else {
                // Surfaces that do not shine are drawn black instead of being skipped, so that
                // with depth writes on they hide emitters behind them.
                set_ambient({0, 0, 0, 1});
                bind_texture(blank);
            }

            set_diffuse(material->diffuse);
            // The batches of one key frame share a buffer, so this does its work for the first one
            // and returns at once for the rest; batch.first selects the part to draw.
            use_buffer(batch.vbo, morph);
            glDrawArrays(GL_TRIANGLES, GLint(batch.first), GLsizei(batch.count));
            faces_drawn += batch.count / 3;
            if (animated)
                reset_texture_matrix();
        }
    }

    if (morph) {
        // Left on, units 1 and 2 would be read for the next one-frame model too, from pointers
        // into this buffer.
        set_morph_arrays(false);
        draw_state.arrays_known = false;   // texture unit 0 still has the morph stride
    }
}

void forget_draw_state()
{
    // Fresh values clear the known flags, so the next draw sends everything. This is needed after
    // other code has changed the texture, colours or arrays, since a matching remembered value
    // would suppress the call.
    draw_state = DrawState();
}

// ---- queries ----

std::list<const CollFace*> Model::find_collisions(const vec3& center, double rad, double frame) const
{
    NOXA_CHECK(rad > 0);
    std::list<const CollFace*> hits;
    if (m_frames.empty())
        return hits;
    // Tests the shape of the key frame at or before the position, without blending. The pointers
    // returned point into this model's frames and are good only as long as those stay in place.
    const Frame& key = m_frames[frame_index(frame, m_frames.size())];
    for (const auto* list : {&key.collfaces, &key.hidden_collfaces})
        for (const CollFace& cf : *list)
            if (cf.sphere_contact(center, nullptr, rad))
                hits.push_back(&cf);
    return hits;
}

bool Model::raytrace(const vec3& origin, const vec3& dir, double* dist, const CollFace** face,
                     double frame) const
{
    if (m_frames.empty())
        return false;
    const Frame& key = m_frames[frame_index(frame, m_frames.size())];
    bool hit = false;
    // *dist is input as well as output: it must hold the farthest distance of interest. On a miss,
    // *dist and *face keep their values.
    for (const CollFace& cf : key.collfaces) {
        double denominator = dot(cf.normal, dir);
        // A ray parallel to the plane has no single crossing point, and the division below would
        // blow up.
        if (std::fabs(denominator) < 1e-8)
            continue;
        // In multiples of dir's length: from 10 units above a plane facing up, with dir pointing 2
        // units down, t = -10 / -2 = 5. Faces are hit from either side.
        double t = dot(cf.v[0] - origin, cf.normal) / denominator;
        // Drops crossings behind the origin and those no nearer than the best so far; on a tie the
        // earlier face stays.
        if (t < 0 || t >= *dist)
            continue;
        if (!cf.contains(origin + dir * t))
            continue;
        *dist = t;
        if (face)
            *face = &cf;
        hit = true;
    }
    return hit;
}

Material* Model::get_material(const char* name) const
{
    auto it = m_materials.find(name);
    // Batches hold the same record, so a change made through this pointer shows at the next draw.
    return it == m_materials.end() ? nullptr : it->second;
}

std::list<EmissiveBatch> Model::emissive_batches() const
{
    std::list<EmissiveBatch> out;
    if (m_frames.empty())
        return out;
    // Centres come from the first key frame, even for an animated model, and emission is read at
    // the time of the call.
    for (const Batch& batch : m_frames[0].batches)
        if (batch.material->emission > 0)
            out.push_back({batch.center, batch.material});
    return out;
}

// ---- registry ----

void load_model(const char* name, double scale, int first, int num_frames, bool noise)
{
    // If loading throws, the half-built model is freed and the registry stays as it was.
    auto model = std::make_unique<Model>();
    model->load(name, scale, first, num_frames, noise);
    models[name] = model.release();
}

Model* get_model(const char* name)
{
    // find is used because operator[] would add a null entry for an unknown name.
    auto it = models.find(name);
    if (it == models.end())
        throw std::runtime_error(std::string("model not found: ") + name);
    return it->second;
}
