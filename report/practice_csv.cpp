// Reading the practice log.
//
// The log is read a line at a time (the game never writes a line end inside a
// field), so a stray quote in a damaged line cannot swallow the lines after
// it. A header line names the columns; without one the game's own order is
// assumed. A line is taken only when every field is well formed and the card
// adds up: the answer is the sum or difference, `right` and `mistake` agree
// with the typed number. A line cut short or garbled fails one of these.
#include "report/practice_csv.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <unordered_map>

namespace report {
namespace {

// A whole field as a decimal number in [lo, hi] (no sign, no blanks).
bool parse_int(const std::string& text, int lo, int hi, int* out) {
  if (text.empty() || text.size() > 9) return false;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || text[0] == '-' || text[0] == '+') return false;
  if (value < lo || value > hi) return false;
  *out = value;
  return true;
}

// A flag field: "0" or "1".
bool parse_flag(const std::string& text, bool* out) {
  if (text != "0" && text != "1") return false;
  *out = text == "1";
  return true;
}

// Seconds with one decimal ("12.3"), up to a day, as tenths.
bool parse_tenths(const std::string& text, int* out) {
  const auto dot = text.find('.');
  if (dot == std::string::npos || dot + 2 != text.size() || !std::isdigit(static_cast<unsigned char>(text.back())))
    return false;
  int whole = 0;
  if (!parse_int(text.substr(0, dot), 0, 86400, &whole)) return false;
  *out = whole * 10 + (text.back() - '0');
  return true;
}

// An ISO 8601 date and time with its offset: 2027-01-15T13:30:00+05:30 (or Z).
bool valid_started(const std::string& t) {
  static constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd";
  if (t.size() != shape.size() + 6 && t.size() != shape.size() + 1) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(t[i])) != 0;
    if (shape[i] == 'd' ? !digit : t[i] != shape[i]) return false;
  }
  const std::string zone = t.substr(shape.size());
  if (zone == "Z") return true;
  return zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && std::isdigit(static_cast<unsigned char>(zone[1])) &&
         std::isdigit(static_cast<unsigned char>(zone[2])) && zone[3] == ':' &&
         std::isdigit(static_cast<unsigned char>(zone[4])) && std::isdigit(static_cast<unsigned char>(zone[5]));
}

// The game record size for a range text, or 0.
int size_of_range(const std::string& text) {
  if (text == "0-9") return 10;
  if (text == "0-19") return 20;
  if (text == "10-99") return 100;
  return 0;
}

// Fills `card` from the fields in column order; false when anything does not fit.
bool parse_card(const std::vector<std::string>& f, Card* card, std::string* started) {
  using practice::Mistake;
  if (!valid_started(f[0])) return false;
  *started = f[0];
  Card c;
  if (!parse_int(f[1], 1, 9999, &c.card)) return false;
  if (f[2] != "+" && f[2] != "-") return false;
  c.op = f[2][0];
  c.size = size_of_range(f[3]);
  if (c.size == 0) return false;
  if (!f[4].empty() && !parse_int(f[4], 0, 99, &c.lock)) return false;
  if (!parse_int(f[5], 0, 99, &c.upper) || !parse_int(f[6], 0, 99, &c.lower)) return false;
  if (c.op == '-' && c.upper < c.lower) return false;
  if (!parse_int(f[7], 0, 198, &c.answer) || c.answer != (c.op == '+' ? c.upper + c.lower : c.upper - c.lower))
    return false;
  if (!parse_int(f[8], 0, 999, &c.typed)) return false;
  if (!parse_flag(f[9], &c.right) || c.right != (c.typed == c.answer)) return false;
  if (!parse_flag(f[10], &c.bonus) || !parse_tenths(f[11], &c.tenths)) return false;
  if (!parse_int(f[12], 0, 1000000, &c.backspaces)) return false;
  if (f[13].size() > 64 || f[13].find_first_not_of("0123456789") != std::string::npos) return false;
  c.carries = f[13];
  c.mistake = practice::classify_mistake(c.op, c.upper, c.lower, c.typed);
  if (f[14] != practice::mistake_name(c.mistake)) return false;
  *card = c;
  return true;
}

}  // namespace

bool split_csv_line(std::string_view line, std::vector<std::string>* fields) {
  fields->clear();
  std::string field;
  std::size_t i = 0;
  for (;;) {
    field.clear();
    if (i < line.size() && line[i] == '"') {
      ++i;
      for (;;) {
        if (i >= line.size()) return false;  // no closing quote
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
      if (i < line.size() && line[i] != ',') return false;  // text after the closing quote
    } else {
      while (i < line.size() && line[i] != ',') {
        if (line[i] == '"') return false;  // a quote inside an unquoted field
        field += line[i++];
      }
    }
    fields->push_back(field);
    if (i >= line.size()) return true;
    ++i;  // the comma
  }
}

PracticeLog read_practice_log(std::string_view text) {
  constexpr std::size_t kCount = practice::kColumns.size();
  PracticeLog log;
  std::unordered_map<std::string, int> game_index;
  // Where each column stands in a line: the game's own order until a header says otherwise.
  std::vector<std::size_t> where(kCount);
  for (std::size_t i = 0; i < kCount; ++i) where[i] = i;
  std::size_t width = kCount;
  std::vector<std::string> fields;
  std::vector<std::string> ordered(kCount);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (!split_csv_line(line, &fields)) {
      ++log.unreadable;
      continue;
    }
    if (fields[0] == practice::kColumns[0]) {
      // A header: every column must be named once; others are allowed and ignored.
      std::vector<std::size_t> named(kCount, SIZE_MAX);
      for (std::size_t f = 0; f < fields.size(); ++f)
        for (std::size_t c = 0; c < kCount; ++c)
          if (fields[f] == practice::kColumns[c] && named[c] == SIZE_MAX) named[c] = f;
      bool whole = true;
      for (const std::size_t n : named) whole = whole && n != SIZE_MAX;
      if (whole) {
        where = named;
        width = fields.size();
      } else {
        ++log.unreadable;
      }
      continue;
    }
    if (fields.size() != width) {
      ++log.unreadable;
      continue;
    }
    for (std::size_t c = 0; c < kCount; ++c) ordered[c] = fields[where[c]];
    Card card;
    std::string started;
    if (!parse_card(ordered, &card, &started)) {
      ++log.unreadable;
      continue;
    }
    const auto [it, fresh] = game_index.try_emplace(started, static_cast<int>(log.games.size()));
    if (fresh) log.games.push_back(started);
    card.game = it->second;
    log.cards.push_back(std::move(card));
  }
  return log;
}

}  // namespace report
