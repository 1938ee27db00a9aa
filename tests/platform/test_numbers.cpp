// Degree trigonometry and the seeded generator.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/platform.hpp"

namespace {

TEST(trig_test, quarter_turns_are_exact_from_minus_720_to_900) {
    for (int deg = -720; deg <= 900; deg += 90) {
        const int q = ((deg / 90) % 4 + 4) % 4;
        const double want_sin[4] = {0.0, 1.0, 0.0, -1.0};
        const double want_cos[4] = {1.0, 0.0, -1.0, 0.0};
        EXPECT_EQ(zp::sin_deg(deg), want_sin[q]) << deg;
        EXPECT_EQ(zp::cos_deg(deg), want_cos[q]) << deg;
    }
}

TEST(trig_test, other_angles_follow_the_library) {
    for (const double deg : {1.0, 30.0, 45.0, 89.5, 135.0, 359.0, -45.0, 405.0, 1000.25}) {
        EXPECT_NEAR(zp::sin_deg(deg), std::sin(deg * M_PI / 180.0), 1e-12) << deg;
        EXPECT_NEAR(zp::cos_deg(deg), std::cos(deg * M_PI / 180.0), 1e-12) << deg;
    }
    EXPECT_EQ(zp::sin_deg(390.0), zp::sin_deg(30.0));  // whole turns leave no trace
}

TEST(rnd_test, fixed_initial_state_repeats) {
    zp::Rng a, b;
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.rnd(0.0, 1.0), b.rnd(0.0, 1.0));
    zp::Rng c;
    c.seed(1234);
    zp::Rng d;
    d.seed(1234);
    zp::Rng e;
    e.seed(1235);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const double x = c.rnd(0.0, 100.0);
        EXPECT_EQ(x, d.rnd(0.0, 100.0));
        differs |= x != e.rnd(0.0, 100.0);
    }
    EXPECT_TRUE(differs);
}

TEST(rnd_test, sequence_is_xoroshiro128plus_seeded_by_splitmix64) {
    // Values worked out independently from the published algorithms: the
    // sequence is the same with every compiler and standard library.
    zp::Rng r;
    r.seed(1);
    EXPECT_EQ(r.next_u64(), 0x4ff5bb8dee914928ull);
    EXPECT_EQ(r.next_u64(), 0xf4bb636399efc448ull);
    EXPECT_EQ(r.next_u64(), 0x676ce74bb045e184ull);
}

TEST(rnd_test, truncated_values_cover_the_range_and_no_more) {
    for (const bool reversed : {false, true}) {
        zp::Rng r;
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            const double v = reversed ? r.rnd(16, 10) : r.rnd(10, 16);
            ASSERT_GE(v, 10.0);
            ASSERT_LT(v, 16.0);
            seen.insert(static_cast<int>(v));
        }
        EXPECT_EQ(seen, (std::set<int>{10, 11, 12, 13, 14, 15}));
    }
}

TEST(rnd_test, bounds_given_either_way_give_the_same_sequence) {
    zp::Rng a, b;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(a.rnd(-3.5, 7.0), b.rnd(7.0, -3.5));
}

TEST(rnd_test, never_the_upper_bound) {
    // A span so narrow that lo + u * (hi - lo) rounds up to hi for u near 1.
    zp::Rng r;
    const double lo = 1.0, hi = std::nextafter(1.0, 2.0);
    for (int i = 0; i < 2000; ++i) {
        const double v = r.rnd(lo, hi);
        ASSERT_EQ(v, lo);
    }
    EXPECT_EQ(r.rnd(5.0, 5.0), 5.0);  // no span: the only value there is
}

}  // namespace
