// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal host's wait for keys and time: one ppoll on the terminal, the
// signals' wake-up pipe and an absolute timer; the bytes read are decoded
// into BIOS key words; the signals noted are acted on between waits.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <string_view>

#include "host/posix/clock.h"
#include "host/terminal/impl.h"
#include "host/terminal/terminal.h"

namespace host {

// Acts on the signals noted since the last look: an exit signal ends the
// program through the dispatcher, a resize redraws.
void TerminalHost::Impl::check_signals() {
  if (const int signo = noted_exit_signal(); signo != 0) throw ExitProgram{128 + signo};
  if (resize_noted()) handle_resize();
}

// Reads the bytes the terminal has sent; a terminal that has gone away ends
// the program as a hang-up does.
void TerminalHost::Impl::read_input() {
  char buf[512];
  const ssize_t n = read(in_fd, buf, sizeof buf);
  if (n > 0) {
    keys.feed(std::string_view(buf, static_cast<std::size_t>(n)), monotonic_us());
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  throw ExitProgram{128 + SIGHUP};
}

// Queues the decoded key words in the console, in the order typed.
void TerminalHost::Impl::deliver_keys() {
  std::uint16_t w = 0;
  while (keys.pop(w)) con::push_key(w);
}

// Sets the wait timer to the absolute monotonic time until_ns.
void TerminalHost::Impl::arm_timer(std::int64_t until_ns) {
  if (armed_ns == until_ns) return;
  itimerspec its{};
  its.it_value.tv_sec = static_cast<time_t>(until_ns / 1000000000);
  its.it_value.tv_nsec = static_cast<long>(until_ns % 1000000000);
  timerfd_settime(timer_fd, TFD_TIMER_ABSTIME, &its, nullptr);
  armed_ns = until_ns;
}

// Sleeps until until_us (con::kForever: no limit), a key byte or a signal.
// The deadline is an absolute timer: a poll timeout would be allowed to fire
// late by a thousandth of its length (0.15 ms on a 150 ms pause).
void TerminalHost::Impl::poll_once(std::int64_t until_us) {
  const int wake_fd = signals.wake_fd();
  pollfd fds[3] = {{in_fd, POLLIN, 0}, {wake_fd, POLLIN, 0}, {timer_fd, POLLIN, 0}};
  nfds_t count = wake_fd >= 0 ? 2 : 1;
  timespec ts{};
  timespec* timeout = nullptr;
  if (until_us != con::kForever) {
    const std::int64_t until_ns = until_us * 1000;
    const std::int64_t rel_ns = until_ns - monotonic_ns();
    if (rel_ns <= 0 || timer_fd < 0 || count < 2) {
      ts.tv_sec = static_cast<time_t>(std::max<std::int64_t>(0, rel_ns) / 1000000000);
      ts.tv_nsec = static_cast<long>(std::max<std::int64_t>(0, rel_ns) % 1000000000);
      timeout = &ts;
    } else {
      arm_timer(until_ns);
      count = 3;
    }
  }
  const int n = ppoll(fds, count, timeout, nullptr);
  if (n <= 0) return;
  if (count == 3 && (fds[2].revents & POLLIN) != 0) {
    std::uint64_t expirations = 0;
    [[maybe_unused]] const ssize_t got = read(timer_fd, &expirations, sizeof expirations);
    armed_ns = 0;
  }
  if ((fds[1].revents & POLLIN) != 0) {
    char drain[64];
    while (read(wake_fd, drain, sizeof drain) > 0) {
    }
  }
  if ((fds[0].revents & POLLIN) != 0) {
    read_input();
  } else if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    throw ExitProgram{128 + SIGHUP};
  }
}

void TerminalHost::wait_until(std::int64_t deadline_us, bool wake_on_key) {
  Impl& d = *impl_;
  bool looked = false;  // the terminal has been asked for keys at least once
  for (;;) {
    d.check_signals();
    d.keys.expire(monotonic_us());
    d.deliver_keys();
    if (!d.held) {
      // Only key words in the buffer end a key wait: a scan code getch still
      // owes is no new key, and bioskey0 waits on over it.
      if (wake_on_key && con::buffered_keys() > 0) return;
      if (looked && monotonic_us() >= deadline_us) return;
    }
    // A held game waits for the terminal to grow, whatever the deadline.
    std::int64_t until = d.held ? con::kForever : deadline_us;
    until = std::min(until, d.keys.deadline_us());
    d.poll_once(until);
    looked = true;
  }
}

std::int64_t TerminalHost::now_us() { return monotonic_us(); }

std::int64_t TerminalHost::wall_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace host
