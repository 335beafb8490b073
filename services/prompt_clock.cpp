// SPDX-License-Identifier: GPL-3.0-or-later
// The time spent in the escape prompt.
#include "services/prompt_clock.h"

#include "platform/conio.h"

namespace {
std::int64_t total_us = 0;
}  // namespace

EscapePromptTimer::EscapePromptTimer() : opened_us_(con::now_us()) {}

EscapePromptTimer::~EscapePromptTimer() { total_us += con::now_us() - opened_us_; }

std::int64_t escape_prompt_total_us() { return total_us; }
