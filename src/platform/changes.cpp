#include "platform/changes.hpp"

#include <algorithm>
#include <cstring>

namespace zp {

int copy_changes(const uint32_t* from, int from_pitch, uint32_t* to, int to_pitch, int w, int h, ChangedBox* boxes) {
    int n = 0;
    const size_t row_bytes = static_cast<size_t>(w) * sizeof(uint32_t);
    for (int band = 0; band < h; band += change_band_rows) {
        const int end = std::min(band + change_band_rows, h);
        int x0 = w, x1 = -1, y0 = -1, y1 = -1;
        for (int y = band; y < end; ++y) {
            const uint32_t* a = from + static_cast<size_t>(y) * from_pitch;
            uint32_t* b = to + static_cast<size_t>(y) * to_pitch;
            if (std::memcmp(a, b, row_bytes) == 0) continue;  // most rows of most frames
            int first = 0, last = w - 1;
            while (a[first] == b[first]) ++first;
            while (a[last] == b[last]) --last;
            std::memcpy(b + first, a + first, static_cast<size_t>(last - first + 1) * sizeof(uint32_t));
            x0 = std::min(x0, first);
            x1 = std::max(x1, last);
            if (y0 < 0) y0 = y;
            y1 = y;
        }
        if (y0 >= 0) boxes[n++] = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    return n;
}

}  // namespace zp
