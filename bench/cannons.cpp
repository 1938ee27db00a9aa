// Frame work of the busiest laser pass a board can make: a custom board of 96
// laser cannons (the four pads in its corners) in the laser phase of its
// hazard cycle, every bolt in flight with its trail. The moment is rebuilt
// before each pass, so every pass draws the same picture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/scripted.hpp"
#include "play/board.hpp"
#include "play/fx.hpp"
#include "play/robots.hpp"
#include "support/game_moment.hpp"
#include "support/program.hpp"

namespace {

using namespace zp;
using namespace zp::bench;

const int passes = passes_or(3600);

// 100 cells of (floor, overlay) as little-endian 32-bit integers.
void write_cannon_board(const std::string& path) {
    std::vector<uint8_t> bytes;
    auto put = [&](int32_t v) {
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
    };
    for (int i = 0; i < 100; ++i) {
        int floor = tile_laser_up + i % 4;
        if (i == 0) floor = tile_p1_start;
        if (i == 9) floor = tile_p2_start;
        if (i == 90) floor = tile_p1_charge;
        if (i == 99) floor = tile_p2_charge;
        put(floor);
        put(0);
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

int in_flight(const Game& g) {
    return static_cast<int>(g.laser_list.size() + g.trail_list.size() + g.particle_list.size());
}

// The game on the cannon board run 31 passes into its laser phase. False
// when it did not build.
bool build_laser_moment(program& p, std::unique_ptr<game_moment>& best) {
    Game& g = p.g;
    g.board_kind = 1;       // custom boards
    click(p.pf, 320, 168);  // "play": the board selection on custom board 1
    run_frame(g);
    if (g.game_state != state_board_select) return false;
    click(p.pf, 400, 20);  // "start"
    run_frame(g);
    run_frame(g);  // the deal
    if (g.game_state != state_game || g.play_phase != phase_program) return false;
    click(p.pf, 40, 28);  // green marks a card and runs; blue passes
    run_frame(g);
    click(p.pf, 40, 400);
    run_frame(g);
    if (g.play_phase != phase_execute) return false;
    g.play_phase = phase_hazards;
    g.hazard_turn = 1;
    g.board_phase = 3;  // the lasers
    g.board_phase_timer = 0;
    g.board_run_done = 0;
    // 31 passes in: 37 bolts still fly, and about 2000 trail pieces and 1300
    // sparks are in flight.
    for (int i = 0; i < 31; ++i) run_frame(g);
    best = std::make_unique<game_moment>(g);
    return g.game_state == state_game && g.play_phase == phase_hazards && !g.laser_list.empty();
}

void BM_cannon_laser_frame(benchmark::State& state) {
    program_folder dir;
    write_cannon_board(dir.path() + "/Boards/board1.dat");
    program p(dir.path());
    std::unique_ptr<game_moment> m;
    if (!p.ok || !build_laser_moment(p, m)) return state.SkipWithError("the laser moment did not build");
    m->restore(p.g);
    int cannons = 0;
    for (const board_tag& c : p.g.board_cells) cannons += c.tile1 >= tile_laser_up && c.tile1 <= tile_laser_left;
    // Each cell's frame and the pieces in flight (their sheet frames).
    const int sprites = 100 + in_flight(p.g);
    std::vector<double> ms;
    ms.reserve(passes);
    for (auto _ : state) {
        m->restore(p.g);
        ms.push_back(timed_pass(p.g));
        state.SetIterationTime(ms.back() / 1000.0);
    }
    report_frames(state, ms);
    if (const char* d = std::getenv("ZP_BENCH_PICTURES"); d && *d)
        write_png(std::string(d) + "/cannon_lasers.png", read_back(p.pf));
    state.counters["cannons"] = cannons;
    state.counters["sprites"] = sprites;
    state.counters["bolts"] = static_cast<double>(p.g.laser_list.size());
    state.counters["sparks"] = static_cast<double>(p.g.particle_list.size());
    state.counters["trails"] = static_cast<double>(p.g.trail_list.size());
}

BENCHMARK(BM_cannon_laser_frame)->Unit(benchmark::kMicrosecond)->Iterations(passes)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
