// The turn controller, lives and the game result.
#pragma once

namespace zp {

struct Game;

int run_game(Game& g);
int apply_deaths(Game& g);
int check_game_over(Game& g);

}  // namespace zp
