// SPDX-License-Identifier: GPL-3.0-or-later
// Text helpers of the report's pages.
#include "report/text.h"

#include <cmath>
#include <cstdlib>

namespace report {

using practice::Tally;

// Text made safe to stand in HTML.
std::string escape(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A file name beside the page as a relative link: every byte but letters,
// digits and "-._~" percent-encoded, so that a "?", "#", "%" or ":" in the
// name (from the name given to -o) still links to the file.
std::string link_to(std::string_view file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : file) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += c;
      continue;
    }
    out += '%';
    out += kHex[u >> 4];
    out += kHex[u & 0xF];
  }
  return out;
}

// A share as a whole percentage.
std::string percent(const Tally& t) {
  if (t.cards == 0) return "&ndash;";
  return fmt("%d%%", static_cast<int>(std::lround(100.0 * t.right / t.cards)));
}

const char* range_name(int size) {
  if (size == 10) return "0&ndash;9";
  if (size == 20) return "0&ndash;19";
  return "10&ndash;99";
}

// A day as a reader writes it: "2 Nov 2026" (or "2 Nov" without the year).
std::string friendly_day(const std::string& iso_day, bool with_year) {
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (iso_day.size() != 10) return escape(iso_day);
  const int month = std::atoi(iso_day.substr(5, 2).c_str());
  const int day = std::atoi(iso_day.substr(8, 2).c_str());
  if (month < 1 || month > 12) return escape(iso_day);
  std::string out = std::to_string(day) + " " + months[month - 1];
  return with_year ? out + " " + iso_day.substr(0, 4) : out;
}

// A month as a reader writes it: "Nov 2026" (or "Nov").
std::string friendly_month(const std::string& iso_day, bool with_year) {
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const int month = iso_day.size() == 10 ? std::atoi(iso_day.substr(5, 2).c_str()) : 0;
  if (month < 1 || month > 12) return escape(iso_day);
  return with_year ? std::string(months[month - 1]) + " " + iso_day.substr(0, 4) : months[month - 1];
}

std::string name_in_text(Operation op) {
  std::string name = name_of(op);
  for (char& c : name) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return name;
}

const char* op_sign(Operation op) {
  switch (op) {
    case Operation::add:
      return "+";
    case Operation::subtract:
      return "&minus;";
    case Operation::multiply:
      return "&times;";
    case Operation::divide:
      return "&divide;";
    case Operation::none:
      break;
  }
  return "";
}

const char* step_name(Operation op) {
  switch (regrouping_of(op)) {
    case Regrouping::carry:
      return "carry";
    case Regrouping::borrow:
      return "borrow";
    case Regrouping::none:
      break;
  }
  return "step";
}

std::string counted(long long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A duration in words: "45 s", "12 min", "2 h 05 min".
std::string duration(long long tenths) {
  const long long s = (tenths + 5) / 10;
  if (s < 60) return fmt("%lld s", s);
  const long long min = (s + 30) / 60;
  if (min < 60) return fmt("%lld min", min);
  return fmt("%lld h %02lld min", min / 60, min % 60);
}

}  // namespace report
