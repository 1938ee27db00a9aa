// Robots: game start, dealing, the card step, the motion states with their
// timings, treads and the joystick pointer, frame by frame.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/game.hpp"
#include "play/board.hpp"
#include "play/fx.hpp"
#include "play/robots.hpp"
#include "play/tiles.hpp"
#include "shell/media.hpp"
#include "support/board_fixture.hpp"
#include "support/test_game.hpp"

namespace zp {
namespace {

// Steps robots frame by frame through cards, rides, falls and destruction, and pins the exact
// frame in which each state changes. A test places a robot with put_robot_in_cell, gives it cards
// through program and advances with run_frames, usually stopping one frame before a change and
// then running that last frame alone. Driving covers 1 pixel a frame and riding 2, so a cell of 46
// pixels takes 46 or 23 frames, and most frame counts follow from this. Later tests read drawn
// pixels back, check the dealing against a seeded generator, and check what a new game resets.
class robots_test : public test::board_fixture {
protected:
    // Green at (2, 4) with its shield up, driving right into (3, 4) on two
    // one-cell cards; its start pad is elsewhere, (0, 1) facing down.
    player_tag& drive_into(int tile, int shield) {
        set_cell(3, 4, tile);
        player_tag& p = put_robot_in_cell(0, 2, 4, 90);
        // The start pad differs from the drive in column, row and heading, so a return to it shows
        // in x, y and rot.
        p.sx = cell_x(0);
        p.sy = cell_y(1);
        p.srot = 180;
        p.shield = shield;
        // The second card is still unplayed when the robot is lost, so a pr_ctr of 10 afterwards
        // proves that the rest of the program was dropped.
        program(0, {prom_fwd1, prom_fwd1});
        return p;
    }
};

struct move_case {
    int kind, frames, rot;
    int c0, r0, c1, r1;
};

TEST_F(robots_test, moves_take_their_frames_and_end_exactly_on_a_centre) {
    // Frames are 46 for each cell, so three cells take 138. Heading 0 goes to lower rows and 180
    // to higher ones; the back cards go the opposite way without changing the heading.
    const move_case cases[] = {
        {prom_fwd3, 138, 0, 4, 6, 4, 3},   {prom_fwd3, 138, 90, 2, 4, 5, 4},
        {prom_fwd3, 138, 180, 4, 2, 4, 5}, {prom_fwd3, 138, 270, 6, 4, 3, 4},
        {prom_fwd2, 92, 90, 2, 4, 4, 4},   {prom_fwd1, 46, 180, 4, 2, 4, 3},
        {prom_back1, 46, 0, 4, 4, 4, 5},   {prom_back2, 92, 90, 5, 4, 3, 4},
        {prom_back2, 92, 180, 4, 6, 4, 4}};
    for (const move_case& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << " heading " << k.rot);
        player_tag& p = put_robot_in_cell(0, k.c0, k.r0, k.rot);
        // The waiting card behind the move makes any extra step after the centre visible, since it
        // adds no movement of its own.
        program(0, {k.kind, prom_wait1});
        run_frames(k.frames - 1);
        EXPECT_EQ(p.pr_ctr, 0);
        // After all frames but one, the distance equals the number of frames run: 137 pixels for a
        // card of 138 frames, and the last frame brings the robot exactly onto the centre.
        EXPECT_EQ(std::fabs(p.x - cell_x(k.c0)) + std::fabs(p.y - cell_y(k.r0)),
                  static_cast<float>(k.frames - 1));
        run_frames(1);
        EXPECT_EQ(p.pr_ctr, 1);
        EXPECT_EQ(p.x, static_cast<float>(cell_x(k.c1)));
        EXPECT_EQ(p.y, static_cast<float>(cell_y(k.r1)));
        run_frames(1);  // the next card starts in the frame after and does not move
        EXPECT_EQ(p.pr_ctr, 1);
        EXPECT_EQ(p.pr_tmr, 1);
        EXPECT_EQ(p.x, static_cast<float>(cell_x(k.c1)));
        EXPECT_EQ(p.y, static_cast<float>(cell_y(k.r1)));
    }
}

struct turn_case {
    int kind, frames, from, to;
};

TEST_F(robots_test, turns_take_their_frames_and_end_on_a_right_angle) {
    // 45 frames at 2 degrees make 90. The heading is not reduced: a left turn from 0 ends at -90,
    // and a right turn from 270 ends at 360, not at 0.
    const turn_case cases[] = {{prom_right, 45, 0, 90},
                               {prom_left, 45, 0, -90},
                               {prom_right, 45, 270, 360}};
    for (const turn_case& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << " from " << k.from);
        player_tag& p = put_robot_in_cell(0, 4, 4, k.from);
        program(0, {k.kind, prom_wait1});
        run_frames(k.frames - 1);
        EXPECT_EQ(p.pr_ctr, 0);
        // One frame before the end 2 degrees are left, on the side the turn comes from: 88 on the
        // way to 90, -88 on the way to -90.
        EXPECT_EQ(p.rot, k.to + (k.to > k.from ? -2 : 2));
        run_frames(1);
        EXPECT_EQ(p.pr_ctr, 1);
        EXPECT_EQ(p.rot, k.to);
        run_frames(1);
        EXPECT_EQ(p.rot, k.to);
    }
}

