// zantiple-headless: the real start-up and frame loop on the offscreen
// platform with a fake clock, fed input from a script by frame, writing state
// as JSON lines and pictures as PNG. The format is told in tests/README.md.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "platform/platform.hpp"
#include "platform/scripted.hpp"
#include "shell/media.hpp"
#include "shell/startup.hpp"

namespace {

using zp::Game;
using zp::Platform;

// One line of the script. `line` is kept for `check_focus`, which reports errors only after the
// whole script has been read.
struct event {
    int frame = 0;
    std::string name;
    std::vector<std::string> args;
    int line = 0;
};

struct settings {
    std::string script;
    long frames = 3600;
    uint32_t clock_ms = 0;
    std::string root;
};

// Also used for errors in the script. It does not return, so callers go on without checking.
// Status 2 tells these errors from the 1 that `main` returns when the platform cannot start.
[[noreturn]] void usage(const std::string& why) {
    std::fprintf(stderr,
                 "zantiple-headless: %s\n"
                 "usage: zantiple-headless [SCRIPT] [--script FILE] [--frames N] "
                 "[--clock-ms N] [--root DIR]\n",
                 why.c_str());
    std::exit(2);
}

// The whole text must be a decimal number: "12" passes, while "12x" and an empty string end the
// program. `what` names the option or script line in the message.
long number(const std::string& s, const std::string& what) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0') usage("not a number for " + what + ": " + s);
    return v;
}

settings parse_args(int argc, char** argv) {
    settings st;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves `i` past the value it returns, so the loop does not read that value as an option.
        // A value may itself begin with a dash.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(a + " needs a value");
            return argv[++i];
        };
        // A bare word names the script only while none has been given; a second one is refused as
        // unknown. An option given twice keeps its last value.
        if (a == "--script") st.script = value();
        else if (a == "--frames") st.frames = number(value(), a);
        else if (a == "--clock-ms") st.clock_ms = static_cast<uint32_t>(number(value(), a));
        else if (a == "--root") st.root = value();
        else if (!a.empty() && a[0] != '-' && st.script.empty()) st.script = a;
        else usage("unknown argument " + a);
    }
    // The runner closes the program in pass `frames - 1`. With 0 that would be pass -1, which
    // never comes, and the limit would not end the run.
    if (st.frames < 1) usage("--frames must be at least 1");
    return st;
}

// Which arguments each event takes: a number of them, and the words allowed
// for the first one (empty: any).
struct event_kind {
    const char* name;
    size_t args;
    std::vector<std::string> first;
};

// The count of 0 for "joy" is not used: `check_event` works it out from the first word.
const std::vector<event_kind>& event_kinds() {
    static const std::vector<event_kind> kinds = {
        {"window", 1, {"ok", "cancel"}},   {"key", 1, {"esc", "space", "enter"}},
        {"move", 2, {}},                   {"click", 3, {"left", "right"}},
        {"joy", 0, {"axes", "button"}},    {"close", 0, {}},
        {"focus", 1, {"lost", "gained"}},  {"dump", 0, {}},
        {"shot", 1, {}},                   {"quit-after", 0, {}},
    };
    return kinds;
}

void check_event(const event& e, const std::string& where) {
    for (const event_kind& k : event_kinds()) {
        if (e.name != k.name) continue;
        size_t want = k.args;
        // The first word counts as an argument too: "joy axes X Y" has three, "joy button N" has
        // two. A bare "joy" wants two as well, so it is refused before `args[0]` is read below.
        if (e.name == "joy") want = (!e.args.empty() && e.args[0] == "axes") ? 3 : 2;
        if (e.args.size() != want) usage(where + ": wrong number of arguments for " + e.name);
        // The count has already been checked, so `args[0]` exists for every kind that lists words.
        // `check_focus` and `inject` rely on this and index `args` without looking.
        if (!k.first.empty()) {
            bool ok = false;
            for (const std::string& w : k.first) ok = ok || e.args[0] == w;
            if (!ok) usage(where + ": unknown " + e.name + " " + e.args[0]);
        }
        return;
    }
    usage(where + ": unknown event " + e.name);
}

