// Helpers shared by the renderer's tests: textures registered under test
// names, collision triangles built by hand, and a look-at camera that puts
// the view on the projection stack as the scene does.
#pragma once

#include <GL/glew.h>
#include <GL/glu.h>

#include <string>
#include <vector>

#include "render/gfx.h"

// Material records live for the whole program in the game; tests keep the
// ones their meshes and models made reachable until the leak check at exit
// (the list itself is never destroyed, so exit does not orphan them).
inline void retain_materials(const std::unordered_map<std::string, Material*>& materials)
{
    static std::vector<Material*>* kept = new std::vector<Material*>;
    for (const auto& entry : materials)
        kept->push_back(entry.second);
}

// Registers a texture record without any GL upload (parser tests): only its
// average colour matters there.
inline Texture* fake_texture(const char* name, const Color& average)
{
    auto it = textures.find(name);
    if (it != textures.end())
        return it->second;
    Texture* texture = new Texture;
    texture->m_color = average;
    textures[name] = texture;
    return texture;
}

// Registers (once) a 2 x 2 texture of one colour; needs the GL context.
inline Texture* solid_texture(const char* name, uint8_t r, uint8_t g, uint8_t b)
{
    auto it = textures.find(name);
    if (it != textures.end() && it->second->m_id != INVALID_TEXTURE)
        return it->second;
    const uint8_t pixels[12] = {r, g, b, r, g, b, r, g, b, r, g, b};
    Texture* texture = new Texture;
    texture->load(2, 2, GL_RGB, pixels, false);
    textures[name] = texture;
    return texture;
}

// The two textures every model draw and noise-mapped load look up.
inline void register_model_textures()
{
    solid_texture("blank.png", 255, 255, 255);
    solid_texture("noise.png", 128, 128, 128);
}

// The collision triangle the model loader makes of the face a, b, c
// (make_collface), with the normal of its counter-clockwise winding.
inline CollFace make_test_collface(const vec3& a, const vec3& b, const vec3& c)
{
    Face face = {};
    face.corners[0].pos = a;
    face.corners[1].pos = b;
    face.corners[2].pos = c;
    return make_collface(face, normalize(cross(b - a, c - a)));
}

// Perspective view from eye towards target on the projection stack; the
// modelview matrix is left at identity (world space).
inline void look_at(const vec3& eye, const vec3& target, double fov_deg = 45)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fov_deg, 1.0, 1.0, 1500.0);
    gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, 0, 1, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
