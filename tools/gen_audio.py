#!/usr/bin/env python3
"""Writes the game's sound: a looping background tune and the sound effects, as 16-bit mono WAV
files under content/audio/ (the file name is the clip's asset key).

Everything is synthesised here from sines, soft square waves and seeded noise, so the files are
the same on every run; a test runs this script into a temporary folder and compares the bytes.
Levels: the tune peaks at -16 dBFS so that effects (normalised to -7 dBFS) stand out over it,
with room for a few effects at once over the music before the mix reaches full scale.

    python3 tools/gen_audio.py [--out DIR]
"""
import argparse
import math
import os
import struct
import wave

RATE = 22050
EFFECT_PEAK_DB = -7.0
MUSIC_PEAK_DB = -16.0
TAU = 2.0 * math.pi


def note(name):
    """Frequency of a note name such as "A4", "C#5" or "Bb3"."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        steps, rest = steps + 1, rest[1:]
    elif rest.startswith("b"):
        steps, rest = steps - 1, rest[1:]
    return 440.0 * 2.0 ** ((steps + 12 * (int(rest) - 4)) / 12.0)


class Noise:
    """A small linear congruential generator, so noise never depends on a library's version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def envelope(i, n, attack, release):
    """Linear attack, exponential-ish release over the last `release` seconds."""
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    left = (n - i) / RATE
    r = min(1.0, left / release) if release > 0 else 1.0
    return a * r * r


def tone(freq, seconds, shape="sine", attack=0.005, release=0.05, decay=0.0, sweep_to=None, vibrato=0.0):
    """One note: `decay` is an exponential fall per second, `sweep_to` glides the pitch."""
    n = int(round(seconds * RATE))
    out = []
    phase = 0.0
    for i in range(n):
        f = freq if sweep_to is None else freq * (sweep_to / freq) ** (i / max(1, n - 1))
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * 5.5 * i / RATE)
        phase += f / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "triangle":
            v = 4.0 * abs(p - 0.5) - 1.0
        elif shape == "square":
            # A square with its edges rounded off: bright but not harsh.
            v = math.tanh(3.0 * math.sin(TAU * p)) * 0.8
        elif shape == "bell":
            v = math.sin(TAU * p) + 0.45 * math.sin(TAU * 2.76 * phase) + 0.2 * math.sin(TAU * 5.4 * phase)
        else:
            raise ValueError(shape)
        g = envelope(i, n, attack, release)
        if decay:
            g *= math.exp(-decay * i / RATE)
        out.append(v * g)
    return out


def noise(seconds, seed, attack=0.002, release=0.05, decay=0.0, lowpass=1.0, rise=False):
    """Noise through a one-pole low-pass (`lowpass` 1 = none); `rise` opens the filter over time."""
    n = int(round(seconds * RATE))
    gen = Noise(seed)
    out = []
    y = 0.0
    for i in range(n):
        k = lowpass if not rise else lowpass * (0.05 + 0.95 * i / max(1, n - 1))
        y += k * (gen.next() - y)
        g = envelope(i, n, attack, release)
        if decay:
            g *= math.exp(-decay * i / RATE)
        out.append(y * g)
    return out


def mix(*parts, length=None):
    """Sums (offset seconds, samples, gain) parts into one buffer."""
    end = max(int(round(off * RATE)) + len(s) for off, s, _ in parts)
    buf = [0.0] * (length if length is not None else end)
    for off, s, gain in parts:
        start = int(round(off * RATE))
        for i, v in enumerate(s):
            j = start + i
            if length is not None:
                j %= length  # a loop: tails wrap round to its start
            elif j >= len(buf):
                break
            buf[j] += v * gain
    return buf


def normalise(samples, peak_db):
    peak = max(abs(v) for v in samples) or 1.0
    gain = 10.0 ** (peak_db / 20.0) / peak
    return [v * gain for v in samples]


def arpeggio(names, step, length, shape="square", decay=6.0, gain=1.0):
    return [(k * step, tone(note(n), length, shape, decay=decay), gain) for k, n in enumerate(names)]


# --- the effects --------------------------------------------------------------------------------

def tap_hop():
    # A quick upward flip with a soft click on top.
    return mix((0.0, tone(380, 0.13, "sine", attack=0.002, release=0.05, sweep_to=980), 1.0),
               (0.0, noise(0.02, 11, lowpass=0.5, release=0.015), 0.35))


def pickup(semitones=0):
    # The classic two-note coin chime; a quick series of pickups climbs a pentatonic scale.
    up = 2.0 ** (semitones / 12.0)
    return mix((0.0, tone(note("B5") * up, 0.05, "square", release=0.01), 0.8),
               (0.045, tone(note("E6") * up, 0.12, "square", decay=14.0, release=0.05), 0.8))


# The steps of a series above the first pickup's chime (SfxPickup), one file each: the mixer
# plays clips at their own pitch.
PICKUP_SERIES = [2, 4, 7, 9, 12]


def gate_up():
    return mix(*arpeggio(["C5", "E5", "G5", "C6"], 0.06, 0.22, decay=7.0))


def gate_down():
    return mix(*arpeggio(["G4", "Eb4", "C4", "G3"], 0.07, 0.25, "triangle", decay=6.0))


