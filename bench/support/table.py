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
    lines = [
        f"Measured {date} on {cores} cores{load_average(results)}; Release build, offscreen software renderer.",
        "Frame work: one pass of the frame loop up to the flip (background, screen, side panels).",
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
        lines.append(f"| testsprite2, software renderer, {int(busy['sprites'])} sprites of 46x46 | "
                     f"{fps:.1f} frames/s = {fmt_ms(ref_ms)} a frame | | |")
        lines.append(f"| busy game frame (mean {fmt_ms(ours)}) / testsprite2's frame | {ours / ref_ms:.2f} | "
                     f"at most 1.5 | {verdict(ours / ref_ms <= 1.5)} |")
    else:
        lines.append("| testsprite2 | not run | | |")
    s = start.get("BM_startup_to_first_menu_frame")
    if s:
        lines.append(f"| start-up to the first main-menu frame | {fmt_ms(ms(s))} | under 250 ms | "
                     f"{verdict(ms(s) < 250)} |")
    m = start.get("BM_play_music")
    if m:
        lines.append(f"| play_music | {ms(m) * 1000:.1f} us | under 2 ms | {verdict(ms(m) < 2)} |")
    peaks = []
    if game:
        peaks.append((game["peak_rss_MB"], "the whole game above, its own process"))
    p = start.get("BM_run_peak_memory")
    if p:
        peaks.append((p["peak_rss_MB"], "start-up and 10 s of a game (bench_startup)"))
    for mb, what in peaks:
        lines.append(f"| peak resident memory, {what} | {mb:.1f} MB | under 120 MB | {verdict(mb < 120)} |")

    lines += ["", "Every other benchmark of the run (bench_NAME, time a run):", ""]
    for name in sorted(os.listdir(results)):
        if not name.endswith(".json") or name[:-5] in ("frames", "whole_game"):
            continue
        for key, b in load(results, name[:-5]).items():
            extra = [f"{k}={b[k]:.4g}" for k in b if k in ("items_per_second", "peak_rss_MB", "busy_share")]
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
