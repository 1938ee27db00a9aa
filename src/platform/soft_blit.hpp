// Everything a frame's picture holds is drawn here, straight into it: image
// frames, glyphs and filled rectangles (pure code, no SDL). Windows, full
// screen, tests and benchmarks all show what this draws.
//
// SDL's software renderer copies a turned or scaled frame through temporary
// surfaces made and freed at every copy, and blends modulated or additive
// pixels in its generic per-pixel code: a small turned spark cost seven times
// a plain 46x46 copy, and a busy game frame spent most of its time there.
// Drawing here places every pixel as the overlap test does (a screen pixel
// takes the frame pixel its centre maps back to through the rotation and
// scale about the handle) and blends with SDL's own arithmetic, so pictures
// keep their look and agree with the collisions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zp {

// A 32-bit 0x00RRGGBB picture, `pitch` pixels a row. Drawing touches only
// its rows [row0, row1): a band of it, drawn as the whole picture would be
// there (where a turned frame's mapping starts does not move with the band).
struct BlitTarget {
    uint32_t* px = nullptr;
    int pitch = 0;
    int w = 0, h = 0;
    int row0 = 0, row1 = 1 << 30;
};

// The opaque runs of each row of one frame, for copying masked frames.
struct FrameRuns {
    struct Run {
        uint16_t x, n;
    };
    std::vector<uint32_t> row_first;  // h + 1 entries into `runs`
    std::vector<Run> runs;
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // the box of opaque pixels, inclusive
    bool built = false;
    uint64_t id = 0;  // new at every build: which pixels a cached block was made from
};

// Frames turned or scaled as they were drawn before, kept upright. A frame
// placed at a whole point maps to the same block of pixels wherever it
// stands (the mapping's offsets from the handle are exact), so the block is
// made once and then copied as an upright frame: no lookup tables made per
// draw, no gathered loads, only its opaque runs touched. A mapping is kept
// only the second time it is asked for (smoke turning and growing every
// pass never repeats one). All its memory is taken at the start, a budget
// of bytes that never grows: blocks lie one after another in one arena, the
// least recently used go once unused for a while (so a set of mappings
// larger than the arena, asked for in turn every pass, keeps the part that
// fits instead of each pushing out the next), and the arena is closed up
// when enough of it has gone. Any number of threads may peek at once while
// no thread calls anything else.
class BlitCache {
public:
    static constexpr size_t default_budget = size_t{1536} << 10;
    static constexpr uint64_t default_min_idle = 16384;  // lookups a block stays unused before it may go

    struct Key {
        uint64_t frame = 0;                // FrameRuns::id
        int32_t hx = 0, hy = 0;
        uint64_t rot = 0, sx = 0, sy = 0;  // the doubles' bits
        int32_t box[4] = {0, 0, 0, 0};     // the screen box's offsets from the handle, for any angle
        bool operator==(const Key&) const = default;
    };
    // An upright block of w x h pixels: only its opaque runs, row by row.
    struct Block {
        int ox = 0, oy = 0;  // its top-left pixel from the handle's point
        int w = 0, h = 0;
        const uint32_t* row_run = nullptr;  // h + 1 entries: a row's first run
        const uint32_t* row_px = nullptr;   // h entries: where a row's first pixel is in px
        const uint32_t* runs = nullptr;     // x | n << 16
        const uint32_t* px = nullptr;       // the runs' pixels, one run after another
    };

    // Budgets under 64 KB are taken as 64 KB.
    explicit BlitCache(size_t budget = default_budget, uint64_t min_idle = default_min_idle);
    BlitCache(const BlitCache&) = delete;
    BlitCache& operator=(const BlitCache&) = delete;

    // The block of `k`, or null when there is none; good until the next call.
    const Block* find(const Key& k);
    // As find, but only reading (nothing is made, named or dropped), into
    // `out`, good until a block moves (moves()); false when there is none.
    bool peek(const Key& k, Block& out) const;
    // Counted up whenever blocks move in the arena.
    uint64_t moves() const { return moves_; }
    // Peeks count as lookups once they are over: `n` of them.
    void peeked(uint64_t n) { clock_ += n; }
    // The block of `to`, which `k` names from now on too (many mappings make
    // the same pixels: sparks each of their own scale share a few dozen
    // blocks); null, and nothing named, when `to` has none.
    const Block* share(const Key& k, const Key& to);
    // After find missed: whether to make the block of w x h pixels now
    // (false the first time `k` is asked for, when too large to keep, or
    // when there is no room).
    bool wants(const Key& k, int w, int h);
    // The block of the w x h pixels `rect` (0xAARRGGBB, alpha 0 where
    // nothing is drawn), kept; null when it finds no room after all.
    const Block* keep(const Key& k, int ox, int oy, int w, int h, const uint32_t* rect);

