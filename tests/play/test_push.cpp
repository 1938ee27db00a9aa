// Pushing blocks: which cells stop a block, the board's edge, pits filled,
// blocks sharing a cell, refusals in list order, crushing the other robot,
// and headings of many whole turns.
#include <gtest/gtest.h>

#include "core/game.hpp"
#include "play/board.hpp"
#include "play/robots.hpp"
#include "play/rules.hpp"
#include "play/tiles.hpp"
#include "shell/media.hpp"
#include "support/board_fixture.hpp"
#include "support/marked_sheet.hpp"

namespace zp {
namespace {

// Sets up blocks and robots on the fixture's board, pushes, and compares the blocks' cells and the
// pusher's run_status with a table. Most tests call plain_state and then push_blocks directly; the
// sharing and riding tests run whole frames, so that the push comes out of the robot's own
// movement. A touched block has two outcomes: it goes on by one cell and the robot stays
// run_normal, or it is refused, stays put and the robot becomes run_destroyed. The rows of a table
// share one g, so each loop clears the block list and lays again the cells an earlier row may have
// changed.
class push_test : public test::board_fixture {
protected:
    // A block on (c, r) and green on its centre facing `heading`, pushing once.
    player_tag& push_from_the_blocks_cell(int c, int r, int heading, int back) {
        // Callers loop over rows and then expect exactly one block, so the previous row's block
        // has to go first.
        g.block_list.clear();
        add_block(c, r);
        // Robot and block share a cell, so they touch whichever way the push goes and one helper
        // serves all four directions.
        player_tag& p = put_robot_in_cell(0, c, r, heading);
        plain_state(static_cast<float>(heading));
        push_blocks(g, 0, heading, back);
        return p;
    }
};

struct target_case {
    // The two layers of one cell. The second counts too: floor under tile_crate stops a block,
    // floor under tile_rotator_left does not.
    int tile1, tile2;
    bool stops;
};

TEST_F(push_test, cells_that_stop_a_block_destroy_the_pusher) {
    const target_case cases[] = {
        {tile_void, 0, true},          {tile_wall, 0, true},
        {tile_crate, 0, true},         {tile_floor, tile_crate, true},
        {tile_door_open, 0, true},     {tile_laser_up, 0, true},
        {tile_laser_left, 0, true},    {tile_slider_up, 0, true},
        {tile_slider_left, 0, true},   {tile_shock_down, 0, true},
        {46, 0, true},                 {59, 0, true},
        {66, 0, true},                 {107, 0, true},
        {110, 0, true},                {tile_p1_start, 0, true},
        {tile_p2_charge, 0, true},     {tile_floor, 0, false},
        {tile_rollers, 0, false},      {tile_door_closed, 0, false},
        {11, 0, false},                {tile_pit_filled, 0, false},
        {tile_beam_v, 0, false},       {54, 0, false},
        {tile_debris, 0, false},       {tile_floor, tile_rotator_left, false}};
    for (const target_case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.tile1 << "/" << k.tile2);
        g.block_list.clear();
        add_block(5, 4);
        set_cell(6, 4, k.tile1, k.tile2);
        // tile_shock_down is tested only with the shock on; this table says nothing about it
        // switched off.
        g.shock_on = 1;
        player_tag& p = put_robot_in_cell(0, 4, 4, 90);
        p.x += 14.0f;
        // Set beforehand so that both outcomes show: a refused push puts it back to 0, a push that
        // succeeds leaves the 1 alone.
        p.prdone = 1;
        plain_state(90.0f);
        push_blocks(g, 0, 90, 0);
        const auto b = blocks();
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].x, cell_x(k.stops ? 5 : 6));
        EXPECT_EQ(b[0].y, cell_y(4));
        EXPECT_EQ(p.run_status, k.stops ? run_destroyed : run_normal);
        EXPECT_EQ(p.prdone, k.stops ? 0 : 1);
    }
}

