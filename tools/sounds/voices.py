"""Spoken lines: espeak-ng speaks each, sox gives it a field-radio colour."""
import subprocess


def speak(text, wav_path, voice="en-us", speed=150, pitch=35):
    subprocess.run(["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "-w", str(wav_path), text],
                   check=True)


# Commanders over the radio sound band-limited and slightly driven; the announcer is clean.
RADIO = ["gain", "-n", "-8", "highpass", "280", "lowpass", "3300", "overdrive", "6", "compand", "0.02,0.2", "-60,-40,-10,-6,0,-3",
         "gain", "-n", "-1"]
ANNOUNCER = ["gain", "-n", "-8", "highpass", "90", "compand", "0.02,0.2", "-60,-40,-10,-6,0,-3", "reverb", "20", "gain", "-n", "-1"]
