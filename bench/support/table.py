"""The performance table from the benchmarks' JSON output and testsprite2's log.

usage: table.py RESULTS DATE CORES                  the table (Markdown)
       table.py --into README.md RESULTS DATE CORES  also replaces the table there
       table.py --sprites RESULTS                   sprites the busy game frame draws
"""
import json
import os
import re
import sys

FRAME_MS = 1000.0 / 60.0
BEGIN = "<!-- table: written by bench/run --readme -->"
END = "<!-- end of table -->"


def load_average(results):
    path = os.path.join(results, "frames.json")
    if not os.path.exists(path):
        return ""
    with open(path) as f:
        avg = json.load(f).get("context", {}).get("load_avg", [])
    return f" (load average {avg[0]:.1f} at the start)" if avg else ""


def load(results, name):
    path = os.path.join(results, name + ".json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        data = json.load(f)
    return {b["name"].split("/")[0]: b for b in data.get("benchmarks", [])}


def ms(b, key="real_time"):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return b[key] * scale


def load_plain(results, name):
    path = os.path.join(results, name + ".json")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def nearest_rank(values, q):
    v = sorted(values)
    return v[max(0, min(len(v) - 1, int(-(-q * len(v) // 1)) - 1))] if v else 0.0


def median(values):
    v = sorted(values)
    n = len(v)
    return 0.0 if n == 0 else (v[n // 2] if n % 2 else 0.5 * (v[n // 2 - 1] + v[n // 2]))


LATE_MS = FRAME_MS * 1.25  # a frame shown more than a quarter frame after its slot


def window_figures(data):
    """The paced run as the game runs it: each frame's own time (its work and
    its flip, less what the pacer slept) and the gaps between shown frames;
    the unpaced run's frame (a sleep, then the work, then the flip with
    nothing to wait for)."""
    paced, unpaced = data["paced"], data["unpaced"]
    gaps = [b[2] - a[2] for a, b in zip(paced, paced[1:])]
    flip = [p[1] - p[3] for p in paced]
    frame = [p[0] + f for p, f in zip(paced, flip)]
    woken = [u[0] + u[1] for u in unpaced]
    return {
        "work_med": median([p[0] for p in paced]), "work_p99": nearest_rank([p[0] for p in paced], 0.99),
        "flip_med": median(flip), "flip_p99": nearest_rank(flip, 0.99),
        "frame_med": median(frame), "frame_p99": nearest_rank(frame, 0.99),
        "frame_mean": sum(frame) / len(frame) if frame else 0.0,
        "woken_med": median(woken), "woken_p99": nearest_rank(woken, 0.99),
        "late": sum(1 for g in gaps if g > LATE_MS), "shown": len(paced), "longest_gap": max(gaps) if gaps else 0.0,
        "fps": 1000.0 * (len(paced) - 1) / (paced[-1][2] - paced[0][2]) if len(paced) > 1 else 0.0,
    }


def window_table(results):
    ref = load_plain(results, "window_testsprite") or {}
    lines = [
        "The shipped path: the real `zantiple` in a 640x480 window under Xvfb, SDL's software renderer, "
        "timed inside (`--bench-frames`); testsprite2 in a window of the same size on the same server.",
        "A frame is its own time as the game runs it, over {paced} passes paced as the game paces them: the "
        "frame's work, then the flip (what changed from the frame before copied into the window's framebuffer, "
        "the sleep to the deadline, the sending), less what the pacer slept. Late and gaps are from the same "
        f"passes (late: shown over {LATE_MS:.1f} ms after the frame before). \"After a sleep\" is the same "
        "frame over {unpaced} passes that each sleep 17.5 ms just before their work, with the deadline already "
        "past: a pass woken straight into its work, which the game's loop never does (it sends the frame "
        "before first).",
        "",
        "| In a window | sprites | work p99 | flip p99 | frame median | frame p99 | p99 / 16.7 ms | "
        "after a sleep: median / p99 | testsprite2's frame | frame mean / testsprite2 | late | longest gap | "
        "frames/s | met |",
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|",
    ]
    counts = {}
    for name, label in (("game", "real game"), ("cannons", "96 laser cannons")):
        data = load_plain(results, f"window_{name}")
        if not data:
            lines.append(f"| {label} | not run |" + " |" * 12)
            continue
        f = window_figures(data)
        counts = {"paced": f["shown"], "unpaced": len(data["unpaced"])}
        what = (f"{label}: {data['board'].replace(':', ' board ')} ({data['cannons']} cannons), "
                f"busiest pass of its laser step ({data['bolts']} bolts) and the pass before it, by turns")
        r = ref.get(name) or {}
        ref_ms = 1000.0 / r["fps"] if r.get("fps") else None
        ratio = f["frame_mean"] / ref_ms if ref_ms else None
        ok = f["frame_p99"] <= 0.1 * FRAME_MS and ratio is not None and ratio <= 1.0 and f["late"] == 0
        lines.append(
            f"| {what} | {data['sprites']} | {fmt_ms(f['work_p99'])} | {fmt_ms(f['flip_p99'])} | "
            f"{fmt_ms(f['frame_med'])} | {fmt_ms(f['frame_p99'])} | {pct(f['frame_p99'])} | "
            f"{fmt_ms(f['woken_med'])} / {fmt_ms(f['woken_p99'])} ({pct(f['woken_p99'])}) | "
            + (f"{fmt_ms(ref_ms)} ({r['fps']:.0f}/s) | {ratio:.2f} | " if ref_ms else "not run | | ")
            + f"{f['late']} of {f['shown']} | {fmt_ms(f['longest_gap'])} | {f['fps']:.2f} | {verdict(ok)} |")
    lines[1] = lines[1].format(**counts) if counts else lines[1]
    sleep = load_plain(results, "window_sleep")
    if sleep:
        gaps = sleep["gaps_ms"]
        late = sum(1 for g in gaps if g > LATE_MS)
        lines.append(f"| reference: a bare sleep to each 60 Hz deadline, nothing drawn | | | | | | | | | | "
                     f"{late} of {sleep['count']} | {fmt_ms(max(gaps))} | | |")
    lines.append("")
    lines.append("Targets: frame p99 at most 10 % of 16.7 ms, frame at most 1.0x testsprite2's with the same "
                 "sprite count, no late frame. The bare sleep shows how often this machine itself wakes a "
                 "sleeper late in the same run.")
    lines += ["", "| The real program in a window | figure | target | met |", "|---|---|---|---|"]
    starts = load_plain(results, "window_startup")
    if starts:
        v = [s["ms"] for s in starts]
        lines.append(f"| start-up, exec to the first main-menu frame shown ({starts[0]['renderer']}; median of "
                     f"{len(v)}, {min(v):.0f} to {max(v):.0f} ms) | {fmt_ms(median(v))} | under 250 ms | "
                     f"{verdict(median(v) < 250)} |")
    for m in load_plain(results, "window_memory") or []:
        got = m["renderer"] or "none made"
        if m["peak_rss_mb"] is None:
            lines.append(f"| peak memory, renderer asked: {m['asked']} | could not run | under 120 MB | |")
            continue
        lines.append(f"| peak memory, renderer asked: {m['asked']}, made: {got} (96-cannon board, its busiest pass 800 times) | "
                     f"{m['peak_rss_mb']:.1f} MB | under 120 MB | {verdict(m['peak_rss_mb'] < 120)} |")
    for i in load_plain(results, "window_idle") or []:
        for screen, share in i["cpu"].items():
            lines.append(f"| CPU while idle: {screen} (asked: {i['asked']}, made: {i['renderer']}) | "
                         f"{100 * share:.1f} % of a core | "
                         f"under 10 % | {verdict(share < 0.10)} |")
    return lines


def overlap_lines(results):
    o = load(results, "platform_overlap")
    lines = []
    for key, label in (("BM_overlap_every_angle_scale_1", "scale 1"),
                       ("BM_overlap_every_angle_fall_scale", "a fall's scale (0.58)")):
        b = o.get(key)
        if not b:
            continue
        lines.append(f"| overlap test at every angle 0..359, {label}: worst touching "
                     f"(angle {int(b['touching_worst_angle'])}) / just missing | "
                     f"{b['touching_worst_ns']:.0f} / {b['missing_worst_ns']:.0f} ns | under 2 us | "
                     f"{verdict(b['touching_worst_ns'] < 2000 and b['missing_worst_ns'] < 2000)} |")
        lines.append(f"| overlap test at every angle 0..359, {label}: worst rejected | {b['rejected_worst_ns']:.0f} ns | "
                     f"under 100 ns | {verdict(b['rejected_worst_ns'] < 100)} |")
    b = o.get("BM_overlap_new_angle_each_test")
    if b:
        lines.append(f"| overlap test at an angle new to both frames (masks made) | {ms(b) * 1000:.1f} us | | |")
    return lines


def pct(v_ms):
    return f"{100.0 * v_ms / FRAME_MS:.1f} %"


def fmt_ms(v):
    return f"{v:.3f} ms" if v < 10 else f"{v:.1f} ms"


def verdict(ok):
    return "yes" if ok else "**no**"


def testsprite_fps(results):
    path = os.path.join(results, "testsprite2.txt")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        rates = [float(m) for m in re.findall(r"([\d.]+) frames per second", f.read())]
    return rates[-1] if rates else None  # the last 5 s, warmed up


def table(results, date, cores):
    frames = load(results, "frames")
    game = load(results, "whole_game").get("BM_whole_2versus_game")
    start = load(results, "startup")
    lines = [f"Measured {date} on {cores} cores{load_average(results)}; Release build.", ""]
    lines += window_table(results)
    lines += [
        "",
        "Offscreen (our blitter into the picture, no window), frame work: one pass of the frame loop up to the "
        "flip (background, screen, side panels).",
        "",
        "| Frame work | median | p99 | median / 16.7 ms | p99 / 16.7 ms | target | met |",
        "|---|---|---|---|---|---|---|",
    ]
    screens = [
        ("BM_main_menu_frame", "main menu"),
        ("BM_board_select_frame", "board selection"),
        ("BM_editor_palette_frame", "editor, palette shown"),
        ("BM_programming_frame", "game, programming"),
        ("BM_busy_game_frame", "busy game frame"),
    ]
    busy = frames.get("BM_busy_game_frame")
    for key, label in screens:
        b = frames.get(key)
        if not b:
            lines.append(f"| {label} | not run | | | | | |")
            continue
        med, p99 = b["median_us"] / 1000.0, b["p99_us"] / 1000.0
        target, met = "", ""
        if key == "BM_busy_game_frame":
            label += f" ({int(b['sprites'])} sheet sprites, {int(b['trails'])} of them trails)"
            target, met = "p99 < 10 %", verdict(p99 < 0.1 * FRAME_MS)
        lines.append(f"| {label} | {fmt_ms(med)} | {fmt_ms(p99)} | {pct(med)} | {pct(p99)} | {target} | {met} |")
    if game:
        med, p99 = game["median_us"] / 1000.0, game["p99_us"] / 1000.0
        label = (f"whole \"2-versus\" game on board 1 ({int(game['frames'])} passes, "
                 f"{game['game_s']:.0f} s of play, {int(game['rounds'])} rounds): "
                 f"{game['work_fps']:.0f} frames/s of frame work")
        lines.append(f"| {label} | {fmt_ms(med)} | {fmt_ms(p99)} | {pct(med)} | {pct(p99)} | p99 < 10 % | "
                     f"{verdict(p99 < 0.1 * FRAME_MS)} |")

    lines += ["", "| Reference and start-up | figure | target | met |", "|---|---|---|---|"]
    fps = testsprite_fps(results)
    if busy and fps:
        ref_ms = 1000.0 / fps
        ours = ms(busy)  # the mean, as testsprite2's rate is
        lines.append(f"| testsprite2, software renderer, dummy video driver, {int(busy['sprites'])} sprites of 46x46 | "
                     f"{fps:.1f} frames/s = {fmt_ms(ref_ms)} a frame | | |")
        lines.append(f"| offscreen busy game frame (mean {fmt_ms(ours)}) / testsprite2's frame | {ours / ref_ms:.2f} | "
                     f"at most 1.0 | {verdict(ours / ref_ms <= 1.0)} |")
    else:
        lines.append("| testsprite2 | not run | | |")
    s = start.get("BM_startup_to_first_menu_frame")
    if s:
        lines.append(f"| start-up to the first main-menu frame, offscreen, in-process | {fmt_ms(ms(s))} | under 250 ms | "
                     f"{verdict(ms(s) < 250)} |")
    m = start.get("BM_play_music")
    if m:
        worst = m.get("worst_us", ms(m) * 1000) / 1000.0
        lines.append(f"| play_music after the tune before it has played (stop, then start; mean, worst) | "
                     f"{ms(m) * 1000:.1f} us, {worst * 1000:.0f} us | under 2 ms | {verdict(worst < 2)} |")
    peaks = []
    if game:
        peaks.append((game["peak_rss_MB"], "the whole game above, its own process"))
    p = start.get("BM_run_peak_memory")
    if p:
        peaks.append((p["peak_rss_MB"], "start-up and 10 s of a game (bench_startup)"))
    for mb, what in peaks:
        lines.append(f"| peak resident memory, offscreen, {what} | {mb:.1f} MB | under 120 MB | {verdict(mb < 120)} |")
    lines += overlap_lines(results)

    lines += ["", "Every other benchmark of the run (bench_NAME, time a run):", ""]
    for name in sorted(os.listdir(results)):
        if not name.endswith(".json") or name[:-5] in ("frames", "whole_game") or name.startswith("window_"):
            continue
        for key, b in load(results, name[:-5]).items():
            extra = [f"{k}={b[k]:.4g}" for k in b if k in ("items_per_second", "peak_rss_MB", "busy_share",
                                                          "worst_us") or k.endswith("_ns")]
            lines.append(f"- {name[:-5]} {key}: {b['real_time']:.4g} {b['time_unit']}"
                         + (f" ({', '.join(extra)})" if extra else ""))
    return "\n".join(lines)


def main():
    args = sys.argv[1:]
    if args[:1] == ["--sprites"]:
        print(int(load(args[1], "frames")["BM_busy_game_frame"]["sprites"]))
        return
    into = None
    if args[:1] == ["--into"]:
        into, args = args[1], args[2:]
    text = table(*args)
    if into is None:
        print(text)
        return
    with open(into) as f:
        doc = f.read()
    block = f"{BEGIN}\n{text}\n{END}"
    if BEGIN in doc and END in doc:
        doc = doc[: doc.index(BEGIN)] + block + doc[doc.index(END) + len(END):]
    else:
        doc = doc.rstrip("\n") + "\n\n" + block + "\n"
    with open(into, "w") as f:
        f.write(doc)


if __name__ == "__main__":
    main()
