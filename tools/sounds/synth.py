#!/usr/bin/env python3
"""Synthesises every music track and sound effect of Six Rooms.

Usage: synth.py <resources/Sounds directory>

Everything is built from sine partials, a seeded noise source and a few filters, in plain Python
(standard library only). sox does the room reverb and the Ogg Vorbis encoding.

Music tracks are a whole number of bars long at a tempo where one beat is a whole number of samples,
so the loop is sample-exact. Every note starts from silence and whatever still rings at the loop
point is damped to silence right there, so the dry mix is zero at both ends. The reverb is made
circular: the loop is reverberated twice in a row and the second copy is kept, which already
carries the room tail of the first, so the loop sounds the same the second time round as the
hundredth and the seam stays continuous.
"""
import array
import math
import os
import random
import subprocess
import sys
import tempfile

SR = 44100
TAU = 2.0 * math.pi
VORBIS_QUALITY = "3"
SEAM_DAMP = 0.3  # seconds over which music still sounding at the loop point is damped

# ---------------------------------------------------------------------------------------------
# Pitches and chords

NOTE_PC = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """'C#5' -> MIDI note number (C4 = 60)."""
    pc = NOTE_PC[name[0]]
    i = 1
    while name[i] in "#b":
        pc += 1 if name[i] == "#" else -1
        i += 1
    return 12 * (int(name[i:]) + 1) + pc


def hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


CHORD_SHAPES = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
    "maj7": (0, 4, 7, 11), "sus4": (0, 5, 7), "dim": (0, 3, 6),
}


def chord(name):
    """'Am' -> (root pitch class, intervals)."""
    root = NOTE_PC[name[0]]
    rest = name[1:]
    if rest[:1] in ("#", "b"):
        root += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return root % 12, CHORD_SHAPES[rest]


def voicing(name, low, count):
    """The chord's tones stacked upwards from the first one at or above MIDI note `low`."""
    root, shape = chord(name)
    pcs = [(root + s) % 12 for s in shape]
    out = []
    m = low
    while len(out) < count:
        if m % 12 in pcs:
            out.append(m)
        m += 1
    return out


def root_note(name, low):
    root, _ = chord(name)
    m = low
    while m % 12 != root:
        m += 1
    return m


def minor_tilt(m):
    """Shades a C major line towards C minor: E and A are flattened, and G#, the lower neighbour of
    A, becomes G so it still leans on the flattened A. B stays natural as the leading note."""
    pc = m % 12
    if pc in (4, 9, 8):
        return m - 1
    return m


def parse_line(text, units_per_bar):
    """'A5:3 C6:1 F6:2 | ...' -> [(start unit, length in units, MIDI note)]. 'r' is a rest; every bar
    must add up to units_per_bar."""
    notes = []
    pos = 0
    for b, bar in enumerate(text.split("|")):
        start = pos
        for tok in bar.split():
            name, length = tok.split(":")
            length = float(length)
            if name != "r":
                notes.append((pos, length, note(name)))
            pos += length
        if abs(pos - start - units_per_bar) > 1e-9:
            raise ValueError("bar %d of a line has %g units" % (b + 1, pos - start))
    return notes


# ---------------------------------------------------------------------------------------------
# Sample helpers

def ramp_in(x, seconds):
    n = min(len(x), max(1, int(seconds * SR)))
    for i in range(n):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * i / n)
    return x


def ramp_out(x, seconds):
    n = min(len(x), max(1, int(seconds * SR)))
    total = len(x)
    for i in range(n):
        x[total - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / n)
    return x


def cut(x, seconds, release=0.03):
    """Shortens a note to `seconds`, closing it with a smooth release."""
    n = int((seconds + release) * SR)
    y = list(x[:n])
    return ramp_out(y, release)


def add_into(dst, src, at, gain=1.0):
    end = at + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, v in enumerate(src):
        dst[at + i] += v * gain
    return dst


def samples_in(seconds):
    return int(round(seconds * SR))


def silence(seconds):
    return [0.0] * samples_in(seconds)


class Noise:
    """Seeded white noise, the same every run."""

    def __init__(self, seed):
        self.rng = random.Random(seed)

    def take(self, n):
        u = self.rng.uniform
        return [u(-1.0, 1.0) for _ in range(n)]


def biquad(x, kind, freq, q):
    """RBJ biquad: 'lp', 'hp' or 'bp' (0 dB peak)."""
    w0 = TAU * freq / SR
    c = math.cos(w0)
    alpha = math.sin(w0) / (2.0 * q)
    if kind == "lp":
        b0, b1, b2 = (1 - c) / 2, 1 - c, (1 - c) / 2
    elif kind == "hp":
        b0, b1, b2 = (1 + c) / 2, -(1 + c), (1 + c) / 2
    else:
        b0, b1, b2 = alpha, 0.0, -alpha
    a0, a1, a2 = 1 + alpha, -2 * c, 1 - alpha
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    y = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x):
        o = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, o
        y[i] = o
    return y


def svf_lowpass(x, cutoff, q=0.7):
    """State-variable low-pass whose cutoff (Hz) is a function of time in seconds."""
    low = band = 0.0
    damp = 1.0 / q
    y = [0.0] * len(x)
    f1 = 0.0
    for i, v in enumerate(x):
        if i % 16 == 0:
            f1 = 2.0 * math.sin(math.pi * min(cutoff(i / SR), 6000.0) / SR)
        low += f1 * band
        high = v - low - damp * band
        band += f1 * high
        y[i] = low
    return y


def resonator(x, freq, tau):
    """A decaying two-pole resonance at `freq`, ringing for about `tau` seconds."""
    r = math.exp(-1.0 / (tau * SR))
    a1 = -2.0 * r * math.cos(TAU * freq / SR)
    a2 = r * r
    g = (1.0 - r)
    y = [0.0] * len(x)
    y1 = y2 = 0.0
    for i, v in enumerate(x):
        o = g * v - a1 * y1 - a2 * y2
        y2, y1 = y1, o
        y[i] = o
    return y


