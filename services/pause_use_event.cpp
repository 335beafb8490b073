// SPDX-License-Identifier: GPL-3.0-or-later
// Binds the pauses of this executable to the microsecond event wait.
#include "services/pause.h"

// The plain pause of this executable.
void pause(GameRecord& g, std::chrono::microseconds duration) { pause_event::pause(g, duration); }
// The key-answering pause of this executable.
char pause_answering_keys(GameRecord& g, std::chrono::microseconds duration) {
  return pause_event::pause_answering_keys(g, duration);
}
// "event": the variant this executable links.
const char* pause_variant_name() { return "event"; }