// The block is used up by the pit: it leaves the list, and the cell turns into tile_pit_filled,
// which the table above lists among the cells that let a block in. The pusher is not harmed.
TEST_F(push_test, block_on_a_pit_fills_it_and_leaves) {
    add_block(5, 4);
    set_cell(6, 4, tile_pit);
    player_tag& p = put_robot_in_cell(0, 4, 4, 90);
    p.x += 14.0f;
    plain_state(90.0f);
    push_blocks(g, 0, 90, 0);
    EXPECT_TRUE(g.block_list.empty());
    EXPECT_EQ(cell(6, 4).tile1, tile_pit_filled);
    EXPECT_EQ(p.run_status, run_normal);
}

struct heading_case {
    // A back of 1 turns the push round: heading 90 with back 1 moves the block left, from column 9
    // to 8.
    int heading, back;
    int c0, r0, c1, r1;
};

TEST_F(push_test, block_goes_one_cell_whatever_the_whole_turns_of_the_heading) {
    // Headings are not kept within 0 to 359, so 450 and 810 must act as 90, and -270 too. Each
    // block starts on the edge opposite to its move; a direction taken the wrong way round would
    // be refused at that edge and destroy the robot.
    const heading_case cases[] = {
        {90, 0, 0, 0, 1, 0},  {450, 0, 0, 0, 1, 0}, {810, 0, 0, 3, 1, 3},
        {-270, 0, 0, 5, 1, 5}, {-90, 0, 9, 0, 8, 0}, {270, 0, 9, 2, 8, 2},
        {0, 0, 3, 9, 3, 8},   {360, 0, 3, 9, 3, 8}, {180, 0, 3, 0, 3, 1},
        {-180, 0, 3, 0, 3, 1}, {90, 1, 9, 0, 8, 0}, {450, 1, 9, 0, 8, 0},
        {-90, 1, 0, 0, 1, 0}, {0, 1, 3, 0, 3, 1}};
    for (const heading_case& k : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << k.heading << " back " << k.back);
        const player_tag& p = push_from_the_blocks_cell(k.c0, k.r0, k.heading, k.back);
        const auto b = blocks();
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].x, cell_x(k.c1));
        EXPECT_EQ(b[0].y, cell_y(k.r1));
        EXPECT_EQ(p.run_status, run_normal);
    }
}

struct edge_case {
    int heading;
    int c, r;
};

TEST_F(push_test, block_that_would_leave_the_board_stays_and_the_pusher_is_destroyed) {
    // Columns and rows run from 0 to 9, and each block here stands on the edge it is pushed
    // towards. 450 and -90 are included because the edge check has to cope with unreduced headings
    // as well.
    const edge_case cases[] = {{90, 9, 4}, {450, 9, 6}, {270, 0, 4}, {-90, 0, 2},
                               {0, 4, 0}, {180, 4, 9}};
    for (const edge_case& k : cases) {
        SCOPED_TRACE(k.heading);
        const player_tag& p = push_from_the_blocks_cell(k.c, k.r, k.heading, 0);
        const auto b = blocks();
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].x, cell_x(k.c));
        EXPECT_EQ(b[0].y, cell_y(k.r));
        EXPECT_EQ(p.run_status, run_destroyed);
    }
}

// The robot at (4,4) shifted right and half a cell down touches a block in
// each of the rows 4 and 5 of column 5 (or, shifted a cell further, 8 and 9).
struct order_case {
    const char* what;
    // First and second mean the order in the block list, which is the order of the add_block
    // calls, not the distance from the robot.
    int first_c, first_r, second_c, second_r;
    int wall_c, wall_r;  // -1: none
    float robot_x, robot_y;
    int first_to_c, second_to_c;
};

