// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal host's set-up and shut-down: the terminal taken over with the
// modes the program needs, and given back exactly as it was found.
#include <sys/prctl.h>
#include <sys/timerfd.h>

#include <cstdlib>
#include <string>

#include "host/posix/clock.h"
#include "host/posix/fd_write.h"
#include "host/terminal/impl.h"
#include "host/terminal/locale.h"
#include "host/terminal/termcaps.h"
#include "host/terminal/terminal.h"
#include "host/terminal/terminfo.h"

namespace host {

// Starts ncursesw on stdout and stdin with the modes the program needs.
void TerminalHost::Impl::start_curses() {
  const char* term = std::getenv("TERM");
  const std::string term_name = std::string("TERM=") + (term != nullptr ? term : "");
  if (const std::string missing = missing_capabilities(tty_fd); !missing.empty())
    throw TerminalUnavailable("shirewise: this terminal (" + term_name + ") lacks " + missing +
                              ": run the game in a terminal such as xterm");
  screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr)
    throw TerminalUnavailable("shirewise: this terminal (" + term_name +
                              ") is unknown: run the game in a terminal such as xterm");
  set_term(screen);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  typeahead(-1);  // never cut an update short because a key is waiting
  keypad(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  // Ctrl+S and Ctrl+Q are keys, not flow control that would freeze the screen.
  termios t{};
  if (tcgetattr(tty_fd, &t) == 0) {
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    t.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
    tcsetattr(tty_fd, TCSANOW, &t);
    def_prog_mode();
  }
  set_shape = string_cap("Ss");
  reset_shape = string_cap("Se");
}

TerminalHost::TerminalHost() : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);  // wake-ups on time, not up to 50 us late
  use_utf8_locale();
  d.have_termios = tcgetattr(d.tty_fd, &d.found_termios) == 0;
  d.signals.take();
  // Nothing may write to the terminal behind the screen's back: stderr goes
  // to /dev/null while the screen is ours.
  d.quiet_stderr.mute();
  try {
    d.start_curses();
  } catch (...) {
    d.quiet_stderr.unmute();
    d.signals.give_back();
    throw;
  }
  d.timer_fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  d.active = true;
  if (d.have_termios)
    arm_emergency_restore(d.tty_fd, d.found_termios, emergency_reset_bytes(d.reset_shape != nullptr, kMaxResetBytes),
                          d.quiet_stderr.kept_fd());
  shut_down_at_exit([](void* host) { static_cast<TerminalHost*>(host)->shut_down(); }, this);

  d.colors.choose();
  learn_key_sequences(d.keys);
  d.layout();
  if (d.held) d.show_notice();
  d.speaker = std::make_unique<Speaker>();
  con::attach(this);
}

TerminalHost::~TerminalHost() { shut_down(); }

void TerminalHost::shut_down() {
  if (con::host() == this) con::attach(nullptr);
  Impl& d = *impl_;
  if (!d.active) return;
  d.active = false;
  forget_at_exit(this);
  if (d.shape_changed && d.reset_shape != nullptr) {
    putp(d.reset_shape);
    fflush(stdout);
  }
  curs_set(1);
  wattrset(stdscr, A_NORMAL);
  endwin();
  const std::string cursor_back = cursor_back_bytes(d.shape_changed ? d.reset_shape : nullptr);
  write_all(d.tty_fd, cursor_back.data(), cursor_back.size());
  delscreen(d.screen);
  d.screen = nullptr;
  if (d.have_termios) tcsetattr(d.tty_fd, TCSANOW, &d.found_termios);
  disarm_emergency_restore();
  d.quiet_stderr.unmute();
  d.signals.give_back();
  if (d.timer_fd >= 0) close(d.timer_fd);
  d.timer_fd = -1;
  d.speaker.reset();
}

void TerminalHost::tone(double tone_hz) {
  if (impl_->speaker) impl_->speaker->tone(monotonic_us(), tone_hz);
}

}  // namespace host
