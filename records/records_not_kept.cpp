// SPDX-License-Identifier: GPL-3.0-or-later
// The lines about records that could not be kept, until they are told.
#include "records/records_not_kept.h"

#include <algorithm>

namespace {

std::vector<std::string> noted;

}  // namespace

void note_record_not_kept(const std::string& line) {
  if (std::find(noted.begin(), noted.end(), line) == noted.end()) noted.push_back(line);
}

std::vector<std::string> take_records_not_kept() {
  std::vector<std::string> lines;
  lines.swap(noted);
  return lines;
}
