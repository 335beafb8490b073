// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the practice log.
//
// The log is read a line at a time (the game never writes a line end inside a
// field), so a stray quote in a damaged line cannot swallow the lines after
// it. A header line names the columns, found by name wherever they stand
// (capitals, blanks and a byte-order mark aside; other columns are ignored);
// without one the game's own order is assumed. The separator is the comma,
// or the semicolon or tab a spreadsheet may save with, found on the first
// line. A line is taken only when every field is well formed and the card
// adds up: the answer is the sum or difference, `right` and `mistake` agree
// with the typed number. What a spreadsheet does to a saved log is read as
// the game's own: whole seconds ("4"), a decimal comma, carries that lost a
// leading zero or turned into a number like 4.12E+019, and the time a game
// started rewritten as a local date and time ("15.01.2027 13:30",
// "2027-01-15 13:30:00"; a date with slashes, "01/02/2027", is not read: its
// day and month could stand either way round).
#include "practice/log_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "practice/log_merge.h"

namespace practice {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The field without blanks around it.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Whether two texts are equal, ignoring the case of ASCII letters.
bool same_words(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
    const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] + 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

// A whole field as a decimal number in [lo, hi] (no sign, no blanks).
bool parse_int(std::string_view text, int lo, int hi, int* out) {
  if (text.empty() || text.size() > 9 || !is_digit(text[0])) return false;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return false;
  if (value < lo || value > hi) return false;
  *out = value;
  return true;
}

// A flag field: "0" or "1".
bool parse_flag(std::string_view text, bool* out) {
  if (text != "0" && text != "1") return false;
  *out = text == "1";
  return true;
}

// Seconds as tenths: "12.3" as the game writes it, "12" or "12,30" as a
// spreadsheet may; rounded to the tenth. Up to 99,999,999 s (a card left
// open for years is still a card).
bool parse_tenths(std::string_view text, std::int32_t* out) {
  std::size_t dot = text.find_first_of(".,");
  const std::string_view whole_text = text.substr(0, dot);
  int whole = 0;
  if (whole_text.size() > 8 || !parse_int(whole_text, 0, 99999999, &whole)) return false;
  int tenth = 0;
  if (dot != std::string_view::npos) {
    const std::string_view decimals = text.substr(dot + 1);
    if (decimals.empty() || decimals.size() > 9) return false;
    for (const char c : decimals)
      if (!is_digit(c)) return false;
    tenth = decimals[0] - '0';
    if (decimals.size() > 1 && decimals[1] >= '5') ++tenth;
  }
  *out = whole * 10 + tenth;
  return true;
}

// An ISO 8601 date and time with its offset: 2027-01-15T13:30:00+05:30 (or
// Z), or without one (a local time a spreadsheet wrote back).
bool valid_started(std::string_view t) {
  static constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd";
  if (t.size() != shape.size() + 6 && t.size() != shape.size() + 1 && t.size() != shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i)
    if (shape[i] == 'd' ? !is_digit(t[i]) : t[i] != shape[i]) return false;
  const std::string_view zone = t.substr(shape.size());
  if (zone.empty() || zone == "Z") return true;
  return (zone[0] == '+' || zone[0] == '-') && is_digit(zone[1]) && is_digit(zone[2]) && zone[3] == ':' &&
         is_digit(zone[4]) && is_digit(zone[5]);
}

// Reads `least` to `most` digits of `t` from `*at` as a number in [lo, hi].
bool take_number(std::string_view t, std::size_t* at, std::size_t least, std::size_t most, int lo, int hi, int* out) {
  std::size_t end = *at;
  while (end < t.size() && end - *at < most && is_digit(t[end])) ++end;
  if (end - *at < least || (end < t.size() && is_digit(t[end]))) return false;
  int value = 0;
  for (std::size_t i = *at; i < end; ++i) value = value * 10 + (t[i] - '0');
  if (value < lo || value > hi) return false;
  *at = end;
  *out = value;
  return true;
}

// A local date and time as a spreadsheet writes the `started` value back:
// "15.01.2027 13:30[:00]" (day first, as every date with dots is) or
// "2027-01-15 13:30:00" (or with the T, but no offset). Into `out` as
// "2027-01-15T13:30:00", the game's form without its offset; false for any
// other text.
bool local_started(std::string_view t, std::string* out) {
  int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
  std::size_t at = 0;
  if (t.size() > 4 && t[4] == '-') {
    if (!take_number(t, &at, 4, 4, 1000, 9999, &year) || t[at++] != '-' || !take_number(t, &at, 2, 2, 1, 12, &month) ||
        at >= t.size() || t[at++] != '-' || !take_number(t, &at, 2, 2, 1, 31, &day))
      return false;
  } else {
    if (!take_number(t, &at, 1, 2, 1, 31, &day) || at >= t.size() || t[at++] != '.' ||
        !take_number(t, &at, 1, 2, 1, 12, &month) || at >= t.size() || t[at++] != '.' ||
        !take_number(t, &at, 2, 4, 0, 9999, &year) || (year >= 100 && year < 1000))
      return false;
    if (year < 100) year += 2000;  // "15.01.27": no game was played before 2000
  }
  if (at < t.size()) {
    if (t[at] != ' ' && t[at] != 'T') return false;
    ++at;
    if (!take_number(t, &at, 1, 2, 0, 23, &hour) || at >= t.size() || t[at++] != ':' ||
        !take_number(t, &at, 2, 2, 0, 59, &minute))
      return false;
    if (at < t.size() && (t[at++] != ':' || !take_number(t, &at, 2, 2, 0, 59, &second))) return false;
    if (at != t.size()) return false;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
  out->assign(text);
  return true;
}

// Whether a field is a date written with slashes (1/2/2027, 01/02/27 ...),
// whose day and month cannot be told apart.
bool slashed_date(std::string_view t) {
  std::size_t at = 0;
  int a = 0, b = 0, c = 0;
  return take_number(t, &at, 1, 4, 0, 9999, &a) && at < t.size() && t[at++] == '/' &&
         take_number(t, &at, 1, 2, 0, 99, &b) && at < t.size() && t[at++] == '/' &&
         take_number(t, &at, 2, 4, 0, 9999, &c);
}

// A number that stands for a valid `started` text, one per text: its digits
// and its offset (Z apart from +00:00, and a local time without one apart
// from both, as the texts differ).
std::uint64_t started_key(std::string_view t) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 19; ++i)
    if (is_digit(t[i])) key = key * 10 + static_cast<std::uint64_t>(t[i] - '0');
  if (t.size() == 19) return key * 100000 + 99998;
  if (t.size() == 20) return key * 100000 + 99999;
  const int minutes = ((t[20] - '0') * 10 + (t[21] - '0')) * 60 + (t[23] - '0') * 10 + (t[24] - '0');
  return key * 100000 + static_cast<std::uint64_t>(50000 + (t[19] == '-' ? -minutes : minutes));
}

