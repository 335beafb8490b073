// SPDX-License-Identifier: GPL-3.0-or-later
// The monotonic clock the terminal host and the speaker share.
#pragma once

#include <time.h>

#include <cstdint>

namespace host {

// Nanoseconds of CLOCK_MONOTONIC.
inline std::int64_t monotonic_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Microseconds of CLOCK_MONOTONIC.
inline std::int64_t monotonic_us() { return monotonic_ns() / 1000; }

}  // namespace host
