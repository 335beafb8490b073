// Records: the settings file, the hall-of-fame files and their ranking, the
// honor roll with name entry, the score review and reset.
#pragma once

#include <cstdint>
#include <cstdio>

// Loads (0) or stores (1) the speaker switch in setup.dat.
void cf(char rd_wr);

// The hall-of-fame table in memory; index 10 is the overflow slot.
extern std::int16_t points[11];
extern std::int16_t rights[11];
extern std::int16_t maxies[11];
extern char name[11][21];
// Place of the last ranked score (0-9).
extern std::int16_t here;
// The one stream of all record operations.
extern std::FILE* fptr;

// Loads the table for g.type and g.size.
void g_s_c();
// Writes a fresh table through fptr (opened "wb+" by the caller), then closes it.
void s_a_f();
// Ranks a finished game's score; shows the honor roll when it earns a place.
int h_r(std::int16_t score);

// The honor roll with name entry for table `title`.
void d_h(int title);
// Draws one table, in the honor-roll or the review form.
void tab(int l, int t, int r, int b, int title);
// The typed name.
extern char newname[22];

// The score review (dispatcher target).
void r_sc();
// The delete menu of family `which`.
int del_m(char which);

// Puts the in-memory table and file state back to start values.
void reset_records_state();
