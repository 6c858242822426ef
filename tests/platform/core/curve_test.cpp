/*
 * Checks curve evaluation against values worked out by hand, and that keys end up ordered by time
 * however they were added. An empty curve evaluates to 0.
 */
#include <gtest/gtest.h>

#include "platform/core/curve.h"

namespace gridlock {
namespace {

TEST(Curve, ReferenceValues) {
    // Outside its keys a curve holds the end value, so -1 gives 0 and 2 gives 1. The smooth curve
    // follows 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    Curve line = Curve::linear(0.f, 0.f, 1.f, 1.f);
    Curve smooth = Curve::easeInOut(0.f, 0.f, 1.f, 1.f);
    Curve steep({{0.f, 0.f, 0.f, 2.f}, {2.f, 1.f, 0.f, 0.f}});
    struct Case {
        const Curve* curve;
        float t, expected;
    };
    for (Case c :
         {Case{&line, -1.f, 0.f}, Case{&line, 0.25f, 0.25f}, Case{&line, 2.f, 1.f},
          Case{&smooth, 0.5f, 0.5f}, Case{&smooth, 0.25f, 0.15625f}, Case{&smooth, 0.75f, 0.84375f},
          // s = 0.5 on a 2 s segment: 0.125 * 2 * 2 + 0.5 * 1 = 1.0
          Case{&steep, 1.f, 1.f}}) {
        EXPECT_NEAR(c.curve->evaluate(c.t), c.expected, 1e-6f) << c.t;
    }
    EXPECT_EQ(Curve().evaluate(0.3f), 0.f);
}

TEST(Curve, KeysStaySortedWhenAdded) {
    Curve c;
    c.addKey({1.f, 10.f, 0, 0});
    c.addKey({0.f, 0.f, 0, 0});
    c.addKey({0.5f, 5.f, 0, 0});
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_EQ(c.keys()[1].time, 0.5f);
    EXPECT_EQ(c.evaluate(0.5f), 5.f);
}

}  // namespace
}  // namespace gridlock
