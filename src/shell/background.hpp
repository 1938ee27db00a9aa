// First drawing step of every frame: board, editor shade, scrolling lines, frame.
#pragma once

namespace zp {

struct Game;

int draw_background(Game& g);
// The editor's help line and the menus' credits line, set at start-up.
void fill_scroll_texts(Game& g);

}  // namespace zp
