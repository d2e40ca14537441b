#include <cmath>
#include <cstdint>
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

namespace {

// The 31 words of the additive feedback generator and its two taps, three
// words apart; seed_rand fills them as glibc's srand does.
const int RAND_WORDS = 31;
const int RAND_SEPARATION = 3;
int32_t rand_state[RAND_WORDS];
int rand_front = RAND_SEPARATION;   // index of the word that takes the sum
int rand_rear = 0;
bool rand_seeded = false;   // unseeded, the generator runs as if seeded with 1

}  // namespace

void seed_rand(unsigned seed)
{
    rand_seeded = true;
    if (seed == 0)
        seed = 1;
    // Each word is 16807 times the one before modulo 2^31 - 1, worked out
    // without overflow (Schrage's method) on the seed as a signed word.
    int32_t word = int32_t(seed);
    rand_state[0] = word;
    for (int i = 1; i < RAND_WORDS; i++) {
        int32_t hi = word / 127773;
        int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0)
            word += 2147483647;
        rand_state[i] = word;
    }
    rand_front = RAND_SEPARATION;
    rand_rear = 0;
    // The first ten rounds mix the linear start away.
    for (int i = 0; i < 10 * RAND_WORDS; i++)
        next_rand();
}

int next_rand()
{
    if (!rand_seeded)
        seed_rand(1);
    uint32_t sum = uint32_t(rand_state[rand_front]) + uint32_t(rand_state[rand_rear]);
    rand_state[rand_front] = int32_t(sum);
    rand_front = (rand_front + 1) % RAND_WORDS;
    rand_rear = (rand_rear + 1) % RAND_WORDS;
    // The lowest bit is the least random: dropped.
    return int(sum >> 1);
}

double frand()
{
    double a = next_rand();
    double b = next_rand();
    return (a + b / 2147483647.0) / 2147483648.0;
}