def dc_block(x, corner=12.0):
    """A gentle high-pass that removes any offset without touching the lowest notes."""
    r = math.exp(-TAU * corner / SR)
    y = [0.0] * len(x)
    prev_x = prev_y = 0.0
    for i, v in enumerate(x):
        prev_y = v - prev_x + r * prev_y
        prev_x = v
        y[i] = prev_y
    return y


def decay_env(n, tau, attack=0.002):
    d = math.exp(-1.0 / (tau * SR))
    e = 1.0
    env = [0.0] * n
    for i in range(n):
        env[i] = e
        e *= d
    return ramp_in(env, attack)


# ---------------------------------------------------------------------------------------------
# Instruments. Each returns a mono list of samples starting at phase zero and ending in silence.

def struck(freq, partials, max_len=4.0, attack=0.002):
    """A struck or plucked tone: (ratio, amplitude, decay seconds) partials, each dying away."""
    parts = [(r, a, t) for r, a, t in partials if freq * r < 16000.0]
    longest = max(t for _, _, t in parts)
    n = int(min(max_len, longest * 6.9) * SR)
    out = [0.0] * n
    sin = math.sin
    for r, a, t in parts:
        w = TAU * freq * r / SR
        d = math.exp(-1.0 / (t * SR))
        m = min(n, int(t * 6.9 * SR) + 1)
        e = a
        for i in range(m):
            out[i] += e * sin(w * i)
            e *= d
    ramp_in(out, attack)
    return ramp_out(out, 0.03)


_cache = {}


def cached(kind, m, make):
    key = (kind, m)
    if key not in _cache:
        _cache[key] = make(hz(m))
    return _cache[key]


def music_box(m):
    def make(f):
        t = 1.1 * (523.25 / f) ** 0.5
        return struck(f, [(1, 1.0, t), (2, 0.22, t * 0.45), (3, 0.08, t * 0.25),
                          (5.93, 0.05, 0.05), (8.1, 0.025, 0.02)], attack=0.0015)
    return cached("music_box", m, make)


def celesta(m):
    def make(f):
        t = 0.9 * (261.6 / f) ** 0.4
        return struck(f, [(1, 1.0, t), (2, 0.30, t * 0.4), (4, 0.06, t * 0.15)], attack=0.003)
    return cached("celesta", m, make)


def marimba(m):
    def make(f):
        t = 0.55 * (392.0 / f) ** 0.6
        return struck(f, [(1, 1.0, t), (4.0, 0.28, t * 0.18), (9.9, 0.06, t * 0.06)],
                      attack=0.0025)
    return cached("marimba", m, make)


def pizz(m):
    def make(f):
        return struck(f, [(n, 1.0 / n ** 1.3, 0.32 / n ** 0.6) for n in range(1, 7)], attack=0.004)
    return cached("pizz", m, make)


def pluck(m):
    def make(f):
        return struck(f, [(n, 1.0 / n, 0.22 / n ** 0.7) for n in range(1, 7)], attack=0.003)
    return cached("pluck", m, make)


def bell(m):
    def make(f):
        return struck(f, [(1, 1.0, 1.2), (2.0, 0.5, 0.7), (2.76, 0.35, 0.45), (5.4, 0.18, 0.2),
                          (8.93, 0.08, 0.1)], attack=0.001)
    return cached("bell", m, make)


def glock(m):
    def make(f):
        return struck(f, [(1, 1.0, 0.8), (2.76, 0.3, 0.25), (5.4, 0.12, 0.08)], attack=0.001)
    return cached("glock", m, make)


def wood_tick(freq):
    return struck(freq, [(1, 1.0, 0.022), (2.71, 0.45, 0.011), (4.9, 0.15, 0.006)],
                  max_len=0.2, attack=0.0008)


def epiano(m):
    """A soft electric piano: a sine whose brightness (phase modulation) fades faster than it does."""
    def make(f):
        t = 1.6 * (261.6 / f) ** 0.5
        n = int(t * 5.0 * SR)
        w = TAU * f / SR
        d = math.exp(-1.0 / (t * SR))
        di = math.exp(-1.0 / (0.25 * SR))
        out = [0.0] * n
        e, idx = 1.0, 1.2
        sin = math.sin
        for i in range(n):
            p = w * i
            out[i] = e * sin(p + idx * sin(p))
            e *= d
            idx *= di
        ramp_in(out, 0.003)
        return ramp_out(out, 0.05)
    return cached("epiano", m, make)


def sustained(freq, seconds, harmonics, attack, release, detune=0.0, vibrato=0.0,
              vib_rate=5.0, vib_delay=0.3, tremolo=0.0):
    """A held tone: harmonics (number, amplitude) under a raised-cosine attack and release."""
    n_hold = int(seconds * SR)
    n = n_hold + int(release * SR)
    na = max(1, int(attack * SR))
    nr = max(1, n - n_hold)
    f = freq * 2.0 ** (detune / 1200.0)
    w = TAU * f / SR
    wv = TAU * vib_rate / SR
    nd = int(vib_delay * SR)
    out = [0.0] * n
    sin, cos, pi = math.sin, math.cos, math.pi
    hs = [(h, a) for h, a in harmonics if f * h < 16000.0]
    ph = 0.0
    for i in range(n):
        if i < na:
            env = 0.5 - 0.5 * cos(pi * i / na)
        else:
            env = 1.0
        if i >= n_hold:
            env *= 0.5 + 0.5 * cos(pi * (i - n_hold) / nr)
        if vibrato and i > nd:
            depth = vibrato * min(1.0, (i - nd) / (0.3 * SR))
            ph += w * (1.0 + depth * sin(wv * i))
        else:
            ph += w
        s = 0.0
        for h, a in hs:
            s += a * sin(h * ph)
        if tremolo:
            s *= 1.0 - tremolo * (0.5 - 0.5 * cos(wv * i))
        out[i] = env * s
    return out


def pad_voices(m, seconds):
    """Two slightly detuned soft voices of one pad note, to spread left and right."""
    f = hz(m)
    harm = [(1, 1.0), (2, 0.18), (3, 0.05)]
    return (sustained(f, seconds, harm, 0.45, 0.9, detune=-4.0, tremolo=0.15, vib_rate=0.7),
            sustained(f, seconds, harm, 0.45, 0.9, detune=+4.0, tremolo=0.15, vib_rate=0.9))


