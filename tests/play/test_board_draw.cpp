// Preparing a board for a game, blocks, and how the cells are drawn on each
// screen: the shock animation, dead shock cells, rotators, odd codes.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/game.hpp"
#include "play/board.hpp"
#include "play/tiles.hpp"
#include "support/board_fixture.hpp"
#include "support/marked_sheet.hpp"

namespace zp {
namespace {

using board_draw_test = test::board_fixture;

// Lays out small boards on a headless game, prepares them or picks a screen, and reads pixels back
// to learn which frame the cells' pass left on top. The usual path is set_cell for the codes,
// init_board to turn them into play state, cells_frame for one pass and frame_at for a pixel.
// Tests that leave out init_board look at the codes as stored. The screen is chosen by writing
// g.game_state before a pass.
TEST_F(board_draw_test, init_board_turns_block_overlays_into_blocks_in_cell_order) {
    set_cell(3, 2, tile_floor, tile_block);
    set_cell(8, 0, tile_floor, tile_block);
    set_cell(1, 7, tile_floor, tile_block);
    board_tag::init_board(g);
    EXPECT_EQ(cell(3, 2).tile2, 0);
    EXPECT_EQ(cell(3, 2).tile1, tile_floor);
    // Cells are numbered 10 * row + column, so (8, 0), (3, 2) and (1, 7) are cells 8, 23 and 71.
    // The list has to follow that order, not the order of the set_cell calls above.
    const std::vector<plug_tag> blocks = items(g.block_list);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].x, cell_x(8));
    EXPECT_EQ(blocks[0].y, cell_y(0));
    // Centres lie 46 pixels apart starting from (113, 33): 113 + 46 * 3 = 251 and 33 + 46 * 2 =
    // 125.
    EXPECT_EQ(blocks[1].x, 251);
    EXPECT_EQ(blocks[1].y, 125);
    EXPECT_EQ(blocks[2].x, cell_x(1));
    EXPECT_EQ(blocks[2].y, cell_y(7));

    // In a game the block is drawn over its now plain cell; elsewhere never.
    cells_frame();
    EXPECT_EQ(frame_at(251, 125), tile_block);
    // A cell reaches 23 pixels left of its centre, so this point is still inside it but beside the
    // block's own shape.
    EXPECT_EQ(frame_at(251 - 21, 125), tile_floor);
    for (int state : {state_editor, state_board_select}) {
        g.game_state = state;
        cells_frame();
        EXPECT_EQ(frame_at(251, 125), tile_floor) << state;
    }

    plug_tag::destroy_all(g);
    EXPECT_TRUE(g.block_list.empty());
}

TEST_F(board_draw_test, start_pads_place_the_robots_facing_into_the_board) {
    struct pad_case {
        int row;
        int rot;
    };
    // Rows 4 and 5 lie on either side of the change from 180 to 0; rows 0 and 9 are the ends of
    // the board.
    for (const pad_case pc : {pad_case{4, 180}, pad_case{5, 0}, pad_case{0, 180}, pad_case{9, 0}}) {
        SCOPED_TRACE(pc.row);
        board_tag::new_board(g, 0);
        set_cell(0, pc.row, tile_p1_start);
        // Blue mirrors green, so green in row 4 puts blue in row 5. The two are in opposite halves
        // in each case, hence 180 - pc.rot below.
        set_cell(9, 9 - pc.row, tile_p2_start);
        // A stale count, to show that init_board sets it back to 0.
        g.players[0].fr_ctr = 1;
        board_tag::init_board(g);
        const player_tag& green = g.players[0];
        const player_tag& blue = g.players[1];
        EXPECT_EQ(green.x, static_cast<float>(cell_x(0)));
        EXPECT_EQ(green.y, static_cast<float>(cell_y(pc.row)));
        // The starting place and angle are kept a second time in sx, sy and srot.
        EXPECT_EQ(green.sx, cell_x(0));
        EXPECT_EQ(green.sy, cell_y(pc.row));
        EXPECT_EQ(green.rot, pc.rot);
        EXPECT_EQ(green.srot, pc.rot);
        EXPECT_EQ(green.frame, frame_robot_green);
        EXPECT_EQ(green.fr_ctr, 0);
        EXPECT_EQ(blue.frame, frame_robot_blue);
        EXPECT_EQ(blue.rot, 180 - pc.rot);
        EXPECT_EQ(blue.srot, 180 - pc.rot);
    }
}

