"""Signal building blocks for the game's sounds: oscillators, envelopes,
filters, reverb and helpers. Everything is NumPy arrays of float64 at SR.

Two flavours of processing exist side by side: "linear" for one-shot effects
(tails run past the end and are kept) and "circular" for the looping tunes
(tails wrap round to the start, so the last sample flows into the first).
"""

import numpy as np

SR = 44100
TAU = 2.0 * np.pi


def rng(seed):
    """A generator whose stream depends on the seed alone."""
    return np.random.Generator(np.random.PCG64(seed))


def n_of(seconds):
    return int(round(seconds * SR))


def midi_hz(note):
    return 440.0 * 2.0 ** ((np.asarray(note, dtype=float) - 69.0) / 12.0)


_NAMES = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}


def note(name):
    """'a4', 'c#5', 'bb3' -> MIDI number."""
    s = name.strip().lower()
    pc = _NAMES[s[0]]
    i = 1
    while i < len(s) and s[i] in "#b":
        pc += 1 if s[i] == "#" else -1
        i += 1
    return pc + 12 * (int(s[i:]) + 1)


def db(x):
    return 20.0 * np.log10(max(float(x), 1e-12))


def undb(d):
    return 10.0 ** (d / 20.0)


# ---------------------------------------------------------------- envelopes

def env(n, points, curve=None):
    """Piecewise envelope through (seconds, value) points, held after the last.
    curve 'exp' interpolates in the log domain (natural for amplitudes and
    frequencies); values must then be positive."""
    t = np.arange(n) / SR
    ts = np.array([p[0] for p in points], dtype=float)
    vs = np.array([p[1] for p in points], dtype=float)
    if curve == "exp":
        return np.exp(np.interp(t, ts, np.log(vs)))
    return np.interp(t, ts, vs)


def adsr(n, a, d, s, r, hold):
    """Attack, decay to sustain level, hold until `hold` seconds, release.
    Segments are shaped (quadratic attack, exponential-ish decays) so notes
    speak softly instead of snapping on."""
    t = np.arange(n) / SR
    out = np.empty(n)
    a = max(a, 1e-4)
    att = t < a
    out[att] = np.sin(0.5 * np.pi * t[att] / a) ** 2
    dec = ~att
    out[dec] = s + (1.0 - s) * np.exp(-(t[dec] - a) / max(d, 1e-4))
    rel = t >= hold
    if rel.any():
        at_hold = s + (1.0 - s) * np.exp(-(max(hold - a, 0.0)) / max(d, 1e-4))
        if hold < a:
            at_hold = np.sin(0.5 * np.pi * hold / a) ** 2
        out[rel] = at_hold * np.exp(-(t[rel] - hold) / max(r, 1e-4))
    return out


def perc(n, attack, tau):
    """Percussive envelope: short rise then exponential fall."""
    t = np.arange(n) / SR
    rise = np.clip(t / max(attack, 1e-5), 0.0, 1.0)
    return np.sin(0.5 * np.pi * rise) ** 2 * np.exp(-np.maximum(t - attack, 0.0) / tau)


def fade_edges(x, fade_in=0.002, fade_out=0.008):
    """Raised-cosine ramps so a one-shot starts and stops on silence."""
    x = np.array(x, dtype=float, copy=True)
    ni, no = n_of(fade_in), n_of(fade_out)
    if ni > 0:
        x[..., :ni] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(ni) / ni)
        x[..., 0] = 0.0
    if no > 0:
        x[..., -no:] *= 0.5 + 0.5 * np.cos(np.pi * (np.arange(no) + 1) / no)
    return x


# -------------------------------------------------------------- oscillators

def phase(freq, n, phase0=0.0):
    """Running phase in cycles for a (possibly varying) frequency."""
    f = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    ph = np.empty(n)
    ph[0] = 0.0
    np.cumsum(f[:-1] / SR, out=ph[1:])
    return ph + phase0


def sine(freq, n, phase0=0.0):
    return np.sin(TAU * phase(freq, n, phase0))


