#!/usr/bin/python3
"""Regenerates every sound of the game: the 13 effects and the 2 tunes.

    /usr/bin/python3 tools/sound/make_sounds.py [--wav-dir DIR] [--only NAME ...]

Each sound is synthesised to a 16-bit WAV, encoded with oggenc into data/,
decoded again with oggdec and checked: length kept, peak under the ceiling,
no DC, silent edges on effects, and for the tunes a loop seam that is no
rougher than the music itself. Prints a table of the figures; exits 1 if a
check fails. Same sources, same oggenc: same bytes.
"""

import argparse
import hashlib
import os
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import numpy as np  # noqa: E402

import effects  # noqa: E402
import tunes  # noqa: E402
from measure import loudness, read_wav, seam, spectrogram_png, stats, write_wav  # noqa: E402
from synth import db, fade_edges, filt, limit, n_of, undb  # noqa: E402

ROOT = HERE.parent.parent
DATA = ROOT / "data"

# Levels. Effects are set to one loudness so none jumps out; tunes sit a few
# LU under them so effects read over the music. The ceiling leaves room for
# the encoder's small overshoots under the -1 dBFS limit.
EFFECT_LUFS = -15.0
TUNE_LUFS = -19.5
CEILING_DB = -1.6
MAX_LIMIT_DB = 4.0
LEAD_IN = 0.006
LIMIT_DB = -1.0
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


def finish_effect(x):
    """High-pass away DC and rumble, cut the tail where it has died away
    (60 dB under the peak), ramp both edges."""
    x = filt(x, [("hp", 25.0, 0.7)])
    x = x - np.mean(x)
    peak = np.max(np.abs(x))
    loud = np.nonzero(np.abs(x) > peak * undb(-58.0))[0]
    end = min(len(x), loud[-1] + n_of(0.01))
    x = fade_edges(x[:end], 0.002, 0.03)
    # A few ms of silence in front: the codec smears a sharp onset slightly
    # backwards, and this keeps that smear (and the first sample) silent.
    return np.concatenate([np.zeros(n_of(LEAD_IN)), x])


def level_effect(x):
    """Scale to the effects' loudness. Where the peak would pass the
    ceiling first, a limiter may take up to MAX_LIMIT_DB off the peaks; past
    that the effect stays quieter rather than squashed."""
    g = undb(EFFECT_LUFS - loudness(x))
    over = db(np.max(np.abs(x)) * g) - CEILING_DB
    if over > 0:
        g *= undb(-max(0.0, over - MAX_LIMIT_DB))
        x = limit(x * g, undb(CEILING_DB))
        return x * min(1.0, undb(EFFECT_LUFS - loudness(x)))
    return x * g


def level_tune(x):
    g = undb(TUNE_LUFS - loudness(x))
    peak = np.max(np.abs(x)) * g
    if db(peak) > CEILING_DB:
        g *= undb(CEILING_DB) / peak
    return x * g


def encode(wav, ogg, quality, title):
    subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", str(SERIAL),
                    "-a", "Quillwort Lab", "-l", "Zantiple", "-t", title,
                    "-o", str(ogg), str(wav)], check=True)


def decode(ogg, wav):
    subprocess.run(["oggdec", "-Q", "-o", str(wav), str(ogg)], check=True)
    return read_wav(wav)


def check(name, src, dec, is_tune):
    """Problems found in the decoded file, as strings."""
    problems = []
    if dec.shape != np.atleast_2d(src).shape:
        problems.append(f"decoded shape {dec.shape} != source {np.atleast_2d(src).shape}")
        return problems
    s = stats(dec)
    if s["peak_db"] > LIMIT_DB:
        problems.append(f"peak {s['peak_db']:.2f} dBFS over {LIMIT_DB}")
    if s["dc"] > 1e-3:
        problems.append(f"DC offset {s['dc']:.4f}")
    if not is_tune and max(s["first"], s["last"]) > 0.01:
        problems.append(f"edges not silent ({s['first']:.3f}, {s['last']:.3f})")
    if is_tune:
        sm = seam(dec, np.atleast_2d(src))
        if (sm["step"] > sm["p999_step"] or sm["seam_d2"] > max(1.5 * sm["p999_d2"], 1.5 * sm["src_seam_d2"])
                or sm["seam_err"] > sm["max_err"]):
            problems.append(f"loop seam rough: {sm}")
    return problems


def render(name):
    if name in effects.ALL:
        return level_effect(finish_effect(effects.ALL[name]())), False
    x = level_tune(tunes.ALL[name]())
    return x, True


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--wav-dir", help="keep the WAVs (and spectrograms) here")
    ap.add_argument("--only", nargs="*", help="just these sounds")
    ap.add_argument("--no-pictures", action="store_true")
    args = ap.parse_args()

    names = list(effects.ALL) + list(tunes.ALL)
    if args.only:
        unknown = set(args.only) - set(names)
        if unknown:
            ap.error(f"unknown sounds: {sorted(unknown)}")
        names = [n for n in names if n in args.only]

    DATA.mkdir(exist_ok=True)
    tmp = tempfile.TemporaryDirectory(prefix="zantiple-snd-")
    work = Path(args.wav_dir) if args.wav_dir else Path(tmp.name)
    work.mkdir(parents=True, exist_ok=True)

    failed = False
    print(f"{'file':<16}{'ch':>3}{'seconds':>9}{'peak dBFS':>11}{'RMS dBFS':>10}"
          f"{'LUFS':>8}{'KiB':>7}  wav sha256")
    for name in names:
        x, is_tune = render(name)
        wav = work / f"{name}.wav"
        ogg = DATA / f"{name}.ogg"
        write_wav(wav, x)
        src = read_wav(wav)
        encode(wav, ogg, QUALITY["tune" if is_tune else "effect"], TITLES[name])
        dec = decode(ogg, work / f"{name}.dec.wav")
        s = stats(dec)
        digest = hashlib.sha256(wav.read_bytes()).hexdigest()[:12]
        print(f"{name + '.ogg':<16}{s['channels']:>3}{s['seconds']:>9.3f}{s['peak_db']:>11.2f}"
              f"{s['rms_db']:>10.2f}{s['lufs']:>8.2f}{ogg.stat().st_size / 1024:>7.1f}  {digest}")
        if is_tune:
            sm = seam(dec, src)
            print(f"{'':16}loop seam: step {sm['step']:.4f} (median {sm['median_step']:.4f}, "
                  f"99.9% {sm['p999_step']:.4f}); 2nd diff {sm['seam_d2']:.4f} "
                  f"(source {sm['src_seam_d2']:.4f}, body 99.9% {sm['p999_d2']:.4f}); "
                  f"coding error at the ends {sm['seam_err']:.4f} (body max {sm['max_err']:.4f})")
        for p in check(name, src, dec, is_tune):
            print(f"{'':16}FAIL: {p}")
            failed = True
        if args.wav_dir and not args.no_pictures:
            spectrogram_png(work / f"{name}.png", dec)

    total = sum(p.stat().st_size for p in DATA.glob("*") if p.is_file())
    print(f"data/ total {total / 1024:.1f} KiB ({total / MAX_TOTAL * 100:.0f}% of the 4 MiB budget)")
    if total > MAX_TOTAL:
        print("FAIL: data/ over 4 MiB")
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
