// The kinds of mistake the practice log names: the game labels each wrong
// answer with one as it writes the log, and the reader checks the label.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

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

// The first kind that fits a typed answer to upper `op` lower (op '+' or '-';
// for '-' the larger number is the upper one). The answer has as many places
// as the right one, so `typed` / 10 is the tens place (and hundreds) typed.
// - carry forgotten: a carry into the tens, into the hundreds, or both, left out
//   (47 + 38 answered 75, 64 + 73 answered 037, 99 + 99 answered 088);
// - borrow forgotten: the ones borrowed from the tens and the tens not reduced;
// - smaller from larger: the ones digit is the larger ones digit minus the
//   smaller and the tens were not reduced either (53 - 17 answered 44); with
//   one place to type only the ones digit tells;
// - digits swapped, off by one, other.
constexpr Mistake classify_mistake(char op, int upper, int lower, int typed) {
  const int answer = op == '+' ? upper + lower : upper - lower;
  if (typed == answer) return Mistake::none;
  const int upper_ones = upper % 10, lower_ones = lower % 10;
  if (op == '+') {
    const bool ones_carry = upper_ones + lower_ones >= 10;
    const bool hundreds_carry = answer >= 100;
    if (ones_carry && typed == answer - 10) return Mistake::carry_forgotten;
    if (hundreds_carry && typed == answer - 100) return Mistake::carry_forgotten;
    if (ones_carry && hundreds_carry && typed == answer - 110) return Mistake::carry_forgotten;
  }
  const bool borrows = op == '-' && upper_ones < lower_ones;
  if (borrows && typed == answer + 10) return Mistake::borrow_forgotten;
  if (borrows && typed % 10 == lower_ones - upper_ones && (answer < 10 || typed / 10 == upper / 10 - lower / 10))
    return Mistake::smaller_from_larger;
  if (answer >= 10) {
    int reversed = 0;
    for (int rest = answer; rest > 0; rest /= 10) reversed = reversed * 10 + rest % 10;
    if (reversed != answer && typed == reversed) return Mistake::digits_swapped;
  }
  if (typed == answer + 1 || typed == answer - 1) return Mistake::off_by_one;
  return Mistake::other;
}

}  // namespace practice
