#!/usr/bin/env python3
"""Builds the game's sounds into assets/sounds/ (content-build time; the tests only read the result).

    python3 tools/sounds/make_sounds.py            # everything
    python3 tools/sounds/make_sounds.py --only vo_  # files whose name starts with vo_

Designed sounds and music are synthesised here; spoken lines come from espeak-ng. Every file is
converted by sox to mono Ogg Vorbis at 22.05 kHz. It also writes assets/sounds/cues.json (which field
plays which clip) and the level's sound templates under assets/templates/.
"""
import argparse
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import catalogue  # noqa: E402
import synth  # noqa: E402
import voices  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOUNDS = ROOT / "assets" / "sounds"
TEMPLATES = ROOT / "assets" / "templates"
BUDGET_BYTES = 3 * 1024 * 1024

QUALITY = {"effect": "3", "voice": "2", "music": "1"}


def to_ogg(wav, out, quality, effects=()):
    subprocess.run(["sox", str(wav), "-C", quality, "-r", str(synth.RATE), "-c", "1", str(out), *effects], check=True)


def build_effect(name, make, tmp):
    sig = synth.trim_silence(make(synth.make_rng(name)))
    wav = tmp / f"{name}.wav"
    synth.write_wav(wav, synth.fade_out(sig, 0.01))
    to_ogg(wav, SOUNDS / f"{name}.ogg", QUALITY["effect"])


def build_music(name, make, tmp):
    wav = tmp / f"{name}.wav"
    synth.write_wav(wav, make(synth.make_rng(name)))
    to_ogg(wav, SOUNDS / f"{name}.ogg", QUALITY["music"])


def build_voice(name, text, style, tmp):
    wav = tmp / f"{name}.wav"
    voices.speak(text, wav, speed=165 if style == "radio" else 140, pitch=30 if style == "radio" else 40)
    chain = voices.RADIO if style == "radio" else voices.ANNOUNCER
    to_ogg(wav, SOUNDS / f"{name}.ogg", QUALITY["voice"], ["silence", "1", "0.02", "0.5%", "reverse", "silence", "1",
                                                           "0.02", "0.5%", "reverse", *chain])


def write_json(path, doc):
    path.write_text(json.dumps(doc, indent=2) + "\n")


def write_records():
    write_json(SOUNDS / "cues.json", {
        "comment": "Which clip each sound field plays. Written by tools/sounds/make_sounds.py.",
        "interactive_sound_player": catalogue.CUE_PLAYER,
        "ingame_music": catalogue.MUSIC_OBJECT,
        "play_fx": catalogue.INTERFACE_SOUNDS,
        "weapons": catalogue.WEAPONS,
    })
    write_json(TEMPLATES / "interactive_sound.json", {
        "comment": "The level's sound-cue player; its follower keeps it at the effects volume.",
        "name": "interactive_sound", "tag": "interactive_sound",
        "components": [
            {"type": "AudioSource", "play_on_awake": False, "loop": False},
            {"type": "AudioPause", "isMusic": False},
            dict({"type": "interactive_sound_player", "audio_player": "", "generic_vol": 0.3}, **catalogue.CUE_PLAYER),
        ]})
    write_json(TEMPLATES / "ingame_music.json", {
        "comment": "The level's music; the level end switches it to clip2. Its follower keeps it at the music volume.",
        "name": "ingame_music", "tag": "ingame_music",
        "components": [
            {"type": "AudioSource", "clip": catalogue.MUSIC_OBJECT["clip1"], "loop": True, "play_on_awake": False},
            {"type": "AudioPause", "isMusic": True},
            dict({"type": "ingame_music"}, **catalogue.MUSIC_OBJECT),
        ]})
    write_json(TEMPLATES / "interface_sounds.json", {
        "comment": "The interface-sound player's components, for the main camera of every scene.",
        "name": "interface_sounds",
        "components": [
            {"type": "AudioSource", "play_on_awake": False},
            {"type": "AudioPause", "isMusic": False},
            dict({"type": "play_fx"}, **catalogue.INTERFACE_SOUNDS),
        ]})


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--only", default="", help="build only files whose name starts with this")
    args = ap.parse_args()
    for tool in ("sox", "espeak-ng"):
        if not shutil.which(tool):
            sys.exit(f"make_sounds: {tool} is needed and was not found")
    SOUNDS.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as t:
        tmp = pathlib.Path(t)
        for name, make in catalogue.EFFECTS.items():
            if name.startswith(args.only):
                build_effect(name, make, tmp)
        for name, make in catalogue.MUSIC.items():
            if name.startswith(args.only):
                build_music(name, make, tmp)
        for name, (text, style) in catalogue.VOICES.items():
            if name.startswith(args.only):
                build_voice(name, text, style, tmp)
    write_records()
    shipped = {p.name for p in SOUNDS.glob("*.ogg")}
    wanted = {f"{n}.ogg" for n in [*catalogue.EFFECTS, *catalogue.MUSIC, *catalogue.VOICES]}
    for stale in sorted(shipped - wanted):
        print(f"make_sounds: {stale} is not in the catalogue any more; remove it", file=sys.stderr)
    total = sum(p.stat().st_size for p in SOUNDS.iterdir())
    print(f"make_sounds: {len(wanted)} sounds, {total / 1024:.0f} KiB in {SOUNDS}")
    if total > BUDGET_BYTES:
        sys.exit(f"make_sounds: the sounds take {total} bytes, over the {BUDGET_BYTES} budget")


if __name__ == "__main__":
    main()
