// TEMPORARY while the game is assembled: weak stand-ins for functions whose
// modules have not landed yet, so every target links. A module's real
// definition replaces its stand-in. This file is deleted before release.
#include <cstdio>
#include <cstdlib>

#include "editor/editor.hpp"
#include "play/board.hpp"
#include "play/fx.hpp"
#include "play/hud.hpp"
#include "play/robots.hpp"
#include "play/rules.hpp"
#include "play/turn.hpp"
#include "shell/background.hpp"
#include "shell/board_select.hpp"
#include "shell/game.hpp"
#include "shell/keys.hpp"
#include "shell/logo.hpp"
#include "shell/media.hpp"
#include "shell/menus.hpp"
#include "shell/sound.hpp"
#include "shell/startup.hpp"
#include "shell/window.hpp"

// Marks a definition as weak: when the link also holds an ordinary definition of the same
// function, the linker takes that one and reports no duplicate. A definition in a static library
// counts only if its object is pulled into the link, and a weak definition already present does
// not cause that.
#define ZP_PENDING __attribute__((weak))

namespace zp {

// These are class members, so each must match a declaration in its header; a signature changed
// there stops this file from compiling until the line here follows.
ZP_PENDING void board_tag::new_board(Game&, int) {}
ZP_PENDING void board_tag::init_board(Game&) {}
// draw_background relies on this call for the cells and their shot and bolt tests, so with the
// empty body a frame has neither.
ZP_PENDING void board_tag::update_all(Game&) {}
// Leaves g.board_cells as it was, so stepping the board bar changes only the number shown.
ZP_PENDING void board_tag::load_board(Game&, int, int) {}
ZP_PENDING void board_tag::save_board(Game&, int) {}
ZP_PENDING void board_tag::update(Game&) {}
ZP_PENDING void board_tag::run_board(Game&) {}
ZP_PENDING void plug_tag::create_one(Game&, int, int) {}
ZP_PENDING void plug_tag::update(Game&) {}
ZP_PENDING void plug_tag::update_all(Game&) {}
ZP_PENDING void plug_tag::destroy_all(Game&) {}

ZP_PENDING int player_tag::new_game(Game&) { return 0; }
ZP_PENDING int player_tag::create_all(Game&) { return 0; }
ZP_PENDING int player_tag::reset_bots(Game&) { return 0; }
ZP_PENDING int player_tag::reset_proms(Game&) { return 0; }
ZP_PENDING int player_tag::reset_prctrs(Game&) { return 0; }
ZP_PENDING int player_tag::get_proms(Game&, int) { return 0; }
ZP_PENDING int player_tag::update_all(Game&, int) { return 0; }
ZP_PENDING int player_tag::update(Game&, int) { return 0; }
ZP_PENDING int player_tag::set_status(Game&, int, int, int) { return 0; }
ZP_PENDING int player_tag::get_gpinputs(Game&) { return 0; }

ZP_PENDING void btshot_tag::shoot(Game&, float, float, int, int) {}
ZP_PENDING void btshot_tag::update(Game&, size_t) {}
ZP_PENDING void btshot_tag::update_all(Game&) {}
ZP_PENDING void btshot_tag::destroy_all(Game&) {}
ZP_PENDING void blaser_tag::fire(Game&, float, float, int) {}
ZP_PENDING void blaser_tag::update(Game&, size_t) {}
ZP_PENDING void blaser_tag::update_all(Game&) {}
ZP_PENDING void blaser_tag::destroy_all(Game&) {}
ZP_PENDING void strail_tag::set_trail(Game&, float, float, int, int, float) {}
ZP_PENDING void strail_tag::update(Game&, size_t) {}
ZP_PENDING void strail_tag::update_all(Game&) {}
ZP_PENDING void strail_tag::destroy_all(Game&) {}
ZP_PENDING void partcl_tag::create_em(Game&, float, float, int) {}
ZP_PENDING void partcl_tag::update(Game&, size_t) {}
ZP_PENDING void partcl_tag::update_all(Game&) {}
ZP_PENDING void partcl_tag::destroy_all(Game&) {}
ZP_PENDING void explod_tag::create_it(Game&, int, int) {}
ZP_PENDING void explod_tag::update(Game&, size_t) {}
ZP_PENDING void explod_tag::update_all(Game&) {}
ZP_PENDING void explod_tag::destroy_all(Game&) {}
ZP_PENDING void destroy_all_fx(Game&) {}

// From here on the functions are free, not members. If a header changes a parameter list, the old
// line still compiles as a separate overload, and calls to the new form fail only at link time.
ZP_PENDING int check_hazards(Game&, int) { return 0; }
ZP_PENDING int check_pit(Game&, int) { return 0; }
ZP_PENDING int check_rollers(Game&, int) { return 0; }
ZP_PENDING int check_sliders(Game&, int) { return 0; }
ZP_PENDING int check_collisions(Game&, int) { return 0; }
ZP_PENDING int push_blocks(Game&, int, int, int) { return 0; }

ZP_PENDING int run_game(Game&) { return 0; }
ZP_PENDING int apply_deaths(Game&) { return 0; }
ZP_PENDING int check_game_over(Game&) { return 0; }
ZP_PENDING int draw_hud(Game&) { return 0; }
ZP_PENDING int init_lights(Game&) { return 0; }

// Callers in the menus and the board bar ignore this result, so 0 changes nothing for them but the
// silence.
ZP_PENDING int play_sfx(Game&, const Sound&) { return 0; }
ZP_PENDING int play_music(Game&, int) { return 0; }
ZP_PENDING void play_process_sound(Game&) {}
// This and load_media have their real definitions together in media.cpp, so linking that object
// replaces both at once.
ZP_PENDING void register_embedded_files(Platform&) {}
// Reports success without loading anything: the font, image and sound fields of Game keep whatever
// they held.
ZP_PENDING bool load_media(Game&) { return true; }
ZP_PENDING int draw_background(Game&) { return 0; }
ZP_PENDING void fill_scroll_texts(Game&) {}
ZP_PENDING int run_menu(Game&) { return 0; }
ZP_PENDING int run_board_select(Game&) { return 0; }
// 0 means not valid, so the board bar's start action plays the invalid-board sound and returns
// before new_game.
ZP_PENDING int board_is_valid(Game&) { return 0; }
// The real function turns a close request into quit_requested; with this one in place, check_keys
// never sets it.
ZP_PENDING void check_keys(Game&) {}
ZP_PENDING void check_suspend(Game&) {}
// Returns the same 0 as the real function, but starts no title music and does not set the colour
// and blending that one leaves behind.
ZP_PENDING int show_logo(Game&, int) { return 0; }
// Both rectangles are ignored; the empty braces give a default Point.
ZP_PENDING Point window_position(const Rect&, const Rect&) { return {}; }
ZP_PENDING int center_window(Platform&) { return 0; }
ZP_PENDING int set_window_icon(Platform&) { return 0; }
// Answers false where load_media answers true, so a caller that tests the result does not take the
// game as started.
ZP_PENDING bool start_game(Game&) { return false; }
ZP_PENDING void run_frame(Game&) {}
ZP_PENDING int game_main(Platform&, const PlatformOptions&) { return 1; }
ZP_PENDING int run_editor(Game&) { return 0; }

}  // namespace zp
