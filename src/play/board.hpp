// The 100 board cells, the pushable blocks, board files, the cells' drawing
// and projectile tests, and the board's hazard cycle.
#pragma once

#include <cstddef>

namespace zp {

struct Game;

struct board_tag {
    int x = 0;
    int y = 0;
    int tile1 = 0;
    int tile2 = 0;
    int elec_beam = 0;
    int fr_tmr = 0;
    int fr_ctr = 0;
    int rotator_rot = 0;
    int pdstp = 0;

    static void new_board(Game& g, int create);
    static void init_board(Game& g);
    static void update_all(Game& g);
    static void load_board(Game& g, int number, int custom);
    static void save_board(Game& g, int number);
    void update(Game& g);
    static void run_board(Game& g);
};

struct plug_tag {
    int x = 0;
    int y = 0;

    static void create_one(Game& g, int x, int y);
    void update(Game& g);
    static void update_all(Game& g);
    static void destroy_all(Game& g);
};

// Pixel-exact overlap of two sheet frames at integer points under the current
// rotation and scale; a frame the sheet does not have never overlaps.
bool sheet_frames_overlap(Game& g, int frame_a, int ax, int ay, int frame_b, int bx, int by);

// Cell centre of column c, row r.
constexpr int cell_x(int c) { return 113 + 46 * c; }
constexpr int cell_y(int r) { return 33 + 46 * r; }

}  // namespace zp
