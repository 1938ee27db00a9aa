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


def seam(x, src=None, span=512):
    """How the end of a loop meets its start, compared with the rest.

    step: the sample step across the seam, beside the median and 99.9th
    percentile steps within the file. d2: the largest second difference
    within 32 samples either side of the seam, beside the 99.9th percentile
    elsewhere (a click shows as a spike there). Given the source, also the
    largest coding error within `span` samples of the seam against the
    99.9th percentile of the error in the body: an encoder that handles the
    file's ends badly shows there even when the music itself has an onset
    at the seam."""
    x = np.atleast_2d(np.asarray(x, dtype=float))
    d1 = np.abs(np.diff(x, axis=1))
    wrap = np.concatenate([x[:, -32:], x[:, :32]], axis=1)
    d2 = np.abs(np.diff(x, 2, axis=1))
    out = {
        "step": float(np.max(np.abs(x[:, 0] - x[:, -1]))),
        "median_step": float(np.median(d1)),
        "p999_step": float(np.percentile(d1, 99.9)),
        "seam_d2": float(np.abs(np.diff(wrap, 2, axis=1)).max()),
        "p999_d2": float(np.percentile(d2, 99.9)),
    }
    # Click test: high-passed energy in 64-sample frames either side of the
    # seam against the frames of the surrounding 0.37 s.
    half = min(8192, x.shape[-1] // 2) // 64 * 64
    w = np.concatenate([x[:, -half:], x[:, :half]], axis=1)
    hf = filt(w, [("hp", 2500.0, 0.7), ("hp", 2500.0, 0.7)])
    e = 10 * np.log10(np.mean(hf.reshape(x.shape[0], -1, 64) ** 2, axis=(0, 2)) + 1e-15)
    k = half // 64
    out["hf_seam_db"] = float(e[k - 1:k + 1].max())
    out["hf_local_median_db"] = float(np.median(e))
    out["hf_local_p95_db"] = float(np.percentile(e, 95))
    if src is not None:
        err = np.abs(x - np.atleast_2d(src))
        ends = np.concatenate([err[:, :span], err[:, -span:]], axis=1)
        srcw = np.concatenate([src[:, -32:], src[:, :32]], axis=1)
        out["src_seam_d2"] = float(np.abs(np.diff(srcw, 2, axis=1)).max())
        out["seam_err"] = float(ends.max())
        out["p999_err"] = float(np.percentile(err[:, span:-span], 99.9))
        out["max_err"] = float(err[:, span:-span].max())
    return out


def spectrogram_png(path, x, width=900, height=300, fmax=18000.0):
    """A picture to look at: a level strip (dBFS, -60 to 0) over a
    spectrogram (log frequency 30 Hz to fmax, grid at 100 Hz, 1 kHz, 10 kHz;
    80 dB of range under the loudest bin)."""
    from PIL import Image, ImageDraw

    x = np.atleast_2d(np.asarray(x, dtype=float)).mean(axis=0)
    n = len(x)
    nfft = 2048 if n > 4 * SR else (1024 if n > SR // 2 else 512)
    hop = max(16, n // width)
    xs = np.pad(x, (nfft // 2, nfft))
    win = np.hanning(nfft)
    frames = np.array([xs[i:i + nfft] * win for i in range(0, n, hop)])
    lev = 20 * np.log10(np.abs(np.fft.rfft(frames, axis=1)) / (nfft / 4) + 1e-9)
    freqs = np.fft.rfftfreq(nfft, 1 / SR)
    rows = np.geomspace(30.0, fmax, height)[::-1]
    img = np.array([np.interp(rows, freqs, fr) for fr in lev]).T
    v = np.clip((img - img.max() + 80.0) / 80.0, 0.0, 1.0)
    stops = np.array([[0, 0, 4], [40, 10, 90], [150, 30, 120], [230, 90, 40],
                      [250, 200, 60], [255, 255, 230]], dtype=float)
    pos = v * (len(stops) - 1)
    lo = np.floor(pos).astype(int).clip(0, len(stops) - 2)
    fr = (pos - lo)[..., None]
    rgb = stops[lo] * (1 - fr) + stops[lo + 1] * fr
    body = Image.fromarray(rgb.astype(np.uint8)).resize((width, height))
    strip_h = 60
    pic = Image.new("RGB", (width, height + strip_h), (20, 20, 24))
    pic.paste(body, (0, strip_h))
    d = ImageDraw.Draw(pic)
    for f in (100.0, 1000.0, 10000.0):
        y = strip_h + int(height * (1 - np.log(f / 30.0) / np.log(fmax / 30.0)))
        d.line([(0, y), (width, y)], fill=(90, 200, 90))
    cols = np.array_split(np.abs(x), width)
    for c, seg in enumerate(cols):
        if len(seg):
            pk = 20 * np.log10(seg.max() + 1e-9)
            rms = 10 * np.log10(np.mean(seg ** 2) + 1e-12)
            for val, colr in ((pk, (120, 160, 255)), (rms, (255, 255, 255))):
                h = int(np.clip((val + 60.0) / 60.0, 0, 1) * (strip_h - 2))
                d.line([(c, strip_h - 1), (c, strip_h - 1 - h)], fill=colr)
    pic.save(path)
