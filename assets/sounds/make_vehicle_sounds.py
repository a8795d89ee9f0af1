#!/usr/bin/env python3
"""Writes the vehicle sounds as small mono WAV files: a humvee engine loop, a helicopter rotor loop,
the strike jet's pass and the golden bullet's flight. Synthesised, seeded, so every run writes the
same bytes. Run from anywhere: python3 assets/sounds/make_vehicle_sounds.py
"""
import math
import os
import random
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 22050


def write(name, samples):
    with wave.open(os.path.join(HERE, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        peak = max(1e-6, max(abs(s) for s in samples))
        w.writeframes(b"".join(struct.pack("<h", int(32000 * 0.9 * s / peak)) for s in samples))


def noise(rng, n, smooth):
    out, v = [], 0.0
    for _ in range(n):
        v += (rng.uniform(-1, 1) - v) * smooth
        out.append(v)
    return out


def engine_loop(rng):
    # A diesel idle: a 38 Hz firing pulse with rumble; exactly 38 pulses, so the loop is seamless.
    n = RATE
    rough = noise(rng, n, 0.05)
    return [(0.6 * math.sin(2 * math.pi * 38 * i / RATE) ** 3 + 0.25 * math.sin(2 * math.pi * 76 * i / RATE)) *
            (0.7 + 0.3 * rough[i]) for i in range(n)]


def rotor_loop(rng):
    # Blade slaps at 6 per second over turbine whine and wash; 6 slaps in the second loop.
    n = RATE
    wash = noise(rng, n, 0.2)
    out = []
    for i in range(n):
        t = i / RATE
        phase = (t * 6) % 1.0
        slap = math.exp(-phase * 18) * math.sin(2 * math.pi * 90 * t)
        out.append(0.8 * slap + 0.25 * wash[i] + 0.08 * math.sin(2 * math.pi * 1800 * t))
    return out


def jet_pass(rng):
    # Three seconds of roar that swells and fades as the jet goes by.
    n = 3 * RATE
    roar = noise(rng, n, 0.35)
    return [roar[i] * math.sin(math.pi * i / n) ** 2 for i in range(n)]


def bullet_fly(rng):
    n = int(0.8 * RATE)
    air = noise(rng, n, 0.6)
    return [air[i] * math.exp(-3 * i / n) * (0.6 + 0.4 * math.sin(2 * math.pi * 7 * i / RATE)) for i in range(n)]


def main():
    rng = random.Random(11)
    write("engine_loop.wav", engine_loop(rng))
    write("rotor_loop.wav", rotor_loop(rng))
    write("jet_pass.wav", jet_pass(rng))
    write("bullet_fly.wav", bullet_fly(rng))


if __name__ == "__main__":
    main()
