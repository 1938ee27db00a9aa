"""The 13 sound effects. Each function returns a mono float array at SR;
make_sounds.py cleans the edges and sets the level. Timings follow the game:
the hazard machinery's door clacks fall on its 10-frame door steps, the
dealing riffle has one flick per dealt card."""

import numpy as np

import instruments as ins
from synth import (SR, convolve, env, fade_tail, filt, fm, harmonic, make_ir,
                   midi_hz, n_of, noise, note, perc, place, pulse, saw, sine, svf)

ROOM = make_ir(0.9, 0.55, seed=7, predelay=0.008, tone=7000.0)
HALL = make_ir(2.2, 1.6, seed=8, predelay=0.02, tone=6000.0)


def _buf(seconds):
    """Room for the sound plus its tails; make_sounds trims the silence."""
    return np.zeros(n_of(seconds + 2.5))


def _at(buf, sig, when, gain=1.0):
    return place(buf, fade_tail(sig, 0.004) * gain, n_of(when))


def _wet(x, ir, mix):
    y = convolve(x, ir)[:len(x)]
    return x + mix * y


# -------------------------------------------------------- dealing and runs

def _card_flick(seed, pitch=1.0):
    """One card leaving the deck: a papery snap and a soft landing."""
    n = n_of(0.06)
    snap = filt(noise(n, seed), [("bp", 3200.0 * pitch, 1.3), ("hp", 900.0, 0.7)])
    snap = snap * perc(n, 0.0008, 0.009)
    land = filt(noise(n, seed + 500), [("lp", 900.0 * pitch, 0.7)]) * perc(n, 0.002, 0.014)
    return 1.6 * snap + 0.8 * np.roll(land, n_of(0.008))


def _riffle(buf, start):
    r = np.random.Generator(np.random.PCG64(1234))
    t = start
    for k in range(10):
        _at(buf, _card_flick(300 + k, 0.9 + 0.2 * r.random()), t, 0.75 + 0.25 * r.random())
        t += 0.036 + 0.008 * r.random()
    return t


def _proms(voice, notes):
    """Cards dealt, then a two-note "your move" call in the robot's voice."""
    buf = _buf(1.25)
    end = _riffle(buf, 0.0)
    t = end + 0.05
    a, b = notes
    _at(buf, voice(a, 0.09, 0.8), t, 0.9)
    _at(buf, voice(b, 0.32, 1.0), t + 0.11, 1.0)
    _at(buf, voice(b + 12, 0.06, 0.35, 0.2), t + 0.11, 0.25)
    return _wet(buf, ROOM, 0.22)


def grnproms():
    return _proms(ins.green_lead, (note("e5"), note("b5")))


def bluproms():
    return _proms(ins.blue_fm, (note("c5"), note("g5")))


def _running(voice, root, servo_hz):
    """Program accepted: a charging sweep, a quick rising run, and the
    servos spinning up under it."""
    buf = _buf(1.0)
    n = n_of(0.22)
    t = np.arange(n) / SR
    f = midi_hz(root - 12) * 4.0 ** (t / 0.22)
    cut = 300.0 + 5000.0 * (t / 0.22) ** 2
    sweep = harmonic(f, n, cut, "saw", resonance=0.8) * env(n, [(0, 0), (0.03, 0.6), (0.2, 0.8), (0.22, 0.0)])
    _at(buf, sweep, 0.0, 0.55)
    for k, step in enumerate((0, 4, 7, 12)):
        _at(buf, voice(root + step, 0.05 if k < 3 else 0.22, 0.8 + 0.07 * k), 0.2 + 0.055 * k, 0.9)
    m = n_of(0.8)
    tm = np.arange(m) / SR
    sf = servo_hz * (1.0 + 0.5 * (1 - np.exp(-tm / 0.15)))
    servo = harmonic(sf, m, sf * 6, "saw") * (0.6 + 0.4 * np.sin(2 * np.pi * sf * 0.25 * tm) ** 2)
    servo = servo * env(m, [(0, 0), (0.08, 1.0), (0.5, 0.6), (0.8, 0.0)])
    _at(buf, servo, 0.15, 0.22)
    return _wet(buf, ROOM, 0.2)


def grunning():
    return _running(ins.green_lead, note("e5"), 110.0)


def brunning():
    return _running(ins.blue_fm, note("c5"), 82.0)


# ------------------------------------------------------------ machinery

