// A random but plausible player: per screen, gestures a person could make
// there (glide to a spot, click), with the hazards of a fixed script kept
// out: the main menu's Quit row is never reached, and Escape is only given
// where the same pass takes it.
#include "random_player.hpp"

#include <algorithm>
#include <cstdlib>

#include "platform/scripted.hpp"
#include "play/tiles.hpp"

namespace zp::robust {

namespace {

// Gesture endings besides the mouse buttons.
constexpr int press_space = 100 + key_space;
constexpr int joy_click = 200;   // joystick button 0
constexpr int joy_space = 201;   // joystick button 1

// The main menu's rows are 40 pixels from y 148; row 6 (from y 388) quits.
constexpr int menu_row_y(int row) { return 168 + 40 * row; }
constexpr int menu_lowest_y = 380;

// Pick by weight; weights of 0 are never picked.
template <size_t N>
int pick(chance& r, const int (&w)[N]) {
    int total = 0;
    for (int v : w) total += v;
    int at = r.below(total);
    for (size_t i = 0; i < N; ++i) {
        if (at < w[i]) return static_cast<int>(i);
        at -= w[i];
    }
    return 0;
}

}  // namespace

uint64_t chance::next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int chance::below(int n) { return n <= 1 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }

int chance::between(int lo, int hi) { return lo + below(hi - lo + 1); }

uint64_t hash_bytes(const uint8_t* data, size_t size) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 0x100000001b3ull;
    return h;
}

random_player::random_player(Game& g, uint64_t seed, std::ostream* record)
    : g_(g), rnd_(seed), record_(record) {}

// ---- input, injected and written down

void random_player::key(int code) {
    inject_key(g_.pf, code);
    if (!record_) return;
    const char* name = code == key_escape ? "esc" : code == key_space ? "space" : "enter";
    *record_ << frame_ << " key " << name << '\n';
}

void random_player::move(int x, int y) {
    inject_mouse_move(g_.pf, x, y);
    if (record_) *record_ << frame_ << " move " << x << ' ' << y << '\n';
}

void random_player::click(int button, int x, int y) {
    inject_mouse_move(g_.pf, x, y);
    inject_mouse_button(g_.pf, button);
    if (record_) {
        *record_ << frame_ << " click " << (button == mouse_left ? "left" : "right") << ' ' << x
                 << ' ' << y << '\n';
    }
}

void random_player::stick(int x, int y) {
    stick_x_ = x;
    stick_y_ = y;
    inject_joy_axes(g_.pf, static_cast<float>(x), static_cast<float>(y));
    if (record_) *record_ << frame_ << " joy axes " << x << ' ' << y << '\n';
}

void random_player::joy_button(int b) {
    inject_joy_button(g_.pf, b);
    if (record_) *record_ << frame_ << " joy button " << b << '\n';
}

void random_player::lose_and_regain_focus() {
    inject_focus(g_.pf, false);
    inject_focus(g_.pf, true);
    if (record_) *record_ << frame_ << " focus lost\n" << frame_ << " focus gained\n";
}

// ---- gestures

int random_player::screen_mode() const {
    if (g_.game_state == state_editor) return g_.editor_mode;
    if (g_.game_state == state_game) return g_.play_phase;
    return -1;
}

void random_player::plan(int x, int y, int button) {
    plan_.push_back({g_.game_state, screen_mode(), x, y, button});
}

