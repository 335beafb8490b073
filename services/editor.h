// A one-line text editor at a fixed screen place, talking to the keyboard and
// the cursor through the BIOS services.
#pragma once

#include <cstdint>

// Reads a line of printable ASCII (32-126) of at most maxLength characters into
// bufPtr (maxLength + 1 bytes), echoing at 0-based (column, row); Backspace
// erases, Enter ends.
void read_line(char* bufPtr, std::uint8_t maxLength, std::uint8_t column, std::uint8_t row, std::uint8_t videoPage);
// Waits for a key and gives its character code and scan code.
void read_key_codes(std::uint8_t* charCode, std::uint8_t* scanCode);
// Places the hardware cursor at 0-based row and column of videoPage.
void set_cursor_position(std::uint8_t videoPage, std::uint8_t row, std::uint8_t column);
