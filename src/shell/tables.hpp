// The tables start-up builds: the editor's tile codes and the string tables
// of the menus and the editor's palette.
#pragma once

namespace zp {

struct Game;

// The 40 codes the editor can plot, in palette order.
void build_editor_tile_codes(Game& g);
// volume_labels, menu_items, tile_names, player_mode_names, board_kind_names.
void build_string_tables(Game& g);

}  // namespace zp
