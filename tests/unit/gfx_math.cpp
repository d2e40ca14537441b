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

TEST(Math, FrandStaysInRange)
{
    std::srand(7);
    for (int i = 0; i < 10000; i++) {
        double f = frand();
        ASSERT_GE(f, 0.0);
        ASSERT_LE(f, 1.0);
    }
}
