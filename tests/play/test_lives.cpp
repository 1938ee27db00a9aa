// Lives and the game result, played through the frame loop: six lives at the
// first programming phase, deaths counted at the ends of executions, the
// results by player mode with their jingles, the robot out of play charging,
// and a win on the own charge pad.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/game.hpp"
#include "play/board.hpp"
#include "play/robots.hpp"
#include "play/tiles.hpp"
#include "support/session.hpp"
#include "support/test_game.hpp"

namespace zp {
namespace {

using test::session;
using test::sounds;

std::pair<int, int> panels(const player_tag& p) { return {p.tstatus, p.bstatus}; }

TEST(lives_test, every_mode_begins_its_first_programming_phase_with_six_lives) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        session t;
        t.start(mode);
        EXPECT_EQ(t.g.players[0].power, 5.5f);  // the start click's frame
        t.frame();                              // the deal
        EXPECT_EQ(t.g.players[0].power, 6.0f);
        EXPECT_EQ(t.g.players[1].power, 6.0f);
        t.frame();
        const int in_play = mode == 1 ? 1 : 0;
        EXPECT_EQ(t.g.players[in_play].power, 6.0f);
        if (mode == 2) {
            EXPECT_EQ(t.g.players[1].power, 6.0f);
        }
    }
}

