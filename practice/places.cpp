// SPDX-License-Identifier: GPL-3.0-or-later
// The places of a 10-99 card.
#include "practice/places.h"

namespace practice {

// Judges the ones and the tens of a 10-99 card each by its own digit.
Places judge_places(const Card& c) {
  Places p;
  const int u10 = c.upper / 10, l10 = c.lower / 10;
  const int typed_tens = c.typed / 10;  // the tens place, with the hundreds
  p.ones_right = c.typed % 10 == c.answer % 10;
  switch (regrouping_of(c.op)) {
    case Regrouping::carry: {
      const int carry = ones_regroup(c.op, c.upper, c.lower) ? 1 : 0;
      const int tens = u10 + l10;
      p.step_needed = carry == 1;
      // The tens fact is right with the carry, without it, or with the
      // hundreds' carry left out (64 + 73 typed 037).
      p.step_made = carry == 1 && (typed_tens == tens + 1 || typed_tens == tens + 1 - 10);
      p.step_forgotten = carry == 1 && (typed_tens == tens || typed_tens == tens - 10);
      p.tens_right = typed_tens == tens + carry || typed_tens == tens + carry - 10 || p.step_forgotten;
      break;
    }
    case Regrouping::borrow: {
      const int borrow = ones_regroup(c.op, c.upper, c.lower) ? 1 : 0;
      p.step_needed = borrow == 1;
      p.step_made = borrow == 1 && typed_tens == u10 - l10 - 1;
      p.step_forgotten = borrow == 1 && typed_tens == u10 - l10;
      p.tens_right = typed_tens == u10 - l10 - borrow || p.step_forgotten;
      break;
    }
    case Regrouping::none:  // no game deals such cards: the tens are not judged
      break;
  }
  return p;
}

}  // namespace practice
