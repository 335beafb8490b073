// SPDX-License-Identifier: GPL-3.0-or-later
// The line editor: one line of printable ASCII read at a fixed screen place.
//
// Keys come straight from the BIOS keyboard read, so Esc is an ordinary key
// here (it is below 32 and so ignored) and never opens the escape prompt. A
// letter with a mark (é, ü) or of its own (ß, æ) is typed as the plain
// letters it is written with (e, u, ss, ae), each as if its own key.
#include "services/editor.h"

#include <string_view>

#include "platform/conio.h"
#include "platform/cp437.h"
#include "platform/keywords.h"
#include "platform/unaccented.h"

using namespace con;

// Reads one line into buffer, echoing it from (column, row) on; Enter ends it.
void read_line(char* buffer, std::uint8_t max_length, std::uint8_t column, std::uint8_t row, std::uint8_t video_page) {
  std::uint8_t length = 0;
  char* end = buffer;
  *end = 0;
  for (;;) {
    set_cursor_position(video_page, row, column);
    std::uint8_t char_code = 0;
    std::uint8_t scan_code = 0;
    read_key_codes(&char_code, &scan_code);
    if (char_code == kw::character(kw::backspace)) {
      if (length == 0) continue;
      --column;
      gotoxy(column + 1, row + 1);
      cprintf(" ");
      --end;
      *end = 0;
      --length;
      continue;
    }
    if (char_code == kw::character(kw::enter)) return;
    const char typed = static_cast<char>(char_code);
    const std::string_view letters = char_code >= 32 && char_code <= 126 ? std::string_view(&typed, 1)
                                     : char_code >= 128 ? cp437::unaccented(cp437::to_unicode[char_code])
                                                        : std::string_view();
    for (std::size_t i = 0; i < letters.size() && length < max_length; ++i) {
      if (i > 0) set_cursor_position(video_page, row, column);
      *end++ = letters[i];
      *end = 0;
      cprintf("%c\b", letters[i]);
      ++column;
      ++length;
    }
  }
}

// Waits for a key and hands back its character and scan code.
void read_key_codes(std::uint8_t* char_code, std::uint8_t* scan_code) {
  const std::uint16_t word = bioskey0();
  *char_code = static_cast<std::uint8_t>(word & 0xFF);
  *scan_code = static_cast<std::uint8_t>(word >> 8);
}

// Puts the hardware cursor at a 0-based row and column.
void set_cursor_position(std::uint8_t video_page, std::uint8_t row, std::uint8_t column) {
  bios_set_cursor(video_page, row, column);
}
