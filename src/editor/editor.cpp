// The board editor: plot tiles with the pointer, pick them from a palette,
// clear, load through the board bar and save custom boards.
#include "editor/editor.hpp"

#include <array>
#include <string>

#include "core/game.hpp"
#include "core/sound.hpp"
#include "play/board.hpp"
#include "play/robots.hpp"
#include "play/tiles.hpp"
#include "shell/board_select.hpp"

namespace zp {

namespace {

// A right click with the joystick button that stands in for it here.
int right_click(Game& g, int joy_button) {
    // The joystick is asked only when the mouse reports no click, and the two counts are not
    // added. Callers test the result for nonzero.
    const int n = g.pf.mouse_hits(mouse_right);
    return n != 0 ? n : g.pf.joy_hits(joy_button);
}

// The bounds are exclusive, which leaves x 91 to 549 and y 11 to 469. Ten cells of 46 pixels start
// at 90 and 10, so `cell_under` stays within 0 to 99 for these points.
bool on_board(int x, int y) { return x > 90 && x < 550 && y > 10 && y < 470; }

// Row times ten plus column: (300, 200) gives row 190 / 46 = 4 and column 210 / 46 = 4, cell 44.
// The result means nothing unless `on_board` holds, because division rounds toward zero and x = 50
// would also give column 0.
int cell_under(int x, int y) { return 10 * ((y - 10) / 46) + (x - 90) / 46; }

// Zones are 91 pixels wide, so x = 300 gives 210 / 91 = 2. The right end of the bar, from x = 454,
// gives 4 or 5, which match no label and fall to the callers' default case.
int bar_zone(int x, int y) { return (x > 90 && x < 550 && y < 40) ? (x - 90) / 91 : -1; }

// A bar of four labels at the top of the board, placed by text width.
void draw_bar(Game& g, const std::array<const char*, 4>& labels, int hovered) {
    draw_bar_strip(g);
    int x = 100;
    for (int i = 0; i < 4; ++i) {
        if (i == hovered) {
            g.pf.set_color(40, 255, 40);
        } else {
            g.pf.set_color(10, 200, 10);
        }
        g.qldraw.t3d(labels[i], static_cast<float>(x), 13, 0, 0);
        // Labels follow one another by text width while `bar_zone` uses fixed steps. Changing a
        // label's wording moves the labels after it but not the areas that react to the pointer.
        x += g.pf.text_width(std::string(labels[i]) + " ");
    }
}

// A cell never keeps an old overlay: a ground tile clears it, and an overlay brings plain floor
// with it, whatever ground was there before.
void plot(Game& g, int cell, int code) {
    board_tag& c = g.board_cells[cell];
    const bool overlay = is_overlay(code);
    c.tile1 = overlay ? tile_floor : code;
    c.tile2 = overlay ? code : 0;
}

// Both ways out. The music is stopped while the editor runs, but "Exit" and
// Escape in one frame leave twice: the first title tune must not be left
// looping under the second.
void leave(Game& g) {
    g.credits_scroll_x = scroll_start_x;
    switch_music(g, tune_title);
    g.game_state = state_menu;
    g.pf.move_mouse(menu_pointer_x, menu_pointer_y);
}

void plotting(Game& g) {
    const int x = g.pf.mouse_x();
    const int y = g.pf.mouse_y();
    const bool board = on_board(x, y);
    // Computed before the position is checked, so it may index a cell only where `board` is true.
    const int cell = cell_under(x, y);

    if (board) {
        g.qldraw.sip(blend_mask, 1.0f, 0.0f, 1.0f, 1.0f);
        g.pf.set_color(255, 255, 255);
        g.pf.draw_image(g.sheet, static_cast<float>(cell_x(cell % 10)), static_cast<float>(cell_y(cell / 10)),
                        frame_cursor);
    }
    const int zone = bar_zone(x, y);
    if (g.editor_menu_visible == 1) draw_bar(g, {"file", "select", "help", "Exit"}, zone);

    // The bar has already been drawn in this pass, so the toggle shows in the next one. The left
    // click handled below obeys the new value at once.
    if (right_click(g, 2) != 0) g.editor_menu_visible = g.editor_menu_visible == 1 ? 0 : 1;

    // The menu bar does not protect the cells under it from Space.
    if (g.space_presses() != 0 && board) plot(g, cell, tile_void);

    if (!board || g.left_clicks() == 0) return;
    // Clicks on the visible bar end here even when they hit no label, so they never plot a tile in
    // the cells beneath it.
    if (g.editor_menu_visible == 1 && y < 40) {
        switch (zone) {
            case 0: g.editor_mode = edit_file; break;
            case 1: g.editor_mode = edit_select; break;
            case 2:
                g.help_visible = g.help_visible == 1 ? 0 : 1;
                g.help_scroll_x = scroll_start_x;
                break;
            case 3: leave(g); break;  // the key and mouse state are kept
            default: break;
        }
        return;
    }
    plot(g, cell, g.editor_tile);
}

// "Exit" in this bar goes back to plotting, not to the main menu. With a right and a left click in
// one pass, the left click's choice is set last and wins.
void file_menu(Game& g) {
    const int x = g.pf.mouse_x();
    const int y = g.pf.mouse_y();
    const int zone = bar_zone(x, y);
    draw_bar(g, {"Clear", "Load", "Save", "Exit"}, zone);

    if (right_click(g, 1) != 0) g.editor_mode = edit_plot;
    if (g.left_clicks() != 0 && y < 40) {
        switch (zone) {
            case 0: g.editor_mode = edit_clear; break;
            case 1: g.editor_mode = edit_load; break;
            case 2: g.editor_mode = edit_save; break;
            case 3: g.editor_mode = edit_plot; break;
            default: break;
        }
    }
}

// Eight entries to a row, 52 pixels apart: (200, 130) gives row 63 / 52 = 1 and column 95 / 52 =
// 1, entry 9. There is no lower edge, so points far down give numbers above 39 and callers must
// check the upper limit.
int palette_entry(int x, int y) {
    if (y < 67 || x < 115 || x > 525) return -1;
    return 8 * ((y - 67) / 52) + (x - 105) / 52;
}

void palette(Game& g) {
    draw_bar_strip(g);
    g.pf.set_color(10, 255, 10);
    g.qldraw.t3d("Select Tile", 320, 25, 0, 1);

    if (g.pf.mouse_hits(mouse_right) != 0) g.editor_mode = edit_plot;

    g.qldraw.sip(blend_mask, 1.0f, 0.0f, 1.0f, 1.0f);
    // Five rows of eight, placed by their centres: entry 9 is at (190, 142). The 46-pixel squares
    // leave a gap of 6 between them.
    for (int i = 0; i < 40; ++i) {
        const float cx = static_cast<float>(138 + 52 * (i % 8));
        const float cy = static_cast<float>(90 + 52 * (i / 8));
        g.pf.set_color(0, 0, 0);
        g.pf.fill_rect(cx - 23, cy - 23, 46, 46);
        g.pf.set_color(255, 255, 255);
        g.pf.draw_image(g.sheet, cx, cy, g.editor_tile_codes[i]);
        if (g.editor_tile_codes[i] == g.editor_tile) g.pf.draw_image(g.sheet, cx, cy, frame_cursor);
    }

    const int entry = palette_entry(g.pf.mouse_x(), g.pf.mouse_y());
    if (entry >= 0 && entry < 40) {
        g.qldraw.sip(blend_alpha, 1.0f, 0.0f, 1.0f, 1.0f);
        g.pf.set_color(250, 250, 30);
        // The same entry number indexes `tile_names` and `editor_tile_codes`, so both tables must
        // keep the same order.
        g.qldraw.t3d(g.tile_names[entry], 320, 375, 0, 1);
    }
    if (g.left_clicks() != 0 && entry >= 0 && entry < 40) {
        g.editor_tile = g.editor_tile_codes[entry];
        g.editor_mode = edit_plot;
    }
}

void clear_question(Game& g) {
    draw_bar_strip(g);
    g.pf.set_color(10, 255, 10);
    g.qldraw.t3d("Clear Current Board?", 320, 25, 0, 1);
    g.pf.set_color(250, 250, 30);
    g.qldraw.t3d("left click to confirm", 320, 205, 0, 1);
    g.qldraw.t3d("right click to abort", 320, 245, 0, 1);

    // Confirming acts at once. A right click in the same pass cannot take it back, since it only
    // sets the mode that is already set.
    if (g.left_clicks() != 0) {
        g.editor_mode = edit_plot;
        board_tag::new_board(g, 0);
    }
    if (right_click(g, 1) != 0) g.editor_mode = edit_plot;
}

void load_bar(Game& g) {
    // The board bar runs once per pass while this mode lasts; a result of 1 ends the mode. The
    // right click is looked at afterwards, so the bar still gets the pass in which it is aborted.
    if (run_board_select(g) == 1) g.editor_mode = edit_plot;
    if (right_click(g, 1) != 0) g.editor_mode = edit_plot;
}

}  // namespace

int run_editor(Game& g) {
    player_tag::get_gpinputs(g);

    switch (g.editor_mode) {
        case edit_plot: plotting(g); break;
        case edit_file: file_menu(g); break;
        case edit_select: palette(g); break;
        case edit_clear: clear_question(g); break;
        case edit_load: load_bar(g); break;
        // Saving has no screen of its own. It takes one pass, writes under the current
        // `board_number` and returns to plotting.
        case edit_save:
            g.editor_mode = edit_plot;
            board_tag::save_board(g, g.board_number);
            break;
        default: break;
    }

    // Drawn after the mode's function so that the pointer lies on top. The `sip` call also
    // replaces whatever blend, alpha and scale the mode left behind.
    g.pf.set_color(255, 255, 255);
    g.qldraw.sip(blend_mask, 1.0f, 0.0f, 1.0f, 1.0f);
    g.qldraw.i3d(g.pointer_image, static_cast<float>(g.pf.mouse_x()), static_cast<float>(g.pf.mouse_y()), 0, 0,
                 0);

    if (g.pf.key_hits(key_escape) != 0) {
        leave(g);
        // Drops the remaining input of this pass so that the menu does not react to it.
        g.pf.flush_keys();
        g.pf.flush_mouse();
    }
    return 0;
}

}  // namespace zp
