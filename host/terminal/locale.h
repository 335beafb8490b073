// SPDX-License-Identifier: GPL-3.0-or-later
// The character type the terminal host needs: UTF-8, whatever the
// environment's locale says, so that every CP437 glyph reaches the terminal.
#pragma once

namespace host {

// Makes LC_CTYPE a UTF-8 one: the environment's when it is UTF-8, else the
// first of C.UTF-8, C.utf8 and en_US.UTF-8 that the system has.
void use_utf8_locale();

}  // namespace host
