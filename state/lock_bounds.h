// SPDX-License-Identifier: GPL-3.0-or-later
// The bounds of the lock value: where the padlock starts, how far Up and
// Down go, and so which locks a game can be set to. The padlock of the
// set-up panel moves by these, and the report suggests only locks within them.
#pragma once

#include "state/operation.h"

// The value the padlock starts at in a range (10 = 0-9, 20 = 0-19, 100 = 10-99).
constexpr int lock_start(int range) { return range / 2; }

// Whether Up may raise the value: not past the range's highest number.
constexpr bool lock_can_raise(int range, int value) { return value != range - 1; }

// Whether Down may lower the value: not below 10 in 10-99, 1 in a
// subtraction, 0 otherwise (any operation but subtraction as addition).
constexpr bool lock_can_lower(Operation op, int range, int value) {
  if (range == 100 && value == 10) return false;
  if (op == Operation::subtract && value == 1) return false;
  return value != 0;
}

// The lowest value Down reaches in a range (10-99, 0-19, 0-9).
constexpr int lock_lowest(Operation op, int range) {
  if (range == 100) return 10;
  return op == Operation::subtract ? 1 : 0;
}

// Whether the padlock can be set to `value` in a range: from the start value
// by Up and Down, within the lowest and the highest.
constexpr bool lock_settable(Operation op, int range, int value) {
  return value >= lock_lowest(op, range) && value <= range - 1;
}
