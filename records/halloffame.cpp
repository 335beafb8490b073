// SPDX-License-Identifier: GPL-3.0-or-later
// Hall-of-fame files and ranking (the table's bytes and the ranking rule are
// state/fame_table.*, which the report and the page use too).
//
// One 270-byte file per operation and range: ten points, ten right-answer
// counts, ten problem counts (signed 16-bit, low byte first), then ten 21-byte
// name slots. Values are read and written one byte at a time, so the host's
// byte order never matters.
//
// Choices made where the file format leaves room:
// - A score that finds no place with fewer points is turned away, like a
//   lower one. In a table in order that is a score equal to the tenth place:
//   a new score ranks below older equal scores, so it would be the eleventh,
//   and it never overwrites a place. Fresh
//   places hold 0 points, so a score of 0 never enters a table that still
//   has a fresh tenth place.
// - A file that cannot be used is left alone: loading shows ten fresh places,
//   ranking shows nothing, and no other file is touched. That is a link, a
//   pipe, a directory, a read-only file, or no file in a folder that takes
//   none (records/fame_file.cpp). Nothing is made before a table is written:
//   loading a missing table and a score waiting for its name make no file.
// - A table is replaced whole by its write (a new file renamed over it), 270
//   bytes long: what a longer file held behind the table is not kept.
// - Name slots are written with zeros behind the terminator. A slot without a
//   terminator keeps its first 20 bytes; a slot cut off by the end of the file
//   keeps the bytes that are there (a slot with none keeps the fresh name).
// - The ranking opens the file only around its first read and around its
//   write, so nothing is open while the honor roll is up: leaving it through
//   the escape prompt's Quit before the name is entered leaves the file as
//   it was. The write comes as soon as the name is entered, before the
//   celebration, so an end there (Quit, the window closed, a hang-up) keeps
//   the entry.
// - Two programs may rank into one table at overlapping times. The write
//   takes the table's lock, reads the table again as the file holds it at
//   that moment, ranks the new entry into that and writes it back, so neither
//   entry is lost.
// - An entry that could not be written (a full disk) is told on standard
//   error once the screen is given back; the screens stay as they are.
#include <cstdio>
#include <cstring>
#include <string>

#include "records/fame_file.h"
#include "records/records.h"
#include "records/records_not_kept.h"
#include "state/record.h"

namespace {

// Finds the file and title number of the operation and range; false for no such table.
bool choose_file(const Settings& settings, const char** file, int* title) {
  const std::int16_t sizes[] = {10, 20, 100};
  // The families in the order of kOperations, each named by its operation's letter.
  const char(*const families[])[15] = {addition_fame_files, subtraction_fame_files, multiplication_fame_files,
                                       division_fame_files};
  for (int op = 0; op < 4; ++op)
    for (int range = 0; range < 3; ++range)
      if (settings.operation == kOperations[static_cast<std::size_t>(op)] && settings.range == sizes[range]) {
        *file = families[op][range];
        *title = 3 * op + range;
        return true;
      }
  return false;
}

// Ranks the entry at g.fame.new_place again into the table as the file holds
// it now (another program may have ranked into it while the honor roll was
// up) and writes the table back under the table's lock.
void keep_entry(GameRecord& g, const char* file, std::int16_t score) {
  char typed[kFameSlot];
  set_fame_name(typed, g.fame.names[g.fame.new_place]);
  const int error = update_fame_file(file, [&](const std::string& now) -> std::optional<std::string> {
    clear_fame_table(g.fame);
    read_fame_table(now, g.fame);
    const int final_place = rank_fame_entry(g.fame, score, g.score.right_answers, g.settings.problem_count, typed);
    if (final_place < 0) return std::nullopt;
    g.fame.new_place = static_cast<std::int16_t>(final_place);
    return fame_table_bytes(g.fame);
  });
  if (error != 0)
    note_record_not_kept(std::string("shirewise: the honor roll entry \"") + typed + "\" (" + std::to_string(score) +
                         " points) could not be written to " + file + ": " + std::strerror(error));
}

}  // namespace

// Loads the table of the file for the operation and range (making no file).
void load_hall_of_fame(GameRecord& g) {
  clear_fame_table(g.fame);
  const char* file = nullptr;
  int title = 0;
  if (!choose_file(g.settings, &file, &title)) return;
  std::string bytes;
  read_fame_file(file, &bytes);
  read_fame_table(bytes, g.fame);
}

// Writes a fresh table as the file `file`, replacing the table it held.
void write_fresh_hall_of_fame(GameRecord& g, const char* file) {
  clear_fame_table(g.fame);
  const std::string fresh = fame_table_bytes(g.fame);
  const int error = update_fame_file(file, [&](const std::string&) { return std::optional<std::string>(fresh); });
  if (error != 0)
    note_record_not_kept(std::string("shirewise: ") + file + " could not be started afresh: " + std::strerror(error));
}

// Ranks the score of the game just played; when it earns a place, shows the
// honor roll for the name and writes the table back.
int rank_new_score(GameRecord& g, std::int16_t score) {
  clear_fame_table(g.fame);
  const char* file = nullptr;
  int title = 0;
  if (!choose_file(g.settings, &file, &title)) return 0;
  {
    std::string bytes;
    if (read_fame_file(file, &bytes) == FameFile::refused) return 0;
    read_fame_table(bytes, g.fame);
  }
  const int place = rank_fame_entry(g.fame, score, g.score.right_answers, g.settings.problem_count, "    ");
  if (place < 0) return 0;
  g.fame.new_place = static_cast<std::int16_t>(place);
  show_honor_roll(g, title);
  // The entry is on disk before the celebration, so closing the window or
  // hanging up there keeps it; the celebration shows the table as it was.
  const FameTable shown = g.fame;
  keep_entry(g, file, score);
  const FameTable kept = g.fame;
  g.fame = shown;
  celebrate_honor_entry(g);
  g.fame = kept;
  return 0;
}
