#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the launcher's icon (shirewise.svg, and with ImageMagick the PNGs
icons/shirewise-N.png at 16, 32, 48, 64, 128 and 256 pixels) from the 24x24
picture in host/window/icon.h, so that the window and the desktop menu show
the same card."""
import pathlib
import re
import subprocess

here = pathlib.Path(__file__).resolve().parent
header = (here.parent / "host" / "window" / "icon.h").read_text()
rows = re.findall(r'^\s*"([.a-z]{24})",$', header, re.M)
colours = dict(re.findall(r"case '(\w)':\s*return 0xFF([0-9A-F]{6});", header))
assert len(rows) == 24, "the icon has 24 rows"

rects = []
for y, row in enumerate(rows):
    x = 0
    while x < 24:
        c = row[x]
        run = 1
        while x + run < 24 and row[x + run] == c:
            run += 1
        if c in colours:
            rects.append(f'<rect x="{x}" y="{y}" width="{run}" height="1" fill="#{colours[c]}"/>')
        x += run
svg = ('<?xml version="1.0" encoding="UTF-8"?>\n'
       '<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 24 24" '
       'shape-rendering="crispEdges">\n'
       '<title>SHIRE WISE</title>\n' + "\n".join(rects) + "\n</svg>\n")
(here / "shirewise.svg").write_text(svg)
# The PNGs: each pixel of the picture a square of whole pixels, centred in
# the icon's size with a transparent margin, so that every edge stays sharp;
# only 16, smaller than the picture, is the 48 scaled down by averaging.
SIZES = {16: 2, 32: 1, 48: 2, 64: 2, 128: 5, 256: 10}  # size: pixels per picture pixel


def picture(scale):
    """The picture at a whole scale, as a PAM image."""
    side = 24 * scale
    pam = bytearray(f"P7\nWIDTH {side}\nHEIGHT {side}\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n".encode())
    for y in range(side):
        for x in range(side):
            c = rows[y // scale][x // scale]
            pam += bytes.fromhex(colours[c]) + b"\xff" if c in colours else b"\0\0\0\0"
    return bytes(pam)


(here / "icons").mkdir(exist_ok=True)
for size, scale in SIZES.items():
    fit = ["-filter", "box", "-resize", f"{size}x{size}"] if 24 * scale > size else []
    subprocess.run(["convert", "pam:-", *fit, "-background", "none", "-gravity", "center", "-extent",
                    f"{size}x{size}", "-strip", "PNG32:" + str(here / "icons" / f"shirewise-{size}.png")],
                   input=picture(scale), check=True)
