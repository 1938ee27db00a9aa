// A frame's drawing, kept in the order it was asked for until the picture is
// needed, then made by as many threads as the frame is worth. Turned and
// scaled frames are planned first, the threads peeking at the cache of
// blocks together, and what the cache lacks is then made on this thread
// alone; then the picture is drawn band of rows by band of rows. Each band
// is drawn exactly as the whole picture would be there, so the picture does
// not depend on how it was shared out. Pure code: no library type.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "platform/soft_blit.hpp"

namespace zp {

class DrawQueue {
public:
    static constexpr int band_rows = 48;  // a whole number of the flip's change bands

    // `threads`: how many draw a busy frame, this one included; 0 picks by
    // the processor. The cache's budget and idle lookups as BlitCache takes them.
    explicit DrawQueue(int threads = 0, size_t cache_budget = BlitCache::default_budget,
                       uint64_t cache_min_idle = BlitCache::default_min_idle);
    ~DrawQueue();
    DrawQueue(const DrawQueue&) = delete;
    DrawQueue& operator=(const DrawQueue&) = delete;

    // What a frame and its runs hold must stay as they are until the next
    // flush: changing an image's pixels flushes first.
    void upright(const BlitFrame& f, int left, int top, const BlitInk& ink);
    // As blit_mapped takes it; `cached`: its blocks kept in the queue's
    // cache (f.cache is not used).
    void mapped(const BlitFrame& f, double x, double y, double rot, double sx, double sy, const BlitInk& ink,
                bool cached);
    void fill(int left, int top, int w, int h, const BlitInk& ink);
    void clear(uint32_t rgb);

    // Told of rows row0..row1 of the picture once they are drawn, on the
    // thread that drew them; every row is told of once a flush, in whole
    // bands of band_rows but the last.
    using RowsDrawn = std::function<void(int row0, int row1)>;

    // Everything kept drawn onto t; returns once it is, and `then` has been
    // told of every row.
    void flush(const BlitTarget& t, const RowsDrawn& then = {});
    // Everything kept forgotten (the picture it was for has gone).
    void drop();
    bool empty() const { return draws_.empty(); }

    // Frames are shared out when they have at least this many draws and the
    // frame before took at least this long to draw (shared, about twice its
    // time): a menu's few hundred small draws cost less than waking others.
    void set_shared_from(size_t draws, double ms) { shared_from_ = draws, shared_from_ms_ = ms; }
    int helped_last() const { return helped_last_; }  // items of the last flush done by other threads
    const BlitCache& cache() const { return cache_; }

private:
    enum class Kind : uint8_t { upright, mapped, cached, fill };
    struct Draw {
        Kind kind = Kind::upright;
        BlitInk ink;
        BlitFrame f;
        int left = 0, top = 0, w = 0, h = 0;  // upright: where; fill: the rectangle
        double x = 0, y = 0, rot = 0, sx = 1, sy = 1;
        MappedPlan plan;  // a turned or scaled frame's, made at the flush
    };
    struct Rows {
        int row0, row1;  // the rows a draw may touch
    };
    enum class Job : uint8_t { peek, bands };
    static constexpr int peeks_an_item = 64;

    BlitFrame frame_of(const Draw& d);
    void plan(size_t i, bool peeking);
    void draw_one(const BlitTarget& t, const Draw& d) const;
    void draw_rows(const BlitTarget& t, int row0, int row1) const;
    // Each planned and drawn before the next is planned: the blocks of one
    // plan may move while the next is made.
    void draw_in_turn(const BlitTarget& t);
    void run(Job job, int items);  // shared out, this thread taking part; returns when all are done
    void take_items(bool helper);  // items of the running job until none is left
    void tell(int row0, int row1) const;
    void work();                   // a helper thread's life

    std::vector<Draw> draws_;
    std::vector<Rows> rows_;
    BlitCache cache_;
    int threads_ = 1;
    size_t shared_from_ = 256;
    double shared_from_ms_ = 0.25;
    double last_ms_ = 0;  // the last flush's drawing, as if on one thread
    int helped_last_ = 0;

    // The job shared out: its picture and kind, then claims of its items as
    // job << 32 | items << 16 | next item, so that a claim can only be for
    // the job it was made in.
    BlitTarget job_target_;
    const RowsDrawn* job_then_ = nullptr;
    std::atomic<Job> job_kind_{Job::peek};
    uint32_t job_ = 0;
    std::atomic<uint64_t> claims_{0};
    std::atomic<int> items_done_{0};
    std::atomic<int> helped_{0};
    std::atomic<uint32_t> wake_{0};  // the job the helpers are woken for
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> helpers_;
};

}  // namespace zp
