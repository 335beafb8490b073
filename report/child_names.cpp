// SPDX-License-Identifier: GPL-3.0-or-later
// Whose log it is.
#include "report/child_names.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "platform/cp437.h"
#include "practice/log_merge.h"
#include "state/fame_table.h"
#include "state/operation.h"

namespace report {
namespace {

using practice::Card;
using practice::PracticeLog;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The text in ASCII small letters (other bytes as they are).
std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

// Whether `text` ends with `tail`, capitals aside.
bool ends_with_words(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && lower_ascii(text.substr(text.size() - tail.size())) == tail;
}

// The text without blanks, dots, hyphens and underscores at its ends.
std::string_view trimmed(std::string_view text) {
  const auto edge = [](char c) { return c == ' ' || c == '.' || c == '-' || c == '_' || c == '\t'; };
  while (!text.empty() && edge(text.front())) text.remove_prefix(1);
  while (!text.empty() && edge(text.back())) text.remove_suffix(1);
  return text;
}

// The text without the copy marks at its end that browsers and file
// managers add to a second file of the same name: " (1)", "(2)", "-3",
// " 4", " - Copy", " copy", " - Copy (2)".
std::string_view without_copy_marks(std::string_view text) {
  for (bool again = true; again;) {
    again = false;
    std::string_view t = text;
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    if (t.size() >= 3 && t.back() == ')') {
      std::size_t open = t.size() - 2;
      while (open > 0 && is_digit(t[open])) --open;
      if (t[open] == '(' && open + 2 < t.size()) {
        text = t.substr(0, open);
        again = true;
        continue;
      }
    }
    for (const std::string_view copy : {std::string_view(" - copy"), std::string_view(" copy")})
      if (ends_with_words(t, copy) && t.size() > copy.size()) {
        text = t.substr(0, t.size() - copy.size());
        again = true;
        break;
      }
    if (again) continue;
    std::size_t digits = 0;
    while (digits < t.size() && is_digit(t[t.size() - 1 - digits])) ++digits;
    if (digits >= 1 && digits <= 2 && t.size() > digits + 1) {
      const char before = t[t.size() - 1 - digits];
      if (before == '-' || before == ' ' || before == '_') {
        text = t.substr(0, t.size() - 1 - digits);
        again = true;
      }
    }
  }
  return text;
}

// The names of the folders files land in and the game's own words, which
// say nothing of a child (compared in small letters).
// clang-format off
constexpr std::string_view kNoChild[] = {
    "practice", "shirewise", "shirewise-records", "report", "reports", "records", "record", "class",
    "log", "logs", "download", "downloads", "desktop", "documents", "my documents", "home",
    "tmp", "temp", "files", "file", "new folder", "untitled folder", "untitled", "data",
    "export", "exports", "backup", "copy", "usb", "sdcard", "storage", "documents and settings",
    "téléchargements", "descargas", "scaricati", "transferências", "pobrane", "bureau"};
// clang-format on

// The name a stem (a file's name without its extension, or a folder's) holds.
std::string name_in_stem(std::string_view stem) {
  std::string_view name = trimmed(without_copy_marks(trimmed(stem)));
  if (lower_ascii(name.substr(0, 8)) == "practice" &&
      (name.size() == 8 || name[8] == '-' || name[8] == '_' || name[8] == ' ' || name[8] == '.'))
    name = trimmed(without_copy_marks(trimmed(name.substr(8))));
  const std::string small = lower_ascii(name);
  if (std::find(std::begin(kNoChild), std::end(kNoChild), small) != std::end(kNoChild)) return {};
  const bool letter = std::any_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
  });
  return letter ? std::string(name) : std::string();
}

