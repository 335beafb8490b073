// SPDX-License-Identifier: GPL-3.0-or-later
// The places of a 10-99 card, each judged by its own digit: the ones, the
// tens, and the carry or borrow between them (the step of the operation's
// column method, state/operation.h).
//
// Pure: no file calls.
#pragma once

#include "practice/log_reader.h"

namespace practice {

// How the places of a 10-99 card were typed.
struct Places {
  bool ones_right = false;
  bool tens_right = false;  // the tens fact right, whether or not the step was made
  bool step_needed = false, step_made = false, step_forgotten = false;
};

// Judges the ones and the tens of a 10-99 card each by its own digit.
Places judge_places(const Card& card);

}  // namespace practice
