// A start-up error shown to a player who has no terminal: the sentence in a
// desktop message box, as well as on stderr.
#pragma once

#include <string>

namespace host {

// Shows `text` in a message box titled "SHIRE WISE" on the display the
// environment names and waits until it is closed; does nothing when no
// display is named or none can be reached, or SDL2 is missing.
void show_error_box(const std::string& text);

}  // namespace host
