// The board bar across the top of the board: step the board number, show the
// board, start a game on it (or, inside the editor, go back to plotting).
#include "shell/board_select.hpp"

#include <string>

#include "core/game.hpp"
#include "core/sound.hpp"
#include "play/board.hpp"
#include "play/robots.hpp"
#include "play/tiles.hpp"

namespace zp {

namespace {

void load_current(Game& g) {
    board_tag::load_board(g, g.board_number, g.game_state == state_editor ? 1 : g.board_kind);
}

void step_board(Game& g, int delta) {
    g.board_number += delta;
    if (g.board_number < 1) g.board_number = 30;
    if (g.board_number > 30) g.board_number = 1;
    if (g.game_state == state_board_select) play_sfx(g, delta < 0 ? g.snd_promoff : g.snd_promon);
    load_current(g);
}

void start(Game& g) {
    if (board_is_valid(g) != 1) {
        play_sfx(g, g.snd_bdinvalid);
        return;
    }
    // new_game empties the block list that init_board then fills.
    player_tag::new_game(g);
    board_tag::init_board(g);
    play_sfx(g, g.snd_runproms);
    switch_music(g, tune_play);
    g.pf.move_mouse(320, 220);
}

// Returns 1 when "edit" was chosen.
int act(Game& g, int label) {
    switch (label) {
        case 0: step_board(g, -1); break;
        case 1: step_board(g, +1); break;
        case 2:
            if (g.game_state == state_editor) return 1;
            start(g);
            break;
        default: break;
    }
    return 0;
}

}  // namespace

void draw_bar_strip(Game& g) {
    g.qldraw.sip(blend_alpha, 0.8f, 0.0f, 1.0f, 1.0f);
    g.pf.set_color(10, 60, 10);
    g.pf.fill_rect(90, 10, 459, 30);
    g.qldraw.sip(blend_alpha, 1.0f, 0.0f, 1.0f, 1.0f);
}

int run_board_select(Game& g) {
    draw_bar_strip(g);

    std::string number = std::to_string(g.board_number);
    if (g.board_number < 10) number.insert(0, 1, '0');
    g.pf.set_color(10, 200, 10);
    g.qldraw.t3d(number, static_cast<float>(540 - g.pf.text_width(number)), 13, 0, 0);

    const int x = g.pf.mouse_x();
    const int y = g.pf.mouse_y();
    const int hovered = y < 30 ? (x - 100) / 150 : -1;

    const char* labels[3] = {"<< prev", "next >>", g.game_state == state_editor ? "edit" : "start"};
    for (int i = 0; i < 3; ++i) {
        if (i == hovered) {
            g.pf.set_color(40, 255, 40);
        } else {
            g.pf.set_color(10, 200, 10);
        }
        g.qldraw.t3d(labels[i], static_cast<float>(100 + 150 * i), 13, 0, 0);
        // Taken once a label: a click and a button-0 press in one frame act twice.
        if (g.left_clicks() != 0 && hovered >= 0 && hovered <= 2) {
            if (act(g, hovered) == 1) return 1;
        }
    }

    player_tag::get_gpinputs(g);
    return 0;
}

int board_is_valid(Game& g) {
    int count[4] = {0, 0, 0, 0};
    for (const board_tag& c : g.board_cells) {
        if (is_pad(c.tile1)) count[c.tile1 - tile_p1_start]++;
    }
    return count[0] == 1 && count[1] == 1 && count[2] == 1 && count[3] == 1 ? 1 : 0;
}

}  // namespace zp