TEST_F(board_draw_test, init_board_marks_shock_cells_sets_door_steps_and_rights_rotators) {
    const int shock_codes[] = {tile_shock_down, tile_shock_up, tile_shock_right,
                               tile_shock_left, tile_beam_v, tile_beam_h};
    for (int k = 0; k < 6; ++k) set_cell(k, 0, shock_codes[k]);
    set_cell(0, 1, tile_door_closed);
    set_cell(1, 1, tile_door_open);
    set_cell(2, 1, tile_floor, tile_rotator_left);
    set_cell(3, 1, tile_laser_up);
    cell(0, 1).pdstp = -1;  // left over from an earlier game
    cell(1, 1).pdstp = 1;
    cell(2, 1).rotator_rot = -270;
    cell(3, 1).elec_beam = 0;

    board_tag::init_board(g);
    // The codes start four apart because the animation adds a step of 0 to 3: 31 runs up to 34,
    // and 35 up to 38.
    const int play_codes[] = {31, 35, 39, 43, 47, 51};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(cell(k, 0).tile1, play_codes[k]) << k;
        EXPECT_EQ(cell(k, 0).elec_beam, 1) << k;
    }
    // Both steps are the opposite of what was planted above, so neither check can pass by the cell
    // being left alone.
    EXPECT_EQ(cell(0, 1).pdstp, 1);
    EXPECT_EQ(cell(1, 1).pdstp, -1);
    EXPECT_EQ(cell(2, 1).rotator_rot, 0);
    EXPECT_EQ(cell(3, 1).elec_beam, 0);
    EXPECT_EQ(cell(6, 0).elec_beam, 0);
}

using board_shock_test = test::board_fixture;

TEST_F(board_shock_test, a_live_cannon_animates_every_third_frame_from_its_first_code) {
    set_cell(2, 2, tile_shock_down);
    set_cell(3, 2, tile_shock_up);
    board_tag::init_board(g);
    // The timer counts before the cell is drawn, so the step moves on passes 3, 6, 9 and so on.
    // The first code therefore shows for two passes only, each later one for three, and pass 12
    // wraps from 34 back to 31.
    const std::vector<int> down = {31, 31, 32, 32, 32, 33, 33, 33, 34, 34, 34, 31, 31, 31, 32};
    const std::vector<int> up = {35, 35, 36, 36, 36, 37, 37, 37, 38, 38, 38, 35, 35, 35, 36};
    std::vector<int> seen_down, seen_up;
    for (int k = 0; k < 15; ++k) {
        cells_frame();
        seen_down.push_back(frame_at(cell(2, 2).x, cell(2, 2).y));
        seen_up.push_back(frame_at(cell(3, 2).x, cell(3, 2).y));
    }
    EXPECT_EQ(seen_down, down);
    EXPECT_EQ(seen_up, up);
}

TEST_F(board_shock_test, dead_shock_cells_show_floor_and_housing_and_keep_their_step) {
    const int codes[] = {tile_shock_down, tile_shock_up, tile_shock_right, tile_shock_left,
                         tile_beam_v, tile_beam_h};
    const int housings[] = {55, 56, 57, 58, tile_floor, tile_floor};
    for (int k = 0; k < 6; ++k) set_cell(k, 4, codes[k]);
    board_tag::init_board(g);
    for (int n = 0; n < 3; ++n) cells_frame();  // every cell one step into its animation
    // The three live passes left fr_ctr at 1 and fr_tmr at 0. Five more live passes would reach
    // step 2, so unchanged values below prove that dead cells do not count.
    g.shock_on = 0;
    for (int n = 0; n < 5; ++n) cells_frame();
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const board_tag& c = cell(k, 4);
        EXPECT_EQ(frame_at(c.x, c.y), housings[k]);
        // Near the corner the housing leaves the floor uncovered.
        EXPECT_EQ(frame_at(c.x - 20, c.y - 20), tile_floor);
        EXPECT_EQ(c.fr_ctr, 1);
        EXPECT_EQ(c.fr_tmr, 0);
    }
    g.shock_on = 1;
    // The cell goes on from its kept step, 31 + 1 = 32, and does not start again at 31.
    cells_frame();
    EXPECT_EQ(frame_at(cell(0, 4).x, cell(0, 4).y), 32);
}