// A turn leaves the collision rules skipping the robot; the first frame of
// any other marked card lets them see it again.
TEST_F(robots_test, only_turn_cards_leave_spin_set) {
    const struct {
        int kind, spin_after;
    } cases[] = {{prom_fwd3, 0},  {prom_fwd2, 0},   {prom_fwd1, 0},   {prom_back1, 0},
                 {prom_back2, 0}, {prom_uturn, 1},  {prom_right, 1},  {prom_left, 1},
                 {prom_fire, 0},  {prom_shield, 0}, {prom_wait2, 0},  {prom_wait1, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        destroy_all_fx(g);
        player_tag& p = put_robot_in_cell(0, 4, 4, 0);
        // Starts at the opposite of the expected value, so a card that did not write spin at all
        // would fail its row.
        p.spin = 1 - k.spin_after;
        program(0, {k.kind});
        run_frames(1);
        EXPECT_EQ(p.spin, k.spin_after);
    }
}

TEST_F(robots_test, u_turn_from270_ends_at450_and_then_drives_right) {
    player_tag& p = put_robot_in_cell(0, 3, 4, 270);
    program(0, {prom_uturn, prom_fwd1});
    // A U-turn is 90 frames of 2 degrees, so after 89 of them 270 has become 448. Driving must
    // then accept 450 as a heading to the right, taking the robot from column 3 to 4.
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

TEST_F(robots_test, program_without_marks_is_done_in_the_eleventh_frame) {
    player_tag& p = put_robot_in_cell(0, 3, 4, 90);
    program(0, {});
    for (int& c : p.prom) c = prom_fwd1;  // dealt, none marked
    const int timer = p.fr_tmr;
    const int tread = p.fr_ctr;
    // An unmarked card costs one frame, so ten frames pass ten cards. prdone is set only in the
    // frame after that, once there is no card left to pass.
    for (int f = 1; f <= 10; ++f) {
        run_frames(1);
        ASSERT_EQ(p.pr_ctr, f);
        // Passing a card is no card step: the treads stand still.
        EXPECT_EQ(p.fr_tmr, timer) << "frame " << f;
        EXPECT_EQ(p.fr_ctr, tread) << "frame " << f;
    }
    EXPECT_EQ(p.prdone, 0);
    EXPECT_EQ(p.x, static_cast<float>(cell_x(3)));
    run_frames(1);
    EXPECT_EQ(p.prdone, 1);
}

TEST_F(robots_test, fire_card_makes_one_shot_in_its_first_frame_and_lasts46) {
    player_tag& p = put_robot_in_cell(0, 3, 4, 90);
    program(0, {prom_fire, prom_wait1});
    run_frames(1);
    ASSERT_EQ(g.shot_list.size(), 1u);
    const btshot_tag shot = g.shot_list.at(0);
    EXPECT_EQ(shot.x, p.x);
    EXPECT_EQ(shot.y, p.y);
    EXPECT_EQ(shot.rot, 90);
    EXPECT_EQ(shot.frame, frame_shot_green);
    // With the first frame this makes 45, one short of the card's 46, so the card must still be
    // running. The list still holding one shot at the end shows that later frames of the card do
    // not fire again.
    run_frames(44);
    EXPECT_EQ(p.pr_ctr, 0);
    run_frames(1);
    EXPECT_EQ(p.pr_ctr, 1);
    EXPECT_EQ(g.shot_list.size(), 1u);
}

TEST_F(robots_test, second_shield_card_sets_rather_than_adds) {
    player_tag& p = put_robot_in_cell(0, 3, 4, 90);
    // The leftover 1 tells setting from adding: adding would give 4 after the first card and 6 or
    // more after the second.
    p.shield = 1;
    program(0, {prom_shield, prom_shield});
    run_frames(1);
    EXPECT_EQ(p.shield, 3);
    // Together with the first frame this is 92, the length of two shield cards, so the second has
    // been played in full.
    run_frames(91);
    EXPECT_EQ(p.pr_ctr, 2);
    EXPECT_EQ(p.shield, 3);
}

TEST_F(robots_test, fall_lasts51_frames_and_ends_on_the_start_pad) {
    player_tag& p = drive_into(tile_pit, 2);
    // The fall begins when the robot reaches the pit's centre, at the end of its 46th frame, with
    // the timer full. The shield of 2 does not prevent it and is gone one frame later.
    run_frames(46);
    ASSERT_EQ(p.run_status, run_falling);
    EXPECT_EQ(p.fx_timer, 1.0f);
    run_frames(1);
    EXPECT_EQ(p.shield, 0);
    run_frames(49);  // frame 96: the 50th step leaves a small remainder
    EXPECT_EQ(p.run_status, run_falling);
    EXPECT_GT(p.fx_timer, 0.0f);
    EXPECT_EQ(g.died_flags[0], 0);
    // The remainder makes a 51st step necessary, so frame 97 is the one that ends the fall. Only
    // then is the death flag set, the robot put on its pad and its program ended.
    run_frames(1);
    EXPECT_EQ(p.run_status, run_normal);
    EXPECT_EQ(p.prdone, 1);
    EXPECT_EQ(p.pr_ctr, 10);
    EXPECT_EQ(g.died_flags[0], 1);
    EXPECT_EQ(p.x, static_cast<float>(cell_x(0)));
    EXPECT_EQ(p.y, static_cast<float>(cell_y(1)));
    EXPECT_EQ(p.rot, 180);
}

TEST_F(robots_test, destroyed_state_explodes_once_and_returns_after92_frames) {
    player_tag& p = drive_into(tile_wall, 3);
    int frames = 0;
    // The limit of 46 frames keeps the loop from running on if the wall never stops the robot; the
    // assertion after it then reports that.
    while (p.run_status != run_destroyed && frames < 46) {
        run_frames(1);
        ++frames;
    }
    ASSERT_EQ(p.run_status, run_destroyed);
    // The wall's frame stops it well before the wall cell, let alone its centre.
    EXPECT_LE(frames, 10);
    // 23 pixels before the wall's centre is the line between the two cells, so the robot is
    // stopped while its centre is still in its own cell.
    EXPECT_LT(p.x, static_cast<float>(cell_x(3) - 23));
    // Noted now because the first destroyed frame already moves the robot to its pad, while the
    // explosion has to appear at the place of the hit.
    const int at_x = static_cast<int>(p.x);
    const int at_y = static_cast<int>(p.y);
    // Hitting the wall only changes the status. The flag, the explosion and the loss of the shield
    // come with the first frame spent in the destroyed state.
    EXPECT_EQ(g.died_flags[0], 0);

    run_frames(1);  // first destroyed frame
    EXPECT_EQ(g.died_flags[0], 1);
    EXPECT_EQ(p.shield, 0);
    EXPECT_EQ(p.x, static_cast<float>(cell_x(0)));
    ASSERT_EQ(g.explosion_list.size(), 1u);
    EXPECT_EQ(g.explosion_list.at(0).x, static_cast<float>(at_x));
    EXPECT_EQ(g.explosion_list.at(0).y, static_cast<float>(at_y));

    // Cleared by hand so that a second setting during the remaining frames would show.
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

TEST_F(robots_test, rollers_chain_without_a_still_frame_and_pause_once_at_the_end) {
    set_cell(3, 4, tile_rollers);
    set_cell(4, 4, tile_rollers);
    player_tag& p = put_robot_in_cell(0, 2, 4, 90);
    program(0, {prom_fwd1, prom_fwd1});
    run_frames(46);
    ASSERT_EQ(p.run_status, run_rolling);
    EXPECT_EQ(p.x, static_cast<float>(cell_x(3)));
    // Two roller cells are 92 pixels, covered in 46 frames at 2 each. The check in every frame
    // would catch a pause at column 4, where one ride passes into the next.
    for (int f = 47; f <= 92; ++f) {
        const float before = p.x;
        run_frames(1);
        ASSERT_EQ(p.x, before + 2.0f) << "frame " << f;
    }
    EXPECT_EQ(p.x, static_cast<float>(cell_x(5)));
    run_frames(1);  // the ride ends: one frame without movement
    EXPECT_EQ(p.x, static_cast<float>(cell_x(5)));
    EXPECT_EQ(p.run_status, run_normal);
    // The second card only starts now, and at the 1 pixel a frame of driving instead of the 2 of
    // the ride.
    run_frames(1);
    EXPECT_EQ(p.x, static_cast<float>(cell_x(5)) + 1.0f);
}

TEST_F(robots_test, ride_holds_the_interrupted_card_until_it_ends) {
    set_cell(3, 4, tile_rollers);
    player_tag& p = put_robot_in_cell(0, 2, 4, 90);
    program(0, {prom_fwd2});
    run_frames(46);
    ASSERT_EQ(p.run_status, run_rolling);
    // Half of the card's 92 frames are spent when the rollers take over. The timer stands still
    // during the ride, so the card still has its second cell to drive: columns 2 to 3 by card, 3
    // to 4 by rollers, 4 to 5 by card.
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

TEST_F(robots_test, backward_card_rides_rollers_backwards) {
    set_cell(3, 4, tile_rollers);
    player_tag& p = put_robot_in_cell(0, 4, 4, 90);
    program(0, {prom_back1});
    run_frames(46);
    ASSERT_EQ(p.run_status, run_rolling);
    // The robot still faces right; the rollers carry it on in the direction in which it came, 46
    // pixels to the left.
    run_frames(23);
    EXPECT_EQ(p.x, static_cast<float>(cell_x(2)));
}

TEST_F(robots_test, rollers_hand_over_to_a_slider_at_once_and_sliders_to_the_next) {
    set_cell(3, 4, tile_rollers);
    set_cell(4, 4, tile_slider_down);
    set_cell(4, 5, tile_slider_right);
    player_tag& p = put_robot_in_cell(0, 2, 4, 90);
    program(0, {prom_fwd1});
    // 46 frames of driving and 23 on the rollers end on the first slider's centre, and sdir is
    // already that slider's way in the same frame, although the robot faces right.
    run_frames(46 + 23);
    ASSERT_EQ(p.run_status, run_sliding);
    EXPECT_EQ(p.sdir, 180);
    run_frames(1);
    EXPECT_EQ(p.x, static_cast<float>(cell_x(4)));
    EXPECT_EQ(p.y, static_cast<float>(cell_y(4)) + 2.0f);
    run_frames(22);
    EXPECT_EQ(p.y, static_cast<float>(cell_y(5)));
    // The second slider takes over in the frame that reaches its centre, which is why the next
    // frame moves sideways without a pause.
    EXPECT_EQ(p.sdir, 90);
    run_frames(1);  // on without a still frame, the second slider's way
    EXPECT_EQ(p.x, static_cast<float>(cell_x(4)) + 2.0f);
    run_frames(22);
    EXPECT_EQ(p.x, static_cast<float>(cell_x(5)));
    EXPECT_EQ(p.y, static_cast<float>(cell_y(5)));
}

// Lengths of the runs of equal values, without the first (partial) run.
std::vector<std::pair<int, int>> runs_of(const std::vector<int>& v) {
    std::vector<std::pair<int, int>> runs;
    // An empty input skips both loops, so v[0] is never read and the result is empty.
    size_t k = 0;
    while (k < v.size() && v[k] == v[0]) ++k;
    while (k < v.size()) {
        size_t e = k;
        while (e < v.size() && v[e] == v[k]) ++e;
        // A run that reaches the end of the input may have been cut short, so it is left out as
        // well: 0,0,1,1,1,0 gives only the pair of value 1 and length 3.
        if (e < v.size()) runs.push_back({v[k], static_cast<int>(e - k)});
        k = e;
    }
    return runs;
}

TEST_F(robots_test, idle_treads_show_the_first_frame34_and_the_second33) {
    player_tag& p = g.players[0];
    std::vector<int> seen;
    for (int f = 0; f < 300; ++f) {
        player_tag::update_all(g, 0);
        seen.push_back(p.fr_ctr);
    }
    const auto runs = runs_of(seen);
    // Without whole runs to look at, the loop below would pass without checking anything. One full
    // change of treads takes 67 frames, so 300 frames hold several.
    ASSERT_GE(runs.size(), 3u);
    for (const auto& [value, length] : runs) EXPECT_EQ(length, value == 0 ? 34 : 33);
}

TEST_F(robots_test, card_treads_change_every_five_frames_even_while_waiting) {
    player_tag& p = put_robot_in_cell(0, 3, 4, 90);
    // A known starting point for the tread timer, needed for the check that the first change falls
    // in frame 5.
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

TEST_F(robots_test, robot_out_of_play_passes_its_cards_but_its_shield_does_not_animate) {
    g.player_mode = 0;
    player_tag& blue = put_robot_in_cell(1, 9, 9, 0);
    blue.disable = 1;
    blue.shield = 3;
    blue.shield_ctr = 1;
    program(1, {});
    // Ten frames for ten unmarked cards and one to finish, the same as for a robot in play.
    run_frames(11);
    EXPECT_EQ(blue.prdone, 1);
    EXPECT_EQ(blue.shield_ctr, 1);
}

// ---- drawing ---------------------------------------------------------------

// Robots whose front is marked, one colour a frame, and a light grey shield,
// so that a pixel read back tells which frame lies there and which way the
// robot was turned.
constexpr uint32_t body_rgb(int f) { return 0x406000u + static_cast<uint32_t>(f); }
// The frame number goes into the lowest byte: frame 88 gives 0xF0F058 here and 0x406058 for the
// body, so one pixel tells both the frame and the part of the robot.
constexpr uint32_t nose_rgb(int f) { return 0xF0F000u + static_cast<uint32_t>(f); }

class drawn_robot_test : public test::board_fixture {
protected:
    drawn_robot_test() {
        std::vector<test::FrameBox> boxes;
        // Two tread frames for each of the two robots. The nose box comes after the body box
        // because it lies inside it and has to cover it.
        for (const int f : {88, 89, 92, 93}) {
            boxes.push_back({f, 6, 4, 39, 40, body_rgb(f)});
            boxes.push_back({f, 20, 4, 25, 12, nose_rgb(f)});
        }
        // Four greys, 200, 180, 160 and 140 in each channel, so that the shield's frames can be
        // told apart after tinting.
        for (int k = 0; k < 4; ++k) boxes.push_back({frame_shield + k, 0, 0, 45, 45, 0xC8C8C8u - 0x141414u * k});
        cut_sheet1(g, test::sheet_picture(boxes));
        // Blue far from green, so that only one robot is under test.
        put_robot_in_cell(1, 9, 9, 0);
        g.players[1].disable = 1;
    }

    // Robot i drawn alone in an idle frame.
    Picture drawn(int i) {
        // Wiped first, so a pixel that reads 0 afterwards was not drawn in this frame.
        pf.clear();
        g.players[i].update(g, 0);
        return read_back(pf);
    }
};

TEST_F(drawn_robot_test, robot_is_drawn_turned_to_its_heading_with_its_tread_frame) {
    const struct {
        int robot, rot, fr_ctr;
        // Where the nose must appear, measured from the robot's centre. With y growing downwards,
        // heading 0 puts it at -14 in y and heading 90 at +14 in x.
        int front_dx, front_dy;
    } cases[] = {{0, 0, 0, 0, -14},   {0, 90, 1, 14, 0}, {0, 180, 0, 0, 14}, {0, 270, 1, -14, 0},
                 {0, -90, 0, -14, 0}, {0, 450, 0, 14, 0}, {1, 90, 0, 14, 0}, {1, 180, 1, 0, 14}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "robot " << k.robot << " heading " << k.rot);
        // The robot tested in the row before may still stand in (4,4), so the other one is moved
        // to a corner and taken out of play each time.
        put_robot_in_cell(1 - k.robot, 0, 0, 0).disable = 1;
        player_tag& p = put_robot_in_cell(k.robot, 4, 4, k.rot);
        p.fr_tmr = k.fr_ctr == 0 ? 0 : 40;  // the idle treads' step keeps this frame
        const int f = p.frame + k.fr_ctr;
        const Picture pic = drawn(k.robot);
        const int x = cell_x(4), y = cell_y(4);
        EXPECT_EQ(pic.at(x + k.front_dx, y + k.front_dy), nose_rgb(f));
        // The other three sides show the body.
        for (const auto& [dx, dy] : {std::pair{0, -14}, std::pair{14, 0}, std::pair{0, 14}, std::pair{-14, 0}}) {
            if (dx == k.front_dx && dy == k.front_dy) continue;
            EXPECT_EQ(pic.at(x + dx, y + dy), body_rgb(f)) << dx << "," << dy;
        }
        EXPECT_EQ(p.fr_ctr, k.fr_ctr);
    }
}

TEST_F(drawn_robot_test, destroyed_robot_is_not_drawn) {
    player_tag& p = put_robot_in_cell(0, 4, 4, 0);
    p.run_status = run_destroyed;
    const Picture pic = drawn(0);
    EXPECT_EQ(pic.at(cell_x(4), cell_y(4)), 0u);
    // The place where the nose would be at heading 0, so neither part of the robot is left in the
    // picture.
    EXPECT_EQ(pic.at(cell_x(4), cell_y(4) - 14), 0u);
}

// Beside the robot, inside the shield's smallest scale, the shield shows
// alone: grey tinted with the robot's own colour, or nothing.
TEST_F(drawn_robot_test, shield_is_drawn_around_the_robot_in_its_own_colour) {
    const struct {
        int robot, shield;
    } cases[] = {{0, 3}, {1, 3}, {0, 1}, {1, 0}, {0, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "robot " << k.robot << " shield " << k.shield);
        put_robot_in_cell(1 - k.robot, 0, 0, 0).disable = 1;
        player_tag& p = put_robot_in_cell(k.robot, 4, 4, 0);
        p.shield = k.shield;
        const Picture pic = drawn(k.robot);
        // The body reaches about 17 pixels from the centre, so 24 to the right lies outside it and
        // only the shield can colour this pixel.
        const uint32_t c = pic.at(cell_x(4) + 24, cell_y(4));
        const int r = static_cast<int>(c >> 16), gr = static_cast<int>((c >> 8) & 0xFF),
                  b = static_cast<int>(c & 0xFF);
        if (k.shield == 0) {
            EXPECT_EQ(c, 0u);
            continue;
        }
        // The shield frames are plain grey, so a channel that leads this clearly can only come
        // from the tint: green for robot 0, blue for robot 1.
        EXPECT_GT(k.robot == 0 ? gr : b, 2 * (k.robot == 0 ? b : gr));
        EXPECT_GT(k.robot == 0 ? gr : b, 4 * r);
        // Over the robot's body.
        EXPECT_NE(pic.at(cell_x(4), cell_y(4)), body_rgb(p.frame + p.fr_ctr));
    }
}

// Each frame shows the next of the shield's four pictures, then the first again.
TEST_F(drawn_robot_test, shield_runs_through_its_four_frames) {
    player_tag& p = put_robot_in_cell(0, 4, 4, 0);
    p.shield = 2;
    std::vector<uint32_t> seen;
    // Each call draws one idle frame and so moves the shield on by one picture; the fifth has to
    // repeat the first.
    for (int k = 0; k < 5; ++k) seen.push_back(drawn(0).at(cell_x(4) + 24, cell_y(4)));
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) EXPECT_NE(seen[a], seen[b]) << a << " " << b;
    }
    EXPECT_EQ(seen[4], seen[0]);
}

// Drawn at the fall's scale: about 17 pixels to either side at first, half
// of that 25 frames on, next to nothing at the end.
TEST_F(drawn_robot_test, falling_robot_shrinks) {
    set_cell(4, 4, tile_pit);
    player_tag& p = put_robot_in_cell(0, 4, 4, 0);
    p.sx = cell_x(0);
    p.sy = cell_y(0);
    // The robot already stands on the pit, so a waiting card is enough to start the fall and it
    // stays centred on the cell.
    program(0, {prom_wait1});
    const struct {
        int frames;  // running frames since the fall began, this one included
        int inside_dx, outside_dx;  // -1: none
    } cases[] = {{1, 14, -1}, {26, 6, 12}, {46, -1, 4}};
    int done = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.frames);
        // Stops one frame short so that the picture can be wiped and hold the wanted frame alone.
        // The runs are 0, 24 and 19 frames, each followed by one more.
        run_frames(k.frames - done - 1);
        pf.clear();
        run_frames(1);
        done = k.frames;
        ASSERT_EQ(p.run_status, run_falling);
        const Picture pic = read_back(pf);
        const int x = cell_x(4), y = cell_y(4);
        const uint32_t body = body_rgb(p.frame + p.fr_ctr);
        if (k.inside_dx >= 0) {
            EXPECT_EQ(pic.at(x - k.inside_dx, y), body);
            EXPECT_EQ(pic.at(x + k.inside_dx, y), body);
        }
        if (k.outside_dx >= 0) {
            EXPECT_EQ(pic.at(x - k.outside_dx, y), 0u);
            EXPECT_EQ(pic.at(x + k.outside_dx, y), 0u);
        }
    }
}

