// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a whole buffer to a file descriptor, with nothing but write(2), so
// that a signal handler may do it too.
#pragma once

#include <errno.h>
#include <unistd.h>

#include <cstddef>

namespace host {

// Writes all of `len` bytes, as far as the descriptor takes them.
inline void write_all(int fd, const char* p, std::size_t len) {
  while (len > 0) {
    const ssize_t n = write(fd, p, len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    len -= static_cast<std::size_t>(n);
  }
}

}  // namespace host
