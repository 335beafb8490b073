// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal host's colours: the sixteen VGA colours shown in what the
// terminal offers (256 colours, 16, 8 or none), as curses colour pairs made
// when first needed.
#pragma once

#include <cstdint>

#include "host/terminal/curses.h"

namespace host {

// How the terminal shows colours.
enum class Palette {
  cube256,  // 256 colours: the cube entries nearest the VGA colours
  ansi16,   // 16 colours: ANSI colours, bright ones for 8-15
  ansi8,    // 8 colours and 64 pairs: bright foregrounds through bold
  mono,     // no colours: reverse for a coloured background
};

class TerminalColors {
 public:
  // Picks the palette from what the started terminal offers.
  void choose();
  // The curses attributes and colour pair that show an attribute byte.
  void style_of(std::uint8_t attr, attr_t& a, short& pair);

 private:
  // The colour pair of a foreground and background, made on first use.
  short pair_for(int fg, int bg);

  Palette palette_ = Palette::mono;
  short pairs_[16][8] = {};  // by foreground and background; -1: not made yet
  int next_pair_ = 1;
};

}  // namespace host
