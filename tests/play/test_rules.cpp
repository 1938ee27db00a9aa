// The board's rules on one robot: holes only at exact centres, rides,
// the board's bounds, solid cells and live beams, pads, the win, and the
// robots skipped while turning or out of play.
#include <gtest/gtest.h>

#include "core/game.hpp"
#include "play/board.hpp"
#include "play/robots.hpp"
#include "play/rules.hpp"
#include "play/tiles.hpp"
#include "support/board_fixture.hpp"

namespace zp {
namespace {

using rules_test = test::board_fixture;

struct tile_case {
    int tile1;
    int tile2;
    bool expected;
};

// A hole compares the exact position: the centre of row 4 is at y 217, and a robot at 217.5 or
// 217.99 stays up although both truncate to 217. Pads do truncate, so the two checks cannot share
// one comparison.
TEST_F(rules_test, robot_falls_only_standing_exactly_on_a_hole_centre) {
    const tile_case cases[] = {
        {tile_void, 0, true},  {tile_pit, 0, true},   {tile_door_open, 0, true},
        {59, 0, true},         {66, 0, true},         {107, 0, true},
        {110, 0, true},        {tile_door_closed, 0, false}, {11, 0, false},
        {tile_pit_filled, 0, false}, {tile_debris, 0, false}, {tile_floor, 0, false}};
    const float offsets[] = {0.0f, 0.5f, -0.25f, 0.99f};
    for (const tile_case& k : cases) {
        for (float off : offsets) {
            SCOPED_TRACE(testing::Message() << "tile " << k.tile1 << " offset " << off);
            set_cell(4, 4, k.tile1, k.tile2);
            player_tag& p = put_robot_in_cell(0, 4, 4, 0);
            p.y += off;
            p.prdone = 1;
            check_pit(g, 0);
            const bool falls = k.expected && off == 0.0f;
            EXPECT_EQ(p.run_status, falls ? run_falling : run_normal);
            if (falls) {
                EXPECT_EQ(p.fx_timer, 1.0f);
                EXPECT_EQ(p.prdone, 0);
            }
        }
    }
}

// The hole leaves these three states alone even on the exact centre, so it neither cuts a ride
// short nor makes a destroyed robot fall.
TEST_F(rules_test, robot_in_another_motion_state_does_not_fall) {
    set_cell(4, 4, tile_pit);
    for (int state : {run_rolling, run_sliding, run_destroyed}) {
        player_tag& p = put_robot_in_cell(0, 4, 4, 0);
        p.run_status = state;
        check_pit(g, 0);
        EXPECT_EQ(p.run_status, state);
    }
}

// Centres are 46 pixels apart: 46 frames of prom_fwd1 bring the robot from x 205 to the rollers at
// 251, and 23 more carry it to the pit at 297. In that last frame it is still run_rolling, which
// check_pit passes over, so the fall takes one frame more.
TEST_F(rules_test, robot_carried_onto_a_pit_falls_only_after_the_ride) {
    set_cell(3, 4, tile_rollers);
    set_cell(4, 4, tile_pit);
    player_tag& p = put_robot_in_cell(0, 2, 4, 90);
    program(0, {prom_fwd1});
    run_frames(46 + 23);
    EXPECT_EQ(p.x, static_cast<float>(cell_x(4)));
    EXPECT_EQ(p.run_status, run_rolling);
    run_frames(1);
    EXPECT_EQ(p.run_status, run_falling);
}

// Each check returns 1 when it takes the robot and 0 when it does not. Both start here from the
// other ride's state, which shows that, unlike a hole, they do not ask for run_normal.
TEST_F(rules_test, rollers_and_sliders_set_the_ride_in_any_state_exactly_on_their_centre) {
    set_cell(2, 2, tile_rollers);
    player_tag& p = put_robot_in_cell(0, 2, 2, 0);
    p.run_status = run_sliding;
    p.fx_timer = 30.0f;
    EXPECT_EQ(check_rollers(g, 0), 1);
    EXPECT_EQ(p.run_status, run_rolling);
    EXPECT_EQ(p.fx_timer, 0.0f);
    p.x += 0.5f;
    EXPECT_EQ(check_rollers(g, 0), 0);

    const int dirs[] = {0, 90, 180, 270};
    for (int k = 0; k < 4; ++k) {
        // The sum relies on the four slider tiles being numbered in a row as up, right, down,
        // left: tile_slider_up + 2 must give sdir 180.
        set_cell(5, 5, tile_slider_up + k);
        player_tag& q = put_robot_in_cell(0, 5, 5, 0);
        q.run_status = run_rolling;
        EXPECT_EQ(check_sliders(g, 0), 1);
        EXPECT_EQ(q.run_status, run_sliding);
        EXPECT_EQ(q.sdir, dirs[k]);
    }
}

struct bounds_case {
    float x, y;
    bool hit;
};

// The outer centres are x 113 and 527, y 33 and 447. The results fit a position cut to whole
// pixels: 111.9 becomes 111 and is out, 528.9 becomes 528 and is still in, and 529.0 is out.
TEST_F(rules_test, bounds_reach_one_pixel_beyond_the_outer_centres) {
    const bounds_case cases[] = {
        {112.0f, 240.0f, false}, {111.9f, 240.0f, true},  {528.9f, 240.0f, false},
        {529.0f, 240.0f, true},  {300.0f, 32.0f, false},  {300.0f, 31.99f, true},
        {300.0f, 448.5f, false}, {300.0f, 449.0f, true}};
    for (const bounds_case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x << "," << k.y);
        player_tag& p = put_robot_in_cell(0, 4, 4, 0);
        p.x = k.x;
        p.y = k.y;
        check_collisions(g, 0);
        EXPECT_EQ(p.run_status, k.hit ? run_destroyed : run_normal);
    }
}

// Solid tiles hit even with shock_on at 0, tile_beam_v and 54 only while it is 1, and the harmless
// ones not even then. The second layer counts too: a crate over floor is solid, a rotator is not.
TEST_F(rules_test, solid_cells_and_live_beams_destroy_a_robot_that_touches_them) {
    struct shock_case {
        int tile1, tile2, shock_on;
        bool hit;
    };
    const shock_case cases[] = {
        {tile_wall, 0, 0, true},        {tile_floor, tile_crate, 0, true},
        {tile_laser_up, 0, 0, true},    {tile_laser_left, 0, 0, true},
        {tile_shock_down, 0, 0, true},  {46, 0, 0, true},
        {tile_shock_up_play, 0, 1, true}, {tile_beam_v, 0, 0, false},
        {tile_beam_v, 0, 1, true},      {54, 0, 1, true},
        {54, 0, 0, false},              {tile_door_closed, 0, 1, false},
        {tile_floor, tile_rotator_left, 1, false}, {tile_debris, 0, 1, false},
        {tile_rollers, 0, 1, false},    {tile_slider_up, 0, 1, false}};
    for (const shock_case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.tile1 << "/" << k.tile2 << " shock " << k.shock_on);
        set_cell(5, 4, k.tile1, k.tile2);
        g.shock_on = k.shock_on;
        // Robot in the next cell, 10 px into the hazard's cell.
        player_tag& p = put_robot_in_cell(0, 4, 4, 90);
        p.x += 33.0f;
        p.prdone = 1;
        // check_collisions compares shapes in the drawing state it finds, so a test that calls it
        // directly has to set the robot's rotation first.
        plain_state(90.0f);
        check_collisions(g, 0);
        EXPECT_EQ(p.run_status, k.hit ? run_destroyed : run_normal);
        EXPECT_EQ(p.prdone, k.hit ? 0 : 1);
    }
}

