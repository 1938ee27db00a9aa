// Stepping along a heading, as robots, shots, laser bolts and sparks move.
#pragma once

#include "platform/platform.hpp"

namespace zp {

// `dist` pixels along `heading` (degrees clockwise from up), worked in double
// and kept in float, so that a step at a multiple of 90 degrees lands on
// whole pixels exactly.
inline void step_along(float& x, float& y, double heading, double dist) {
    x = static_cast<float>(static_cast<double>(x) + dist * sin_deg(heading));
    y = static_cast<float>(static_cast<double>(y) - dist * cos_deg(heading));
}

}  // namespace zp
