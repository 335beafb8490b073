// SPDX-License-Identifier: GPL-3.0-or-later
// What the terminal host cannot do without, checked in the terminal's
// description before the terminal is taken over.
#pragma once

#include <string>

namespace host {

// The capabilities the description of $TERM lacks, named for a person
// ("cursor addressing (cup), ..."), or an empty string when it has them all.
// Needed: placing the cursor (cup) and clearing the screen (clear), which
// every picture needs, and colours or reverse video (rev), without which a
// menu's highlight cannot be seen. Only reads the description: the terminal
// on fd is not touched. An unknown terminal passes here (newterm refuses it).
std::string missing_capabilities(int fd);

}  // namespace host
