// Frame work (the pass of the frame loop before the flip) of each kind of
// screen on the offscreen software renderer: the main menu, the board
// selection, the editor's palette, a game during programming, and a busy game
// frame with everything a game can have in flight at once. Median and 99th
// percentile, and as shares of the 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/scripted.hpp"
#include "play/board.hpp"
#include "play/fx.hpp"
#include "play/robots.hpp"
#include "support/game_moment.hpp"
#include "support/program.hpp"
#include "support/scripted_player.hpp"

namespace {

using namespace zp;
using namespace zp::bench;

const int passes = passes_or(3600);  // a minute of each screen

// With ZP_BENCH_PICTURES=DIR each benchmark leaves its last picture there,
// to see what was timed.
void keep_picture(const program& p, const char* name) {
    const char* dir = std::getenv("ZP_BENCH_PICTURES");
    if (dir && *dir) write_png(std::string(dir) + "/" + name + ".png", read_back(p.pf));
}

int item_y(int item) { return 168 + 40 * item; }

bool to_board_select(program& p) {
    click(p.pf, 320, item_y(0));
    run_frame(p.g);
    return p.g.game_state == state_board_select;
}

bool to_programming(program& p) {
    if (!to_board_select(p)) return false;
    click(p.pf, 400, 20);  // "start" on board 1
    run_frame(p.g);        // the game starts
    run_frame(p.g);        // the deal
    return p.g.game_state == state_game && p.g.play_phase == phase_program;
}

bool to_palette(program& p) {
    click(p.pf, 320, item_y(1));  // "Edit Board": the board bar opens
    run_frame(p.g);
    click(p.pf, 400, 20);  // "edit": custom board 1 is loaded, plotting
    run_frame(p.g);
    click(p.pf, 220, 20);  // "select" on the editor's bar
    run_frame(p.g);
    return p.g.game_state == state_editor && p.g.editor_mode == edit_select;
}

// Runs `passes` timed passes, calling between(pass) before each for input.
template <class F>
void measure(benchmark::State& state, program& p, F between) {
    std::vector<double> ms;
    ms.reserve(passes);
    for (auto _ : state) {
        between(static_cast<int>(ms.size()));
        ms.push_back(timed_pass(p.g));
        state.SetIterationTime(ms.back() / 1000.0);
    }
    report_frames(state, ms);
}

void BM_main_menu_frame(benchmark::State& state) {
    program_folder dir;
    program p(dir.path());
    if (!p.ok || p.g.game_state != state_menu) return state.SkipWithError("no main menu");
    // The pointer moves down the items, half a second on each.
    measure(state, p, [&](int i) {
        if (i % 30 == 0) inject_mouse_move(p.pf, 320, item_y(i / 30 % 7));
    });
    if (p.g.game_state != state_menu) state.SkipWithError("left the menu");
    keep_picture(p, "main_menu");
}

void BM_board_select_frame(benchmark::State& state) {
    program_folder dir;
    program p(dir.path());
    if (!p.ok || !to_board_select(p)) return state.SkipWithError("no board selection");
    // Over "<< prev", "next >>", "start" and the board in turn.
    const int xs[4] = {150, 300, 450, 320};
    const int ys[4] = {20, 20, 20, 200};
    measure(state, p, [&](int i) {
        if (i % 30 == 0) inject_mouse_move(p.pf, xs[i / 30 % 4], ys[i / 30 % 4]);
    });
    if (p.g.game_state != state_board_select) state.SkipWithError("left the board selection");
    keep_picture(p, "board_select");
}

void BM_editor_palette_frame(benchmark::State& state) {
    program_folder dir;
    program p(dir.path());
    if (!p.ok || !to_palette(p)) return state.SkipWithError("no palette");
    // Over each of the 40 entries in turn, its name shown.
    measure(state, p, [&](int i) {
        if (i % 20 != 0) return;
        const int e = i / 20 % 40;
        inject_mouse_move(p.pf, 138 + 52 * (e % 8), 90 + 52 * (e / 8));
    });
    if (p.g.editor_mode != edit_select) state.SkipWithError("left the palette");
    keep_picture(p, "editor_palette");
}

void BM_programming_frame(benchmark::State& state) {
    program_folder dir;
    program p(dir.path());
    if (!p.ok || !to_programming(p)) return state.SkipWithError("no game");
    // Green marks and unmarks its first six cards, one click in 40 passes.
    measure(state, p, [&](int i) {
        if (i % 40 == 0) click(p.pf, 40, 10 + 36 * (i / 40 % 6) + 18);
    });
    if (p.g.play_phase != phase_program) state.SkipWithError("left programming");
    keep_picture(p, "programming");
}

// ---- the busy frame

// Gives a robot six forward cards and starts it on them.
void drive_forward(player_tag& p) {
    for (int k = 0; k < 10; ++k) {
        p.prom[k] = prom_fwd2;
        p.promset[k] = k < 6 ? 1 : 0;
    }
    p.pr_ctr = 0;
    p.pr_tmr = 0;
    p.prdone = 0;
}

// Lanes on board 1 where nothing stops a shot or bolt for the frames of
// flight the moment needs (walls, crates, blocks and robots are elsewhere).
struct launch {
    float x, y;
    int rot;
    int bot;  // shots: 1 green, 2 blue
};
constexpr launch shot_lanes[10] = {
    {100, 33, 90, 1},  {100, 125, 90, 1},  {100, 355, 90, 1}, {100, 447, 90, 1},  {159, 460, 0, 1},
    {540, 33, 270, 2}, {540, 125, 270, 2}, {540, 355, 270, 2}, {540, 447, 270, 2}, {481, 20, 180, 2},
};
constexpr launch bolt_lanes[8] = {
    {205, 30, 180, 0}, {435, 30, 180, 0}, {205, 435, 0, 0},  {435, 435, 0, 0},
    {159, 30, 180, 0}, {481, 435, 0, 0},  {110, 355, 90, 0}, {516, 125, 270, 0},
};
constexpr int flight_passes = 30;  // trails of 30 pieces behind every shot and bolt

// A "2-versus" game on board 1 with both robots driving forward; shots and
// bolts fired 30 passes ago with their trails; six fresh bursts of sparks and
// four fresh explosions. False when the moment could not be built.
bool build_busy_moment(program& p) {
    if (!to_programming(p)) return false;
    Game& g = p.g;
    click(p.pf, 40, 28);   // green marks a card ...
    run_frame(g);
    click(p.pf, 40, 400);  // ... and runs; blue passes, as in a real turn
    run_frame(g);
    if (g.play_phase != phase_execute) return false;
    drive_forward(g.players[0]);
    drive_forward(g.players[1]);  // and blue drives too, for the moment's sake
    for (const launch& l : shot_lanes) btshot_tag::shoot(g, l.x, l.y, l.bot, l.rot);
    for (const launch& l : bolt_lanes) blaser_tag::fire(g, l.x, l.y, l.rot);
    for (int i = 0; i < flight_passes; ++i) run_frame(g);
    const float bursts[6][2] = {{250, 250}, {300, 200}, {350, 300}, {200, 350}, {400, 150}, {160, 260}};
    for (int i = 0; i < 6; ++i) partcl_tag::create_em(g, bursts[i][0], bursts[i][1], i % 2);
    const int blasts[4][2] = {{251, 263}, {343, 217}, {205, 309}, {435, 171}};
    for (const auto& b : blasts) explod_tag::create_it(g, b[0], b[1]);
    const bool moving = g.players[0].run_status == run_normal && g.players[1].run_status == run_normal &&
                        g.players[0].pr_ctr < 6 && g.players[1].pr_ctr < 6;
    return moving && g.play_phase == phase_execute && g.shot_list.size() == 10 &&
           g.laser_list.size() == 8 && g.particle_list.size() == 6 * 31 && g.explosion_list.size() == 4;
}

void BM_busy_game_frame(benchmark::State& state) {
    program_folder dir;
    program p(dir.path());
    if (!p.ok || !build_busy_moment(p)) return state.SkipWithError("the busy moment did not build");
    const game_moment moment(p.g);
    const int sprites = sheet_sprites(p.g);
    const int trails = static_cast<int>(p.g.trail_list.size());
    std::vector<double> ms;
    ms.reserve(passes);
    for (auto _ : state) {
        moment.restore(p.g);
        ms.push_back(timed_pass(p.g));
        state.SetIterationTime(ms.back() / 1000.0);
    }
    report_frames(state, ms);
    keep_picture(p, "busy_game");
    state.counters["sprites"] = sprites;
    state.counters["trails"] = trails;
}

BENCHMARK(BM_main_menu_frame)->Unit(benchmark::kMicrosecond)->Iterations(passes)->UseManualTime();
BENCHMARK(BM_board_select_frame)->Unit(benchmark::kMicrosecond)->Iterations(passes)->UseManualTime();
BENCHMARK(BM_editor_palette_frame)->Unit(benchmark::kMicrosecond)->Iterations(passes)->UseManualTime();
BENCHMARK(BM_programming_frame)->Unit(benchmark::kMicrosecond)->Iterations(passes)->UseManualTime();
BENCHMARK(BM_busy_game_frame)->Unit(benchmark::kMicrosecond)->Iterations(passes)->UseManualTime();

// The benchmarks time the pass in two halves; this makes sure the halves
// are the frame loop's pass: two programs, one run by run_frame and one by
// the halves, play the same minute of a game and must show the same pictures.
bool split_pass_is_the_frame_loop() {
    program_folder dir;
    program a(dir.path());
    program b(dir.path());
    if (!a.ok || !b.ok) return false;
    scripted_player pa, pb;
    for (int i = 0; i < passes; ++i) {
        pa.before_pass(a.g);
        pb.before_pass(b.g);
        run_frame(a.g);
        work_pass(b.g);
        frame_rest(b.g);
        if (i % 120 == 0 && read_back(a.pf).px != read_back(b.pf).px) {
            std::fprintf(stderr, "bench_frames: the split pass drew another picture at pass %d\n", i);
            return false;
        }
    }
    return a.g.game_state == b.g.game_state && a.g.play_phase == b.g.play_phase &&
           a.g.players[0].x == b.g.players[0].x && a.g.players[1].y == b.g.players[1].y;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!split_pass_is_the_frame_loop()) {
        std::fprintf(stderr, "bench_frames: the timed pass is not the frame loop's pass\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
