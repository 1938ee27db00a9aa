// What tests ask of the platform beyond the game's view (the game never
// includes this header).
#pragma once

#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace zp {

// The file names (without folders) of the tunes sounding now, so a test can
// tell which tune plays and that no other loops beside it.
std::vector<std::string> sounding_tunes(Platform& pf);

}  // namespace zp
