// SPDX-License-Identifier: GPL-3.0-or-later
// Records: the settings file, the hall-of-fame files and their ranking, the
// honor roll with name entry, the score review and reset.
#pragma once

#include <cstdint>

#include "state/record.h"

// Loads the speaker switch from setup.dat into the settings.
void load_settings(GameRecord& g);
// Stores the speaker switch in setup.dat.
void save_settings(GameRecord& g);

// The hall-of-fame file names of each operation, by range (0-9, 0-19, 10-99).
inline constexpr char addition_fame_files[3][15] = {"hallfame.a09", "hallfame.a19", "hallfame.a99"};
inline constexpr char subtraction_fame_files[3][15] = {"hallfame.s09", "hallfame.s19", "hallfame.s99"};
inline constexpr char multiplication_fame_files[3][15] = {"hallfame.m09", "hallfame.m19", "hallfame.m99"};
inline constexpr char division_fame_files[3][15] = {"hallfame.d09", "hallfame.d19", "hallfame.d99"};
static_assert(addition_fame_files[0][9] == fame_letter(Operation::add) &&
                  subtraction_fame_files[0][9] == fame_letter(Operation::subtract) &&
                  multiplication_fame_files[0][9] == fame_letter(Operation::multiply) &&
                  division_fame_files[0][9] == fame_letter(Operation::divide),
              "each family of files is named by its operation's letter");

// Loads the table for the operation and range into g.fame.
void load_hall_of_fame(GameRecord& g);
// Clears the table in memory and writes it as a fresh table file `file`,
// replacing the table it held (a file that cannot be used is left alone).
void write_fresh_hall_of_fame(GameRecord& g, const char* file);
// Ranks a finished game's score; shows the honor roll when it earns a place.
int rank_new_score(GameRecord& g, std::int16_t score);
// The honor roll with name entry for table `title`.
void show_honor_roll(GameRecord& g, int title);
// The honor roll's celebration of the entered name, up to the last key.
void celebrate_honor_entry(GameRecord& g);

// The two ways a table is drawn.
enum class FameForm : std::uint8_t {
  honor_roll,  // heading on top, the new place highlighted, the footer below
  review,      // the places first, the heading drawn over the top row last
};
// Draws one table of g.fame in its form.
void draw_fame_table(GameRecord& g, int l, int t, int r, int b, int title, FameForm form);

// The score review (dispatcher target).
void review_scores(GameRecord& g);
// The operations whose tables the delete menu resets.
enum class FameFamily : std::uint8_t { addition, subtraction, multiplication, division };
// The delete menu of one family of tables.
int run_reset_menu(GameRecord& g, FameFamily family);
