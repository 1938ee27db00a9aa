// Frame pacing against a fake clock and a fake display: 60 frames a second
// whatever the display refreshes at, each frame shown at its deadline, a late
// frame caught up, no burst after a stall, and one sleep a frame, no spinning.
#include <gtest/gtest.h>

#include <random>

#include "platform/pacer.hpp"

namespace {

constexpr uint64_t second = 1'000'000'000;  // ticks: nanoseconds, as the real clock
constexpr uint64_t period = second / 60;

class FakeClock : public zp::PaceClock {
public:
    uint64_t t = 1'000'000'000;
    uint64_t late = 60'000;  // a sleep wakes this long after its time (timer slack)
    int reads = 0, sleeps = 0;
    uint64_t now() override {
        // Reading the clock over and over lets time pass, so a busy wait ends
        // (and shows in the count) instead of hanging the test.
        if (++reads > 2) t += 1'000;
        return t;
    }
    uint64_t per_second() const override { return second; }
    void sleep_until(uint64_t when) override {
        ++sleeps;
        t = std::max(t, when) + late;
    }
};

// A display refreshing `hz` times a second; a present with vsync waits for
// the next blank.
struct FakeDisplay {
    int hz;
    bool vsync;
    uint64_t phase = 5'000'000;
    uint64_t blank(uint64_t k) const { return phase + k * second / hz; }
    void present(FakeClock& c) const {
        if (!vsync) return;
        uint64_t k = (c.t - phase) * hz / second;
        while (blank(k) < c.t) ++k;
        c.t = blank(k);
    }
};

struct Shown {
    std::vector<uint64_t> at;    // when each present returned
    std::vector<int> reads, sleeps;  // clock reads and sleeps of each wait
};

// Frames of the given work time: work, wait, present.
template <class Work>
Shown run(FakeClock& clock, zp::Pacer& pacer, const FakeDisplay& display, int frames, Work work) {
    Shown s;
    for (int i = 0; i < frames; ++i) {
        clock.t += work(i);
        clock.reads = clock.sleeps = 0;
        pacer.wait();
        s.reads.push_back(clock.reads);
        s.sleeps.push_back(clock.sleeps);
        display.present(clock);
        s.at.push_back(clock.t);
    }
    return s;
}

TEST(pacer_test, vsync_only_where_the_refresh_is_a_whole_multiple_of_sixty) {
    const struct {
        int hz;
        bool vsync;
    } cases[] = {{0, false}, {50, false}, {59, false}, {60, true}, {75, false},
                 {120, true}, {144, false}, {165, false}, {180, true}, {240, true}};
    for (const auto& c : cases) EXPECT_EQ(zp::vsync_fits(c.hz, 60), c.vsync) << c.hz << " Hz";
}

TEST(pacer_test, sixty_frames_a_second_on_any_display) {
    for (const int hz : {50, 60, 75, 120, 144}) {
        SCOPED_TRACE(testing::Message() << hz << " Hz");
        const FakeDisplay display{hz, zp::vsync_fits(hz, 60)};
        std::mt19937 gen(static_cast<unsigned>(hz));
        std::uniform_int_distribution<uint64_t> busy(0, 12'000'000);
        FakeClock clock;
        zp::Pacer pacer(clock, 60);
        const Shown s = run(clock, pacer, display, 601, [&](int) { return busy(gen); });
        // 600 frames take ten seconds (the first one's wait has no wake-up
        // lateness), to within a blank.
        const double blank = static_cast<double>(second) / hz;
        EXPECT_NEAR(static_cast<double>(s.at[600] - s.at[0]), 1e10 + static_cast<double>(clock.late),
                    display.vsync ? blank : 1.0);
        const uint64_t first_due = s.at[0];
        for (size_t i = 1; i < s.at.size(); ++i) {
            // Never before the deadline; after it by the wake-up's lateness
            // and, with vsync, at most one blank: no frame is late.
            const uint64_t due = first_due + i * second / 60;
            ASSERT_GE(s.at[i], due) << i;
            ASSERT_LE(s.at[i] - due, clock.late + (display.vsync ? second / hz : 0)) << i;
            // One reading of the clock and at most one sleep: no busy wait.
            ASSERT_EQ(s.reads[i], 1) << i;
            ASSERT_LE(s.sleeps[i], 1) << i;
        }
    }
}

TEST(pacer_test, a_late_frame_is_caught_up) {
    FakeClock clock;
    zp::Pacer pacer(clock, 60);
    const Shown s = run(clock, pacer, {60, false}, 601, [](int i) { return i == 100 ? 30'000'000u : 2'000'000u; });
    EXPECT_EQ(s.sleeps[100], 0);  // already past its deadline: shown at once
    // The next frame is back on its own deadline.
    EXPECT_NEAR(static_cast<double>(s.at[101] - s.at[0]), static_cast<double>(101 * second / 60 + clock.late), 1.0);
    EXPECT_NEAR(static_cast<double>(s.at[600] - s.at[0]), 1e10 + static_cast<double>(clock.late), 1.0);
}

TEST(pacer_test, after_a_stall_it_starts_afresh) {
    FakeClock clock;
    zp::Pacer pacer(clock, 60);
    const Shown s = run(clock, pacer, {60, false}, 200, [](int i) { return i == 100 ? 500'000'000u : 2'000'000u; });
    // The stalled frame returns at once; the ones after it keep a full
    // period apart instead of racing through the frames the stall took.
    EXPECT_EQ(s.at[100], s.at[99] + 500'000'000);
    for (size_t i = 102; i < s.at.size(); ++i) ASSERT_GE(s.at[i] - s.at[i - 1], period - 1) << i;
}

TEST(pacer_test, first_frame_does_not_wait) {
    FakeClock clock;
    zp::Pacer pacer(clock, 60);
    const uint64_t before = clock.t;
    pacer.wait();
    EXPECT_EQ(clock.t, before);
    EXPECT_EQ(clock.sleeps, 0);
}

}  // namespace
