// The terminal host (placeholder until the ncursesw host lands).
#include "host/terminal.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "console/conio.h"

namespace host {

struct TerminalHost::Impl {};

TerminalHost::TerminalHost() : impl_(std::make_unique<Impl>()) { con::attach(this); }
TerminalHost::~TerminalHost() { restore(); }
void TerminalHost::restore() {
  if (con::host() == this) con::attach(nullptr);
}
void TerminalHost::present(const con::ScreenModel&) {}
void TerminalHost::wait_until(std::int64_t deadline_us, bool) {
  if (deadline_us == con::kForever) return;
  const auto now = now_us();
  if (deadline_us > now) std::this_thread::sleep_for(std::chrono::microseconds(deadline_us - now));
}
std::int64_t TerminalHost::now_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
std::int64_t TerminalHost::wall_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }
void TerminalHost::tone(double) {}

}  // namespace host
