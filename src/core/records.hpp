// The records the game's state holds by value: the board cells, the blocks,
// the robots and the five kinds of effect objects. Their functions are the
// rules of src/play, defined there (board.cpp, robots.cpp, shots.cpp,
// lasers.cpp, fx.cpp); they sit here so that `Game` can hold them without
// src/core including src/play.
#pragma once

#include <cstddef>

namespace zp {

// A declaration is enough here, since the functions below take `Game` by reference only. Including
// its definition would be circular, because `Game` holds these records by value and needs them
// complete first.
struct Game;

// One cell of the board. The editor addresses cells row by row, ten to a row, so `board_cells[37]`
// is column 7 of row 3.
struct board_tag {
    int x = 0;
    int y = 0;
    int tile1 = 0;
    // An overlay lying on the ground tile in `tile1`, or 0 for none. The editor's `plot` puts
    // `tile_floor` under an overlay and clears this field when it sets a ground tile.
    int tile2 = 0;
    int elec_beam = 0;
    int fr_tmr = 0;
    int fr_ctr = 0;
    int rotator_rot = 0;
    int pdstp = 0;

    // The editor passes 0 for `create` when the user confirms clearing the board.
    static void new_board(Game& g, int create);
    static void init_board(Game& g);
    static void update_all(Game& g);
    static void load_board(Game& g, int number, int custom);
    static void save_board(Game& g, int number);
    void update(Game& g);
    static void run_board(Game& g);
};

struct plug_tag {
    int x = 0;
    int y = 0;

    static void create_one(Game& g, int x, int y);
    void update(Game& g);
    static void update_all(Game& g);
    static void destroy_all(Game& g);
};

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
    // Takes the top-panel values of states.hpp: idle, running or programming. `bstatus` takes the
    // bottom ones: charging, lives or programming.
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
    // The editor calls this once at the start of each of its passes, before the current mode runs.
    static int get_gpinputs(Game& g);
};

// Records kept in an `obj_list` must stay copyable and default constructible: compacting assigns
// them over one another, and the vector's resize needs the default constructor.
struct btshot_tag {
    float x = 0.0f;
    float y = 0.0f;
    int rot = 0;
    int fr_tmr = 0;
    int fr_ctr = 0;
    int frame = 0;

    static void shoot(Game& g, float x, float y, int bot_id, int rot);
    // `index` is the shot's place in shot_list during the walk.
    void update(Game& g, size_t index);
    static void update_all(Game& g);
    static void destroy_all(Game& g);
};

struct blaser_tag {
    float x = 0.0f;
    float y = 0.0f;
    int rot = 0;

    static void fire(Game& g, float x, float y, int rot);
    // `index` is what `obj_list::walk` hands out, for use with `take_out`. Taking the record out
    // only marks it, so its fields stay readable for the rest of the call. Adding to the same list
    // may move the storage, after which `this` no longer points at the record.
    void update(Game& g, size_t index);
    static void update_all(Game& g);
    static void destroy_all(Game& g);
};

struct strail_tag {
    int id = 0;
    float x = 0.0f;
    float y = 0.0f;
    float al = 0.0f;
    float sc = 0.0f;
    int rot = 0;

    static void set_trail(Game& g, float x, float y, int id, int rot, float sc);
    void update(Game& g, size_t index);
    static void update_all(Game& g);
    static void destroy_all(Game& g);
};

struct partcl_tag {
    float x = 0.0f;
    float y = 0.0f;
    float al = 0.0f;
    float spd = 0.0f;
    float rot = 0.0f;
    float sc = 0.0f;
    int cc = 0;

    static void create_em(Game& g, float x, float y, int cc);
    void update(Game& g, size_t index);
    static void update_all(Game& g);
    static void destroy_all(Game& g);
};

struct explod_tag {
    float x = 0.0f;
    float y = 0.0f;
    float sc = 0.0f;
    float al = 0.0f;
    int rot = 0;
    int frame = 0;
    int fr_ctr = 0;
    int fr_tmr = 0;

    static void create_it(Game& g, int x, int y);
    void update(Game& g, size_t index);
    static void update_all(Game& g);
    static void destroy_all(Game& g);
};

}  // namespace zp
