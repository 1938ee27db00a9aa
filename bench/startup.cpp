// Start-up to the first main-menu frame (the logo skipped by Escape in its
// first frame), changing tunes as the game does, and the peak memory of a run
// that starts a game and plays it for ten seconds, on the offscreen platform.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "core/game.hpp"
#include "core/sound.hpp"
#include "platform/platform.hpp"
#include "platform/scripted.hpp"
#include "play/tiles.hpp"
#include "shell/startup.hpp"

namespace {

using namespace zp;

// The program's folder of the source tree holds data/ with the tunes.
bool init_offscreen(Platform& pf, bool audio_device) {
    if (!audio_device) without_audio_device(pf);
    set_program_dir(pf, ZP_SOURCE_DIR);
    PlatformOptions o;
    o.mode = GraphicsMode::offscreen;
    return init_platform(pf, o);
}

struct program {
    explicit program(bool audio_device) {
        ok = init_offscreen(pf, audio_device);
        inject_key(pf, key_escape);
        ok = ok && start_game(g, GraphicsMode::offscreen);
        run_frame(g);
    }
    Platform pf;
    Game g{pf};
    bool ok = false;
};

double peak_rss_mb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

// Board selection, a game on board 1, ten seconds of its frames. Runs first,
// so that no other benchmark's allocations count in the peak.
void BM_run_peak_memory(benchmark::State& state) {
    for (auto _ : state) {
        program p(true);
        if (!p.ok) state.SkipWithError("start-up failed");
        inject_mouse_move(p.pf, 320, 168);
        inject_mouse_button(p.pf, mouse_left);
        run_frame(p.g);
        inject_mouse_move(p.pf, 435, 25);
        inject_mouse_button(p.pf, mouse_left);
        for (int i = 0; i < 600; ++i) run_frame(p.g);
        if (p.g.game_state != state_game) state.SkipWithError("the game did not start");
    }
    state.counters["peak_rss_MB"] = peak_rss_mb();
}
BENCHMARK(BM_run_peak_memory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_startup_to_first_menu_frame(benchmark::State& state) {
    for (auto _ : state) {
        auto p = std::make_unique<program>(true);
        if (!p->ok) state.SkipWithError("start-up failed");
        state.PauseTiming();
        p.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_startup_to_first_menu_frame)->Unit(benchmark::kMillisecond);

// As the game changes tunes: the music channel stopped while its tune has
// been playing (the dummy audio driver mixes in real time), then the other
// tune started. Each call timed alone; the worst one as well.
void BM_play_music(benchmark::State& state) {
    program p(true);
    if (!p.ok) state.SkipWithError("start-up failed");
    int tune = tune_play;
    double worst_us = 0.0;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        const auto t0 = std::chrono::steady_clock::now();
        p.pf.channel_stop(p.g.music_channel);
        play_music(p.g, tune);
        const auto t1 = std::chrono::steady_clock::now();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        worst_us = std::max(worst_us, s * 1e6);
        tune = tune == tune_play ? tune_title : tune_play;
    }
    if (!p.pf.channel_playing(p.g.music_channel)) state.SkipWithError("no tune is playing");
    state.counters["worst_us"] = worst_us;
}
BENCHMARK(BM_play_music)->Unit(benchmark::kMicrosecond)->Iterations(100)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
