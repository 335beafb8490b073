// SPDX-License-Identifier: GPL-3.0-or-later
// What the terminal description says, as bytes: its string capabilities,
// the bytes that give the screen back, and the sequences of its keys.
// Reads the description curses has set up (newterm first).
#pragma once

#include <cstddef>
#include <string>

#include "host/terminal/keydecode.h"

namespace host {

// A terminfo string capability, or nullptr when the terminal lacks it.
const char* string_cap(const char* name);

// What a signal handler writes to give the screen back: normal attributes
// and cursor (and its own shape, with_reset_shape), keypad off, the normal
// screen, then the cursor shown again. At most max_len bytes: a capability
// that would not fit is left out.
std::string emergency_reset_bytes(bool with_reset_shape, std::size_t max_len);

// After leaving the alternate screen, the bytes that show the cursor again in
// the terminal's own shape (reset_shape, when the shape was changed), padding
// done: a terminal that restores the cursor saved on entering the alternate
// screen may have put back a hidden cursor or another shape.
std::string cursor_back_bytes(const char* reset_shape);

// Teaches the decoder the key sequences of the terminal description. The
// keypad corners (ka1 ...) are left out: their sequences are the keypad
// digits, which the decoder knows as such.
void learn_key_sequences(KeyDecoder& keys);

}  // namespace host
