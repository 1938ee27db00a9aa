#!/usr/bin/python3
"""Regenerates every sound of the game: the 13 effects and the 2 tunes.

    /usr/bin/python3 tools/sound/make_sounds.py [--wav-dir DIR] [--only NAME ...]
    /usr/bin/python3 tools/sound/make_sounds.py --check

Each sound is synthesised to a 16-bit WAV, encoded with oggenc into data/,
decoded again with oggdec and checked: length kept, peak under -1 dBFS, no
DC, silent edges on effects, tunes at least 60 s with a loop seam no rougher
than the music around it. --check only decodes and checks what is in data/.
Prints the figures; exits 1 if a check fails. Same sources and the same
oggenc give the same bytes.
"""

import argparse
import hashlib
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.dont_write_bytecode = True  # keep tools/ free of __pycache__

import numpy as np  # noqa: E402

import effects  # noqa: E402
import tunes  # noqa: E402
from measure import loudness, read_wav, seam, spectrogram_png, stats, write_wav  # noqa: E402
from synth import db, fade_edges, filt, limit, n_of, undb  # noqa: E402

ROOT = HERE.parent.parent
DATA = ROOT / "data"

# Effects share one loudness so none jumps out; the interface ticks, which
# play many times a minute right under the player's hand, sit a little
# softer; the tunes sit a few LU under the effects so those read over them.
EFFECT_LUFS = -15.0
EFFECT_OFFSET = {"runproms": -2.5, "promon": -3.0, "promoff": -3.0}
TUNE_LUFS = -19.5
# Synthesis aims under CEILING_DB so the encoder's small overshoots stay
# under LIMIT_DB in the decoded file.
CEILING_DB = -1.6
LIMIT_DB = -1.0
MAX_LIMIT_DB = 4.0
LEAD_IN = 0.006
MIN_TUNE_SECONDS = 60.0
QUALITY = {"effect": 4, "tune": 3}
SERIAL = 1234
MAX_TOTAL = 4 * 1024 * 1024

TITLES = {
    "grnproms": "Green programs", "grunning": "Green runs",
    "bluproms": "Blue programs", "brunning": "Blue runs",
    "process": "Hazard machinery", "grnwins": "Green wins",
    "bluwins": "Blue wins", "runproms": "Confirm", "promon": "Card marked",
    "promoff": "Card unmarked", "bothdie": "Game lost",
    "slctboard": "Board selection", "bdinvalid": "Refused",
    "zptune": "Zantiple title", "zpplay": "Zantiple in play",
}
NAMES = list(effects.ALL) + list(tunes.ALL)


# ------------------------------------------------------------- rendering

def finish_effect(x):
    """High-pass away DC and rumble, cut the tail where it has died away,
    ramp both edges."""
    x = filt(x, [("hp", 25.0, 0.7)])
    x = x - np.mean(x)
    loud = np.nonzero(np.abs(x) > np.max(np.abs(x)) * undb(-58.0))[0]
    x = fade_edges(x[:min(len(x), loud[-1] + n_of(0.01))], 0.002, 0.03)
    # The codec smears a sharp onset slightly backwards; a few ms of
    # silence in front keeps that smear, and the first sample, silent.
    return np.concatenate([np.zeros(n_of(LEAD_IN)), x])


def level_effect(x, target):
    """Scale to the target loudness. Where the peak would pass the ceiling
    first, a limiter may take up to MAX_LIMIT_DB off the peaks; past that
    the effect stays quieter rather than squashed."""
    g = undb(target - loudness(x))
    over = db(np.max(np.abs(x)) * g) - CEILING_DB
    if over <= 0:
        return x * g
    x = limit(x * g * undb(-max(0.0, over - MAX_LIMIT_DB)), undb(CEILING_DB))
    return x * min(1.0, undb(target - loudness(x)))


def level_tune(x):
    g = undb(TUNE_LUFS - loudness(x))
    return x * min(g, undb(CEILING_DB) / np.max(np.abs(x)))


def render(name):
    if name in effects.ALL:
        target = EFFECT_LUFS + EFFECT_OFFSET.get(name, 0.0)
        return level_effect(finish_effect(effects.ALL[name]()), target)
    return level_tune(tunes.ALL[name]())


# ----------------------------------------------------- encoding, checking

def encode(wav, ogg, quality, title):
    subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", str(SERIAL),
                    "-a", "Quillwort Lab", "-l", "Zantiple", "-t", title,
                    "-o", str(ogg), str(wav)], check=True)


