// Internals shared by the world's source files (and its tests).
#pragma once

#include "world/world.h"

// A light reaches this many world units per unit of brightness.
const double LIGHT_REACH = 250;
// Lights loaded per leaf at quality 0; higher levels take MAX_LIGHTS.
const size_t LOW_QUALITY_LIGHTS = 8;

// 1 at the light, 0 at the edge of its reach, negative beyond.
double light_relevance(const Light& light, const vec3& center);
// Sorts a leaf's lights by decreasing relevance for its centre unless they
// already are, and returns how many of them the shader gets at the current
// quality.
size_t prepare_leaf_lights(World::Tree* leaf);

// The sphere (p, rad) touches face, the contact test of every motion query.
inline bool touches(const CollFace* face, const vec3& p, double rad)
{
    return face->sphere_contact(p, nullptr, rad);
}
