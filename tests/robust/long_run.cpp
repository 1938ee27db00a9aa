// robust_long_run: the real start-up and frame loop on the offscreen
// platform, played for a given number of passes by the random player over
// every screen, with sounds from a copied data folder and saves into a
// scratch Boards folder. Fails when the program ends early or not with 0,
// when one of the six lists passes a bound, when open files grow, or when
// memory grows after the first tenth of the run. Prints its figures; can
// write its input as a zantiple-headless script to replay a run from outside.
#include <dirent.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "core/game.hpp"
#include "platform/platform.hpp"
#include "platform/scripted.hpp"
#include "play/tiles.hpp"
#include "random_player.hpp"
#include "shell/startup.hpp"
#include "support/test_game.hpp"

// Under AddressSanitizer the resident size measures the sanitizer's
// allocator (its quarantine and its size classes fill for a long time), not
// the program; there the bytes the program holds are watched instead.
#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();  // GCC ships no header for it
// The default quarantine of 256 MB is fresh memory for every allocation of a
// long run and makes a pass three times slower; 16 MB still holds a block
// for hundreds of passes after it is freed.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }
constexpr bool sanitizer_allocator = true;
long live_heap_kb() { return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024); }
#else
// The constant picks which figure main judges for growth: the resident peak here, the live heap in
// a sanitizer build.
constexpr bool sanitizer_allocator = false;
// Without the sanitizer's counter the answer is -1. Taking the maximum with it leaves the live
// peak at -1, which growth treats as not measured.
long live_heap_kb() { return -1; }
#endif

namespace {

using zp::Game;

// What the command line can set. The defaults describe a full run with no record, no trace, no
// progress lines and no demand for coverage.
struct settings {
    long frames = 100000;
    // Drives both the random player and the fake clock, so one number fixes the player's input and
    // the clock's start.
    uint64_t seed = 1;
    // Empty means that main makes a scratch folder with its own copy of the data. A folder given
    // here is used as it stands.
    std::string root;
    std::string record;
    std::string trace;
    long trace_every = 1000;
    // The largest size a list may have at the end of a pass; only a size above it fails the run.
    size_t list_bound = 1024;
    bool expect_coverage = false;
    long progress_every = 0;
};

// Exits with 2, so a wrong command line can be told from a failed run, which gives 1. Callers rely
// on it not returning: they go on as if the value were good.
[[noreturn]] void usage(const std::string& why) {
    std::fprintf(stderr,
                 "robust_long_run: %s\n"
                 "usage: robust_long_run [--frames N] [--seed S] [--root DIR] [--record SCRIPT]\n"
                 "         [--trace FILE] [--trace-every K] [--list-bound N] [--expect-coverage] [--progress K]\n",
                 why.c_str());
    std::exit(2);
}

// Takes a whole decimal number of 0 or more. strtol leaves end at the first character it can't
// use, so "12k" stops at the k and is refused; the empty string needs its own test.
long whole(const std::string& s, const std::string& what) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || v < 0) usage("not a number for " + what + ": " + s);
    return v;
}

settings parse(int argc, char** argv) {
    settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps i onto the value, and the loop's own ++i then passes it. With "--frames 500" at 1
        // and 2, i goes to 2 here and to 3 for the next argument.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(a + " needs a value");
            return argv[++i];
        };
        if (a == "--frames") s.frames = whole(value(), a);
        else if (a == "--seed") s.seed = static_cast<uint64_t>(whole(value(), a));
        else if (a == "--root") s.root = value();
        else if (a == "--record") s.record = value();
        else if (a == "--trace") s.trace = value();
        else if (a == "--trace-every") s.trace_every = std::max(1L, whole(value(), a));
        else if (a == "--list-bound") s.list_bound = static_cast<size_t>(whole(value(), a));
        else if (a == "--expect-coverage") s.expect_coverage = true;
        else if (a == "--progress") s.progress_every = whole(value(), a);
        else usage("unknown argument " + a);
    }
    // Below 10, frames / 10 would be 0, and no pass would match the test that takes the
    // first-tenth sample in frame_end.
    if (s.frames < 10) usage("--frames must be at least 10");
    return s;
}

