// A game on the headless platform with the marked sprite sheet (the real
// shapes, one colour a frame) or the real sheet itself, an
// all-floor board and helpers to lay out cells, robots, blocks and programs
// for the robot and rule tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/game.hpp"
#include "platform/platform.hpp"
#include "play/board.hpp"
#include "play/robots.hpp"
#include "play/tiles.hpp"
#include "shell/media.hpp"
#include "support/marked_sheet.hpp"
#include "support/test_game.hpp"

namespace zp {
namespace {

class board_fixture : public ::testing::Test {
protected:
    explicit board_fixture(bool real_sheet = false) {
        cut_sheet1(g, real_sheet ? test::real_sheet1(pf) : test::marked_sheet1(pf));
        board_tag::new_board(g, 0);
        g.player_mode = 2;
        g.shock_on = 1;
        // Both robots parked apart on plain floor, facing up, nothing to do.
        place(0, 0, 9, 0);
        place(1, 9, 9, 0);
        for (player_tag& p : g.players) p.pr_ctr = 10;
        plain_state();
    }

    board_tag& cell(int c, int r) { return g.board_cells[10 * r + c]; }

    void set_cell(int c, int r, int tile1, int tile2 = 0) {
        cell(c, r).tile1 = tile1;
        cell(c, r).tile2 = tile2;
    }

    // Robot i on the centre of cell (c, r), which also becomes its start.
    player_tag& place(int i, int c, int r, int rot) {
        player_tag& p = g.players[i];
        p.x = static_cast<float>(cell_x(c));
        p.y = static_cast<float>(cell_y(r));
        p.sx = cell_x(c);
        p.sy = cell_y(r);
        p.rot = rot;
        p.srot = rot;
        p.frame = i == 0 ? frame_robot_green : frame_robot_blue;
        p.run_status = run_normal;
        p.spin = 0;
        p.disable = 0;
        return p;
    }

    // Robot i's program: these cards marked in slots 0.., the rest empty.
    void program(int i, std::initializer_list<int> cards) {
        player_tag& p = g.players[i];
        for (int k = 0; k < 10; ++k) {
            p.prom[k] = 0;
            p.promset[k] = 0;
        }
        int k = 0;
        for (int c : cards) {
            p.prom[k] = c;
            p.promset[k] = 1;
            ++k;
        }
        p.pr_ctr = 0;
        p.pr_tmr = 0;
        p.prdone = 0;
    }

    void add_block(int c, int r) { g.block_list.add(plug_tag{cell_x(c), cell_y(r)}); }

    std::vector<plug_tag> blocks() {
        std::vector<plug_tag> v;
        g.block_list.walk([&](plug_tag& b, size_t) { v.push_back(b); });
        return v;
    }

    // Drawing state as the frame background leaves it, or a robot's heading.
    void plain_state(float rot = 0.0f, float scale = 1.0f) {
        g.qldraw.sip(blend_mask, 1.0f, rot, scale, scale);
    }

    void run_frames(int n) {
        for (int k = 0; k < n; ++k) player_tag::update_all(g, 1);
    }

    test::TestGame tg{test::media::blank};
    Game& g = tg.game();
    Platform& pf = tg.pf();
};

}  // namespace
}  // namespace zp
