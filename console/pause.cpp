// Both pause variants and the event-wait service they rest on.
#include "console/pause.h"

#include "console/conio.h"
#include "console/keys.h"

using namespace con;

char trash;
std::uint8_t doneFlag;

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

// Whole milliseconds of a duration, as the calibrated delay takes them.
unsigned whole_ms(std::uint32_t timeValue) { return static_cast<std::uint16_t>(timeValue / 1000); }

}  // namespace

// Clears trash, the flag and the event-wait service.
void reset_pause_state() {
  trash = 0;
  doneFlag = 0;
  service = EventWait{};
}

// Starts an event-wait interval, or refuses while one runs.
unsigned sT(std::uint32_t timeValue, std::uint8_t* doneFlagP) {
  // An earlier interval that has run out by now ended before this call: let
  // it set its flag first, so clearing the flag below is not undone by it.
  service_tick();
  *doneFlagP = 0;
  if (service.running) return 1;
  service.running = true;
  service.deadline_us = now_us() + timeValue;
  service.flag = doneFlagP;
  return 0;
}

// Cancels the running interval.
void cT() { service.running = false; }

namespace pause_delay {

// Pauses whole milliseconds.
void j_w(std::uint32_t timeValue) { delay(whole_ms(timeValue)); }

// Answers one waiting key, then pauses whole milliseconds.
void w_a_c(std::uint32_t timeValue) {
  const unsigned tV = whole_ms(timeValue);
  if (kbhit()) trash = getesc();
  delay(tV);
}

}  // namespace pause_delay

namespace pause_event {

// The loops end when the flag is set, or when no interval is left that could
// set it (a refused request whose earlier interval went elsewhere): a pause
// never waits forever.
// Pauses on an event-wait interval.
void j_w(std::uint32_t timeValue) {
  sT(timeValue, &doneFlag);
  for (;;) {
    service_tick();
    if (doneFlag != 0 || !service.running) break;
    sleep_until(service.deadline_us);
  }
  cT();
}

// Pauses on an event-wait interval, answering keys as they arrive.
void w_a_c(std::uint32_t timeValue) {
  sT(timeValue, &doneFlag);
  for (;;) {
    service_tick();
    if (doneFlag != 0 || !service.running) break;
    if (kbhit()) {
      trash = getesc();
      continue;
    }
    wait_key_until(service.deadline_us);
  }
  cT();
}

}  // namespace pause_event
