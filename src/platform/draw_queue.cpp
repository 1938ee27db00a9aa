#include "platform/draw_queue.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#if defined(__linux__)
#include <pthread.h>
#endif

namespace zp {

namespace {

int threads_for(int asked) {
    if (asked > 0) return std::min(asked, 64);
    // A few are enough: past six the peeks stop getting faster (the threads
    // are woken while they work) and the bands are too few to share evenly.
    const int hw = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(hw, 1, 6);
}

void pause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// Spins until `done` or the time is up; false then.
template <class Done>
bool watch(std::chrono::microseconds most, Done&& done) {
    const auto until = std::chrono::steady_clock::now() + most;
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (done()) return true;
            pause();
        }
        if (std::chrono::steady_clock::now() >= until) return false;
    }
}

constexpr uint64_t claim_of(uint32_t job, int items, int next) {
    return uint64_t{job} << 32 | uint64_t{static_cast<uint16_t>(items)} << 16 | static_cast<uint16_t>(next);
}

}  // namespace

DrawQueue::DrawQueue(int threads, size_t cache_budget, uint64_t cache_min_idle)
    : cache_(cache_budget, cache_min_idle), threads_(threads_for(threads)) {}

DrawQueue::~DrawQueue() {
    if (helpers_.empty()) return;
    stopping_.store(true);
    wake_.fetch_add(1, std::memory_order_release);
    wake_.notify_all();
    for (std::thread& t : helpers_) t.join();
}

void DrawQueue::upright(const BlitFrame& f, int left, int top, const BlitInk& ink) {
    if (!f.argb || f.w <= 0 || f.h <= 0) return;
    ready_runs(f);  // here, before threads share the frame
    Draw& d = draws_.emplace_back();
    d.kind = Kind::upright, d.ink = ink, d.f = f, d.left = left, d.top = top;
    rows_.push_back({top, top + f.h});
}

void DrawQueue::mapped(const BlitFrame& f, double x, double y, double rot, double sx, double sy, const BlitInk& ink,
                       bool cached) {
    if (!f.argb || f.w <= 0 || f.h <= 0) return;
    ready_runs(f);
    Draw& d = draws_.emplace_back();
    d.kind = cached ? Kind::cached : Kind::mapped, d.ink = ink, d.f = f;
    d.x = x, d.y = y, d.rot = rot, d.sx = sx, d.sy = sy;
    rows_.push_back({0, 0});  // known once planned
}

void DrawQueue::fill(int left, int top, int w, int h, const BlitInk& ink) {
    if (w <= 0 || h <= 0) return;
    Draw& d = draws_.emplace_back();
    d.kind = Kind::fill, d.ink = ink, d.left = left, d.top = top, d.w = w, d.h = h;
    rows_.push_back({top, static_cast<int>(std::min<int64_t>(int64_t{top} + h, int64_t{1} << 30))});
}

// A solid fill of the whole picture: nothing drawn before it shows.
void DrawQueue::clear(uint32_t rgb) {
    drop();
    const auto channel = [rgb](int shift) { return static_cast<uint8_t>(rgb >> shift); };
    fill(0, 0, 1 << 30, 1 << 30, {BlitOp::none, channel(16), channel(8), channel(0), 255});
}

void DrawQueue::drop() {
    draws_.clear();
    rows_.clear();
}

BlitFrame DrawQueue::frame_of(const Draw& d) {
    BlitFrame f = d.f;
    f.cache = d.kind == Kind::cached ? &cache_ : nullptr;
    return f;
}

void DrawQueue::plan(size_t i, bool peeking) {
    Draw& d = draws_[i];
    if (d.kind != Kind::mapped && d.kind != Kind::cached) return;
    const BlitFrame f = frame_of(d);
    d.plan = peeking ? peek_mapped(job_target_, f, d.x, d.y, d.rot, d.sx, d.sy, d.ink)
                     : plan_mapped(job_target_, f, d.x, d.y, d.rot, d.sx, d.sy, d.ink);
    rows_[i] = {d.plan.row0, d.plan.row1};
}

void DrawQueue::draw_one(const BlitTarget& t, const Draw& d) const {
    switch (d.kind) {
        case Kind::upright: return blit_upright(t, d.f, d.left, d.top, d.ink);
        case Kind::mapped:
        case Kind::cached: return draw_planned(t, d.plan, d.f, d.x, d.y, d.rot, d.sx, d.sy, d.ink);
        case Kind::fill: return fill_upright(t, d.left, d.top, d.w, d.h, d.ink);
    }
}

void DrawQueue::draw_rows(const BlitTarget& t, int row0, int row1) const {
    BlitTarget b = t;
    b.row0 = std::max(0, row0), b.row1 = std::min(t.h, row1);
    for (size_t i = 0; i < draws_.size(); ++i)
        if (rows_[i].row1 > b.row0 && rows_[i].row0 < b.row1) draw_one(b, draws_[i]);
}

