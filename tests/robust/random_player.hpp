// A random but plausible player for long runs and fuzzing: looks at the
// screen the next pass will run and gives it input a person could give
// there, never the input that would end the program. Every input can be
// written as a zantiple-headless script line, so a run replays from outside.
#pragma once

#include <cstdint>
#include <deque>
#include <ostream>
#include <string>

#include "core/game.hpp"

namespace zp::robust {

// splitmix64: small, seedable, the same everywhere.
class chance {
public:
    explicit chance(uint64_t seed) : s_(seed) {}
    uint64_t next();
    int below(int n);                  // 0 .. n-1
    int between(int lo, int hi);       // lo .. hi inclusive
    bool one_in(int n) { return below(n) == 0; }

private:
    uint64_t s_;
};

// FNV-1a: the seed a byte string gives.
uint64_t hash_bytes(const uint8_t* data, size_t size);

class random_player {
public:
    // `record`, when given, receives a script line for every input.
    random_player(Game& g, uint64_t seed, std::ostream* record = nullptr);

    // Chooses and injects the input of pass `frame`, which is about to run.
    void play(int frame);

    // Keeps the player on the current kind of screen (a game, the editor):
    // it then never pauses to quit, leaves the editor or steps the board.
    void stay(bool on) { stay_ = on; }

    // The input, through the same injection calls as zantiple-headless.
    void key(int code);
    void move(int x, int y);
    void click(int button, int x, int y);
    void stick(int x, int y);          // -1, 0 or 1 a direction
    void joy_button(int b);
    void lose_and_regain_focus();

private:
    // One step of a planned gesture: glide the pointer to a spot, then click
    // (or press). Dropped when the screen is no longer the one it was meant for.
    struct step {
        int state;
        int mode;       // editor mode or play phase it was meant for; -1 any
        int x, y;
        int button;     // mouse button, or 0 for a plain move
    };

    int screen_mode() const;
    void plan(int x, int y, int button);
    void plan_valid_board();
    bool follow_plan();
    void keep_off_quit_row();

    void in_menu();
    void in_board_select();
    void in_game();
    void in_pause();
    void in_editor();
    void program_cards();
    void leave_game_over();

    Game& g_;
    chance rnd_;
    std::ostream* record_;
    int frame_ = 0;
    bool stay_ = false;
    int stick_x_ = 0, stick_y_ = 0;
    int stick_frames_ = 0;
    int last_state_ = -1;
    int dwell_ = 0;                     // passes on this screen
    std::deque<step> plan_;
};

}  // namespace zp::robust
