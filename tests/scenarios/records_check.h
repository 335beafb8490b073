// SPDX-License-Identifier: GPL-3.0-or-later
// Checks on the record files as they lie on disk: a hall-of-fame file is sound
// when it is empty or holds at least the 270-byte table with ten terminated
// names; a change between two looks at it is sound when it is one ranked
// entry, a reset or nothing, so no record is ever lost or garbled.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "records/records.h"
#include "tests/support/fixture.h"

namespace scenario {

inline constexpr std::size_t kHallBytes = 270;
inline constexpr int kPlaces = 10;
inline constexpr int kSlot = 21;

// The twelve hall-of-fame file names.
inline std::vector<std::string> hall_files() {
  std::vector<std::string> out;
  for (const auto* family :
       {addition_fame_files, subtraction_fame_files, multiplication_fame_files, division_fame_files})
    for (int range = 0; range < 3; ++range) out.emplace_back(family[range]);
  return out;
}

// One place of a table.
struct Place {
  std::int16_t points = 0, rights = 0, problems = 0;
  std::string name = "  ";
  friend bool operator==(const Place&, const Place&) = default;
};

using Table = std::array<Place, kPlaces>;

// Ten fresh places, as a reset writes them and an empty file loads them.
inline Table fresh_table() { return Table{}; }

// The signed 16-bit integer stored low byte first at `at`.
inline std::int16_t le16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)));
}

// Whether byte c may stand in a name the program wrote (the line editor takes 32-126).
inline bool printable(unsigned char c) { return c >= 32 && c <= 126; }

// What is wrong with the bytes of a hall-of-fame file ("" when they are sound).
// With `printable_names`, names must hold printable bytes only (true of every
// file the program wrote itself from fresh).
inline std::string hall_bytes_fault(const std::vector<unsigned char>& bytes, bool printable_names) {
  if (bytes.empty()) return "";
  if (bytes.size() < kHallBytes) return "length " + std::to_string(bytes.size());
  for (int i = 0; i < kPlaces; ++i) {
    const std::size_t slot = 60 + static_cast<std::size_t>(i) * kSlot;
    int end = -1;
    for (int k = 0; k < kSlot; ++k)
      if (bytes[slot + static_cast<std::size_t>(k)] == 0) {
        end = k;
        break;
      }
    if (end < 0) return "name " + std::to_string(i) + " has no terminator";
    if (!printable_names) continue;
    for (int k = 0; k < end; ++k)
      if (!printable(bytes[slot + static_cast<std::size_t>(k)]))
        return "name " + std::to_string(i) + " holds byte " + std::to_string(bytes[slot + static_cast<std::size_t>(k)]);
  }
  return "";
}

// The table a sound file holds (fresh places for an empty one).
inline Table parse_table(const std::vector<unsigned char>& bytes) {
  Table t = fresh_table();
  if (bytes.size() < kHallBytes) return t;
  for (int i = 0; i < kPlaces; ++i) {
    const auto k = static_cast<std::size_t>(i);
    t[k].points = le16(bytes, 2 * k);
    t[k].rights = le16(bytes, 20 + 2 * k);
    t[k].problems = le16(bytes, 40 + 2 * k);
    const std::size_t slot = 60 + k * kSlot;
    std::string text;
    for (std::size_t c = 0; c < kSlot && bytes[slot + c] != 0; ++c) text.push_back(static_cast<char>(bytes[slot + c]));
    t[k].name = text;
  }
  return t;
}

// Whether `after` is `before` with one new entry ranked in: below every place
// with as many points or more, the former tenth place dropped.
inline bool one_entry_ranked(const Table& before, const Table& after) {
  for (int p = 0; p < kPlaces; ++p) {
    const auto k = static_cast<std::size_t>(p);
    const Place& e = after[k];
    bool ok = true;
    for (int i = 0; i < p && ok; ++i) ok = after[static_cast<std::size_t>(i)] == before[static_cast<std::size_t>(i)];
    for (int i = p + 1; i < kPlaces && ok; ++i)
      ok = after[static_cast<std::size_t>(i)] == before[static_cast<std::size_t>(i - 1)];
    if (!ok) continue;
    if (p > 0 && before[k - 1].points < e.points) continue;
    if (before[k].points >= e.points) continue;
    if (e.problems != 5 && e.problems != 10 && e.problems != 15 && e.problems != 20) continue;
    if (e.rights < 0 || e.rights > e.problems || e.name.size() > 12) continue;
    return true;
  }
  return false;
}

// Keeps the last sound picture of every hall-of-fame file and judges each
// change: a fault is any file of a bad shape and any change that is neither a
// ranking nor a reset.
class HallWatch {
 public:
  // Looks at every file; returns the faults found ("" when none).
  std::string look(bool printable_names = true) {
    std::string faults;
    for (const std::string& file : hall_files()) {
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      const std::vector<unsigned char> bytes = test::read_file(file);
      if (const std::string f = hall_bytes_fault(bytes, printable_names); !f.empty()) {
        faults += file + ": " + f + "; ";
        continue;
      }
      const Table now = parse_table(bytes);
      const auto it = last_.find(file);
      const Table before = it == last_.end() ? fresh_table() : it->second;
      if (now != before) {
        if (now == fresh_table()) {
          ++resets_;
        } else if (one_entry_ranked(before, now)) {
          ++rankings_;
        } else {
          faults += file + ": a change that is neither a ranking nor a reset; ";
        }
      }
      last_[file] = now;
    }
    return faults;
  }
  // The table of `file` as last seen (fresh places when none was).
  Table table(const std::string& file) const {
    const auto it = last_.find(file);
    return it == last_.end() ? fresh_table() : it->second;
  }
  // The changes seen so far.
  int rankings() const { return rankings_; }
  int resets() const { return resets_; }
  // Entries now held in all tables (places with a problem count).
  int entries() const {
    int n = 0;
    for (const auto& [file, table] : last_)
      for (const Place& p : table) n += p.problems > 0 ? 1 : 0;
    return n;
  }

 private:
  std::map<std::string, Table> last_;
  int rankings_ = 0;
  int resets_ = 0;
};

// What is wrong with setup.dat ("" when it is missing or its first byte is 0 or 1).
inline std::string setup_fault() {
  std::error_code ec;
  if (!std::filesystem::is_regular_file("setup.dat", ec)) return "";
  const std::vector<unsigned char> bytes = test::read_file("setup.dat");
  if (bytes.empty()) return "";
  if (bytes[0] > 1) return "setup.dat starts with byte " + std::to_string(bytes[0]);
  return "";
}

// The files of the current folder that are none of the records the program
// keeps (a new table's file left behind by a failed write, say), by name;
// "" when there are none. `others` are names the caller put there.
inline std::string stray_files(const std::vector<std::string>& others = {}) {
  std::vector<std::string> known = hall_files();
  known.insert(known.end(), {"setup.dat", "practice.csv", "report.html"});
  known.insert(known.end(), others.begin(), others.end());
  std::string stray;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(".", ec)) {
    const std::string name = entry.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) stray += name + " ";
  }
  return stray;
}

}  // namespace scenario