def decode(ogg, wav):
    subprocess.run(["oggdec", "-Q", "-o", str(wav), str(ogg)], check=True)
    return read_wav(wav)


def problems(name, dec, src=None):
    """What is wrong with a decoded file, as strings (none: all is well)."""
    out = []
    is_tune = name in tunes.ALL
    s = stats(dec)
    if src is not None and dec.shape != src.shape:
        return [f"decoded shape {dec.shape} != source {src.shape}"]
    if s["peak_db"] > LIMIT_DB:
        out.append(f"peak {s['peak_db']:.2f} dBFS over {LIMIT_DB}")
    if s["dc"] > 1e-3:
        out.append(f"DC offset {s['dc']:.4f}")
    if not is_tune and max(s["first"], s["last"]) > 0.01:
        out.append(f"edges not silent ({s['first']:.3f}, {s['last']:.3f})")
    if is_tune:
        if s["seconds"] < MIN_TUNE_SECONDS:
            out.append(f"only {s['seconds']:.1f} s long")
        sm = seam(dec, src)
        rough = sm["step"] > sm["p999_step"] or sm["hf_seam_db"] > sm["hf_local_p95_db"] + 3.0
        if src is not None:
            rough |= sm["seam_err"] > sm["max_err"]
        if rough:
            out.append(f"loop seam rough: {sm}")
    return out


def report_line(name, dec, ogg, digest=""):
    s = stats(dec)
    print(f"{name + '.ogg':<16}{s['channels']:>3}{s['seconds']:>9.3f}{s['peak_db']:>11.2f}"
          f"{s['rms_db']:>10.2f}{s['lufs']:>8.2f}{ogg.stat().st_size / 1024:>8.1f}  {digest}")


def report_seam(dec, src):
    sm = seam(dec, src)
    pad = " " * 16
    print(f"{pad}seam step {sm['step']:.4f} (steps elsewhere: median {sm['median_step']:.4f}, "
          f"99.9% {sm['p999_step']:.4f})")
    print(f"{pad}high band at the seam {sm['hf_seam_db']:.1f} dB (around it: median "
          f"{sm['hf_local_median_db']:.1f}, 95% {sm['hf_local_p95_db']:.1f})")
    if src is not None:
        print(f"{pad}coding error near the ends {sm['seam_err']:.4f} (body max {sm['max_err']:.4f})")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--wav-dir", help="keep the WAVs, decoded WAVs and spectrograms here")
    ap.add_argument("--only", nargs="+", metavar="NAME", help="just these sounds")
    ap.add_argument("--check", action="store_true", help="check data/ without regenerating")
    args = ap.parse_args()

    names = NAMES
    if args.only:
        unknown = set(args.only) - set(NAMES)
        if unknown:
            ap.error(f"unknown sounds: {sorted(unknown)}; known: {NAMES}")
        names = [n for n in NAMES if n in args.only]

    DATA.mkdir(exist_ok=True)
    tmp = tempfile.TemporaryDirectory(prefix="zantiple-snd-")
    work = Path(args.wav_dir) if args.wav_dir else Path(tmp.name)
    work.mkdir(parents=True, exist_ok=True)

    failed = False
    print(f"{'file':<16}{'ch':>3}{'seconds':>9}{'peak dBFS':>11}{'RMS dBFS':>10}"
          f"{'LUFS':>8}{'KiB':>8}  {'' if args.check else 'wav sha256'}")
    for name in names:
        ogg = DATA / f"{name}.ogg"
        src = None
        digest = ""
        if not args.check:
            wav = work / f"{name}.wav"
            write_wav(wav, render(name))
            src = read_wav(wav)
            digest = hashlib.sha256(wav.read_bytes()).hexdigest()[:12]
            encode(wav, ogg, QUALITY["tune" if name in tunes.ALL else "effect"], TITLES[name])
        elif not ogg.exists():
            print(f"{name + '.ogg':<16}FAIL: missing")
            failed = True
            continue
        dec = decode(ogg, work / f"{name}.dec.wav")
        report_line(name, dec, ogg, digest)
        if name in tunes.ALL:
            report_seam(dec, src)
        for p in problems(name, dec, src):
            print(f"{'':16}FAIL: {p}")
            failed = True
        if args.wav_dir:
            spectrogram_png(work / f"{name}.png", dec)

    total = sum(p.stat().st_size for p in DATA.rglob("*") if p.is_file())
    print(f"data/ total {total / 1024:.1f} KiB ({total / MAX_TOTAL * 100:.0f}% of 4 MiB)")
    if total > MAX_TOTAL:
        print("FAIL: over 4 MiB")
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
