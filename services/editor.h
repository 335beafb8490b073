// SPDX-License-Identifier: GPL-3.0-or-later
// A one-line text editor at a fixed screen place, talking to the keyboard and
// the cursor through the BIOS services.
#pragma once

#include <cstdint>

// Reads a line of printable ASCII (32-126) of at most max_length characters into
// buffer (max_length + 1 bytes), echoing at 0-based (column, row); Backspace
// erases, Enter ends. A Latin letter of code page 437 above 127 gives its
// plain letters (é e, ß s s: cp437::unaccented), as many as still fit.
void read_line(char* buffer, std::uint8_t max_length, std::uint8_t column, std::uint8_t row, std::uint8_t video_page);
// Waits for a key and gives its character code and scan code.
void read_key_codes(std::uint8_t* char_code, std::uint8_t* scan_code);
// Places the hardware cursor at 0-based row and column of video_page.
void set_cursor_position(std::uint8_t video_page, std::uint8_t row, std::uint8_t column);