// Lives and death flags held through the first execution; what the count at
// its end makes of them.
TEST(lives_test, count_at_the_end_of_an_execution) {
    const struct {
        const char* name;
        int mode;
        float green, blue;
        int green_died, blue_died;
        int result;
        float green_after, blue_after;
    } cases[] = {
        {"both out", 2, 1, 1, 1, 1, 3, 0, 0},
        {"green out", 2, 1, 3, 1, 0, 2, 0, 3},
        {"blue out", 2, 3, 1, 0, 1, 1, 3, 0},
        {"both lose one", 2, 2, 2, 1, 1, 0, 1, 1},
        {"no deaths", 2, 1, 1, 0, 0, 0, 1, 1},
        {"1-green out", 0, 1, 0, 1, 1, 3, 0, 0},
        {"1-green, the robot out of play at 0", 0, 2, 0, 0, 1, 0, 2, 0},
        {"1-blue out", 1, 0, 1, 1, 1, 3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session t;
        Game& g = t.g;
        t.start(c.mode);
        t.frame();
        t.program_first_card(prom_wait1);
        ASSERT_EQ(g.play_phase, phase_execute);
        const Channel tune = g.music_channel;
        // Set before every frame: what the robots hold when the count comes.
        for (int n = 0; n < 500 && g.play_phase == phase_execute; ++n) {
            g.players[0].power = c.green;
            g.players[1].power = c.blue;
            g.died_flags[0] = c.green_died;
            g.died_flags[1] = c.blue_died;
            t.frame();
        }
        EXPECT_EQ(g.died_flags[0], 0);
        EXPECT_EQ(g.died_flags[1], 0);
        EXPECT_EQ(g.game_result, c.result);
        const int in_play = c.mode == 1 ? 1 : 0;
        if (c.result == 0) {
            EXPECT_NE(g.play_phase, phase_game_over);
            // The robot in play shows its lives; the robot out of play charges
            // on (power 0.0 + 0.5 from this frame's panel).
            EXPECT_EQ(g.players[in_play].power, in_play == 0 ? c.green_after : c.blue_after);
            if (c.mode == 2) {
                EXPECT_EQ(g.players[0].power, c.green_after);
                EXPECT_EQ(g.players[1].power, c.blue_after);
            } else {
                EXPECT_EQ(g.players[1 - in_play].power, 0.5f);
            }
            continue;
        }
        EXPECT_EQ(g.play_phase, phase_game_over);
        if (c.mode == 2) {
            EXPECT_EQ(g.players[0].power, c.green_after);
            EXPECT_EQ(g.players[1].power, c.blue_after);
            EXPECT_EQ(panels(g.players[0]), std::make_pair(2, 1));
            EXPECT_EQ(panels(g.players[1]), std::make_pair(2, 1));
        } else {
            EXPECT_EQ(g.players[in_play].power, 0.0f);
            EXPECT_EQ(panels(g.players[in_play]), std::make_pair(2, 1));
            EXPECT_EQ(panels(g.players[1 - in_play]), std::make_pair(2, 0));
        }
        // The title tune replaces the in-game tune.
        EXPECT_FALSE(g.music_channel.slot == tune.slot && g.music_channel.gen == tune.gen);
        EXPECT_TRUE(g.pf.channel_playing(g.music_channel));
        EXPECT_FALSE(g.pf.channel_playing(tune));
        // The jingle comes with the first game-over frame, and only then.
        const Sound& jingle = c.result == 1 ? g.snd_grnwins : c.result == 2 ? g.snd_bluwins : g.snd_bothdie;
        EXPECT_EQ(t.frame(), sounds{jingle.get()});
        EXPECT_EQ(g.game_result, 0);
        EXPECT_EQ(t.frame(), sounds{});
        EXPECT_EQ(g.play_phase, phase_game_over);
    }
}

// The count at the end of a hazard cycle can end the game too; the cycle's
// state is then left as it stands.
TEST(lives_test, lives_run_out_at_the_end_of_a_hazard_cycle) {
    session t;
    Game& g = t.g;
    t.start(0);
    t.frame();
    t.program_first_card(prom_wait1);
    for (int n = 0; n < 500 && g.play_phase == phase_execute; ++n) t.frame();
    ASSERT_EQ(g.play_phase, phase_hazards);
    g.players[0].power = 1.0f;
    g.died_flags[0] = 1;
    int frames = 0;
    while (g.play_phase == phase_hazards && frames++ < 500) t.frame();
    EXPECT_EQ(frames, 244);
    EXPECT_EQ(g.play_phase, phase_game_over);
    EXPECT_EQ(g.game_result, 3);
    EXPECT_EQ(g.board_run_done, 1);
    EXPECT_EQ(g.board_phase, 4);
    EXPECT_EQ(g.hazard_turn, 0);
    EXPECT_EQ(t.frame(), sounds{g.snd_bothdie.get()});
}

// In "1-green" blue stays in its charging display through programming,
// executions and hazard cycles: 0.5 a frame, back to 0.0 after 99.0.
TEST(lives_test, robot_out_of_play_charges_in_cycles_of_199_frames) {
    session t;
    Game& g = t.g;
    t.start(0);
    std::vector<float> blue;
    std::vector<int> phases;
    auto run = [&](int n) {
        for (int k = 0; k < n; ++k) {
            t.frame();
            blue.push_back(g.players[1].power);
            phases.push_back(g.play_phase);
        }
    };
    run(150);  // the deal and a long programming phase
    g.players[0].prom[0] = prom_wait1;
    t.tg->click(mouse_left, 40, 20);
    run(1);
    t.tg->click(mouse_left, 40, 400);
    run(600);
    ASSERT_EQ(g.game_state, state_game);
    EXPECT_NE(g.play_phase, phase_game_over);
    // Every phase of a turn was seen.
    for (int ph : {phase_program, phase_execute, phase_hazards}) {
        EXPECT_NE(std::find(phases.begin(), phases.end(), ph), phases.end()) << ph;
    }
    std::vector<size_t> wraps;
    for (size_t k = 1; k < blue.size(); ++k) {
        if (blue[k] == 0.0f) {
            EXPECT_EQ(blue[k - 1], 99.0f);
            wraps.push_back(k);
        } else {
            EXPECT_EQ(blue[k], blue[k - 1] + 0.5f) << k;
        }
    }
    ASSERT_GE(wraps.size(), 3u);
    EXPECT_EQ(wraps[1] - wraps[0], 199u);
    EXPECT_EQ(wraps[2] - wraps[1], 199u);
    EXPECT_EQ(blue[0], 6.0f);  // after the deal
}

// Green's charge pad moved below its start pad: one step forward wins.
TEST(lives_test, win_on_the_own_charge_pad_ends_without_a_count) {
    session t;
    Game& g = t.g;
    t.start(2, [](Game& game) {
        game.board_cells[19].tile1 = tile_floor;
        game.board_cells[20].tile1 = tile_p1_charge;
    });
    t.frame();
    t.program_first_card(prom_fwd1);
    g.died_flags[1] = 1;  // blue died before: no count may take its life
    int frames = 0;
    while (g.play_phase == phase_execute && frames++ < 200) t.frame();
    EXPECT_EQ(g.play_phase, phase_game_over);
    EXPECT_EQ(frames, 46);
    EXPECT_EQ(g.game_result, 1);
    EXPECT_EQ(g.died_flags[1], 1);
    // The winner's one life, charging on from this frame's panel; the loser
    // shows its lives.
    EXPECT_EQ(g.players[0].power, 1.5f);
    EXPECT_EQ(panels(g.players[0]), std::make_pair(2, 0));
    EXPECT_EQ(g.players[1].power, 6.0f);
    EXPECT_EQ(panels(g.players[1]), std::make_pair(2, 1));
    EXPECT_EQ(t.frame(), sounds{g.snd_grnwins.get()});
    EXPECT_EQ(g.died_flags[1], 1);
}

}  // namespace
}  // namespace zp