def skull():
    # A low buzzy drop.
    return mix((0.0, tone(220, 0.32, "square", attack=0.003, release=0.1, sweep_to=70, vibrato=0.03), 1.0),
               (0.0, noise(0.12, 23, lowpass=0.2, release=0.08), 0.4))


def goal():
    # A short fanfare: a rising arpeggio into a held major chord.
    run = arpeggio(["C5", "E5", "G5"], 0.1, 0.18, decay=5.0)
    chord = [(0.3, tone(note(n), 0.6, "square", attack=0.01, release=0.3, decay=1.5), 0.6) for n in ("C5", "E5", "G5", "C6")]
    return mix(*run, *chord)


def bottle_swell():
    # Pressure building in the bottle: rising fizz and a rising tone.
    return mix((0.0, noise(1.1, 31, attack=0.6, release=0.15, lowpass=0.3, rise=True), 0.9),
               (0.0, tone(110, 1.1, "triangle", attack=0.5, release=0.15, sweep_to=330), 0.5))


def eruption():
    # The burst: a thump, then fizz that dies away.
    return mix((0.0, tone(90, 0.35, "sine", attack=0.002, release=0.2, decay=6.0, sweep_to=45), 1.0),
               (0.0, noise(1.2, 41, attack=0.004, release=0.5, decay=2.5, lowpass=0.6), 0.8))


def coins():
    # Coins landing: three metallic clinks.
    parts = []
    for k, f in enumerate((2400, 2900, 2600)):
        parts.append((k * 0.05, tone(f, 0.12, "bell", attack=0.001, release=0.05, decay=30.0), 0.8))
    return mix(*parts)


def button():
    # A soft pop.
    return mix((0.0, tone(900, 0.06, "sine", attack=0.001, release=0.04, sweep_to=500), 1.0))


def purchase():
    # Ka-ching: a rattle and two bells.
    return mix((0.0, noise(0.06, 53, lowpass=0.7, release=0.04), 0.5),
               (0.05, tone(note("E6"), 0.3, "bell", attack=0.001, release=0.1, decay=8.0), 0.8),
               (0.12, tone(note("A6"), 0.4, "bell", attack=0.001, release=0.2, decay=6.0), 0.8))


def unlock():
    # A sparkle up two octaves.
    return mix(*arpeggio(["C6", "E6", "G6", "C7", "E7", "G7"], 0.05, 0.25, "sine", decay=8.0))


EFFECTS = {
    "SfxTapHop": tap_hop,
    "SfxPickup": pickup,
    "SfxGateUp": gate_up,
    "SfxGateDown": gate_down,
    "SfxSkull": skull,
    "SfxGoal": goal,
    "SfxBottleSwell": bottle_swell,
    "SfxEruption": eruption,
    "SfxCoins": coins,
    "SfxButton": button,
    "SfxPurchase": purchase,
    "SfxUnlock": unlock,
}
for _k, _step in enumerate(PICKUP_SERIES):
    EFFECTS[f"SfxPickup{_k + 2}"] = lambda step=_step: pickup(step)

# --- the music ----------------------------------------------------------------------------------

BPM = 112
BEAT = 60.0 / BPM
# Four bars of I - vi - IV - V in C, eight eighth-notes of melody a bar.
CHORDS = [("C3", ["C4", "E4", "G4"]), ("A2", ["A3", "C4", "E4"]), ("F2", ["F3", "A3", "C4"]), ("G2", ["G3", "B3", "D4"])]
MELODY = [
    "E5", "G5", "C6", "G5", "E5", "G5", "D5", "E5",
    "C5", "E5", "A5", "E5", "C5", "E5", "B4", "C5",
    "A4", "C5", "F5", "C5", "A4", "C5", "G5", "A5",
    "B4", "D5", "G5", "D5", "F5", "E5", "D5", None,
]


def music():
    bars = len(CHORDS)
    length = int(round(bars * 4 * BEAT * RATE))
    parts = []
    for b, (bass, chord) in enumerate(CHORDS):
        bar = b * 4 * BEAT
        # Bass on every beat, a pad under the whole bar.
        for k in range(4):
            parts.append((bar + k * BEAT, tone(note(bass), BEAT * 0.9, "triangle", release=0.08, decay=2.0), 0.55))
        for n in chord:
            parts.append((bar, tone(note(n), 4 * BEAT, "sine", attack=0.15, release=0.4), 0.12))
        # A soft hi-hat on the off-beats.
        for k in range(4):
            parts.append((bar + (k + 0.5) * BEAT, noise(0.05, 100 + 4 * b + k, lowpass=0.9, release=0.04, decay=40.0), 0.12))
    for k, n in enumerate(MELODY):
        if n:
            parts.append((k * BEAT / 2, tone(note(n), BEAT / 2 * 0.95, "square", attack=0.004, release=0.1, decay=3.0), 0.22))
    return mix(*parts, length=length)


# --- files --------------------------------------------------------------------------------------

def write_wav(path, samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767.0))))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def main():
    default_out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "audio")
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=default_out, help="folder to write into (default: content/audio)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for key, make in EFFECTS.items():
        write_wav(os.path.join(args.out, key + ".wav"), normalise(make(), EFFECT_PEAK_DB))
    write_wav(os.path.join(args.out, "MusicLoop.wav"), normalise(music(), MUSIC_PEAK_DB))


if __name__ == "__main__":
    main()
