"""What both icon generators draw with: signed distances of the shapes, the
supersampled RGBA pixels of a drawing, and a PNG around them."""
import math
import struct
import zlib

SUR = 4  # supersampling per axis, for smooth edges


def boite_arrondie(x, y, x0, y0, x1, y1, r):
    """Signed distance to a rounded rectangle (negative inside)."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    dx = abs(x - cx) - ((x1 - x0) / 2 - r)
    dy = abs(y - cy) - ((y1 - y0) / 2 - r)
    dehors = math.hypot(max(dx, 0.0), max(dy, 0.0))
    return dehors + min(max(dx, dy), 0.0) - r


def disque(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def pixels(couleur, taille, echelle=1.0):
    """PNG scanlines of a taille x taille image: couleur(x, y) gives the colour
    of one sample (x and y in pixels times echelle), or None outside."""
    n = SUR * SUR
    lignes = []
    for py in range(taille):
        ligne = bytearray([0])  # PNG filter: none
        for px in range(taille):
            r = g = b = a = 0
            for sy in range(SUR):
                for sx in range(SUR):
                    c = couleur((px + (sx + 0.5) / SUR) * echelle, (py + (sy + 0.5) / SUR) * echelle)
                    if c is not None:
                        r += c[0]
                        g += c[1]
                        b += c[2]
                        a += 1
            if a:
                # Colours unpremultiplied: the average of the covered samples.
                ligne += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                ligne += bytes(4)
        lignes.append(bytes(ligne))
    return b"".join(lignes)


def png(taille, donnees):
    def bloc(type_, contenu):
        corps = type_ + contenu
        return struct.pack(">I", len(contenu)) + corps + struct.pack(">I", zlib.crc32(corps))

    entete = struct.pack(">IIBBBBB", taille, taille, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + bloc(b"IHDR", entete)
            + bloc(b"IDAT", zlib.compress(donnees, 9)) + bloc(b"IEND", b""))
