// Starting a tune (it must never stall a frame), starting an effect, and
// mixing a busy moment of sound.
#include <benchmark/benchmark.h>

#include "platform/platform.hpp"
#include "platform/scripted.hpp"

namespace {

struct Audio {
    zp::Platform pf;
    zp::Sound fx;
    Audio() {
        zp::PlatformOptions o;
        zp::without_audio_device(pf);
        zp::set_program_dir(pf, ZP_SOURCE_DIR);
        pf.init(o);
        fx = pf.load_sound("tests\\platform\\fixtures\\tone.ogg");
    }
};

void BM_start_tune(benchmark::State& state) {
    Audio a;
    for (auto _ : state) {
        // Stopping it again is part of the figure: it costs a lock and a flag.
        const zp::Channel ch = a.pf.stream("data\\zptune.ogg", true, false);
        benchmark::DoNotOptimize(ch);
        a.pf.channel_stop(ch);
    }
}

void BM_start_effect(benchmark::State& state) {
    Audio a;
    for (auto _ : state) {
        const zp::Channel ch = a.pf.play(a.fx, false);
        benchmark::DoNotOptimize(ch);
    }
}

void BM_mix_eight_effects_and_a_tune(benchmark::State& state) {
    Audio a;
    std::vector<float> out(1024 * 2);
    a.pf.stream("data\\zptune.ogg", true, false);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 8; ++i) a.pf.play(a.fx, false);
        state.ResumeTiming();
        zp::mix(a.pf, out.data(), 1024);  // 23 ms of sound
    }
}

BENCHMARK(BM_start_tune);
BENCHMARK(BM_start_effect);
BENCHMARK(BM_mix_eight_effects_and_a_tune);

}  // namespace

BENCHMARK_MAIN();
