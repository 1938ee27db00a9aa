// The rules by which the board acts on a robot, and pushing blocks.
#pragma once

namespace zp {

struct Game;

int check_hazards(Game& g, int i);
int check_pit(Game& g, int i);
int check_rollers(Game& g, int i);
int check_sliders(Game& g, int i);
int check_collisions(Game& g, int i);
int push_blocks(Game& g, int i, int heading, int back);

}  // namespace zp
