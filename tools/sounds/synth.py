"""Small sound-synthesis kit: signals are lists of floats in [-1, 1] at RATE samples per second."""
import math
import random
import struct
import wave

RATE = 22050


def n_samples(seconds):
    return max(1, int(seconds * RATE))


def silence(seconds):
    return [0.0] * n_samples(seconds)


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n_samples(seconds))]


def sine(seconds, hz, phase=0.0):
    step = 2 * math.pi * hz / RATE
    return [math.sin(phase + step * i) for i in range(n_samples(seconds))]


def sweep(seconds, hz_from, hz_to, shape="exp"):
    """A sine whose pitch glides from hz_from to hz_to."""
    out, phase, n = [], 0.0, n_samples(seconds)
    for i in range(n):
        t = i / n
        hz = hz_from * (hz_to / hz_from) ** t if shape == "exp" else hz_from + (hz_to - hz_from) * t
        phase += 2 * math.pi * hz / RATE
        out.append(math.sin(phase))
    return out


def saw(seconds, hz_of_t):
    """A band-limited-enough sawtooth whose pitch follows hz_of_t(t in seconds)."""
    out, phase = [], 0.0
    for i in range(n_samples(seconds)):
        phase = (phase + hz_of_t(i / RATE) / RATE) % 1.0
        out.append(2.0 * phase - 1.0)
    return out


def exp_decay(sig, seconds_to_silence, attack=0.002):
    """Multiplies by a fast attack and an exponential fall reaching -60 dB at seconds_to_silence."""
    k = math.log(1000.0) / max(seconds_to_silence, 1e-4)
    a = max(1, int(attack * RATE))
    return [s * min(1.0, i / a) * math.exp(-k * i / RATE) for i, s in enumerate(sig)]


def envelope(sig, points):
    """Piecewise-linear gain through (seconds, gain) points."""
    out = []
    j = 0
    for i, s in enumerate(sig):
        t = i / RATE
        while j + 1 < len(points) - 1 and t > points[j + 1][0]:
            j += 1
        (t0, g0), (t1, g1) = points[j], points[min(j + 1, len(points) - 1)]
        g = g1 if t >= t1 else g0 + (g1 - g0) * (t - t0) / max(t1 - t0, 1e-9)
        out.append(s * g)
    return out


def lowpass(sig, hz):
    a = 1.0 - math.exp(-2 * math.pi * hz / RATE)
    out, y = [], 0.0
    for s in sig:
        y += a * (s - y)
        out.append(y)
    return out


def highpass(sig, hz):
    low = lowpass(sig, hz)
    return [s - l for s, l in zip(sig, low)]


def bandpass(sig, hz, q):
    """RBJ band-pass (constant peak gain)."""
    w0 = 2 * math.pi * hz / RATE
    alpha = math.sin(w0) / (2 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1 + alpha, -2 * math.cos(w0), 1 - alpha
    b0, b2, a1, a2 = b0 / a0, b2 / a0, a1 / a0, a2 / a0
    out, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
    for x in sig:
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def resonator(seconds, hz, decay, rng=None):
    """A struck mode: a damped sine (metal pings, wood knocks)."""
    return exp_decay(sine(seconds, hz, rng.uniform(0, 6.28) if rng else 0.0), decay, attack=0.0005)


def mix(*parts):
    """Sums (signal, gain, start_seconds) parts into one signal."""
    length = max(int(start * RATE) + len(sig) for sig, _, start in parts)
    out = [0.0] * length
    for sig, gain, start in parts:
        o = int(start * RATE)
        for i, s in enumerate(sig):
            out[o + i] += s * gain
    return out


def echo(sig, delay, feedback, taps=4):
    out = list(sig) + [0.0] * int(delay * RATE * taps)
    d = int(delay * RATE)
    for k in range(1, taps + 1):
        g = feedback ** k
        for i, s in enumerate(sig):
            out[i + d * k] += s * g
    return out


def soft_clip(sig, drive=1.0):
    return [math.tanh(s * drive) for s in sig]


def normalize(sig, peak=0.89):
    m = max((abs(s) for s in sig), default=0.0)
    return list(sig) if m == 0 else [s * peak / m for s in sig]


def fade_out(sig, seconds):
    n = min(len(sig), n_samples(seconds))
    out = list(sig)
    for i in range(n):
        out[len(sig) - n + i] *= 1.0 - i / n
    return out


def trim_silence(sig, threshold=0.002):
    end = len(sig)
    while end > 1 and abs(sig[end - 1]) < threshold:
        end -= 1
    return sig[:end]


def write_wav(path, sig):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in sig))


def make_rng(name):
    """A random source seeded by the sound's name, so every build gives the same files."""
    return random.Random(sum((i + 1) * ord(c) for i, c in enumerate(name)))