// A shape reaching out of its own cell in one of the headings would meet the ring of walls. The
// other robot is parked far off because touching it would count as a hit too.
TEST_F(rules_test, robot_on_a_cell_centre_touches_nothing_around_in_any_heading) {
    for (int c = 3; c <= 5; ++c) {
        for (int r = 3; r <= 5; ++r) set_cell(c, r, tile_wall);
    }
    set_cell(4, 4, tile_floor);
    for (int rot : {0, 90, 180, 270}) {
        for (int i : {0, 1}) {
            player_tag& p = put_robot_in_cell(i, 4, 4, rot);
            put_robot_in_cell(1 - i, 0, 9, 0);
            plain_state(static_cast<float>(rot));
            check_collisions(g, i);
            EXPECT_EQ(p.run_status, run_normal) << "robot " << i << " heading " << rot;
        }
    }
}

struct pad_case {
    int robot;
    int pad;
    bool hit;
};

TEST_F(rules_test, opponents_pads_destroy_by_the_whole_test) {
    const pad_case cases[] = {{0, tile_p2_start, true}, {0, tile_p2_charge, true},
                              {0, tile_p1_start, false}, {1, tile_p1_start, true},
                              {1, tile_p1_charge, true}, {1, tile_p2_start, false}};
    for (const pad_case& k : cases) {
        SCOPED_TRACE(testing::Message() << "robot " << k.robot << " pad " << k.pad);
        set_cell(4, 4, k.pad);
        put_robot_in_cell(1 - k.robot, k.robot == 0 ? 9 : 0, 9, 0);
        player_tag& p = put_robot_in_cell(k.robot, 4, 4, 0);
        p.x += 0.75f;  // truncates to the centre
        check_collisions(g, k.robot);
        EXPECT_EQ(p.run_status, k.hit ? run_destroyed : run_normal);
        // The first check may have destroyed the robot, so its state is set back before the
        // second, where x 298.75 truncates to 298 and misses the centre at 297.
        p.run_status = run_normal;
        p.x += 1.0f;  // a pixel off: pads go by position, not by shape
        check_collisions(g, k.robot);
        EXPECT_EQ(p.run_status, run_normal);
    }
}

