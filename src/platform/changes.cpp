#include "platform/changes.hpp"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zp {

namespace {

// Which of four pixels from x on are equal in a and b, a bit each.
#if defined(__SSE2__)
int equal_four(const uint32_t* a, const uint32_t* b, int x) {
    const __m128i eq = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x)));
    return _mm_movemask_ps(_mm_castsi128_ps(eq));
}
#endif

// The first and the last pixel where two rows known to differ do: four at a
// time, since a busy frame's rows differ only between the side panels, and
// walking those pixel by pixel cost a tenth of its frame.
int first_difference(const uint32_t* a, const uint32_t* b, int w) {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= w; x += 4)
        if (const int m = equal_four(a, b, x); m != 0xF) return x + __builtin_ctz(~m & 0xF);
#endif
    while (a[x] == b[x]) ++x;
    return x;
}

int last_difference(const uint32_t* a, const uint32_t* b, int w) {
    int x = w;
#if defined(__SSE2__)
    for (; x >= 4; x -= 4)
        if (const int m = equal_four(a, b, x - 4); m != 0xF) return x - 4 + (31 - __builtin_clz(~m & 0xF));
#endif
    int last = x - 1;
    while (a[last] == b[last]) --last;
    return last;
}

}  // namespace

void copy_changed_rows(const uint32_t* from, int from_pitch, uint32_t* to, int to_pitch, int w, int row0, int row1,
                       ChangedBox* bands) {
    const size_t row_bytes = static_cast<size_t>(w) * sizeof(uint32_t);
    for (int band = row0; band < row1; band += change_band_rows) {
        const int end = std::min(band + change_band_rows, row1);
        int x0 = w, x1 = -1, y0 = -1, y1 = -1;
        for (int y = band; y < end; ++y) {
            const uint32_t* a = from + static_cast<size_t>(y) * from_pitch;
            uint32_t* b = to + static_cast<size_t>(y) * to_pitch;
            if (std::memcmp(a, b, row_bytes) == 0) continue;  // most rows of most frames
            const int first = first_difference(a, b, w), last = last_difference(a, b, w);
            std::memcpy(b + first, a + first, static_cast<size_t>(last - first + 1) * sizeof(uint32_t));
            x0 = std::min(x0, first);
            x1 = std::max(x1, last);
            if (y0 < 0) y0 = y;
            y1 = y;
        }
        bands[band / change_band_rows] = y0 >= 0 ? ChangedBox{x0, y0, x1 - x0 + 1, y1 - y0 + 1} : ChangedBox{};
    }
}

int gather_boxes(ChangedBox* bands, int count) {
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (bands[i].w > 0) bands[n++] = bands[i];
    return n;
}

int copy_changes(const uint32_t* from, int from_pitch, uint32_t* to, int to_pitch, int w, int h, ChangedBox* boxes) {
    copy_changed_rows(from, from_pitch, to, to_pitch, w, 0, h, boxes);
    return gather_boxes(boxes, change_bands(h));
}

}  // namespace zp
