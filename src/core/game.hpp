// All state the game's rules keep: one Game per run (tests build their own),
// under the game's own names, with the values it holds before start-up runs.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/obj_list.hpp"
#include "core/qldraw.hpp"
#include "core/records.hpp"
#include "core/states.hpp"
#include "platform/platform.hpp"

namespace zp {

struct Game {
    explicit Game(Platform& platform) : pf(platform), qldraw(platform) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Platform& pf;

    // -- screens and options
    int windowed = 0;
    int game_state = 0;
    int quit_requested = 0;
    int player_mode = mode_1_green;
    int board_kind = 0;
    int sound_level = 10;
    int music_level = 10;
    float sound_volume = 1.0f;
    float music_volume = 1.0f;
    Channel music_channel;
    int board_number = 1;

    // -- scrolling lines
    int credits_scroll_x = scroll_start_x;
    int help_scroll_x = scroll_start_x;
    std::string help_text;
    std::string credits_text;

    // -- editor
    int help_visible = 1;
    int editor_mode = 0;
    int editor_menu_visible = 1;
    int editor_tile = 1;

    // -- a game
    int play_phase = 0;
    int turn_player = 0;
    int died_flags[2] = {0, 0};
    int game_result = result_none;

    // -- side panels
    int hud_tick = 0;
    std::array<int, 32> hud_lights{};

    // -- hazard cycle
    int shock_on = 0;
    int hazard_turn = 0;
    int board_phase = 0;
    int board_phase_timer = 0;
    int board_run_done = 0;
    int door_steps = 0;

    // Joystick thresholds, compared for exact equality.
    const float joy_left = -1.0f;
    const float joy_right = 1.0f;
    const float joy_up = -1.0f;
    const float joy_down = 1.0f;

    // -- objects, lists and tables made at start-up
    qldraw_tag qldraw;
    std::array<board_tag, 100> board_cells{};
    std::array<player_tag, 2> players{};
    std::array<int, 40> editor_tile_codes{};
    obj_list<btshot_tag> shot_list;
    obj_list<strail_tag> trail_list;
    obj_list<plug_tag> block_list;
    obj_list<partcl_tag> particle_list;
    obj_list<explod_tag> explosion_list;
    obj_list<blaser_tag> laser_list;

    // -- images and font
    ImageId sheet = -1;
    ImageId card_image = -1;
    ImageId bar_image = -1;
    ImageId glyphs_green = -1;
    ImageId glyphs_blue = -1;
    ImageId top_panel_image = -1;
    ImageId bottom_panel_image = -1;
    ImageId backdrop_image = -1;
    ImageId pointer_image = -1;
    ImageId title_image = -1;
    FontId game_font = -1;

    // -- string tables
    std::array<std::string, 11> volume_labels;
    std::array<std::string, 7> menu_items;
    std::array<std::string, 40> tile_names;
    std::array<std::string, 3> player_mode_names;
    std::array<std::string, 2> board_kind_names;

    // -- sound effects
    Sound snd_grnproms, snd_grunning, snd_bluproms, snd_brunning, snd_process,
        snd_grnwins, snd_bluwins, snd_runproms, snd_promon, snd_promoff,
        snd_bothdie, snd_slctboard, snd_bdinvalid;

    // -- effects started most recently (diagnostics for the headless runner and tests)
    static constexpr size_t recent_sfx_cap = 32;
    std::vector<const PcmSound*> recent_sfx;  // newest last
    void note_sfx(const Sound& snd) {
        if (recent_sfx.size() >= recent_sfx_cap) recent_sfx.erase(recent_sfx.begin());
        recent_sfx.push_back(snd.get());
    }

    // -- start-up: watchers of the frame passes (the headless runner and tests;
    // empty in the game). Both loops call frame_start before each pass, the
    // studio logo's too; the frame loop calls frame_end after each pass.
    std::function<void()> on_frame_start;
    std::function<void()> on_frame_end;
    void frame_start() { if (on_frame_start) on_frame_start(); }
    void frame_end() { if (on_frame_end) on_frame_end(); }

    // The hits of the left button, or when it has none those of joystick
    // button 0, which stands in for it; like every hit query, taking them
    // clears them, and a button not read keeps its hits.
    int left_clicks() {
        const int n = pf.mouse_hits(mouse_left);
        return n != 0 ? n : pf.joy_hits(0);
    }
    // The same for the Space key and joystick button 1.
    int space_presses() {
        const int n = pf.key_hits(key_space);
        return n != 0 ? n : pf.joy_hits(1);
    }

    // Random value in [a, b) from the platform's generator.
    double rnd(double a, double b) { return pf.rng().rnd(a, b); }
};

}  // namespace zp