def flute(m, seconds):
    return sustained(hz(m), seconds, [(1, 1.0), (2, 0.16), (3, 0.06), (4, 0.02)], 0.06, 0.22,
                     vibrato=0.004, vib_rate=5.2, vib_delay=0.25)


def soft_bass(m, seconds):
    return sustained(hz(m), seconds, [(1, 1.0), (2, 0.25), (3, 0.06)], 0.03, 0.35)


_shakers = {}


def shaker(variant):
    if variant not in _shakers:
        noise = Noise(100 + variant).take(int(0.09 * SR))
        x = biquad(biquad(noise, "hp", 5000.0, 0.7), "hp", 5000.0, 0.7)
        env = decay_env(len(x), 0.018 if variant == 0 else 0.028, attack=0.004)
        _shakers[variant] = ramp_out([a * b for a, b in zip(x, env)], 0.01)
    return _shakers[variant]


# ---------------------------------------------------------------------------------------------
# Music

class Loop:
    """A stereo circular buffer a whole number of bars long."""

    def __init__(self, bpm, beats_per_bar, bars):
        spb = SR * 60.0 / bpm
        if abs(spb - round(spb)) > 1e-9 or int(round(spb)) % 2:
            raise ValueError("a beat at %g bpm is not a whole number of eighth-note samples" % bpm)
        self.spb = int(round(spb))
        self.beats_per_bar = beats_per_bar
        self.bars = bars
        self.n = self.spb * beats_per_bar * bars
        self.left = [0.0] * self.n
        self.right = [0.0] * self.n

    def beat_seconds(self):
        return self.spb / SR

    def add(self, beat, samples, gain=1.0, pan=0.0):
        """Adds a mono sound at a beat (quarter notes from the start); pan is -1 (left) to 1.

        Every sound starts from silence, and one still ringing at the end of the loop is damped to
        silence right at the seam, so the dry mix is zero on both sides of the loop point."""
        angle = (pan + 1.0) * math.pi / 4.0
        gl, gr = gain * math.cos(angle), gain * math.sin(angle)
        n = self.n
        i = int(round(beat * self.spb)) % n
        room = n - i
        if len(samples) > room:
            samples = ramp_out(list(samples[:room]), min(room / SR, SEAM_DAMP))
        left, right = self.left, self.right
        for v in samples:
            left[i] += v * gl
            right[i] += v * gr
            i += 1

    def add_pad(self, beat, m, beats, gain, width=0.6):
        a, b = pad_voices(m, beats * self.beat_seconds())
        self.add(beat, a, gain, -width)
        self.add(beat, b, gain, width)


def run_sox(args):
    subprocess.run(["sox", "-R", "-D"] + args, check=True)


def scale_to_peak(channels, peak):
    """Scales so the loudest sample is `peak`: sox clips floating-point input beyond full scale, so
    nothing is handed to it hotter than this."""
    top = max(max(abs(v) for v in ch) for ch in channels)
    g = peak / top
    return [[v * g for v in ch] for ch in channels]


def raw_args(channels):
    return ["-t", "f32", "-r", str(SR), "-c", str(channels)]


def write_raw(path, channels_data):
    n = len(channels_data[0])
    c = len(channels_data)
    buf = array.array("f", bytes(4 * n * c))
    for k, ch in enumerate(channels_data):
        buf[k::c] = array.array("f", ch)
    with open(path, "wb") as fh:
        fh.write(buf.tobytes())


def read_raw(path, channels):
    buf = array.array("f")
    with open(path, "rb") as fh:
        buf.frombytes(fh.read())
    return [list(buf[k::channels]) for k in range(channels)]


def db(x):
    return 20.0 * math.log10(max(x, 1e-12))


def finish_loop(loop, out_path, tmp, reverb, rms_db=-14.0, ceiling_db=-2.0):
    """Circular reverb, DC removal, level to the target RMS with a soft ceiling, then Vorbis."""
    n = loop.n
    dry = os.path.join(tmp, "dry.raw")
    wet = os.path.join(tmp, "wet.raw")
    left, right = scale_to_peak([loop.left, loop.right], 0.3)
    write_raw(dry, [left * 2, right * 2])
    run_sox(raw_args(2) + [dry] + raw_args(2) + [wet] + ["reverb"] + reverb.split()
            + ["trim", "%ds" % n, "%ds" % n])
    left, right = read_raw(wet, 2)
    assert len(left) == n, "reverb pass returned %d samples, expected %d" % (len(left), n)
    # The mean over a whole loop is its DC; taking it away keeps the seam continuous.
    for ch in (left, right):
        mean = sum(ch) / n
        for i in range(n):
            ch[i] -= mean
    rms = math.sqrt((sum(v * v for v in left) + sum(v * v for v in right)) / (2 * n))
    g = 10 ** (rms_db / 20.0) / rms
    ceiling = 10 ** (ceiling_db / 20.0)
    knee = ceiling * 0.7
    span = ceiling - knee
    for ch in (left, right):
        for i in range(n):
            v = ch[i] * g
            a = abs(v)
            if a > knee:  # a gentle, memoryless ceiling: only the odd loud transient touches it
                a = knee + span * math.tanh((a - knee) / span)
                v = a if v > 0 else -a
            ch[i] = v
    final = os.path.join(tmp, "final.raw")
    write_raw(final, [left, right])
    run_sox(raw_args(2) + [final] + ["-C", VORBIS_QUALITY, out_path])
    step = max(abs(left[i] - left[i - 1]) for i in range(1, n))
    seam = max(abs(left[0] - left[-1]), abs(right[0] - right[-1]))
    print("  %-10s %6.2f s  first %+.4f last %+.4f  seam step %.4f (largest step inside %.4f)"
          % (os.path.basename(out_path), n / SR, left[0], left[-1], seam, step))