// Glides a stretch towards the first step's spot, or ends the step there.
bool random_player::follow_plan() {
    if (plan_.empty()) return false;
    const step& s = plan_.front();
    if (s.state != g_.game_state || (s.mode >= 0 && s.mode != screen_mode())) {
        plan_.clear();
        return false;
    }
    const int px = g_.pf.mouse_x();
    const int py = g_.pf.mouse_y();
    if (px != s.x || py != s.y) {
        const int reach = rnd_.one_in(3) ? 1000 : rnd_.between(6, 48);
        move(px + std::clamp(s.x - px, -reach, reach), py + std::clamp(s.y - py, -reach, reach));
        if (g_.pf.mouse_x() != s.x || g_.pf.mouse_y() != s.y) return true;
    }
    if (s.button == mouse_left || s.button == mouse_right) {
        click(s.button, s.x, s.y);
    } else if (s.button >= 200) {
        joy_button(s.button - 200);
    } else if (s.button >= 100) {
        key(s.button - 100);
    }
    plan_.pop_front();
    return true;
}

// The next gesture's steps are made for the mode the screen will be in
// when each step comes up.
void random_player::plan_valid_board() {
    auto then = [&](int mode, int x, int y, int button) {
        plan_.push_back({state_editor, mode, x, y, button});
    };
    if (g_.editor_menu_visible != 1) then(edit_plot, 300, 300, mouse_right);
    then(edit_plot, rnd_.between(95, 175), rnd_.between(14, 36), mouse_left);   // file
    then(edit_file, rnd_.between(95, 175), rnd_.between(14, 36), mouse_left);   // Clear
    then(edit_clear, rnd_.between(100, 540), rnd_.between(60, 460), mouse_left);
    int cells[4];
    for (int k = 0; k < 4; ++k) {
        bool fresh;
        do {
            cells[k] = rnd_.between(10, 99);  // below the bar's row
            fresh = std::find(cells, cells + k, cells[k]) == cells + k;
        } while (!fresh);
        const int* at = std::find(g_.editor_tile_codes.begin(), g_.editor_tile_codes.end(), tile_p1_start + k);
        const int entry = static_cast<int>(at - g_.editor_tile_codes.begin()) % 40;
        then(edit_plot, rnd_.between(186, 266), rnd_.between(14, 36), mouse_left);  // select
        then(edit_select, 138 + 52 * (entry % 8) + rnd_.between(-15, 15),
             90 + 52 * (entry / 8) + rnd_.between(-15, 15), mouse_left);
        then(edit_plot, 113 + 46 * (cells[k] % 10) + rnd_.between(-20, 20),
             33 + 46 * (cells[k] / 10) + rnd_.between(-20, 20), mouse_left);
    }
    then(edit_plot, rnd_.between(95, 175), rnd_.between(14, 36), mouse_left);   // file
    then(edit_file, rnd_.between(277, 357), rnd_.between(14, 36), mouse_left);  // Save
}

// A stick held down in the main menu would carry the pointer into Quit.
void random_player::keep_off_quit_row() {
    if (stick_y_ > 0) stick(stick_x_, 0);
    if (g_.pf.mouse_y() > menu_lowest_y) move(g_.pf.mouse_x(), menu_lowest_y - 20);
}

void random_player::play(int frame) {
    frame_ = frame;
    const int state = g_.game_state;
    if (state != last_state_) {
        last_state_ = state;
        dwell_ = 0;
        plan_.clear();
    } else {
        ++dwell_;
    }
    if (stick_frames_ > 0 && --stick_frames_ == 0) stick(0, 0);
    if (state == state_menu) keep_off_quit_row();
    if (rnd_.one_in(3000)) lose_and_regain_focus();
    if (follow_plan()) return;

    switch (state) {
        case state_menu: in_menu(); break;
        case state_board_select: in_board_select(); break;
        case state_game: in_game(); break;
        case state_pause: in_pause(); break;
        case state_editor: in_editor(); break;
        default:
            // The studio logo: skipped at once, or watched to its end.
            if (frame == 0 && rnd_.one_in(2)) key(key_escape);
            break;
    }
}

// ---- the screens

