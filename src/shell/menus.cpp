// The main menu and the pause menu: seven items hovered by the pointer's y,
// one click runs the hovered item's action.
#include "shell/menus.hpp"

#include <string>

#include "core/game.hpp"
#include "core/sound.hpp"
#include "core/states.hpp"
#include "play/board.hpp"
#include "play/fx.hpp"
#include "play/robots.hpp"

namespace zp {

namespace {

// Builds the text anew on each call, so a changed level, board kind or player mode shows without
// any stored label to update. The levels index volume_labels directly and must stay within 0 to
// 10.
std::string item_label(const Game& g, int i) {
    const bool pause = g.game_state == state_pause;
    switch (i) {
        case 0: return pause ? "Resume Game" : g.menu_items[0];
        case 2: return g.menu_items[2] + g.board_kind_names[g.board_kind];
        case 3: return g.menu_items[3] + g.player_mode_names[g.player_mode];
        case 4: return g.menu_items[4] + g.volume_labels[g.sound_level];
        case 5: return g.menu_items[5] + g.volume_labels[g.music_level];
        case 6: return pause ? "Quit Current Game" : g.menu_items[6];
        default: return g.menu_items[i];
    }
}

// Max, Off, 10% ... 90%, Max: the volume grows by float steps of 0.1, so
// "Max" after a round is the sum of ten steps, not exactly 1.0.
void step_volume(int& level, float& volume) {
    // Level and volume move together: level 9 steps to 10 and is kept, the next step gives 11 and
    // wraps both to zero. Assigning 0.0 also discards the rounding error gathered over the round.
    level += 1;
    volume += 0.1f;
    if (level > 10) {
        level = 0;
        volume = 0.0f;
    }
}

void step_sound_volume(Game& g) {
    step_volume(g.sound_level, g.sound_volume);
    play_sfx(g, g.snd_runproms);  // heard at the new volume
}

// The music channel is given the new volume directly, so no tune has to be restarted.
void step_music_volume(Game& g) {
    step_volume(g.music_level, g.music_volume);
    g.pf.channel_volume(g.music_channel, g.music_volume);
}

void open_editor(Game& g) {
    g.editor_mode = edit_load;
    g.pf.move_mouse(435, 25);
    destroy_all_fx(g);
    g.pf.channel_stop(g.music_channel);
    // Kind 1 is passed whatever g.board_kind says, just as the board bar does while the editor is
    // open.
    board_tag::load_board(g, g.board_number, 1);
    play_sfx(g, g.snd_runproms);
    g.game_state = state_editor;
    g.help_scroll_x = scroll_start_x;
}

void main_action(Game& g, int item) {
    switch (item) {
        case 0:
            // Puts the pointer on the third label of the board bar: y 25 is under 30 and (435 -
            // 100) / 150 = 2, the start label.
            g.pf.move_mouse(435, 25);
            g.game_state = state_board_select;
            play_sfx(g, g.snd_slctboard);
            board_tag::load_board(g, g.board_number, g.board_kind);
            break;
        case 1: open_editor(g); break;
        case 2:
            play_sfx(g, g.snd_runproms);
            g.board_kind = g.board_kind + 1 > 1 ? 0 : g.board_kind + 1;
            break;
        case 3:
            play_sfx(g, g.snd_runproms);
            // Wraps from mode_2_versus back to mode_1_green, which keeps the value a valid index
            // for player_mode_names.
            g.player_mode = g.player_mode + 1 > mode_2_versus ? mode_1_green : g.player_mode + 1;
            break;
        case 4: step_sound_volume(g); break;
        case 5: step_music_volume(g); break;
        case 6: g.quit_requested = 1; break;
        default: break;
    }
}

// Items 1 to 3, drawn dimmed while paused, fall through to default, as does a pointer outside the
// rows.
void pause_action(Game& g, int item) {
    switch (item) {
        case 0:
            g.game_state = state_game;
            play_sfx(g, g.snd_runproms);
            switch_music(g, tune_play);
            break;
        case 4: step_sound_volume(g); break;
        case 5: step_music_volume(g); break;
        // Returns to the main menu without leaving the program. No music switch is needed, as
        // pausing already changed to the title tune.
        case 6:
            g.game_state = state_menu;
            play_sfx(g, g.snd_runproms);
            player_tag::set_status(g, 0, panel_idle, panel_charging);
            player_tag::set_status(g, 1, panel_idle, panel_charging);
            g.pf.move_mouse(menu_pointer_x, menu_pointer_y);
            break;
        default: break;
    }
}

}  // namespace

int run_menu(Game& g) {
    const int px = g.pf.mouse_x();
    const int py = g.pf.mouse_y();
    const bool pause = g.game_state == state_pause;

    g.pf.set_color(180, 180, 180);
    g.qldraw.sip(blend_mask, 1.0f, 0.0f, 1.0f, 1.0f);
    g.qldraw.i3d(g.title_image, 320, 80, 0, 0, 0);

    // Rows are 40 pixels high: y 149 to 187 is item 0, y 188 is item 1. The test is needed because
    // integer division truncates towards zero, so y 120 would otherwise give 0 and hover the first
    // item. Values above 6 match no row and no action.
    const int hovered = py > 148 ? (py - 148) / 40 : -1;
    for (int i = 0; i < 7; ++i) {
        const bool hot = i == hovered;
        const float scale = hot ? 1.2f : 1.0f;
        // Tested before hot, so a dimmed item keeps its colour under the pointer, though it still
        // grows to 1.2.
        if (pause && i >= 1 && i <= 3) {
            g.pf.set_color(100, 100, 150);
        } else if (hot) {
            g.pf.set_color(100, 255, 100);
        } else {
            g.pf.set_color(10, 200, 10);
        }
        g.qldraw.sip(blend_alpha, 1.0f, 0.0f, scale, scale);
        g.qldraw.t3d(item_label(g, i), 320, static_cast<float>(168 + 40 * i), 0, 1);
    }

    // Runs after the labels are drawn, so a changed label or screen first shows on the next frame.
    // The flushes after the action drop keys and clicks that came in while it ran, which the next
    // screen would otherwise receive.
    if (g.left_clicks() != 0) {
        g.pf.flush_mouse();
        if (pause) {
            pause_action(g, hovered);
        } else {
            main_action(g, hovered);
        }
        g.pf.flush_keys();
        g.pf.flush_mouse();
    }

    player_tag::get_gpinputs(g);

    // Undoes the colour, blending and scale left by the last row, which would otherwise tint or
    // enlarge the pointer.
    g.pf.set_color(255, 255, 255);
    g.qldraw.sip(blend_mask, 1.0f, 0.0f, 1.0f, 1.0f);
    g.qldraw.i3d(g.pointer_image, static_cast<float>(px), static_cast<float>(py), 0, 0, 0);
    return 0;
}

}  // namespace zp
