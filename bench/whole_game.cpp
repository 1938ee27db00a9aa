// A whole scripted "2-versus" game on board 1, from the main menu to the
// game-over screen and back: the frame work of every pass (before the flip)
// and the peak memory of the run. Its own program, so nothing else counts in
// the peak.
#include <benchmark/benchmark.h>

#include <vector>

#include "support/program.hpp"
#include "support/scripted_player.hpp"

namespace {

using namespace zp;
using namespace zp::bench;

// A bound far beyond any game seen (about an hour of play).
constexpr int max_passes = 216000;

void BM_whole_2versus_game(benchmark::State& state) {
    for (auto _ : state) {
        program_folder dir;
        program p(dir.path());
        if (!p.ok) {
            state.SkipWithError("start-up failed");
            return;
        }
        scripted_player player;
        std::vector<double> ms;
        ms.reserve(40000);
        while (!player.finished() && ms.size() < static_cast<size_t>(max_passes)) {
            player.before_pass(p.g);
            ms.push_back(timed_pass(p.g));
        }
        if (!player.finished() || player.result() == 0) {
            state.SkipWithError("the scripted game did not reach its end");
            return;
        }
        const frame_stats s = stats_of(ms);
        state.SetIterationTime(s.total_ms / 1000.0);
        report_frames(state, ms);
        state.counters["work_fps"] = static_cast<double>(ms.size()) / (s.total_ms / 1000.0);
        state.counters["game_s"] = static_cast<double>(ms.size()) / 60.0;
        state.counters["rounds"] = player.rounds();
        state.counters["result"] = player.result();
        state.counters["peak_rss_MB"] = peak_rss_mb();
    }
    state.SetLabel("frame work of every pass of one game");
}
BENCHMARK(BM_whole_2versus_game)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
