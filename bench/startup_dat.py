#!/usr/bin/env python3
"""Writes a Logiqx DAT of generated music packs, as the DAT tool writes them.

  startup_dat.py FILE GAMES
      GAMES packs of 4 to 19 VGM files each, a third of them clones, with
      makers, years and systems spread as in a real collection.
"""
import random
import sys
from xml.sax.saxutils import escape, quoteattr

SYSTEMS = ["Sega Mega Drive", "Nintendo Entertainment System", "Super Nintendo", "Game Boy",
           "PC Engine", "MSX", "Neo Geo", "Sega Master System", "Arcade", "Sharp X68000"]
CHIPS = ["YM2612, SN76489", "2A03", "SPC700", "DMG", "HuC6280", "AY-3-8910", "YM2610",
         "SN76489", "YM2151, SegaPCM", "YM2151, OKIM6258"]
WORDS = ["Super", "Mega", "Final", "Cosmic", "Crimson", "Silent", "Thunder", "Iron", "Golden",
         "Turbo", "Fighter", "Racer", "Quest", "Warrior", "Striker", "Blaster", "Force",
         "Knight", "Panic", "Attack", "Legend", "Squad", "Raider", "Hunter"]


def game_xml(rng, index, parents):
    clone = parents and rng.random() < 0.33
    title = " ".join(rng.choice(WORDS) for _ in range(rng.randint(2, 3)))
    name = f"pk{index:05d}"
    system = rng.randrange(len(SYSTEMS))
    lines = [f'\t<game name="{name}"' + (f' cloneof="{rng.choice(parents[-50:])}"' if clone else "") + ">"]
    lines.append(f"\t\t<description>{escape(title)} (Pack {index})</description>")
    lines.append(f"\t\t<year>{1978 + rng.randrange(30)}</year>")
    lines.append(f"\t\t<manufacturer>Maker {rng.randrange(2000)}</manufacturer>")
    lines.append(f"\t\t<system>{SYSTEMS[system]}</system>")
    lines.append(f"\t\t<hardware>{escape(CHIPS[system])}</hardware>")
    for track in range(1, rng.randint(4, 19) + 1):
        file = quoteattr(f"{track:02d} {rng.choice(WORDS)} {rng.choice(WORDS)}.vgz")
        lines.append(f'\t\t<rom name={file} size="{rng.randrange(2000, 400000)}" '
                     f'crc="{rng.getrandbits(32):08x}"/>')
    lines.append("\t</game>")
    if not clone:
        parents.append(name)
    return "\n".join(lines) + "\n"


def write_dat(path, games):
    rng = random.Random(22)
    parents = []
    with open(path, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<datafile>\n\t<header>\n'
                  "\t\t<name>Generated packs</name>\n\t</header>\n")
        for index in range(games):
            out.write(game_xml(rng, index, parents))
        out.write("</datafile>\n")


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    write_dat(argv[1], int(argv[2]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
