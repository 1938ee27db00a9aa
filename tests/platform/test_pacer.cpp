// Frame pacing against a fake clock: 60 frames a second when vertical-blank
// waiting returns at once, catching up after a late frame, no burst after a stall.
#include <gtest/gtest.h>

#include <random>

#include "platform/pacer.hpp"

namespace {

class FakeClock : public zp::PaceClock {
public:
    uint64_t t = 1'000'000;
    uint64_t overshoot = 700;  // a coarse sleep wakes late
    uint64_t now() override { return t; }
    uint64_t per_second() const override { return 1'000'000; }
    void sleep(uint64_t ticks) override { t += ticks + overshoot; }
    void spin() override { t += 3; }
};

constexpr uint64_t period = 1'000'000 / 60;

// Runs frames of the given work time and returns the moments the waits returned.
template <class Work>
std::vector<uint64_t> run(FakeClock& clock, zp::Pacer& pacer, int frames, Work work) {
    std::vector<uint64_t> shown;
    for (int i = 0; i < frames; ++i) {
        clock.t += work(i);
        pacer.wait();
        shown.push_back(clock.t);
    }
    return shown;
}

TEST(pacer_test, holds_sixty_frames_a_second) {
    std::mt19937 gen(3);
    std::uniform_int_distribution<uint64_t> busy(0, 15'000);
    FakeClock clock;
    zp::Pacer pacer(clock, 60);
    const auto shown = run(clock, pacer, 601, [&](int) { return busy(gen); });
    // 600 frames after the first take ten seconds, to within a few ticks.
    EXPECT_NEAR(static_cast<double>(shown[600] - shown[0]), 10'000'000.0, 10.0);
    for (size_t i = 1; i < shown.size(); ++i) {
        ASSERT_GE(shown[i] - shown[i - 1], period - 15'000) << i;
        ASSERT_LE(shown[i] - shown[i - 1], period + 15'000) << i;
    }
    // No drift: each frame is shown within a few ticks of its deadline.
    for (size_t i = 1; i < shown.size(); ++i) ASSERT_LT(shown[i] - (shown[0] + i * 1'000'000 / 60), 10u) << i;
}

TEST(pacer_test, a_late_frame_is_caught_up) {
    FakeClock clock;
    zp::Pacer pacer(clock, 60);
    const auto shown = run(clock, pacer, 601, [](int i) { return i == 100 ? 30'000u : 2'000u; });
    EXPECT_NEAR(static_cast<double>(shown[600] - shown[0]), 10'000'000.0, 10.0);
}

TEST(pacer_test, after_a_stall_it_starts_afresh) {
    FakeClock clock;
    zp::Pacer pacer(clock, 60);
    const auto shown = run(clock, pacer, 200, [](int i) { return i == 100 ? 500'000u : 2'000u; });
    // The stalled frame returns at once; the ones after it keep a full
    // period apart instead of racing through the frames the stall took.
    for (size_t i = 102; i < shown.size(); ++i) ASSERT_GE(shown[i] - shown[i - 1], period - 1) << i;
    EXPECT_EQ(shown[100], shown[99] + 500'000);
}

TEST(pacer_test, first_frame_does_not_wait) {
    FakeClock clock;
    zp::Pacer pacer(clock, 60);
    const uint64_t before = clock.t;
    pacer.wait();
    EXPECT_EQ(clock.t, before);
}

}  // namespace
