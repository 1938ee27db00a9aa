"""The two looping tunes: the calm title tune and the driving in-game tune.

A tune is built on a Loop: stereo buses exactly a whole number of bars
long, where every note, echo and reverb tail that runs past the end wraps
round onto the start. Played in a loop, the file then sounds exactly as if
the music went on for ever, with no seam to click at.
"""

import numpy as np

import instruments as ins
from synth import (SR, convolve, env, fade_tail, filt, make_ir, n_of, noise, note,
                   pan, pingpong, place, svf)


class Loop:
    def __init__(self, bpm, bars, beats=4):
        spb = SR * 60.0 / bpm
        if abs(spb - round(spb)) > 1e-9:
            raise ValueError("a beat must be a whole number of samples")
        self.spb = int(round(spb))
        self.bars, self.beats = bars, beats
        self.n = bars * beats * self.spb
        self.buses = {}

    def pos(self, bar, beat=0.0):
        return int(round((bar * self.beats + beat) * self.spb))

    def sec(self, beats):
        return beats * self.spb / SR

    def bus(self, name):
        if name not in self.buses:
            self.buses[name] = np.zeros((2, self.n))
        return self.buses[name]

    def add(self, name, sig, bar, beat=0.0, gain=1.0, where=0.0, nudge=0):
        sig = np.asarray(sig)
        st = pan(sig, where) if sig.ndim == 1 else sig
        place(self.bus(name), st * gain, self.pos(bar, beat) + nudge, circular=True)

    def t(self):
        return np.arange(self.n) / SR

    def lfo(self, period_bars, phase=0.0):
        """0..1 sine whose period divides the loop, so it too is seamless."""
        cycles = self.bars / period_bars
        return 0.5 + 0.5 * np.sin(2 * np.pi * (cycles * np.arange(self.n) / self.n + phase))


def _wet(x, ir):
    """Stereo send through a stereo room, wrapped round the loop."""
    return np.array([convolve(x[c], ir[c], circular=True) for c in range(2)])


def _mono(x):
    return x.mean(axis=0)


def _chord(names):
    return [note(s) for s in names.split()]


def _q(v):
    """Round velocities so equal notes hit the renderers' caches."""
    return round(float(v), 2)


# ================================================================ title

# 80 bpm: a beat is 33075 samples, a bar 3 s; 24 bars = 72 s.
TITLE_BARS = [
    # bass,  pad voicing,              arpeggio tones
    ("d2",  "d3 f3 a3 c4 e4",         "d4 f4 a4 c5 e5 a5"),
    ("c2",  "d3 f3 a3 c4 e4",         "f4 a4 c5 e5 f5 a5"),
    ("bb1", "bb2 d3 f3 a3 c4",        "bb3 d4 f4 a4 c5 f5"),
    ("bb1", "bb2 d3 f3 a3 c4",        "d4 f4 a4 c5 d5 f5"),
    ("g1",  "g2 bb2 d3 f3 a3",        "g3 bb3 d4 f4 a4 d5"),
    ("a1",  "a2 c3 e3 g3 c4",         "f4 a4 c5 e5 g5 c5"),
    ("c2",  "c3 g3 d4 e4",            "c4 e4 g4 d5 e5 g5"),
    ("a1",  "a2 e3 g3 c#4",           "a3 e4 g4 c#5 e5 a5"),
]

TITLE_MELODY_A = [  # (bar, beat, beats, note), bars 8..15
    (8, 0, 1.5, "a4"), (8, 1.5, 0.5, "c5"), (8, 2, 2, "d5"),
    (9, 0, 1, "e5"), (9, 1, 1, "f5"), (9, 2, 1, "e5"), (9, 3, 1, "d5"),
    (10, 0, 3, "d5"), (10, 3, 1, "c5"),
    (11, 0, 2, "a4"), (11, 2, 1, "f4"), (11, 3, 1, "g4"),
    (12, 0, 1.5, "a4"), (12, 1.5, 0.5, "bb4"), (12, 2, 1, "a4"), (12, 3, 1, "g4"),
    (13, 0, 3, "a4"), (13, 3, 1, "c5"),
    (14, 0, 2, "e5"), (14, 2, 1, "d5"), (14, 3, 1, "c5"),
    (15, 0, 2, "d5"), (15, 2, 2, "c#5"),
]

