// A window is sent only what changed from the frame before: every changed
// pixel must reach it, and the boxes sent must be no bigger than the changes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/changes.hpp"

namespace {

using zp::ChangedBox;
using zp::change_band_rows;

struct Pixels {
    int w, h, pitch;
    std::vector<uint32_t> px;
    Pixels(int w_, int h_, int pitch_, uint32_t fill) : w(w_), h(h_), pitch(pitch_), px(size_t(pitch_) * h_, fill) {}
    uint32_t& at(int x, int y) { return px[size_t(y) * pitch + x]; }
};

std::vector<ChangedBox> changes(const Pixels& from, Pixels& to) {
    std::vector<ChangedBox> boxes(zp::change_bands(from.h));
    const int n = zp::copy_changes(from.px.data(), from.pitch, to.px.data(), to.pitch, from.w, from.h, boxes.data());
    boxes.resize(n);
    return boxes;
}

bool same_picture(Pixels& a, Pixels& b) {
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

struct Case {
    const char* what;
    std::vector<std::pair<int, int>> changed;  // pixels of a 640x480 picture
    std::vector<ChangedBox> boxes;
};

TEST(changes_test, boxes_hold_exactly_the_changed_pixels_of_each_band) {
    const std::vector<Case> cases = {
        {"nothing changed", {}, {}},
        {"the first pixel", {{0, 0}}, {{0, 0, 1, 1}}},
        {"the last pixel", {{639, 479}}, {{639, 479, 1, 1}}},
        {"a whole row", {{0, 7}, {639, 7}}, {{0, 7, 640, 1}}},
        {"a band's last row and the next band's first", {{5, 15}, {9, 16}}, {{5, 15, 1, 1}, {9, 16, 1, 1}}},
        {"two pixels of one band", {{100, 3}, {20, 12}}, {{20, 3, 81, 10}}},
        {"three bands apart", {{1, 0}, {2, 200}, {3, 470}}, {{1, 0, 1, 1}, {2, 200, 1, 1}, {3, 470, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pixels shown(640, 480, 640 + 24, 0x102030), picture(640, 480, 640, 0x102030);
        for (auto [x, y] : c.changed) picture.at(x, y) = 0xFFEEDD;
        const std::vector<ChangedBox> got = changes(picture, shown);
        ASSERT_EQ(got.size(), c.boxes.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x, c.boxes[i].x) << i;
            EXPECT_EQ(got[i].y, c.boxes[i].y) << i;
            EXPECT_EQ(got[i].w, c.boxes[i].w) << i;
            EXPECT_EQ(got[i].h, c.boxes[i].h) << i;
        }
        EXPECT_TRUE(same_picture(picture, shown));
    }
}

// Random sparse changes of a picture whose height is no whole number of
// bands, a third of the bands unchanged each round: the window ends equal to
// the picture, each changed pixel lies in its band's box, and each box's
// edges touch a changed pixel (a box left from the round before would not).
TEST(changes_test, random_changes_all_arrive_in_tight_boxes) {
    std::mt19937 rng(7);
    std::vector<ChangedBox> kept(zp::change_bands(53));
    for (int round = 0; round < 200; ++round) {
        Pixels picture(97, 53, 97, 0), shown(97, 53, 100, 0);
        for (auto& p : picture.px) p = rng() % 3;
        for (int y = 0; y < 53; ++y)
            for (int x = 0; x < 97; ++x)
                shown.at(x, y) = (y / change_band_rows + round) % 3 != 0 && rng() % 16 == 0 ? 9 : picture.at(x, y);
        Pixels before = shown;
        // The boxes' room is kept from round to round, as a window's is.
        const int n = zp::copy_changes(picture.px.data(), picture.pitch, shown.px.data(), shown.pitch, 97, 53,
                                       kept.data());
        const std::vector<ChangedBox> got(kept.begin(), kept.begin() + n);
        ASSERT_TRUE(same_picture(picture, shown));
        for (const ChangedBox& b : got) {
            ASSERT_EQ(b.y / change_band_rows, (b.y + b.h - 1) / change_band_rows);
            bool left = false, right = false, top = false, bottom = false;
            for (int y = b.y; y < b.y + b.h; ++y)
                for (int x = b.x; x < b.x + b.w; ++x) {
                    if (before.at(x, y) == picture.at(x, y)) continue;
                    left |= x == b.x;
                    right |= x == b.x + b.w - 1;
                    top |= y == b.y;
                    bottom |= y == b.y + b.h - 1;
                }
            EXPECT_TRUE(left && right && top && bottom);
        }
        for (int y = 0; y < 53; ++y)
            for (int x = 0; x < 97; ++x) {
                if (before.at(x, y) == picture.at(x, y)) continue;
                bool inside = false;
                for (const ChangedBox& b : got)
                    inside |= x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
                ASSERT_TRUE(inside) << x << "," << y;
            }
    }
}

}  // namespace
