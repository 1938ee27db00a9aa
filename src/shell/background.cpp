// First drawing step of every frame: the cleared picture, the board cells,
// the editor's shade and help line or the menus' credits line, the frame.
#include "shell/background.hpp"

#include <string>

#include "core/game.hpp"
#include "core/states.hpp"
#include "play/board.hpp"

namespace zp {

namespace {

constexpr float line_y = 443.0f;

constexpr const char* help_line =
    "  welcome to the zantiple board editor >> click help to toggle this help message >> "
    "press esc at any time or click exit to quit >> tap space bar to plot blank "
    "spaces/tiles >> click left button to plot tiles or use menu items >> click right "
    "button to toggle top menu or abort sub menu items >> click on file to clear, load or "
    "save boards >> click on select to change current tile >> important board info >> "
    "make sure you have both green and blue (p1 & p2) start and charge pads on each board, "
    "or your board will be invalid! >> mirror image your boards so both robots have equal "
    "hazards and travel distances! >> to play your custom board exit the editor, change "
    "the board to 'custom' and start the game. >>";

constexpr const char* credits_line =
    "  zantiple v1.0 (c) 2026 quillwort lab >> concept and design by the quillwort lab "
    "team >> graphics by the lab's art team >> sound by the lab's audio team >> code by "
    "the lab's dev team >> thanks for playing! >>";

// Drawn at x, then 2 pixels further left; once its right end has passed x 0
// the line enters again at the board's right edge.
void scroll_line(Game& g, const std::string& text, int& scroll_x) {
    g.qldraw.t3d(text, static_cast<float>(scroll_x), line_y, 0.0f, 0);
    scroll_x -= 2;
    if (scroll_x < -g.pf.text_width(text)) scroll_x = scroll_start_x;
}

bool board_shaded(int editor_mode) {
    return editor_mode == edit_select || editor_mode == edit_clear ||
           editor_mode == edit_load || editor_mode == edit_save;
}

void draw_editor_layers(Game& g) {
    if (board_shaded(g.editor_mode)) {
        g.qldraw.sip(blend_alpha, 0.8f, 0.0f, 1.0f, 1.0f);
        g.pf.set_color(20, 20, 60);
        g.pf.fill_rect(90.0f, 10.0f, 460.0f, 460.0f);
    }
    if (g.help_visible != 0) {
        g.qldraw.sip(blend_alpha, 0.8f, 0.0f, 1.0f, 1.0f);
        g.pf.set_color(10, 60, 10);
        g.pf.fill_rect(90.0f, 439.0f, 458.0f, 30.0f);
        g.qldraw.sip(blend_alpha, 1.0f, 0.0f, 1.0f, 1.0f);
        g.pf.set_color(10, 255, 10);
        scroll_line(g, g.help_text, g.help_scroll_x);
    }
}

}  // namespace

void fill_scroll_texts(Game& g) {
    g.help_text = help_line;
    g.credits_text = credits_line;
}

int draw_background(Game& g) {
    g.pf.clear();
    // Not only drawing: each cell also tests every shot and bolt against
    // itself here, before the screen moves them, as the frame order requires.
    board_tag::update_all(g);
    if (g.game_state == state_editor) draw_editor_layers(g);
    if (g.game_state == state_menu || g.game_state == state_pause) {
        g.pf.set_color(10, 250, 10);
        g.qldraw.sip(blend_alpha, 1.0f, 0.0f, 1.0f, 1.0f);
        scroll_line(g, g.credits_text, g.credits_scroll_x);
    }
    // Left in force for the screen's own collision tests: rotation 0, scale 1.
    g.qldraw.sip(blend_mask, 1.0f, 0.0f, 1.0f, 1.0f);
    g.pf.set_color(255, 255, 255);
    g.pf.draw_image(g.backdrop_image, 0.0f, 0.0f, 0);
    return 0;
}

}  // namespace zp
