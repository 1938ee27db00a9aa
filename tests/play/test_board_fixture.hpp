// A game on the headless platform in a scratch program folder, with the
// marked sprite sheet (the real shapes, one colour a frame), so that a pixel
// read back tells which frame lies on top there.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/game.hpp"
#include "platform/scripted.hpp"
#include "play/board.hpp"
#include "play/fx.hpp"
#include "play/tiles.hpp"
#include "shell/media.hpp"
#include "support/marked_sheet.hpp"
#include "support/test_game.hpp"

namespace zp {
namespace {

using test::frame_rgb;

class board_test : public ::testing::Test {
protected:
    board_test()
        : tg(test::Options{test::media::blank, 0, dir.path()}), g(tg.game()), pf(tg.pf()) {
        cut_sheet1(g, test::marked_sheet1(pf));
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
    int frame_at(int x, int y) const { return test::frame_of_rgb(read_back(pf).at(x, y)); }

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