// kB of a line of /proc/self/status ("VmHWM", "VmRSS").
long status_kb(const char* field) {
    std::ifstream in("/proc/self/status");
    // The colon makes the whole field name match, not just the start of a longer one. stol then
    // skips the blanks before the number and stops at the unit after it.
    const std::string want = std::string(field) + ":";
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, want.size(), want) == 0) return std::stol(line.substr(want.size()));
    }
    // No such field: growth reads a starting figure of -1 as no growth.
    return -1;
}

// Counts the entries of the process's descriptor folder. With stdin, stdout and stderr alone open,
// the loop sees 6 entries and the result is 3.
int open_files() {
    DIR* d = opendir("/proc/self/fd");
    if (!d) return -1;
    int n = 0;
    while (readdir(d)) ++n;
    closedir(d);
    return n - 3;  // ".", ".." and the listing's own descriptor
}

// Any state not listed is named "logo", so an unexpected value would show up under that name too.
const char* screen_name(int state) {
    switch (state) {
        case zp::state_menu: return "menu";
        case zp::state_board_select: return "board select";
        case zp::state_game: return "game";
        case zp::state_pause: return "pause";
        case zp::state_editor: return "editor";
        default: return "logo";
    }
}

std::string number(float v) {
    char b[32];
    // Nine significant digits are enough to tell any two different floats apart, so equal text
    // means equal values.
    std::snprintf(b, sizeof b, "%.9g", static_cast<double>(v));
    return b;
}

// The state the replay check compares, under zantiple-headless's key names.
std::string trace_line(Game& g, long frame) {
    // Builds one JSON object without a line break; frame_end adds that, giving one object per
    // line. In the loops below the comma goes before every element but the first.
    std::ostringstream o;
    o << "{\"frame\":" << frame << ",\"game_state\":" << g.game_state << ",\"play_phase\":" << g.play_phase
      << ",\"turn_player\":" << g.turn_player << ",\"player_mode\":" << g.player_mode
      << ",\"board_kind\":" << g.board_kind << ",\"board_number\":" << g.board_number
      << ",\"editor_mode\":" << g.editor_mode << ",\"pointer\":[" << g.pf.mouse_x() << ',' << g.pf.mouse_y()
      << "],\"players\":[";
    for (size_t i = 0; i < g.players.size(); ++i) {
        const zp::player_tag& p = g.players[i];
        o << (i ? "," : "") << "{\"x\":" << number(p.x) << ",\"y\":" << number(p.y) << ",\"rot\":" << p.rot
          << ",\"power\":" << number(p.power) << ",\"pr_ctr\":" << p.pr_ctr << '}';
    }
    o << "],\"cells\":[";
    for (size_t i = 0; i < g.board_cells.size(); ++i) {
        o << (i ? "," : "") << '[' << g.board_cells[i].tile1 << ',' << g.board_cells[i].tile2 << ']';
    }
    o << "],\"shot_list\":" << g.shot_list.size() << ",\"trail_list\":" << g.trail_list.size()
      << ",\"block_list\":" << g.block_list.size() << ",\"particle_list\":" << g.particle_list.size()
      << ",\"explosion_list\":" << g.explosion_list.size() << ",\"laser_list\":" << g.laser_list.size() << '}';
    return o.str();
}

// Memory and files at one moment; the peaks are over the run so far.
struct sample {
    long hwm_kb = 0, rss_kb = 0, live_peak_kb = -1;
    int files = 0;
};

// Feeds and watches the passes, numbered as zantiple-headless numbers them
// (the logo's passes too), with a frame's worth of sound mixed after each,
// so that a recorded run replays there exactly.
class run_watch {
public:
    // The player and this class write to the same record stream, so key, mouse and dump lines stay
    // in the order they happened. The settings and streams are only referred to and must outlive
    // this object.
    run_watch(Game& g, const settings& st, std::ostream* record, std::ostream* trace)
        : g_(g), st_(st), player_(g, st.seed, record), record_(record), trace_(trace) {}

    // Closes the previous pass first, in case its end hook was not called. The frame number must
    // be set before the player acts, because the player writes it into the record.
    void frame_start() {
        frame_end();
        frame_ = next_++;
        running_ = true;
        player_.play(static_cast<int>(frame_));
        // Asks the program to close during the last wanted pass: with 100000 frames that is pass
        // 99999, so next_ stands at 100000 when main compares it.
        if (frame_ == st_.frames - 1) zp::inject_close(g_.pf);
        // Asks the replay for a dump at just the frames that the trace holds, so the two can be
        // compared line by line.
        if (traced() && record_) *record_ << frame_ << " dump\n";
    }

