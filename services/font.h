// SPDX-License-Identifier: GPL-3.0-or-later
// Large block letters nine rows high (ten for f), drawn from stroke strings.
#pragma once

// Draws `letter` (one of a e f h i l m r s t w) with its top-left cell at
// (l, t) of the box (l, t)-(r, b), background bg, foreground fg. Cells no stroke
// covers are not written. Any other character changes nothing at all.
void draw_letter(char letter, int l, int t, int r, int b, int bg, int fg);
