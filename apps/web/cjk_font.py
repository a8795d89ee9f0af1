#!/usr/bin/env python3
"""Cuts the CJK fallback font down to the characters the game's texts use, for the browser page.

  cjk_font.py SUBSETTER FONT OUT ASSET_DIR

Every character from U+2E80 up (CJK ideographs, kana, hangul, full-width forms and punctuation)
found in the language documents (lang/*.xml) and the scene and record files (*.json) under
ASSET_DIR goes into OUT; SUBSETTER is fontTools' pyftsubset. A full CJK font is several
megabytes; the game's texts need a few hundred of its glyphs.
"""
import pathlib
import subprocess
import sys
import tempfile


def wanted_characters(asset_dir: pathlib.Path) -> str:
    chars = set()
    files = sorted(asset_dir.glob("lang/*.xml")) + sorted(asset_dir.rglob("*.json"))
    for f in files:
        try:
            text = f.read_text(encoding="utf-8")
        except (OSError, UnicodeDecodeError) as e:
            sys.exit(f"cjk_font: cannot read {f}: {e}")
        chars.update(c for c in text if ord(c) >= 0x2E80)
    return "".join(sorted(chars))


def main() -> None:
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    subsetter, font, out, asset_dir = sys.argv[1:]
    chars = wanted_characters(pathlib.Path(asset_dir))
    if not chars:
        sys.exit(f"cjk_font: no CJK text under {asset_dir}; nothing to cut the font to")
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as t:
        t.write(chars)
    pathlib.Path(out).parent.mkdir(parents=True, exist_ok=True)
    subprocess.run([subsetter, font, f"--text-file={t.name}", f"--output-file={out}", "--layout-features=*",
                    "--no-hinting", "--desubroutinize"], check=True)
    pathlib.Path(t.name).unlink()
    print(f"cjk_font: {len(chars)} characters, {pathlib.Path(out).stat().st_size} bytes in {out}")


if __name__ == "__main__":
    main()
