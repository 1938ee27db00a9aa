// Shots, laser bolts, trails, particle bursts and explosions: each class makes
// objects onto its own list, draws and advances them, and empties the list.
#pragma once

#include <cstddef>

namespace zp {

struct Game;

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

// Empties all six object lists.
void destroy_all_fx(Game& g);

}  // namespace zp