TITLE_MELODY_B = [  # bars 16..23, the answer, higher
    (16, 0, 1, "f5"), (16, 1, 0.5, "e5"), (16, 1.5, 0.5, "f5"), (16, 2, 2, "a5"),
    (17, 0, 1, "g5"), (17, 1, 1, "f5"), (17, 2, 1, "e5"), (17, 3, 1, "c5"),
    (18, 0, 1.5, "d5"), (18, 1.5, 0.5, "f5"), (18, 2, 2, "a5"),
    (19, 0, 2, "g5"), (19, 2, 1, "f5"), (19, 3, 1, "e5"),
    (20, 0, 1, "d5"), (20, 1, 1, "e5"), (20, 2, 1, "f5"), (20, 3, 1, "g5"),
    (21, 0, 2, "a5"), (21, 2, 1, "g5"), (21, 3, 1, "f5"),
    (22, 0, 3, "e5"), (22, 3, 1, "g4"),
    (23, 0, 3.5, "a4"),
]

ARP_ORDER = [0, 2, 4, 5, 3, 1, 4, 2]


def zptune():
    L = Loop(80, 24)
    bar_s = L.sec(4)
    r = np.random.Generator(np.random.PCG64(2026))

    for bar in range(L.bars):
        bass, voicing, arp = TITLE_BARS[bar % 8]
        cyc = bar // 8
        # Pads: a chord that repeats in the next bar is held through it.
        prev = TITLE_BARS[(bar - 1) % 8][1]
        if voicing != prev or bar % 8 == 0:
            span = 2 if TITLE_BARS[(bar + 1) % 8][1] == voicing and bar % 8 != 7 else 1
            for k, m in enumerate(_chord(voicing)):
                if bar % 8 == 7 and m == note("c#4"):
                    continue
                L.add("pad", ins.pad_voice(m, bar_s * span - 0.2, m), bar, 0.0, 0.22)
            if bar % 8 == 7:  # the sus4 before the turn back to D minor
                L.add("pad", ins.pad_voice(note("d4"), bar_s * 0.5, 400), bar, 0.0, 0.22)
                L.add("pad", ins.pad_voice(note("c#4"), bar_s * 0.5 - 0.1, 401), bar, 2.0, 0.22)
        L.add("sub", ins.sub_bass(note(bass), bar_s - 0.15, 1.0), bar, 0.0, 0.35)

        # Bell arpeggio: quarters at the start and the close, eighths between.
        tones = _chord(arp)
        busy = cyc > 0 and bar < 22
        steps = 8 if busy else 4
        for s in range(steps):
            beat = s * (4.0 / steps)
            idx = ARP_ORDER[(s * (8 // steps) + bar) % 8]
            vel = (0.55 if s % (steps // 4 if steps > 4 else 1) == 0 else 0.38) * (0.8 + 0.2 * r.random())
            L.add("bells", ins.bell(tones[idx], _q(vel), 1.1), bar, beat, 0.6,
                  0.35 if s % 2 else -0.35)

        # Percussion from the second pass, dropping out for the last two bars.
        if cyc >= 1 and bar < 22:
            for s in range(8):
                v = 0.5 if s % 2 == 0 else 0.3
                L.add("perc", ins.shaker(_q(v * (0.85 + 0.3 * r.random())), 51 + s % 3), bar,
                      s * 0.5 + 0.25, 0.5, 0.3)
        if cyc == 2 and bar < 22:
            L.add("perc", ins.kick(0.55, 1.15, 0.4), bar, 0.0, 0.6)
            L.add("perc", ins.kick(0.4, 1.15, 0.4), bar, 2.5, 0.6)
            for beat in (1.0, 3.0):
                L.add("perc", ins.snare(0.35, 23, 0.06), bar, beat, 0.5, -0.15)

    for bar, beat, beats, nm in TITLE_MELODY_A + TITLE_MELODY_B:
        L.add("lead", ins.soft_lead(note(nm), L.sec(beats) * 0.92, 0.8, 0.7), bar, beat, 0.6, 0.05)

    # A cold wind under everything, breathing once every four bars.
    wind = filt(noise(L.n, 77), [("bp", 700.0, 0.9)], circular=True)
    wind2 = filt(noise(L.n, 78), [("bp", 2400.0, 2.0)], circular=True)
    L.bus("wind")[:] += pan(wind * (0.3 + 0.7 * L.lfo(4)) * 0.035, -0.4)
    L.bus("wind")[:] += pan(wind2 * (0.2 + 0.8 * L.lfo(6, 0.3)) * 0.012, 0.4)

    # Pad colour: a darker and a brighter copy blended by a slow sweep.
    pad = L.bus("pad")
    dark = filt(pad, [("lp", 1100.0, 0.7)], circular=True)
    bright = filt(pad, [("lp", 3200.0, 0.9)], circular=True)
    sweep = L.lfo(8, 0.75)
    L.buses["pad"] = dark * (1 - 0.6 * sweep) + bright * 0.6 * sweep

    L.buses["bells"] = filt(L.bus("bells"), [("hp", 180.0, 0.7)], circular=True)
    L.buses["sub"] = filt(L.bus("sub"), [("lp", 240.0, 0.7)], circular=True)

    hall = make_ir(5.0, 3.4, seed=91, predelay=0.03, tone=7000.0, stereo=True)
    send = (0.55 * L.bus("pad") + 0.6 * L.bus("bells") + 0.45 * L.bus("lead")
            + 0.25 * L.bus("perc"))
    echo = pingpong(_mono(L.bus("bells")) * 0.5 + _mono(L.bus("lead")) * 0.6,
                    L.pos(0, 0.75), 0.45, 0.5, 3500.0)
    mix = sum(L.buses.values()) + 0.8 * _wet(send, hall) + echo + 0.25 * _wet(echo, hall)
    return _master(mix, 1.0)


# ============================================================== in game

# 126 bpm: a beat is 21000 samples; 32 bars = 60.95 s.
CHORDS = {
    "Am": ("a1", "e3 a3 c4 e4", "a4 c5 e5 a5"),
    "F":  ("f1", "f3 a3 c4 f4", "f4 a4 c5 f5"),
    "G":  ("g1", "g3 b3 d4 g4", "g4 b4 d5 g5"),
    "C":  ("c2", "g3 c4 e4 g4", "e4 g4 c5 e5"),
    "E":  ("e1", "g#3 b3 e4 g#4", "e4 g#4 b4 e5"),
    "Dm": ("d2", "f3 a3 d4 f4", "d4 f4 a4 d5"),
}

PLAY_PROGRESSION = ("Am Am F G Am Am F G "      # A: groove
                    "Am F C G Am F C E "        # B: the tune
                    "Dm Am F E Dm Am F E "      # C: the climb
                    "Am Am F G F G E E").split()  # D: riff and build

PLAY_LEAD_B = [
    (8, 0, .5, "e5"), (8, .5, .5, "a5"), (8, 1, .5, "b5"), (8, 1.5, 1, "c6"), (8, 2.5, .5, "b5"), (8, 3, 1, "a5"),
    (9, 0, .5, "a5"), (9, .5, .5, "g5"), (9, 1, .5, "f5"), (9, 1.5, 1.5, "e5"), (9, 3, .5, "c5"), (9, 3.5, .5, "d5"),
    (10, 0, 1, "e5"), (10, 1, .5, "g5"), (10, 1.5, .5, "e5"), (10, 2, 1, "c6"), (10, 3, .5, "b5"), (10, 3.5, .5, "g5"),
    (11, 0, 1.5, "d5"), (11, 1.5, .5, "b4"), (11, 2, .5, "d5"), (11, 2.5, 1.5, "g5"),
    (12, 0, .5, "e5"), (12, .5, .5, "a5"), (12, 1, .5, "b5"), (12, 1.5, .5, "c6"), (12, 2, .5, "d6"),
    (12, 2.5, .5, "c6"), (12, 3, .5, "b5"), (12, 3.5, .5, "a5"),
    (13, 0, 1, "c6"), (13, 1, .5, "a5"), (13, 1.5, 1.5, "f5"), (13, 3, 1, "a5"),
    (14, 0, .5, "g5"), (14, .5, .5, "e5"), (14, 1, .5, "g5"), (14, 1.5, 1, "c6"), (14, 2.5, .5, "d6"), (14, 3, 1, "e6"),
    (15, 0, 1, "d6"), (15, 1, .5, "b5"), (15, 1.5, .5, "g#5"), (15, 2, 2, "e5"),
]

PLAY_BRASS_C = [
    (16, 0, 2, "f5"), (16, 2, 1, "e5"), (16, 3, 1, "d5"),
    (17, 0, 2, "c5"), (17, 2, 2, "e5"),
    (18, 0, 3, "a5"), (18, 3, 1, "g5"),
    (19, 0, 2, "g#5"), (19, 2, 2, "b5"),
    (20, 0, 2, "d6"), (20, 2, 1, "c6"), (20, 3, 1, "a5"),
    (21, 0, 2, "e5"), (21, 2, 1, "a5"), (21, 3, 1, "c6"),
    (22, 0, 1.5, "c6"), (22, 1.5, .5, "b5"), (22, 2, 2, "a5"),
    (23, 0, 2, "b5"), (23, 2, 2, "g#5"),
]

PLAY_LEAD_D = [
    (24, 0, .5, "a4"), (24, .5, .5, "c5"), (24, 1, .5, "e5"), (24, 1.5, 1, "a5"), (24, 2.5, .5, "g5"), (24, 3, 1, "e5"),
    (25, 2, .5, "d5"), (25, 2.5, .5, "e5"), (25, 3, .5, "g5"), (25, 3.5, .5, "e5"),
    (26, 0, 1, "f5"), (26, 1, .5, "e5"), (26, 1.5, 1.5, "c5"), (26, 3, 1, "a4"),
    (27, 0, .5, "b4"), (27, .5, .5, "d5"), (27, 1, 1, "g5"), (27, 2, .5, "f5"), (27, 2.5, 1.5, "d5"),
    (28, 0, 1, "a5"), (28, 1, 1, "c6"), (28, 2, .5, "a5"), (28, 2.5, .5, "f5"), (28, 3, 1, "a5"),
    (29, 0, 1, "b5"), (29, 1, 1, "d6"), (29, 2, .5, "b5"), (29, 2.5, .5, "g5"), (29, 3, 1, "b5"),
    (30, 0, .5, "g#5"), (30, .5, .5, "b5"), (30, 1, 2, "e6"), (30, 3, .5, "d6"), (30, 3.5, .5, "b5"),
    (31, 0, 2, "g#5"), (31, 2, 2, "e5"),
]

# 16 steps of the rolling bass: semitones over the root, None = rest.
BASS_ROLL = [0, 0, 12, 0, 0, 0, 12, 0, 0, 0, 12, 0, 0, 7, 12, 0]
BASS_EIGHTS = [0, None, 0, None, 0, None, 0, None, 0, None, 0, None, 12, None, 7, None]
BASS_PULSE = [0, None, None, 0, None, None, 0, None, 0, None, None, 0, None, 0, 12, None]


def _lead_line(L, notes, bus, voice, gain, where=0.0):
    prev = None
    for bar, beat, beats, nm in notes:
        m = note(nm)
        # Slide into a note that follows its neighbour closely.
        glide = prev if prev is not None and abs(prev - m) <= 2 and beats <= 0.5 else None
        if voice is ins.drive_lead:
            sig = voice(m, L.sec(beats) * 0.9, 0.9, 0.12, glide)
        else:
            sig = voice(m, L.sec(beats) * 0.92, 0.85, 0.25)
        L.add(bus, sig, bar, beat, gain, where)
        prev = m


def zpplay():
    L = Loop(126, 32)
    r = np.random.Generator(np.random.PCG64(126))
    sixteenth = L.sec(0.25)
    kicks = []

    for bar, name in enumerate(PLAY_PROGRESSION):
        root, stab, arp = CHORDS[name]
        sec = bar // 8  # 0 A, 1 B, 2 C, 3 D
        root = note(root)

        # ---- drums
        for beat in range(4):
            if sec == 3 and bar < 26 and beat % 2 == 1:
                continue  # half-time kick opens the last section
            L.add("kick", ins.kick(1.0, 1.0, 0.3), bar, beat, 0.55)
            kicks.append(L.pos(bar, beat))
        if sec == 3 and bar < 26:
            L.add("kick", ins.kick(0.7, 1.0, 0.3), bar, 2.75, 0.55)
            kicks.append(L.pos(bar, 2.75))
        for beat in (1, 3):
            if sec == 3 and bar < 26 and beat == 1:
                continue
            L.add("clap", ins.clap(1.0, 31), bar, beat, 0.7, 0.05)
            if sec in (1, 2):
                L.add("snare", ins.snare(0.9, 21, 0.13), bar, beat, 0.6, -0.05)
        if sec == 3 and bar < 26:
            L.add("snare", ins.snare(0.9, 21, 0.16), bar, 2, 0.7)
        for s in range(16):
            if s % 4 == 0 and sec != 2:
                continue
            off = s % 4 == 2
            v = 0.9 if off else (0.35 + 0.2 * (s % 2 == 0))
            if sec == 0 and not off and s % 2 == 1 and bar % 2 == 0:
                continue
            nudge = int(r.integers(-40, 40))
            L.add("hats", ins.hat(_q(v * (0.9 + 0.2 * r.random())), 0.03 if not off else 0.045, 41),
                  bar, s * 0.25, 0.5, 0.25, nudge)
        if bar % 2 == 1:
            L.add("hats", ins.hat(0.8, 0.22, 43), bar, 3.5, 0.4, 0.25)

        # ---- bass
        pattern = BASS_EIGHTS if sec == 2 else (BASS_PULSE if sec == 3 and bar < 26 else BASS_ROLL)
        for s, step in enumerate(pattern):
            if step is None:
                continue
            acc = 1.0 if s % 4 == 0 else 0.75
            dur = sixteenth * (1.6 if pattern is BASS_EIGHTS else 0.8)
            cut = 700.0 if sec != 1 else 1000.0
            L.add("bass", ins.bass_pluck(root + step, round(dur, 4), acc, cut, 0.6), bar, s * 0.25, 0.42)

        # ---- chords
        tones = _chord(stab)
        if sec in (0, 3):
            for beat in (0.5, 1.5, 2.5, 3.5):
                for k, m in enumerate(tones):
                    L.add("stabs", ins.stab(m, sixteenth * 1.2, 0.9), bar, beat, 0.16, -0.3 + 0.2 * k)
        elif sec == 1:
            for beat, d in ((0.0, 1.2), (1.5, 0.9), (2.5, 0.9), (3.5, 0.4)):
                for k, m in enumerate(tones):
                    L.add("stabs", ins.stab(m, L.sec(d * 0.5), 0.8), bar, beat, 0.14, -0.3 + 0.2 * k)
        else:
            for k, m in enumerate(tones):
                L.add("pad", ins.pad_voice(m, L.sec(4) - 0.1, m, 0.1, 0.08, 0.6), bar, 0.0, 0.16)

        # ---- arpeggio
        if sec in (1, 2) or (sec == 0 and bar >= 4):
            at = _chord(arp)
            seq = at + at[-2:0:-1]
            for s in range(16):
                m = seq[(s + bar * 2) % len(seq)] + (12 if sec == 2 and s >= 8 else 0)
                v = 0.9 if s % 4 == 0 else 0.6
                br = 0.6 if sec == 0 else 1.0
                L.add("arp", ins.pluck(m, round(sixteenth * 0.7, 4), _q(v), br), bar, s * 0.25,
                      0.14 if sec else 0.09, -0.45 if s % 2 else 0.45)

    # ---- fills: toms into the third section, a snare roll and a riser home
    for k, (beat, nm) in enumerate(((2.0, "a3"), (2.5, "f3"), (3.0, "d3"), (3.5, "a2"))):
        L.add("toms", ins.tom(note(nm), 0.9), 15, beat, 0.5, 0.4 - 0.27 * k)
    for i in range(16):
        v = 0.35 + 0.6 * i / 15
        L.add("snare", ins.snare(_q(v), 22, 0.08), 31, i * 0.25, 0.5, 0.0)
    n = L.pos(1) - L.pos(0)
    rise = svf(noise(n, 311), env(n, [(0, 300.0), (L.sec(4), 9000.0)], "exp"), 2.0, "bp")
    rise = fade_tail(rise * env(n, [(0, 0.0), (L.sec(3.8), 1.0), (L.sec(4), 0.2)]), 0.01)
    L.add("fx", rise, 31, 0.0, 0.35)
    crash_n = n_of(2.5)
    crash = filt(noise(crash_n, 313), [("hp", 4500.0, 0.7), ("peak", 8000.0, 1.0, 4.0)])
    crash = fade_tail(crash * env(crash_n, [(0, 0), (0.003, 1.0), (2.5, 0.0)]) ** 2)
    for bar in (0, 8, 16, 24):
        L.add("fx", crash, bar, 0.0, 0.22 if bar == 0 else 0.16)

    # Sidechain: bass and chords duck under every kick, the pump of the groove.
    duck = np.zeros(L.n)
    shape = 0.55 * np.exp(-np.arange(n_of(0.25)) / (0.07 * SR))
    for p in kicks:
        place(duck, fade_tail(shape, 0.02), p, circular=True)
    gain = 1.0 - np.minimum(duck, 0.7)
    for name in ("bass", "stabs", "pad", "arp"):
        L.buses[name] = L.bus(name) * gain

    L.buses["bass"] = filt(L.bus("bass"), [("hp", 32.0, 0.7)], circular=True)
    L.buses["stabs"] = filt(L.bus("stabs"), [("hp", 200.0, 0.7), ("lp", 5000.0, 0.7)], circular=True)
    L.buses["pad"] = filt(L.bus("pad"), [("lp", 1800.0, 0.7), ("hp", 150.0, 0.7)], circular=True)

    _lead_line(L, PLAY_LEAD_B + PLAY_LEAD_D, "lead", ins.drive_lead, 0.3, 0.0)
    _lead_line(L, PLAY_BRASS_C, "lead", ins.brass, 0.28, 0.1)

    room = make_ir(2.0, 1.3, seed=92, predelay=0.018, tone=6500.0, stereo=True)
    send = (0.3 * L.bus("clap") + 0.25 * L.bus("snare") + 0.25 * L.bus("lead")
            + 0.2 * L.bus("stabs") + 0.2 * L.bus("arp") + 0.3 * L.bus("pad")
            + 0.15 * L.bus("toms") + 0.06 * L.bus("hats"))
    echo = pingpong(_mono(L.bus("lead")) * 0.5 + _mono(L.bus("arp")) * 0.5,
                    L.pos(0, 0.75), 0.4, 0.42, 4000.0)
    mix = sum(L.buses.values()) + 0.6 * _wet(send, room) + echo
    return _master(mix, 1.4)


# The file starts this far before the first downbeat, so the loop's seam
# falls in the quiet just ahead of a beat rather than on the kick's onset.
SEAM_LEAD = 0.005


def _master(mix, drive):
    """Rumble off, then a gentle stateless saturation for glue; both
    circular or stateless, so the loop stays seamless."""
    mix = filt(mix, [("hp", 28.0, 0.7)], circular=True)
    mix = mix - mix.mean(axis=1, keepdims=True)
    mix = mix / np.max(np.abs(mix))
    mix = np.tanh(drive * mix) / np.tanh(drive)
    return np.roll(mix, n_of(SEAM_LEAD), axis=1)


ALL = {"zptune": zptune, "zpplay": zpplay}
