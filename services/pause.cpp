// Both pause variants and the event-wait service they rest on.
#include "services/pause.h"

#include "platform/conio.h"
#include "services/keys.h"

using namespace con;

char answered_key;
std::uint8_t interval_done;

namespace {

// The event-wait service: one interval at a time, whose end sets a flag byte.
struct EventWait {
  bool running = false;
  std::int64_t deadline_us = 0;
  std::uint8_t* flag = nullptr;
};
EventWait service;

// Lets the service notice that its interval has ended, as its timer would.
void service_tick() {
  if (service.running && now_us() >= service.deadline_us) {
    *service.flag |= 0x80;
    service.running = false;
  }
}

// The microseconds of a duration as the pause services take them (32 bits).
std::uint32_t us_of(std::chrono::microseconds duration) { return static_cast<std::uint32_t>(duration.count()); }

// Whole milliseconds of a duration, as the calibrated delay takes them.
unsigned whole_ms(std::chrono::microseconds duration) { return static_cast<std::uint16_t>(us_of(duration) / 1000); }

}  // namespace

// Clears answered_key, the flag and the event-wait service.
void reset_pause_state() {
  answered_key = 0;
  interval_done = 0;
  service = EventWait{};
}

// Starts an event-wait interval, or refuses while one runs.
unsigned start_interval(std::uint32_t duration_us, std::uint8_t* done_flag) {
  // An earlier interval that has run out by now ended before this call: let
  // it set its flag first, so clearing the flag below is not undone by it.
  service_tick();
  *done_flag = 0;
  if (service.running) return 1;
  service.running = true;
  service.deadline_us = now_us() + duration_us;
  service.flag = done_flag;
  return 0;
}

// Cancels the running interval.
void cancel_interval() { service.running = false; }

namespace pause_delay {

// Pauses whole milliseconds.
void pause(std::chrono::microseconds duration) { delay(whole_ms(duration)); }

// Answers one waiting key, then pauses whole milliseconds.
void pause_answering_keys(std::chrono::microseconds duration) {
  const unsigned ms = whole_ms(duration);
  if (kbhit()) answered_key = read_key();
  delay(ms);
}

}  // namespace pause_delay

namespace pause_event {

// The loops end when the flag is set, or when no interval is left that could
// set it (a refused request whose earlier interval went elsewhere): a pause
// never waits forever.
// Pauses on an event-wait interval.
void pause(std::chrono::microseconds duration) {
  start_interval(us_of(duration), &interval_done);
  for (;;) {
    service_tick();
    if (interval_done != 0 || !service.running) break;
    sleep_until(service.deadline_us);
  }
  cancel_interval();
}

// Pauses on an event-wait interval, answering keys as they arrive.
void pause_answering_keys(std::chrono::microseconds duration) {
  start_interval(us_of(duration), &interval_done);
  for (;;) {
    service_tick();
    if (interval_done != 0 || !service.running) break;
    if (kbhit()) {
      answered_key = read_key();
      continue;
    }
    wait_key_until(service.deadline_us);
  }
  cancel_interval();
}

}  // namespace pause_event
