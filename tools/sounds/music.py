"""Two seamless music loops for a level: a driving battle bed and a calm after-battle bed."""
import math

from synth import RATE, bandpass, exp_decay, highpass, lowpass, noise, normalize, saw, sine, sweep


def hz(note):
    """MIDI note number to frequency."""
    return 440.0 * 2 ** ((note - 69) / 12)


def loop_mix(length_seconds, parts):
    """Sums (signal, gain, start) parts into a buffer of exactly that length, wrapping tails to the
    start so the loop joins without a click."""
    n = int(length_seconds * RATE)
    out = [0.0] * n
    for sig, gain, start in parts:
        o = int(start * RATE)
        for i, s in enumerate(sig):
            out[(o + i) % n] += s * gain
    return out


def pad_note(note, seconds):
    a, b = sine(seconds, hz(note)), sine(seconds, hz(note) * 1.004)
    attack, release = 0.4, 0.6
    out = []
    for i, (x, y) in enumerate(zip(a, b)):
        t = i / RATE
        g = min(1.0, t / attack) * min(1.0, max(0.0, (seconds - t) / release))
        out.append((x + y) * 0.5 * g)
    return out


def battle_loop(rng):
    bpm, bars = 100, 4
    beat = 60.0 / bpm
    length = bars * 4 * beat
    kick = exp_decay(sweep(0.3, 120, 42), 0.28)
    snare = [a + b for a, b in zip(exp_decay(bandpass(noise(0.2, rng), 1800, 0.8), 0.16),
                                    exp_decay(sine(0.2, 190), 0.1))]
    hat = exp_decay(highpass(noise(0.05, rng), 6000), 0.04)
    parts = []
    for b in range(bars * 4):
        t = b * beat
        parts.append((kick, 0.9, t))
        if b % 4 == 3:
            parts.append((kick, 0.6, t + beat / 2))
        if b % 2 == 1:
            parts.append((snare, 0.45, t))
        for k in range(2):
            parts.append((hat, 0.18 if k else 0.25, t + k * beat / 2))
    # Bass ostinato in D minor, eighth notes.
    riff = [38, 38, 41, 38, 36, 36, 34, 36]
    for bar in range(bars):
        for k, note in enumerate(riff):
            t = bar * 4 * beat + k * beat / 2
            tone = lowpass(saw(beat / 2 * 0.9, lambda _t, f=hz(note): f), 500)
            parts.append((exp_decay(tone, beat * 0.6), 0.35, t))
    # Chords: Dm, Bb, C, Am.
    for bar, chord in enumerate(([62, 65, 69], [58, 62, 65], [60, 64, 67], [57, 60, 64])):
        for note in chord:
            parts.append((pad_note(note, 4 * beat), 0.09, bar * 4 * beat))
    return normalize(loop_mix(length, parts), 0.8)


def calm_loop(rng):
    bar = 3.0
    parts = []
    chords = ([50, 57, 62, 65], [46, 53, 58, 62], [53, 57, 60, 65], [48, 55, 60, 64])
    for i, chord in enumerate(chords):
        for note in chord:
            parts.append((lowpass(pad_note(note, bar + 0.5), 2000), 0.12, i * bar))
        for k, note in enumerate(chord[1:] + chord[2:3]):
            bell = exp_decay(sine(1.2, hz(note + 12)), 1.1)
            parts.append((bell, 0.12, i * bar + k * 0.75))
    return normalize(loop_mix(bar * len(chords), parts), 0.7)