// The game record size for a range text, or 0.
int size_of_range(std::string_view text) {
  if (text == "0-9") return 10;
  if (text == "0-19") return 20;
  if (text == "10-99") return 100;
  return 0;
}

// The carries field: digits as typed, or what a spreadsheet made of them (a
// lost leading zero, 4.12121212121212E+019).
bool valid_carries(std::string_view text) {
  if (text.size() > 64) return false;
  for (const char c : text)
    if (!is_digit(c) && c != '.' && c != ',' && c != 'E' && c != 'e' && c != '+') return false;
  return text.empty() || is_digit(text[0]);
}

// What parsing the fields of a card found.
enum class Parsed { card, unknown_form, does_not_add_up };

// Fills `card` from the fields in column order (`started` as the game writes it, or a local date and time).
Parsed parse_card(const std::array<std::string_view, kColumns.size()>& f, Card* card) {
  if (!valid_started(f[0])) return Parsed::unknown_form;
  Card c;
  int card_number = 0, lock = 0, upper = 0, lower = 0, answer = 0, typed = 0, backspaces = 0;
  if (!parse_int(f[1], 1, 9999, &card_number)) return Parsed::unknown_form;
  c.op = f[2].size() == 1 ? operation_of_sign(f[2][0]) : Operation::none;
  if (!dealt_in_games(c.op)) return Parsed::unknown_form;
  const int size = size_of_range(f[3]);
  if (size == 0) return Parsed::unknown_form;
  if (!f[4].empty() && !parse_int(f[4], 0, 99, &lock)) return Parsed::unknown_form;
  if (!parse_int(f[5], 0, 99, &upper) || !parse_int(f[6], 0, 99, &lower)) return Parsed::unknown_form;
  if (!parse_int(f[7], 0, 198, &answer) || !parse_int(f[8], 0, 999, &typed)) return Parsed::unknown_form;
  bool right = false, bonus = false;
  if (!parse_flag(f[9], &right) || !parse_flag(f[10], &bonus) || !parse_tenths(f[11], &c.tenths))
    return Parsed::unknown_form;
  if (!parse_int(f[12], 0, 1000000, &backspaces) || !valid_carries(f[13])) return Parsed::unknown_form;
  // The answer is never negative: a subtraction has the larger number on top.
  if (answer != answer_of(c.op, upper, lower) || right != (typed == answer)) return Parsed::does_not_add_up;
  c.mistake = classify_mistake(c.op, upper, lower, typed);
  const std::string_view label = trimmed(f[14]);
  if (!same_words(label, mistake_name(c.mistake)) &&
      !same_words(label, mistake_name(classify_mistake(c.op, upper, lower, typed, MistakeRules::first_logs)))) {
    bool known = false;
    for (const std::string_view name : kMistakeNames) known = known || same_words(label, name);
    return known ? Parsed::does_not_add_up : Parsed::unknown_form;
  }
  c.card = static_cast<std::int16_t>(card_number);
  c.size = static_cast<std::uint8_t>(size);
  c.lock = static_cast<std::int8_t>(f[4].empty() ? -1 : lock);
  c.upper = static_cast<std::int8_t>(upper);
  c.lower = static_cast<std::int8_t>(lower);
  c.answer = static_cast<std::int16_t>(answer);
  c.typed = static_cast<std::int16_t>(typed);
  c.right = right;
  c.bonus = bonus;
  c.backspaces = static_cast<std::uint32_t>(backspaces);
  *card = c;
  return Parsed::card;
}

