// SPDX-License-Identifier: GPL-3.0-or-later
// Binds the pauses of this executable to the calibrated millisecond delay.
#include "services/pause.h"

// The plain pause of this executable.
void pause(GameRecord& g, std::chrono::microseconds duration) { pause_delay::pause(g, duration); }
// The key-answering pause of this executable.
char pause_answering_keys(GameRecord& g, std::chrono::microseconds duration) {
  return pause_delay::pause_answering_keys(g, duration);
}
// "delay": the variant this executable links.
const char* pause_variant_name() { return "delay"; }