    // Does the work after a pass once only: running_ turns a second call into nothing, so the
    // hook, the next frame_start and main may all call it.
    void frame_end() {
        if (!running_) return;
        running_ = false;
        zp::mix(g_.pf, audio_.data(), samples_per_frame);
        watch_lists();
        watch_screens();
        // The live heap is read on every hundredth pass only, so a short peak between two readings
        // can go unseen.
        if (frame_ % 100 == 0) live_peak_kb_ = std::max(live_peak_kb_, live_heap_kb());
        if (traced()) *trace_ << trace_line(g_, frame_) << '\n';
        // Taken when a tenth of the passes are done: for 100000 frames after pass 9999, the
        // 10000th. What start-up and the first screens allocate is thus part of the base.
        if (frame_ + 1 == st_.frames / 10) at_tenth_ = take_sample();
        if (st_.progress_every > 0 && (frame_ + 1) % st_.progress_every == 0) progress();
    }

    sample take_sample() const {
        // The values must keep the order of sample's fields. The heap is read afresh here, so the
        // peak also covers the passes since the last hundredth one.
        return {status_kb("VmHWM"), status_kb("VmRSS"), std::max(live_peak_kb_, live_heap_kb()), open_files()};
    }
    const sample& at_tenth() const { return at_tenth_; }
    // Counts the passes begun, the current one included.
    long frames_run() const { return next_; }
    bool failed() const { return failed_; }
    void report(std::FILE* out) const;
    bool covered(std::string& missing) const;

private:
    // trace_every is at least 1 after parse, so the remainder is defined. Frame 0 is traced
    // whenever there is a trace.
    bool traced() const { return trace_ && frame_ % st_.trace_every == 0; }

    // Only the first failure is printed, with its frame and screen. It then asks the program to
    // close, so main may also report that the run ended early.
    void fail(const std::string& why) {
        if (failed_) return;
        failed_ = true;
        std::fprintf(stderr, "robust_long_run: frame %ld (%s): %s\n", frame_, screen_name(g_.game_state),
                     why.c_str());
        zp::inject_close(g_.pf);
    }

    void watch_lists() {
        // The order must match list_names, since one index serves sizes, names and peaks.
        const size_t sizes[6] = {g_.shot_list.size(),     g_.trail_list.size(),     g_.block_list.size(),
                                 g_.particle_list.size(), g_.explosion_list.size(), g_.laser_list.size()};
        for (int i = 0; i < 6; ++i) {
            list_peak_[i] = std::max(list_peak_[i], sizes[i]);
            // With the default bound a list of 1024 passes and one of 1025 fails. The peak is
            // already stored, so the report shows the size that failed.
            if (sizes[i] > st_.list_bound) fail(std::string(list_names[i]) + " holds " + std::to_string(sizes[i]));
        }
    }

    // Compares the state at the end of this pass with that of the pass before, so a screen entered
    // and left within one pass is not seen.
    void watch_screens() {
        const int state = g_.game_state;
        screens_.insert(state);
        // A return from the pause goes on with the same game and is not counted; coming from any
        // other screen counts as a new one.
        if (state == zp::state_game && last_state_ != zp::state_game && last_state_ != zp::state_pause) {
            // The clamp keeps the index inside games_; a mode out of range is counted at the
            // nearest end.
            ++games_[std::clamp(g_.player_mode, 0, 2)];
            if (g_.board_kind == 1) ++custom_games_;
        }
        // Counts the change into the phase, not the many passes the game-over screen may stay up.
        if (state == zp::state_game && g_.play_phase == zp::phase_game_over && last_phase_ != zp::phase_game_over) {
            ++game_overs_;
        }
        if (state == zp::state_pause && last_state_ != zp::state_pause) ++pauses_;
        // Counts passes, with no look at the previous mode: a save that showed at the end of two
        // passes would count twice.
        if (state == zp::state_editor && g_.editor_mode == zp::edit_save) ++saves_;
        // Must come after all the comparisons above, which need the previous pass's values.
        last_state_ = state;
        last_phase_ = g_.play_phase;
    }

