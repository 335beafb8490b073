// SPDX-License-Identifier: GPL-3.0-or-later
// The report program inside the page: the same pages `shirewise --report`
// writes and the same reading of whose log it is, made with the same code,
// for the parents' corner of web/js/ to call. A program of its own
// (web/build.sh), which the page compiles only when the parents' corner asks.
//
// The page hands it a list of byte strings ("items", each a 4-byte length,
// low byte first, then its bytes) and takes back the bytes made last
// (sw_practice_report_bytes), a page or a list of items again.
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "practice/figures.h"
#include "practice/log_merge.h"
#include "practice/log_reader.h"
#include "report/child_names.h"
#include "report/class_page.h"
#include "report/page.h"
#include "state/fame_table.h"

namespace {

std::string last_report;  // what was made last, for the page to copy; kept until the next call

// The items of a list; empty when the list is not well formed.
std::vector<std::string_view> items_of(std::string_view list) {
  std::vector<std::string_view> items;
  while (!list.empty()) {
    if (list.size() < 4) return {};
    const std::uint32_t n = static_cast<std::uint8_t>(list[0]) | static_cast<std::uint8_t>(list[1]) << 8 |
                            static_cast<std::uint8_t>(list[2]) << 16 |
                            static_cast<std::uint32_t>(static_cast<std::uint8_t>(list[3])) << 24;
    list.remove_prefix(4);
    if (n > list.size()) return {};
    items.push_back(list.substr(0, n));
    list.remove_prefix(n);
  }
  return items;
}

// Appends an item to a list.
void add_item(std::string* list, std::string_view item) {
  const auto n = static_cast<std::uint32_t>(item.size());
  for (int shift = 0; shift < 32; shift += 8) list->push_back(static_cast<char>(n >> shift & 0xFF));
  list->append(item);
}

// The honor rolls of a list's items from `first` on: (file name, bytes) pairs.
std::vector<std::pair<std::string, std::string>> rolls_of(const std::vector<std::string_view>& items,
                                                          std::size_t first) {
  std::vector<std::pair<std::string, std::string>> rolls;
  for (std::size_t i = first; i + 1 < items.size(); i += 2) rolls.emplace_back(items[i], items[i + 1]);
  return rolls;
}

// The child's name for the log kept: the child of its newest game on the
// rolls kept, else the name the page keeps (asked of a parent).
std::string child_name(const practice::PracticeLog& log, const std::vector<std::string_view>& items) {
  std::string name = report::name_on_rolls(log, rolls_of(items, 2));
  return name.empty() ? std::string(items[1]) : name;
}

// items: the log, the name the page keeps, then (roll's file name, bytes)...
// The report page of the child.
std::string practice_report(const std::vector<std::string_view>& items) {
  const practice::PracticeLog log = practice::read_practice_log(items[0]);
  return report::report_html(practice::work_out(log), child_name(log, items));
}

// items as for practice_report. Two items: the child's name ("" for none)
// and the file name the log is saved under.
std::string log_name(const std::vector<std::string_view>& items) {
  const practice::PracticeLog log = practice::read_practice_log(items[0]);
  const std::string name = child_name(log, items);
  std::string out;
  add_item(&out, name);
  add_item(&out, report::log_file_name(name));
  return out;
}

// items: (file name, bytes) of each log a teacher chose. The class book: the
// class page with each child's page in it, the logs of one name one child,
// each card once.
std::string class_report(const std::vector<std::string_view>& items) {
  std::vector<std::string> names, files;
  std::vector<practice::PracticeLog> logs;
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
    files.emplace_back(items[i]);
    names.push_back(report::name_in_file_name(items[i]));
    logs.push_back(practice::read_practice_log(items[i + 1]));
  }
  std::vector<report::ClassRow> rows;
  std::vector<std::string> mains;
  for (const report::ChildLogs& child : report::group_by_child(names)) {
    std::vector<practice::PracticeLog> own;
    std::vector<std::string> own_files;
    for (const std::size_t k : child.logs) {
      own.push_back(std::move(logs[k]));
      own_files.push_back(files[k]);
    }
    std::string made_from;
    const practice::PracticeLog log = practice::one_childs_log(std::move(own), own_files, &made_from);
    report::ClassRow row;
    row.name = child.name;
    row.problem = report::no_card_read(log, made_from.empty() ? std::string(practice::kLogName) : made_from);
    if (!row.problem.empty()) {
      mains.emplace_back();
    } else {
      row.figures = practice::work_out(log);
      row.figures.made_from = made_from;
      mains.push_back(report::report_main(row.figures, row.name));
    }
    row.figures.last_wrong.clear();  // they point into the log, which goes now
    rows.push_back(std::move(row));
  }
  return report::class_book_html(std::move(rows), mains);
}

// items: (record's file name, the bytes kept, the file's bytes)... The
// records joined: the practice log each card once, a hall-of-fame table the
// best ten of both by the game's rule, the speaker switch kept as it is
// here (this device's). First item: "cards ADDED OF" (the file's cards not
// here before, of its cards), then (file name, bytes) of each record joined.
std::string merge_records(const std::vector<std::string_view>& items) {
  std::string out, joined;
  std::size_t added = 0, of = 0;
  for (std::size_t i = 0; i + 2 < items.size(); i += 3) {
    const std::string_view name = items[i], kept = items[i + 1], file = items[i + 2];
    add_item(&joined, name);
    if (name == practice::kLogName) {
      const practice::JoinedText text = practice::join_log_texts({kept, file});
      added = text.new_cards[1];
      of = practice::read_practice_log(file).cards.size();
      add_item(&joined, added == 0 && !kept.empty() ? kept : std::string_view(text.text));
    } else if (name.substr(0, 9) == "hallfame.") {
      FameTable table, other;
      clear_fame_table(table);
      clear_fame_table(other);
      read_fame_table(kept, table);
      read_fame_table(file, other);
      merge_fame_tables(table, other);
      add_item(&joined, fame_table_bytes(table));
    } else {
      add_item(&joined, kept.empty() ? file : kept);
    }
  }
  add_item(&out, "cards " + std::to_string(added) + " " + std::to_string(of));
  return out + joined;
}

}  // namespace

extern "C" {

// Makes what `what` asks of the list of size bytes (1 the practice report,
// 2 the log's name, 3 the class book, 4 the records joined); returns the
// size of what it made (see sw_practice_report_bytes), or -1 for a list
// that is not well formed. (Built without exceptions, which keeps the
// report's program small; the reader takes any bytes.)
EMSCRIPTEN_KEEPALIVE int sw_report_call(int what, const char* list, int size) {
  if (size < 0) return -1;
  const std::vector<std::string_view> items = items_of(std::string_view(list, static_cast<std::size_t>(size)));
  if (size > 0 && items.empty()) return -1;
  switch (what) {
    case 1:
      if (items.size() < 2) return -1;
      last_report = practice_report(items);
      break;
    case 2:
      if (items.size() < 2) return -1;
      last_report = log_name(items);
      break;
    case 3:
      last_report = class_report(items);
      break;
    case 4:
      last_report = merge_records(items);
      break;
    default:
      return -1;
  }
  return static_cast<int>(last_report.size());
}

// The bytes of what was made last.
EMSCRIPTEN_KEEPALIVE const char* sw_practice_report_bytes() { return last_report.data(); }
}