// ---- dealing ---------------------------------------------------------------

TEST_F(robots_test, dealing_follows_the_table_of_chances) {
    // Chances out of 99 by card kind 1..12.
    const std::array<int, 13> per99 = {0, 3, 9, 18, 10, 5, 6, 18, 18, 4, 2, 4, 2};
    std::array<int, 13> count{};
    // A fixed seed makes the counts the same in every run, so the statistical bound cannot fail
    // now and then by chance.
    pf.rng().seed(20260);
    const int deals = 20000;
    for (int d = 0; d < deals; ++d) {
        player_tag::get_proms(g, 0);
        for (int c : g.players[0].prom) {
            // These two checks come before the count because a kind outside the table would index
            // past the array.
            ASSERT_GE(c, 1);
            ASSERT_LE(c, 12);
            ++count[c];
        }
    }
    const double n = deals * 10.0;
    for (int k = 1; k <= 12; ++k) {
        const double p = per99[k] / 99.0;
        // The spread of a binomial count. Kind 1 has 3 chances in 99, so about 6061 of the 200000
        // cards are expected with a sigma near 77, and the count may be off by about 383.
        const double sigma = std::sqrt(n * p * (1.0 - p));
        EXPECT_NEAR(count[k], n * p, 5.0 * sigma) << "kind " << k;
    }
}

