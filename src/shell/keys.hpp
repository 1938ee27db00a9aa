// Global keys after each frame, and holding still while suspended.
#pragma once

namespace zp {

struct Game;

void check_keys(Game& g);
void check_suspend(Game& g);

}  // namespace zp
