// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of mistake the practice log names: the game labels each wrong
// answer with one as it writes the log, and the reader checks the label.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "state/operation.h"

namespace practice {

// The mistake kinds, in their order of precedence.
enum class Mistake : unsigned char {
  none,
  carry_forgotten,
  borrow_forgotten,
  smaller_from_larger,
  digits_swapped,
  off_by_one,
  other
};

inline constexpr std::array<std::string_view, 7> kMistakeNames = {
    "", "carry forgotten", "borrow forgotten", "smaller from larger", "digits swapped", "off by one", "other"};

// The name of a mistake kind as the log writes it ("" for none).
constexpr std::string_view mistake_name(Mistake m) { return kMistakeNames[static_cast<std::size_t>(m)]; }

// The rules a label was given by. The game labels by today's rules; its
// first versions labelled by earlier ones, which differ in two places: a
// forgotten carry was seen only into the tens (not into the hundreds), and
// "smaller from larger" was judged by the ones digit alone (the tens typed not
// checked). The reader takes a label given by either, so old logs still read.
enum class MistakeRules : unsigned char { current, first_logs };

// The first kind that fits a typed answer to upper `op` lower (for a
// subtraction the larger number is the upper one). The answer has as many
// places as the right one, so `typed` / 10 is the tens place (and hundreds) typed.
// - carry forgotten: a carry into the tens, into the hundreds, or both, left out
//   (47 + 38 answered 75, 64 + 73 answered 037, 99 + 99 answered 088);
// - borrow forgotten: the ones borrowed from the tens and the tens not reduced;
// - smaller from larger: the ones digit is the larger ones digit minus the
//   smaller and the tens were not reduced either (53 - 17 answered 44); with
//   one place to type only the ones digit tells;
// - digits swapped, off by one, other.
constexpr Mistake classify_mistake(Operation op, int upper, int lower, int typed,
                                   MistakeRules rules = MistakeRules::current) {
  const int answer = answer_of(op, upper, lower);
  if (typed == answer) return Mistake::none;
  const bool current = rules == MistakeRules::current;
  const bool ones_step = ones_regroup(op, upper, lower);
  switch (regrouping_of(op)) {
    case Regrouping::carry: {
      const bool hundreds_carry = current && answer >= 100;
      if (ones_step && typed == answer - 10) return Mistake::carry_forgotten;
      if (hundreds_carry && typed == answer - 100) return Mistake::carry_forgotten;
      if (ones_step && hundreds_carry && typed == answer - 110) return Mistake::carry_forgotten;
      break;
    }
    case Regrouping::borrow: {
      if (ones_step && typed == answer + 10) return Mistake::borrow_forgotten;
      const bool tens_not_reduced = !current || answer < 10 || typed / 10 == upper / 10 - lower / 10;
      if (ones_step && typed % 10 == lower % 10 - upper % 10 && tens_not_reduced) return Mistake::smaller_from_larger;
      break;
    }
    case Regrouping::none:
      break;
  }
  if (answer >= 10) {
    int reversed = 0;
    for (int rest = answer; rest > 0; rest /= 10) reversed = reversed * 10 + rest % 10;
    if (reversed != answer && typed == reversed) return Mistake::digits_swapped;
  }
  if (typed == answer + 1 || typed == answer - 1) return Mistake::off_by_one;
  return Mistake::other;
}

}  // namespace practice
