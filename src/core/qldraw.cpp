// The drawing-state object: every change of blend, alpha, rotation and scale
// goes through sip, so the scale text is drawn at is known for centring.
#include "core/qldraw.hpp"

namespace zp {

int qldraw_tag::sip(int blend, float alpha, float rotation, float xs, float ys) {
    pf_->set_blend(blend);
    pf_->set_alpha(alpha);
    pf_->set_rotation_scale(rotation, xs, ys);
    txt_xs = xs;
    txt_ys = ys;
    return 0;
}

// The separation and turn change nothing that is drawn.
int qldraw_tag::i3d(ImageId img, float x, float y, int frame, float, float) {
    pf_->draw_image(img, x, y, frame);
    return 0;
}

int qldraw_tag::t3d(std::string_view text, float x, float y, float, int centred) {
    const point at = text_origin(text, x, y, centred);
    pf_->draw_text(text, at.x, at.y);
    return 0;
}

// Centring measures at scale 1 and shifts by the remembered scale, which is
// the scale the text is drawn at; the shift is not snapped to whole pixels.
qldraw_tag::point qldraw_tag::text_origin(std::string_view text, float x, float y,
                                          int centred) const {
    if (centred == 0) return {x, y};
    const float w = static_cast<float>(pf_->text_width(text));
    const float h = static_cast<float>(pf_->line_height());
    return {x - w * txt_xs / 2.0f, y - h * txt_ys / 2.0f};
}

}  // namespace zp