void random_player::in_menu() {
    if (stay_ || dwell_ < 5 || !rnd_.one_in(8)) return;
    //                    select editor kind mode sound music wander stick
    const int weights[] = {40,    20,    10,  16,  3,    3,    6,     3};
    const int item = pick(rnd_, weights);
    if (item <= 5) {
        const int y = menu_row_y(item) + rnd_.between(-12, 12);
        plan(rnd_.between(180, 460), y, rnd_.one_in(4) ? joy_click : mouse_left);
    } else if (item == 6) {
        plan(rnd_.between(0, 639), rnd_.between(0, menu_lowest_y), 0);
    } else {
        stick(rnd_.between(-1, 1), rnd_.between(-1, 0));  // never downwards here
        stick_frames_ = rnd_.between(5, 40);
    }
}

void random_player::in_board_select() {
    if (dwell_ < 3 || !rnd_.one_in(10)) return;
    //                    prev next start esc hover
    const int weights[] = {stay_ ? 0 : 3, stay_ ? 0 : 4, 5, stay_ ? 0 : 2, 2};
    switch (pick(rnd_, weights)) {
        case 0: plan(rnd_.between(100, 245), rnd_.between(11, 29), mouse_left); break;
        case 1: plan(rnd_.between(252, 395), rnd_.between(11, 29), mouse_left); break;
        case 2: plan(rnd_.between(402, 545), rnd_.between(11, 29), rnd_.one_in(4) ? joy_click : mouse_left); break;
        case 3: key(key_escape); break;
        default: plan(rnd_.between(90, 549), rnd_.between(0, 479), 0); break;
    }
}

void random_player::program_cards() {
    const int me = g_.turn_player == 1 ? 1 : 0;
    const int card_x0 = me == 0 ? 12 : 572, card_x1 = me == 0 ? 66 : 628;
    const int run_x0 = me == 0 ? 10 : 570, run_x1 = me == 0 ? 70 : 630;
    const int cards = rnd_.between(1, 7);
    for (int k = 0; k < cards; ++k) {
        const int row = rnd_.below(10);
        plan(rnd_.between(card_x0, card_x1), 10 + 36 * row + rnd_.between(2, 33),
             rnd_.one_in(5) ? joy_click : mouse_left);
    }
    plan(rnd_.between(run_x0, run_x1), rnd_.between(388, 412), mouse_left);
}

void random_player::leave_game_over() {
    // One source only: the screen reads the first with hits, and a key left
    // behind would reach the main menu (Escape there quits).
    switch (rnd_.below(4)) {
        case 0: plan(rnd_.between(0, 639), rnd_.between(0, 479), mouse_left); break;
        case 1: key(key_enter); break;
        case 2: key(key_space); break;
        default: joy_button(0); break;
    }
}

void random_player::in_game() {
    const int phase = g_.play_phase;
    if (phase == phase_game_over) {
        if (dwell_ > 30 && rnd_.one_in(40)) leave_game_over();
        return;
    }
    if (rnd_.one_in(400)) return key(key_space);  // pause
    if (rnd_.one_in(300)) {
        stick(rnd_.between(-1, 1), rnd_.between(-1, 1));
        stick_frames_ = rnd_.between(5, 60);
        return;
    }
    if (rnd_.one_in(40)) return move(rnd_.between(0, 639), rnd_.between(0, 479));
    if (phase != phase_program) return;
    // Only here may Escape be given: a pass of any other phase can end the
    // game, and the game-over screen leaves Escape for the main menu.
    if (!stay_ && rnd_.one_in(600)) return key(key_escape);
    if (rnd_.one_in(25)) program_cards();
}

void random_player::in_pause() {
    if (dwell_ < 10 || !rnd_.one_in(10)) return;
    //                    resume space grey sound music quit esc
    const int weights[] = {4,     3,    1,   1,    1,    stay_ ? 0 : 2, stay_ ? 0 : 1};
    const int what = pick(rnd_, weights);
    const int x = rnd_.between(200, 440);
    switch (what) {
        case 0: plan(x, menu_row_y(0) + rnd_.between(-12, 12), mouse_left); break;
        case 1: rnd_.one_in(3) ? joy_button(1) : key(key_space); break;
        case 2: plan(x, menu_row_y(rnd_.between(1, 3)), mouse_left); break;
        case 3: plan(x, menu_row_y(4), mouse_left); break;
        case 4: plan(x, menu_row_y(5), mouse_left); break;
        case 5: plan(x, menu_row_y(6) + rnd_.between(-12, 12), mouse_left); break;
        default: key(key_escape); break;
    }
}

