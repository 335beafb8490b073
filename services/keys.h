// Key reading: the key state for menus, the escape-aware key read and the
// "SURE ?" escape prompt, and the cursor switch.
#pragma once

#include <cstdint>

// The last key word read by read_menu_key(): character in Code[0], scan code in Code[1].
union KeystrokeWord {
  std::int16_t RawCode;
  char Code[3];
};

extern KeystrokeWord last_key;
// Character byte of the last key read by read_menu_key(); 0 for an extended key.
extern char last_key_char;
// 1 = ordinary key, 2 = extended key (arrows, function keys ...).
extern char last_key_kind;
// Class 1: the character code; class 2: the scan code.
extern char last_key_code;
// 1 after show_cursor (cursor shown), 0 after hide_cursor (hidden).
extern char cursor_is_on;
// Screen cells under the escape prompt: columns 30-50, rows 10-20.
extern char under_escape_prompt[510];

// Waits for one key and classifies it into last_key, last_key_char, last_key_kind, last_key_code.
void read_menu_key();
// Reads one key without echo; Esc first runs the escape prompt (and returns 27
// after Continue). An extended key gives 0 and leaves its scan code for the next read.
char read_key();
// The escape prompt "SURE ?": returns on Continue; Quit goes to the end-of-game screen.
void ask_sure_to_quit();
// Leaves for the end-of-game screen as Esc in a menu does: the tutorial's
// demonstration and the score review end, so the next game is a real one.
[[noreturn]] void leave_for_end_of_game();
// Hides the cursor.
void hide_cursor();
// Shows the normal underline cursor.
void show_cursor();

// Saves what the escape prompt covers, runs it and, after Continue, puts the
// screen, window, attribute and cursor position back. Shared with the echoing
// answer-key reader.
void run_escape_prompt();

// Puts the key and cursor state back to start values.
void reset_key_state();
