// Pauses: the plain pause j_w and the pause w_a_c that answers keys.
//
// The two executables differ only here: shirewise pauses in whole
// milliseconds with a calibrated delay (pause_delay), shirewise-evt waits on
// an event-wait interval of exact microseconds (pause_event). Each executable
// links one of pause_use_delay.cpp / pause_use_event.cpp, which bind j_w and
// w_a_c to its variant; both variants stay callable by name for tests.
#pragma once

#include <cstdint>

// Receives the character of a key answered by w_a_c.
extern char trash;
// Completion flag of the event wait: bit 7 is set when the interval has passed.
extern std::uint8_t doneFlag;

// Waits timeValue microseconds; takes no key.
void j_w(std::uint32_t timeValue);
// Waits timeValue microseconds and answers waiting keys through getesc.
void w_a_c(std::uint32_t timeValue);
// "delay" or "event": the variant this executable links.
extern const char* const pause_variant_name;

namespace pause_delay {
void j_w(std::uint32_t timeValue);
void w_a_c(std::uint32_t timeValue);
}  // namespace pause_delay

namespace pause_event {
void j_w(std::uint32_t timeValue);
void w_a_c(std::uint32_t timeValue);
}  // namespace pause_event

// The event-wait service: starts an interval that sets bit 7 of *doneFlagP when
// it ends; returns non-zero (refused) while an earlier interval still runs.
unsigned sT(std::uint32_t timeValue, std::uint8_t* doneFlagP);
// Cancels a running interval.
void cT();

// Puts trash, doneFlag and the event-wait service back to start values.
void reset_pause_state();
