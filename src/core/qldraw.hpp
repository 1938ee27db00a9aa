// The drawing-state object: blend, alpha, rotation and scale in one call,
// the scale remembered for centring text; image frames and text.
#pragma once

#include <string_view>

#include "platform/platform.hpp"

namespace zp {

struct qldraw_tag {
    explicit qldraw_tag(Platform& pf) : pf_(&pf) {}

    float txt_xs = 0.0f;
    float txt_ys = 0.0f;

    int sip(int blend, float alpha, float rotation, float xs, float ys);
    int i3d(ImageId img, float x, float y, int frame, float sep, float turn);
    int t3d(std::string_view text, float x, float y, float sep, int centred);

    struct point {
        float x = 0.0f;
        float y = 0.0f;
    };
    // Where t3d puts the top-left corner of the line.
    point text_origin(std::string_view text, float x, float y, int centred) const;

private:
    Platform* pf_;
};

}  // namespace zp
