// SPDX-License-Identifier: GPL-3.0-or-later
// One hall-of-fame table: in memory, as its 270-byte file holds it, and the
// game's ranking rule, for the records that rank a game's score, the report
// that reads whose game a table holds, and the page that joins two tables.
//
// Pure: no file calls, so the page's report program compiles it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kFamePlaces = 10;               // the places of a table
inline constexpr int kFameSlot = 21;                 // a name's bytes, its ending zero among them
inline constexpr std::size_t kFameTableBytes = 270;  // ten points, ten rights, ten problems, ten names

// One hall-of-fame table in memory: ten places and an overflow slot (index 10).
struct FameTable {
  std::int16_t points[11] = {};
  std::int16_t rights[11] = {};
  std::int16_t problems[11] = {};
  char names[11][21] = {};
  std::int16_t new_place = 0;  // place of the last ranked score (0-9)
};

// Puts a text of at most 20 characters into a name slot, zeros behind it.
void set_fame_name(char* slot, const char* text);
// Gives places 1 to 10 their fresh values; the overflow slot is left alone.
void clear_fame_table(FameTable& t);
// Reads the table from a file's bytes in file order (signed 16-bit values,
// low byte first); values past the end keep the values they had.
void read_fame_table(std::string_view bytes, FameTable& t);
// The table as the file holds it, in file order: 270 bytes.
std::string fame_table_bytes(const FameTable& t);
// Ranks an entry into the table: at the first place from the top with fewer
// points, so a new score ranks below older equal ones. Returns its place, or
// -1 when it earns none (below the tenth place, or no place of fewer points).
int rank_fame_entry(FameTable& t, std::int16_t score, std::int16_t right, std::int16_t problems, const char* name);
// Joins the places of `other` into `kept` by the same rule, as newer entries,
// from its first place down, so the best ten of both stay and an entry
// equal to one kept ranks below it. An entry the two tables share (points,
// right answers, problems and name the same) is taken once: a table loaded
// twice, or a copy of this one, adds nothing; of such entries the larger
// count of the two tables stays.
void merge_fame_tables(FameTable& kept, const FameTable& other);