// No frame passes while the program is suspended, and offscreen nothing but
// the script can bring the focus back: a lost focus must be regained later in
// the lines of the same frame, or the run would wait for ever.
void check_focus(const std::vector<event>& events, const std::string& path) {
    for (size_t i = 0; i < events.size(); ++i) {
        const event& e = events[i];
        if (e.name != "focus" || e.args[0] != "lost") continue;
        bool regained = false;
        // Lines of other frames may stand in between, as the script need not be sorted. Two losses
        // in one frame may share a single later gain.
        for (size_t k = i + 1; k < events.size() && !regained; ++k) {
            regained = events[k].frame == e.frame && events[k].name == "focus" &&
                       events[k].args[0] == "gained";
        }
        if (!regained) {
            usage(path + ":" + std::to_string(e.line) +
                  ": focus lost needs a focus gained later in the same frame");
        }
    }
}

// With no path the list is empty and the program runs without input until its frame limit. Events
// keep the order of their lines, which is the order in which those of one frame take effect.
std::vector<event> read_script(const std::string& path) {
    std::vector<event> events;
    if (path.empty()) return events;
    std::ifstream in(path);
    if (!in) usage("cannot read the script " + path);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::istringstream words(text);
        std::string frame;
        // Blank lines and comments are skipped but still counted, so the line numbers in messages
        // match the file.
        if (!(words >> frame) || frame[0] == '#') continue;
        event e;
        e.line = line;
        const std::string where = path + ":" + std::to_string(line);
        e.frame = static_cast<int>(number(frame, "the frame at " + where));
        if (!(words >> e.name)) usage(where + ": no event");
        for (std::string w; words >> w;) e.args.push_back(w);
        check_event(e, where);
        events.push_back(e);
    }
    // Has to wait until all lines are read, because the matching gain comes later than the loss.
    check_focus(events, path);
    return events;
}

// ---- the state as one JSON line

class json_line {
public:
    // Marks the position as fresh again so that the value after the colon gets no comma.
    void key(const char* k) {
        comma();
        out_ << '"' << k << "\":";
        fresh_ = true;
    }
    void value(int v) { comma(); out_ << v; }
    void value(float v) {
        comma();
        // JSON has no notation for infinity or NaN.
        if (!std::isfinite(v)) {
            out_ << "null";
            return;
        }
        char buf[32];
        // Nine significant digits are enough to read back exactly the same float.
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
        out_ << buf;
    }
    void value(bool v) { comma(); out_ << (v ? "true" : "false"); }
    // Text is written without escaping, so it must not contain quotes, backslashes or control
    // characters. A null pointer becomes the JSON null.
    void value(const char* s) {
        comma();
        if (s) out_ << '"' << s << '"';
        else out_ << "null";
    }
    template <class T>
    void field(const char* k, T v) {
        key(k);
        value(v);
    }
    // A named array of numbers.
    template <class Range>
    void list(const char* k, const Range& values) {
        key(k);
        open('[');
        for (const auto v : values) value(v);
        close(']');
    }
    // The caller picks the bracket and must close with its partner; nothing checks the nesting.
    void open(char c) { comma(); out_ << c; fresh_ = true; }
    void close(char c) { out_ << c; fresh_ = false; }
    std::string str() const { return out_.str(); }

private:
    // Runs before each item. `fresh_` is true right after an opening bracket or a key, where no
    // comma belongs. Two fields in a new object go: fresh, "x":1, not fresh, comma, "y":2. Closing
    // a bracket leaves it false, since the closed group is itself an item.
    void comma() {
        if (!fresh_) out_ << ',';
        fresh_ = false;
    }
    std::ostringstream out_;
    bool fresh_ = true;
};

void dump_player(json_line& j, const zp::player_tag& p) {
    j.open('{');
    j.field("x", p.x);
    j.field("y", p.y);
    j.field("rot", p.rot);
    j.field("power", p.power);
    j.field("run_status", p.run_status);
    j.field("pr_ctr", p.pr_ctr);
    j.field("prdone", p.prdone);
    j.field("shield", p.shield);
    j.field("spin", p.spin);
    j.field("disable", p.disable);
    j.list("prom", p.prom);
    j.list("promset", p.promset);
    j.field("tstatus", p.tstatus);
    j.field("bstatus", p.bstatus);
    j.field("fx_timer", p.fx_timer);
    j.field("sx", p.sx);
    j.field("sy", p.sy);
    j.field("srot", p.srot);
    j.close('}');
}

