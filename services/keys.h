// Key reading: the escape-aware key read, the "SURE ?" escape prompt, and
// the cursor switch.
#pragma once

#include <cstdint>

// 1 after show_cursor (cursor shown), 0 after hide_cursor (hidden).
extern char cursor_is_on;
// Screen cells under the escape prompt: columns 30-50, rows 10-20.
extern char under_escape_prompt[510];

// Reads one key without echo; Esc first runs the escape prompt (and returns 27
// after Continue). An extended key gives 0 and leaves its scan code for the next read.
char read_key();
// The escape prompt "SURE ?": returns on Continue; Quit goes to the end-of-game screen.
void ask_sure_to_quit();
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