TEST_F(board_draw_test, rotators_turn_in_a_game_and_stand_upright_elsewhere) {
    // The real frame is a disc, alike at every turn: a strip along the top shows the turn.
    test::cut_marked_box(pf, g.sheet, tile_rotator_right, 0, 0, 45, 9);
    set_cell(4, 4, tile_floor, tile_rotator_right);
    board_tag::init_board(g);
    // Set after init_board, which would put the angle back to 0.
    cell(4, 4).rotator_rot = 90;
    const int x = cell(4, 4).x, y = cell(4, 4).y;
    cells_frame();
    EXPECT_EQ(frame_at(x + 19, y), tile_rotator_right);  // the top strip, turned right
    EXPECT_EQ(frame_at(x, y - 19), tile_floor);
    for (int state : {state_editor, state_board_select}) {
        g.game_state = state;
        cells_frame();
        EXPECT_EQ(frame_at(x, y - 19), tile_rotator_right) << state;
        EXPECT_EQ(frame_at(x + 19, y), tile_floor) << state;
    }
}

TEST_F(board_draw_test, the_editor_and_board_selection_show_the_stored_codes) {
    set_cell(1, 1, tile_shock_up);
    set_cell(2, 1, tile_shock_down);
    set_cell(3, 1, tile_floor, tile_crate);
    for (int state : {state_editor, state_board_select}) {
        g.game_state = state;
        // Four passes are one more than a live cell needs for a step, so an animation running here
        // would show.
        for (int k = 0; k < 4; ++k) cells_frame();
        EXPECT_EQ(frame_at(cell(1, 1).x, cell(1, 1).y), tile_shock_up) << state;
        EXPECT_EQ(frame_at(cell(2, 1).x, cell(2, 1).y), tile_shock_down) << state;
        EXPECT_EQ(frame_at(cell(3, 1).x, cell(3, 1).y), tile_crate) << state;
        EXPECT_EQ(cell(2, 1).fr_tmr, 0);
    }
}

TEST_F(board_draw_test, the_menus_draw_no_cell) {
    set_cell(5, 5, tile_wall);
    for (int state : {state_menu, state_pause}) {
        g.game_state = state;
        cells_frame();
        // A pixel reads 0 where nothing was drawn, so even the plain floor of cell (0, 0) has to
        // stay away.
        EXPECT_EQ(frame_at(cell(5, 5).x, cell(5, 5).y), 0) << state;
        EXPECT_EQ(frame_at(cell(0, 0).x, cell(0, 0).y), 0) << state;
    }
}

TEST_F(board_draw_test, codes_outside_the_sheet_draw_nothing_on_any_screen) {
    const int odd[] = {-1, 111, 200, INT_MIN, INT_MAX, -100000};
    for (int k = 0; k < 6; ++k) {
        set_cell(k, 0, odd[k]);               // as a floor code
        set_cell(k, 1, tile_floor, odd[k]);   // as an overlay
        set_cell(k, 2, odd[k], odd[5 - k]);   // both
        // INT_MAX + 3 does not fit in an int, and -1 + 3 gives 2, a wall's code, so testing the
        // sum alone would not keep these codes out.
        cell(k, 2).fr_ctr = 3;                // an offset on top of the odd code
    }
    for (int state : {state_game, state_editor, state_board_select, state_menu}) {
        g.game_state = state;
        btshot_tag::shoot(g, static_cast<float>(cell(2, 2).x), static_cast<float>(cell(2, 2).y),
                          1, 0);
        blaser_tag::fire(g, static_cast<float>(cell(3, 2).x), static_cast<float>(cell(3, 2).y),
                         0);
        cells_frame();
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(frame_at(cell(k, 0).x, cell(k, 0).y), 0) << state << " " << k;
            EXPECT_EQ(frame_at(cell(k, 2).x, cell(k, 2).y), 0) << state << " " << k;
            // A bad overlay is skipped by itself and the floor under it still drawn, except in the
            // menu, which draws no cells.
            const int floor_shown = state == state_menu ? 0 : tile_floor;
            EXPECT_EQ(frame_at(cell(k, 1).x, cell(k, 1).y), floor_shown) << state << " " << k;
        }
        // No rule for such codes: shots and bolts pass over them.
        EXPECT_EQ(g.shot_list.size(), 1u);
        EXPECT_EQ(g.laser_list.size(), 1u);
        // Emptied so that the next screen starts with exactly one shot and one bolt again.
        g.shot_list.clear();
        g.laser_list.clear();
    }
}

}  // namespace
}  // namespace zp