def process():
    """The board's hazard machinery: a heavy clank, a motor winding up,
    six door-ratchet clacks (one per door step, every 10 frames), the
    rotators' grind, a relay thunk as shock or lasers arm, and a hydraulic
    sigh as it settles."""
    dur = 3.1
    buf = _buf(dur)
    n = len(buf)
    t = np.arange(n) / SR

    _at(buf, ins.clank(1.0, 71, 1.3), 0.0, 1.0)

    # Motor: fundamental with gear-tooth whine and brush noise locked to it.
    spin = env(n, [(0, 38.0), (0.5, 70.0), (1.0, 74.0), (1.15, 96.0), (1.75, 100.0),
                   (2.05, 84.0), (2.9, 30.0), (dur, 25.0)], "exp")
    level = env(n, [(0, 0.0), (0.25, 0.8), (1.0, 0.85), (1.2, 1.0), (1.75, 1.0),
                    (2.3, 0.55), (2.95, 0.0), (dur, 0.0)])
    motor = harmonic(spin, n, spin * 9.0, "saw", resonance=0.4)
    whine = np.sin(2 * np.pi * np.cumsum(spin * 11.0) / SR) * 0.18
    brush = filt(noise(n, 81), [("bp", 1800.0, 0.8)])
    comm = 0.5 + 0.5 * np.sin(2 * np.pi * np.cumsum(spin * 2.0) / SR)
    motor = (0.55 * motor + whine + 0.35 * brush * comm) * level
    _at(buf, filt(motor, [("lp", 2600.0, 0.7), ("hp", 35.0, 0.7)]), 0.0, 0.55)

    # Door steps: a ratchet pawl dropping into each tooth.
    for k in range(1, 7):
        m = n_of(0.12)
        clack = filt(noise(m, 90 + k), [("bp", 1500.0 + 90 * k, 2.5)]) * perc(m, 0.0005, 0.012)
        ring = (sine(2230.0, m) + 0.6 * sine(3180.0, m)) * perc(m, 0.0005, 0.035)
        body = sine(160.0, m) * perc(m, 0.001, 0.03)
        _at(buf, 1.6 * clack + 0.12 * ring + 0.6 * body, k / 6.0, 0.8 if k < 6 else 1.0)

    # Rotators: gritty grind while they turn (frames 60 to 105).
    grind = filt(noise(n, 97), [("bp", 700.0, 1.2)]) * (0.6 + 0.4 * np.sign(np.sin(2 * np.pi * 23.0 * t)))
    grind = grind * env(n, [(0, 0), (1.0, 0), (1.12, 0.7), (1.65, 0.7), (1.78, 0.0)])
    _at(buf, grind, 0.0, 0.35)

    # Relay at frame 105: shock or lasers arm.
    _at(buf, ins.clank(0.8, 73, 0.8), 1.75, 0.7)
    m = n_of(0.35)
    hum = harmonic(120.0, m, 1600.0, "square") * perc(m, 0.004, 0.12)
    _at(buf, hum, 1.76, 0.25)

    # Hydraulics bleeding off.
    m = n_of(0.9)
    sigh = svf(noise(m, 99), env(m, [(0, 5500.0), (0.9, 2500.0)], "exp"), 1.2, "bp")
    sigh = sigh * env(m, [(0, 0), (0.05, 1.0), (0.4, 0.6), (0.9, 0.0)])
    _at(buf, sigh, 2.05, 0.45)
    return _wet(buf, ROOM, 0.3)


# --------------------------------------------------------------- jingles

FANFARE = [(0.00, -5, 0.09), (0.10, 0, 0.09), (0.20, 4, 0.09), (0.30, 7, 0.22),
           (0.56, 4, 0.09), (0.68, 12, 1.05)]


def _wins(voice, root, chord_voice, seed):
    """The winner's fanfare: a rising call and a held major chord."""
    buf = _buf(2.6)
    for when, step, d in FANFARE:
        _at(buf, voice(root + step, d, 1.0), when, 1.0)
    for k, step in enumerate((-12, -5, 0, 4, 7)):
        _at(buf, chord_voice(root + step, 1.05, 0.55), 0.68 + 0.012 * k, 0.35)
    _at(buf, ins.kick(1.0, 0.9), 0.68, 0.6)
    _at(buf, ins.sub_bass(root - 24, 1.0, 1.0), 0.68, 0.5)
    cym = filt(noise(n_of(1.6), seed), [("hp", 5000.0, 0.7)]) * perc(n_of(1.6), 0.004, 0.5)
    _at(buf, cym, 0.68, 0.18)
    for k, step in enumerate((12, 16, 19, 24)):
        _at(buf, ins.bell(root + step, 0.5, 0.5), 1.0 + 0.07 * k, 0.35)
    return _wet(buf, HALL, 0.18)


def grnwins():
    return _wins(ins.green_lead, note("e5"), ins.green_lead, 201)


def bluwins():
    return _wins(ins.blue_fm, note("c5"), ins.brass, 202)