def _blep(t, dt):
    """Polynomial band-limited step correction (polyBLEP)."""
    out = np.zeros_like(t)
    lo = t < dt
    x = t[lo] / dt[lo]
    out[lo] = x + x - x * x - 1.0
    hi = t > 1.0 - dt
    x = (t[hi] - 1.0) / dt[hi]
    out[hi] = x * x + x + x + 1.0
    return out


def saw(freq, n, phase0=0.0):
    ph = phase(freq, n, phase0)
    dt = np.broadcast_to(np.asarray(freq, dtype=float) / SR, (n,)).copy()
    t = ph % 1.0
    return 2.0 * t - 1.0 - _blep(t, dt)


def pulse(freq, n, width=0.5, phase0=0.0):
    ph = phase(freq, n, phase0)
    dt = np.broadcast_to(np.asarray(freq, dtype=float) / SR, (n,)).copy()
    w = np.broadcast_to(np.asarray(width, dtype=float), (n,))
    t = ph % 1.0
    t2 = (t + 1.0 - w) % 1.0
    y = np.where(t < w, 1.0, -1.0)
    y = y + _blep(t, dt) - _blep(t2, dt)
    return y - (2.0 * w - 1.0)


def triangle(freq, n, phase0=0.0):
    t = phase(freq, n, phase0 + 0.25) % 1.0
    return 4.0 * np.abs(t - 0.5) - 1.0


def harmonic(freq, n, cutoff, kind="saw", resonance=0.0, max_h=80, phase0=0.0):
    """Additive tone whose harmonics pass through a (time-varying) 24 dB/oct
    low-pass with an optional resonant bump at the cutoff. Exactly
    band-limited, and a filter sweep costs no per-sample loop."""
    f = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    fc = np.broadcast_to(np.asarray(cutoff, dtype=float), (n,))
    ph = TAU * phase(f, n, phase0)
    out = np.zeros(n)
    fmin = float(f.min())
    top = min(max_h, int(0.45 * SR / max(float(f.max()), 1.0)))
    for k in range(1, top + 1):
        if kind == "square" and k % 2 == 0:
            continue
        if k * fmin > 8.0 * float(fc.max()):
            break
        r = k * f / fc
        g = 1.0 / np.sqrt(1.0 + r ** 8)
        if resonance:
            g = g + resonance * np.exp(-((r - 1.0) / 0.18) ** 2)
        g = g * np.clip((0.47 * SR - k * f) / (0.02 * SR), 0.0, 1.0)
        out += (g / k) * np.sin(k * ph)
    return out


def fm(freq, n, ratio, index, phase0=0.0, feedback=0.0):
    """Two-operator phase modulation; `index` may vary in time."""
    fmod = np.asarray(freq, dtype=float) * ratio
    mod = np.sin(TAU * phase(fmod, n))
    if feedback:
        mod = np.sin(TAU * phase(fmod, n) + feedback * mod)
    return np.sin(TAU * phase(freq, n, phase0) + np.asarray(index) * mod)


def noise(n, seed):
    return rng(seed).uniform(-1.0, 1.0, n)


# ------------------------------------------------------------------ filters

def _biquad_coeffs(kind, f0, q, gain_db=0.0):
    """RBJ cookbook biquads."""
    w = TAU * f0 / SR
    cw, sw = np.cos(w), np.sin(w)
    alpha = sw / (2.0 * q)
    A = 10.0 ** (gain_db / 40.0)
    if kind == "lp":
        b = [(1 - cw) / 2, 1 - cw, (1 - cw) / 2]
        a = [1 + alpha, -2 * cw, 1 - alpha]
    elif kind == "hp":
        b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
        a = [1 + alpha, -2 * cw, 1 - alpha]
    elif kind == "bp":
        b = [alpha, 0.0, -alpha]
        a = [1 + alpha, -2 * cw, 1 - alpha]
    elif kind == "peak":
        b = [1 + alpha * A, -2 * cw, 1 - alpha * A]
        a = [1 + alpha / A, -2 * cw, 1 - alpha / A]
    elif kind == "highshelf":
        sa = 2 * np.sqrt(A) * alpha
        b = [A * ((A + 1) + (A - 1) * cw + sa), -2 * A * ((A - 1) + (A + 1) * cw),
             A * ((A + 1) + (A - 1) * cw - sa)]
        a = [(A + 1) - (A - 1) * cw + sa, 2 * ((A - 1) - (A + 1) * cw),
             (A + 1) - (A - 1) * cw - sa]
    elif kind == "lowshelf":
        sa = 2 * np.sqrt(A) * alpha
        b = [A * ((A + 1) - (A - 1) * cw + sa), 2 * A * ((A - 1) - (A + 1) * cw),
             A * ((A + 1) - (A - 1) * cw - sa)]
        a = [(A + 1) + (A - 1) * cw + sa, -2 * ((A - 1) + (A + 1) * cw),
             (A + 1) + (A - 1) * cw - sa]
    else:
        raise ValueError(kind)
    return np.array(b) / a[0], np.array(a) / a[0]


