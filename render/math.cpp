#include <cmath>
#include <cstdlib>

#include "render/gfx.h"

vec3 cross(const vec3& a, const vec3& b)
{
    return {float(double(a.y) * b.z - double(a.z) * b.y), float(double(a.z) * b.x - double(a.x) * b.z),
            float(double(a.x) * b.y - double(a.y) * b.x)};
}

vec3 normalize(const vec3& v)
{
    double len = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    if (len < 1e-6)
        return {0, 0, 0};
    return v * (1.0 / len);
}

Orientation make_orientation(const vec3& dir, const vec3& up)
{
    Orientation o;
    o.forward = normalize(dir);
    o.right = normalize(cross(dir, up));
    o.up = cross(o.right, o.forward);
    return o;
}

vec3 Orientation::to_world(const vec3& v) const
{
    return {float(double(right.x) * v.x + double(up.x) * v.y - double(forward.x) * v.z),
            float(double(right.y) * v.x + double(up.y) * v.y - double(forward.y) * v.z),
            float(double(right.z) * v.x + double(up.z) * v.y - double(forward.z) * v.z)};
}

vec3 Orientation::to_local(const vec3& v) const
{
    return {float(dot(right, v)), float(dot(up, v)), float(-dot(forward, v))};
}

void Orientation::gl_mult() const
{
    const float m[16] = {right.x, right.y, right.z, 0, up.x, up.y, up.z, 0,
                         -forward.x, -forward.y, -forward.z, 0, 0, 0, 0, 1};
    glMultMatrixf(m);
}

void Orientation::gl_mult_inverse() const
{
    const float m[16] = {right.x, up.x, -forward.x, 0, right.y, up.y, -forward.y, 0,
                         right.z, up.z, -forward.z, 0, 0, 0, 0, 1};
    glMultMatrixf(m);
}

double frand()
{
    double a = std::rand();
    double b = std::rand();
    return (a + b / 2147483647.0) / 2147483648.0;
}