TEST_F(robots_test, greens_ten_draws_come_before_blues) {
    pf.rng().seed(77);
    player_tag::get_proms(g, 0);
    player_tag::get_proms(g, 1);
    // Copies, not references, since the deals below overwrite both hands.
    const player_tag green = g.players[0];
    const player_tag blue = g.players[1];

    // The same seed with the order reversed must swap the hands, which shows that one generator
    // serves both robots and each deal takes exactly ten draws from it.
    pf.rng().seed(77);
    player_tag::get_proms(g, 1);  // blue alone now takes green's draws
    for (int k = 0; k < 10; ++k) EXPECT_EQ(g.players[1].prom[k], green.prom[k]);
    player_tag::get_proms(g, 0);  // and green the ten after them
    for (int k = 0; k < 10; ++k) EXPECT_EQ(g.players[0].prom[k], blue.prom[k]);
}

TEST_F(robots_test, reset_proms_clears_both_robots_cards_marks_and_motion) {
    // One ride and one destroyed state, to show that the reset brings a robot back to run_normal
    // from either.
    const int states[2] = {run_rolling, run_destroyed};
    for (int i = 0; i < 2; ++i) {
        player_tag& p = g.players[i];
        for (int k = 0; k < 10; ++k) {
            p.prom[k] = prom_fwd1;
            p.promset[k] = 1;
        }
        p.run_status = states[i];
    }
    player_tag::reset_proms(g);
    for (const player_tag& p : g.players) {
        EXPECT_EQ(std::vector<int>(p.prom, p.prom + 10), std::vector<int>(10, 0));
        EXPECT_EQ(std::vector<int>(p.promset, p.promset + 10), std::vector<int>(10, 0));
        EXPECT_EQ(p.run_status, run_normal);
    }
}

