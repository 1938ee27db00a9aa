// What stands behind the window, for the benchmarks' reports (no SDL type in
// this header).
#pragma once

#include <string>

#include "platform/platform.hpp"

namespace zp {

// The name of the SDL renderer that shows the picture ("software",
// "opengl", ...); empty offscreen or before the graphics are open.
std::string renderer_name(Platform& pf);

}  // namespace zp