// How a card was chosen, from the word of the `chosen` column (empty: an
// ordinary game's card); false for a word the game does not write.
bool parse_chosen(std::string_view field, Chosen* out) {
  const std::string_view word = trimmed(field);
  for (std::size_t i = 0; i < kChosenNames.size(); ++i)
    if (same_words(word, kChosenNames[i])) {
      *out = static_cast<Chosen>(i);
      return true;
    }
  return false;
}

// The separator of a log whose first line is `line`: the one of comma,
// semicolon and tab that stands most often outside quotes.
char find_separator(std::string_view line) {
  int commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  if (semicolons > commas && semicolons >= tabs) return ';';
  if (tabs > commas) return '\t';
  return ',';
}

}  // namespace

bool split_csv_line(std::string_view line, char separator, std::vector<std::string_view>* fields,
                    std::string* scratch) {
  fields->clear();
  scratch->clear();
  scratch->reserve(line.size());  // never reallocated below: the views into it stay valid
  std::size_t i = 0;
  for (;;) {
    std::size_t start = i;
    while (start < line.size() && line[start] == ' ') ++start;
    if (start < line.size() && line[start] == '"') {
      i = start + 1;
      const std::size_t from = scratch->size();
      for (;;) {
        if (i >= line.size()) return false;  // no closing quote
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            scratch->push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        scratch->push_back(line[i++]);
      }
      while (i < line.size() && line[i] == ' ') ++i;
      if (i < line.size() && line[i] != separator) return false;  // text after the closing quote
      fields->push_back(std::string_view(scratch->data() + from, scratch->size() - from));
    } else {
      i = start;
      while (i < line.size() && line[i] != separator) {
        if (line[i] == '"') return false;  // a quote inside an unquoted field
        ++i;
      }
      fields->push_back(trimmed(line.substr(start, i - start)));
    }
    if (i >= line.size()) return true;
    ++i;  // the separator
  }
}

void LogReader::note(LineProblem problem) {
  ProblemLines& p = log_->problems[static_cast<std::size_t>(problem)];
  ++p.count;
  ++log_->unreadable;
  if (p.first_lines.size() < kKeptLineNumbers) p.first_lines.push_back(line_number_);
}

void LogReader::skip_long_line() {
  ++line_number_;
  note(LineProblem::too_long);
}

bool LogReader::split(std::string_view line) {
  if (separator_ == 0) separator_ = find_separator(line);
  return split_csv_line(line, separator_, &fields_, &unquoted_);
}

// Takes a header line: every column must be named once; others are ignored.
// The `chosen` column is found by its name, or, in a header of the game's
// own order that does not name it (the header of a log begun by an ordinary
// game, or a spreadsheet's save of it), in the field after the others.
bool LogReader::read_header(const std::vector<std::string_view>& fields) {
  constexpr std::size_t kCount = kColumns.size();
  std::array<std::size_t, kCount> named{};
  named.fill(SIZE_MAX);
  std::size_t chosen_at = SIZE_MAX;
  for (std::size_t f = 0; f < fields.size(); ++f) {
    for (std::size_t c = 0; c < kCount; ++c)
      if (named[c] == SIZE_MAX && same_words(fields[f], kColumns[c])) named[c] = f;
    if (chosen_at == SIZE_MAX && same_words(fields[f], kChosenColumn)) chosen_at = f;
  }
  for (const std::size_t n : named)
    if (n == SIZE_MAX) return false;
  bool game_order = true;
  for (std::size_t c = 0; c < kCount; ++c) game_order = game_order && named[c] == c;
  if (chosen_at == SIZE_MAX && game_order && (fields.size() == kCount || fields[kCount].empty())) chosen_at = kCount;
  where_ = named;
  chosen_at_ = chosen_at;
  width_ = std::max(fields.size(), chosen_at == SIZE_MAX ? 0 : chosen_at + 1);
  return true;
}

