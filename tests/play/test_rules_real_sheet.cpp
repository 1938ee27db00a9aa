// The rules with the game's own sprite sheet: a robot resting on a cell
// centre touches nothing of the cells around it, one driving at a solid cell
// dies before it leaves its own cell, and blocks are pushed a cell ahead.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "core/game.hpp"
#include "play/board.hpp"
#include "play/robots.hpp"
#include "play/rules.hpp"
#include "play/tiles.hpp"
#include "support/board_fixture.hpp"
#include "support/marked_sheet.hpp"

namespace zp {
namespace {

// Runs the contact rules on the real artwork, where the outcome depends on the drawn pixels of
// robots, tiles and blocks. The comparison of the cut frames with the sheet backs up the rest: if
// it fails, the other results say nothing about the real shapes. Tests of a resting robot set the
// drawing rotation themselves and call check_collisions once. Those of a moving robot load a
// program and step whole frames, so movement, contact and pushing work together.
class real_sheet_rules_test : public test::board_fixture {
protected:
    real_sheet_rules_test() : board_fixture(test::sheet1::real) {}
};

struct solid {
    int tile1, tile2;
};

// The two beams belong here only while shock_on is set. No test below sets it, so the list relies
// on the fixture starting with it on.
const solid solids[] = {{tile_wall, 0},        {tile_floor, tile_crate}, {tile_laser_up, 0},
                        {tile_laser_right, 0}, {tile_laser_down, 0},     {tile_laser_left, 0},
                        {tile_shock_down, 0},  {tile_shock_up_play, 0},  {tile_shock_right, 0},
                        {tile_shock_left, 0},  {tile_beam_v, 0},         {tile_beam_h, 0}};

// The game's own pixels, not merely its shapes: the marked sheet would give
// these rules the same outcomes, so the cut itself is checked.
TEST_F(real_sheet_rules_test, sheet_is_the_games_own) {
    ASSERT_EQ(pf.frame_count(g.sheet), sheet_frames);
    const Picture real = test::real_sheet1(pf);
    const int frames[] = {frame_robot_green, frame_robot_blue, tile_wall, tile_crate, tile_block};
    for (int f : frames) {
        SCOPED_TRACE(f);
        const Picture cut = frame_pixels(pf, g.sheet, f);
        ASSERT_EQ(cut.w, 46);
        ASSERT_EQ(cut.h, 46);
        int drawn = 0;
        for (int y = 0; y < cut.h; ++y) {
            for (int x = 0; x < cut.w; ++x) {
                const uint32_t px = real.at(test::sheet1_x(f) + x, test::sheet1_y(f) + y);
                ASSERT_EQ(cut.at(x, y), px) << x << "," << y;
                // Counts the pixels that are not 0, because a blank cut would match a blank patch
                // of the sheet and pass the comparison.
                drawn += cut.at(x, y) != 0;
            }
        }
        EXPECT_GT(drawn, 0);
    }
}

TEST_F(real_sheet_rules_test, robot_on_a_centre_touches_nothing_around_it) {
    for (const solid& s : solids) {
        for (int c = 3; c <= 5; ++c) {
            for (int r = 3; r <= 5; ++r) set_cell(c, r, s.tile1, s.tile2);
        }
        // The loops above also filled the middle cell, so it is cleared again for each tile.
        set_cell(4, 4, tile_floor);
        for (int i : {0, 1}) {
            for (int rot : {0, 90, 180, 270}) {
                SCOPED_TRACE(testing::Message() << "tile " << s.tile1 << "/" << s.tile2
                                                << " robot " << i << " heading " << rot);
                player_tag& p = put_robot_in_cell(i, 4, 4, rot);
                put_robot_in_cell(1 - i, i == 0 ? 9 : 0, 9, 0);
                plain_state(static_cast<float>(rot));
                check_collisions(g, i);
                EXPECT_EQ(p.run_status, run_normal);
            }
        }
    }
}

// The step tables are indexed by heading / 90, with rows growing downwards: d = 1 is heading 90
// and puts the solid cell at (5, 4).
TEST_F(real_sheet_rules_test, robot_driving_at_a_solid_cell_dies_before_leaving_its_own) {
    const int dc[] = {0, 1, 0, -1};
    const int dr[] = {-1, 0, 1, 0};
    for (const solid& s : solids) {
        for (int d = 0; d < 4; ++d) {
            for (int i : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "tile " << s.tile1 << "/" << s.tile2
                                                << " heading " << 90 * d << " robot " << i);
                set_cell(4 + dc[d], 4 + dr[d], s.tile1, s.tile2);
                put_robot_in_cell(1 - i, i == 0 ? 9 : 0, 9, 0);
                player_tag& p = put_robot_in_cell(i, 4, 4, 90 * d);
                p.sx = cell_x(0);
                p.sy = cell_y(0);
                program(i, {prom_fwd1});
                float moved = 0.0f;
                for (int f = 0; f < 46 && p.run_status == run_normal; ++f) {
                    run_frames(1);
                    if (p.run_status == run_destroyed) break;
                    // Holds the distance of the last frame the robot survived, since the loop
                    // stops before measuring the one that destroys it. It must stay below 23, half
                    // a cell. A robot that is not hit uses up all 46 frames, a full cell's move,
                    // and fails on its state.
                    moved = std::fabs(p.x - cell_x(4)) + std::fabs(p.y - cell_y(4));
                }
                EXPECT_EQ(p.run_status, run_destroyed);
                EXPECT_LT(moved, 23.0f);
                set_cell(4 + dc[d], 4 + dr[d], tile_floor);
            }
        }
    }
}

TEST_F(real_sheet_rules_test, robots_in_neighbouring_cells_do_not_touch) {
    for (int rot : {0, 90, 180, 270}) {
        for (int i : {0, 1}) {
            player_tag& p = put_robot_in_cell(i, 4, 4, rot);
            put_robot_in_cell(1 - i, 5, 4, rot);
            plain_state(static_cast<float>(rot));
            check_collisions(g, i);
            EXPECT_EQ(p.run_status, run_normal) << "heading " << rot << " robot " << i;
        }
    }
}

// Three cells at 46 frames each make 138 frames and bring the robot to cell 3. Both blocks end in
// cell 4, one ahead of it, although they started in cells 1 and 2: a pushed block may share a cell
// with another.
TEST_F(real_sheet_rules_test, blocks_are_pushed_on_a_cell_at_a_time) {
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        g.block_list.clear();
        add_block(1, 4 + i);
        add_block(2, 4 + i);
        put_robot_in_cell(1 - i, 9, 9, 0);
        player_tag& p = put_robot_in_cell(i, 0, 4 + i, 90);
        program(i, {prom_fwd3});
        run_frames(138);
        EXPECT_EQ(p.run_status, run_normal);
        for (const plug_tag& b : blocks()) EXPECT_EQ(b.x, cell_x(4));
    }
}

}  // namespace
}  // namespace zp
