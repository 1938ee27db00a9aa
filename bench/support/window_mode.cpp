// The benchmark mode of the real program, in the window a player gets:
//
//   zantiple --bench-frames FILE --board standard:N|custom:N [--passes N]
//       plays a "2-versus" game on that board (a scripted player marks the
//       first six free cards of each hand and runs them) up to the second
//       turn's hazard cycle, the first with lasers; keeps the busiest pass of
//       its laser step; then runs that same pass and the one before it again
//       and again, by turns: N passes paced as the game paces them (the flip
//       waits for the frame's deadline; each pass records how long the pacer
//       slept, waking included, so the frame's own time is its span less
//       that), then N / 3 with a sleep before each and the deadline already
//       past, so the flip is only its own work (what changed copied into the
//       window and sent); FILE.png gets the busiest pass's picture.
//   zantiple --bench-frames FILE --startup
//       the time at which the first main-menu frame has been shown.
//   zantiple --bench-frames FILE --idle SECONDS
//       the CPU used while the main menu, the board selection and a game's
//       programming phase wait for input, SECONDS each.
//
// The window question is answered OK and the studio logo skipped by Escape
// as soon as it shows, as a player in a hurry would. FILE gets one JSON object.
#include "support/window_mode.hpp"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/game.hpp"
#include "platform/bench_hooks.hpp"
#include "platform/screen_info.hpp"
#include "platform/scripted.hpp"
#include "play/hud.hpp"
#include "play/turn.hpp"
#include "shell/background.hpp"
#include "shell/keys.hpp"
#include "shell/startup.hpp"
#include "support/game_moment.hpp"