// The result is the winner's index plus one. Both robots get tstatus 2, and bstatus tells them
// apart: 0 for the winner, 1 for the loser, whose power stays as it was.
TEST_F(rules_test, win_on_the_own_charge_pad_ends_the_game_in_two_versus) {
    set_cell(9, 1, tile_p1_charge);
    player_tag& green = put_robot_in_cell(0, 9, 1, 90);
    g.players[1].power = 4.0f;
    check_collisions(g, 0);
    EXPECT_EQ(g.game_result, 1);
    EXPECT_EQ(g.play_phase, phase_game_over);
    EXPECT_EQ(green.power, 1.0f);
    EXPECT_EQ(green.run_status, run_normal);
    EXPECT_EQ(green.tstatus, 2);
    EXPECT_EQ(green.bstatus, 0);
    EXPECT_EQ(g.players[1].tstatus, 2);
    EXPECT_EQ(g.players[1].bstatus, 1);
    EXPECT_EQ(g.players[1].power, 4.0f);
}

// The 4s differ from what a win writes in two versus, so finding them unchanged shows that the
// idle player's panels were left out.
TEST_F(rules_test, win_in_a_one_player_game_sets_only_the_winners_panels) {
    g.player_mode = 1;
    set_cell(0, 8, tile_p2_charge);
    g.players[0].disable = 1;
    g.players[0].tstatus = 4;
    g.players[0].bstatus = 4;
    put_robot_in_cell(1, 0, 8, 270);
    check_collisions(g, 1);
    EXPECT_EQ(g.game_result, 2);
    EXPECT_EQ(g.players[1].bstatus, 0);
    EXPECT_EQ(g.players[0].tstatus, 4);
    EXPECT_EQ(g.players[0].bstatus, 4);
}

