// SPDX-License-Identifier: GPL-3.0-or-later
// A start-up error or warning shown to a player who has no terminal: the
// sentence in a desktop message box, as well as on stderr.
#pragma once

#include <string>

namespace host {

// Shows `text` in a message box titled "SHIRE WISE" on the display the
// environment names and waits until it is closed; does nothing when no
// display is named or none can be reached, or SDL2 is missing.
void show_error_box(const std::string& text);
// The same as a warning, for a start the game plays on after.
void show_warning_box(const std::string& text);

// The box's sentence for a line of stderr ("shirewise: cannot open a
// window: ..."): one that stands alone under the box's title, without the
// program's name in front ("SHIRE WISE cannot open a window: ...").
std::string box_sentence(const std::string& line);

}  // namespace host
