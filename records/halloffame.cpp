// Hall-of-fame files and ranking.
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
// - A file that can be neither opened nor created is left alone: loading shows
//   ten fresh places, ranking shows nothing, and no other file is touched. A
//   file is created ("wb+") only when it does not exist, never over an existing
//   file that merely refused to open.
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
//   takes an exclusive flock, reads the table again as the file holds it at
//   that moment, ranks the new entry into that and writes it back, so neither
//   entry is lost.
#include <sys/file.h>

#include <cerrno>
#include <cstring>

#include "records/records.h"
#include "services/menu.h"
#include "state/record.h"

const char addition_fame_files[3][15] = {"hallfame.a09", "hallfame.a19", "hallfame.a99"};
const char subtraction_fame_files[3][15] = {"hallfame.s09", "hallfame.s19", "hallfame.s99"};
const char multiplication_fame_files[3][15] = {"hallfame.m09", "hallfame.m19", "hallfame.m99"};
const char division_fame_files[3][15] = {"hallfame.d09", "hallfame.d19", "hallfame.d99"};

std::int16_t fame_points[11];
std::int16_t fame_rights[11];
std::int16_t fame_problems[11];
char fame_names[11][21];
std::int16_t new_place;
std::FILE* record_file;

namespace {

constexpr int kPlaces = 10;
constexpr int kSlot = 21;
constexpr int kMaxNameChars = kSlot - 1;

// Closes record_file if it is open and clears the handle.
void close_fptr() {
  if (record_file == nullptr) return;
  std::fclose(record_file);
  record_file = nullptr;
}

// Closes record_file however the block that holds it is left.
struct StreamGuard {
  StreamGuard() = default;
  StreamGuard(const StreamGuard&) = delete;
  StreamGuard& operator=(const StreamGuard&) = delete;
  ~StreamGuard() { close_fptr(); }
};

// Puts a text of at most 20 characters into a name slot, zeros behind it.
void set_slot(char* slot, const char* text) {
  int i = 0;
  for (; i < kMaxNameChars && text[i] != 0; ++i) slot[i] = text[i];
  for (; i < kSlot; ++i) slot[i] = 0;
}

// Gives places 1 to 10 their fresh values; the overflow slot is left alone.
void clear_table() {
  for (int i = 0; i < kPlaces; ++i) {
    fame_points[i] = 0;
    fame_rights[i] = 0;
    fame_problems[i] = 0;
    set_slot(fame_names[i], "  ");
  }
}

// Copies place `from` to place `to`, the name as text.
void copy_place(int from, int to) {
  fame_points[to] = fame_points[from];
  fame_rights[to] = fame_rights[from];
  fame_problems[to] = fame_problems[from];
  char text[kSlot];
  set_slot(text, fame_names[from]);
  set_slot(fame_names[to], text);
}

// Reads one 16-bit value into `value`; false (value unchanged) past the end.
bool read_int(std::int16_t* value) {
  const int lo = std::fgetc(record_file);
  if (lo == EOF) return false;
  const int hi = std::fgetc(record_file);
  if (hi == EOF) return false;
  *value = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
  return true;
}

// Reads one name slot into `slot`; false (slot unchanged) when nothing is left.
bool read_slot(char* slot) {
  char raw[kSlot] = {};
  int n = 0;
  for (; n < kSlot; ++n) {
    const int c = std::fgetc(record_file);
    if (c == EOF) break;
    raw[n] = static_cast<char>(c);
  }
  if (n == 0) return false;
  raw[n < kSlot ? n : kMaxNameChars] = 0;
  set_slot(slot, raw);
  return n == kSlot;
}

// Reads the table from record_file in file order; values past the end keep their values.
void read_table() {
  std::rewind(record_file);
  std::int16_t* const columns[] = {fame_points, fame_rights, fame_problems};
  for (std::int16_t* column : columns)
    for (int i = 0; i < kPlaces; ++i)
      if (!read_int(&column[i])) return;
  for (int i = 0; i < kPlaces; ++i)
    if (!read_slot(fame_names[i])) return;
}

// Writes one 16-bit value, low byte first.
void write_int(std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  std::fputc(bits & 0xFF, record_file);
  std::fputc(bits >> 8, record_file);
}

// Writes the table to record_file from offset 0 in file order: 270 bytes.
void write_table() {
  std::fseek(record_file, 0, SEEK_SET);
  const std::int16_t* const columns[] = {fame_points, fame_rights, fame_problems};
  for (const std::int16_t* column : columns)
    for (int i = 0; i < kPlaces; ++i) write_int(column[i]);
  for (int i = 0; i < kPlaces; ++i)
    for (int k = 0; k < kSlot; ++k) std::fputc(static_cast<unsigned char>(fame_names[i][k]), record_file);
  std::fflush(record_file);
}

// Finds the file and title number of g.operation and g.range; false for no such table.
bool choose_file(const char** file, int* title) {
  const char ops[] = {'+', '-', 'x', '/'};
  const std::int16_t sizes[] = {10, 20, 100};
  const char(*const families[])[15] = {addition_fame_files, subtraction_fame_files, multiplication_fame_files,
                                       division_fame_files};
  for (int op = 0; op < 4; ++op)
    for (int range = 0; range < 3; ++range)
      if (g.operation == ops[op] && g.range == sizes[range]) {
        *file = families[op][range];
        *title = 3 * op + range;
        return true;
      }
  return false;
}

// Opens `file` in `mode` into record_file, creating it empty ("wb+") only when it does
// not exist; then takes the advisory lock `lock_op`, which closing releases.
// The "x" of the creation refuses a file that another program created since
// the first open failed (that one may already hold a table): it is opened in
// `mode` instead, never truncated.
bool open_locked(const char* file, const char* mode, int lock_op) {
  record_file = std::fopen(file, mode);
  if (record_file == nullptr && errno == ENOENT) {
    record_file = std::fopen(file, "wb+x");
    if (record_file == nullptr && errno == EEXIST) record_file = std::fopen(file, mode);
  }
  if (record_file == nullptr) return false;
  flock(fileno(record_file), lock_op);
  return true;
}

// Ranks an entry into the table in memory: at the first place from the top
// with fewer points. Returns its place, or -1 when it earns none: below the
// tenth place, or with no place of fewer points (a score equal to the tenth
// place of a table in order). A damaged table out of order may still offer
// such a place above a tenth place of equal points.
int rank_entry(std::int16_t score, std::int16_t right, std::int16_t problems, const char* text) {
  if (score < fame_points[kPlaces - 1]) return -1;
  int place = 0;
  while (place < kPlaces && fame_points[place] >= score) ++place;
  if (place == kPlaces) return -1;
  for (int i = kPlaces - 1; i >= place; --i) copy_place(i, i + 1);
  fame_points[place] = score;
  fame_rights[place] = right;
  fame_problems[place] = problems;
  set_slot(fame_names[place], text);
  return place;
}

// Ranks the entry at new_place again into the table as the file holds it
// now (another program may have ranked into it while the honor roll was up)
// and writes the table back under an exclusive lock.
void keep_entry(const char* file, std::int16_t score) {
  char typed[kSlot];
  set_slot(typed, fame_names[new_place]);
  StreamGuard guard;
  if (!open_locked(file, "rb+", LOCK_EX)) return;
  clear_table();
  read_table();
  const int final_place = rank_entry(score, g.right_answers, g.problem_count, typed);
  if (final_place < 0) return;
  new_place = static_cast<std::int16_t>(final_place);
  write_table();
  std::rewind(record_file);
}

// A copy of the table in memory and new_place.
struct FameTable {
  std::int16_t points[11], rights[11], problems[11];
  char names[11][21];
  std::int16_t place;

