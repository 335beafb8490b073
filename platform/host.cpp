// SPDX-License-Identifier: GPL-3.0-or-later
// The Host's default start value: drawn from the system's random source.
#include "platform/host.h"

#include <unistd.h>

#include <chrono>

namespace con {

// Drawn at the first call and kept for the run: getentropy (the kernel's
// getrandom; in a browser, crypto.getRandomValues), or, where that fails,
// the clock's nanoseconds at that moment.
std::uint32_t Host::start_mix() {
  static const std::uint32_t drawn = [] {
    std::uint32_t value = 0;
    if (::getentropy(&value, sizeof value) == 0) return value;
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }();
  return drawn;
}

}  // namespace con
