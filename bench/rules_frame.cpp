// One frame of both robots executing cards on board 1: the rules alone (the
// hazard checks and pushes a frame makes), the robots' whole update with
// drawing, and that update with 10 shots and 10 bolts in flight.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "platform/platform.hpp"
#include "play/board.hpp"
#include "play/fx.hpp"
#include "play/robots.hpp"
#include "play/rules.hpp"
#include "play/tiles.hpp"
#include "support/program.hpp"

namespace {

using namespace zp;
using namespace zp::bench;

// Board 1 as a game starts it, in a program started as a player's is: the
// real sheet cut by the game, the board loaded and prepared by its own rules.
struct bench_game {
    program_folder dir;
    std::unique_ptr<program> run = std::make_unique<program>(dir.path());
    Game* g = &run->g;

    bench_game() {
        if (!run->ok) throw std::runtime_error("the game did not start");
        g->player_mode = mode_2_versus;
        board_tag::load_board(*g, 1, 0);
        player_tag::new_game(*g);  // empties the block list that init_board fills
        board_tag::init_board(*g);
        g->shock_on = 1;
        run->pf.rng().seed(1234);
    }

    // Keeps both robots busy: a robot that has finished gets six new cards.
    void keep_programmed() {
        for (int i = 0; i < 2; ++i) {
            player_tag& p = g->players[i];
            if (p.run_status != run_normal || p.pr_ctr < 10) continue;
            player_tag::get_proms(*g, i);
            for (int k = 0; k < 10; ++k) p.promset[k] = k < 6 ? 1 : 0;
            p.pr_ctr = 0;
            p.pr_tmr = 0;
            p.prdone = 0;
        }
    }

    // Ten shots and ten bolts flying over the board at every frame.
    void keep_projectiles() {
        while (g->shot_list.size() < 10) {
            const int c = static_cast<int>(g->rnd(0, 10));
            const int r = static_cast<int>(g->rnd(0, 10));
            btshot_tag::shoot(*g, static_cast<float>(cell_x(c)), static_cast<float>(cell_y(r)),
                              1 + static_cast<int>(g->rnd(0, 2)), 90 * static_cast<int>(g->rnd(0, 4)));
            if (g->shot_list.empty()) break;
        }
        while (g->laser_list.size() < 10) {
            const int c = static_cast<int>(g->rnd(0, 10));
            const int r = static_cast<int>(g->rnd(0, 10));
            blaser_tag::fire(*g, static_cast<float>(cell_x(c)), static_cast<float>(cell_y(r)),
                             90 * static_cast<int>(g->rnd(0, 4)));
            if (g->laser_list.empty()) break;
        }
    }

    void frame() {
        keep_programmed();
        player_tag::update_all(*g, 1);
    }
};

// The state at the start of each frame of a recorded stretch of play.
struct frame_state {
    std::array<player_tag, 2> robots;
    std::vector<plug_tag> blocks;
    std::array<board_tag, 100> cells;
};

void BM_rules_only(benchmark::State& state) {
    bench_game b;
    std::vector<frame_state> rec;
    int busy = 0;  // robot-frames spent executing cards or riding
    for (int f = 0; f < 1200; ++f) {
        b.keep_programmed();
        for (const player_tag& p : b.g->players) {
            busy += p.run_status == run_rolling || p.run_status == run_sliding ||
                    (p.run_status == run_normal && p.pr_ctr < 10);
        }
        frame_state s{b.g->players, {}, b.g->board_cells};
        b.g->block_list.walk([&](plug_tag& blk, size_t) { s.blocks.push_back(blk); });
        rec.push_back(std::move(s));
        player_tag::update_all(*b.g, 1);
    }
    Game& g = *b.g;
    size_t k = 0;
    for (auto _ : state) {
        const frame_state& s = rec[k];
        k = (k + 1) % rec.size();
        g.players = s.robots;
        g.board_cells = s.cells;
        g.block_list.clear();
        for (const plug_tag& blk : s.blocks) g.block_list.add(blk);
        // What a frame of a robot executing a movement card asks of the rules.
        for (int i = 0; i < 2; ++i) {
            const player_tag& p = g.players[i];
            g.qldraw.sip(blend_mask, 1.0f, static_cast<float>(p.rot), 1.0f, 1.0f);
            check_hazards(g, i);
            push_blocks(g, i, p.rot, p.last_dir == 2 ? 1 : 0);
            check_hazards(g, i);
            check_hazards(g, i);
        }
        benchmark::DoNotOptimize(g.players[0].run_status);
    }
    state.counters["busy_share"] = busy / (2.0 * static_cast<double>(rec.size()));
    state.SetLabel("us per frame, both robots");
}
BENCHMARK(BM_rules_only)->Unit(benchmark::kMicrosecond);

void BM_robots_frame(benchmark::State& state) {
    bench_game b;
    for (auto _ : state) b.frame();
    state.SetLabel("update_all(1) with drawing");
}
BENCHMARK(BM_robots_frame)->Unit(benchmark::kMicrosecond);

void BM_robots_and_projectiles_frame(benchmark::State& state) {
    bench_game b;
    for (auto _ : state) {
        b.keep_projectiles();
        b.frame();
        btshot_tag::update_all(*b.g);
        blaser_tag::update_all(*b.g);
    }
    state.SetLabel("with 10 shots and 10 bolts, drawing included");
}
BENCHMARK(BM_robots_and_projectiles_frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
