// One frame of both robots executing cards on board 1: the rules alone (the
// hazard checks and pushes a frame makes), the robots' whole update with
// drawing, and that update with 10 shots and 10 bolts in flight.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "platform/platform.hpp"
#include "play/board.hpp"
#include "play/fx.hpp"
#include "play/robots.hpp"
#include "play/rules.hpp"
#include "play/tiles.hpp"

namespace {

using namespace zp;

std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Stand-in frames with the real sheet's collision extents, for as long as
// the real sheet is not in the tree.
Picture stand_in_sheet() {
    struct box {
        int c0, c1, r0, r1;
    };
    auto extent = [](int f) -> box {
        switch (f) {
        case 3: return {4, 42, 4, 42};
        case 4: return {3, 43, 3, 43};
        case 25: return {19, 26, 3, 42};
        case 88: case 89: return {6, 39, 4, 40};
        case 92: case 93: return {6, 39, 5, 40};
        case 91: return {21, 24, 13, 32};
        case 95: case 96: return {18, 27, 11, 34};
        default: return {0, 45, 0, 45};
        }
    };
    Picture pic;
    pic.w = 640;
    pic.h = 480;
    pic.px.assign(static_cast<size_t>(pic.w) * pic.h, 0);
    for (int f = 1; f < sheet_frames; ++f) {
        const box e = extent(f);
        for (int r = e.r0; r <= e.r1; ++r) {
            for (int c = e.c0; c <= e.c1; ++c) {
                pic.px[static_cast<size_t>(1 + 47 * (f / 13) + r) * pic.w + 1 + 47 * (f % 13) + c] =
                    0x506070u;
            }
        }
    }
    return pic;
}

ImageId load_sheet(Platform& pf) {
    Picture pic = decode_png(read_file(std::string(ZP_SOURCE_DIR) + "/assets/graphx/zantiple_sf01.png"));
    if (pic.empty()) pic = stand_in_sheet();
    const ImageId img = pf.create_image(46, 46, sheet_frames, true);
    for (int f = 0; f < sheet_frames; ++f) pf.set_frame(img, f, pic, 1 + 47 * (f % 13), 1 + 47 * (f / 13));
    return img;
}

// Board 1 from its file, prepared for play by the same rules a game start uses.
void prepare_board_1(Game& g) {
    const std::vector<uint8_t> raw =
        read_file(std::string(ZP_SOURCE_DIR) + "/assets/maps/zantiple/board1.dat");
    auto at = [&](size_t k) -> int32_t {
        int32_t v = 0;
        for (int b = 3; b >= 0; --b) v = (v << 8) | (k + b < raw.size() ? raw[k + b] : 0);
        return v;
    };
    g.block_list.clear();
    for (int i = 0; i < 100; ++i) {
        board_tag& c = g.board_cells[i];
        c = board_tag{};
        c.x = cell_x(i % 10);
        c.y = cell_y(i / 10);
        c.tile1 = at(8 * static_cast<size_t>(i));
        c.tile2 = at(8 * static_cast<size_t>(i) + 4);
        if (c.tile1 == tile_door_closed) c.pdstp = 1;
        if (c.tile1 == tile_door_open) c.pdstp = -1;
        if (c.tile1 == tile_shock_up) c.tile1 = tile_shock_up_play;
        if (c.tile2 == tile_block) {
            c.tile2 = 0;
            g.block_list.add(plug_tag{c.x, c.y});
        }
        for (int r = 0; r < 2; ++r) {
            if (c.tile1 != (r == 0 ? tile_p1_start : tile_p2_start)) continue;
            player_tag& p = g.players[r];
            p.x = static_cast<float>(c.x);
            p.y = static_cast<float>(c.y);
            p.sx = c.x;
            p.sy = c.y;
            p.frame = r == 0 ? frame_robot_green : frame_robot_blue;
            p.rot = c.y <= 240 ? 180 : 0;
            p.srot = p.rot;
        }
    }
}

struct bench_game {
    Platform pf;
    std::unique_ptr<Game> g;

    bench_game() {
        PlatformOptions o;
        o.mode = GraphicsMode::offscreen;
        o.audio_device = false;
        o.real_clock = false;
        pf.init(o);
        pf.open_graphics(GraphicsMode::offscreen, 640, 480);
        g = std::make_unique<Game>(pf);
        g->sheet = load_sheet(pf);
        g->player_mode = 2;
        player_tag::create_all(*g);
        prepare_board_1(*g);
        g->shock_on = 1;
        pf.rng().seed(1234);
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
            if (g->shot_list.empty()) break;  // no shots module linked yet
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