def title_track():
    """Title: a music-box waltz in F over celesta and soft pads. 3/4, 105 bpm, 16 bars."""
    loop = Loop(105, 3, 16)
    chords = "F Am Bb F Gm C F C Dm Am Bb F Gm C F C7".split()
    melody = parse_line(
        "A5:3 C6:1 F6:2 | E6:2 C6:2 A5:2 | D6:3 C6:1 Bb5:2 | A5:2 F5:2 C5:2 |"
        "Bb5:3 D6:1 G6:2 | F6:2 E6:2 C6:2 | A5:2 C6:2 F6:2 | E6:4 G5:2 |"
        "F6:3 E6:1 D6:2 | C6:3 Bb5:1 A5:2 | Bb5:2 D6:2 F6:2 | A6:4 G6:1 F6:1 |"
        "G6:2 D6:2 Bb5:2 | C6:2 E6:2 G6:2 | F6:3 C6:1 A5:2 | G5:2 Bb5:2 E6:2", 6)
    for start, length, m in melody:
        loop.add(start / 2.0, music_box(m), 0.42, 0.15)
        if start % 6 == 0:  # a faint octave shimmer on each downbeat
            loop.add(start / 2.0, music_box(m + 12), 0.07, 0.35)
    for bar, name in enumerate(chords):
        beat = bar * 3
        loop.add(beat, celesta(root_note(name, 41)), 0.40, -0.1)
        tones = voicing(name, 57, 3)
        for k in (1, 2):
            for t in tones[1:]:
                loop.add(beat + k, celesta(t), 0.11, -0.3)
        for t in voicing(name, 53, 3):
            loop.add_pad(beat, t, 3, 0.035)
    return loop


def manga_track():
    """Story pages: a slow, warm tune in D on a soft flute over electric piano. 4/4, 70 bpm, 8 bars."""
    loop = Loop(70, 4, 8)
    chords = "Dmaj7 Bm7 Gmaj7 A Dmaj7 F#m7 Gmaj7 Asus4".split()
    melody = parse_line(
        "F#5:3 E5:1 D5:2 A4:2 | B4:4 C#5:2 D5:2 | E5:3 D5:1 B4:2 D5:2 | C#5:6 r:2 |"
        "F#5:3 A5:1 F#5:2 E5:2 | C#5:4 E5:2 A5:2 | B5:3 A5:1 F#5:2 D5:2 | E5:4 r:4", 8)
    beat_s = loop.beat_seconds()
    for start, length, m in melody:
        loop.add(start / 2.0, flute(m, length / 2.0 * beat_s * 0.92), 0.26, 0.05)
    pattern = (0, 1, 2, 3, 2, 1, 2, 1)
    for bar, name in enumerate(chords):
        beat = bar * 4
        tones = voicing(name, 50, 4)
        if name == "Asus4":  # the suspension resolves half way through the bar
            tones = voicing("Asus4", 50, 4)
        for k, idx in enumerate(pattern):
            t = tones[idx]
            if name == "Asus4" and k >= 4:
                t = voicing("A", 50, 4)[idx]
            loop.add(beat + k / 2.0, epiano(t), 0.13 if k % 2 == 0 else 0.09, -0.35 + 0.1 * idx)
        loop.add(beat, soft_bass(root_note(name, 38), 3.7 * beat_s), 0.30, 0.0)
        for t in voicing(name, 57, 3):
            loop.add_pad(beat, t, 4, 0.03)
    return loop


GAME_CHORDS = "C Am F G C Am Dm G F C F C Dm Am F G7".split()
GAME_MELODY = (
    "G4:1 C5:1 E5:1 G5:1 F#5:1 G5:1 r:2 | A5:1 G5:1 E5:1 C5:1 D5:2 E5:2 |"
    "F5:1 A5:1 C6:1 A5:1 G#5:1 A5:1 r:2 | G5:2 F5:1 D5:1 B4:2 r:2 |"
    "G4:1 C5:1 E5:1 G5:1 F#5:1 G5:1 r:2 | A5:1 C6:1 B5:1 A5:1 E5:2 C5:2 |"
    "D5:1 F5:1 A5:1 D6:1 C6:1 A5:1 F5:2 | G5:3 r:1 D5:1 E5:1 F5:1 G5:1 |"
    "A5:2 F5:1 A5:1 C6:2 A5:2 | G5:2 E5:1 G5:1 C6:2 G5:2 |"
    "F5:1 E5:1 F5:1 A5:1 G#5:1 A5:1 C6:2 | G5:4 E5:2 r:2 |"
    "F5:1 E5:1 D5:1 F5:1 A5:2 D5:2 | E5:1 D5:1 C5:1 E5:1 A5:2 C5:2 |"
    "D5:1 C5:1 A4:1 C5:1 F5:2 E5:1 D5:1 | B4:2 D5:1 F5:1 G5:2 r:2")


def game_track(tense):
    """Exploring: a tiptoeing marimba tune in C. The last-minutes version plays the same tune at
    150 instead of 120 bpm, tilted towards C minor, over a ticking clock and a pulsing bass."""
    loop = Loop(150 if tense else 120, 4, 16)
    tilt = minor_tilt if tense else (lambda m: m)
    beat_s = loop.beat_seconds()
    for start, length, m in parse_line(GAME_MELODY, 8):
        loop.add(start / 2.0, marimba(tilt(m)), 0.50, 0.1)
        if tense:  # a thin octave-down double gives the tune some weight when it hurries
            loop.add(start / 2.0, pizz(tilt(m) - 12), 0.10, -0.15)
    for bar, name in enumerate(GAME_CHORDS):
        beat = bar * 4
        root = root_note(name, 36)
        _, shape = chord(name)
        fifth = root + 7
        tones = [tilt(t) for t in voicing(name, 55, 3)]
        if tense:
            for k in range(8):  # driving eighths, octave hopping
                m = tilt(root + (12 if k % 2 else 0))
                loop.add(beat + k / 2.0, cut(pizz(m), beat_s * 0.35), 0.30 if k % 2 == 0 else 0.2,
                         -0.05)
            for k in range(4):
                loop.add(beat + k, wood_tick(1900.0 if k % 2 == 0 else 1350.0), 0.16, 0.4)
        else:
            loop.add(beat, cut(pizz(tilt(root)), beat_s * 0.9), 0.42, -0.05)
            loop.add(beat + 2, cut(pizz(tilt(fifth)), beat_s * 0.9), 0.34, -0.05)
            loop.add(beat + 3.5, cut(pizz(tilt(root + 12)), beat_s * 0.4), 0.22, -0.05)
            for k in range(8):
                loop.add(beat + k / 2.0, shaker(k % 2), 0.05 if k % 2 == 0 else 0.08, 0.45)
        for k in (1, 3):
            for t in tones:
                loop.add(beat + k, cut(pluck(t), beat_s * 0.3), 0.09, -0.35)
        for t in voicing(name, 55, 3):
            loop.add_pad(beat, tilt(t), 4, 0.022 if not tense else 0.03)
    return loop


