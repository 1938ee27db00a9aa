// A game as the shell tests play it: started from the board selection on the
// real media, programmed by clicks, run frame by frame through the loop.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/game.hpp"
#include "play/board.hpp"
#include "play/tiles.hpp"
#include "support/test_game.hpp"

namespace zp::test {

using sounds = std::vector<const PcmSound*>;

struct session {
    std::unique_ptr<TestGame> tg = make_headless({media::full});
    Game& g = tg->game();

    sounds frame() { return tg->step_heard(); }

    // The main menu, as the shell's tests start from it.
    void at_menu(int mode = 2) {
        g.game_state = state_menu;
        g.player_mode = mode;
    }

    // Board 1, edited first, started by "start" in the given player mode; the
    // next frame deals.
    void start(int mode, const std::function<void(Game&)>& edit = {}) {
        g.player_mode = mode;
        g.board_number = 1;
        g.board_kind = 0;
        board_tag::load_board(g, 1, 0);
        if (edit) edit(g);
        g.game_state = state_board_select;
        tg->click(mouse_left, 435, 20);
        frame();
        ASSERT_EQ(g.game_state, state_game);
    }
    // In the programming phase: the robot in play marks its first card, made
    // `kind`, and runs it.
    void program_first_card(int kind) {
        const int me = g.turn_player == 0 ? 0 : 1;
        g.players[me].prom[0] = kind;
        tg->click(mouse_left, me == 0 ? 40 : 600, 20);
        frame();
        tg->click(mouse_left, me == 0 ? 40 : 600, 400);
        frame();
        ASSERT_EQ(g.play_phase, phase_execute);
    }
    // "2-versus" with green's charge pad just below its start pad: green's one
    // step forward wins. Ends in the frame of the win.
    void green_wins() {
        start(2, [](Game& h) {
            h.board_cells[19].tile1 = tile_floor;
            h.board_cells[20].tile1 = tile_p1_charge;
        });
        frame();
        program_first_card(prom_fwd1);
        for (int n = 0; n < 200 && g.play_phase == phase_execute; ++n) frame();
        ASSERT_EQ(g.play_phase, phase_game_over);
        ASSERT_EQ(g.game_result, 1);
    }
};

}  // namespace zp::test
