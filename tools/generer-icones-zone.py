#!/usr/bin/env python3
"""Draws the two notification-area icons and writes them as .ico files
holding PNG images of 16, 24, 32, 48, 64 and 256 pixels:

  icone-normale.ico  a dark rounded square with a light drive outline
                     holding a short green bar and a small round light;
  icone-alerte.ico   the same square and outline filled by a red bar.

usage: tools/generer-icones-zone.py [SRC_ZONE_DIR]   (default: src/zone beside tools/)
"""
import os
import struct
import sys

from dessin_icone import boite_arrondie, disque, pixels, png

TAILLES = (16, 24, 32, 48, 64, 256)

# Drawn on a 128-unit square whatever the pixel size.
UNITES = 128.0
FOND = (0x1F, 0x25, 0x29)
CLAIR = (0xE8, 0xEC, 0xEF)
VERT = (0x3C, 0xC4, 0x7E)
ROUGE = (0xE0, 0x4B, 0x4B)


def dessinateur(alerte, taille):
    # Below 32 px the outline would fade: at least one pixel and a half wide.
    trait = max(7.0, 1.5 * UNITES / taille)

    def couleur(x, y):
        """Colour of one sample in units, None outside the square."""
        if boite_arrondie(x, y, 2, 2, 126, 126, 24) > 0:
            return None
        c = FOND
        d = boite_arrondie(x, y, 14, 34, 114, 94, 12)
        if -trait <= d <= 0:
            return CLAIR
        if alerte:
            # The red bar fills the whole inside of the outline.
            if d < -trait:
                c = ROUGE
            return c
        # A short green bar on the left and the round light on the right.
        if boite_arrondie(x, y, 28, 56, 64, 72, 4) <= 0:
            c = VERT
        if disque(x, y, 95, 64, 7) <= 0:
            c = CLAIR
        return c

    return couleur


def ico(images):
    """An .ico of PNG entries: images is a list of (size, png bytes)."""
    entete = struct.pack("<HHH", 0, 1, len(images))
    repertoire = b""
    corps = b""
    position = 6 + 16 * len(images)
    for taille, donnees in images:
        cote = 0 if taille >= 256 else taille  # 0 stands for 256
        repertoire += struct.pack("<BBBBHHII", cote, cote, 0, 0, 1, 32, len(donnees), position)
        corps += donnees
        position += len(donnees)
    return entete + repertoire + corps


def main():
    dossier = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "src", "zone")
    for nom, alerte in (("icone-normale.ico", False), ("icone-alerte.ico", True)):
        images = [(t, png(t, pixels(dessinateur(alerte, t), t, UNITES / t))) for t in TAILLES]
        octets = ico(images)
        with open(os.path.join(dossier, nom), "wb") as f:
            f.write(octets)
        print(f"{nom}: {len(octets)} octets")


if __name__ == "__main__":
    main()
