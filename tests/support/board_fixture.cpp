// Test support: a game started on an all-floor board, and the play tests'
// helpers to lay it out.
#include "support/board_fixture.hpp"

#include "play/board.hpp"
#include "play/robots.hpp"
#include "play/tiles.hpp"
#include "shell/media.hpp"
#include "support/marked_sheet.hpp"

namespace zp::test {

board_fixture::board_fixture(sheet1 sheet)
    : tg(Options{media::blank, 0, dir.path()}), g(tg.game()), pf(tg.pf()) {
    cut_sheet1(g, sheet == sheet1::real ? real_sheet1(pf) : marked_sheet1(pf));
    g.player_mode = mode_2_versus;
    // Started as the board selection starts a game. Custom board 1 is not in
    // the scratch folder, so it loads as all floor; the two start pads bring
    // the robots on in the bottom corners, facing up, and then go again, so
    // that only the cells a test lays out have rules.
    board_tag::load_board(g, 1, 1);
    set_cell(0, 9, tile_p1_start);
    set_cell(9, 9, tile_p2_start);
    player_tag::new_game(g);
    board_tag::init_board(g);
    set_cell(0, 9, tile_floor);
    set_cell(9, 9, tile_floor);
    for (player_tag& p : g.players) p.pr_ctr = 10;  // no card to run
    plain_state();
}

void board_fixture::set_cell(int c, int r, int tile1, int tile2) {
    cell(c, r).tile1 = tile1;
    cell(c, r).tile2 = tile2;
}

player_tag& board_fixture::put_robot_at(int i, float x, float y, int rot) {
    player_tag& p = g.players[i];
    p.x = x;
    p.y = y;
    p.sx = static_cast<int>(x);
    p.sy = static_cast<int>(y);
    p.rot = rot;
    p.srot = rot;
    p.run_status = run_normal;
    p.spin = 0;
    p.disable = 0;
    p.shield = 0;
    return p;
}

player_tag& board_fixture::put_robot_in_cell(int i, int c, int r, int rot) {
    return put_robot_at(i, static_cast<float>(cell_x(c)), static_cast<float>(cell_y(r)), rot);
}

void board_fixture::program(int i, std::initializer_list<int> cards) {
    player_tag& p = g.players[i];
    for (int k = 0; k < 10; ++k) {
        p.prom[k] = 0;
        p.promset[k] = 0;
    }
    int k = 0;
    for (int c : cards) {
        p.prom[k] = c;
        p.promset[k] = 1;
        ++k;
    }
    p.pr_ctr = 0;
    p.pr_tmr = 0;
    p.prdone = 0;
}

void board_fixture::run_frames(int n) {
    for (int k = 0; k < n; ++k) player_tag::update_all(g, 1);
}

void board_fixture::add_block(int c, int r) { plug_tag::create_one(g, cell_x(c), cell_y(r)); }

void board_fixture::plain_state(float rot, float scale) {
    g.qldraw.sip(blend_mask, 1.0f, rot, scale, scale);
    pf.set_color(255, 255, 255);
}

void board_fixture::cells_frame() {
    pf.clear();
    board_tag::update_all(g);
}

int board_fixture::frame_at(int x, int y) const { return frame_of_rgb(read_back(pf).at(x, y)); }

}  // namespace zp::test