// Spin and disable are tried one at a time, and each alone has to switch off both outcomes: the
// win on the pad's centre, then the hit at x 330.
TEST_F(rules_test, turning_or_out_of_play_robot_is_neither_hit_nor_wins) {
    set_cell(4, 4, tile_p1_charge);
    set_cell(5, 4, tile_wall);
    for (int which : {0, 1}) {
        player_tag& p = put_robot_in_cell(0, 4, 4, 0);
        if (which == 0) p.spin = 1; else p.disable = 1;
        check_collisions(g, 0);
        EXPECT_EQ(g.play_phase, 0);
        p.x += 33.0f;  // deep into the wall
        check_collisions(g, 0);
        EXPECT_EQ(p.run_status, run_normal);
    }
}

// At 20 pixels apart the robots overlap. The win does not spare the green robot that contact, so
// code reading the result cannot assume that the winner is still in one piece.
TEST_F(rules_test, win_and_hit_in_one_call) {
    set_cell(4, 4, tile_p1_charge);
    player_tag& green = put_robot_in_cell(0, 4, 4, 0);
    player_tag& blue = put_robot_in_cell(1, 4, 4, 0);
    blue.x += 20.0f;
    check_collisions(g, 0);
    EXPECT_EQ(g.play_phase, phase_game_over);
    EXPECT_EQ(g.game_result, 1);
    EXPECT_EQ(green.run_status, run_destroyed);
    EXPECT_EQ(blue.run_status, run_normal);  // each call hits only its own robot
}

TEST_F(rules_test, robots_touch_each_other_only_in_two_versus) {
    for (int mode : {0, 1, 2}) {
        g.player_mode = mode;
        player_tag& green = put_robot_in_cell(0, 4, 4, 0);
        put_robot_in_cell(1, 4, 4, 0).x += 20.0f;
        check_collisions(g, 0);
        EXPECT_EQ(green.run_status, mode == 2 ? run_destroyed : run_normal) << mode;
    }
}

// Cells are walked by index, 10 * r + c. The wall at (3, 4) is 43 and is met before the pad at 44,
// without cancelling the win; the one at (5, 4) is 45 and is no longer reached.
TEST_F(rules_test, win_ends_the_cell_walk) {
    // Scaled up, the robot on its pad reaches into the cells beside it.
    set_cell(4, 4, tile_p1_charge);
    for (int wall_c : {3, 5}) {
        SCOPED_TRACE(wall_c);
        set_cell(3, 4, wall_c == 3 ? tile_wall : tile_floor);
        set_cell(5, 4, wall_c == 5 ? tile_wall : tile_floor);
        g.play_phase = 0;
        player_tag& p = put_robot_in_cell(0, 4, 4, 0);
        // At scale 1.6 a 46 pixel frame reaches 36.8 pixels from its centre instead of 23, so the
        // robot overlaps a neighbouring cell without leaving the pad's centre.
        plain_state(0.0f, 1.6f);
        check_collisions(g, 0);
        EXPECT_EQ(g.play_phase, phase_game_over);
        // A wall before the pad in cell order still counts; one after does not.
        EXPECT_EQ(p.run_status, wall_c == 3 ? run_destroyed : run_normal);
    }
}

// The ride is set first and the collision then replaces it. In the other order the rollers, which
// do not ask for run_normal, could set a destroyed robot riding. The scale lets the robot keep the
// exact centre the rollers need and still reach the wall.
TEST_F(rules_test, hazards_run_in_order_so_a_collision_overrides_a_ride) {
    set_cell(4, 4, tile_rollers);
    set_cell(5, 4, tile_wall);
    player_tag& p = put_robot_in_cell(0, 4, 4, 0);
    plain_state(0.0f, 1.6f);
    check_hazards(g, 0);
    EXPECT_EQ(p.run_status, run_destroyed);
}

}  // namespace
}  // namespace zp