// Builds one object on a single line, so each dump can be read by itself.
std::string dump(Game& g, int frame) {
    json_line j;
    j.open('{');
    j.field("frame", frame);
    j.field("game_state", g.game_state);
    j.field("play_phase", g.play_phase);
    j.field("turn_player", g.turn_player);
    j.field("game_result", g.game_result);
    j.list("died_flags", g.died_flags);
    j.field("windowed", g.windowed);
    j.field("player_mode", g.player_mode);
    j.field("board_kind", g.board_kind);
    j.field("sound_level", g.sound_level);
    j.field("music_level", g.music_level);
    j.field("sound_volume", g.sound_volume);
    j.field("music_volume", g.music_volume);
    j.field("board_number", g.board_number);
    j.field("editor_mode", g.editor_mode);
    j.field("editor_menu_visible", g.editor_menu_visible);
    j.field("editor_tile", g.editor_tile);
    j.field("help_visible", g.help_visible);
    j.list("pointer", std::array<int, 2>{g.pf.mouse_x(), g.pf.mouse_y()});
    j.key("players");
    j.open('[');
    for (const zp::player_tag& p : g.players) dump_player(j, p);
    j.close(']');
    j.key("cells");
    j.open('[');
    // Cells come out in array order, each as a pair of ground tile and overlay.
    for (const zp::board_tag& c : g.board_cells) {
        j.open('[');
        for (const int v : {c.tile1, c.tile2}) j.value(v);
        j.close(']');
    }
    j.close(']');
    j.field("shock_on", g.shock_on);
    j.field("hazard_turn", g.hazard_turn);
    j.field("board_phase", g.board_phase);
    j.field("board_phase_timer", g.board_phase_timer);
    j.field("board_run_done", g.board_run_done);
    j.field("door_steps", g.door_steps);
    j.field("hud_tick", g.hud_tick);
    j.list("hud_lights", g.hud_lights);
    // Counts only objects still in the list, not those taken out and awaiting compaction. The
    // casts are needed: `value` has no overload for `size_t`, and the call would be ambiguous
    // between int, float and bool.
    j.field("shot_list", static_cast<int>(g.shot_list.size()));
    j.field("trail_list", static_cast<int>(g.trail_list.size()));
    j.field("block_list", static_cast<int>(g.block_list.size()));
    j.field("particle_list", static_cast<int>(g.particle_list.size()));
    j.field("explosion_list", static_cast<int>(g.explosion_list.size()));
    j.field("laser_list", static_cast<int>(g.laser_list.size()));
    j.field("music_playing", g.pf.channel_playing(g.music_channel));
    j.key("recent_sfx");
    j.open('[');
    for (const zp::PcmSound* snd : g.recent_sfx) j.value(zp::effect_name(g, snd));
    j.close(']');
    j.field("credits_scroll_x", g.credits_scroll_x);
    j.field("help_scroll_x", g.help_scroll_x);
    j.field("quit_requested", g.quit_requested);
    j.close('}');
    return j.str();
}

// ---- feeding the passes

float real(const std::string& s) { return std::strtof(s.c_str(), nullptr); }
// More lenient than `number`: it takes the leading digits, so "12px" gives 12, and text without
// any gives 0.
int whole(const std::string& s) { return static_cast<int>(std::strtol(s.c_str(), nullptr, 10)); }

// Whatever is neither of the first two must be "enter", as `check_event` lets no fourth word
// through.
int key_code(const std::string& k) {
    if (k == "esc") return zp::key_escape;
    if (k == "space") return zp::key_space;
    return zp::key_enter;
}

// Counts the passes of both loops; a pass's events go in before it runs, its
// dumps and shots are taken when it has ended (a logo pass's at the start of
// the next pass, which shows the same picture and state).
class runner {
public:
    runner(Game& g, std::vector<event> events, long frames)
        : g_(g), events_(std::move(events)), frames_(frames) {}

    // Closes the previous pass first, in case no end was reported for it. Then it numbers the new
    // pass, counting from 0, and feeds in its events before the program looks at its input.
    void frame_start() {
        frame_end();
        frame_ = next_++;
        running_ = true;
        for (const event& e : events_) {
            if (e.frame == frame_) inject(e);
        }
        // Comes after the script's own events, so the last pass still receives them.
        if (frame_ == frames_ - 1) zp::inject_close(g_.pf);
    }