// A CP437 name from a table's slot as UTF-8, without blanks around it.
std::string utf8_name(const char* slot) {
  std::string out;
  for (int i = 0; i < kFameSlot - 1 && slot[i] != 0; ++i) {
    const char32_t u = cp437::to_unicode[static_cast<unsigned char>(slot[i])];
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | u >> 6);
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | u >> 12);
      out += static_cast<char>(0x80 | (u >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// A game as its cards add up: the operation and range of its first card,
// its cards, its right answers and its points (5 a card, won or lost, and
// on a bonus card the bonus at stake, 3 at first and 3 more after each).
struct GameTotal {
  Operation op = Operation::none;
  std::uint8_t size = 0;
  int cards = 0, right = 0, points = 0, stake = 3;
  bool mixed = false;  // cards of more than one operation or range: no game of the game's
};

// The hall-of-fame file of an operation and range: "hallfame.a99".
std::string table_name(Operation op, std::uint8_t size) {
  return std::string("hallfame.") + fame_letter(op) + (size == 10 ? "09" : size == 20 ? "19" : "99");
}

// The name of the child whose entry on the roll of the game's operation and
// range is the game (of equal entries the lowest), or "".
std::string name_on_table(const GameTotal& t, const std::vector<std::pair<std::string, std::string>>& tables) {
  if (t.mixed || (t.cards != 5 && t.cards != 10 && t.cards != 15 && t.cards != 20)) return {};
  const std::string name = table_name(t.op, t.size);
  const auto table = std::find_if(tables.begin(), tables.end(), [&](const auto& entry) { return entry.first == name; });
  if (table == tables.end()) return {};
  FameTable fame;
  clear_fame_table(fame);
  read_fame_table(table->second, fame);
  for (int place = kFamePlaces - 1; place >= 0; --place) {
    if (fame.points[place] != t.points || fame.rights[place] != t.right || fame.problems[place] != t.cards) continue;
    std::string child = utf8_name(fame.names[place]);
    if (!child.empty()) return child;
  }
  return {};
}

// The most bytes of a child's name a log's file name holds (a file system
// takes 255 bytes a name, a browser saves nothing under a longer one).
constexpr std::size_t kMaxFileNameBytes = 64;

}  // namespace

std::string name_in_file_name(std::string_view file_name) {
  const std::size_t slash = file_name.find_last_of("/\\");
  if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);
  const std::size_t dot = file_name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) file_name = file_name.substr(0, dot);
  return name_in_stem(file_name);
}

std::string name_in_folder_name(std::string_view folder_name) { return name_in_stem(folder_name); }

std::string name_on_rolls(const PracticeLog& log, const std::vector<std::pair<std::string, std::string>>& tables) {
  std::vector<GameTotal> games(log.games.size());
  for (const Card& c : log.cards) {
    GameTotal& t = games[static_cast<std::size_t>(c.game)];
    if (t.cards == 0) {
      t.op = c.op;
      t.size = c.size;
    }
    t.mixed = t.mixed || t.op != c.op || t.size != c.size;
    ++t.cards;
    t.right += c.right ? 1 : 0;
    t.points += (c.right ? 5 : -5) + (c.bonus ? (c.right ? t.stake : -t.stake) : 0);
    if (c.bonus) t.stake += 3;
  }
  // The newest game that stands on a roll (of one start, the later in the
  // log): from the last game back, a game only when it started later than
  // the one found.
  std::string found;
  std::uint64_t found_start = 0;
  for (std::size_t g = games.size(); g-- > 0;) {
    const std::uint64_t start = practice::local_start(log.games[g]);
    if (!found.empty() && start <= found_start) continue;
    std::string child = name_on_table(games[g], tables);
    if (child.empty()) continue;
    found = std::move(child);
    found_start = start;
  }
  return found;
}

std::string log_file_name(std::string_view child_name) {
  std::string part;
  for (const char c : child_name) {
    const auto u = static_cast<unsigned char>(c);
    const bool refused = u < 0x20 || u == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
    part += refused ? '_' : c;
  }
  std::string_view name = trimmed(part);
  if (name.size() > kMaxFileNameBytes) {
    std::size_t cut = kMaxFileNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    name = trimmed(name.substr(0, cut));
  }
  if (name.empty()) return "practice.csv";
  return "practice-" + std::string(name) + ".csv";
}

std::vector<ChildLogs> group_by_child(const std::vector<std::string>& names) {
  std::vector<ChildLogs> children;
  const std::set<std::string> taken(names.begin(), names.end());
  int unnamed = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty()) {
      std::string name;
      do name = "Child " + std::to_string(++unnamed);
      while (taken.count(name) != 0);
      children.push_back({name, {i}});
      continue;
    }
    const auto same =
        std::find_if(children.begin(), children.end(), [&](const ChildLogs& c) { return c.name == names[i]; });
    if (same != children.end())
      same->logs.push_back(i);
    else
      children.push_back({names[i], {i}});
  }
  return children;
}

}  // namespace report
