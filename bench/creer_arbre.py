#!/usr/bin/env python3
"""Makes the benchmark tree: DOSSIERS folders and FICHIERS sparse files
(truncate, so it costs almost no disk), the same tree for the same seed.

usage: creer_arbre.py DESTINATION [--dossiers 40000] [--fichiers 400000] [--graine 1]

DESTINATION must not exist. Prints the expected counts: files, folders below
DESTINATION, apparent bytes of the files.
"""
import argparse
import os
import random
import sys


def taille(rng):
    t = rng.random()
    if t < 0.05:
        return 0
    if t < 0.65:
        return rng.randrange(1, 16 * 1024)
    if t < 0.95:
        return rng.randrange(16 * 1024, 4 * 1024 * 1024)
    return rng.randrange(4 * 1024 * 1024, 128 * 1024 * 1024)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("destination")
    p.add_argument("--dossiers", type=int, default=40000)
    p.add_argument("--fichiers", type=int, default=400000)
    p.add_argument("--graine", type=int, default=1)
    a = p.parse_args()
    if os.path.exists(a.destination):
        sys.exit(f"{a.destination} exists already")
    rng = random.Random(a.graine)

    # A random recursive tree: each folder hangs under a folder made before
    # it, which gives a few wide folders near the top and depths up to ~25.
    dossiers = [a.destination]
    os.mkdir(a.destination)
    for i in range(a.dossiers):
        parent = dossiers[rng.randrange(len(dossiers))]
        chemin = os.path.join(parent, f"d{i:05d}")
        os.mkdir(chemin)
        dossiers.append(chemin)

    octets = 0
    gros = 0
    for i in range(a.fichiers):
        dossier = dossiers[rng.randrange(len(dossiers))]
        if i % 20000 == 0:
            # Now and then a big file, 256 MiB or more, and a cache tag.
            t = (256 << 20) + rng.randrange(0, 8 << 30)
            gros += 1
            nom = f"gros{i:06d}.img"
        elif i % 20000 == 1:
            t = 43
            nom = "CACHEDIR.TAG"
            if os.path.exists(os.path.join(dossier, nom)):
                nom = f"f{i:06d}.dat"
        else:
            t = taille(rng)
            nom = f"f{i:06d}.dat"
        fd = os.open(os.path.join(dossier, nom), os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644)
        if t:
            os.ftruncate(fd, t)
        os.close(fd)
        octets += t
    print(a.fichiers, a.dossiers, octets, f"({gros} files of 256 MiB or more)")


if __name__ == "__main__":
    main()
