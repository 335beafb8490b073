// SPDX-License-Identifier: GPL-3.0-or-later
// The time spent in the escape prompt, kept so that the practice log can
// leave it out of the seconds a card took.
#pragma once

#include <cstdint>

// Adds the time from its making to its end (Continue, or Quit unwinding) to the total.
class EscapePromptTimer {
 public:
  EscapePromptTimer();
  ~EscapePromptTimer();
  EscapePromptTimer(const EscapePromptTimer&) = delete;
  EscapePromptTimer& operator=(const EscapePromptTimer&) = delete;

 private:
  std::int64_t opened_us_;
};

// Microseconds spent in the escape prompt since the program started.
std::int64_t escape_prompt_total_us();