namespace zp {

namespace {

using clock_type = std::chrono::steady_clock;

constexpr int board_phase_lasers = 3;  // the hazard cycle's laser step

double ms_between(clock_type::time_point a, clock_type::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double cpu_seconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

double peak_rss_mb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

struct Args {
    std::string file;
    int board_kind = -1;  // 0 standard, 1 custom
    int board_number = 0;
    int passes = 3600;
    bool startup = false;
    double idle_seconds = 0.0;
};

std::optional<Args> parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string k = argv[i];
        const bool has_value = i + 1 < argc;
        if (k == "--bench-frames" && has_value) {
            a.file = argv[++i];
        } else if (k == "--board" && has_value) {
            const std::string v = argv[++i];
            const size_t colon = v.find(':');
            const std::string kind = v.substr(0, colon);
            a.board_kind = kind == "standard" ? 0 : kind == "custom" ? 1 : -1;
            a.board_number = colon == std::string::npos ? 0 : std::atoi(v.c_str() + colon + 1);
            if (a.board_kind < 0 || a.board_number < 1 || a.board_number > 30) return std::nullopt;
        } else if (k == "--passes" && has_value) {
            a.passes = std::atoi(argv[++i]);
            if (a.passes < 6) return std::nullopt;
        } else if (k == "--startup") {
            a.startup = true;
        } else if (k == "--idle" && has_value) {
            a.idle_seconds = std::atof(argv[++i]);
            if (!(a.idle_seconds > 0.0)) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (a.file.empty() || (!a.startup && a.idle_seconds == 0.0 && a.board_kind < 0)) return std::nullopt;
    return a;
}

// A pass without the flip: getting to a moment need not wait for the clock.
void unshown_pass(Game& g) {
    frame_work(g);
    after_flip(g);
}

void click(Platform& pf, int x, int y) {
    inject_mouse_move(pf, x, y);
    inject_mouse_button(pf, mouse_left);
}

// The scripted player's click for a pass of the programming phase: the first
// free card of the hand, and the run button once six are marked.
void program_hand(Game& g) {
    const int t = g.turn_player == 0 ? 0 : 1;
    const player_tag& me = g.players[t];
    const int x = t == 0 ? 40 : 600;
    if (me.pr_ctr >= 6) return click(g.pf, x, 400);
    for (int row = 0; row < 10; ++row)
        if (me.promset[row] == 0) return click(g.pf, x, 10 + 36 * row + 18);
}

struct Busiest {
    std::optional<bench::game_moment> moment;
    std::optional<bench::game_moment> before;  // the pass shown just before it
    int sprites = 0;
    int bolts = 0;
};

// From the main menu to the end of the first hazard cycle with lasers; the
// pass of its laser step that draws the most sheet frames.
std::optional<Busiest> busiest_laser_pass(Game& g, const Args& a, std::string& why) {
    g.board_kind = a.board_kind;
    g.board_number = a.board_number;
    click(g.pf, 320, 168);  // "Start Game" loads that board into the selection
    unshown_pass(g);
    click(g.pf, 400, 20);  // "start"
    unshown_pass(g);
    if (g.game_state != state_game) {
        why = "the board did not start (not exactly one of each pad?)";
        return std::nullopt;
    }
    Busiest best;
    bool seen_lasers = false;
    std::optional<bench::game_moment> last;
    for (int pass = 0; pass < 20000; ++pass) {
        if (g.game_state != state_game || g.play_phase == phase_game_over) break;
        if (g.play_phase == phase_program && pass % 3 == 0) program_hand(g);
        const bool lasers = g.play_phase == phase_hazards && g.hazard_turn == 1 && g.board_phase == board_phase_lasers;
        if (lasers) {
            seen_lasers = true;
            const int n = bench::sheet_sprites(g);
            if (n > best.sprites) {
                best.before = last;
                best.moment.emplace(g);
                best.sprites = n;
                best.bolts = static_cast<int>(g.laser_list.size());
            }
        } else if (seen_lasers) {
            return best;
        }
        last.emplace(g);
        unshown_pass(g);
    }
    why = seen_lasers ? "the game ended in its laser step" : "the game ended before a laser step";
    return std::nullopt;
}

struct Pass {
    double work_ms, flip_ms, end_ms, slept_ms;
};

void write_passes(std::FILE* f, const char* name, const std::vector<Pass>& passes) {
    std::fprintf(f, "\"%s\": [", name);
    for (size_t i = 0; i < passes.size(); ++i)
        std::fprintf(f, "%s[%.4f, %.4f, %.4f, %.4f]", i ? ", " : "", passes[i].work_ms, passes[i].flip_ms,
                     passes[i].end_ms, passes[i].slept_ms);
    std::fprintf(f, "]");
}

int run_moment(Game& g, const Args& a, std::FILE* out) {
    std::string why;
    const std::optional<Busiest> busiest = busiest_laser_pass(g, a, why);
    if (!busiest || !busiest->moment) {
        std::fprintf(stderr, "zantiple: --bench-frames: %s\n", why.c_str());
        return 1;
    }
    // The busiest pass and the one before it, by turns: each flip then sends
    // what changed from the frame before, as in play.
    const bench::game_moment& moment = *busiest->moment;
    const bench::game_moment& before = busiest->before ? *busiest->before : moment;
    int turn = 0;
    auto timed = [&](std::vector<Pass>& into, clock_type::time_point origin) {
        (turn++ % 2 ? before : moment).restore(g);
        const auto t0 = clock_type::now();
        frame_work(g);
        const double asleep = pace_asleep_ms(g.pf);
        const auto t1 = clock_type::now();
        g.pf.flip();
        const auto t2 = clock_type::now();
        after_flip(g);
        into.push_back({ms_between(t0, t1), ms_between(t1, t2), ms_between(origin, t2), pace_asleep_ms(g.pf) - asleep});
    };
    // One shown pass first, so the pacer has its anchor; its picture is kept.
    moment.restore(g);
    frame_work(g);
    const std::string picture = a.file + ".png";
    if (!write_png(picture, read_back(g.pf))) std::fprintf(stderr, "zantiple: cannot write %s\n", picture.c_str());
    g.pf.flip();
    after_flip(g);
    std::vector<Pass> paced, unpaced;
    paced.reserve(a.passes);
    const auto origin = clock_type::now();
    for (int i = 0; i < a.passes; ++i) timed(paced, origin);
    // With its deadline gone, the flip has nothing to wait for.
    for (int i = 0; i < a.passes / 3; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(17500));
        timed(unpaced, clock_type::now());
    }

    std::fprintf(out, "{\"renderer\": \"%s\", \"board\": \"%s:%d\", \"sprites\": %d, \"bolts\": %d, ",
                 renderer_name(g.pf).c_str(), a.board_kind == 0 ? "standard" : "custom", a.board_number,
                 busiest->sprites, busiest->bolts);
    std::fprintf(out, "\"peak_rss_mb\": %.2f, ", peak_rss_mb());
    write_passes(out, "paced", paced);
    std::fprintf(out, ", ");
    write_passes(out, "unpaced", unpaced);
    std::fprintf(out, "}\n");
    return 0;
}

// CPU time over wall time while the screen waits, shown as the game shows it.
double idle_share(Game& g, double seconds) {
    const auto t0 = clock_type::now();
    const double c0 = cpu_seconds();
    while (ms_between(t0, clock_type::now()) < seconds * 1000.0) run_frame(g);
    return (cpu_seconds() - c0) / (ms_between(t0, clock_type::now()) / 1000.0);
}

int run_idle(Game& g, const Args& a, std::FILE* out) {
    const double menu = idle_share(g, a.idle_seconds);
    click(g.pf, 320, 168);
    run_frame(g);
    const double select = idle_share(g, a.idle_seconds);
    click(g.pf, 400, 20);
    run_frame(g);
    run_frame(g);  // the deal
    if (g.game_state != state_game || g.play_phase != phase_program) {
        std::fprintf(stderr, "zantiple: --bench-frames: no game to wait in\n");
        return 1;
    }
    const double programming = idle_share(g, a.idle_seconds);
    std::fprintf(out,
                 "{\"renderer\": \"%s\", \"idle_cpu\": {\"main menu\": %.4f, \"board selection\": %.4f, "
                 "\"game, programming\": %.4f}, \"peak_rss_mb\": %.2f}\n",
                 renderer_name(g.pf).c_str(), menu, select, programming, peak_rss_mb());
    return 0;
}

}  // namespace

bool bench_frames_asked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--bench-frames") == 0) return true;
    return false;
}

