// The values that every screen reads and writes: screen states, the phases of
// a game and its result, the options' player modes, the side panels' modes,
// the editor's modes, and the two places the shell returns to.
#pragma once

namespace zp {

// Screens (`game_state`).
enum : int {
    state_game = 2,
    state_pause = 3,
    state_menu = 4,
    state_editor = 5,
    state_board_select = 6,
};

// Phases of a game (`play_phase`).
enum : int {
    phase_deal = 0,
    phase_program = 1,
    phase_execute = 2,
    phase_hazards = 3,
    phase_game_over = 4,
};

// How a game ended (`game_result`); 0 while it runs.
enum : int {
    result_none = 0,
    result_green_wins = 1,
    result_blue_wins = 2,
    result_both_out = 3,  // both out in "2-versus", or the one robot lost
};

// Who plays (`player_mode`), in the order the main menu steps through them.
enum : int {
    mode_1_green = 0,
    mode_1_blue = 1,
    mode_2_versus = 2,
};

// Side-panel modes (`tstatus` top, `bstatus` bottom): 2 and 3 are top modes
// only, 0 and 1 bottom modes only, 4 is both.
enum : int {
    panel_charging = 0,
    panel_lives = 1,
    panel_idle = 2,
    panel_running = 3,
    panel_programming = 4,
};

// Editor modes (`editor_mode`).
enum : int {
    edit_plot = 0,
    edit_file = 1,
    edit_select = 2,
    edit_clear = 3,
    edit_load = 4,
    edit_save = 5,
};

// Where the pointer goes whenever a menu opens.
constexpr int menu_pointer_x = 310;
constexpr int menu_pointer_y = 168;

// Where the credits and help lines start scrolling from (the right edge of
// the board area).
constexpr int scroll_start_x = 548;

}  // namespace zp
