// SPDX-License-Identifier: GPL-3.0-or-later
// The sixteen text colours by name, the blink bit, and the three shade
// characters the backgrounds are made of.
#pragma once

namespace con {

// A text colour: the low four bits of an attribute (backgrounds use 0-7).
enum Color : int {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGray = 7,
  kDarkGray = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

// Added to a text colour, makes it blink.
inline constexpr int kBlink = 128;

// The shade characters: ░ ▒ ▓.
inline constexpr unsigned char kLightShade = 0xB0;
inline constexpr unsigned char kMediumShade = 0xB1;
inline constexpr unsigned char kDarkShade = 0xB2;

}  // namespace con
