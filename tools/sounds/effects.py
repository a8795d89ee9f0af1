"""Designed game sounds: weapons, impacts, explosions, bodies and interface blips."""
import math

from synth import (RATE, bandpass, echo, envelope, exp_decay, fade_out, highpass, lowpass, mix, noise,
                   normalize, resonator, saw, silence, sine, soft_clip, sweep)


# ---- guns ----

def rifle_shot(rng):
    crack = exp_decay(highpass(noise(0.25, rng), 1200), 0.08, attack=0.0003)
    body = exp_decay(lowpass(noise(0.5, rng), 1800), 0.35, attack=0.0005)
    thump = exp_decay(sweep(0.3, 140, 45), 0.22)
    shot = mix((crack, 0.9, 0), (body, 0.8, 0), (thump, 0.9, 0))
    return normalize(soft_clip(echo(lowpass(shot, 6000), 0.11, 0.28, 3), 1.6))


def machine_gun_shot(rng):
    crack = exp_decay(highpass(noise(0.12, rng), 1500), 0.05, attack=0.0003)
    body = exp_decay(lowpass(noise(0.22, rng), 2500), 0.16)
    thump = exp_decay(sweep(0.15, 180, 60), 0.12)
    return normalize(soft_clip(mix((crack, 0.8, 0), (body, 0.9, 0), (thump, 0.7, 0)), 1.8))


def distant_shot(rng):
    body = exp_decay(lowpass(noise(0.45, rng), 900), 0.3, attack=0.002)
    thump = exp_decay(sweep(0.3, 90, 40), 0.25)
    return normalize(echo(mix((body, 1.0, 0), (thump, 0.6, 0)), 0.16, 0.35, 4), 0.7)


def rocket_launch(rng):
    pop = exp_decay(lowpass(noise(0.3, rng), 1500), 0.2)
    hiss = bandpass(noise(1.4, rng), 2500, 0.7)
    hiss = envelope(hiss, [(0, 0), (0.05, 1.0), (0.6, 0.7), (1.4, 0)])
    roar = envelope(lowpass(noise(1.4, rng), 400), [(0, 0), (0.08, 1.0), (1.4, 0)])
    return normalize(soft_clip(mix((pop, 1.0, 0), (hiss, 0.5, 0.03), (roar, 0.8, 0.02)), 1.4))


def metal_click(rng, base):
    parts = [(resonator(0.12, base * f, 0.05 + 0.03 * rng.random(), rng), 1.0 / (k + 1), 0)
             for k, f in enumerate((1.0, 1.47, 2.09, 2.93))]
    tick = exp_decay(highpass(noise(0.02, rng), 3000), 0.015)
    return mix(*parts, (tick, 0.8, 0))


def bolt_start(rng):  # bolt lifted and drawn back
    return normalize(mix((metal_click(rng, 2100), 0.9, 0), (metal_click(rng, 1500), 0.8, 0.16),
                         (lowpass(exp_decay(noise(0.12, rng), 0.1), 2500), 0.3, 0.05)))


def bolt_end(rng):  # bolt pushed home and locked
    return normalize(mix((metal_click(rng, 1700), 0.8, 0), (metal_click(rng, 2400), 1.0, 0.12)))


def reload(rng):
    mag_out = metal_click(rng, 1200)
    slide = lowpass(exp_decay(noise(0.25, rng), 0.22), 1800)
    mag_in = mix((metal_click(rng, 900), 1.0, 0), (exp_decay(lowpass(noise(0.08, rng), 600), 0.06), 1.0, 0))
    return normalize(mix((mag_out, 0.8, 0), (slide, 0.3, 0.15), (mag_in, 1.0, 0.7), (metal_click(rng, 2000), 0.7, 1.0)))


# ---- impacts ----

def impact_sand(rng):
    puff = exp_decay(lowpass(noise(0.25, rng), 900), 0.18, attack=0.001)
    grit = exp_decay(bandpass(noise(0.3, rng), 3000, 1.0), 0.25)
    return normalize(mix((puff, 1.0, 0), (grit, 0.3, 0.01)), 0.7)


def impact_wood(rng):
    knock = mix(*[(resonator(0.25, f, 0.12, rng), g, 0) for f, g in ((310, 1.0), (520, 0.6), (870, 0.35))])
    crack = exp_decay(bandpass(noise(0.1, rng), 2000, 1.5), 0.05)
    return normalize(mix((knock, 1.0, 0), (crack, 0.6, 0)), 0.8)


def impact_metal(rng):
    ping = mix(*[(resonator(0.6, f, 0.45, rng), g, 0) for f, g in ((1320, 1.0), (2110, 0.6), (3170, 0.4), (4230, 0.2))])
    hit = exp_decay(highpass(noise(0.03, rng), 2500), 0.02)
    return normalize(mix((ping, 0.7, 0), (hit, 1.0, 0)), 0.75)


