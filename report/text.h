// SPDX-License-Identifier: GPL-3.0-or-later
// Text helpers of the report's pages: printf into a string, HTML escaping,
// links, shares, ranges, days and durations as a reader writes them.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "practice/figures.h"
#include "state/operation.h"

namespace report {

// printf into a std::string.
template <typename... Args>
std::string fmt(const char* format, Args... args) {
  char text[256];
  const int n = std::snprintf(text, sizeof text, format, args...);
  if (n < 0) return {};
  if (static_cast<std::size_t>(n) < sizeof text) return std::string(text, static_cast<std::size_t>(n));
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), format, args...);
  big.resize(static_cast<std::size_t>(n));
  return big;
}

// Text made safe to stand in HTML.
std::string escape(std::string_view text);
// A file name beside the page as a relative link: every byte but letters,
// digits and "-._~" percent-encoded, so that a "?", "#", "%" or ":" in the
// name (from the name given to -o) still links to the file.
std::string link_to(std::string_view file);
// A share as a whole percentage.
std::string percent(const practice::Tally& t);
// A range as the page names it: "0&ndash;9".
const char* range_name(int size);
// A day as a reader writes it: "2 Nov 2026" (or "2 Nov" without the year).
std::string friendly_day(const std::string& iso_day, bool with_year);
// A month as a reader writes it: "Nov 2026" (or "Nov").
std::string friendly_month(const std::string& iso_day, bool with_year);
// An operation's name in the middle of a sentence: "addition".
std::string name_in_text(Operation op);
// An operation's sign in HTML: "+", "&minus;".
const char* op_sign(Operation op);
// The step of an operation's column method: "carry", "borrow".
const char* step_name(Operation op);
// A count with its noun, one or many: "1 card", "3 cards".
std::string counted(long long n, const char* one, const char* many);
// A duration in words: "45 s", "12 min", "2 h 05 min".
std::string duration(long long tenths);

}  // namespace report
