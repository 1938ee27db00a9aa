// Keys that move between screens from outside the screens (close, Escape,
// Space / joystick button 1), and holding still while another program is active.
#include "shell/keys.hpp"

#include "core/game.hpp"
#include "core/sound.hpp"
#include "core/states.hpp"
#include "play/robots.hpp"

namespace zp {

namespace {

void flush_input(Game& g) {
    g.pf.flush_keys();
    g.pf.flush_mouse();
}

void to_main_menu(Game& g) {
    g.credits_scroll_x = scroll_start_x;
    g.game_state = state_menu;
    g.pf.move_mouse(menu_pointer_x, menu_pointer_y);
}

void pause_game(Game& g) {
    g.credits_scroll_x = scroll_start_x;
    g.game_state = state_pause;
    g.pf.move_mouse(menu_pointer_x, menu_pointer_y);
    switch_music(g, tune_title);
    flush_input(g);
}

void on_escape(Game& g) {
    switch (g.game_state) {
        case state_menu: g.quit_requested = 1; break;
        case state_pause:
            to_main_menu(g);
            player_tag::set_status(g, 0, panel_idle, panel_charging);
            player_tag::set_status(g, 1, panel_idle, panel_charging);
            flush_input(g);
            break;
        case state_game: pause_game(g); break;
        case state_board_select:
            to_main_menu(g);
            flush_input(g);
            break;
        default: break;
    }
}

void on_space(Game& g) {
    if (g.game_state == state_game) {
        pause_game(g);
    } else if (g.game_state == state_pause) {
        g.game_state = state_game;
        switch_music(g, tune_play);
        flush_input(g);
    }
}

}  // namespace

void check_keys(Game& g) {
    if (g.pf.close_requested()) g.quit_requested = 1;
    // The editor and the game-over screen read Escape and Space themselves.
    if (g.game_state == state_editor || g.play_phase == phase_game_over) return;

    if (g.pf.key_hits(key_escape) != 0) on_escape(g);

    if (g.space_presses() != 0) on_space(g);
}

void check_suspend(Game& g) {
    if (!g.pf.suspended()) return;
    const bool was_playing = g.pf.channel_playing(g.music_channel);
    if (was_playing) g.pf.channel_pause(g.music_channel);
    // Blocks on events rather than spinning: nothing runs meanwhile anyway.
    while (g.pf.suspended()) g.pf.wait_event();
    if (was_playing) g.pf.channel_resume(g.music_channel);
}

}  // namespace zp
