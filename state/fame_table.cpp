// SPDX-License-Identifier: GPL-3.0-or-later
// One hall-of-fame table: its file's bytes and the ranking rule.
#include "state/fame_table.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxNameChars = kFameSlot - 1;

// The bytes of a table file, read one at a time.
struct TableReader {
  std::string_view bytes;
  std::size_t at = 0;
  // The next byte, or EOF past the end.
  int get() { return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : EOF; }
};

// Copies place `from` to place `to`, the name as text.
void copy_place(FameTable& t, int from, int to) {
  t.points[to] = t.points[from];
  t.rights[to] = t.rights[from];
  t.problems[to] = t.problems[from];
  char text[kFameSlot];
  set_fame_name(text, t.names[from]);
  set_fame_name(t.names[to], text);
}

// Reads one 16-bit value into `value`; false (value unchanged) past the end.
bool read_int(TableReader& file, std::int16_t* value) {
  const int lo = file.get();
  if (lo == EOF) return false;
  const int hi = file.get();
  if (hi == EOF) return false;
  *value = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
  return true;
}

// Reads one name slot into `slot`; false (slot unchanged) when nothing is left.
bool read_slot(TableReader& file, char* slot) {
  char raw[kFameSlot] = {};
  int n = 0;
  for (; n < kFameSlot; ++n) {
    const int c = file.get();
    if (c == EOF) break;
    raw[n] = static_cast<char>(c);
  }
  if (n == 0) return false;
  raw[n < kFameSlot ? n : kMaxNameChars] = 0;
  set_fame_name(slot, raw);
  return n == kFameSlot;
}

// Writes one 16-bit value at `at`, low byte first.
void write_int(char* at, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  at[0] = static_cast<char>(bits & 0xFF);
  at[1] = static_cast<char>(bits >> 8);
}

// Whether place i of a and place k of b hold the same entry (its name as text).
bool same_entry(const FameTable& a, int i, const FameTable& b, int k) {
  return a.points[i] == b.points[k] && a.rights[i] == b.rights[k] && a.problems[i] == b.problems[k] &&
         std::strncmp(a.names[i], b.names[k], kMaxNameChars) == 0;
}

}  // namespace

void set_fame_name(char* slot, const char* text) {
  int i = 0;
  for (; i < kMaxNameChars && text[i] != 0; ++i) slot[i] = text[i];
  for (; i < kFameSlot; ++i) slot[i] = 0;
}

void clear_fame_table(FameTable& t) {
  for (int i = 0; i < kFamePlaces; ++i) {
    t.points[i] = 0;
    t.rights[i] = 0;
    t.problems[i] = 0;
    set_fame_name(t.names[i], "  ");
  }
}

void read_fame_table(std::string_view bytes, FameTable& t) {
  TableReader file{bytes};
  std::int16_t* const columns[] = {t.points, t.rights, t.problems};
  for (std::int16_t* column : columns)
    for (int i = 0; i < kFamePlaces; ++i)
      if (!read_int(file, &column[i])) return;
  for (int i = 0; i < kFamePlaces; ++i)
    if (!read_slot(file, t.names[i])) return;
}

std::string fame_table_bytes(const FameTable& t) {
  // (Written into a string of the table's size, not appended: appending
  // byte by byte made this the largest function of the page's records.)
  std::string file(kFameTableBytes, '\0');
  char* at = file.data();
  const std::int16_t* const columns[] = {t.points, t.rights, t.problems};
  for (const std::int16_t* column : columns)
    for (int i = 0; i < kFamePlaces; ++i, at += 2) write_int(at, column[i]);
  for (int i = 0; i < kFamePlaces; ++i, at += kFameSlot) std::memcpy(at, t.names[i], kFameSlot);
  return file;
}

int rank_fame_entry(FameTable& t, std::int16_t score, std::int16_t right, std::int16_t problems, const char* name) {
  if (score < t.points[kFamePlaces - 1]) return -1;
  int place = 0;
  while (place < kFamePlaces && t.points[place] >= score) ++place;
  if (place == kFamePlaces) return -1;
  for (int i = kFamePlaces - 1; i >= place; --i) copy_place(t, i, i + 1);
  t.points[place] = score;
  t.rights[place] = right;
  t.problems[place] = problems;
  set_fame_name(t.names[place], name);
  return place;
}

void merge_fame_tables(FameTable& kept, const FameTable& other) {
  const FameTable before = kept;
  bool matched[kFamePlaces] = {};  // places of `before` an entry of `other` was found as
  for (int k = 0; k < kFamePlaces; ++k) {
    bool shared = false;
    for (int i = 0; i < kFamePlaces && !shared; ++i)
      if (!matched[i] && same_entry(before, i, other, k)) shared = matched[i] = true;
    if (shared) continue;
    char name[kFameSlot];
    set_fame_name(name, other.names[k]);
    rank_fame_entry(kept, other.points[k], other.rights[k], other.problems[k], name);
  }
}
