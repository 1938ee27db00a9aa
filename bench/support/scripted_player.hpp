// Benchmark support: a scripted player of one "2-versus" game on board 1,
// from the main menu back to it. It clicks like a quick human (a pause
// between clicks), marks the first six free cards of each hand and runs them.
#pragma once

#include "core/game.hpp"
#include "play/robots.hpp"
#include "play/tiles.hpp"
#include "program.hpp"

namespace zp::bench {

class scripted_player {
public:
    static constexpr int think_frames = 12;    // between two clicks
    static constexpr int game_over_frames = 120;  // the result shown before leaving

    // Input for the next pass, chosen from the state the last pass left.
    void before_pass(Game& g) {
        if (g.game_state == state_game && g.play_phase == phase_hazards && !in_hazards_) ++rounds_;
        in_hazards_ = g.game_state == state_game && g.play_phase == phase_hazards;
        if (g.game_state == state_game && g.play_phase == phase_game_over && result_ == 0) {
            result_ = g.game_result;
        }
        if (g.game_state == state_game && g.play_phase == phase_game_over) ++over_frames_;
        if (wait_ > 0) {
            --wait_;
            return;
        }
        if (act(g)) wait_ = think_frames;
    }

    bool finished() const { return finished_; }
    int result() const { return result_; }
    int rounds() const { return rounds_; }

private:
    // True when it clicked.
    bool act(Game& g) {
        switch (g.game_state) {
            case state_menu:
                if (played_) {
                    finished_ = true;
                    return false;
                }
                click(g.pf, 320, 168);  // "Start Game": 2-versus and board 1 are the defaults
                return true;
            case state_board_select: click(g.pf, 400, 20); return true;  // "start"
            case state_game: return play(g);
            default: return false;
        }
    }

    bool play(Game& g) {
        played_ = true;
        if (g.play_phase == phase_game_over) {
            if (over_frames_ < game_over_frames) return false;
            click(g.pf, 320, 240);
            return true;
        }
        if (g.play_phase != phase_program) return false;
        const int t = g.turn_player == 0 ? 0 : 1;
        const player_tag& me = g.players[t];
        const int x = t == 0 ? 40 : 600;
        if (me.pr_ctr >= 6) {
            click(g.pf, x, 400);  // the run button
            return true;
        }
        for (int row = 0; row < 10; ++row) {
            if (me.promset[row] == 0) {
                click(g.pf, x, 10 + 36 * row + 18);
                return true;
            }
        }
        return false;
    }

    int wait_ = 0;
    int over_frames_ = 0;
    int rounds_ = 0;
    int result_ = 0;
    bool in_hazards_ = false;
    bool played_ = false;
    bool finished_ = false;
};

}  // namespace zp::bench