TEST_F(robots_test, dealing_leaves_the_marks_alone) {
    g.players[0].promset[4] = 1;
    player_tag::get_proms(g, 0);
    EXPECT_EQ(g.players[0].promset[4], 1);
}

// ---- game start, panels, joystick --------------------------------------------

struct mode_case {
    int mode;
    int turn_player, green_disable, blue_disable;
};

TEST_F(robots_test, new_game_sets_who_plays_by_player_mode) {
    // Mode 0 lets green play alone, 1 blue alone, with the turn going to blue, and 2 both. An
    // unknown mode such as 7 changes none of the three values.
    const mode_case cases[] = {{0, 0, 0, 1}, {1, 1, 1, 0}, {2, 0, 0, 0}, {7, 5, 5, 5}};
    for (const mode_case& k : cases) {
        SCOPED_TRACE(k.mode);
        g.player_mode = k.mode;
        // 5 is a value no mode assigns, so a field that was left alone can be recognised.
        g.turn_player = 5;
        g.players[0].disable = 5;
        g.players[1].disable = 5;
        player_tag::new_game(g);
        EXPECT_EQ(g.turn_player, k.turn_player);
        EXPECT_EQ(g.players[0].disable, k.green_disable);
        EXPECT_EQ(g.players[1].disable, k.blue_disable);
    }
}

