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

// Receives the character of a key answered by pause_answering_keys.
extern char answered_key;
// Completion flag of the event wait: bit 7 is set when the interval has passed.
extern std::uint8_t interval_done;

// Waits `duration`; takes no key.
void pause(std::chrono::microseconds duration);
// Waits `duration` and answers waiting keys through read_key.
void pause_answering_keys(std::chrono::microseconds duration);
// "delay" or "event": the variant this executable links.
extern const char* const pause_variant_name;

namespace pause_delay {
void pause(std::chrono::microseconds duration);
void pause_answering_keys(std::chrono::microseconds duration);
}  // namespace pause_delay

namespace pause_event {
void pause(std::chrono::microseconds duration);
void pause_answering_keys(std::chrono::microseconds duration);
}  // namespace pause_event

// The event-wait service: starts an interval of duration_us microseconds that
// sets bit 7 of *done_flag when it ends; returns non-zero (refused) while an
// earlier interval still runs.
unsigned start_interval(std::uint32_t duration_us, std::uint8_t* done_flag);
// Cancels a running interval.
void cancel_interval();

// Puts answered_key, interval_done and the event-wait service back to start values.
void reset_pause_state();
