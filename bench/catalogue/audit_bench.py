"""Batch audit of a generated ROM library with Python's zipfile, for comparison.

Usage: audit_bench.py ROM_DIR MANIFEST. Each manifest line is
set TAB parent TAB clone(0/1) TAB crc:name,crc:name,...
Prints the number of sets missing, OK and with a problem.
"""
import os
import sys
import zipfile


def directory(path):
    try:
        with zipfile.ZipFile(path) as archive:
            infos = [i for i in archive.infolist() if not i.is_dir()]
    except (OSError, zipfile.BadZipFile):
        return None
    crcs = {i.CRC for i in infos}
    names = {i.filename.replace("\\", "/").rsplit("/", 1)[-1].lower() for i in infos}
    return crcs, names


def audit(rom_dir, set_name, parent, clone, roms):
    own = os.path.join(rom_dir, set_name + ".zip")
    own = own if os.path.isfile(own) else None
    parent_zip = os.path.join(rom_dir, parent + ".zip") if clone and parent else None
    parent_zip = parent_zip if parent_zip and os.path.isfile(parent_zip) else None
    if not own and not parent_zip:
        return 0
    missing = list(roms)
    if own:
        index = directory(own)
        if index:
            crcs, names = index
            missing = [(c, n) for c, n in missing if c not in crcs and not (c == 0 and n.lower() in names)]
    if missing and parent_zip:
        index = directory(parent_zip)
        if index:
            missing = [(c, n) for c, n in missing if c not in index[0]]
    return 2 if missing else 1


def main():
    rom_dir, manifest = sys.argv[1], sys.argv[2]
    tally = [0, 0, 0]
    with open(manifest, encoding="latin-1") as lines:
        for line in lines:
            set_name, parent, clone, files = line.rstrip("\n").split("\t")
            roms = []
            for item in filter(None, files.split(",")):
                crc, name = item.split(":", 1)
                roms.append((int(crc), name))
            tally[audit(rom_dir, set_name, parent, clone == "1", roms)] += 1
    print(*tally)


if __name__ == "__main__":
    main()