def response(stages, nfft):
    """Complex frequency response of a chain of biquads on an rfft grid."""
    z = np.exp(-1j * TAU * np.arange(nfft // 2 + 1) / nfft)
    h = np.ones(nfft // 2 + 1, dtype=complex)
    for kind, f0, q, *g in stages:
        b, a = _biquad_coeffs(kind, f0, q, *(g or [0.0]))
        h *= (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)
    return h


def filt(x, stages, circular=False):
    """Apply biquad stages, e.g. [('lp', 2000, 0.7), ('hp', 80, 0.7)],
    through the FFT. Linear mode pads so the ring-out is not folded back;
    circular mode wraps it round (what a looping tune wants)."""
    x = np.asarray(x, dtype=float)
    n = x.shape[-1]
    nfft = n if circular else int(2 ** np.ceil(np.log2(n + SR // 2)))
    h = response(stages, nfft)
    y = np.fft.irfft(np.fft.rfft(x, nfft) * h, nfft)
    return y[..., :n]


def svf(x, cutoff, q=0.7, mode="lp"):
    """Time-varying state-variable filter (TPT form), a per-sample loop.
    Used where a sweeping filter over noise is the sound itself."""
    n = len(x)
    fc = np.broadcast_to(np.asarray(cutoff, dtype=float), (n,))
    g = np.tan(np.pi * np.clip(fc, 10.0, 0.45 * SR) / SR).tolist()
    k = 1.0 / q
    xs = np.asarray(x, dtype=float).tolist()
    out = [0.0] * n
    ic1 = ic2 = 0.0
    want = {"lp": 0, "bp": 1, "hp": 2}[mode]
    for i in range(n):
        gi = g[i]
        a1 = 1.0 / (1.0 + gi * (gi + k))
        v3 = xs[i] - ic2
        v1 = a1 * ic1 + gi * a1 * v3
        v2 = ic2 + gi * v1
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if want == 0:
            out[i] = v2
        elif want == 1:
            out[i] = v1
        else:
            out[i] = xs[i] - k * v1 - v2
    return np.array(out)


# ------------------------------------------------------------ space, mixing

def make_ir(seconds, t60, seed, predelay=0.012, tone=6000.0, stereo=False,
            early=6):
    """Synthetic room: a few early reflections and a dense noise tail whose
    high frequencies die faster than its lows."""
    n = n_of(seconds)
    chans = []
    for c in range(2 if stereo else 1):
        r = rng(seed + 101 * c)
        t = np.arange(n) / SR
        tail = r.standard_normal(n) * np.exp(-6.91 * t / t60)
        dark = r.standard_normal(n) * np.exp(-6.91 * t / (t60 * 1.6))
        tail = filt(tail, [("lp", tone, 0.6)]) + 0.7 * filt(dark, [("lp", tone / 5, 0.6)])
        rise = np.clip((t - predelay) / 0.02, 0.0, 1.0)
        ir = tail * rise
        for e in range(early):
            pos = n_of(predelay * (0.4 + 0.25 * e + 0.15 * r.random()))
            ir[pos] += (0.8 - 0.1 * e) * (1 if r.random() > 0.5 else -1) * 0.6
        ir[0] = 0.0
        ir /= np.sqrt(np.sum(ir ** 2))
        chans.append(ir)
    return np.array(chans) if stereo else chans[0]


def convolve(x, ir, circular=False):
    """Convolution through the FFT. Linear output is len(x)+len(ir)-1 long;
    circular output keeps len(x) and wraps the tail to the start."""
    x = np.asarray(x, dtype=float)
    n = x.shape[-1]
    if circular:
        if ir.shape[-1] > n:
            raise ValueError("impulse response longer than the loop")
        return np.fft.irfft(np.fft.rfft(x, n) * np.fft.rfft(ir, n), n)
    m = n + ir.shape[-1] - 1
    nfft = int(2 ** np.ceil(np.log2(m)))
    return np.fft.irfft(np.fft.rfft(x, nfft) * np.fft.rfft(ir, nfft), nfft)[..., :m]


def pingpong(x, delay, first, feedback, tone, spread=1.0):
    """Circular stereo echo: taps alternate left and right, each a `delay`
    of samples after the last, `feedback` quieter and darker (low-pass at
    `tone`). Computed in the frequency domain over the loop, so the echoes
    of the last bars land on the first ones exactly as they will when the
    tune loops."""
    x = np.asarray(x, dtype=float)
    n = x.shape[-1]
    X = np.fft.rfft(x, n)
    z = np.exp(-1j * TAU * np.arange(n // 2 + 1) * delay / n)
    h = response([("lp", tone, 0.6), ("hp", 250.0, 0.6)], n)
    a = feedback * h * z
    base = first * h * z / (1.0 - a * a)
    left = np.fft.irfft(X * base, n)
    right = np.fft.irfft(X * base * a, n)
    mid = 0.5 * (left + right)
    return np.array([mid + spread * (left - mid), mid + spread * (right - mid)])


def place(buf, sig, start, circular=False):
    """Add sig into buf at sample `start`; circular wraps past the end."""
    n = buf.shape[-1]
    m = sig.shape[-1]
    if circular:
        start %= n
        pos = 0
        while pos < m:
            s = (start + pos) % n
            k = min(n - s, m - pos)
            buf[..., s:s + k] += sig[..., pos:pos + k]
            pos += k
        return buf
    end = min(n, start + m)
    if end > start:
        buf[..., start:end] += sig[..., :end - start]
    return buf


def pan(sig, p):
    """Constant-power pan, p from -1 (left) to +1 (right)."""
    a = (p + 1.0) * np.pi / 4.0
    return np.array([np.cos(a) * sig, np.sin(a) * sig])


def pad_to(x, n):
    out = np.zeros(x.shape[:-1] + (n,))
    m = min(n, x.shape[-1])
    out[..., :m] = x[..., :m]
    return out


def limit(x, ceiling, release=0.08, look=0.0015):
    """Look-ahead peak limiter for one-shots: the gain falls just before a
    peak that would pass the ceiling and recovers over `release` seconds.
    Offline, so the look-ahead needs no delay."""
    from numpy.lib.stride_tricks import sliding_window_view

    x = np.asarray(x, dtype=float)
    w = max(2, n_of(look))
    need = np.minimum(1.0, ceiling / np.maximum(np.abs(x), 1e-12))
    padded = np.pad(need, (w, w), constant_values=1.0)
    g = sliding_window_view(padded, 2 * w + 1).min(axis=1).tolist()
    c = 1.0 / max(1.0, release * SR)
    prev = 1.0
    for i, gi in enumerate(g):
        prev = min(gi, prev + (1.0 - prev) * c)
        g[i] = prev
    g = np.array(g)
    kernel = np.ones(w) / w
    g = np.convolve(np.pad(g, (w // 2, w - 1 - w // 2), mode="edge"), kernel, mode="valid")
    return x * g


def fade_tail(x, seconds=0.008):
    """Bring the last few ms down to zero so a note never ends on a step."""
    x = np.array(x, dtype=float, copy=True)
    m = min(n_of(seconds), x.shape[-1])
    if m > 0:
        x[..., -m:] *= 0.5 + 0.5 * np.cos(np.pi * (np.arange(m) + 1) / m)
    return x


def softclip(x, drive=1.0):
    """Stateless tanh saturation, normalised so small signals pass unchanged."""
    return np.tanh(drive * x) / drive
