// A game on the headless platform with a small sheet whose frames have the
// exact collision extents of the real one (or with the real sheet), an
// all-floor board and helpers to lay out cells, robots, blocks and programs
// for the robot and rule tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "core/game.hpp"
#include "platform/platform.hpp"
#include "play/board.hpp"
#include "play/robots.hpp"
#include "play/tiles.hpp"
#include "shell/media.hpp"

namespace zp {
namespace {

// Columns and rows (inclusive) that hold the visible pixels of a frame.
struct extent {
    int c0, c1, r0, r1;
};

extent extent_of(int frame) {
    switch (frame) {
    case 3: return {4, 42, 4, 42};
    case 4: return {3, 43, 3, 43};
    case 25: return {19, 26, 3, 42};
    case 88:
    case 89: return {6, 39, 4, 40};
    case 92:
    case 93: return {6, 39, 5, 40};
    case 91: return {21, 24, 13, 32};
    case 95:
    case 96: return {18, 27, 11, 34};
    default: return {0, 45, 0, 45};
    }
}

// The blue robot's outline differs from the green one: its corners are cut.
bool cut_corner(int frame, int c, int r, const extent& e) {
    if (frame != 92 && frame != 93) return false;
    const int dx = std::min(c - e.c0, e.c1 - c);
    const int dy = std::min(r - e.r0, e.r1 - r);
    return dx + dy < 4;
}

Picture make_test_sheet_picture() {
    Picture pic;
    pic.w = 640;
    pic.h = 480;
    pic.px.assign(static_cast<size_t>(pic.w) * pic.h, 0);
    for (int f = 1; f < sheet_frames; ++f) {
        if (f == 30 || (f >= 67 && f <= 82) || f == 90 || f == 94) continue;
        const int ox = 1 + 47 * (f % 13);
        const int oy = 1 + 47 * (f / 13);
        const extent e = extent_of(f);
        for (int r = e.r0; r <= e.r1; ++r) {
            for (int c = e.c0; c <= e.c1; ++c) {
                if (cut_corner(f, c, r, e)) continue;
                pic.px[static_cast<size_t>(oy + r) * pic.w + ox + c] = 0x405060u + f;
            }
        }
    }
    return pic;
}

ImageId make_sheet(Platform& pf, const Picture& pic) {
    const ImageId img = pf.create_image(46, 46, sheet_frames, true);
    for (int f = 0; f < sheet_frames; ++f) {
        pf.set_frame(img, f, pic, 1 + 47 * (f % 13), 1 + 47 * (f / 13));
    }
    return img;
}

// The game's own sprite sheet 1, as packed into the program.
Picture real_sheet_picture(Platform& pf) {
    register_embedded_files(pf);
    return decode_png(pf.embedded("graphx\\zantiple_sf01.png"));
}

Platform& init_platform(Platform& pf) {
    PlatformOptions o;
    o.mode = GraphicsMode::offscreen;
    o.audio_device = false;
    o.real_clock = false;
    pf.init(o);
    pf.open_graphics(GraphicsMode::offscreen, 640, 480);
    return pf;
}

class board_fixture : public ::testing::Test {
protected:
    explicit board_fixture(bool real_sheet = false) : g(init_platform(pf)) {
        g.sheet = make_sheet(pf, real_sheet ? real_sheet_picture(pf) : make_test_sheet_picture());
        player_tag::create_all(g);
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 10; ++c) {
                board_tag& cell = g.board_cells[10 * r + c];
                cell = board_tag{};
                cell.x = cell_x(c);
                cell.y = cell_y(r);
                cell.tile1 = tile_floor;
            }
        }
        g.player_mode = 2;
        g.shock_on = 1;
        // Both robots parked apart on plain floor, facing up, nothing to do.
        place(0, 0, 9, 0);
        place(1, 9, 9, 0);
        for (player_tag& p : g.players) p.pr_ctr = 10;
        plain_state();
    }

    board_tag& cell(int c, int r) { return g.board_cells[10 * r + c]; }

    void set_cell(int c, int r, int tile1, int tile2 = 0) {
        cell(c, r).tile1 = tile1;
        cell(c, r).tile2 = tile2;
    }

    // Robot i on the centre of cell (c, r), which also becomes its start.
    player_tag& place(int i, int c, int r, int rot) {
        player_tag& p = g.players[i];
        p.x = static_cast<float>(cell_x(c));
        p.y = static_cast<float>(cell_y(r));
        p.sx = cell_x(c);
        p.sy = cell_y(r);
        p.rot = rot;
        p.srot = rot;
        p.frame = i == 0 ? frame_robot_green : frame_robot_blue;
        p.run_status = run_normal;
        p.spin = 0;
        p.disable = 0;
        return p;
    }

    // Robot i's program: these cards marked in slots 0.., the rest empty.
    void program(int i, std::initializer_list<int> cards) {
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

    void add_block(int c, int r) { g.block_list.add(plug_tag{cell_x(c), cell_y(r)}); }

    std::vector<plug_tag> blocks() {
        std::vector<plug_tag> v;
        g.block_list.walk([&](plug_tag& b, size_t) { v.push_back(b); });
        return v;
    }

    // Drawing state as the frame background leaves it, or a robot's heading.
    void plain_state(float rot = 0.0f, float scale = 1.0f) {
        g.qldraw.sip(blend_mask, 1.0f, rot, scale, scale);
    }

    void run_frames(int n) {
        for (int k = 0; k < n; ++k) player_tag::update_all(g, 1);
    }

    Platform pf;
    Game g;
};

}  // namespace
}  // namespace zp
