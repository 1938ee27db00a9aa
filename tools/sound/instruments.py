"""Instruments shared by the effects and the tunes. Each renders one note
(or hit) as a mono array that includes its release tail, so callers only
place it. Green's voice is a bright square lead, blue's a glassy FM tone:
the two robots' sounds share rhythm and contour and differ in these."""

import functools

import numpy as np

from synth import (SR, adsr, env, fade_tail, filt, fm, harmonic, midi_hz, n_of,
                   noise, perc, pulse, saw, sine, triangle)


def cached(fn):
    """Memoise a note renderer; the shared result is made read-only so no
    caller can spoil it for the next one."""
    @functools.lru_cache(maxsize=None)
    def inner(*args, **kw):
        out = fade_tail(fn(*args, **kw))
        out.flags.writeable = False
        return out
    return functools.wraps(fn)(inner)


def _t(n):
    return np.arange(n) / SR


# ------------------------------------------------------------ colour voices

@cached
def green_lead(midi, dur, vel=1.0, release=0.25, bright=1.0):
    f = float(midi_hz(midi))
    n = n_of(dur + release)
    t = _t(n)
    # A tiny pitch drop at the onset gives the "digital" chirp of the robot.
    vib = 1.0 + 0.0045 * np.sin(2 * np.pi * 5.6 * t) * np.clip((t - 0.12) / 0.2, 0, 1)
    freq = f * (1.0 + 0.025 * np.exp(-t / 0.012)) * vib
    cut = np.minimum(f * (2.5 + 7.0 * bright * np.exp(-t / 0.09)), 9000.0)
    sig = 0.75 * harmonic(freq, n, cut, "square") + 0.35 * harmonic(freq * 1.004, n, cut, "saw")
    return sig * adsr(n, 0.003, 0.18, 0.55, release / 4, dur) * vel


@cached
def blue_fm(midi, dur, vel=1.0, release=0.3, bright=1.0):
    f = float(midi_hz(midi))
    n = n_of(dur + release)
    t = _t(n)
    vib = 1.0 + 0.004 * np.sin(2 * np.pi * 4.8 * t) * np.clip((t - 0.15) / 0.2, 0, 1)
    index = 0.6 + 2.4 * bright * np.exp(-t / 0.12)
    body = fm(f * vib, n, 1.0, index)
    glass = fm(f * vib, n, 3.0, 0.8 * np.exp(-t / 0.05)) * np.exp(-t / 0.09)
    sig = 0.8 * body + 0.35 * glass + 0.25 * sine(f * 0.5 * vib, n)
    return sig * adsr(n, 0.004, 0.25, 0.5, release / 4, dur) * vel


@cached
def brass(midi, dur, vel=1.0, release=0.2):
    """FM brass: index follows the loudness, as a real horn's brightness does."""
    f = float(midi_hz(midi))
    n = n_of(dur + release)
    a = adsr(n, 0.025, 0.2, 0.75, release / 4, dur)
    t = _t(n)
    vib = 1.0 + 0.005 * np.sin(2 * np.pi * 5.2 * t) * np.clip((t - 0.2) / 0.3, 0, 1)
    sig = fm(f * vib, n, 1.0, 0.4 + 2.6 * a) + 0.3 * fm(f * vib * 1.003, n, 1.0, 1.5 * a)
    return sig * a * vel


# ------------------------------------------------------------------ tones

@cached
def bell(midi, vel=1.0, decay=1.2):
    """Soft FM bell with an inharmonic 3.5:1 shimmer that fades first."""
    f = float(midi_hz(midi))
    n = n_of(decay * 5.0)
    t = _t(n)
    e = perc(n, 0.002, decay)
    shimmer = fm(f, n, 3.5, 1.4 * np.exp(-t / (decay * 0.35))) * np.exp(-t / (decay * 0.5))
    sig = 0.7 * sine(f, n) * e + 0.45 * shimmer * e + 0.15 * sine(2 * f, n) * perc(n, 0.002, decay * 0.4)
    return sig * vel