    size_t bytes() const;  // all it holds, taken at the start
    size_t blocks() const { return count_ - names_; }
    size_t budget() const { return budget_; }

private:
    struct Entry {
        Key key;
        int32_t ox = 0, oy = 0, w = 0, h = 0;
        uint32_t at = 0, words = 0, runs = 0;  // where its words lie in the arena, how many, its runs
        uint32_t hash = 0;
        uint64_t used = 0;                  // the clock when last looked up (peeks store it together)
        uint32_t made = 0;                  // which block this entry holds: new at every keep
        uint32_t names = none, names_made = 0;  // a second name's: the entry of its block, and when made
        bool live = false;
    };
    static constexpr uint32_t none = ~uint32_t{0};
    static constexpr size_t seen_slots = 4096;
    static uint32_t hash_of(const Key& k);
    uint32_t slot_of(const Key& k, uint32_t h) const;  // the slot holding k, or the empty one where it would go
    void drop(uint32_t i);
    void touch(uint32_t i) const;
    bool drop_oldest_idle();  // false when no entry has been unused long enough
    uint32_t block_of(uint32_t i) const;  // the entry holding entry i's block, or none when it has gone
    uint32_t lookup(const Key& k);        // the entry holding k's block, touched; none when there is none
    bool make_room(size_t words);
    void close_up();
    const Block* view(const Entry& e);
    Block block_at(const Entry& e) const;

    size_t budget_;
    uint64_t min_idle_;
    size_t count_ = 0;  // live entries, names included
    size_t names_ = 0;
    uint32_t made_ = 0;
    uint64_t clock_ = 0;
    std::vector<uint32_t> arena_;
    size_t top_ = 0;      // words in use from the arena's start, gone blocks' too
    size_t garbage_ = 0;  // words of gone blocks below top_
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;   // entries not in use
    std::vector<uint32_t> slots_;  // open addressing: entry + 1, 0 empty
    std::vector<uint32_t> order_;  // for closing up: the live entries by place
    std::vector<uint32_t> idle_;   // entries unused for long enough when last looked for, oldest last
    uint64_t idle_scan_ = 0;       // the clock then
    uint64_t moves_ = 0;
    std::vector<uint32_t> seen_;  // hashes of mappings asked for once
    Block view_;
};

// One frame of an atlas of 0xAARRGGBB pixels (alpha 0 where transparent).
struct BlitFrame {
    const uint32_t* argb = nullptr;  // the frame's top-left pixel
    int stride = 0;                  // atlas pixels a row
    int w = 0, h = 0;
    int hx = 0, hy = 0;              // the handle (may lie outside the frame)
    FrameRuns* runs = nullptr;       // built on first use
    bool soft = false;               // alpha between 0 and 255 too (glyph coverage)
    BlitCache* cache = nullptr;      // where its turned and scaled blocks are kept, if anywhere
};

// How pixels are blended, as SDL numbers its modes, and the modulation.
enum class BlitOp { blend, add, none, mod };
struct BlitInk {
    BlitOp op = BlitOp::blend;
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// The frame's runs built, if it keeps them: done before it is drawn where
// other threads draw it too.
void ready_runs(const BlitFrame& f);

// The frame upright at scale 1 with its top-left corner at (left, top).
void blit_upright(const BlitTarget& t, const BlitFrame& f, int left, int top, const BlitInk& ink);
// The frame with its handle at (x, y), turned `rot` degrees clockwise and
// scaled (sx, sy) about the handle; sx and sy finite and non-zero. Images are
// placed at whole points; a scaled line of text keeps its fraction.
void blit_mapped(const BlitTarget& t, const BlitFrame& f, double x, double y, double rot, double sx, double sy,
                 const BlitInk& ink);
// A turned or scaled draw as blit_mapped takes it, once its frame's runs are
// built and the cache asked: nothing to draw, a kept block to copy, or the
// mapping drawn directly; and the rows it may touch, [row0, row1). Drawing
// it then only reads the frame and the block.
struct MappedPlan {
    enum class Way : uint8_t { nothing, block, direct, unresolved };
    Way way = Way::nothing;
    BlitCache::Block block;  // a copy: the cache's own view lasts until its next call
    int row0 = 0, row1 = 0;
};
MappedPlan plan_mapped(const BlitTarget& t, const BlitFrame& f, double x, double y, double rot, double sx,
                       double sy, const BlitInk& ink);
// The same plan where the cache already holds the draw's block under its
// own key, or where it needs none, found by only reading the cache (any
// number of threads at once, the frame's runs built before); unresolved
// where plan_mapped would make or name one.
MappedPlan peek_mapped(const BlitTarget& t, const BlitFrame& f, double x, double y, double rot, double sx,
                       double sy, const BlitInk& ink);
// The planned draw, its block still where it was (no block moved since).
void draw_planned(const BlitTarget& t, const MappedPlan& p, const BlitFrame& f, double x, double y, double rot,
                  double sx, double sy, const BlitInk& ink);

// The rectangle of w x h pixels at (left, top) in the ink's colour; mask
// and solid fill it opaque, the others blend as a frame's pixels would.
void fill_upright(const BlitTarget& t, int left, int top, int w, int h, const BlitInk& ink);

}  // namespace zp
