// Benchmark support: the real program started offscreen up to its first menu
// frame, the pass of the frame loop split where the flip waits, clicks, and
// the statistics of frame times.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "editor/editor.hpp"
#include "platform/bench_hooks.hpp"
#include "platform/platform.hpp"
#include "platform/scripted.hpp"
#include "play/hud.hpp"
#include "play/tiles.hpp"
#include "play/turn.hpp"
#include "shell/background.hpp"
#include "shell/board_select.hpp"
#include "shell/keys.hpp"
#include "shell/menus.hpp"
#include "shell/startup.hpp"

namespace zp::bench {

namespace fs = std::filesystem;

constexpr double frame_ms = 1000.0 / 60.0;

// ZP_BENCH_PASSES=N asks for N passes (or iterations) instead of `usual`,
// for a profiler's run (valgrind --tool=callgrind counts instructions
// repeatably where the clock is noisy).
inline int passes_or(int usual) {
    const char* v = std::getenv("ZP_BENCH_PASSES");
    return v && std::atoi(v) > 0 ? std::atoi(v) : usual;
}

// A program folder of its own: the tunes of the source tree, and a Boards
// folder whose custom board 1 is standard board 1, so the editor opens on a
// full board rather than on bare floor.
class program_folder {
public:
    program_folder() {
        std::string tmpl = (fs::temp_directory_path() / "zantiple-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a scratch folder");
        path_ = tmpl;
        fs::create_directory_symlink(fs::path(ZP_SOURCE_DIR) / "data", fs::path(path_) / "data");
        fs::create_directory(fs::path(path_) / "Boards");
        fs::copy_file(fs::path(ZP_SOURCE_DIR) / "assets/maps/zantiple/board1.dat",
                      fs::path(path_) / "Boards/board1.dat");
    }
    ~program_folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    program_folder(const program_folder&) = delete;
    program_folder& operator=(const program_folder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The program as it runs, offscreen, after start-up: the logo skipped by
// Escape in its first frame. No audio device (the mixer runs on a thread of
// its own in the game, outside the frame's work) and a fixed fake clock, so
// every run deals the same cards.
struct program {
    explicit program(const std::string& dir) {
        PlatformOptions o;
        o.mode = GraphicsMode::offscreen;
        without_audio_device(pf);
        use_fake_clock(pf, 4242);
        set_program_dir(pf, dir);
        ok = init_platform(pf, o);
        inject_key(pf, key_escape);
        ok = ok && start_game(g, GraphicsMode::offscreen);
    }
    Platform pf;
    Game g{pf};
    bool ok = false;
};

// The frame's work as the game does it, and any drawing still queued run
// too, so none of it hides in the flip.
inline void work_pass(Game& g) {
    frame_work(g);
    flush_drawing(g.pf);
}

// The rest of the pass: the flip (it waits for the display in the game,
// never offscreen) and what follows it.
inline void frame_rest(Game& g) {
    g.pf.flip();
    after_flip(g);
}

// One pass; returns its frame work in milliseconds.
inline double timed_pass(Game& g) {
    const auto t0 = std::chrono::steady_clock::now();
    work_pass(g);
    const auto t1 = std::chrono::steady_clock::now();
    frame_rest(g);
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

inline void click(Platform& pf, int x, int y, int button = mouse_left) {
    inject_mouse_move(pf, x, y);
    inject_mouse_button(pf, button);
}

struct frame_stats {
    double median_ms = 0.0;
    double p99_ms = 0.0;
    double max_ms = 0.0;
    double total_ms = 0.0;
};

// Median and 99th percentile by nearest rank.
inline frame_stats stats_of(std::vector<double> ms) {
    frame_stats s;
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    s.median_ms = n % 2 ? ms[n / 2] : 0.5 * (ms[n / 2 - 1] + ms[n / 2]);
    s.p99_ms = ms[static_cast<size_t>(std::ceil(0.99 * static_cast<double>(n))) - 1];
    s.max_ms = ms.back();
    for (double v : ms) s.total_ms += v;
    return s;
}

// The figures every frame benchmark gives, in microseconds and as a share
// of the 16.7 ms frame in percent (counters print with SI prefixes, so
// fractions of a unit are avoided).
inline void report_frames(benchmark::State& state, const std::vector<double>& ms) {
    const frame_stats s = stats_of(ms);
    state.counters["median_us"] = s.median_ms * 1000.0;
    state.counters["p99_us"] = s.p99_ms * 1000.0;
    state.counters["max_us"] = s.max_ms * 1000.0;
    state.counters["median_pct"] = 100.0 * s.median_ms / frame_ms;
    state.counters["p99_pct"] = 100.0 * s.p99_ms / frame_ms;
    state.counters["frames"] = static_cast<double>(ms.size());
}

inline double peak_rss_mb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

}  // namespace zp::bench