# ---------------------------------------------------------------------------------------------
# Sound effects (mono). Each returns its samples; `SE` below lists the sox tail and peak level.

def fx_pyoko():
    """The soft pop of every button: a quick upward blip over a tiny body knock."""
    n = int(0.14 * SR)
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        t = i / SR
        f = 430.0 + 700.0 * (1.0 - math.exp(-t / 0.022))
        ph += TAU * f / SR
        env = math.exp(-t / 0.032)
        out[i] = env * (math.sin(ph) + 0.18 * math.sin(2 * ph))
    ramp_in(out, 0.0015)
    body = struck(240.0, [(1, 0.5, 0.014)], attack=0.001)
    add_into(out, body, 0)
    return ramp_out(out, 0.02)


def fx_mono_in():
    """An item set into its place: a wooden tock, a snap and a small glint."""
    out = silence(0.5)
    n = int(0.2 * SR)
    tock = [0.0] * n
    ph = 0.0
    for i in range(n):
        t = i / SR
        ph += TAU * (150.0 + 110.0 * math.exp(-t / 0.02)) / SR
        tock[i] = math.exp(-t / 0.045) * (math.sin(ph) + 0.3 * math.sin(2.02 * ph))
    ramp_in(tock, 0.0015)
    add_into(out, ramp_out(tock, 0.02), 0, 0.9)
    click = Noise(7).take(int(0.02 * SR))
    click = biquad(click, "bp", 2600.0, 2.0)
    click = [a * b for a, b in zip(click, decay_env(len(click), 0.004, 0.0005))]
    add_into(out, click, int(0.055 * SR), 1.4)
    add_into(out, glock(note("E6")), int(0.07 * SR), 0.18)
    return ramp_out(out[:samples_in(0.5)], 0.08)


def fx_small_door():
    """A small wooden door creaking open: a stick-slip pulse train ringing the panel's resonances."""
    length = 1.25
    n = samples_in(length)
    rng = random.Random(11)
    pulses = [0.0] * n
    t = 0.02
    while t < length - 0.08:
        u = t / length
        rate = 70.0 + 190.0 * math.sin(math.pi * u) ** 1.5 + 40.0 * math.sin(TAU * 2.3 * t)
        amp = math.sin(math.pi * min(1.0, u * 1.15)) ** 0.7
        pulses[int(t * SR)] += amp * (0.8 + 0.4 * rng.random())
        t += (1.0 / rate) * (0.9 + 0.2 * rng.random())
    body = [0.0] * n
    for f, tau, g in ((520.0, 0.012, 1.0), (1180.0, 0.008, 0.8), (1960.0, 0.005, 0.45),
                      (310.0, 0.02, 0.5)):
        r = resonator(pulses, f, tau)
        for i in range(n):
            body[i] += g * r[i]
    return ramp_out(ramp_in(body, 0.01), 0.06)


def fx_driver():
    """A screwdriver: three gritty turns of a screw, each ending in a little grip click."""
    out = silence(1.3)
    noise = Noise(21)
    rng = random.Random(22)
    for k in range(3):
        start = 0.05 + k * 0.4
        dur = 0.3
        n = int(dur * SR)
        grit = biquad(noise.take(n), "bp", 3300.0 + 250 * k, 2.5)
        ticks = [0.0] * n
        t = 0.0
        while t < dur:
            ticks[int(t * SR)] = 0.6 + 0.4 * rng.random()
            t += 0.018 + 0.008 * rng.random()
        ring = resonator(ticks, 4300.0, 0.004)
        ring2 = resonator(ticks, 6200.0, 0.003)
        turn = [0.0] * n
        for i in range(n):
            env = math.sin(math.pi * i / n) ** 0.8
            turn[i] = env * (0.22 * grit[i] + 14.0 * ring[i] + 9.0 * ring2[i])
        add_into(out, turn, int(start * SR))
        click = resonator([1.0] + [0.0] * int(0.03 * SR), 2500.0, 0.006)
        add_into(out, click, int((start + dur + 0.02) * SR), 6.0)
    return ramp_out(ramp_in(out, 0.005), 0.05)


def fx_tonkachi():
    """A hammer knocking twice on a wooden barrel: a hollow boom-y body and a hard contact."""
    out = silence(0.95)
    for start, g in ((0.0, 1.0), (0.27, 0.8)):
        body = struck(118.0, [(1, 1.0, 0.11), (1.62, 0.6, 0.08), (2.51, 0.45, 0.06),
                              (3.73, 0.25, 0.04), (5.2, 0.12, 0.02)], max_len=0.6, attack=0.001)
        hit = Noise(31 + int(start * 100)).take(int(0.03 * SR))
        hit = biquad(hit, "bp", 1400.0, 1.2)
        hit = [a * b for a, b in zip(hit, decay_env(len(hit), 0.005, 0.0003))]
        add_into(out, body, int(start * SR), g)
        add_into(out, hit, int(start * SR), 0.9 * g)
    return ramp_out(out[:samples_in(0.95)], 0.1)


