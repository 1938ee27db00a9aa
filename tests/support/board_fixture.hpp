// The play tests' fixture: a two-versus game started the game's way on an
// all-floor board in a scratch program folder, with sprite sheet 1 cut from
// the marked sheet (the real shapes, one colour a frame) or the real one, and
// helpers to lay out cells, robots, blocks and programs.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/game.hpp"
#include "platform/test_hooks.hpp"
#include "support/test_game.hpp"

namespace zp::test {

// Which picture sprite sheet 1 is cut from.
enum class sheet1 {
    marked,  // marked_sheet1: a pixel read back names its frame
    real,    // real_sheet1: the game's own pixels
};

class board_fixture : public ::testing::Test {
protected:
    explicit board_fixture(sheet1 sheet = sheet1::marked);

    board_tag& cell(int c, int r) { return g.board_cells[10 * r + c]; }
    void set_cell(int c, int r, int tile1, int tile2 = 0);

    // Robot i standing there with nothing under way, facing `rot`; the place
    // also becomes its start. Two names, not two overloads: whole-number
    // pixels must never be read as a column and a row.
    player_tag& put_robot_at(int i, float x, float y, int rot = 0);
    player_tag& put_robot_in_cell(int i, int c, int r, int rot = 0);

    // Robot i's program: these cards marked in slots 0.., the rest empty.
    void program(int i, std::initializer_list<int> cards);
    // Frames of both robots running their cards.
    void run_frames(int n);

    void add_block(int c, int r);
    std::vector<plug_tag> blocks() { return items(g.block_list); }

    template <class T>
    static std::vector<T> items(obj_list<T>& list) {
        std::vector<T> v;
        list.walk([&](T& o, size_t) { v.push_back(o); });
        return v;
    }

    // Drawing state as the frame background leaves it, or turned to a
    // robot's heading and scaled.
    void plain_state(float rot = 0.0f, float scale = 1.0f);

    // The cells' pass of one frame, on a cleared picture.
    void cells_frame();
    // On the marked sheet: the frame whose colour lies at (x, y), 0 for
    // black, -1 for any colour that is no frame's.
    int frame_at(int x, int y) const;

    TempDir dir;  // the program folder: data\ and Boards\ are looked for here
    TestGame tg;
    Game& g;
    Platform& pf;
};

}  // namespace zp::test
