// The overlap test alone: pairs rejected by their boxes, 46x46 pairs at a
// quarter turn that touch or that miss with their boxes overlapping, and a
// pair at an angle that needs the general mapping (boxes overlapping, shapes
// apart, so every pixel of the common box is mapped).
#include <benchmark/benchmark.h>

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

BENCHMARK(BM_overlap_box_rejected);
BENCHMARK(BM_overlap_touching_90);
BENCHMARK(BM_overlap_missing_90_full_search);
BENCHMARK(BM_overlap_touching_fall_scale);
BENCHMARK(BM_overlap_missing_angle_37);

}  // namespace

BENCHMARK_MAIN();
