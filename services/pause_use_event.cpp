// Binds the pauses of this executable to the microsecond event wait.
#include "services/pause.h"

// The plain pause of this executable.
void pause(std::chrono::microseconds duration) { pause_event::pause(duration); }
// The key-answering pause of this executable.
void pause_answering_keys(std::chrono::microseconds duration) { pause_event::pause_answering_keys(duration); }
const char* const pause_variant_name = "event";
