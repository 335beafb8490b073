// SPDX-License-Identifier: GPL-3.0-or-later
// Sends the process's stderr to /dev/null while a host owns the screen, and
// gives it back after.
//
// On a terminal nothing may write behind the picture's back; in a window the
// sound system's libraries print about missing devices, which is no news to a
// player. The real stderr is kept on a spare descriptor and put back when the
// host lets go, from a signal handler too.
#pragma once

namespace host {

class StderrMute {
 public:
  StderrMute() = default;
  // Gives stderr back if it is still muted.
  ~StderrMute() { unmute(); }
  StderrMute(const StderrMute&) = delete;
  StderrMute& operator=(const StderrMute&) = delete;

  // Keeps the real stderr and points descriptor 2 at /dev/null; nothing when
  // muted already (the copy kept is the real stderr, not /dev/null).
  void mute();
  // Points descriptor 2 at the real stderr again and lets the kept copy go;
  // nothing when not muted, so it is safe to call twice.
  void unmute();
  // The kept copy of the real stderr (-1 when not muted), for a signal
  // handler to dup2 back: the one step of unmute() that is safe there.
  int kept_fd() const { return kept_fd_; }

 private:
  int kept_fd_ = -1;
};

}  // namespace host