void random_player::in_editor() {
    if (!rnd_.one_in(6)) return;
    const int bar_y = rnd_.between(14, 36);
    auto on_bar = [&](int zone) { return rnd_.between(95 + 91 * zone, 175 + 91 * zone); };
    auto any_cell = [&](int button) {
        const int c = rnd_.below(100);
        int y = 33 + 46 * (c / 10) + rnd_.between(-22, 22);
        // A person staying in the editor keeps off the bar's Exit.
        if (stay_ && g_.editor_menu_visible == 1) y = std::max(y, 41);
        plan(113 + 46 * (c % 10) + rnd_.between(-22, 22), y, button);
    };
    switch (g_.editor_mode) {
        case edit_load: {
            //                    prev next edit plot esc
            const int weights[] = {stay_ ? 0 : 2, stay_ ? 0 : 2, 5, 2, stay_ ? 0 : 1};
            switch (pick(rnd_, weights)) {
                case 0: plan(rnd_.between(100, 245), rnd_.between(11, 29), mouse_left); break;
                case 1: plan(rnd_.between(252, 395), rnd_.between(11, 29), mouse_left); break;
                case 2: plan(rnd_.between(402, 545), rnd_.between(11, 29), mouse_left); break;
                case 3: plan(rnd_.between(100, 540), rnd_.between(50, 460), mouse_right); break;
                default: key(key_escape); break;
            }
            break;
        }
        case edit_plot: {
            //                    plot blank bar file select help exit valid esc
            const int weights[] = {24,  3,    2,  4,   5,     1,   stay_ ? 0 : 1, 2, stay_ ? 0 : 1};
            switch (pick(rnd_, weights)) {
                case 0:
                    for (int k = rnd_.between(1, 5); k > 0; --k) any_cell(rnd_.one_in(5) ? joy_click : mouse_left);
                    break;
                case 1: any_cell(rnd_.one_in(3) ? joy_space : press_space); break;
                case 2: any_cell(mouse_right); break;
                case 3: plan(on_bar(0), bar_y, mouse_left); break;
                case 4: plan(on_bar(1), bar_y, mouse_left); break;
                case 5: plan(on_bar(2), bar_y, mouse_left); break;
                case 6: plan(on_bar(3), bar_y, mouse_left); break;
                case 7: plan_valid_board(); break;
                default: key(key_escape); break;
            }
            break;
        }
        case edit_file: {
            //                    clear load save exit back
            const int weights[] = {1,    stay_ ? 0 : 1, 4, 1, 1};
            const int what = pick(rnd_, weights);
            if (what == 4) plan(rnd_.between(90, 549), rnd_.between(50, 460), mouse_right);
            else plan(on_bar(what), bar_y, mouse_left);
            break;
        }
        case edit_select: {
            if (rnd_.one_in(6)) {
                plan(rnd_.between(90, 549), rnd_.between(50, 460), mouse_right);
                break;
            }
            const int entry = rnd_.below(40);
            plan(138 + 52 * (entry % 8) + rnd_.between(-15, 15), 90 + 52 * (entry / 8) + rnd_.between(-15, 15),
                 rnd_.one_in(5) ? joy_click : mouse_left);
            break;
        }
        case edit_clear:
            plan(rnd_.between(90, 549), rnd_.between(50, 460), rnd_.one_in(3) ? mouse_left : mouse_right);
            break;
        default: break;
    }
}

}  // namespace zp::robust
