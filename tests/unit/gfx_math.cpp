#include <gtest/gtest.h>

#include <cstdlib>

#include "render/gfx.h"

namespace {

void expect_vec(const vec3& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-6);
    EXPECT_NEAR(v.y, y, 1e-6);
    EXPECT_NEAR(v.z, z, 1e-6);
}

}  // namespace

TEST(Math, Normalize)
{
    expect_vec(normalize({0, 0, 0}), 0, 0, 0);
    expect_vec(normalize({1e-7f, 0, 0}), 0, 0, 0);
    expect_vec(normalize({3, 0, 4}), 0.6f, 0, 0.8f);
}

TEST(Math, Cross)
{
    expect_vec(cross({1, 0, 0}, {0, 1, 0}), 0, 0, 1);
    expect_vec(cross({0, 1, 0}, {1, 0, 0}), 0, 0, -1);
    expect_vec(cross({2, 3, 4}, {5, 6, 7}), -3, 6, -3);
}

TEST(Math, OrientationLooksDownMinusZ)
{
    Orientation o = make_orientation({0, 0, -1}, {0, 1, 0});
    expect_vec(o.forward, 0, 0, -1);
    expect_vec(o.right, 1, 0, 0);
    expect_vec(o.up, 0, 1, 0);
    expect_vec(o.to_world({0, 0, -1}), 0, 0, -1);
    expect_vec(o.to_local({1, 0, 0}), 1, 0, 0);
}

TEST(Math, ToLocalInvertsToWorld)
{
    Orientation o = make_orientation({1, -0.5f, 2}, {0, 1, 0});
    const vec3 samples[] = {{1, 2, 3}, {-4, 0.5f, 7}, {0, 0, -1}};
    for (const vec3& v : samples) {
        vec3 back = o.to_local(o.to_world(v));
        expect_vec(back, v.x, v.y, v.z);
    }
    // A forward look along +x: local -z maps to +x.
    Orientation x = make_orientation({1, 0, 0}, {0, 1, 0});
    expect_vec(x.to_world({0, 0, -2}), 2, 0, 0);
    expect_vec(x.right, 0, 0, 1);
}

// The game's generator must give the numbers glibc's rand() gives for the
// same seed, so that a seed plays the same game on Windows, and seeded
// sessions recorded before it replay the same.
TEST(Math, RandomGeneratorRepeatsGlibcRand)
{
    // The well-known start of glibc's rand() without a seed (seed 1), and
    // seed 0, which glibc also takes as 1.
    const int first[] = {1804289383, 846930886, 1681692777, 1714636915, 1957747793};
    for (unsigned seed : {1u, 0u}) {
        seed_rand(seed);
        for (int expected : first)
            EXPECT_EQ(next_rand(), expected) << "seed " << seed;
    }
#ifdef __GLIBC__
    // Seeds as the scripts, the clock and NOXA_SEED give them, the top bit
    // included (a negative first word).
    for (unsigned seed : {7u, 1234u, 1781234567u, 0x80000000u, 0xfffffffeu, 0xffffffffu}) {
        std::srand(seed);
        seed_rand(seed);
        for (int i = 0; i < 2000; i++)
            ASSERT_EQ(next_rand(), std::rand()) << "seed " << seed << ", value " << i;
    }
#endif
}

TEST(Math, FrandStaysInRange)
{
    seed_rand(7);
    for (int i = 0; i < 10000; i++) {
        double f = frand();
        ASSERT_GE(f, 0.0);
        ASSERT_LE(f, 1.0);
    }
}
