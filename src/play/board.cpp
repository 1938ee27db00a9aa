// The 100 board cells: reset, board files, preparing a board for a game, the
// cells' drawing by screen and their tests against shots and bolts; blocks.
#include "play/board.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "core/sound.hpp"
#include "play/fx.hpp"
#include "play/tiles.hpp"

namespace zp {

namespace {

// Keeps the 10 by 10 grid in which a cell has a floor code, tile1, and an item code, tile2.
// Loading first resets the grid and then reads stored codes over it; init_board must follow before
// play, because it turns those codes into door directions, beam flags, robot positions and
// separate block objects. Each frame update_all draws a cell and at once tests it against the shot
// and bolt lists, where a hit can change the cell, remove the projectile and start effects. Saving
// writes the current codes back in the order loading reads them.
constexpr int board_file_bytes = 800;

// Board files made outside the game may hold any integer: a code that is no
// frame of the sheet draws nothing, whatever offset it carries.
void draw_sheet_frame(Game& g, int code, int offset, int x, int y) {
    const int frames = g.pf.frame_count(g.sheet);
    // The offset is compared with frames - code, not added to the code first, because a huge code
    // from a file could overflow the sum. With 64 frames and code 60, offset 3 draws frame 63 and
    // offset 4 is refused.
    if (code < 0 || code >= frames || offset < 0 || offset >= frames - code) return;
    g.pf.draw_image(g.sheet, static_cast<float>(x), static_cast<float>(y), code + offset);
}

void draw_sheet_frame(Game& g, int code, int x, int y) { draw_sheet_frame(g, code, 0, x, y); }

// A game path: the platform resolves it in the program's folder.
std::string custom_board_path(int number) { return "Boards\\board" + std::to_string(number) + ".dat"; }

// Cells come row by row, tile1 before tile2, as save_board writes them. No code is checked here,
// so later users of a code must do their own range check.
void read_cells(Game& g, Stream& s) {
    for (board_tag& c : g.board_cells) {
        c.tile1 = read_i32(s);
        c.tile2 = read_i32(s);
    }
}

// Code 0 tints the burst (50, 100, 225) in partcl_tag::update, and 1 tints it (225, 100, 100).
int burst_code(int shot_frame) { return shot_frame == frame_shot_green ? 0 : 1; }

void test_shots(Game& g, board_tag& c) {
    g.shot_list.walk([&](btshot_tag& s, size_t i) {
        const int sx = static_cast<int>(s.x);
        const int sy = static_cast<int>(s.y);
        // Copied so that stop() can still choose the burst's colour after the shot has been taken
        // out.
        const int f = s.frame;
        auto hits = [&](int frame) {
            return sheet_frames_overlap(g, f, sx, sy, frame, c.x, c.y);
        };
        auto stop = [&] {
            g.shot_list.take_out(i);
            partcl_tag::create_em(g, static_cast<float>(c.x), static_cast<float>(c.y),
                                  burst_code(f));
        };
        // The crate is tested before the floor codes. Both codes change on a hit, so the next shot
        // in the same walk meets debris, and one crate uses up one shot.
        if (c.tile2 == tile_crate && hits(tile_crate)) {
            c.tile2 = 0;
            c.tile1 = tile_debris;
            stop();
            explod_tag::create_it(g, c.x, c.y);
            return;
        }
        if (c.tile1 == tile_wall && hits(tile_wall)) return stop();
        if (is_laser_cannon(c.tile1) && hits(c.tile1)) return stop();
        // From here on only electric parts are left, and with the shock off shots pass through
        // them.
        if (g.shock_on == 0) return;
        if (is_shock_cannon(c.tile1) && hits(c.tile1)) return stop();
        if (is_shock_beam(c.tile1) && hits(c.tile1)) return stop();
    });
}

// Unlike shots, bolts are not tested against laser cannons: lasers_phase starts each bolt at its
// own cannon's centre. The burst also appears at the bolt, not at the cell's centre.
void test_bolts(Game& g, board_tag& c) {
    g.laser_list.walk([&](blaser_tag& b, size_t i) {
        const int lx = static_cast<int>(b.x);
        const int ly = static_cast<int>(b.y);
        auto hits = [&](int frame) {
            return sheet_frames_overlap(g, frame_laser, lx, ly, frame, c.x, c.y);
        };
        auto burst = [&] {
            partcl_tag::create_em(g, static_cast<float>(lx), static_cast<float>(ly), 1);
        };
        if (c.tile1 == tile_wall && hits(tile_wall)) {
            g.laser_list.take_out(i);
            return burst();
        }
        // The crate's floor, not the crate, is the shape a bolt meets.
        if (c.tile2 == tile_crate && hits(c.tile1)) {
            c.tile1 = tile_debris;
            c.tile2 = 0;
            g.laser_list.take_out(i);
            explod_tag::create_it(g, c.x, c.y);
            return burst();
        }
        if (g.shock_on != 0 && (is_shock_cannon(c.tile1) || is_shock_beam(c.tile1)) &&
            hits(c.tile1)) {
            g.laser_list.take_out(i);
            burst();
        }
    });
}

void draw_in_game(Game& g, board_tag& c) {
    if (c.elec_beam == 1 && g.shock_on == 1) {
        // Two per update against a limit of 6 holds each picture for 3 updates, so the four frames
        // 0 to 3 repeat every 12 updates.
        c.fr_tmr += 2;
        if (c.fr_tmr >= 6) {
            c.fr_tmr = 0;
            c.fr_ctr += 1;
            if (c.fr_ctr > 3) c.fr_ctr = 0;
        }
        draw_sheet_frame(g, c.tile1, c.fr_ctr, c.x, c.y);
        if (c.tile2 != 0) draw_sheet_frame(g, c.tile2, c.x, c.y);
        return;
    }
    if (c.elec_beam == 1 && g.shock_on == 0) {
        // The dead cannon's housing over plain floor; a dead beam is floor.
        draw_sheet_frame(g, tile_floor, c.x, c.y);
        // The four dead housings are consecutive frames from tile_shock_off, in the order down,
        // up, right, left, which is not the order of the live codes.
        switch (c.tile1) {
        case tile_shock_down: draw_sheet_frame(g, tile_shock_off, c.x, c.y); break;
        case tile_shock_up_play: draw_sheet_frame(g, tile_shock_off + 1, c.x, c.y); break;
        case tile_shock_right: draw_sheet_frame(g, tile_shock_off + 2, c.x, c.y); break;
        case tile_shock_left: draw_sheet_frame(g, tile_shock_off + 3, c.x, c.y); break;
        default: break;
        }
        return;
    }
    draw_sheet_frame(g, c.tile1, c.fr_ctr, c.x, c.y);
    if (is_rotator(c.tile2)) {
        g.qldraw.sip(blend_mask, 1.0f, static_cast<float>(c.rotator_rot), 1.0f, 1.0f);
        draw_sheet_frame(g, c.tile2, c.x, c.y);
    } else if (c.tile2 != 0) {
        draw_sheet_frame(g, c.tile2, c.x, c.y);
    }
}

}  // namespace

// Two centred frames can only touch when their handles lie within the sum of
// their rotated half-diagonals; most pairs never reach the platform.
bool sheet_frames_overlap(Game& g, int frame_a, int ax, int ay, int frame_b, int bx, int by) {
    const int frames = g.pf.frame_count(g.sheet);
    // Checked before the platform is asked, since stored codes may be any integer.
    if (frame_a < 0 || frame_a >= frames || frame_b < 0 || frame_b >= frames) return false;
    const double s = std::fmax(std::fabs(g.pf.scale_x()), std::fabs(g.pf.scale_y()));
    // Two half-diagonals make one full diagonal, scaled by the larger axis, plus 4 pixels of
    // margin. For 48 by 48 frames at scale 1 that is about 71.9, so centres 72 apart on either
    // axis are rejected without a pixel test.
    const double reach =
        std::hypot(g.pf.frame_width(g.sheet), g.pf.frame_height(g.sheet)) * s + 4.0;
    if (std::fabs(static_cast<double>(ax) - bx) > reach ||
        std::fabs(static_cast<double>(ay) - by) > reach) {
        return false;
    }
    return g.pf.images_overlap(g.sheet, frame_a, ax, ay, g.sheet, frame_b, bx, by);
}

void board_tag::new_board(Game& g, int create) {
    for (int i = 0; i < 100; ++i) {
        board_tag& c = g.board_cells[i];
        // With create 0, fields not set below, such as pdstp and rotator_rot, keep their old
        // values.
        if (create != 0) c = board_tag{};
        // The index runs along rows: cell 37 is column 7, row 3, centred at (435, 171).
        c.x = cell_x(i % 10);
        c.y = cell_y(i / 10);
        c.tile1 = tile_floor;
        c.tile2 = 0;
        c.fr_tmr = 0;
        c.fr_ctr = 0;
        c.elec_beam = 0;
    }
}

void board_tag::init_board(Game& g) {
    for (int i = 0; i < 100; ++i) {
        board_tag& c = g.board_cells[i];
        c.x = cell_x(i % 10);
        c.y = cell_y(i / 10);
        // pdstp is what doors_phase adds to a door's code at each step, so a closed door starts
        // upward and an open one downward. elec_beam marks the cells whose drawing follows
        // shock_on.
        switch (c.tile1) {
        case tile_door_closed: c.pdstp = 1; break;
        case tile_door_open: c.pdstp = -1; break;
        case tile_shock_down:
        case tile_shock_right:
        case tile_shock_left:
        case tile_beam_v:
        case tile_beam_h: c.elec_beam = 1; break;
        case tile_shock_up:
            // Stored as 36, played as 35 so that its frames run 35..38.
            c.tile1 = tile_shock_up_play;
            c.elec_beam = 1;
            break;
        case tile_p1_start:
        case tile_p2_start: {
            const int p = c.tile1 == tile_p1_start ? 0 : 1;
            player_tag& bot = g.players[p];
            bot.x = static_cast<float>(c.x);
            bot.y = static_cast<float>(c.y);
            bot.sx = c.x;
            bot.sy = c.y;
            bot.frame = p == 0 ? frame_robot_green : frame_robot_blue;
            bot.fr_ctr = 0;
            // Rows 0 to 4 have centres from y 33 to 217 and give 180; rows 5 to 9, from 263 to
            // 447, give 0.
            bot.rot = c.y <= 240 ? 180 : 0;  // face into the board
            bot.srot = bot.rot;
            break;
        }
        default: break;
        }
        if (c.tile2 == tile_block) {
            c.tile2 = 0;
            // The block leaves the cell and becomes an object of its own in block_list. That list
            // is not emptied here, so blocks of an earlier board stay unless plug_tag::destroy_all
            // ran first.
            plug_tag::create_one(g, c.x, c.y);
        } else if (is_rotator(c.tile2)) {
            c.rotator_rot = 0;
        }
    }
}

void board_tag::update_all(Game& g) {
    for (board_tag& c : g.board_cells) c.update(g);
    // Drawn after the whole grid, so that no cell's floor covers a block.
    if (g.game_state == state_game) plug_tag::update_all(g);
}

void board_tag::load_board(Game& g, int number, int custom) {
    // Clearing first means that each early return below leaves a board of plain floor, not the
    // previous board.
    new_board(g, 0);
    std::unique_ptr<Stream> s;
    if (custom == 0) {
        s = g.pf.open_embedded("maps\\zantiple\\board" + std::to_string(number) + ".dat");
        if (!s) {
            std::fprintf(stderr, "zantiple: standard board %d is missing from the program\n",
                         number);
            return;
        }
    } else {
        const std::string path = custom_board_path(number);
        // A custom board that does not exist is simply empty, without a message; only a file that
        // exists but cannot be opened is reported.
        if (!g.pf.is_regular_file(path)) return;
        s = g.pf.open_read(path);
        if (!s) {
            std::fprintf(stderr, "zantiple: cannot read board file %s; it loads as empty\n",
                         g.pf.resolve(path).c_str());
            return;
        }
    }
    read_cells(g, *s);
}

void board_tag::save_board(Game& g, int number) {
    std::vector<uint8_t> bytes;
    // 100 cells of two 4-byte codes make the 800 bytes.
    bytes.reserve(board_file_bytes);
    auto put = [&](int32_t v) {
        // Unsigned, so negative codes shift cleanly into bytes, lowest first: 300 is written as
        // 44, 1, 0, 0 and -1 as four bytes of 255.
        const auto u = static_cast<uint32_t>(v);
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(u >> (8 * k)));
    };
    // Codes are written as they stand, so a board must be saved before init_board, which renumbers
    // the upward shock cannon and takes blocks out of tile2.
    for (const board_tag& c : g.board_cells) {
        put(c.tile1);
        put(c.tile2);
    }
    const std::string path = custom_board_path(number);
    std::string why;
    // Failure is told by sound and stderr only; the caller gets no result.
    if (!g.pf.save_atomic(path, bytes, why)) {
        play_sfx(g, g.snd_bdinvalid);
        std::fprintf(stderr, "zantiple: cannot save board %d to %s: %s\n", number,
                     g.pf.resolve(path).c_str(), why.c_str());
    }
}

