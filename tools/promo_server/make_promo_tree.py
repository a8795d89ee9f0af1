#!/usr/bin/env python3
"""Writes the sample promotion tree served by promo_server (tools/promo_server).

    tools/promo_server/make_promo_tree.py [OUT_DIR]      (default: tools/promo_server/tree)

Layout, as the game's promotion downloader asks for it:
    inst/inst_links.html            eight store links, "," and line breaks between them
    inst/1.jpg .. inst/8.jpg        full-screen promotion pictures (PNG data; the game reads
                                    pictures by their content, not their name)
    com.studio.sniper/links.html    the five small-entry IDs of this game
    <part 2>/<part 1>.html, .jpg    each entry's "link,name" page and its icon
    json/index.json                 a geo-IP answer
    creatives/*.png                 the ad server's interstitial, banner and rewarded pictures
and, with no OUT_DIR, the level display's own promotion picture assets/sprites/promo/house_promo.png.

Everything is made here from code, byte for byte the same on every run.
"""
import os
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from png_file import encode_png  # noqa: E402

# A 5 x 7 block font: enough for the numbers and short titles on the cards.
FONT = {
    "0": "01110100011001110101110011000101110", "1": "00100011000010000100001000010001110",
    "2": "01110100010000100010001000100011111", "3": "11110000010000101110000010000111110",
    "4": "00010001100101010010111110001000010", "5": "11111100001111000001000011000101110",
    "6": "00110010001000011110100011000101110", "7": "11111000010001000100010000100001000",
    "8": "01110100011000101110100011000101110", "9": "01110100011000101111000010001001100",
    "A": "01110100011000111111100011000110001", "B": "11110100011000111110100011000111110",
    "D": "11110100011000110001100011000111110", "E": "11111100001000011110100001000011111",
    "G": "01110100011000010111100011000101111", "I": "01110001000010000100001000010001110",
    "K": "10001100101010011000101001001010001", "L": "10000100001000010000100001000011111",
    "M": "10001110111010110101100011000110001", "N": "10001110011010110011100011000110001",
    "O": "01110100011000110001100011000101110", "P": "11110100011000111110100001000010000",
    "R": "11110100011000111110101001001010001", "S": "01111100001000001110000010000111110",
    "T": "11111001000010000100001000010000100", "U": "10001100011000110001100011000101110",
    "V": "10001100011000110001100010101000100", "W": "10001100011000110101101011101110001",
    "Y": "10001100010101000100001000010000100", " ": "0" * 35, "-": "00000000000111000000000000000000000",
}


def png(width, height, pixel):
    return encode_png(width, height, (b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height)),
                      alpha=False)


def card(width, height, colour, text, scale):
    """A card of one colour with a light border, diagonal bands and a line of text in the middle."""
    r, g, b = colour
    glyph_w, glyph_h = 6 * scale, 8 * scale
    text_w = len(text) * glyph_w
    left, top = (width - text_w) // 2, (height - 7 * scale) // 2
    border = max(2, min(width, height) // 24)

    def pixel(x, y):
        if x < border or y < border or x >= width - border or y >= height - border:
            return (240, 240, 240)
        tx, ty = x - left, y - top
        if 0 <= tx < text_w and 0 <= ty < 7 * scale:
            ch = text[tx // glyph_w]
            gx, gy = (tx % glyph_w) // scale, ty // scale
            if gx < 5 and FONT.get(ch, FONT[" "])[gy * 5 + gx] == "1":
                return (255, 255, 255)
        band = ((x + y) // max(1, height // 5)) % 2
        k = 1.0 if band else 0.75
        return (int(r * k), int(g * k), int(b * k))

    return png(width, height, pixel)


GAMES = ["DESERT STRIKE", "SKY RAID", "TANK WAR", "NAVY SEAL", "JUNGLE OPS", "SNOW FORT", "CITY SIEGE", "NIGHT HAWK"]
COLOURS = [(180, 60, 40), (40, 110, 180), (70, 140, 60), (30, 60, 120), (40, 120, 80), (120, 140, 170),
           (140, 90, 40), (60, 40, 100)]
ENTRIES = [("com-studio-desert-strike", "Desert Strike"), ("com-studio-sky-raid", "Sky Raid"),
           ("com-studio-tank-war", "Tank War"), ("com-studio-navy-seal", "Navy Seal"),
           ("com-studio-jungle-ops", "Jungle Ops")]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "tree")
    links = ["market://details?id=com.studio." + g.lower().replace(" ", "") for g in GAMES]
    write(os.path.join(out, "inst", "inst_links.html"), ",\n".join(links) + "\n")
    for n, (game, colour) in enumerate(zip(GAMES, COLOURS), start=1):
        write(os.path.join(out, "inst", f"{n}.jpg"), card(320, 180, colour, game, 3))
    write(os.path.join(out, "com.studio.sniper", "links.html"), ",\n".join(i for i, _ in ENTRIES) + "\n")
    for k, (entry_id, name) in enumerate(ENTRIES):
        parts = entry_id.split("-")
        part1, part2 = "-".join(parts[:2]), "-".join(parts[2:4])
        write(os.path.join(out, part2, part1 + ".html"), f"market://details?id=com.studio.{parts[2]}{parts[3]},{name}\n")
        write(os.path.join(out, part2, part1 + ".jpg"), card(96, 96, COLOURS[k], str(k + 1), 6))
    write(os.path.join(out, "json", "index.json"),
          '{"status":"success","country":"France","countryCode":"FR","query":"127.0.0.1"}\n')
    write(os.path.join(out, "creatives", "interstitial.png"), card(640, 360, (200, 120, 20), "SPONSOR AD", 5))
    write(os.path.join(out, "creatives", "rewarded.png"), card(640, 360, (120, 30, 150), "REWARD VIDEO", 5))
    write(os.path.join(out, "creatives", "banner.png"), card(728, 90, (20, 140, 140), "SPONSOR BANNER", 3))
    if len(sys.argv) <= 1:
        # The level display's own promotion picture, shown before anything was downloaded.
        assets = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sprites", "promo")
        write(os.path.join(assets, "house_promo.png"), card(640, 360, (90, 90, 100), "MORE GAMES", 5))


if __name__ == "__main__":
    main()