int bench_frames_main(Platform& pf, const PlatformOptions& opt, int argc, char** argv) {
    const std::optional<Args> a = parse(argc, argv);
    if (!a) {
        std::fprintf(stderr,
                     "usage: zantiple --bench-frames FILE (--board standard:N|custom:N [--passes N] | --startup | "
                     "--idle SECONDS)\n");
        return 2;
    }
    if (!init_platform(pf, opt)) return 1;
    inject_answer(pf, true);
    Game g(pf);
    // Escape in every frame of the logo: the window's first focus change may
    // flush an earlier one. The logo flushes the keys when it ends.
    g.on_frame_start = [&g] {
        if (g.game_state == 0) inject_key(g.pf, key_escape);
    };
    if (!start_game(g, opt.mode)) return 1;
    g.on_frame_start = nullptr;
    if (a->startup) run_frame(g);
    // The moment the first menu frame has been shown, on the clock a
    // launcher reads as well (CLOCK_MONOTONIC).
    const auto shown = std::chrono::duration_cast<std::chrono::nanoseconds>(clock_type::now().time_since_epoch());
    std::FILE* out = std::fopen(a->file.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "zantiple: --bench-frames: cannot write %s\n", a->file.c_str());
        return 1;
    }
    int status = 0;
    if (a->startup) {
        std::fprintf(out, "{\"renderer\": \"%s\", \"first_menu_frame_ns\": %lld}\n", renderer_name(pf).c_str(),
                     static_cast<long long>(shown.count()));
    } else if (a->idle_seconds > 0.0) {
        status = run_idle(g, *a, out);
    } else {
        status = run_moment(g, *a, out);
    }
    std::fclose(out);
    return status;
}

}  // namespace zp
