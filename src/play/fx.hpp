// Shots, laser bolts, trails, particle bursts and explosions: each class makes
// objects onto its own list, draws and advances them, and empties the list
// (the classes are declared with the other records in core/records.hpp).
#pragma once

#include "core/records.hpp"

namespace zp {

// Empties all six object lists.
void destroy_all_fx(Game& g);

}  // namespace zp