    void progress() const {
        const sample now = take_sample();
        const std::string live =
            sanitizer_allocator ? ", live heap peak " + std::to_string(now.live_peak_kb) + " kB" : "";
        std::fprintf(stderr, "frame %ld: peak %ld kB, resident %ld kB%s, open files %d, %s\n", frame_ + 1,
                     now.hwm_kb, now.rss_kb, live.c_str(), now.files, screen_name(g_.game_state));
    }

    // 735 samples for each pass at 60 passes a second; audio_ holds two floats for each, 1470 in
    // all, and is overwritten every pass.
    static constexpr int samples_per_frame = 44100 / 60;
    static constexpr const char* list_names[6] = {"shot_list",     "trail_list",     "block_list",
                                                  "particle_list", "explosion_list", "laser_list"};

    Game& g_;
    const settings& st_;
    zp::robust::random_player player_;
    std::ostream* record_;
    std::ostream* trace_;
    std::array<float, 2 * samples_per_frame> audio_{};
    // The pass in progress or last finished; -1 before the first. next_ is the number the next
    // pass will get.
    long frame_ = -1;
    long next_ = 0;
    bool running_ = false;
    bool failed_ = false;
    sample at_tenth_;
    long live_peak_kb_ = -1;

    std::array<size_t, 6> list_peak_{};
    std::set<int> screens_;
    int last_state_ = -1, last_phase_ = -1;
    std::array<int, 3> games_{};
    int custom_games_ = 0, game_overs_ = 0, pauses_ = 0, saves_ = 0;
};

void run_watch::report(std::FILE* out) const {
    std::fprintf(out, "screens:");
    for (int s : screens_) std::fprintf(out, " %s", screen_name(s));
    std::fprintf(out,
                 "\ngames by player mode 0/1/2: %d/%d/%d (%d on custom boards), game overs %d, pauses %d, "
                 "editor saves %d\nlist peaks:",
                 games_[0], games_[1], games_[2], custom_games_, game_overs_, pauses_, saves_);
    for (int i = 0; i < 6; ++i) std::fprintf(out, " %s %zu", list_names[i], list_peak_[i]);
    std::fprintf(out, "\n");
}

// Expects missing to be empty on entry, as the result is read from it. Each piece starts with a
// blank and ends with a comma; the last comma is dropped, giving text such as " the pause, an
// editor save" that main appends to its message. The logo and game overs are not demanded.
bool run_watch::covered(std::string& missing) const {
    for (int s : {zp::state_menu, zp::state_board_select, zp::state_game, zp::state_pause, zp::state_editor}) {
        if (!screens_.count(s)) missing += std::string(" the ") + screen_name(s) + ",";
    }
    for (int m = 0; m < 3; ++m) {
        if (games_[m] == 0) missing += " a game in player mode " + std::to_string(m) + ",";
    }
    if (custom_games_ == 0) missing += " a game on a custom board,";
    if (saves_ == 0) missing += " an editor save,";
    if (!missing.empty()) missing.pop_back();
    return missing.empty();
}

// The relative change, 0.05 for 20000 to 21000. A start of 0 or -1 has no usable figure and gives
// 0, which also avoids a division by zero.
double growth(long from, long to) { return from > 0 ? static_cast<double>(to - from) / static_cast<double>(from) : 0.0; }

}  // namespace

