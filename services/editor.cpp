// The line editor: one line of printable ASCII read at a fixed screen place.
//
// Keys come straight from the BIOS keyboard read, so Esc is an ordinary key
// here (it is below 32 and so ignored) and never opens the escape prompt.
#include "services/editor.h"

#include "platform/conio.h"

using namespace con;

// Reads one line into bufPtr, echoing it from (column, row) on; Enter ends it.
void read_line(char* bufPtr, std::uint8_t maxLength, std::uint8_t column, std::uint8_t row, std::uint8_t videoPage) {
  std::uint8_t currentLength = 0;
  char* end = bufPtr;
  *end = 0;
  for (;;) {
    set_cursor_position(videoPage, row, column);
    std::uint8_t charCode = 0;
    std::uint8_t scanCode = 0;
    read_key_codes(&charCode, &scanCode);
    if (charCode == 8) {
      if (currentLength == 0) continue;
      --column;
      gotoxy(column + 1, row + 1);
      cprintf(" ");
      --end;
      *end = 0;
      --currentLength;
      continue;
    }
    if (charCode == 13) return;
    if (currentLength == maxLength || charCode < 32 || charCode > 126) continue;
    *end++ = static_cast<char>(charCode);
    *end = 0;
    cprintf("%c\b", charCode);
    ++column;
    ++currentLength;
  }
}

// Waits for a key and hands back its character and scan code.
void read_key_codes(std::uint8_t* charCode, std::uint8_t* scanCode) {
  const std::uint16_t word = bioskey0();
  *charCode = static_cast<std::uint8_t>(word & 0xFF);
  *scanCode = static_cast<std::uint8_t>(word >> 8);
}

// Puts the hardware cursor at a 0-based row and column.
void set_cursor_position(std::uint8_t videoPage, std::uint8_t row, std::uint8_t column) { bios_set_cursor(videoPage, row, column); }