def bothdie():
    """Both out: a sagging chromatic fall, then everything powers down."""
    buf = _buf(2.8)
    line = [(0.0, "g4", 0.17), (0.2, "f#4", 0.17), (0.4, "f4", 0.17)]
    for when, nm, d in line:
        _at(buf, ins.brass(note(nm), d, 0.9), when, 0.9)
    # Last note droops a semitone as the power fails.
    n = n_of(1.5)
    t = np.arange(n) / SR
    f = midi_hz(note("e4")) * 2.0 ** (-np.clip((t - 0.25) / 1.0, 0, 1) ** 1.5 / 12.0)
    wob = 1.0 + 0.012 * np.sin(2 * np.pi * (4.0 + 2.0 * t) * t) * np.clip(t - 0.2, 0, 1)
    a = env(n, [(0, 0), (0.03, 1.0), (0.5, 0.8), (1.5, 0.0)])
    droop = fm(f * wob, n, 1.0, 0.5 + 2.2 * a) * a
    _at(buf, droop, 0.6, 0.9)
    for k, nm in enumerate(("e2", "b2", "g3")):
        _at(buf, ins.brass(note(nm), 1.1, 0.4), 0.6 + 0.01 * k, 0.35)
    m = n_of(1.6)
    tm = np.arange(m) / SR
    pf = 220.0 * (40.0 / 220.0) ** np.clip(tm / 1.3, 0, 1)
    down = harmonic(pf, m, pf * 5.0, "square") * env(m, [(0, 0), (0.05, 0.5), (1.0, 0.35), (1.6, 0.0)])
    _at(buf, down, 0.75, 0.3)
    return _wet(buf, HALL, 0.16)


# ----------------------------------------------------------- menu blips

def runproms():
    """Confirm: two quick bright tones."""
    buf = _buf(0.3)
    for when, nm, d, g in ((0.0, "a5", 0.045, 0.8), (0.055, "e6", 0.09, 1.0)):
        n = n_of(d + 0.4)
        t = np.arange(n) / SR
        f = midi_hz(note(nm))
        tone = fm(f, n, 2.0, 1.2 * np.exp(-t / 0.03)) * perc(n, 0.002, d * 0.8 + 0.02)
        _at(buf, tone, when, g)
    click = filt(noise(n_of(0.01), 5), [("bp", 6000.0, 1.0)]) * perc(n_of(0.01), 0.0003, 0.002)
    _at(buf, click, 0.0, 0.4)
    return _wet(buf, ROOM, 0.12)


def _blip(f0, f1, dur, dark):
    n = n_of(dur + 0.04)
    t = np.arange(n) / SR
    f = f0 * (f1 / f0) ** np.clip(t / dur, 0, 1)
    tone = sine(f, n) + (0.25 - 0.15 * dark) * sine(2 * f, n) + 0.1 * sine(3 * f, n) * (1 - dark)
    return tone * env(n, [(0, 0), (0.003, 1.0), (dur * 0.5, 0.8), (dur + 0.03, 0.0)])


def promon():
    return _wet(_at(_buf(0.1), _blip(740.0, 1480.0, 0.055, 0.0), 0.0), ROOM, 0.1)


def promoff():
    return _wet(_at(_buf(0.1), _blip(1180.0, 590.0, 0.055, 1.0), 0.0), ROOM, 0.1)


def slctboard():
    """Into board selection: a struck root that answers the click at once,
    a rising swish and a bright chord spelled out."""
    buf = _buf(1.1)
    n = n_of(0.45)
    sw = svf(noise(n, 401), env(n, [(0, 400.0), (0.4, 7000.0), (0.45, 8000.0)], "exp"), 1.8, "bp")
    sw = sw * env(n, [(0, 0), (0.004, 0.5), (0.3, 1.0), (0.45, 0.0)])
    _at(buf, sw, 0.0, 0.7)
    _at(buf, ins.pluck(note("a4"), 0.12, 0.9), 0.0, 0.55)
    _at(buf, ins.bell(note("a5"), 0.6, 0.25), 0.0, 0.3)
    for k, nm in enumerate(("a4", "c#5", "e5", "a5")):
        _at(buf, ins.bell(note(nm), 0.9, 0.45), 0.26 + 0.045 * k, 0.6)
        _at(buf, ins.pluck(note(nm), 0.08, 0.6), 0.26 + 0.045 * k, 0.35)
    return _wet(buf, HALL, 0.2)


def bdinvalid():
    """Refused: two low, beating buzzes, the second a step lower."""
    buf = _buf(0.5)
    for when, f in ((0.0, 104.0), (0.19, 92.0)):
        n = n_of(0.15)
        tone = pulse(f, n, 0.5) + pulse(f * 1.035, n, 0.35) + 0.5 * saw(f * 0.5, n)
        # The presence bump keeps the buzz clear on small speakers that
        # lose its low fundamental.
        tone = filt(tone, [("lp", 3400.0, 0.9), ("peak", 800.0, 1.0, 5.0), ("peak", 1700.0, 1.2, 4.0)])
        tone = np.tanh(1.8 * tone / np.max(np.abs(tone))) * env(n, [(0, 0), (0.004, 1.0), (0.12, 0.85), (0.15, 0.0)])
        _at(buf, tone, when, 1.0)
    return _wet(buf, ROOM, 0.1)


ALL = {
    "grnproms": grnproms, "grunning": grunning, "bluproms": bluproms,
    "brunning": brunning, "process": process, "grnwins": grnwins,
    "bluwins": bluwins, "runproms": runproms, "promon": promon,
    "promoff": promoff, "bothdie": bothdie, "slctboard": slctboard,
    "bdinvalid": bdinvalid,
}
