// SPDX-License-Identifier: GPL-3.0-or-later
// Stderr sent to /dev/null and back, by descriptor.
#include "host/posix/stderr_mute.h"

#include <fcntl.h>
#include <unistd.h>

namespace host {

void StderrMute::mute() {
  if (kept_fd_ >= 0) return;  // muted already: the copy kept is the real stderr
  kept_fd_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC); null_fd >= 0) {
    dup2(null_fd, STDERR_FILENO);
    close(null_fd);
  }
}

void StderrMute::unmute() {
  if (kept_fd_ < 0) return;
  dup2(kept_fd_, STDERR_FILENO);
  close(kept_fd_);
  kept_fd_ = -1;
}

}  // namespace host
