// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the records tests: hall-of-fame tables as bytes and as places.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "records/records.h"

namespace rec {

struct Place {
  std::int16_t points = 0;
  std::int16_t rights = 0;
  std::int16_t problems = 0;
  std::string name = "  ";
  friend bool operator==(const Place&, const Place&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Place& p) {
  return os << "{" << p.points << ", " << p.rights << "/" << p.problems << ", \"" << p.name << "\"}";
}

// Ten places: the given ones first, fresh places behind them.
inline std::vector<Place> ten(std::vector<Place> places) {
  places.resize(10);
  return places;
}

// Places with the given points, named p1, p2 ... and distinct counts.
inline std::vector<Place> numbered(const std::vector<std::int16_t>& pts) {
  std::vector<Place> places;
  for (std::size_t i = 0; i < pts.size(); ++i)
    places.push_back(
        {pts[i], static_cast<std::int16_t>(i + 1), static_cast<std::int16_t>(20 - i), "p" + std::to_string(i + 1)});
  return ten(places);
}

// Appends a signed 16-bit value, low byte first.
inline void put16(std::vector<unsigned char>& out, std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  out.push_back(static_cast<unsigned char>(u & 0xFF));
  out.push_back(static_cast<unsigned char>(u >> 8));
}

// The 270 bytes of a table file holding these places (zeros behind names).
inline std::vector<unsigned char> bytes_of(const std::vector<Place>& places) {
  const std::vector<Place> t = ten(places);
  std::vector<unsigned char> out;
  for (const auto& p : t) put16(out, p.points);
  for (const auto& p : t) put16(out, p.rights);
  for (const auto& p : t) put16(out, p.problems);
  for (const auto& p : t) {
    std::string slot = p.name;
    slot.resize(21, '\0');
    out.insert(out.end(), slot.begin(), slot.end());
  }
  return out;
}

// The ten places of a 270-byte file.
inline std::vector<Place> places_of(const std::vector<unsigned char>& b) {
  std::vector<Place> t(10);
  auto get16 = [&](std::size_t at) { return static_cast<std::int16_t>(b.at(at) | (b.at(at + 1) << 8)); };
  for (std::size_t i = 0; i < 10; ++i) {
    t[i].points = get16(2 * i);
    t[i].rights = get16(20 + 2 * i);
    t[i].problems = get16(40 + 2 * i);
    t[i].name.clear();
    for (std::size_t k = 0; k < 21 && b.at(60 + 21 * i + k) != 0; ++k)
      t[i].name.push_back(static_cast<char>(b.at(60 + 21 * i + k)));
  }
  return t;
}

// The ten places of the table in memory.
inline std::vector<Place> memory(const FameTable& fame) {
  std::vector<Place> t(10);
  for (int i = 0; i < 10; ++i) t[i] = {fame.points[i], fame.rights[i], fame.problems[i], std::string(fame.names[i])};
  return t;
}

// A table row as it stands on the screen: name right-aligned in 13 columns.
inline std::string row_of(const char* who, int right, int problems, int pts) {
  char text[320];
  std::snprintf(text, sizeof text, "  %13s  %2d/%2d  %3d", who, right, problems, pts);
  return text;
}

// How many of this process's descriptors refer to `file` (in the current directory).
inline int open_descriptors_to(const std::string& file) {
  std::error_code ec;
  const auto target = std::filesystem::weakly_canonical(std::filesystem::absolute(file), ec);
  int count = 0;
  DIR* d = opendir("/proc/self/fd");
  if (d == nullptr) return -1;
  while (dirent* e = readdir(d)) {
    char link[PATH_MAX];
    const std::string path = std::string("/proc/self/fd/") + e->d_name;
    const ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
    if (n <= 0) continue;
    link[n] = 0;
    if (target == std::filesystem::path(link)) ++count;
  }
  closedir(d);
  return count;
}

}  // namespace rec
