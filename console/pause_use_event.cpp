// Binds the pauses of this executable to the microsecond event wait.
#include "console/pause.h"

// The plain pause of this executable.
void j_w(std::uint32_t timeValue) { pause_event::j_w(timeValue); }
// The key-answering pause of this executable.
void w_a_c(std::uint32_t timeValue) { pause_event::w_a_c(timeValue); }
const char* const pause_variant_name = "event";