def fx_holy():
    """Something appears by magic: a rising swell under a shower of high sparkles."""
    out = silence(2.0)
    rng = random.Random(41)
    pent = [note(x) for x in "C6 D6 E6 G6 A6 C7 D7 E7 G7 A7 C8".split()]
    for k in range(16):
        t = 0.03 + k * 0.075 + 0.02 * rng.random()
        lo = min(len(pent) - 3, k * len(pent) // 18)
        m = pent[lo + rng.randrange(3)]
        add_into(out, glock(m), int(t * SR), 0.22 + 0.1 * rng.random())
    for m in (note("C5"), note("G5"), note("E6")):
        s = sustained(hz(m), 0.8, [(1, 1.0), (2, 0.2)], 0.6, 0.5, tremolo=0.4, vib_rate=9.0)
        add_into(out, s, 0, 0.12)
    return ramp_out(out[:samples_in(2.0)], 0.3)


def fx_katudon():
    """A mushroom springing up: a rising bubbly swell that ends in a little pop."""
    out = silence(1.6)
    grow = 1.3
    for k in range(int(grow / 0.05)):
        t0 = k * 0.05
        u = t0 / grow
        f0 = 190.0 * 2.0 ** (2.3 * u)
        n = int(0.06 * SR)
        blip = [0.0] * n
        ph = 0.0
        for i in range(n):
            t = i / SR
            ph += TAU * f0 * (1.0 + 0.7 * t / 0.06) / SR
            blip[i] = math.exp(-t / 0.018) * math.sin(ph)
        ramp_in(blip, 0.002)
        add_into(out, ramp_out(blip, 0.01), int(t0 * SR), 0.25 + 0.55 * u)
    n = int(grow * SR)
    tone = [0.0] * n
    ph = 0.0
    for i in range(n):
        t = i / SR
        u = t / grow
        f = 150.0 * 2.0 ** (2.0 * u) * (1.0 + 0.03 * math.sin(TAU * 7.0 * t))
        ph += TAU * f / SR
        tone[i] = (0.2 + 0.8 * u) * (math.sin(ph) + 0.3 * math.sin(3 * ph) / 3)
    add_into(out, ramp_out(ramp_in(tone, 0.05), 0.05), 0, 0.35)
    pop = [0.0] * int(0.15 * SR)
    ph = 0.0
    for i in range(len(pop)):
        t = i / SR
        ph += TAU * (700.0 + 900.0 * (1.0 - math.exp(-t / 0.02))) / SR
        pop[i] = math.exp(-t / 0.04) * math.sin(ph)
    add_into(out, ramp_out(ramp_in(pop, 0.002), 0.02), int(grow * SR), 0.8)
    return ramp_out(out[:samples_in(1.6)], 0.08)


def fx_bom():
    """A big, soft boom: a falling low thump with a muffled puff of air."""
    length = 1.5
    n = samples_in(length)
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        t = i / SR
        f = 42.0 + 80.0 * math.exp(-t / 0.09)
        ph += TAU * f / SR
        env = math.exp(-t / 0.38)
        out[i] = env * (math.sin(ph) + 0.35 * math.sin(2 * ph) + 0.12 * math.sin(3 * ph))
    ramp_in(out, 0.006)
    puff = biquad(biquad(Noise(51).take(int(0.6 * SR)), "lp", 380.0, 0.7), "lp", 380.0, 0.7)
    puff = [a * b for a, b in zip(puff, decay_env(len(puff), 0.09, 0.004))]
    add_into(out, puff, 0, 2.5)
    return ramp_out(out, 0.25)


def brass(freq, seconds, vibrato=0.0):
    """A warm brass note: harmonics that brighten as the note opens."""
    n_hold = int(seconds * SR)
    n = n_hold + int(0.12 * SR)
    out = [0.0] * n
    ph = 0.0
    nh = max(1, min(10, int(9000.0 / freq)))
    for i in range(n):
        t = i / SR
        attack = min(1.0, t / 0.03)
        bright = 0.25 + 0.45 * attack
        if i >= n_hold:
            rel = 1.0 - (i - n_hold) / (n - n_hold)
            bright *= 0.7 + 0.3 * rel
        else:
            rel = 1.0
        vib = vibrato * min(1.0, max(0.0, t - 0.15) / 0.2) * math.sin(TAU * 5.5 * t)
        ph += TAU * freq * (1.0 + vib) / SR
        s = 0.0
        a = 1.0
        for h in range(1, nh + 1):
            s += a * math.sin(h * ph) / h
            a *= bright
        out[i] = s * attack * attack * (0.5 - 0.5 * math.cos(math.pi * rel))
    return out


def fx_fanfare():
    """A short happy fanfare: three quick pick-up notes to a held chord."""
    out = silence(1.8)
    for t, name, dur in ((0.0, "C5", 0.09), (0.12, "E5", 0.09), (0.24, "G5", 0.09)):
        add_into(out, brass(hz(note(name)), dur), int(t * SR), 0.5)
    for name, g in (("C6", 0.5), ("G5", 0.32), ("E5", 0.3), ("C4", 0.3)):
        add_into(out, brass(hz(note(name)), 0.95, vibrato=0.004), int(0.38 * SR), g)
    add_into(out, glock(note("C7")), int(0.38 * SR), 0.12)
    return ramp_out(out[:samples_in(1.8)], 0.2)


def fx_stupid():
    """Game over, the comic way: four sagging 'wah' notes, the last one wobbling."""
    out = silence(2.3)
    notes = ((0.0, "G3", 0.33), (0.42, "F#3", 0.33), (0.84, "F3", 0.33), (1.26, "E3", 0.85))
    for t0, name, dur in notes:
        f = hz(note(name))
        n = int((dur + 0.08) * SR)
        last = name == "E3"
        raw = [0.0] * n
        ph = 0.0
        nh = int(5000.0 / f)
        for i in range(n):
            t = i / SR
            sag = 1.0 - 0.015 * t / dur
            wob = 0.02 * math.sin(TAU * 6.0 * t) * min(1.0, t / 0.2) if last else 0.0
            ph += TAU * f * (sag + wob) / SR
            s = 0.0
            for h in range(1, nh + 1):
                s += math.sin(h * ph) / h
            raw[i] = s

        def cutoff(t, dur=dur, last=last):
            if last:
                return 350.0 + 1100.0 * (0.5 - 0.5 * math.cos(TAU * 6.0 * t)) * min(1.0, t / 0.15)
            return 300.0 + 1300.0 * math.sin(math.pi * min(1.0, t / dur)) ** 0.6
        y = svf_lowpass(raw, cutoff, q=2.0)
        env = [min(1.0, i / (0.03 * SR)) for i in range(n)]
        y = [a * b for a, b in zip(y, env)]
        add_into(out, ramp_out(y, 0.1 if not last else 0.3), int(t0 * SR), 0.5)
    return ramp_out(out[:samples_in(2.3)], 0.1)


def fx_owari():
    """The end: a soft chime arpeggio that rings out."""
    out = silence(2.6)
    for t, name, g in ((0.0, "E5", 0.35), (0.16, "G5", 0.35), (0.32, "C6", 0.4), (0.48, "E6", 0.3),
                       (0.48, "C5", 0.25)):
        add_into(out, bell(note(name)), int(t * SR), g)
    return ramp_out(out[:samples_in(2.6)], 0.4)


def fx_thinking():
    """Hmm...: an open, unresolved interval that sways, with three questioning plinks."""
    out = silence(2.0)
    for name, g in (("D4", 0.2), ("A4", 0.16), ("E5", 0.08)):
        s = sustained(hz(note(name)), 1.45, [(1, 1.0), (2, 0.12)], 0.35, 0.5, tremolo=0.35,
                      vib_rate=2.2)
        add_into(out, s, 0, g)
    for t, name in ((0.25, "A5"), (0.75, "F5"), (1.25, "G5")):
        add_into(out, celesta(note(name)), int(t * SR), 0.2)
    return ramp_out(out[:samples_in(2.0)], 0.3)


def fx_answer():
    """Correct: a bright two-note ding."""
    out = silence(1.0)
    add_into(out, bell(note("G6")), 0, 0.45)
    add_into(out, bell(note("C7")), int(0.1 * SR), 0.5)
    return ramp_out(out[:samples_in(1.0)], 0.35)


def fx_hazure():
    """Wrong: two low, blunt buzzes."""
    out = silence(0.62)
    for t0, f in ((0.0, 131.0), (0.28, 124.0)):
        n = int(0.2 * SR)
        buzz = [0.0] * n
        pa = pb = 0.0
        for i in range(n):
            pa += TAU * f / SR
            pb += TAU * f * 1.012 / SR
            s = 0.0
            for h in range(1, 24, 2):
                s += (math.sin(h * pa) + math.sin(h * pb)) / h
            buzz[i] = s
        buzz = biquad(buzz, "lp", 1500.0, 0.7)
        ramp_in(buzz, 0.006)
        add_into(out, ramp_out(buzz, 0.03), int(t0 * SR), 0.4)
    return ramp_out(out[:samples_in(0.62)], 0.03)


def fx_item_get():
    """Found something: a quick glockenspiel run up to a shimmering top."""
    out = silence(1.3)
    for k, name in enumerate("C6 E6 G6 C7".split()):
        add_into(out, glock(note(name)), int(k * 0.07 * SR), 0.35)
    for k in range(6):
        add_into(out, glock(note("E7" if k % 2 == 0 else "G7")), int((0.3 + k * 0.045) * SR),
                 0.12 * (1.0 - k / 7.0))
    add_into(out, bell(note("C6")), int(0.28 * SR), 0.25)
    return ramp_out(out[:samples_in(1.3)], 0.35)


def fx_eat():
    """Munching: three crunchy bites, each with a soft jaw thud."""
    out = silence(1.05)
    rng = random.Random(61)
    noise = Noise(62)
    for b in range(3):
        t0 = 0.02 + b * 0.33
        n = int(0.16 * SR)
        crackle = [0.0] * n
        t = 0.0
        while t < 0.14:
            crackle[int(t * SR)] = (0.5 + 0.5 * rng.random()) * (1.0 - t / 0.16)
            t += 0.004 + 0.012 * rng.random()
        grain = noise.take(n)
        mix = [crackle[i] * 3.0 + grain[i] * 0.25 * math.exp(-i / (0.05 * SR)) for i in range(n)]
        crunch = biquad(biquad(mix, "bp", 2200.0, 1.0), "hp", 700.0, 0.7)
        add_into(out, ramp_out(crunch, 0.02), int(t0 * SR), 1.0)
        thud = struck(150.0 + 12 * b, [(1, 1.0, 0.05), (2, 0.3, 0.03)], max_len=0.3, attack=0.004)
        add_into(out, thud, int(t0 * SR), 0.35)
    return ramp_out(out[:samples_in(1.05)], 0.05)


def fx_key_open():
    """A key turning in a lock: a scrape, a light click and a heavier clack."""
    out = silence(0.6)
    n = int(0.12 * SR)
    scrape = biquad(Noise(71).take(n), "bp", 5200.0, 3.0)
    scrape = [v * math.sin(math.pi * i / n) for i, v in enumerate(scrape)]
    add_into(out, scrape, 0, 0.35)
    imp = [1.0] + [0.0] * int(0.08 * SR)
    click = [a + b for a, b in zip(resonator(imp, 3400.0, 0.01), resonator(imp, 5300.0, 0.006))]
    add_into(out, click, int(0.14 * SR), 8.0)
    clack = [a + b + c for a, b, c in zip(resonator(imp, 1450.0, 0.018),
                                          resonator(imp, 2650.0, 0.012),
                                          resonator(imp, 320.0, 0.03))]
    add_into(out, clack, int(0.31 * SR), 9.0)
    return ramp_out(ramp_in(out[:samples_in(0.6)], 0.003), 0.06)


def fx_nuno():
    """Cloth rustling: three soft swishes of crinkly, filtered noise."""
    length = 0.85
    n = samples_in(length)
    noise = biquad(biquad(Noise(81).take(n), "bp", 2600.0, 0.6), "hp", 900.0, 0.7)
    rng = random.Random(82)
    grain = 0.5
    out = [0.0] * n
    swishes = ((0.0, 0.32, 1.0), (0.22, 0.3, 0.8), (0.45, 0.38, 0.9))
    for i in range(n):
        t = i / SR
        if i % 220 == 0:
            grain = 0.45 + 0.55 * rng.random()
        env = 0.0
        for s0, d, g in swishes:
            if s0 <= t < s0 + d:
                env += g * math.sin(math.pi * (t - s0) / d) ** 2
        out[i] = noise[i] * env * grain
    # smooth the grain steps so they do not click
    return ramp_out(biquad(out, "lp", 7000.0, 0.7), 0.05)


def voice_mew():
    """A tiny cat-like mew: a bent harmonic tone whose mouth opens and closes."""
    length = 0.7
    n = samples_in(length)
    out = [0.0] * n
    ph = 0.0
    rng = random.Random(91)
    jitter = 0.0

    def lerp_path(t, points):
        for (t0, v0), (t1, v1) in zip(points, points[1:]):
            if t <= t1:
                u = (t - t0) / (t1 - t0)
                u = 0.5 - 0.5 * math.cos(math.pi * u)
                return v0 + (v1 - v0) * u
        return points[-1][1]

    pitch = ((0.0, 560.0), (0.17, 840.0), (0.45, 700.0), (0.7, 470.0))
    f1 = ((0.0, 350.0), (0.15, 1050.0), (0.42, 900.0), (0.7, 450.0))
    f2 = ((0.0, 1600.0), (0.15, 2100.0), (0.42, 1700.0), (0.7, 1000.0))
    amp = ((0.0, 0.0), (0.06, 0.55), (0.16, 1.0), (0.5, 0.7), (0.7, 0.0))
    weights = []
    for i in range(n):
        t = i / SR
        if i % 441 == 0:
            jitter = 0.006 * (rng.random() - 0.5)
        f0 = lerp_path(t, pitch) * (1.0 + jitter + 0.01 * math.sin(TAU * 6.5 * t))
        ph += TAU * f0 / SR
        if i % 32 == 0:
            a1, a2 = lerp_path(t, f1), lerp_path(t, f2)
            weights = []
            h = 1
            while h * f0 < 6000.0:
                fh = h * f0
                w = 1.0 / (1.0 + ((fh - a1) / 260.0) ** 2) + 0.5 / (1.0 + ((fh - a2) / 380.0) ** 2)
                weights.append(w / h ** 0.5)
                h += 1
        s = 0.0
        for k, w in enumerate(weights):
            s += w * math.sin((k + 1) * ph)
        out[i] = s * lerp_path(t, amp)
    return ramp_out(out, 0.03)


# name: (render, sox effects after it, peak level in dBFS)
SE = {
    "pyoko": (fx_pyoko, "", -5.0),
    "mono_in": (fx_mono_in, "", -4.0),
    "small_door": (fx_small_door, "reverb 20 60 30 100 0 -8", -4.0),
    "driver": (fx_driver, "reverb 15 60 20 100 0 -10", -5.0),
    "tonkachi": (fx_tonkachi, "reverb 20 50 35 100 0 -8", -2.5),
    "holy": (fx_holy, "reverb 70 40 80 100 20 -4", -3.0),
    "Katudon": (fx_katudon, "reverb 30 50 40 100 0 -8", -3.0),
    "bom": (fx_bom, "reverb 30 70 60 100 0 -10", -2.0),
    "fanfare": (fx_fanfare, "reverb 40 50 60 100 10 -6", -2.5),
    "stupid": (fx_stupid, "reverb 25 50 40 100 0 -10", -3.0),
    "Owari": (fx_owari, "reverb 50 40 70 100 20 -6", -3.0),
    "Thinking": (fx_thinking, "reverb 40 50 60 100 10 -8", -6.0),
    "answer": (fx_answer, "reverb 30 40 50 100 10 -8", -3.0),
    "hazure": (fx_hazure, "", -4.0),
    "item_get": (fx_item_get, "reverb 40 40 60 100 10 -6", -3.0),
    "eat": (fx_eat, "reverb 10 60 20 100 0 -10", -4.0),
    "key_open": (fx_key_open, "reverb 15 50 20 100 0 -10", -3.0),
    "nuno": (fx_nuno, "", -8.0),
}

VOICE = {
    "Marlo": (voice_mew, "reverb 10 50 20 100 0 -10", -3.0),
}


def finish_effect(samples, effects, peak_db, out_path, tmp):
    src = os.path.join(tmp, "fx.raw")
    # DC off, so a short clip never starts or stops on an offset
    samples = dc_block(samples)
    samples = ramp_out(ramp_in(samples, 0.001), 0.01)
    write_raw(src, scale_to_peak([samples], 0.3))
    seconds = len(samples) / SR
    chain = effects.split()
    if chain:  # sox's reverb keeps the clip's length; close its cut-off tail with a short fade
        chain += ["fade", "h", "0", "%ds" % len(samples), "%ds" % int(0.04 * SR)]
    run_sox(raw_args(1) + [src, "-C", VORBIS_QUALITY, out_path] + chain
            + ["gain", "-n", "%g" % peak_db])
    print("  %-14s %5.2f s" % (os.path.basename(out_path), seconds))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: synth.py <resources/Sounds directory>")
    base = sys.argv[1]
    only = set(os.environ.get("SOUNDS_ONLY", "").split())
    for sub in ("BGM", "SE", "Voise"):
        os.makedirs(os.path.join(base, sub), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        music = (("Title", title_track), ("manga", manga_track),
                 ("game", lambda: game_track(False)), ("game1", lambda: game_track(True)))
        reverbs = {"Title": "45 50 70 100 15 -5", "manga": "40 60 70 100 15 -6",
                   "game": "25 50 50 100 5 -9", "game1": "20 50 45 100 5 -10"}
        print("music:")
        for name, make in music:
            if only and name not in only:
                continue
            finish_loop(make(), os.path.join(base, "BGM", name + ".ogg"), tmp, reverbs[name])
        print("effects:")
        for folder, table in (("SE", SE), ("Voise", VOICE)):
            for name, (render, effects, peak) in table.items():
                if only and name not in only:
                    continue
                finish_effect(render(), effects, peak, os.path.join(base, folder, name + ".ogg"),
                              tmp)


if __name__ == "__main__":
    main()