TEST_F(push_test, once_a_push_is_refused_no_later_block_moves) {
    const float x4 = static_cast<float>(cell_x(4)) + 14.0f;
    // A cell is 46 pixels wide, so 23 puts the robot on the line between two rows, or for x8
    // between two columns, where it reaches both blocks at once.
    const float y45 = static_cast<float>(cell_y(4)) + 23.0f;
    const float x8 = static_cast<float>(cell_x(8)) + 23.0f;
    // A refusal ends the call but undoes nothing. In "refused second" the block at (5,5) has
    // already gone to column 6 when the one at (5,4) meets the wall. In "edge second" the block
    // from column 8 joins the one in column 9, which is then refused, so both end in 9.
    const order_case cases[] = {
        {"refused first", 5, 4, 5, 5, 6, 4, x4, y45, 5, 5},
        {"refused second", 5, 5, 5, 4, 6, 4, x4, y45, 6, 5},
        {"edge first ends the call", 9, 4, 8, 4, -1, -1, x8, static_cast<float>(cell_y(4)), 9, 8},
        {"edge second", 8, 4, 9, 4, -1, -1, x8, static_cast<float>(cell_y(4)), 9, 9}};
    for (const order_case& k : cases) {
        SCOPED_TRACE(k.what);
        g.block_list.clear();
        // Takes away the wall of the row before; the two edge rows lay none of their own.
        set_cell(6, 4, tile_floor);
        if (k.wall_c >= 0) set_cell(k.wall_c, k.wall_r, tile_wall);
        add_block(k.first_c, k.first_r);
        add_block(k.second_c, k.second_r);
        player_tag& p = put_robot_in_cell(0, 4, 4, 90);
        p.x = k.robot_x;
        p.y = k.robot_y;
        plain_state(90.0f);
        push_blocks(g, 0, 90, 0);
        const auto b = blocks();
        ASSERT_EQ(b.size(), 2u);
        EXPECT_EQ(b[0].x, cell_x(k.first_to_c));
        EXPECT_EQ(b[1].x, cell_x(k.second_to_c));
        EXPECT_EQ(p.run_status, run_destroyed);
    }
}

// A block is no obstacle to another block. The first goes from column 1 onto the second in column
// 2, and from there both move together to 3 and 4 while the robot drives its three cells of 46
// frames.
TEST_F(push_test, blocks_share_a_cell_and_are_pushed_on_together) {
    add_block(1, 4);
    add_block(2, 4);
    player_tag& p = put_robot_in_cell(0, 0, 4, 90);
    program(0, {prom_fwd3});
    run_frames(138);
    EXPECT_EQ(p.x, static_cast<float>(cell_x(3)));
    EXPECT_EQ(p.run_status, run_normal);
    const auto b = blocks();
    ASSERT_EQ(b.size(), 2u);
    for (const plug_tag& blk : b) {
        EXPECT_EQ(blk.x, cell_x(4));
        EXPECT_EQ(blk.y, cell_y(4));
    }
}

struct crush_case {
    int mode;
    int target;
    // Pixels below the centre of the landing cell: 20 is still inside the half cell of 23, 40 is
    // well into the next row.
    float blue_dy;
    bool crushed;
};

TEST_F(push_test, block_landing_on_the_other_robot_crushes_it_only_in_two_versus) {
    const crush_case cases[] = {{2, tile_floor, 0.0f, true},
                                {0, tile_floor, 0.0f, false},
                                {1, tile_floor, 0.0f, false},
                                {2, tile_pit, 20.0f, true},
                                {2, tile_floor, 40.0f, false}};
    for (const crush_case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << " target " << k.target);
        g.player_mode = k.mode;
        g.block_list.clear();
        add_block(5, 4);
        // Laid anew for each row, since the pit row leaves a filled pit behind.
        set_cell(6, 4, k.target);
        player_tag& blue = put_robot_in_cell(1, 6, 4, 0);
        blue.y += k.blue_dy;
        blue.run_status = run_destroyed;  // a crush starts it over
        // Blue is already destroyed, so its status cannot show a crush. The timer falling from 40
        // to 0 and prdone going from 1 to 0 do.
        blue.fx_timer = 40.0f;
        blue.prdone = 1;
        player_tag& green = put_robot_in_cell(0, 4, 4, 90);
        green.x += 14.0f;
        plain_state(90.0f);
        push_blocks(g, 0, 90, 0);
        EXPECT_EQ(blue.fx_timer, k.crushed ? 0.0f : 40.0f);
        EXPECT_EQ(blue.prdone, k.crushed ? 0 : 1);
        EXPECT_EQ(green.run_status, run_normal);
    }
}

