"""Measuring sounds instead of trusting ears: levels, loudness, DC, edges,
loop seams, reading and writing WAV, and spectrogram pictures."""

import wave

import numpy as np

from synth import SR, db, filt


def write_wav(path, x):
    """16-bit PCM; x is (n,) mono or (2, n) stereo floats in -1..1.
    Rounding (not dither) keeps the file a pure function of the sources."""
    x = np.atleast_2d(np.asarray(x, dtype=float))
    pcm = np.clip(np.round(x.T * 32767.0), -32767, 32767).astype("<i2")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(x.shape[0])
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    """Returns (channels, n) floats."""
    with wave.open(str(path), "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError(f"{path}: expected 16-bit PCM")
        ch, rate = w.getnchannels(), w.getframerate()
        raw = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    if rate != SR:
        raise ValueError(f"{path}: rate {rate}")
    return raw.reshape(-1, ch).T.astype(float) / 32768.0


def loudness(x):
    """Gated loudness in LUFS after the K-weighting of ITU-R BS.1770
    (high shelf +4 dB from about 1.7 kHz, high-pass near 38 Hz), over 400 ms
    blocks with 100 ms hops; a sound shorter than a block is one block."""
    x = np.atleast_2d(np.asarray(x, dtype=float))
    k = filt(x, [("highshelf", 1681.0, 0.707, 4.0), ("hp", 38.0, 0.5)])
    n = k.shape[-1]
    blk = min(n, int(0.4 * SR))
    hop = max(1, int(0.1 * SR))
    starts = range(0, max(1, n - blk + 1), hop)
    ms = np.array([np.sum(np.mean(k[:, s:s + blk] ** 2, axis=1)) for s in starts])
    lk = -0.691 + 10 * np.log10(np.maximum(ms, 1e-20))
    keep = lk > -70.0
    if not keep.any():
        return -70.0
    rel = -0.691 + 10 * np.log10(np.mean(ms[keep])) - 10.0
    keep &= lk > rel
    return float(-0.691 + 10 * np.log10(np.mean(ms[keep])))


def stats(x):
    """Figures for the report: duration, peak, RMS, loudness, DC, edges."""
    x = np.atleast_2d(np.asarray(x, dtype=float))
    n = x.shape[-1]
    return {
        "seconds": n / SR,
        "channels": x.shape[0],
        "peak_db": db(np.max(np.abs(x))),
        "rms_db": db(np.sqrt(np.mean(x ** 2))),
        "lufs": loudness(x),
        "dc": float(np.max(np.abs(np.mean(x, axis=1)))),
        "first": float(np.max(np.abs(x[:, 0]))),
        "last": float(np.max(np.abs(x[:, -1]))),
    }


def seam(x):
    """How the end of a loop meets its start, compared with the rest.
    Returns the sample step across the seam, the typical (median) and the
    99.9th-percentile steps elsewhere, and the largest second difference
    around the seam against the 99.9th percentile of second differences:
    a click shows as a seam figure far above the body's."""
    x = np.atleast_2d(np.asarray(x, dtype=float))
    d1 = np.abs(np.diff(x, axis=1))
    wrap = np.concatenate([x[:, -32:], x[:, :32]], axis=1)
    d2w = np.abs(np.diff(wrap, 2, axis=1)).max()
    d2 = np.abs(np.diff(x, 2, axis=1))
    return {
        "step": float(np.max(np.abs(x[:, 0] - x[:, -1]))),
        "median_step": float(np.median(d1)),
        "p999_step": float(np.percentile(d1, 99.9)),
        "seam_d2": float(d2w),
        "p999_d2": float(np.percentile(d2, 99.9)),
    }


def spectrogram_png(path, x, width=900, height=300, fmax=16000.0):
    """A picture to look at: time across, frequency (log) up, dB as colour."""
    from PIL import Image

    x = np.atleast_2d(np.asarray(x, dtype=float)).mean(axis=0)
    nfft = 2048
    hop = max(64, (len(x) - nfft) // width) if len(x) > nfft else 64
    xs = np.pad(x, (0, nfft))
    frames = [xs[i:i + nfft] * np.hanning(nfft) for i in range(0, len(x), hop)]
    spec = np.abs(np.fft.rfft(np.array(frames), axis=1)) + 1e-9
    lev = 20 * np.log10(spec / (nfft / 4))
    freqs = np.fft.rfftfreq(nfft, 1 / SR)
    rows = np.geomspace(30.0, fmax, height)[::-1]
    img = np.array([np.interp(rows, freqs, fr) for fr in lev]).T
    v = np.clip((img + 100.0) / 100.0, 0.0, 1.0)
    rgb = np.stack([np.clip(3 * v - 1.2, 0, 1), np.clip(3 * v - 0.6, 0, 1) * v,
                    np.clip(1.5 * v, 0, 1) * (1 - v) + v * v], axis=-1)
    pic = Image.fromarray((rgb * 255).astype(np.uint8)).resize((width, height))
    pic.save(path)
