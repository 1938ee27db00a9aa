// Main and pause menus.
#pragma once

namespace zp {

struct Game;

int run_menu(Game& g);

}  // namespace zp