  // The table as it is now.
  static FameTable now() {
    FameTable t{};
    std::memcpy(t.points, fame_points, sizeof t.points);
    std::memcpy(t.rights, fame_rights, sizeof t.rights);
    std::memcpy(t.problems, fame_problems, sizeof t.problems);
    std::memcpy(t.names, fame_names, sizeof t.names);
    t.place = new_place;
    return t;
  }
  // Puts this copy back.
  void restore() const {
    std::memcpy(fame_points, points, sizeof points);
    std::memcpy(fame_rights, rights, sizeof rights);
    std::memcpy(fame_problems, problems, sizeof problems);
    std::memcpy(fame_names, names, sizeof names);
    new_place = place;
  }
};

}  // namespace

// Loads the table of the file for g.operation and g.range (creating an empty file).
void load_hall_of_fame() {
  record_file = nullptr;
  clear_table();
  const char* file = nullptr;
  int title = 0;
  if (!choose_file(&file, &title)) return;
  StreamGuard guard;
  if (!open_locked(file, "rb", LOCK_SH)) return;
  read_table();
  std::rewind(record_file);
}

// Writes a fresh table through record_file, which the caller opened with truncation.
void write_fresh_hall_of_fame() {
  clear_table();
  if (record_file == nullptr) return;
  StreamGuard guard;
  flock(fileno(record_file), LOCK_EX);
  write_table();
  std::rewind(record_file);
}

// Ranks the score of the game just played; when it earns a place, shows the
// honor roll for the name and writes the table back.
int rank_new_score(std::int16_t score) {
  record_file = nullptr;
  clear_table();
  const char* file = nullptr;
  int title = 0;
  if (!choose_file(&file, &title)) return 0;
  {
    StreamGuard guard;
    if (!open_locked(file, "rb+", LOCK_SH)) return 0;
    read_table();
  }
  const int place = rank_entry(score, g.right_answers, g.problem_count, "    ");
  if (place < 0) return 0;
  new_place = static_cast<std::int16_t>(place);
  show_honor_roll(title);
  // The entry is on disk before the celebration, so closing the window or
  // hanging up there keeps it; the celebration shows the table as it was.
  const FameTable shown = FameTable::now();
  keep_entry(file, score);
  const FameTable kept = FameTable::now();
  shown.restore();
  celebrate_honor_entry();
  kept.restore();
  return 0;
}

// Puts the table, `new_place`, the typed name and the stream back to start values.
void reset_records_state() {
  close_fptr();
  for (int i = 0; i < 11; ++i) {
    fame_points[i] = 0;
    fame_rights[i] = 0;
    fame_problems[i] = 0;
    std::memset(fame_names[i], 0, sizeof fame_names[i]);
  }
  new_place = 0;
  std::memset(typed_name, 0, sizeof typed_name);
}