void DrawQueue::draw_in_turn(const BlitTarget& t) {
    for (size_t i = 0; i < draws_.size(); ++i) {
        plan(i, false);
        draw_one(t, draws_[i]);
    }
}

void DrawQueue::take_items(bool helper) {
    for (;;) {
        uint64_t c = claims_.load(std::memory_order_acquire);
        const int items = static_cast<int>((c >> 16) & 0xFFFF), next = static_cast<int>(c & 0xFFFF);
        if (next >= items) return;
        if (!claims_.compare_exchange_weak(c, c + 1, std::memory_order_acq_rel)) continue;
        // The claim was made in the job that is running (the job is part of
        // what was compared): its picture and draws stay as they are until
        // every item of it is done.
        if (job_kind_.load(std::memory_order_relaxed) == Job::peek) {
            const size_t from = static_cast<size_t>(next) * peeks_an_item;
            const size_t to = std::min(draws_.size(), from + peeks_an_item);
            for (size_t i = from; i < to; ++i) plan(i, true);
        } else {
            const int row0 = next * band_rows, row1 = std::min(job_target_.h, row0 + band_rows);
            draw_rows(job_target_, row0, row1);
            tell(row0, row1);
        }
        if (helper) helped_.fetch_add(1, std::memory_order_relaxed);
        items_done_.fetch_add(1, std::memory_order_release);
    }
}

void DrawQueue::tell(int row0, int row1) const {
    if (job_then_ && *job_then_) (*job_then_)(row0, row1);
}

void DrawQueue::work() {
#if defined(__linux__)
    pthread_setname_np(pthread_self(), "zp-draw");  // told apart in top and perf
#endif
    using std::chrono::microseconds;
    uint32_t seen = 0;
    for (;;) {
        wake_.wait(seen, std::memory_order_acquire);
        seen = wake_.load(std::memory_order_acquire);
        if (stopping_.load()) return;
        // A flush's second job follows its first within microseconds: it
        // is watched for, not slept for. Nothing follows the second.
        for (;;) {
            take_items(true);
            const auto more = [&] { return wake_.load(std::memory_order_acquire) != seen || stopping_.load(); };
            if (job_kind_.load(std::memory_order_relaxed) == Job::bands || !watch(microseconds(100), more)) break;
            seen = wake_.load(std::memory_order_acquire);
            if (stopping_.load()) return;
        }
    }
}

void DrawQueue::run(Job job, int items) {
    job_kind_.store(job, std::memory_order_relaxed);
    items_done_.store(0, std::memory_order_relaxed);
    ++job_;
    claims_.store(claim_of(job_, items, 0), std::memory_order_release);
    wake_.store(job_, std::memory_order_release);
    wake_.notify_all();
    take_items(false);
    // The last items are being done elsewhere: each is a fraction of the
    // frame's work, so waiting for them needs no sleep.
    for (int spins = 0; items_done_.load(std::memory_order_acquire) < items; ++spins) {
        if (spins < 4096) {
            pause();
        } else {
            std::this_thread::yield();
        }
    }
}

void DrawQueue::flush(const BlitTarget& t, const RowsDrawn& then) {
    if (!t.px || t.h <= 0) return drop();
    job_target_ = t;
    job_then_ = &then;
    const auto in_turn = [&] {
        draw_in_turn(t);
        tell(0, t.h);
        drop();
    };
    if (draws_.empty()) return in_turn();
    const auto start = std::chrono::steady_clock::now();
    const auto took_ms = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    helped_last_ = 0;
    const int bands = (t.h + band_rows - 1) / band_rows;
    const int peek_items = static_cast<int>((draws_.size() + peeks_an_item - 1) / peeks_an_item);
    if (threads_ <= 1 || draws_.size() < shared_from_ || last_ms_ < shared_from_ms_ || bands > 0xFFFF ||
        peek_items > 0xFFFF) {
        in_turn();
        last_ms_ = took_ms();
        return;
    }
    if (helpers_.empty()) {
        helpers_.reserve(static_cast<size_t>(threads_ - 1));
        for (int i = 1; i < threads_; ++i) helpers_.emplace_back([this] { work(); });
    }
    helped_.store(0, std::memory_order_relaxed);
    run(Job::peek, peek_items);
    cache_.peeked(draws_.size());
    const uint64_t moves = cache_.moves();
    for (size_t i = 0; i < draws_.size(); ++i)
        if (draws_[i].plan.way == MappedPlan::Way::unresolved) plan(i, false);
    if (cache_.moves() != moves) {
        // Blocks moved while the missing ones were made: plans made before
        // point where they were. Planned again, nothing is missing now, so
        // nothing more is made; one more move and they are drawn in turn.
        const uint64_t again = cache_.moves();
        for (size_t i = 0; i < draws_.size(); ++i) plan(i, false);
        if (cache_.moves() != again) return in_turn();
    }
    run(Job::bands, bands);
    helped_last_ = helped_.load(std::memory_order_relaxed);
    last_ms_ = 2.0 * took_ms();
    drop();
}

}  // namespace zp
