// Test support: sprite sheet 1 with its frames told apart by colour.
#include "support/marked_sheet.hpp"

#include <algorithm>

#include "play/tiles.hpp"
#include "support/test_game.hpp"

namespace zp::test {

int frame_of_rgb(uint32_t px) {
    // Black is answered first, as it would otherwise fail the low-bits test and come out as -1.
    if (px == 0) return 0;
    // Undoes frame_rgb: frame 5 is painted 0x2D5A1E, the top part is 45, and 45 - 40 gives 5.
    const int f = static_cast<int>(px >> 16) - 40;
    return (px & 0xFFFFu) == 0x5A1Eu && f >= 0 && f < sheet_frames ? f : -1;
}

Picture real_sheet1(const Platform& pf) { return decode_png(pf.embedded("graphx\\zantiple_sf01.png")); }

Picture marked_sheet1(const Platform& pf) {
    const Picture real = real_sheet1(pf);
    Picture out = real;
    std::fill(out.px.begin(), out.px.end(), 0u);
    for (int f = 0; f < sheet_frames; ++f) {
        for (int r = 0; r < 46; ++r) {
            for (int c = 0; c < 46; ++c) {
                const int x = sheet1_x(f) + c, y = sheet1_y(f) + r;
                // Visibility is read from the real sheet, since out starts all black. Pixels
                // outside every frame's 46 by 46 square stay black.
                if (real.at(x, y) != 0) out.px[static_cast<size_t>(y) * out.w + x] = frame_rgb(f);
            }
        }
    }
    return out;
}

void cut_marked_box(Platform& pf, ImageId sheet, int frame, int x0, int y0, int x1, int y1) {
    // The box is painted at the frame's place on an otherwise black sheet, then cut from that same
    // place.
    const Picture pic = sheet_picture({{frame, x0, y0, x1, y1, frame_rgb(frame)}});
    pf.set_frame(sheet, frame, pic, sheet1_x(frame), sheet1_y(frame));
}

}  // namespace zp::test
