// The headless host.
#include "host/headless.h"

#include <algorithm>

#include "console/conio.h"
#include "console/cp437.h"
#include "console/keywords.h"

namespace host {

// Plays a script of keys to the program on a clock that moves only inside wait_until, where it
// jumps straight to the next deadline or timed key. Script entries leave strictly from the front,
// so one that is not yet due holds back those behind it. Tones and deliveries are stamped with
// that clock, while the free functions at the end read the console's current screen model.
HeadlessHost::HeadlessHost() { con::attach(this); }

HeadlessHost::~HeadlessHost() {
  if (con::host() == this) con::attach(nullptr);
}

void HeadlessHost::key(std::uint16_t word) { script_.push_back({When::blocked, word, 0, {}}); }

void HeadlessHost::keys(std::initializer_list<std::uint16_t> words) {
  for (auto w : words) key(w);
}

void HeadlessHost::type(const char* text) {
  for (const char* p = text; *p != 0; ++p) key(kw::ch(*p));
}

void HeadlessHost::key_at(std::int64_t t_us, std::uint16_t word) {
  script_.push_back({When::at_time, word, t_us, {}});
}

void HeadlessHost::key_when(std::function<bool()> when, std::uint16_t word) {
  script_.push_back({When::predicate, word, 0, std::move(when)});
}

// Bypasses the script and leaves last_delivery_us_ as it was, so it does not restart the idle
// limit.
void HeadlessHost::key_now(std::uint16_t word) { con::push_key(word); }

void HeadlessHost::present(const con::ScreenModel& screen) {
  if (screen.version == presented_version_) return;
  presented_version_ = screen.version;
  ++frames_;
  if (on_frame) on_frame();
}

void HeadlessHost::tone(double tone_hz) { tones_.push_back({now_us_, tone_hz}); }

void HeadlessHost::deliver() {
  // The script must not be empty here; callers check that first.
  con::push_key(script_.front().word);
  script_.pop_front();
  last_delivery_us_ = now_us_;
}

// Types every timed key whose moment has come.
void HeadlessHost::deliver_due() {
  while (!script_.empty() && script_.front().when == When::at_time && script_.front().t_us <= now_us_) deliver();
}

void HeadlessHost::check_idle() const {
  if (now_us_ - last_delivery_us_ > idle_limit_us_)
    throw ScriptExhausted("headless host: virtual time ran on with no key taken");
}

void HeadlessHost::wait_until(std::int64_t deadline_us, bool wake_on_key) {
  for (;;) {
    deliver_due();
    if (wake_on_key) {
      // A key already queued ends the wait before the script is touched, so a blocked entry is
      // kept for a later wait.
      if (con::queued_keys() > 0) return;
      if (!script_.empty()) {
        const Entry& e = script_.front();
        if (e.when == When::predicate && e.pred()) {
          deliver();
          return;
        }
        // A wait with a deadline never takes a blocked key; it runs on to its deadline instead.
        if (e.when == When::blocked && deadline_us == con::kForever) {
          deliver();
          return;
        }
      }
    }
    std::int64_t target = deadline_us;
    // With the clock at 0, a deadline of 500 and a key at 200, the clock stops at 200 and the next
    // pass types the key; a key wait ends there, a pause goes on to 500.
    if (!script_.empty() && script_.front().when == When::at_time) target = std::min(target, script_.front().t_us);
    // Nothing is left that could move the clock, so the loop would spin without end.
    if (target == con::kForever)
      throw ScriptExhausted(script_.empty() ? "headless host: the program waits for a key and the script is empty"
                                            : "headless host: the program waits for a key the script will not give");
    // A deadline already past must not turn the clock back.
    now_us_ = std::max(now_us_, target);
    check_idle();
    if (now_us_ >= deadline_us) {
      // Types a key due exactly at the deadline before the program resumes.
      deliver_due();
      return;
    }
  }
}

std::string row_text(int row, int from, int to) {
  std::string out;
  for (int col = from; col <= to; ++col) out.push_back(static_cast<char>(char_at(col, row)));
  return out;
}

std::string row_utf8(int row, int from, int to) {
  std::string out;
  for (int col = from; col <= to; ++col) {
    const char32_t u = cp437::to_unicode[char_at(col, row)];
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
      // U+00E9 becomes C3 A9.
      out.push_back(static_cast<char>(0xC0 | (u >> 6)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (u >> 12)));
      out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  return out;
}

std::uint8_t char_at(int col, int row) { return con::screen().cells[row - 1][col - 1].ch; }
std::uint8_t attr_at(int col, int row) { return con::screen().cells[row - 1][col - 1].attr; }

std::string screen_utf8() {
  std::string out;
  for (int row = 1; row <= con::kRows; ++row) out += row_utf8(row) + "\n";
  return out;
}

bool screen_contains(const std::string& text) {
  // Rows are searched singly, so a text that runs over a row's end is not found.
  for (int row = 1; row <= con::kRows; ++row)
    if (row_text(row).find(text) != std::string::npos) return true;
  return false;
}

}  // namespace host
