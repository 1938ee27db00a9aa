// One 46x46 frame of sprite sheet 1 drawn the ways a game frame draws them:
// plain and masked, scaled (trails, sparks), a quarter turn (shots, bolts),
// a quarter turn and scaled (their trails), and at any angle and scaled
// (smoke, explosion rings, a turning robot). The time is per sprite.
#include <benchmark/benchmark.h>

#include "play/tiles.hpp"
#include "support/program.hpp"

namespace {

using namespace zp;
using namespace zp::bench;

constexpr int sprites = 100;

void draw_kind(benchmark::State& state, int blend, float alpha, float rot, float scale, int frame) {
    program_folder dir;
    program p(dir.path());
    if (!p.ok) return state.SkipWithError("start-up failed");
    Game& g = p.g;
    for (auto _ : state) {
        for (int i = 0; i < sprites; ++i) {
            g.qldraw.sip(blend, alpha, rot, scale, scale);
            g.pf.set_color(255, 255, 255);
            g.pf.draw_image(g.sheet, 113.0f + static_cast<float>((i * 37) % 400),
                            33.0f + static_cast<float>((i * 53) % 400), frame);
        }
        flush_drawing(g.pf);
    }
    state.SetItemsProcessed(state.iterations() * sprites);
}

// A fixed count under a profiler, else as long as the library likes.
void kind(benchmark::internal::Benchmark* b) {
    if (passes_or(0) > 0) b->Iterations(passes_or(0));
}

void BM_sprite_masked(benchmark::State& s) { draw_kind(s, blend_mask, 1.0f, 0.0f, 1.0f, frame_robot_green); }
void BM_sprite_scaled_additive(benchmark::State& s) { draw_kind(s, blend_additive, 0.6f, 0.0f, 0.6f, frame_fire); }
void BM_sprite_quarter_masked(benchmark::State& s) { draw_kind(s, blend_mask, 1.0f, 90.0f, 1.0f, frame_laser); }
void BM_sprite_quarter_scaled_additive(benchmark::State& s) { draw_kind(s, blend_additive, 0.6f, 90.0f, 0.6f, frame_laser); }
void BM_sprite_angle_scaled_alpha(benchmark::State& s) { draw_kind(s, blend_alpha, 0.6f, 37.0f, 0.8f, frame_puff); }
void BM_sprite_angle_masked(benchmark::State& s) { draw_kind(s, blend_mask, 1.0f, 37.0f, 1.0f, frame_robot_green); }

BENCHMARK(BM_sprite_masked)->Apply(kind);
BENCHMARK(BM_sprite_scaled_additive)->Apply(kind);
BENCHMARK(BM_sprite_quarter_masked)->Apply(kind);
BENCHMARK(BM_sprite_quarter_scaled_additive)->Apply(kind);
BENCHMARK(BM_sprite_angle_scaled_alpha)->Apply(kind);
BENCHMARK(BM_sprite_angle_masked)->Apply(kind);

}  // namespace

BENCHMARK_MAIN();