bool LogReader::take_card(const std::array<std::size_t, kColumns.size()>& where, std::size_t chosen_at,
                          std::size_t width, std::array<std::string_view, kColumns.size()>* ordered, Card* card,
                          LineProblem* problem) {
  // A line cut short lacks a column; a line with more fields than the header
  // names is not one this reader knows (empty ones a spreadsheet adds aside).
  *problem = LineProblem::cut_short;
  for (const std::size_t w : where)
    if (w >= fields_.size()) return false;
  *problem = LineProblem::unknown_form;
  for (std::size_t f = width; f < fields_.size(); ++f)
    if (!fields_[f].empty()) return false;
  for (std::size_t c = 0; c < where.size(); ++c) (*ordered)[c] = fields_[where[c]];
  if (!valid_started((*ordered)[0])) {
    if (slashed_date((*ordered)[0].substr(0, (*ordered)[0].find(' ')))) {
      *problem = LineProblem::unsure_date;
      return false;
    }
    if (local_started((*ordered)[0], &started_)) (*ordered)[0] = started_;
  }
  switch (parse_card(*ordered, card)) {
    case Parsed::unknown_form:
      return false;
    case Parsed::does_not_add_up:
      *problem = LineProblem::does_not_add_up;
      return false;
    case Parsed::card:
      break;
  }
  *problem = LineProblem::unknown_form;
  return chosen_at >= fields_.size() || parse_chosen(fields_[chosen_at], &card->chosen);
}

void LogReader::read_line(std::string_view line) {
  ++line_number_;
  if (line_number_ == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (trimmed(line).empty()) return;
  for (const char c : line)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return note(LineProblem::unknown_form);
  if (!split(line)) return note(LineProblem::unknown_form);
  constexpr std::size_t kCount = kColumns.size();
  bool header = false;
  for (const std::string_view field : fields_) header = header || same_words(field, kColumns[0]);
  if (header) {
    if (!read_header(fields_)) note(LineProblem::unknown_header);
    return;
  }
  if (width_ == 0) {
    for (std::size_t i = 0; i < kCount; ++i) where_[i] = i;
    chosen_at_ = kCount;
    width_ = kCount + 1;
  }
  std::array<std::string_view, kCount> ordered{};
  Card card;
  LineProblem problem = LineProblem::unknown_form;
  if (!take_card(where_, chosen_at_, width_, &ordered, &card, &problem)) {
    // A line the game added after a spreadsheet saved the log its own way
    // (another separator, columns moved) is in the game's own form.
    static constexpr std::array<std::size_t, kCount> kGameOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    LineProblem ignored = problem;
    const auto game_width = [&] { return fields_.size() == kCount || fields_.size() == kCount + 1; };
    if (separator_ != ',' && (!split_csv_line(line, ',', &fields_, &unquoted_) || !game_width())) return note(problem);
    if ((separator_ == ',' && where_ == kGameOrder && chosen_at_ == kCount) ||
        !take_card(kGameOrder, kCount, kCount + 1, &ordered, &card, &ignored))
      return note(problem);
  }
  const std::string_view started = ordered[0];
  if (last_game_index_ < 0 || started != last_game_) {
    last_game_.assign(started.data(), started.size());
    const auto [it, fresh] = game_index_.try_emplace(started_key(started), static_cast<int>(log_->games.size()));
    if (fresh) log_->games.push_back(last_game_);
    last_game_index_ = it->second;
  }
  card.game = last_game_index_;
  if (!ordered[13].empty()) {
    if (ordered[13] != last_carries_) {
      last_carries_.assign(ordered[13].data(), ordered[13].size());
      const auto [it, fresh] =
          carries_index_.try_emplace(last_carries_, static_cast<std::uint32_t>(log_->carries_texts.size()));
      if (fresh) log_->carries_texts.push_back(last_carries_);
      last_carries_index_ = it->second;
    }
    card.carries = last_carries_index_;
  }
  log_->cards.push_back(card);
}

PracticeLog read_practice_log(std::string_view text) {
  PracticeLog log;
  LogReader reader(&log);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (end - start > kMaxLineBytes)
      reader.skip_long_line();
    else
      reader.read_line(text.substr(start, end - start));
    start = end + 1;
  }
  drop_repeated_cards(&log);
  return log;
}

}  // namespace practice