@cached
def pluck(midi, dur, vel=1.0, bright=1.0):
    """Filtered saw with a snappy filter envelope, for arpeggios."""
    f = float(midi_hz(midi))
    n = n_of(dur + 0.25)
    t = _t(n)
    cut = f * 1.5 + 3500.0 * bright * np.exp(-t / 0.07)
    sig = 0.6 * harmonic(f, n, cut, "saw") + 0.4 * harmonic(f * 1.006, n, cut, "square")
    return sig * adsr(n, 0.002, 0.12, 0.25, 0.06, dur) * vel


@cached
def soft_lead(midi, dur, vel=1.0, release=0.5):
    """Breathy sine/triangle lead with a delayed vibrato, for the calm tune."""
    f = float(midi_hz(midi))
    n = n_of(dur + release)
    t = _t(n)
    vib = 1.0 + 0.006 * np.sin(2 * np.pi * 5.0 * t) * np.clip((t - 0.3) / 0.4, 0, 1)
    tone = 0.7 * sine(f * vib, n) + 0.25 * triangle(f * vib * 1.002, n) + 0.08 * sine(2 * f * vib, n)
    breath = filt(noise(n, 9000 + int(midi)), [("bp", 2 * f, 2.0)]) * 0.12
    return (tone + breath) * adsr(n, 0.06, 0.4, 0.75, release / 4, dur) * vel


@cached
def drive_lead(midi, dur, vel=1.0, release=0.15, glide_from=None):
    """Punchy pulse lead for the in-game tune; glide_from slides in from a
    neighbouring note."""
    f = float(midi_hz(midi))
    n = n_of(dur + release)
    t = _t(n)
    freq = np.full(n, f)
    if glide_from is not None:
        f0 = float(midi_hz(glide_from))
        freq = f * (f0 / f) ** np.exp(-t / 0.025)
    vib = 1.0 + 0.005 * np.sin(2 * np.pi * 6.0 * t) * np.clip((t - 0.18) / 0.2, 0, 1)
    width = 0.32 + 0.12 * np.sin(2 * np.pi * 0.7 * t)
    sig = 0.6 * pulse(freq * vib, n, width) + 0.45 * saw(freq * vib * 1.005, n)
    sig = filt(sig, [("lp", 4200.0, 0.8)])
    return sig * adsr(n, 0.004, 0.15, 0.7, release / 4, dur) * vel


@cached
def bass_pluck(midi, dur, vel=1.0, cutoff=900.0, reso=0.5):
    """Acid-free driving bass: saw through a resonant low-pass that snaps
    open at each note."""
    f = float(midi_hz(midi))
    n = n_of(dur + 0.06)
    t = _t(n)
    cut = f * 1.2 + cutoff * vel * np.exp(-t / 0.06)
    sig = harmonic(f, n, cut, "saw", resonance=reso) + 0.5 * sine(f, n)
    return sig * adsr(n, 0.002, 0.09, 0.55, 0.015, dur) * vel


@cached
def sub_bass(midi, dur, vel=1.0):
    f = float(midi_hz(midi))
    n = n_of(dur + 0.6)
    sig = sine(f, n) + 0.18 * sine(2 * f, n) + 0.05 * sine(3 * f, n)
    return sig * adsr(n, 0.08, 0.6, 0.8, 0.15, dur) * vel


@cached
def pad_voice(midi, dur, seed, detune=0.08, attack=0.9, release=1.6):
    """Three detuned saws per note, one per stereo side plus centre;
    filtering is left to the pad bus so a chord costs no additive work."""
    f = float(midi_hz(midi))
    n = n_of(dur + release)
    r = np.random.Generator(np.random.PCG64(seed))
    cents = np.array([-1.0, 0.0, 1.0]) * detune
    out = []
    for side in range(2):
        v = np.zeros(n)
        for c in cents:
            ratio = 2.0 ** ((c * (1 if side else -1) + 0.02 * r.standard_normal()) / 12.0)
            v += saw(f * ratio, n, r.random())
        out.append(v / 3.0)
    e = adsr(n, attack, 1.0, 0.85, release / 4, dur)
    return np.array(out) * e


@cached
def stab(midi, dur, vel=1.0):
    """Short chord-stab voice: saw plus square, bright then closing."""
    f = float(midi_hz(midi))
    n = n_of(dur + 0.12)
    t = _t(n)
    cut = f * 2.0 + 2800.0 * np.exp(-t / 0.05)
    sig = 0.6 * harmonic(f * 0.997, n, cut, "saw") + 0.6 * harmonic(f * 1.003, n, cut, "saw")
    return sig * adsr(n, 0.003, 0.08, 0.3, 0.03, dur) * vel