// The real frames of the two robots reach alike, so one of them is cut down
// to a dot at its centre: blue, a little into the block's cell, moves the
// block with its own frame whole whatever green's is, and not with its own a
// dot.
TEST_F(push_test, blue_robot_pushes_with_its_own_shape) {
    const struct {
        const char* what;
        int dot;  // the frame cut down to a dot
        bool pushed;
    } cases[] = {{"green's frame a dot", frame_robot_green, true},
                 {"blue's frame a dot", frame_robot_blue, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Puts the whole frames back, because the row before has cut one of them down.
        cut_sheet1(g, test::marked_sheet1(pf));
        test::cut_marked_box(pf, g.sheet, k.dot, 22, 22, 23, 23);
        g.block_list.clear();
        add_block(5, 4);
        player_tag& blue = put_robot_in_cell(1, 4, 4, 90);
        blue.x += 14.0f;
        plain_state(90.0f);
        push_blocks(g, 1, 90, 0);
        EXPECT_EQ(blocks()[0].x, cell_x(k.pushed ? 6 : 5));
        // Normal in both rows: a block that is not touched is not refused either.
        EXPECT_EQ(blue.run_status, run_normal);
    }
}

// A ride pushes in the direction it carries the robot: forwards or
// backwards on rollers, the slider's way on a slider.
TEST_F(push_test, riding_robot_pushes_the_way_it_is_carried) {
    const struct {
        const char* what;
        int ride, ride_c;  // the cell that carries the robot, in row 4
        int start_c, rot, card;
        int block_c, beyond_c;  // the block, and where it goes
        int ends_c;             // where the robot comes to rest
    } cases[] = {
        {"slider", tile_slider_right, 3, 3, 0, prom_wait1, 4, 5, 4},
        {"rollers forwards", tile_rollers, 3, 2, 90, prom_fwd1, 4, 5, 4},
        {"rollers backwards", tile_rollers, 3, 4, 90, prom_back1, 2, 1, 2},
    };
    for (const auto& k : cases) {
        for (bool wall : {false, true}) {
            SCOPED_TRACE(testing::Message() << k.what << (wall ? ", wall beyond" : ""));
            g.block_list.clear();
            // The ride cell and the wall of the pass before lie in this same row and would get in
            // the way.
            for (int c = 0; c < 10; ++c) set_cell(c, 4, tile_floor);
            set_cell(k.ride_c, 4, k.ride);
            if (wall) set_cell(k.beyond_c, 4, tile_wall);
            add_block(k.block_c, 4);
            player_tag& p = put_robot_in_cell(0, k.start_c, 4, k.rot);
            p.sx = cell_x(0);  // comes back off the row when destroyed
            p.sy = cell_y(1);
            program(0, {k.card});
            const int card_frames = k.card == prom_wait1 ? 0 : 46;
            // The ride covers 46 pixels at 2 a frame, which is 23 frames, and one frame more is
            // allowed. The slider row needs no card frames, as the robot starts on the slider.
            run_frames(card_frames + 24);
            EXPECT_EQ(blocks()[0].x, cell_x(wall ? k.block_c : k.beyond_c));
            if (wall) {
                EXPECT_EQ(p.run_status, run_destroyed);
            } else {
                EXPECT_EQ(p.x, static_cast<float>(cell_x(k.ends_c)));
                EXPECT_EQ(p.run_status, run_normal);
            }
        }
    }
}

}  // namespace
}  // namespace zp
