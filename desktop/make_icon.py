#!/usr/bin/env python3
"""Draws the launcher's icon (shirewise.svg, and shirewise.png at 48x48 with
ImageMagick) from the 24x24 picture in host/window_icon.h, so that the
window and the desktop menu show the same card."""
import pathlib
import re
import subprocess

here = pathlib.Path(__file__).resolve().parent
header = (here.parent / "host" / "window_icon.h").read_text()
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
# The PNG: each pixel of the picture a 2x2 square (no SVG renderer needed).
pam = bytearray(b"P7\nWIDTH 48\nHEIGHT 48\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n")
for y in range(48):
    for x in range(48):
        c = rows[y // 2][x // 2]
        pam += bytes.fromhex(colours[c]) + b"\xff" if c in colours else b"\0\0\0\0"
subprocess.run(["convert", "pam:-", "-strip", "PNG32:" + str(here / "shirewise.png")], input=bytes(pam), check=True)
