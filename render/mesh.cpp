// Wavefront OBJ and MTL reading. Only the statements the game's content uses
// are read; everything else on a line is ignored. Malformed files stop
// loading with an exception naming what went wrong.

#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include "render/gfx.h"

namespace {

// The largest mesh of the game, the hall, has 43572 faces and 27641
// texture coordinates. A million of each (about 110 MB of faces) leaves room
// for bigger halls while a damaged or hostile file can not take the machine's
// memory; materials are never freed, so their number is bounded too.
const size_t MAX_MESH_FACES = 1 << 20;
const size_t MAX_MESH_VERTICES = 1 << 20;   // per list: positions, normals, texture coordinates
const size_t MAX_MESH_MATERIALS = 4096;

[[noreturn]] void too_large(const char* name)
{
    throw std::runtime_error(std::string("Mesh too large: ") + name);
}

template <typename List>
void check_room(const List& list, size_t limit, const char* name)
{
    if (list.size() >= limit)
        too_large(name);
}

struct TexCoord {
    float u, v;
};

// The lists of one OBJ file, filled as its lines come.
struct ObjLists {
    std::vector<vec3> positions;
    std::vector<vec3> normals;
    std::vector<TexCoord> tcs;
};

const char* skip_space(const char* p)
{
    while (*p && isspace((unsigned char) *p))
        p++;
    return p;
}

[[noreturn]] void fail_in(const char* what, const char* name, const char* line)
{
    throw std::runtime_error(std::string(what) + " in " + name + ": " + line);
}

// Reads one face corner (v, v/t, v//n or v/t/n) starting at *p.
Vertex read_corner(const char** p, const ObjLists& lists, const char* name, const char* line)
{
    Vertex vert = {{0, 0, 0}, {0, 0, 0}, {0, 0}};
    char* end;
    unsigned long idx = strtoul(*p, &end, 10);
    if (idx == 0 || idx > lists.positions.size())
        throw std::runtime_error(std::string("Invalid vertex: ") + line);
    vert.pos = lists.positions[idx - 1];
    if (*end == '/') {
        end++;
        if (*end != '/') {
            idx = strtoul(end, &end, 10);
            if (idx == 0 || idx > lists.tcs.size())
                fail_in("Invalid texture coordinate index", name, line);
            vert.tc[0] = lists.tcs[idx - 1].u;
            vert.tc[1] = lists.tcs[idx - 1].v;
        }
        if (*end == '/') {
            end++;
            idx = strtoul(end, &end, 10);
            if (idx == 0 || idx > lists.normals.size())
                fail_in("Invalid normal index", name, line);
            vert.normal = lists.normals[idx - 1];
        }
    }
    *p = end;
    return vert;
}

}  // namespace

void load_mesh(Mesh* mesh, const char* name, double scale)
{
    printf("Loading %s\n", name);
    LineReader reader(name);
    mesh->faces.clear();

    ObjLists lists;
    Material* material = nullptr;
    while (char* line = reader.next()) {
        const char* p = line;
        float x, y, z;
        if (match_keyword(&p, "v")) {
            if (sscanf(p, "%f%f%f", &x, &y, &z) < 3)
                throw std::runtime_error("invalid vertex");
            check_room(lists.positions, MAX_MESH_VERTICES, name);
            lists.positions.push_back({float(x * scale), float(y * scale), float(z * scale)});
        } else if (match_keyword(&p, "vn")) {
            if (sscanf(p, "%f%f%f", &x, &y, &z) < 3)
                throw std::runtime_error("invalid vertex");
            check_room(lists.normals, MAX_MESH_VERTICES, name);
            lists.normals.push_back({x, y, z});
        } else if (match_keyword(&p, "vt")) {
            if (sscanf(p, "%f%f", &x, &y) < 2)
                throw std::runtime_error("invalid vertex");
            check_room(lists.tcs, MAX_MESH_VERTICES, name);
            lists.tcs.push_back({x, 1 - y});
        } else if (match_keyword(&p, "mtllib")) {
            load_mtl(mesh, read_word(&p).c_str());
        } else if (match_keyword(&p, "usemtl")) {
            auto it = mesh->materials.find(read_word(&p));
            if (it == mesh->materials.end())
                throw std::runtime_error("Undefined material");
            material = it->second;
        } else if (match_keyword(&p, "f")) {
            if (!material)
                fail_in("Face before usemtl", name, line);
            Face face;
            for (Vertex& corner : face.corners)
                corner = read_corner(&p, lists, name, line);
            if (*skip_space(p))
                throw std::runtime_error("Triangles expected");
            face.material = material;
            check_room(mesh->faces, MAX_MESH_FACES, name);
            mesh->faces.push_back(face);
        }
    }
}

void load_mtl(Mesh* mesh, const char* name)
{
    printf("Loading materials: %s\n", name);
    LineReader reader(name);

    Material* material = nullptr;
    while (char* line = reader.next()) {
        const char* p = line;
        if (match_keyword(&p, "newmtl")) {
            std::string word = read_word(&p);
            if (!mesh->materials.count(word))
                check_room(mesh->materials, MAX_MESH_MATERIALS, name);
            Material*& slot = mesh->materials[word];
            if (!slot)
                slot = new Material;
            material = slot;
        } else if (match_keyword(&p, "Kd")) {
            if (!material)
                fail_in("Kd before newmtl", name, line);
            float r = 1, g = 1, b = 1;
            if (sscanf(p, "%f%f%f", &r, &g, &b) < 3)
                throw std::runtime_error("Invalid color");
            if (!material->texture) {
                material->diffuse = {r, g, b, 1};
                material->light_color = {r, g, b, 1};
            }
        } else if (match_keyword(&p, "map_Kd")) {
            if (!material)
                fail_in("map_Kd before newmtl", name, line);
            Texture* texture = get_texture(read_word(&p).c_str());
            material->texture = texture;
            material->diffuse = {1, 1, 1, 1};
            material->light_color = texture->m_color;
        }
    }
}