# ------------------------------------------------------------------ drums

@cached
def kick(vel=1.0, tone=1.0, decay=0.32):
    n = n_of(decay * 4.5)
    t = _t(n)
    f = 46.0 * tone + 130.0 * tone * np.exp(-t / 0.035)
    body = sine(f, n) * perc(n, 0.001, decay)
    click = filt(noise(n, 11), [("hp", 2500.0, 0.7)]) * perc(n, 0.0003, 0.004)
    return np.tanh(1.6 * body) * 0.9 * vel + 0.35 * click * vel


@cached
def snare(vel=1.0, seed=21, decay=0.14):
    n = n_of(decay * 5.0)
    t = _t(n)
    tone = (sine(190.0 * (1 + 0.3 * np.exp(-t / 0.01)), n) + 0.5 * sine(330.0, n)) * perc(n, 0.001, 0.05)
    hiss = filt(noise(n, seed), [("hp", 1200.0, 0.7), ("lp", 9000.0, 0.7), ("peak", 4500.0, 1.0, 4.0)])
    return (0.55 * tone + 0.7 * hiss * perc(n, 0.0008, decay)) * vel


@cached
def clap(vel=1.0, seed=31):
    n = n_of(0.4)
    t = _t(n)
    e = np.zeros(n)
    for k, at in enumerate((0.0, 0.009, 0.019, 0.028)):
        e += np.where(t >= at, np.exp(-np.maximum(t - at, 0) / (0.006 if k < 3 else 0.11)), 0.0)
    sig = filt(noise(n, seed), [("bp", 1300.0, 1.2), ("hp", 500.0, 0.7)])
    return sig * e * 1.4 * vel


_METAL = (205.3, 304.4, 369.6, 522.7, 540.0, 800.0)


@cached
def hat(vel=1.0, decay=0.035, seed=41):
    """Six clashing square waves plus a little noise, high-passed: the
    classic metallic hat."""
    n = n_of(max(decay * 5.0, 0.05))
    m = sum(pulse(f * 1.7, n, 0.5) for f in _METAL) / 6.0
    m = m + 0.5 * noise(n, seed)
    m = filt(m, [("hp", 7000.0, 0.7), ("hp", 7000.0, 0.7), ("peak", 10000.0, 1.0, 3.0)])
    return m * perc(n, 0.0005, decay) * vel


@cached
def shaker(vel=1.0, seed=51):
    n = n_of(0.09)
    sig = filt(noise(n, seed), [("bp", 7500.0, 1.5)])
    return sig * perc(n, 0.012, 0.018) * vel


@cached
def tom(midi, vel=1.0):
    f = float(midi_hz(midi))
    n = n_of(0.9)
    t = _t(n)
    body = sine(f * (1.0 + 0.6 * np.exp(-t / 0.03)), n) * perc(n, 0.001, 0.18)
    skin = filt(noise(n, 61), [("bp", 2.5 * f, 1.0)]) * perc(n, 0.001, 0.03)
    return (np.tanh(1.4 * body) + 0.3 * skin) * vel


@cached
def clank(vel=1.0, seed=71, size=1.0):
    """Metal struck: inharmonic modes with their own decays over a thud."""
    n = n_of(0.9 * size)
    t = _t(n)
    r = np.random.Generator(np.random.PCG64(seed))
    modes = np.array([1.0, 2.32, 4.25, 6.63, 9.38, 12.8]) * (310.0 / size) * (1 + 0.03 * r.standard_normal(6))
    sig = np.zeros(n)
    for i, fr in enumerate(modes):
        sig += (0.9 ** i) * sine(fr, n, r.random()) * np.exp(-t / (0.22 * size / (1 + 0.6 * i)))
    hit = filt(noise(n, seed + 1), [("lp", 3500.0, 0.7)]) * perc(n, 0.0005, 0.012)
    thud = sine(70.0 / size * (1 + 0.5 * np.exp(-t / 0.02)), n) * perc(n, 0.001, 0.08)
    return (0.35 * sig + 0.8 * hit + 0.7 * thud) * vel
