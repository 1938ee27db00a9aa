// The overlap test alone, through the platform as the game calls it: pairs
// rejected by their boxes, 46x46 pairs at a quarter turn that touch or that
// miss with their boxes overlapping, and the robot against a bolt at every
// whole angle 0..359 at scale 1 and at a fall's scale, placed where they just
// touch and one pixel further where they just miss (the dearest answers:
// most rows are searched). The masks of an angle are made on its first test;
// the last benchmark pays that on every test, turning a degree each time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/platform.hpp"

namespace {

struct Pair {
    zp::Platform pf;
    zp::ImageId robot, bolt, even, odd;
    Pair() {
        robot = frame([](int x, int y) { return x >= 6 && x <= 39 && y >= 4 && y <= 40; });
        bolt = frame([](int x, int y) { return x >= 19 && x <= 26 && y >= 3 && y <= 42; });
        // Two checkers that never share a pixel: the whole box is searched.
        even = frame([](int x, int y) { return (x + y) % 2 == 0; });
        odd = frame([](int x, int y) { return (x + y) % 2 == 1; });
    }
    template <class F>
    zp::ImageId frame(F opaque) {
        zp::Picture p{46, 46, std::vector<uint32_t>(46 * 46)};
        for (int y = 0; y < 46; ++y)
            for (int x = 0; x < 46; ++x) p.px[y * 46 + x] = opaque(x, y) ? 0x808080u : 0u;
        const zp::ImageId id = pf.create_image(46, 46, 1, true);
        pf.set_frame(id, 0, p, 0, 0);
        return id;
    }
};

void run(benchmark::State& state, float rot, float scale, bool want, zp::ImageId Pair::*a, zp::ImageId Pair::*b,
         int bx, int by) {
    Pair p;
    p.pf.set_rotation_scale(rot, scale, scale);
    if (p.pf.images_overlap(p.*a, 0, 100, 100, p.*b, 0, bx, by) != want) {
        state.SkipWithError("the pair does not give the expected answer");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(p.pf.images_overlap(p.*a, 0, 100, 100, p.*b, 0, bx, by));
}

void BM_overlap_box_rejected(benchmark::State& s) { run(s, 0, 1, false, &Pair::robot, &Pair::bolt, 300, 100); }
void BM_overlap_touching_90(benchmark::State& s) { run(s, 90, 1, true, &Pair::robot, &Pair::bolt, 138, 100); }
void BM_overlap_missing_90_full_search(benchmark::State& s) { run(s, 90, 1, false, &Pair::even, &Pair::odd, 100, 100); }
void BM_overlap_touching_fall_scale(benchmark::State& s) { run(s, 90, 0.5f, true, &Pair::robot, &Pair::bolt, 119, 100); }
void BM_overlap_missing_angle_37(benchmark::State& s) { run(s, 37, 1, false, &Pair::robot, &Pair::bolt, 128, 100); }
void BM_overlap_missing_angle_37_full_search(benchmark::State& s) {
    run(s, 37, 1, false, &Pair::even, &Pair::odd, 100, 100);
}

BENCHMARK(BM_overlap_box_rejected);
BENCHMARK(BM_overlap_touching_90);
BENCHMARK(BM_overlap_missing_90_full_search);
BENCHMARK(BM_overlap_touching_fall_scale);
BENCHMARK(BM_overlap_missing_angle_37);
BENCHMARK(BM_overlap_missing_angle_37_full_search);

// Nanoseconds a call of one placed pair, the best of a few rounds.
double ns_per_test(Pair& p, int bx, int by) {
    constexpr int calls = 400;
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i)
            benchmark::DoNotOptimize(p.pf.images_overlap(p.robot, 0, 100, 100, p.bolt, 0, bx, by));
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() / calls);
    }
    return best;
}

// At each whole angle: the bolt beside the robot where it just touches, one
// pixel further (just missing) and far off (rejected by the boxes). The
// counters are the worst angle's figure of each.
void every_angle(benchmark::State& state, float scale) {
    Pair p;
    double touching = 0, missing = 0, rejected = 0;
    int worst_touching_angle = 0;
    for (auto _ : state) {
        for (int angle = 0; angle < 360; ++angle) {
            p.pf.set_rotation_scale(static_cast<float>(angle), scale, scale);
            int bx = 100;
            while (p.pf.images_overlap(p.robot, 0, 100, 100, p.bolt, 0, bx + 1, 100)) ++bx;
            if (bx == 100) {
                state.SkipWithError("the pair never touches");
                return;
            }
            const double t = ns_per_test(p, bx, 100);
            if (t > touching) touching = t, worst_touching_angle = angle;
            missing = std::max(missing, ns_per_test(p, bx + 1, 100));
            rejected = std::max(rejected, ns_per_test(p, bx + 200, 100));
        }
    }
    state.counters["touching_worst_ns"] = touching;
    state.counters["touching_worst_angle"] = worst_touching_angle;
    state.counters["missing_worst_ns"] = missing;
    state.counters["rejected_worst_ns"] = rejected;
}

void BM_overlap_every_angle_scale_1(benchmark::State& s) { every_angle(s, 1.0f); }
void BM_overlap_every_angle_fall_scale(benchmark::State& s) { every_angle(s, 0.58f); }
BENCHMARK(BM_overlap_every_angle_scale_1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_overlap_every_angle_fall_scale)->Unit(benchmark::kMillisecond)->Iterations(1);

// A degree further every test (a robot turning, one angle a frame): both
// frames' masks are made each time.
void BM_overlap_new_angle_each_test(benchmark::State& state) {
    Pair p;
    int angle = 0;
    for (auto _ : state) {
        angle = angle == 359 ? 1 : angle + 1;
        p.pf.set_rotation_scale(static_cast<float>(angle), 1.0f, 1.0f);
        benchmark::DoNotOptimize(p.pf.images_overlap(p.robot, 0, 100, 100, p.bolt, 0, 125, 100));
    }
}
BENCHMARK(BM_overlap_new_angle_each_test);

}  // namespace

BENCHMARK_MAIN();
