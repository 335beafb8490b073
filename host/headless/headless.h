// SPDX-License-Identifier: GPL-3.0-or-later
// The headless host for tests: scripted keys, a virtual clock that jumps to
// each deadline, and a log of the tones with their virtual times. A whole game
// runs in milliseconds and every run is reproducible.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host.h"

namespace host {

// Thrown when the program waits for a key the script will never give, or when
// virtual time runs on too long without a key being taken.
struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class HeadlessHost final : public con::Host {
 public:
  // Attaches itself to the console; the destructor detaches it.
  HeadlessHost();
  ~HeadlessHost() override;
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // ---- The key script: entries are delivered in order, one at a time. ----
  // The key arrives when the program blocks waiting for a key (a menu, an
  // answer, a "hit a key" wait), never during a pause.
  void key(std::uint16_t word);
  void keys(std::initializer_list<std::uint16_t> words);
  // Each character of text as an ordinary key, via key().
  void type(const char* text);
  // The key is typed at virtual time t_us (or at once if that has passed).
  void key_at(std::int64_t t_us, std::uint16_t word);
  // The key is typed at the first check (any wait, a pause included, or a
  // kbhit) at which `when` holds, e.g. when a text has appeared on the screen.
  // Typed during a pause, it waits in the buffer like any typed-ahead key.
  void key_when(std::function<bool()> when, std::uint16_t word);
  // The key is in the keyboard buffer now, as if typed ahead.
  void key_now(std::uint16_t word);
  // Script entries not yet delivered.
  std::size_t script_left() const { return script_.size(); }

  // ---- Clock ----
  std::int64_t now_us() override { return now_us_; }
  std::int64_t wall_seconds() override { return wall_base_s_ + now_us_ / 1000000; }
  void set_wall_base(std::int64_t seconds) { wall_base_s_ = seconds; }
  // The start value the deal mixes into the clock's seconds: fixed, so that
  // every run is reproducible; 0 (the deals of the clock alone) unless set.
  std::uint32_t start_mix() override { return start_mix_; }
  void set_start_mix(std::uint32_t mix) { start_mix_ = mix; }
  // How long virtual time may run without a key being delivered before the
  // run is stopped with ScriptExhausted (default 30 virtual minutes).
  void set_idle_limit_us(std::int64_t us) { idle_limit_us_ = us; }

  // ---- Speaker ----
  struct Tone {
    std::int64_t t_us;
    double hz;  // 0 = silence
  };
  const std::vector<Tone>& tones() const { return tones_; }
  void clear_tones() { tones_.clear(); }

  // ---- Presentation ----
  // Presents that found the screen changed since the previous one.
  std::uint64_t frames() const { return frames_; }
  // Called at every present with a changed screen (e.g. to record frames).
  std::function<void()> on_frame;

  // ---- con::Host ----
  void present(const con::ScreenModel& screen) override;
  void wait_until(std::int64_t deadline_us, bool wake_on_key) override;
  void tone(double tone_hz) override;

 private:
  enum class When { blocked, at_time, predicate };
  struct Entry {
    When when;
    std::uint16_t word;
    std::int64_t t_us = 0;
    std::function<bool()> pred;
  };
  void deliver();
  void deliver_due();
  void check_idle() const;

  std::deque<Entry> script_;
  std::int64_t now_us_ = 0;
  std::int64_t wall_base_s_ = 1800000000;
  std::uint32_t start_mix_ = 0;
  std::int64_t idle_limit_us_ = 30LL * 60 * 1000000;
  std::int64_t last_delivery_us_ = 0;
  std::vector<Tone> tones_;
  std::uint64_t frames_ = 0;
  std::uint64_t presented_version_ = ~0ULL;
};

// ---- Reading the screen model ----

// The CP437 bytes of screen row `row`, columns from..to (inclusive, 1-based).
std::string row_text(int row, int from = 1, int to = 80);
// The same as UTF-8, for readable test failures.
std::string row_utf8(int row, int from = 1, int to = 80);
// Character byte and attribute byte of one cell.
std::uint8_t char_at(int col, int row);
std::uint8_t attr_at(int col, int row);
// The whole screen as 25 UTF-8 lines (for debugging and golden pictures).
std::string screen_utf8();
// True when `text` (CP437 bytes) stands anywhere on the screen.
bool screen_contains(const std::string& text);

}  // namespace host
