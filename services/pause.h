// SPDX-License-Identifier: GPL-3.0-or-later
// Pauses: the plain pause and the pause that answers keys.
//
// The two executables differ only here: shirewise pauses in whole
// milliseconds with a calibrated delay (pause_delay), shirewise-evt waits on
// an event-wait interval of exact microseconds (pause_event). Each executable
// links one of pause_use_delay.cpp / pause_use_event.cpp, which bind pause and
// pause_answering_keys to its variant; both variants stay callable by name for tests.
#pragma once

#include <chrono>
#include <cstdint>

#include "state/record.h"

// Waits `duration`; takes no key.
void pause(GameRecord& g, std::chrono::microseconds duration);
// Waits `duration` and answers waiting keys through read_key; returns the
// last key answered (0 for none, or for the first read of an extended key).
char pause_answering_keys(GameRecord& g, std::chrono::microseconds duration);
// "delay" or "event": the variant this executable links.
const char* pause_variant_name();

namespace pause_delay {
void pause(GameRecord& g, std::chrono::microseconds duration);
char pause_answering_keys(GameRecord& g, std::chrono::microseconds duration);
}  // namespace pause_delay

namespace pause_event {
void pause(GameRecord& g, std::chrono::microseconds duration);
char pause_answering_keys(GameRecord& g, std::chrono::microseconds duration);
}  // namespace pause_event

// The event-wait service (g.timer): starts an interval of duration_us
// microseconds that sets bit 7 of *done_flag when it ends; returns non-zero
// (refused) while an earlier interval still runs.
unsigned start_interval(GameRecord& g, std::uint32_t duration_us, std::uint8_t* done_flag);
// Cancels a running interval.
void cancel_interval(GameRecord& g);
