// SPDX-License-Identifier: GPL-3.0-or-later
// Key reading: the escape-aware key read, the "SURE ?" escape prompt, and
// the cursor switch.
#pragma once

#include "state/record.h"

// Reads one key without echo; Esc first runs the escape prompt (and returns 27
// after Continue). An extended key gives 0 and leaves its scan code for the next read.
char read_key(GameRecord& g);
// The escape prompt "SURE ?": returns on Continue; Quit goes to the end-of-game screen.
void ask_sure_to_quit(GameRecord& g);
// Hides the cursor.
void hide_cursor(GameRecord& g);
// Shows the normal underline cursor.
void show_cursor(GameRecord& g);

// Saves what the escape prompt covers, runs it and, after Continue, puts the
// screen, window, attribute and cursor position back. Shared with the echoing
// answer-key reader.
void run_escape_prompt(GameRecord& g);
