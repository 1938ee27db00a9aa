// A game on the headless platform in a scratch program folder, with a tile
// sheet whose frames have the real collision extents and one colour each, so
// that a pixel read back tells which frame lies on top there.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/game.hpp"
#include "play/board.hpp"
#include "play/fx.hpp"
#include "play/tiles.hpp"
#include "shell/media.hpp"
#include "support/test_game.hpp"

namespace zp {
namespace {

// Columns and rows (inclusive) of a frame's visible pixels; c0 < 0: empty.
struct extent {
    int c0, c1, r0, r1;
};

extent extent_of(int f) {
    if (f == 0 || f == 30 || (f >= 67 && f <= 82) || f == 90 || f == 94) return {-1, -1, -1, -1};
    switch (f) {
    case 3: return {4, 42, 4, 42};
    case 4: return {3, 43, 3, 43};
    case 13:
    case 14: return {0, 45, 0, 9};  // a strip along the top shows the turn
    case 25: return {19, 26, 3, 42};
    case 55:
    case 56:
    case 57:
    case 58: return {12, 33, 12, 33};  // housings leave floor around them
    case 88:
    case 89: return {6, 39, 4, 40};
    case 92:
    case 93: return {6, 39, 5, 40};
    case 91: return {21, 24, 13, 32};
    case 95: return {18, 27, 11, 34};
    case 96: return {20, 25, 14, 31};  // within 95, smaller on every side
    default: return {0, 45, 0, 45};
    }
}

constexpr uint32_t frame_rgb(int f) { return (static_cast<uint32_t>(40 + f) << 16) | 0x5A1Eu; }

Picture exact_sheet_picture() {
    Picture pic;
    pic.w = 640;
    pic.h = 480;
    pic.px.assign(static_cast<size_t>(pic.w) * pic.h, 0);
    for (int f = 0; f < sheet_frames; ++f) {
        const extent e = extent_of(f);
        if (e.c0 < 0) continue;
        for (int r = e.r0; r <= e.r1; ++r) {
            for (int c = e.c0; c <= e.c1; ++c) {
                pic.px[static_cast<size_t>(test::sheet1_y(f) + r) * pic.w + test::sheet1_x(f) + c] =
                    frame_rgb(f);
            }
        }
    }
    return pic;
}

class board_test : public ::testing::Test {
protected:
    board_test()
        : tg(test::Options{test::media::blank, 0, dir.path()}), g(tg.game()), pf(tg.pf()) {
        cut_sheet1(g, exact_sheet_picture());
        board_tag::new_board(g, 0);
        g.game_state = state_game;
        g.player_mode = 2;
        g.shock_on = 1;
        pf.set_color(255, 255, 255);
        // Robots out of the way in the bottom corners unless a test moves them.
        put_robot_in_cell(0, 0, 9);
        put_robot_in_cell(1, 9, 9);
    }

    board_tag& cell(int c, int r) { return g.board_cells[10 * r + c]; }
    void set_cell(int c, int r, int tile1, int tile2 = 0) {
        cell(c, r).tile1 = tile1;
        cell(c, r).tile2 = tile2;
    }

    // Two names, not two overloads: whole-number pixels must never be read
    // as a column and a row.
    player_tag& put_robot_at(int i, float x, float y) {
        player_tag& p = g.players[i];
        p.x = x;
        p.y = y;
        p.frame = i == 0 ? frame_robot_green : frame_robot_blue;
        p.run_status = run_normal;
        p.disable = 0;
        p.shield = 0;
        return p;
    }
    player_tag& put_robot_in_cell(int i, int c, int r) {
        return put_robot_at(i, static_cast<float>(cell_x(c)), static_cast<float>(cell_y(r)));
    }

    void add_shot(float x, float y, int frame, int rot = 0) {
        btshot_tag s;
        s.x = x;
        s.y = y;
        s.frame = frame;
        s.rot = rot;
        g.shot_list.add(s);
    }
    void add_bolt(float x, float y, int rot = 0) {
        blaser_tag b;
        b.x = x;
        b.y = y;
        b.rot = rot;
        g.laser_list.add(b);
    }

    template <class T>
    static std::vector<T> items(obj_list<T>& list) {
        std::vector<T> v;
        list.walk([&](T& o, size_t) { v.push_back(o); });
        return v;
    }

    // The sheet frame whose colour lies at (x, y): 0 for black, -1 for any
    // colour that is no frame's.
    int frame_at(int x, int y) const {
        const uint32_t px = pf.read_back().at(x, y);
        if (px == 0) return 0;
        const int f = static_cast<int>(px >> 16) - 40;
        return (px & 0xFFFFu) == 0x5A1Eu && f >= 0 && f < sheet_frames ? f : -1;
    }

    // The cells' pass of one frame, on a cleared picture.
    void cells_frame() {
        pf.clear();
        board_tag::update_all(g);
    }

    test::TempDir dir;
    test::TestGame tg;
    Game& g;
    Platform& pf;
};

}  // namespace
}  // namespace zp