void board_tag::update(Game& g) {
    // A rotator or an effect drawn earlier may have left a rotation or scale set, and that would
    // affect both this cell's drawing and its overlap tests.
    g.qldraw.sip(blend_mask, 1.0f, 0.0f, 1.0f, 1.0f);
    if (g.game_state == state_game) {
        draw_in_game(g, *this);
    } else if (g.game_state == state_editor || g.game_state == state_board_select) {
        // The codes as stored: nothing animated or turned.
        draw_sheet_frame(g, tile1, fr_ctr, x, y);
        if (tile2 != 0) draw_sheet_frame(g, tile2, x, y);
    }
    // In every screen, from the background's pass: the cells meet the shots
    // and bolts where the last frame left them, before the turn moves them.
    test_shots(g, *this);
    test_bolts(g, *this);
}

void plug_tag::create_one(Game& g, int x, int y) { g.block_list.add(plug_tag{x, y}); }

void plug_tag::update(Game& g) {
    g.qldraw.sip(blend_mask, 1.0f, 0.0f, 1.0f, 1.0f);
    draw_sheet_frame(g, tile_block, x, y);
}

void plug_tag::update_all(Game& g) {
    g.block_list.walk([&](plug_tag& b, size_t) { b.update(g); });
}

void plug_tag::destroy_all(Game& g) { g.block_list.clear(); }

}  // namespace zp
