// The tile kinds that span runs of codes: every code of the sheet against
// the runs the tile table gives, so a shifted bound shows at its edge.
#include <gtest/gtest.h>

#include "play/tiles.hpp"

namespace zp {
namespace {

bool between(int t, int first, int last) { return t >= first && t <= last; }

TEST(tiles_test, kinds_cover_exactly_their_runs_of_codes) {
    for (int t = -1; t <= sheet_frames; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(is_pit_door(t), between(t, 7, 12));
        EXPECT_EQ(is_laser_cannon(t), between(t, 21, 24));
        EXPECT_EQ(is_slider(t), between(t, 26, 29));
        EXPECT_EQ(is_shock_cannon(t), between(t, 31, 46));
        EXPECT_EQ(is_shock_beam(t), between(t, 47, 54));
        EXPECT_EQ(is_floor_edge(t), between(t, 59, 66) || between(t, 107, 110));
        EXPECT_EQ(is_pad(t), between(t, 84, 87));
        EXPECT_EQ(is_rotator(t), t == 13 || t == 14);
        EXPECT_EQ(is_overlay(t), t == 3 || t == 4 || t == 13 || t == 14);
    }
}

}  // namespace
}  // namespace zp
