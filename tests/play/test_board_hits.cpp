// The cells' tests against shots and laser bolts: which cells stop them,
// where the bursts and explosions go, crates turning to debris, and the
// tests running on every screen.
#include <gtest/gtest.h>

#include <vector>

#include "core/game.hpp"
#include "play/board.hpp"
#include "play/fx.hpp"
#include "play/tiles.hpp"
#include "support/board_fixture.hpp"

namespace zp {
namespace {

// The cell under test is (5, 5), centre (343, 263); its left edge is x 320.
constexpr int cx = 343;
constexpr int cy = 263;
constexpr float py = 263.6f;  // projectile y, truncated to the centre's row

class board_hits_test : public test::board_fixture {
protected:
    // Cell (5, 5) laid out alone on a fresh board, no effects about.
    void lay_out(int tile1, int tile2, int shock_on) {
        destroy_all_fx(g);
        board_tag::new_board(g, 0);
        set_cell(5, 5, tile1, tile2);
        g.shock_on = shock_on;
    }
    // What the cells' pass left: one burst at (x, y) in colour cc where the
    // projectile was stopped, none where not; the cell wrecked into debris
    // with an explosion at its centre, or as it was.
    void expect_pass(bool stopped, float x, float y, int cc, bool debris, int tile1, int tile2) {
        if (stopped) {
            expect_one_burst_at(x, y, cc);
        } else {
            EXPECT_TRUE(g.particle_list.empty());
        }
        EXPECT_EQ(cell(5, 5).tile1, debris ? tile_debris : tile1);
        EXPECT_EQ(cell(5, 5).tile2, debris ? 0 : tile2);
        if (debris) {
            expect_explosion_at(cx, cy);
        } else {
            EXPECT_TRUE(g.explosion_list.empty());
        }
    }
    void expect_one_burst_at(float x, float y, int cc) {
        const std::vector<partcl_tag> ps = items(g.particle_list);
        ASSERT_EQ(ps.size(), 31u);
        for (const partcl_tag& p : ps) {
            ASSERT_EQ(p.x, x);
            ASSERT_EQ(p.y, y);
            ASSERT_EQ(p.cc, cc);
        }
    }
    void expect_explosion_at(int x, int y) {
        const std::vector<explod_tag> es = items(g.explosion_list);
        ASSERT_EQ(es.size(), 1u);
        EXPECT_EQ(es[0].x, static_cast<float>(x));
        EXPECT_EQ(es[0].y, static_cast<float>(y));
    }
};

struct shot_case {
    const char* what;
    int tile1, tile2, shock_on;
    float x;  // the shot's centre x
    int bot;  // whose shot: 1 green (frame 91), 2 blue (frame 95)
    bool stopped, debris;
};

TEST_F(board_hits_test, shots_are_stopped_by_walls_crates_laser_cannons_and_live_shock_cells) {
    // Frame 91 spans x-2..x+1, frame 95 x-5..x+4; the crate's frame starts at x 323.
    const shot_case cases[] = {
        {"wall touched by one column", 2, 0, 1, 319.0f, 1, true, false},
        {"wall just missed", 2, 0, 1, 317.9f, 1, false, false},
        {"blue shot on a wall", 2, 0, 1, 330.0f, 2, true, false},
        {"crate square but not the crate", 1, 4, 1, 319.0f, 1, false, false},
        {"crate touched", 1, 4, 1, 322.0f, 1, true, true},
        {"blue shot on a crate", 1, 4, 1, 343.0f, 2, true, true},
        {"laser cannon up", 21, 0, 1, 330.0f, 1, true, false},
        {"laser cannon left", 24, 0, 0, 330.0f, 2, true, false},
        {"live shock cannon", 31, 0, 1, 330.0f, 1, true, false},
        {"live up shock cannon", 35, 0, 1, 330.0f, 1, true, false},
        {"live shock beam", 51, 0, 1, 330.0f, 2, true, false},
        {"dead shock cannon", 43, 0, 0, 343.0f, 1, false, false},
        {"dead shock beam", 47, 0, 0, 343.0f, 2, false, false},
        {"pit", 5, 0, 1, 343.0f, 1, false, false},
        {"slider", 27, 0, 1, 343.0f, 1, false, false},
        {"rotator", 1, 13, 1, 343.0f, 1, false, false},
        {"void", 0, 0, 1, 343.0f, 1, false, false},
    };
    for (const shot_case& sc : cases) {
        SCOPED_TRACE(sc.what);
        lay_out(sc.tile1, sc.tile2, sc.shock_on);
        btshot_tag::shoot(g, sc.x, py, sc.bot, 0);
        cells_frame();
        EXPECT_EQ(g.shot_list.empty(), sc.stopped);
        // The burst is the cell's, not the shot's, coloured by whose shot it was.
        expect_pass(sc.stopped, static_cast<float>(cx), static_cast<float>(cy), sc.bot == 1 ? 0 : 1,
                    sc.debris, sc.tile1, sc.tile2);
    }
}

struct bolt_case {
    const char* what;
    int tile1, tile2, shock_on;
    float x;  // the bolt's centre x; frame 25 spans x-4..x+3 upright
    int rot;
    bool stopped, debris;
};

TEST_F(board_hits_test, bolts_are_stopped_by_walls_crates_and_live_shock_cells_only) {
    const bolt_case cases[] = {
        {"wall", 2, 0, 1, 318.7f, 0, true, false},
        {"wall just missed", 2, 0, 1, 316.0f, 0, false, false},
        {"tested upright whatever its heading", 2, 0, 1, 310.0f, 90, false, false},
        // The crate's floor is the shape a bolt meets: x 318 misses the crate's own frame.
        {"crate square", 1, 4, 1, 318.7f, 0, true, true},
        {"laser cannon", 22, 0, 1, 343.0f, 90, false, false},
        {"live shock cannon", 39, 0, 1, 330.0f, 0, true, false},
        {"live shock beam", 47, 0, 1, 330.0f, 0, true, false},
        {"dead shock cannon", 31, 0, 0, 343.0f, 0, false, false},
        {"dead shock beam", 54, 0, 0, 343.0f, 0, false, false},
        {"rollers", 6, 0, 1, 343.0f, 0, false, false},
        {"debris", 83, 0, 1, 343.0f, 0, false, false},
    };
    for (const bolt_case& bc : cases) {
        SCOPED_TRACE(bc.what);
        lay_out(bc.tile1, bc.tile2, bc.shock_on);
        blaser_tag::fire(g, bc.x, py, bc.rot);
        cells_frame();
        EXPECT_EQ(g.laser_list.empty(), bc.stopped);
        // The burst is at the bolt's own position, truncated.
        expect_pass(bc.stopped, static_cast<float>(static_cast<int>(bc.x)),
                    static_cast<float>(cy), 1, bc.debris, bc.tile1, bc.tile2);
    }
}

TEST_F(board_hits_test, a_crate_hit_in_a_frame_is_drawn_as_debris_from_the_next) {
    set_cell(5, 5, tile_floor, tile_crate);
    blaser_tag::fire(g, 343.0f, py, 0);
    cells_frame();
    EXPECT_EQ(frame_at(cx, cy), tile_crate);
    EXPECT_EQ(cell(5, 5).tile1, tile_debris);
    cells_frame();
    EXPECT_EQ(frame_at(cx, cy), tile_debris);
}

TEST_F(board_hits_test, a_stopped_shot_is_out_at_once_for_the_cells_after_it) {
    // One shot over the crates of (5, 4) and (5, 5): the first cell takes it.
    set_cell(5, 4, tile_floor, tile_crate);
    set_cell(5, 5, tile_floor, tile_crate);
    btshot_tag::shoot(g, 343.0f, 240.0f, 1, 0);
    btshot_tag::shoot(g, 343.0f, 240.0f, 1, 0);  // a second shot there takes the second crate
    btshot_tag::shoot(g, 343.0f, 240.0f, 1, 0);  // a third finds no crate left
    cells_frame();
    EXPECT_EQ(cell(5, 4).tile1, tile_debris);
    EXPECT_EQ(cell(5, 5).tile1, tile_debris);
    EXPECT_EQ(g.shot_list.size(), 1u);
    EXPECT_EQ(g.particle_list.size(), 62u);
    EXPECT_EQ(g.explosion_list.size(), 2u);
}

TEST_F(board_hits_test, the_tests_run_on_every_screen) {
    set_cell(5, 5, tile_wall);
    for (int state : {state_game, state_pause, state_menu, state_editor, state_board_select}) {
        SCOPED_TRACE(state);
        destroy_all_fx(g);
        g.game_state = state;
        btshot_tag::shoot(g, 330.0f, py, 1, 0);
        blaser_tag::fire(g, 330.0f, py, 0);
        cells_frame();
        EXPECT_TRUE(g.shot_list.empty());
        EXPECT_TRUE(g.laser_list.empty());
        EXPECT_EQ(g.particle_list.size(), 62u);
    }
}

TEST_F(board_hits_test, a_shot_left_from_a_game_wrecks_a_crate_of_the_board_shown_next) {
    btshot_tag::shoot(g, 297.0f, 217.0f, 2, 0);  // left in flight when the game was left
    g.game_state = state_board_select;
    board_tag::load_board(g, 1, 0);  // board 1 has a crate at (4, 4), centre (297, 217)
    ASSERT_EQ(cell(4, 4).tile2, tile_crate);
    cells_frame();
    EXPECT_EQ(cell(4, 4).tile1, tile_debris);
    EXPECT_TRUE(g.shot_list.empty());
    cells_frame();
    EXPECT_EQ(frame_at(297, 217), tile_debris);

    // Starting the game empties the lists but keeps the wreck.
    destroy_all_fx(g);
    board_tag::init_board(g);
    EXPECT_EQ(cell(4, 4).tile1, tile_debris);
    EXPECT_EQ(cell(4, 4).tile2, 0);
}

}  // namespace
}  // namespace zp
