// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing helper shared by the demonstrations (inside the tutor folder only).
#pragma once

namespace tutor {

// Writes value at (col, row) of the card in the current colour and leaves the
// cursor on its last digit, so the cursor marks what was just written.
void write_at(int col, int row, int value);

}  // namespace tutor
