// SPDX-License-Identifier: GPL-3.0-or-later
// The ten cheers that greet a right answer and each choice of the set-up
// panel, 13 bytes an entry.
#pragma once

inline constexpr char cheers[10][13] = {"WAY TO GO!", "AW RIGHT !", "   OK !!  ", "EXCELLENT!", "YAAAAAY !!",
                                        "  YEP !!  ", "PERFECT-O!", "  COOL !  ", "AWESOME ! ", "  GREAT ! "};
