// SPDX-License-Identifier: GPL-3.0-or-later
// How a card of a game was chosen: dealt as every game deals, or by the
// "Weak Ones" deck from the practice log. The game record keeps it for the
// card on the table and the practice log writes it in its last column.
#pragma once

#include <cstdint>

enum class Chosen : std::uint8_t {
  ordinary,  // a card of an ordinary game
  weak,      // a fact the log shows weak
  untried,   // a fact never tried yet
  review,    // a learned fact due for review
  rest,      // a Weak Ones game's card dealt as in an ordinary game
  step,      // 10-99: a card that needs the carry or borrow the log shows forgotten
};
