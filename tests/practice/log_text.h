// SPDX-License-Identifier: GPL-3.0-or-later
// A practice log written card by card, for tests that work its figures out by hand.
#pragma once

#include <cstdio>
#include <string>

#include "practice/mistake.h"
#include "state/operation.h"
#include "tests/practice/known_log.h"

namespace {

// A log being written card by card.
struct LogText {
  std::string text = kHeader;
  int card = 0;
  // One card of a game on `day` (YYYY-MM-DD) of `range` ("0-9", "0-19", "10-99").
  LogText& add(const char* day, char op, const char* range, int upper, int lower, int typed, double seconds = 3.0,
               int lock = -1) {
    const int answer = op == '+' ? upper + lower : upper - lower;
    char line[240];
    std::snprintf(
        line, sizeof line, "%sT10:00:00+01:00,%d,%c,%s,%s,%d,%d,%d,%d,%d,0,%.1f,0,,%s\r\n", day, ++card, op, range,
        lock < 0 ? "" : std::to_string(lock).c_str(), upper, lower, answer, typed, typed == answer ? 1 : 0, seconds,
        std::string(practice::mistake_name(practice::classify_mistake(operation_of_sign(op), upper, lower, typed)))
            .c_str());
    text += line;
    return *this;
  }
  // `n` cards of a fact typed right.
  LogText& right(const char* day, char op, const char* range, int upper, int lower, int n, double seconds = 3.0) {
    for (int i = 0; i < n; ++i) add(day, op, range, upper, lower, op == '+' ? upper + lower : upper - lower, seconds);
    return *this;
  }
};

}  // namespace
