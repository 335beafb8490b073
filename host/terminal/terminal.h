// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal host: shows the screen model in a real terminal through
// ncursesw, decodes the terminal's keys into BIOS key words, keeps monotonic
// time and sounds the speaker through SDL2 audio.
//
// The terminal is given back as it was found on every way out: shut_down() or
// the destructor, the exit signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT: the next
// wait throws ExitProgram{128 + signal}) and the crash signals (the terminal
// is reset from the handler, then the signal takes its default course).
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "platform/host.h"

namespace host {

// Thrown by the constructor when the terminal cannot be used (unknown TERM).
struct TerminalUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TerminalHost final : public con::Host {
 public:
  // Takes over the terminal (stdin and stdout must be a terminal) and attaches
  // itself to the console.
  TerminalHost();
  // Shuts the host down (shut_down()).
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // Shuts the host down: detaches it from the console, stops the speaker and
  // gives the terminal back exactly as it was found. Safe to call twice.
  void shut_down();

  void present(const con::ScreenModel& screen) override;
  void wait_until(std::int64_t deadline_us, bool wake_on_key) override;
  std::int64_t now_us() override;
  std::int64_t wall_seconds() override;
  void tone(double tone_hz) override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
