// Records: the settings file, the hall-of-fame files and their ranking, the
// honor roll with name entry, the score review and reset.
#pragma once

#include <cstdint>
#include <cstdio>

// Loads (0) or stores (1) the speaker switch in setup.dat.
void load_or_save_settings(char save);

// The hall-of-fame table in memory; index 10 is the overflow slot.
extern std::int16_t fame_points[11];
extern std::int16_t fame_rights[11];
extern std::int16_t fame_problems[11];
extern char fame_names[11][21];
// Place of the last ranked score (0-9).
extern std::int16_t new_place;
// The hall-of-fame file names of each operation, by range (0-9, 0-19, 10-99).
extern const char addition_fame_files[3][15];
extern const char subtraction_fame_files[3][15];
extern const char multiplication_fame_files[3][15];
extern const char division_fame_files[3][15];
// The one stream of all record operations.
extern std::FILE* record_file;

// Loads the table for g.operation and g.range.
void load_hall_of_fame();
// Writes a fresh table through record_file (opened "wb+" by the caller), then closes it.
void write_fresh_hall_of_fame();
// Ranks a finished game's score; shows the honor roll when it earns a place.
int rank_new_score(std::int16_t score);

// The honor roll with name entry for table `title`.
void show_honor_roll(int title);
// The honor roll's celebration of the entered name, up to the last key.
void celebrate_honor_entry();
// Draws one table, in the honor-roll or the review form.
void draw_fame_table(int l, int t, int r, int b, int title);
// The typed name.
extern char typed_name[22];

// The score review (dispatcher target).
void review_scores();
// The delete menu of family `which`.
int run_reset_menu(char which);

// Puts the in-memory table and file state back to start values.
void reset_records_state();
