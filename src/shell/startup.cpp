// Start-up in its fixed order, the frame loop (one pass a frame, the quit
// tested after the pass) and the exit.
#include "shell/startup.hpp"

#include <cstdio>
#include <string>

#include "core/game.hpp"
#include "editor/editor.hpp"
#include "play/board.hpp"
#include "play/hud.hpp"
#include "play/robots.hpp"
#include "play/tiles.hpp"
#include "play/turn.hpp"
#include "shell/background.hpp"
#include "shell/board_select.hpp"
#include "shell/keys.hpp"
#include "shell/logo.hpp"
#include "shell/media.hpp"
#include "shell/menus.hpp"
#include "shell/tables.hpp"
#include "shell/window.hpp"

namespace zp {

namespace {

// Takes the program from a bare platform to an exit status, with one Game carrying the state
// between the steps. game_main initialises the platform, builds the Game on it and hands it to
// run_program, which chains start_game, run_loop and end_game. A false from either start-up step
// ends the program with status 1 before the loop is entered. Inside start_game the graphics open
// before create_globals makes its images, and the menu's entry values are set last.
constexpr int screen_w = 640;
constexpr int screen_h = 480;

bool open_graphics(Game& g, GraphicsMode mode) {
    g.windowed = g.pf.ask_ok_cancel("Run this game in a window?") ? 1 : 0;
    if (mode != GraphicsMode::offscreen) {
        mode = g.windowed != 0 ? GraphicsMode::window : GraphicsMode::fullscreen;
    }
    if (!g.pf.open_graphics(mode, screen_w, screen_h)) {
        std::string reason = g.pf.error();
        const std::string said = "cannot open graphics: ";
        // Drops the prefix if the reason already starts with it, so the message does not say it
        // twice: "cannot open graphics: no display" is reported as "cannot open the graphics at
        // 640x480: no display".
        if (reason.rfind(said, 0) == 0) reason.erase(0, said.size());
        const std::string why = "cannot open the graphics at 640x480: " + reason;
        std::fprintf(stderr, "zantiple: %s\n", why.c_str());
        g.pf.show_error(why);
        return false;
    }
    if (mode == GraphicsMode::window) {
        center_window(g.pf);
        set_window_icon(g.pf);
    }
    return true;
}

void enter_main_menu(Game& g) {
    g.game_state = state_menu;
    g.player_mode = mode_2_versus;
    player_tag::set_status(g, 0, panel_idle, panel_charging);
    player_tag::set_status(g, 1, panel_idle, panel_charging);
    g.pf.move_mouse(menu_pointer_x, menu_pointer_y);
}

}  // namespace

void run_screen(Game& g) {
    switch (g.game_state) {
        case state_game: run_game(g); break;
        // No break here: the pause menu and the main menu both run through run_menu.
        case state_pause:
        case state_menu: run_menu(g); break;
        case state_editor: run_editor(g); break;
        case state_board_select: run_board_select(g); break;
        default: break;
    }
}

bool init_platform(Platform& pf, const PlatformOptions& opt) {
    register_embedded_files(pf);
    if (pf.init(opt)) return true;
    std::fprintf(stderr, "zantiple: cannot start: %s\n", pf.error().c_str());
    return false;
}

void create_globals(Game& g) {
    // qldraw and the six object lists live in Game from the start.
    init_lights(g);  // from the generator's fixed state: the same lights every run
    board_tag::new_board(g, 1);
    player_tag::create_all(g);
    build_editor_tile_codes(g);
    create_images(g);
    build_string_tables(g);
    fill_scroll_texts(g);
    g.music_channel = g.pf.alloc_channel();
}

bool start_game(Game& g, GraphicsMode mode) {
    g.pf.set_title("Zantiple");
    if (!open_graphics(g, mode)) return false;
    g.pf.set_clear_color(0, 0, 0);
    create_globals(g);
    g.pf.hide_pointer();
    // Seeded only after create_globals: init_lights draws from the generator's fixed state, and an
    // earlier seed would give other lights from run to run.
    g.pf.rng().seed(g.pf.millis());
    g.pf.joystick_count();
    if (!load_media(g)) return false;
    show_logo(g, -20);
    enter_main_menu(g);
    return true;
}

void frame_work(Game& g) {
    g.frame_start();
    draw_background(g);
    run_screen(g);
    draw_hud(g);
}

void after_flip(Game& g) {
    check_keys(g);
    check_suspend(g);
    g.frame_end();
}

void run_frame(Game& g) {
    frame_work(g);
    g.pf.flip();
    after_flip(g);
}

void run_loop(Game& g) {
    // The pass comes before the test, so one frame is run even if a quit was requested during
    // start-up.
    do {
        run_frame(g);
    } while (g.quit_requested == 0);
}

int end_game(Game& g) {
    // With no music playing the exit skips the wait too.
    if (g.pf.channel_playing(g.music_channel)) {
        g.pf.channel_stop(g.music_channel);
        g.pf.sleep_ms(500);
    }
    return 0;
}

int run_program(Game& g, GraphicsMode mode) {
    if (!start_game(g, mode)) return 1;
    run_loop(g);
    return end_game(g);
}

int game_main(Platform& pf, const PlatformOptions& opt) {
    if (!init_platform(pf, opt)) return 1;
    // Built only once the platform is up; as a local it is destroyed on return, while the caller's
    // platform still exists.
    Game g(pf);
    return run_program(g, opt.mode);
}

}  // namespace zp
