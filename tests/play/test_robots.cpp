// Robots: game start, dealing, the card step, the motion states with their
// timings, treads and the joystick pointer, frame by frame.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "play/fx.hpp"
#include "play/robots.hpp"
#include "play/tiles.hpp"
#include "shell/game.hpp"
#include "test_rules_fixture.hpp"

namespace zp {
namespace {

using RobotsTest = board_fixture;

struct fwd3_case {
    int rot;
    int c0, r0, c1, r1;
};

TEST_F(RobotsTest, ForwardThreeTakes138FramesAndEndsExactlyOnACentre) {
    const fwd3_case cases[] = {
        {0, 4, 6, 4, 3}, {90, 2, 4, 5, 4}, {180, 4, 2, 4, 5}, {270, 6, 4, 3, 4}};
    for (const fwd3_case& k : cases) {
        SCOPED_TRACE(k.rot);
        player_tag& p = place(0, k.c0, k.r0, k.rot);
        program(0, {prom_fwd3, prom_wait1});
        run_frames(137);
        EXPECT_EQ(p.pr_ctr, 0);
        EXPECT_EQ(std::fabs(p.x - cell_x(k.c0)) + std::fabs(p.y - cell_y(k.r0)), 137.0f);
        run_frames(1);
        EXPECT_EQ(p.pr_ctr, 1);
        EXPECT_EQ(p.x, static_cast<float>(cell_x(k.c1)));
        EXPECT_EQ(p.y, static_cast<float>(cell_y(k.r1)));
        run_frames(1);  // the next card starts in frame 139 and does not move
        EXPECT_EQ(p.pr_ctr, 1);
        EXPECT_EQ(p.pr_tmr, 1);
        EXPECT_EQ(p.x, static_cast<float>(cell_x(k.c1)));
        EXPECT_EQ(p.y, static_cast<float>(cell_y(k.r1)));
    }
}

TEST_F(RobotsTest, UTurnFrom270EndsAt450AndThenDrivesRight) {
    player_tag& p = place(0, 3, 4, 270);
    program(0, {prom_uturn, prom_fwd1});
    run_frames(89);
    EXPECT_EQ(p.rot, 448);
    EXPECT_EQ(p.pr_ctr, 0);
    run_frames(1);
    EXPECT_EQ(p.rot, 450);
    EXPECT_EQ(p.spin, 1);
    EXPECT_EQ(p.pr_ctr, 1);
    run_frames(46);
    EXPECT_EQ(p.spin, 0);
    EXPECT_EQ(p.x, static_cast<float>(cell_x(4)));
    EXPECT_EQ(p.y, static_cast<float>(cell_y(4)));
}

TEST_F(RobotsTest, ProgramWithoutMarksIsDoneInTheEleventhFrame) {
    player_tag& p = place(0, 3, 4, 90);
    program(0, {});
    for (int& c : p.prom) c = prom_fwd1;  // dealt, none marked
    const int treads = p.fr_tmr;
    run_frames(10);
    EXPECT_EQ(p.pr_ctr, 10);
    EXPECT_EQ(p.prdone, 0);
    EXPECT_EQ(p.fr_tmr, treads);
    EXPECT_EQ(p.x, static_cast<float>(cell_x(3)));
    run_frames(1);
    EXPECT_EQ(p.prdone, 1);
}

TEST_F(RobotsTest, FireCardMakesOneShotInItsFirstFrameAndLasts46) {
    player_tag& p = place(0, 3, 4, 90);
    program(0, {prom_fire, prom_wait1});
    run_frames(1);
    ASSERT_EQ(g.shot_list.size(), 1u);
    const btshot_tag shot = g.shot_list.at(0);
    EXPECT_EQ(shot.x, p.x);
    EXPECT_EQ(shot.y, p.y);
    EXPECT_EQ(shot.rot, 90);
    EXPECT_EQ(shot.frame, frame_shot_green);
    run_frames(44);
    EXPECT_EQ(p.pr_ctr, 0);
    run_frames(1);
    EXPECT_EQ(p.pr_ctr, 1);
    EXPECT_EQ(g.shot_list.size(), 1u);
}

TEST_F(RobotsTest, SecondShieldCardSetsRatherThanAdds) {
    player_tag& p = place(0, 3, 4, 90);
    p.shield = 1;
    program(0, {prom_shield, prom_shield});
    run_frames(1);
    EXPECT_EQ(p.shield, 3);
    run_frames(91);
    EXPECT_EQ(p.pr_ctr, 2);
    EXPECT_EQ(p.shield, 3);
}

TEST_F(RobotsTest, FallLasts51FramesAndEndsOnTheStartPad) {
    set_cell(3, 4, tile_pit);
    player_tag& p = place(0, 2, 4, 90);
    p.sx = cell_x(0);
    p.sy = cell_y(1);
    p.srot = 180;
    p.shield = 2;
    program(0, {prom_fwd1, prom_fwd1});
    run_frames(46);
    ASSERT_EQ(p.run_status, run_falling);
    EXPECT_EQ(p.fx_timer, 1.0f);
    run_frames(1);
    EXPECT_EQ(p.shield, 0);
    run_frames(49);  // frame 96: the 50th step leaves a small remainder
    EXPECT_EQ(p.run_status, run_falling);
    EXPECT_GT(p.fx_timer, 0.0f);
    EXPECT_EQ(g.died_flags[0], 0);
    run_frames(1);
    EXPECT_EQ(p.run_status, run_normal);
    EXPECT_EQ(p.prdone, 1);
    EXPECT_EQ(p.pr_ctr, 10);
    EXPECT_EQ(g.died_flags[0], 1);
    EXPECT_EQ(p.x, static_cast<float>(cell_x(0)));
    EXPECT_EQ(p.y, static_cast<float>(cell_y(1)));
    EXPECT_EQ(p.rot, 180);
}

TEST_F(RobotsTest, DestroyedStateExplodesOnceAndReturnsAfter92Frames) {
    set_cell(3, 4, tile_wall);
    player_tag& p = place(0, 2, 4, 90);
    p.sx = cell_x(0);
    p.sy = cell_y(1);
    p.srot = 180;
    p.shield = 3;
    program(0, {prom_fwd1, prom_fwd1});
    int frames = 0;
    while (p.run_status != run_destroyed && frames < 46) {
        run_frames(1);
        ++frames;
    }
    ASSERT_EQ(p.run_status, run_destroyed);
    // The wall's frame stops it well before the wall cell, let alone its centre.
    EXPECT_LE(frames, 10);
    EXPECT_LT(p.x, static_cast<float>(cell_x(3) - 23));
    const int at_x = static_cast<int>(p.x);
    const int at_y = static_cast<int>(p.y);
    EXPECT_EQ(g.died_flags[0], 0);

    run_frames(1);  // first destroyed frame
    EXPECT_EQ(g.died_flags[0], 1);
    EXPECT_EQ(p.shield, 0);
    EXPECT_EQ(p.x, static_cast<float>(cell_x(0)));
    ASSERT_EQ(g.explosion_list.size(), 1u);
    EXPECT_EQ(g.explosion_list.at(0).x, static_cast<float>(at_x));
    EXPECT_EQ(g.explosion_list.at(0).y, static_cast<float>(at_y));

    g.died_flags[0] = 0;
    run_frames(90);
    EXPECT_EQ(p.run_status, run_destroyed);
    EXPECT_EQ(g.died_flags[0], 0);
    run_frames(1);  // 92nd frame: back in play, its program over
    EXPECT_EQ(p.run_status, run_normal);
    EXPECT_EQ(p.pr_ctr, 10);
    EXPECT_EQ(p.rot, 180);
    EXPECT_EQ(p.y, static_cast<float>(cell_y(1)));
}

TEST_F(RobotsTest, RollersChainWithoutAStillFrameAndPauseOnceAtTheEnd) {
    set_cell(3, 4, tile_rollers);
    set_cell(4, 4, tile_rollers);
    player_tag& p = place(0, 2, 4, 90);
    program(0, {prom_fwd1, prom_fwd1});
    run_frames(46);
    ASSERT_EQ(p.run_status, run_rolling);
    EXPECT_EQ(p.x, static_cast<float>(cell_x(3)));
    for (int f = 47; f <= 92; ++f) {
        const float before = p.x;
        run_frames(1);
        ASSERT_EQ(p.x, before + 2.0f) << "frame " << f;
    }
    EXPECT_EQ(p.x, static_cast<float>(cell_x(5)));
    run_frames(1);  // the ride ends: one frame without movement
    EXPECT_EQ(p.x, static_cast<float>(cell_x(5)));
    EXPECT_EQ(p.run_status, run_normal);
    run_frames(1);
    EXPECT_EQ(p.x, static_cast<float>(cell_x(5)) + 1.0f);
}

TEST_F(RobotsTest, RideHoldsTheInterruptedCardUntilItEnds) {
    set_cell(3, 4, tile_rollers);
    player_tag& p = place(0, 2, 4, 90);
    program(0, {prom_fwd2});
    run_frames(46);
    ASSERT_EQ(p.run_status, run_rolling);
    EXPECT_EQ(p.pr_tmr, 46);
    run_frames(24);  // 23 steps, then the still frame
    EXPECT_EQ(p.pr_tmr, 46);
    EXPECT_EQ(p.x, static_cast<float>(cell_x(4)));
    run_frames(45);
    EXPECT_EQ(p.pr_ctr, 0);
    run_frames(1);
    EXPECT_EQ(p.pr_ctr, 1);
    EXPECT_EQ(p.x, static_cast<float>(cell_x(5)));
}

TEST_F(RobotsTest, BackwardCardRidesRollersBackwards) {
    set_cell(3, 4, tile_rollers);
    player_tag& p = place(0, 4, 4, 90);
    program(0, {prom_back1});
    run_frames(46);
    ASSERT_EQ(p.run_status, run_rolling);
    run_frames(23);
    EXPECT_EQ(p.x, static_cast<float>(cell_x(2)));
}

TEST_F(RobotsTest, RollersHandOverToASliderAtOnce) {
    set_cell(3, 4, tile_rollers);
    set_cell(4, 4, tile_slider_down);
    player_tag& p = place(0, 2, 4, 90);
    program(0, {prom_fwd1});
    run_frames(46 + 23);
    ASSERT_EQ(p.run_status, run_sliding);
    EXPECT_EQ(p.sdir, 180);
    run_frames(1);
    EXPECT_EQ(p.x, static_cast<float>(cell_x(4)));
    EXPECT_EQ(p.y, static_cast<float>(cell_y(4)) + 2.0f);
    run_frames(22);
    EXPECT_EQ(p.y, static_cast<float>(cell_y(5)));
}

// Lengths of the runs of equal values, without the first (partial) run.
std::vector<std::pair<int, int>> runs_of(const std::vector<int>& v) {
    std::vector<std::pair<int, int>> runs;
    size_t k = 0;
    while (k < v.size() && v[k] == v[0]) ++k;
    while (k < v.size()) {
        size_t e = k;
        while (e < v.size() && v[e] == v[k]) ++e;
        if (e < v.size()) runs.push_back({v[k], static_cast<int>(e - k)});
        k = e;
    }
    return runs;
}

TEST_F(RobotsTest, IdleTreadsShowTheFirstFrame34AndTheSecond33) {
    player_tag& p = g.players[0];
    std::vector<int> seen;
    for (int f = 0; f < 300; ++f) {
        player_tag::update_all(g, 0);
        seen.push_back(p.fr_ctr);
    }
    const auto runs = runs_of(seen);
    ASSERT_GE(runs.size(), 3u);
    for (const auto& [value, length] : runs) EXPECT_EQ(length, value == 0 ? 34 : 33);
}

TEST_F(RobotsTest, CardTreadsChangeEveryFiveFramesEvenWhileWaiting) {
    player_tag& p = place(0, 3, 4, 90);
    p.fr_tmr = 0;
    program(0, {prom_wait2});
    std::vector<int> seen;
    for (int f = 0; f < 40; ++f) {
        run_frames(1);
        seen.push_back(p.fr_ctr);
    }
    for (const auto& [value, length] : runs_of(seen)) EXPECT_EQ(length, 5);
    EXPECT_NE(seen[3], seen[4]);  // the first change comes in frame 5
}

TEST_F(RobotsTest, RobotOutOfPlayPassesItsCardsButItsShieldDoesNotAnimate) {
    g.player_mode = 0;
    player_tag& blue = place(1, 9, 9, 0);
    blue.disable = 1;
    blue.shield = 3;
    blue.shield_ctr = 1;
    program(1, {});
    run_frames(11);
    EXPECT_EQ(blue.prdone, 1);
    EXPECT_EQ(blue.shield_ctr, 1);
}

// ---- dealing ---------------------------------------------------------------

TEST_F(RobotsTest, DealingFollowsTheTableOfChances) {
    // Chances out of 99 by card kind 1..12.
    const std::array<int, 13> per99 = {0, 3, 9, 18, 10, 5, 6, 18, 18, 4, 2, 4, 2};
    std::array<int, 13> count{};
    pf.rng().seed(20260);
    const int deals = 20000;
    for (int d = 0; d < deals; ++d) {
        player_tag::get_proms(g, 0);
        for (int c : g.players[0].prom) {
            ASSERT_GE(c, 1);
            ASSERT_LE(c, 12);
            ++count[c];
        }
    }
    const double n = deals * 10.0;
    for (int k = 1; k <= 12; ++k) {
        const double p = per99[k] / 99.0;
        const double sigma = std::sqrt(n * p * (1.0 - p));
        EXPECT_NEAR(count[k], n * p, 5.0 * sigma) << "kind " << k;
    }
}

TEST_F(RobotsTest, GreensTenDrawsComeBeforeBlues) {
    pf.rng().seed(77);
    player_tag::get_proms(g, 0);
    player_tag::get_proms(g, 1);
    const player_tag green = g.players[0];
    const player_tag blue = g.players[1];

    pf.rng().seed(77);
    player_tag::get_proms(g, 1);  // blue alone now takes green's draws
    for (int k = 0; k < 10; ++k) EXPECT_EQ(g.players[1].prom[k], green.prom[k]);
    player_tag::get_proms(g, 0);  // and green the ten after them
    for (int k = 0; k < 10; ++k) EXPECT_EQ(g.players[0].prom[k], blue.prom[k]);
}

TEST_F(RobotsTest, DealingLeavesTheMarksAlone) {
    g.players[0].promset[4] = 1;
    player_tag::get_proms(g, 0);
    EXPECT_EQ(g.players[0].promset[4], 1);
}

// ---- game start, panels, joystick --------------------------------------------

struct mode_case {
    int mode;
    int turn_player, green_disable, blue_disable;
};

TEST_F(RobotsTest, NewGameSetsWhoPlaysByPlayerMode) {
    const mode_case cases[] = {{0, 0, 0, 1}, {1, 1, 1, 0}, {2, 0, 0, 0}, {7, 5, 5, 5}};
    for (const mode_case& k : cases) {
        SCOPED_TRACE(k.mode);
        g.player_mode = k.mode;
        g.turn_player = 5;
        g.players[0].disable = 5;
        g.players[1].disable = 5;
        player_tag::new_game(g);
        EXPECT_EQ(g.turn_player, k.turn_player);
        EXPECT_EQ(g.players[0].disable, k.green_disable);
        EXPECT_EQ(g.players[1].disable, k.blue_disable);
    }
}

TEST_F(RobotsTest, NewGameClearsTheCycleLivesAndListsWhateverCameBefore) {
    g.door_steps = 3;
    g.shock_on = 0;
    g.board_phase_timer = 17;
    g.hazard_turn = 1;
    g.board_phase = 4;
    g.board_run_done = 1;
    g.died_flags[0] = g.died_flags[1] = 1;
    g.game_state = state_menu;
    g.play_phase = phase_game_over;
    for (player_tag& p : g.players) {
        p.power = 0.0f;
        p.shield = 2;
        p.pr_ctr = 7;
        p.pr_tmr = 3;
        p.prdone = 1;
        p.tstatus = 4;
        p.bstatus = 4;
        p.spin = 1;
    }
    add_block(3, 3);
    btshot_tag::shoot(g, 200.0f, 200.0f, 1, 0);
    player_tag::new_game(g);

    EXPECT_EQ(g.door_steps, 0);
    EXPECT_EQ(g.shock_on, 1);
    EXPECT_EQ(g.board_phase_timer, 0);
    EXPECT_EQ(g.hazard_turn, 0);
    EXPECT_EQ(g.board_phase, 0);
    EXPECT_EQ(g.board_run_done, 0);
    EXPECT_EQ(g.died_flags[0] + g.died_flags[1], 0);
    EXPECT_EQ(g.game_state, state_game);
    EXPECT_EQ(g.play_phase, phase_deal);
    for (const player_tag& p : g.players) {
        EXPECT_EQ(p.power, 5.0f);
        EXPECT_EQ(p.shield, 0);
        EXPECT_EQ(p.pr_ctr + p.pr_tmr + p.prdone, 0);
        EXPECT_EQ(p.tstatus, 2);
        EXPECT_EQ(p.bstatus, 0);
        EXPECT_EQ(p.spin, 1);  // left as it was
    }
    EXPECT_TRUE(g.block_list.empty());
    EXPECT_TRUE(g.shot_list.empty());
}

TEST_F(RobotsTest, CreateAllNumbersTheRobotsAndIdlesThem) {
    g.players[1].rot = 90;
    player_tag::create_all(g);
    EXPECT_EQ(g.players[0].bot_id, 1);
    EXPECT_EQ(g.players[1].bot_id, 2);
    EXPECT_EQ(g.players[1].rot, 0);
    EXPECT_EQ(g.players[0].bs_tmr, 0);
    EXPECT_EQ(g.players[1].ts_tmr, 40);
    EXPECT_EQ(g.players[1].tstatus, 2);
}

struct stick_case {
    float jx, jy;
    int dx, dy;
};

TEST_F(RobotsTest, OnlyAFullyDeflectedStickMovesThePointer) {
    const stick_case cases[] = {
        {0.99f, 0.0f, 0, 0}, {-1.0f, 1.0f, -4, 4}, {1.0f, -1.0f, 4, -4},
        {0.0f, 0.0f, 0, 0},  {1.0f, 0.5f, 4, 0},   {-0.5f, -1.0f, 0, -4}};
    for (const stick_case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.jx << "," << k.jy);
        pf.inject_mouse_move(300, 200);
        pf.inject_joy_axes(k.jx, k.jy);
        player_tag::get_gpinputs(g);
        EXPECT_EQ(pf.mouse_x(), 300 + k.dx);
        EXPECT_EQ(pf.mouse_y(), 200 + k.dy);
    }
}

}  // namespace
}  // namespace zp
