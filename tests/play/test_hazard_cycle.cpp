// The board's hazard cycle: its length and phases, the pit doors, the
// rotators turning robots, the shock switch and the laser cannons.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "core/game.hpp"
#include "play/board.hpp"
#include "play/fx.hpp"
#include "play/robots.hpp"
#include "play/tiles.hpp"
#include "support/board_fixture.hpp"

namespace zp {
namespace {

class hazard_cycle_test : public test::board_fixture {
protected:
    // Calls until the cycle is done, counting the calls spent in each phase.
    std::array<int, 5> run_cycle() {
        std::array<int, 5> per_phase{};
        for (int n = 0; n < 1000 && g.board_run_done == 0; ++n) {
            ++per_phase[g.board_phase];
            board_tag::run_board(g);
        }
        return per_phase;
    }

    // What the turn controller does between cycles.
    void next_cycle() {
        g.board_phase = 0;
        g.board_phase_timer = 0;
        g.board_run_done = 0;
        g.hazard_turn = g.hazard_turn == 0 ? 1 : 0;
    }

    void calls(int n) {
        for (int k = 0; k < n; ++k) board_tag::run_board(g);
    }
};

TEST_F(hazard_cycle_test, every_cycle_takes244_calls_through_its_phases_in_order) {
    const std::array<int, 5> shock = {60, 45, 46, 1, 92};
    const std::array<int, 5> lasers = {60, 45, 1, 46, 92};
    EXPECT_EQ(run_cycle(), shock);
    EXPECT_EQ(g.board_phase, 4);
    EXPECT_EQ(g.door_steps, 0);
    calls(5);  // a finished cycle stands still
    EXPECT_EQ(g.board_phase_timer, 92);
    next_cycle();
    EXPECT_EQ(run_cycle(), lasers);
    next_cycle();
    EXPECT_EQ(run_cycle(), shock);
}

TEST_F(hazard_cycle_test, doors_step_every_ten_calls_and_end_each_cycle_the_other_way) {
    set_cell(2, 1, tile_door_closed);
    cell(2, 1).pdstp = 1;
    set_cell(7, 1, tile_door_open);
    cell(7, 1).pdstp = -1;
    calls(9);
    EXPECT_EQ(cell(2, 1).tile1, 7);
    calls(1);
    EXPECT_EQ(cell(2, 1).tile1, 8);
    EXPECT_EQ(cell(7, 1).tile1, 11);
    calls(40);
    EXPECT_EQ(cell(2, 1).tile1, 12);
    EXPECT_EQ(cell(7, 1).tile1, 7);
    calls(10);  // the sixth step changes nothing more and ends the phase
    EXPECT_EQ(cell(2, 1).tile1, 12);
    EXPECT_EQ(g.board_phase, 1);
    EXPECT_EQ(cell(2, 1).pdstp, -1);
    EXPECT_EQ(cell(7, 1).pdstp, 1);
    EXPECT_EQ(cell(4, 4).pdstp, 0);
    run_cycle();
    EXPECT_EQ(cell(2, 1).tile1, tile_door_open);
    next_cycle();
    run_cycle();
    EXPECT_EQ(cell(2, 1).tile1, tile_door_closed);
    EXPECT_EQ(cell(7, 1).tile1, tile_door_open);
    EXPECT_EQ(cell(4, 4).tile1, tile_floor);
}

TEST_F(hazard_cycle_test, robot_on_a_closed_door_falls_at_the_end_of_the_door_phase) {
    for (int on_door : {0, 1}) {
        SCOPED_TRACE(on_door == 0 ? "green on the door" : "blue on the door");
        g.board_phase = 0;
        g.board_phase_timer = 0;
        g.door_steps = 0;
        set_cell(2, 1, tile_door_closed);
        cell(2, 1).pdstp = 1;
        set_cell(7, 1, tile_door_closed);
        cell(7, 1).pdstp = 1;
        player_tag& faller = put_robot_in_cell(on_door, 2, 1, 0);
        player_tag& other = put_robot_in_cell(1 - on_door, 7, 1, 0);
        other.x += 0.5f;  // not exactly on the centre
        calls(59);
        EXPECT_EQ(faller.run_status, run_normal);
        calls(1);
        EXPECT_EQ(faller.run_status, run_falling);
        EXPECT_EQ(other.run_status, run_normal);
    }
}

struct rotator_case {
    int overlay;
    int robot;  // the one on the rotator; the other stands against it
    int rot, spin, rotator_rot;
    bool turned_hit;
};

TEST_F(hazard_cycle_test, rotators_turn_robots_and_a_left_turn_hides_them_from_the_shock) {
    // The robots stand against each other, so the shock switch's collision
    // call would destroy both, but a robot turned by a left rotator is
    // skipped. A rotator with no robot on it turns all the same.
    const rotator_case cases[] = {{tile_rotator_left, 0, -90, 1, -90, false},
                                  {tile_rotator_right, 0, 90, 0, 90, true},
                                  {tile_rotator_left, 1, -90, 1, -90, false},
                                  {tile_rotator_right, 1, 90, 0, 90, true}};
    for (const rotator_case& k : cases) {
        SCOPED_TRACE(testing::Message() << "overlay " << k.overlay << " robot " << k.robot);
        g.board_phase = 0;
        g.board_phase_timer = 0;
        g.board_run_done = 0;
        g.hazard_turn = 0;
        set_cell(3, 3, tile_floor, k.overlay);
        cell(3, 3).rotator_rot = 0;
        set_cell(6, 7, tile_floor, k.overlay);
        cell(6, 7).rotator_rot = 0;
        player_tag& turned = put_robot_in_cell(k.robot, 3, 3, 0);
        player_tag& other = put_robot_in_cell(1 - k.robot, 3, 3, 0);
        other.x += 30.0f;
        plain_state();
        calls(60 + 44);
        EXPECT_EQ(turned.rot, k.rot - (k.rot > 0 ? 2 : -2));
        calls(1);
        EXPECT_EQ(g.board_phase, 2);
        EXPECT_EQ(turned.rot, k.rot);
        EXPECT_EQ(turned.spin, k.spin);
        EXPECT_EQ(other.rot, 0);
        EXPECT_EQ(cell(3, 3).rotator_rot, k.rotator_rot);
        EXPECT_EQ(cell(6, 7).rotator_rot, k.rotator_rot);
        calls(1);
        EXPECT_EQ(turned.run_status, k.turned_hit ? run_destroyed : run_normal);
        EXPECT_EQ(other.run_status, run_destroyed);
    }
}

TEST_F(hazard_cycle_test, robot_arriving_late_on_a_rotator_turns_only_for_the_frames_left) {
    set_cell(3, 3, tile_floor, tile_rotator_right);
    player_tag& green = put_robot_in_cell(0, 3, 3, 0);
    green.x += 1.0f;  // whole test: off the centre
    calls(60 + 20);
    green.x -= 1.0f;
    calls(25);
    EXPECT_EQ(green.rot, 50);
}

struct shock_case {
    int shock_on_before;
    int shock_on_after;
    bool destroyed;
};

TEST_F(hazard_cycle_test, shock_switching_on_destroys_a_robot_in_a_beam_that_frame) {
    const shock_case cases[] = {{0, 1, true}, {1, 0, false}};
    for (const shock_case& k : cases) {
        SCOPED_TRACE(k.shock_on_before);
        g.board_phase = 0;
        g.board_phase_timer = 0;
        g.board_run_done = 0;
        g.hazard_turn = 0;
        g.shock_on = k.shock_on_before;
        set_cell(5, 5, tile_beam_h);
        player_tag& green = put_robot_in_cell(0, 5, 5, 90);
        plain_state();
        calls(105);
        EXPECT_EQ(green.run_status, run_normal);
        EXPECT_EQ(g.shock_on, k.shock_on_before);
        calls(1);
        EXPECT_EQ(g.shock_on, k.shock_on_after);
        EXPECT_EQ(green.run_status, k.destroyed ? run_destroyed : run_normal);
    }
}

// A robot that comes into a live beam after the switch (back on its start
// pad, say) is left alone by the rest of the shock phase.
TEST_F(hazard_cycle_test, shock_phase_tests_collisions_only_in_its_first_frame) {
    set_cell(5, 5, tile_beam_h);
    g.shock_on = 0;
    player_tag& green = put_robot_in_cell(0, 5, 2, 90);
    plain_state();
    calls(60 + 45 + 1);
    ASSERT_EQ(g.shock_on, 1);
    put_robot_in_cell(0, 5, 5, 90);
    calls(45);
    EXPECT_EQ(g.board_phase, 3);
    EXPECT_EQ(green.run_status, run_normal);
}

// One cannon on the board: its bolt comes in laser cycles only, and only a
// shock cycle touches the shock.
TEST_F(hazard_cycle_test, cannons_fire_only_in_laser_cycles_and_only_shock_cycles_switch_the_shock) {
    set_cell(4, 4, tile_laser_right);
    for (int turn : {0, 1}) {
        SCOPED_TRACE(turn == 0 ? "shock cycle" : "laser cycle");
        g.laser_list.clear();
        g.board_phase = 0;
        g.board_phase_timer = 0;
        g.board_run_done = 0;
        g.hazard_turn = turn;
        g.shock_on = 1;
        size_t most = 0;
        for (int n = 0; n < 1000 && g.board_run_done == 0; ++n) {
            board_tag::run_board(g);
            most = std::max(most, g.laser_list.size());
        }
        EXPECT_EQ(most, turn == 0 ? 0u : 1u);
        EXPECT_EQ(g.shock_on, turn == 0 ? 0 : 1);
    }
}

TEST_F(hazard_cycle_test, cannons_fire_once_in_cell_order_from_their_centres) {
    set_cell(2, 5, tile_laser_right);
    set_cell(5, 0, tile_laser_down);
    set_cell(4, 8, tile_laser_up);
    set_cell(7, 2, tile_laser_left);
    g.hazard_turn = 1;
    calls(60 + 45 + 1);  // doors, rotators, the shock phase's one idle call
    EXPECT_TRUE(g.laser_list.empty());
    calls(1);
    struct shot {
        float x, y;
        int rot;
    };
    std::vector<shot> fired;
    g.laser_list.walk([&](blaser_tag& b, size_t) { fired.push_back({b.x, b.y, b.rot}); });
    ASSERT_EQ(fired.size(), 4u);
    const int order[4][3] = {{5, 0, 180}, {7, 2, 270}, {2, 5, 90}, {4, 8, 0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(fired[k].x, static_cast<float>(cell_x(order[k][0])));
        EXPECT_EQ(fired[k].y, static_cast<float>(cell_y(order[k][1])));
        EXPECT_EQ(fired[k].rot, order[k][2]);
    }
    calls(45);
    EXPECT_EQ(g.laser_list.size(), 4u);
    EXPECT_EQ(g.board_phase, 4);
}

}  // namespace
}  // namespace zp