int main(int argc, char** argv) {
    const settings st = parse(argc, argv);
    const auto started = std::chrono::steady_clock::now();

    // Declared at this level so that the scratch folder's object lives until main returns, not
    // just until the end of the block that makes it.
    std::unique_ptr<zp::test::TempDir> scratch;
    std::string root = st.root;
    if (root.empty()) {
        scratch = std::make_unique<zp::test::TempDir>();
        scratch->copy_data();
        scratch->make_dir("Boards");
        root = scratch->path();
    }
    // Declared before the watch, which keeps pointers to them, so they are destroyed after it.
    std::ofstream record_file, trace_file;
    if (!st.record.empty()) record_file.open(st.record);
    if (!st.trace.empty()) trace_file.open(st.trace);

    zp::Platform pf;
    zp::PlatformOptions opt;
    opt.mode = zp::GraphicsMode::offscreen;
    zp::without_audio_device(pf);
    // The offscreen mode, clock and folder are all chosen before init_platform runs.
    zp::use_fake_clock(pf, static_cast<uint32_t>(st.seed));  // start-up seeds the game's chance from it
    zp::set_program_dir(pf, root);
    if (!zp::init_platform(pf, opt)) return 1;

    Game g(pf);
    run_watch watch(g, st, record_file.is_open() ? &record_file : nullptr,
                    trace_file.is_open() ? &trace_file : nullptr);
    // Both hooks hold the watch by reference. All input and checks run inside run_program through
    // them; main only looks at the results afterwards.
    g.on_frame_start = [&watch] { watch.frame_start(); };
    g.on_frame_end = [&watch] { watch.frame_end(); };
    const int status = zp::run_program(g, zp::GraphicsMode::offscreen);
    // Finishes the last pass if the program left its loop without the end hook; otherwise it does
    // nothing. It comes before the final sample so that the last pass is counted in.
    watch.frame_end();
    const sample end = watch.take_sample();
    // Keeps its default values if the run ended before a tenth was done. Memory growth then reads
    // 0, and the frame count below reports the early end.
    const sample& tenth = watch.at_tenth();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::printf("robust_long_run: seed %llu, %ld frames in %.0f s, exit status %d\n",
                static_cast<unsigned long long>(st.seed), watch.frames_run(), seconds, status);
    std::printf("peak resident memory (VmHWM): %ld kB after the first tenth, %ld kB at the end (%+.2f%%)%s\n",
                tenth.hwm_kb, end.hwm_kb, 100.0 * growth(tenth.hwm_kb, end.hwm_kb),
                sanitizer_allocator ? ", the sanitizer's allocator" : "");
    if (sanitizer_allocator) {
        std::printf("peak live heap: %ld kB after the first tenth, %ld kB at the end (%+.2f%%)\n", tenth.live_peak_kb,
                    end.live_peak_kb, 100.0 * growth(tenth.live_peak_kb, end.live_peak_kb));
    }
    std::printf("open files: %d after the first tenth, %d at the end\n", tenth.files, end.files);
    watch.report(stdout);
    std::fflush(stdout);

    bool ok = !watch.failed();
    // Unlike the watch's own fail, this one prints every reason and lets the remaining checks run.
    auto fail = [&ok](const std::string& why) {
        std::fprintf(stderr, "robust_long_run: %s\n", why.c_str());
        ok = false;
    };
    if (status != 0) fail("exit status " + std::to_string(status));
    if (watch.frames_run() != st.frames) {
        fail("the program ended after " + std::to_string(watch.frames_run()) + " of " + std::to_string(st.frames) +
             " frames");
    }
    // Both figures are peaks, so memory given back just before the end can't hide growth.
    const long from = sanitizer_allocator ? tenth.live_peak_kb : tenth.hwm_kb;
    const long to = sanitizer_allocator ? end.live_peak_kb : end.hwm_kb;
    // Exactly 5% still passes: 20000 kB may become 21000 kB but not 21001.
    if (growth(from, to) > 0.05) fail("memory grew by more than 5% after the first tenth of the run");
    // Leaves room for two more descriptors: from 12, 14 passes and 15 fails.
    if (end.files > tenth.files + 2) fail("open files grew after the first tenth of the run");
    std::string missing;
    // Asked for by option only, since a short run can't be expected to reach every screen and
    // mode.
    if (st.expect_coverage && !watch.covered(missing)) fail("the run never reached" + missing);
    // The hint is left out when this run already wrote its script. The replay's clock gets the
    // seed because this run's fake clock was started from it.
    if (!ok && st.record.empty()) {
        std::fprintf(stderr,
                     "replay: robust_long_run --frames %ld --seed %llu --record run.txt, then\n"
                     "  zantiple-headless run.txt --frames %ld --clock-ms %llu --root DIR"
                     " (DIR holding a copy of data/ and an empty Boards/)\n",
                     st.frames, static_cast<unsigned long long>(st.seed), st.frames,
                     static_cast<unsigned long long>(st.seed));
    }
    return ok ? 0 : 1;
}
