// The two robots: records, game start and resets, dealing, the per-frame
// step of cards and motion states, drawing, panel modes, joystick pointer.
#pragma once

namespace zp {

struct Game;

struct player_tag {
    float x = 0.0f;
    float y = 0.0f;
    int rot = 0;
    float power = 0.0f;
    int prom[10] = {};
    int promset[10] = {};
    int fr_ctr = 0;
    int pr_ctr = 0;
    int prdone = 0;
    int fr_tmr = 0;
    int frame = 0;
    int tstatus = 0;
    int tstatus_ctr = 0;
    int ts_tmr = 0;
    int bstatus = 0;
    int bstatus_ctr = 0;
    int bs_tmr = 0;
    int pr_tmr = 0;
    int bot_id = 0;
    int sx = 0;
    int sy = 0;
    int srot = 0;
    int run_status = 0;
    int last_dir = 0;
    float fx_timer = 0.0f;
    int spin = 0;
    int shield = 0;
    int sdir = 0;
    int shield_ctr = 0;
    int disable = 0;

    static int new_game(Game& g);
    static int create_all(Game& g);
    static int reset_bots(Game& g);
    static int reset_proms(Game& g);
    static int reset_prctrs(Game& g);
    static int get_proms(Game& g, int p);
    static int update_all(Game& g, int running);
    int update(Game& g, int running);
    static int set_status(Game& g, int p, int t, int b);
    static int get_gpinputs(Game& g);
};

}  // namespace zp
