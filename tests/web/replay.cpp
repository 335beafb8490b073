// SPDX-License-Identifier: GPL-3.0-or-later
// The game the page's test played, played again by the headless host: each
// key the page's program took in its n-th wait is typed into the buffer at
// the n-th wait here, and the wall clock stands still at the page's ?wall=.
// The program asks for the same waits whatever the clock, so the run is the
// same, and the record files it writes in the current directory are what the
// page's storage must hold, and the tones it asks for (printed) are the ones
// the page sounded. The deal's start value is the page's ?mix= (0 when not given).
//   sw_web_replay WALL_SECONDS [MIX] < script   script: "WAIT KEY_WORD" (decimal, hex), one key a line
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "platform/conio.h"
#include "screens/screens.h"
#include "state/nav.h"

namespace {

struct Typed {
  std::uint64_t wait;
  std::uint16_t word;
};

// The headless host with the page's keys typed at their waits and its wall
// clock standing still.
class PageReplay final : public con::Host {
 public:
  PageReplay(host::HeadlessHost& inner, std::int64_t wall, std::vector<Typed> typed)
      : inner_(inner), wall_(wall), typed_(std::move(typed)) {
    con::attach(this);
  }
  ~PageReplay() override { con::attach(nullptr); }
  void present(const con::ScreenModel& screen) override { inner_.present(screen); }
  void wait_until(std::int64_t deadline_us, bool wake_on_key) override {
    ++waits_;
    while (next_ < typed_.size() && typed_[next_].wait <= waits_) con::push_key(typed_[next_++].word);
    inner_.wait_until(deadline_us, wake_on_key);
  }
  std::int64_t now_us() override { return inner_.now_us(); }
  std::int64_t wall_seconds() override { return wall_; }
  std::uint32_t start_mix() override { return inner_.start_mix(); }
  void tone(double tone_hz) override { inner_.tone(tone_hz); }
  std::size_t keys_left() const { return typed_.size() - next_; }

 private:
  host::HeadlessHost& inner_;
  std::int64_t wall_;
  std::vector<Typed> typed_;
  std::size_t next_ = 0;
  std::uint64_t waits_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fputs("usage: sw_web_replay WALL_SECONDS [MIX] < script\n", stderr);
    return 2;
  }
  std::vector<Typed> typed;
  std::uint64_t wait = 0;
  std::string word_hex;
  while (std::cin >> wait >> word_hex)
    typed.push_back({wait, static_cast<std::uint16_t>(std::stoul(word_hex, nullptr, 16))});
  GameRecord g;  // the state of the replayed run
  host::HeadlessHost headless;
  if (argc == 3) headless.set_start_mix(static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)));
  PageReplay host(headless, std::atoll(argv[1]), std::move(typed));
  // The tones of the run, one a line, after the exit line.
  const auto print_tones = [&headless] {
    for (const auto& t : headless.tones()) std::printf("tone %.6f\n", t.hz);
  };
  try {
    const int code = run_program(g);
    std::printf("exit %d\n", code);
    print_tones();
  } catch (const ExitProgram& end) {
    std::printf("exit %d\n", end.code);
    print_tones();
  } catch (const std::exception& e) {
    std::printf("stopped: %s (%zu keys left)\n%s", e.what(), host.keys_left(), host::screen_utf8().c_str());
    return 1;
  }
  return host.keys_left() == 0 ? 0 : 1;
}