    void frame_end() {
        // Makes a second call for the same pass do nothing. Otherwise the sound would move on
        // twice and dumps would be printed twice.
        if (!running_) return;
        running_ = false;
        // A frame's worth of sound, so effects end and tunes move on as in
        // real time, the same way in every run.
        zp::mix(g_.pf, audio_.data(), samples_per_frame);
        // Taken after the mixing, so a tune or effect that ends within this pass already shows as
        // ended.
        for (const event& e : events_) {
            if (e.frame != frame_) continue;
            if (e.name == "dump") {
                std::printf("%s\n", dump(g_, frame_).c_str());
                // Flushed line by line, so earlier dumps are not lost in the buffer if the program
                // stops abruptly.
                std::fflush(stdout);
            } else if (e.name == "shot") {
                // A picture that cannot be written is only reported; the run goes on and its exit
                // status does not change.
                if (!zp::write_png(e.args[0], zp::read_back(g_.pf))) {
                    std::fprintf(stderr, "zantiple-headless: cannot write %s\n", e.args[0].c_str());
                }
            }
        }
    }

private:
    // "window", "dump" and "shot" match no branch and do nothing here: `main` deals with the first
    // before the run, `frame_end` with the other two.
    void inject(const event& e) {
        Platform& pf = g_.pf;
        const auto& a = e.args;
        if (e.name == "key") zp::inject_key(pf, key_code(a[0]));
        else if (e.name == "move") zp::inject_mouse_move(pf, whole(a[0]), whole(a[1]));
        else if (e.name == "click") {
            // The pointer moves first so that the press happens at the given place.
            zp::inject_mouse_move(pf, whole(a[1]), whole(a[2]));
            zp::inject_mouse_button(pf, a[0] == "left" ? zp::mouse_left : zp::mouse_right);
        } else if (e.name == "joy" && a[0] == "axes") zp::inject_joy_axes(pf, real(a[1]), real(a[2]));
        else if (e.name == "joy") zp::inject_joy_button(pf, whole(a[1]));
        else if (e.name == "close" || e.name == "quit-after") zp::inject_close(pf);
        else if (e.name == "focus") zp::inject_focus(pf, a[0] == "gained");
    }

    // 44100 / 60 = 735 samples for each of two channels, which makes the buffer below 1470 floats
    // long.
    static constexpr int samples_per_frame = 44100 / 60;

    Game& g_;
    std::vector<float> audio_ = std::vector<float>(2 * samples_per_frame);
    std::vector<event> events_;
    long frames_;
    // The pass being run, or -1 before the first; `next_` is the number the following pass will
    // get.
    int frame_ = -1;
    int next_ = 0;
    bool running_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const settings st = parse_args(argc, argv);
    // Read before the platform is set up, so a faulty script ends the program before anything has
    // started.
    std::vector<event> events = read_script(st.script);

    Platform pf;
    zp::PlatformOptions opt;
    opt.mode = zp::GraphicsMode::offscreen;
    zp::without_audio_device(pf);
    zp::use_fake_clock(pf, st.clock_ms);
    // Absolute once, here: game paths are resolved against it and must not
    // depend on the folder the runner was started from.
    if (!st.root.empty()) {
        std::error_code ec;
        // The form with an error code does not throw for a bad path, so the failure can be told
        // through `usage`.
        const std::filesystem::path abs = std::filesystem::absolute(st.root, ec);
        if (ec) usage("cannot name the program folder " + st.root + ": " + ec.message());
        zp::set_program_dir(pf, abs.string());
    }
    if (!zp::init_platform(pf, opt)) return 1;
    // Only the first "window" line counts, and its frame number is ignored, because the answer is
    // handed over before the first pass. This must come before `events` is moved into the runner.
    for (const event& e : events) {
        if (e.name == "window") {
            zp::inject_answer(pf, e.args[0] == "ok");
            break;
        }
    }

    Game g(pf);
    runner r(g, std::move(events), st.frames);
    // The hooks refer to `r`, and `r` refers to `g`. Both are locals of `main`, so they outlive
    // `run_program`, where the hooks are called.
    g.on_frame_start = [&r] { r.frame_start(); };
    g.on_frame_end = [&r] { r.frame_end(); };
    const int status = zp::run_program(g, zp::GraphicsMode::offscreen);
    // Finishes the last pass if the program ended without reporting it, so its dumps and pictures
    // are still written. After a reported end it does nothing.
    r.frame_end();
    return status;
}