TEST_F(robots_test, new_game_clears_the_cycle_lives_and_lists_whatever_came_before) {
    // Every field checked for a reset starts at something other than its new-game value; shock_on,
    // for instance, starts at 0 because a new game turns it on.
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
    // Gives the shot list an entry, as the check that it is empty afterwards would otherwise prove
    // nothing.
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

TEST_F(robots_test, create_all_numbers_the_robots_and_idles_them) {
    g.players[1].rot = 90;
    player_tag::create_all(g);
    // The numbers start at 1 while the index into g.players starts at 0.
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

TEST_F(robots_test, only_a_fully_deflected_stick_moves_the_pointer) {
    // Each axis is judged alone and has to be at its full 1 or -1: 0.99 moves nothing, and (1,
    // 0.5) moves the pointer 4 pixels in x and none in y.
    const stick_case cases[] = {
        {0.99f, 0.0f, 0, 0}, {-1.0f, 1.0f, -4, 4}, {1.0f, -1.0f, 4, -4},
        {0.0f, 0.0f, 0, 0},  {1.0f, 0.5f, 4, 0},   {-0.5f, -1.0f, 0, -4}};
    for (const stick_case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.jx << "," << k.jy);
        // Put back for every row, because the stick moves the pointer from wherever it is and the
        // steps would add up.
        inject_mouse_move(pf, 300, 200);
        inject_joy_axes(pf, k.jx, k.jy);
        player_tag::get_gpinputs(g);
        EXPECT_EQ(pf.mouse_x(), 300 + k.dx);
        EXPECT_EQ(pf.mouse_y(), 200 + k.dy);
    }
}

}  // namespace
}  // namespace zp
