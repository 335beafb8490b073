// SPDX-License-Identifier: GPL-3.0-or-later
// The headless host.
#include "host/headless/headless.h"

#include <algorithm>

#include "host/posix/utf8.h"
#include "platform/conio.h"
#include "platform/cp437.h"
#include "platform/keywords.h"

namespace host {

// Attaches the host to the console.
HeadlessHost::HeadlessHost() { con::attach(this); }

// Detaches the host if it is still the console's.
HeadlessHost::~HeadlessHost() {
  if (con::host() == this) con::attach(nullptr);
}

// Queues a key for the next time the program blocks waiting for one.
void HeadlessHost::key(std::uint16_t word) { script_.push_back({When::blocked, word, 0, {}}); }

// Queues several keys, each for a blocking wait.
void HeadlessHost::keys(std::initializer_list<std::uint16_t> words) {
  for (auto w : words) key(w);
}

// Queues each character of text as an ordinary key.
void HeadlessHost::type(const char* text) {
  for (const char* p = text; *p != 0; ++p) key(kw::ch(*p));
}

// Queues a key typed at a virtual time.
void HeadlessHost::key_at(std::int64_t t_us, std::uint16_t word) { script_.push_back({When::at_time, word, t_us, {}}); }

// Queues a key typed at the first wait or kbhit at which `when` holds.
void HeadlessHost::key_when(std::function<bool()> when, std::uint16_t word) {
  script_.push_back({When::predicate, word, 0, std::move(when)});
}

// Puts a key straight into the type-ahead buffer.
void HeadlessHost::key_now(std::uint16_t word) { con::push_key(word); }

// Counts a frame when the screen changed since the last present.
void HeadlessHost::present(const con::ScreenModel& screen) {
  if (screen.version == presented_version_) return;
  presented_version_ = screen.version;
  ++frames_;
  if (on_frame) on_frame();
}

// Logs a tone change at the virtual time.
void HeadlessHost::tone(double tone_hz) { tones_.push_back({now_us_, tone_hz}); }

// Types the script's first key into the buffer.
void HeadlessHost::deliver() {
  con::push_key(script_.front().word);
  script_.pop_front();
  last_delivery_us_ = now_us_;
}

// Types every timed key whose moment has come.
void HeadlessHost::deliver_due() {
  while (!script_.empty() && script_.front().when == When::at_time && script_.front().t_us <= now_us_) deliver();
}

// Stops a run whose virtual time goes on too long without a key taken.
void HeadlessHost::check_idle() const {
  if (now_us_ - last_delivery_us_ > idle_limit_us_)
    throw ScriptExhausted("headless host: virtual time ran on with no key taken");
}

// Advances the virtual clock to the deadline (or to the next key for a key
// wait), typing the script's keys at their moments on the way.
void HeadlessHost::wait_until(std::int64_t deadline_us, bool wake_on_key) {
  for (;;) {
    deliver_due();
    // A key typed when something holds is typed at any wait, a pause included;
    // like any key typed during a pause it stays in the buffer.
    if (!script_.empty() && script_.front().when == When::predicate && script_.front().pred()) {
      deliver();
      if (wake_on_key) return;
      continue;
    }
    if (wake_on_key) {
      if (con::buffered_keys() > 0) return;
      if (!script_.empty() && script_.front().when == When::blocked && deadline_us == con::kForever) {
        deliver();
        return;
      }
    }
    std::int64_t target = deadline_us;
    if (!script_.empty() && script_.front().when == When::at_time) target = std::min(target, script_.front().t_us);
    if (target == con::kForever)
      throw ScriptExhausted(script_.empty() ? "headless host: the program waits for a key and the script is empty"
                                            : "headless host: the program waits for a key the script will not give");
    now_us_ = std::max(now_us_, target);
    check_idle();
    if (now_us_ >= deadline_us) {
      deliver_due();
      return;
    }
  }
}

// The CP437 bytes of part of a row.
std::string row_text(int row, int from, int to) {
  std::string out;
  for (int col = from; col <= to; ++col) out.push_back(static_cast<char>(char_at(col, row)));
  return out;
}

// Part of a row as UTF-8.
std::string row_utf8(int row, int from, int to) {
  std::string out;
  for (int col = from; col <= to; ++col) {
    utf8::append(out, cp437::to_unicode[char_at(col, row)]);
  }
  return out;
}

// Character byte of a cell.
std::uint8_t char_at(int col, int row) { return con::screen().cells[row - 1][col - 1].ch; }
// Attribute byte of a cell.
std::uint8_t attr_at(int col, int row) { return con::screen().cells[row - 1][col - 1].attr; }

// The whole screen as UTF-8 lines.
std::string screen_utf8() {
  std::string out;
  for (int row = 1; row <= con::kRows; ++row) out += row_utf8(row) + "\n";
  return out;
}

// Whether a CP437 text stands on some row.
bool screen_contains(const std::string& text) {
  for (int row = 1; row <= con::kRows; ++row)
    if (row_text(row).find(text) != std::string::npos) return true;
  return false;
}

}  // namespace host