def impact_flesh(rng):
    thud = exp_decay(lowpass(noise(0.18, rng), 350), 0.14, attack=0.001)
    low = exp_decay(sweep(0.15, 120, 60), 0.12)
    squelch = exp_decay(bandpass(noise(0.12, rng), 900, 2.0), 0.08)
    return normalize(mix((thud, 1.0, 0), (low, 0.7, 0), (squelch, 0.4, 0.01)), 0.8)


# ---- explosions ----

def explosion(rng, seconds=1.8, debris=False):
    blast = exp_decay(lowpass(noise(seconds, rng), 700), seconds * 0.8, attack=0.003)
    crack = exp_decay(highpass(noise(0.2, rng), 1500), 0.12)
    rumble = exp_decay(sweep(seconds, 70, 28), seconds * 0.9)
    parts = [(blast, 1.0, 0), (crack, 0.6, 0), (rumble, 0.9, 0)]
    if debris:
        for _ in range(28):
            t = 0.3 + rng.random() * (seconds - 0.6)
            chunk = exp_decay(bandpass(noise(0.15, rng), rng.uniform(300, 2500), 2.0), rng.uniform(0.05, 0.14))
            parts.append((chunk, rng.uniform(0.15, 0.45), t))
    return normalize(soft_clip(fade_out(mix(*parts), 0.3), 2.0))


# ---- bodies ----

def grunt(rng, pitch, vowel_formants, seconds, drop=0.7, breath=0.25):
    """A short voiced cry: a pitch-falling pulse train through two vowel formants."""
    f0 = lambda t: pitch * (1.0 - (1.0 - drop) * min(1.0, t / seconds)) * (1 + 0.03 * math.sin(t * 40))
    src = saw(seconds, f0)
    f1, f2 = vowel_formants
    voiced = mix((bandpass(src, f1, 5.0), 1.0, 0), (bandpass(src, f2, 6.0), 0.6, 0))
    air = bandpass(noise(seconds, rng), f2, 1.2)
    body = envelope(mix((voiced, 1.0, 0), (air, breath, 0)),
                    [(0, 0), (0.03, 1.0), (seconds * 0.6, 0.8), (seconds, 0)])
    return normalize(soft_clip(lowpass(body, 3500), 1.5), 0.8)


def hit_grunt(rng, variant):
    pitch, formants = [(140, (650, 1100)), (120, (550, 1000)), (160, (700, 1200))][variant % 3]
    return normalize(mix((impact_flesh(rng), 0.6, 0), (grunt(rng, pitch, formants, 0.32), 1.0, 0.02)))


def death_cry(rng, variant):
    pitch, formants, sec = [(170, (750, 1150), 0.9), (130, (600, 1000), 1.1), (150, (500, 900), 0.8)][variant % 3]
    return grunt(rng, pitch, formants, sec, drop=0.5, breath=0.35)


def player_hit(rng, variant):
    pitch = [115, 105, 125][variant % 3]
    return normalize(mix((impact_flesh(rng), 0.9, 0), (grunt(rng, pitch, (600, 1050), 0.28, drop=0.8), 0.8, 0.03)))


def player_death(rng, variant):
    cry = grunt(rng, [110, 95][variant % 2], (550, 950), 1.3, drop=0.45, breath=0.4)
    fall = exp_decay(lowpass(noise(0.4, rng), 300), 0.3)
    return normalize(mix((cry, 1.0, 0), (fall, 0.7, 1.2)))


# ---- interface ----

def blip(hz, seconds, rng=None):
    return exp_decay(sine(seconds, hz), seconds, attack=0.001)


def ui_click(rng):
    return normalize(mix((blip(1400, 0.04), 1.0, 0), (exp_decay(highpass(noise(0.01, rng), 3000), 0.01), 0.4, 0)), 0.6)


def ui_play(rng):
    return normalize(mix((blip(660, 0.12), 1.0, 0), (blip(880, 0.12), 1.0, 0.09), (blip(1320, 0.25), 0.9, 0.18)), 0.7)


def ui_buy(rng):
    ding = mix((resonator(0.5, 1320, 0.4), 1.0, 0), (resonator(0.5, 2640, 0.3), 0.5, 0))
    ding2 = mix((resonator(0.6, 1760, 0.5), 1.0, 0), (resonator(0.6, 3520, 0.35), 0.5, 0))
    return normalize(mix((ding, 1.0, 0), (ding2, 1.0, 0.08)), 0.7)


def ui_next(rng):
    swish = envelope(bandpass(noise(0.18, rng), 2500, 1.0), [(0, 0), (0.06, 1), (0.18, 0)])
    return normalize(mix((swish, 0.6, 0), (blip(990, 0.06), 0.8, 0.05)), 0.6)


def ui_lock(rng):
    buzz = exp_decay(lowpass(saw(0.12, lambda t: 150), 1200), 0.12)
    return normalize(mix((buzz, 1.0, 0), (buzz, 1.0, 0.15)), 0.6)
