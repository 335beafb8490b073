// SPDX-License-Identifier: GPL-3.0-or-later
// Whose log it is: the child's name in a log's file name or its folder's
// (and the names that say nothing of a child), the child whose game is the
// newest on the honor rolls beside a log, the file name a log is saved
// under, and a class's logs grouped by child.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "practice/log_reader.h"
#include "report/child_names.h"
#include "state/fame_table.h"
#include "tests/practice/log_text.h"

using report::name_in_file_name;
using report::name_in_folder_name;

namespace {

TEST(ChildNames, TheNameAFileOrFolderNameHoldsOrNone) {
  struct Case {
    const char* file;
    const char* name;
  } files[] = {
      {"practice-Ana.csv", "Ana"},
      {"practice-Ana (1).csv", "Ana"},
      {"practice-Ana(2).csv", "Ana"},
      {"practice-Ana (1) (2).csv", "Ana"},
      {"practice-Ana-3.csv", "Ana"},
      {"practice-Ana - Copy.csv", "Ana"},
      {"practice-Ana - Copy (2).csv", "Ana"},
      {"practice-Ana copy.csv", "Ana"},
      {"practice_Ana.csv", "Ana"},
      {"practice Ana B.csv", "Ana B"},
      {"PRACTICE-ANA.CSV", "ANA"},
      {"practice-Émile.csv", "Émile"},
      {"Downloads/practice-Zoë.csv", "Zoë"},
      {"ana.csv", "ana"},
      {"ben.txt", "ben"},
      {"practice.csv", ""},
      {"practice (3).csv", ""},
      {"practice(12).csv", ""},
      {"practice-2.csv", ""},
      {"practice-.csv", ""},
      {"Downloads.csv", ""},
      {"report.csv", ""},
      {"2027-03-01.csv", ""},
      {"(1).csv", ""},
  };
  for (const Case& c : files) EXPECT_EQ(name_in_file_name(c.file), c.name) << c.file;
  Case folders[] = {
      {"Ana", "Ana"},  {"Ana (2)", "Ana"}, {"Class 4B", "Class 4B"}, {"Downloads", ""},       {"downloads", ""},
      {"Desktop", ""}, {"shirewise", ""},  {"practice (3)", ""},     {"Téléchargements", ""}, {"2027-03-01", ""},
      {"", ""},        {"tmp", ""},
  };
  for (const Case& c : folders) EXPECT_EQ(name_in_folder_name(c.file), c.name) << c.file;
}

TEST(ChildNames, ALogIsSavedUnderANameThatReadsBack) {
  struct Case {
    const char* name;
    const char* file;
    const char* back;  // the name read from the file's name
  } cases[] = {
      {"Ana", "practice-Ana.csv", "Ana"},
      {"ANA B", "practice-ANA B.csv", "ANA B"},
      {"Émile", "practice-Émile.csv", "Émile"},
      {"A/B:C?", "practice-A_B_C.csv", "A_B_C"},
      {"  Zoë.  ", "practice-Zoë.csv", "Zoë"},
      {"", "practice.csv", ""},
      {"...", "practice.csv", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(report::log_file_name(c.name), c.file) << c.name;
    EXPECT_EQ(name_in_file_name(report::log_file_name(c.name)), c.back) << c.name;
  }
  // A name a parent typed at length (a browser saves no file of a name
  // longer than the file system takes) keeps its first 64 bytes, no
  // character cut in two.
  const std::string long_name = std::string(63, 'a') + "\xC3\xA9" + std::string(200, 'b');
  EXPECT_EQ(report::log_file_name(long_name), "practice-" + std::string(63, 'a') + ".csv");
  EXPECT_EQ(report::log_file_name(std::string(62, 'a') + "\xC3\xA9" + "bbb"),
            "practice-" + std::string(62, 'a') + "\xC3\xA9.csv");
  EXPECT_EQ(report::log_file_name(std::string(60, 'a') + "  .. " + std::string(9, 'b')),
            "practice-" + std::string(60, 'a') + ".csv")
      << "blanks at the cut trimmed";
}

TEST(ChildNames, LogsOfOneNameAreOneChildAndLogsOfNoNameAreEachAChild) {
  const std::vector<report::ChildLogs> children =
      report::group_by_child({"Ana", "", "Ben", "Ana", "", "Child 2", "Ben"});
  ASSERT_EQ(children.size(), 5u);
  EXPECT_EQ(children[0].name, "Ana");
  EXPECT_EQ(children[0].logs, (std::vector<std::size_t>{0, 3}));
  EXPECT_EQ(children[1].name, "Child 1");
  EXPECT_EQ(children[1].logs, (std::vector<std::size_t>{1}));
  EXPECT_EQ(children[2].name, "Ben");
  EXPECT_EQ(children[2].logs, (std::vector<std::size_t>{2, 6}));
  EXPECT_EQ(children[3].name, "Child 3") << "Child 2 is a child's own name here";
  EXPECT_EQ(children[4].name, "Child 2");
}

// A table of the places given (points, right answers, problems, CP437 name).
std::string table(const std::vector<std::tuple<int, int, int, const char*>>& places) {
  FameTable t;
  clear_fame_table(t);
  for (std::size_t i = 0; i < places.size(); ++i) {
    t.points[i] = static_cast<std::int16_t>(std::get<0>(places[i]));
    t.rights[i] = static_cast<std::int16_t>(std::get<1>(places[i]));
    t.problems[i] = static_cast<std::int16_t>(std::get<2>(places[i]));
    set_fame_name(t.names[i], std::get<3>(places[i]));
  }
  return fame_table_bytes(t);
}

// A game of five on `day`: `right` of its cards right (the first ones), the
// last card a bonus card when `bonus`.
void game_of_five(LogText& log, const char* day, char op, const char* range, int right, bool bonus = false) {
  log.card = 0;
  for (int i = 0; i < 5; ++i) {
    const int upper = op == '+' ? 2 : 9, lower = 1 + i % 3;
    const int answer = op == '+' ? upper + lower : upper - lower;
    log.add(day, op, range, upper, lower, i < right ? answer : answer + 1);
    if (bonus && i == 4) log.text.replace(log.text.rfind(",0,3.0,"), 7, ",1,3.0,");
  }
}

// The newest game of the log that stands on a roll names the child: its
// points worked out from its cards (5 a card, and a bonus card's stake), on
// the roll of its operation and range, the lowest of equal entries.
TEST(ChildNames, TheChildOfTheNewestGameOnTheRolls) {
  LogText log;
  game_of_five(log, "2027-03-01", '+', "0-9", 5);         // 25 points, 5 right: Ana's
  game_of_five(log, "2027-03-02", '-', "0-19", 4, true);  // 4 right, the last (wrong) a bonus: 20 - 5 - 3 = 12
  game_of_five(log, "2027-03-03", '+', "0-9", 2);         // -5 points: on no roll
  const practice::PracticeLog read = practice::read_practice_log(log.text);
  ASSERT_EQ(read.cards.size(), 15u);
  const std::string a09 = table({{25, 5, 5, "ANA"}, {25, 5, 5, "ZOE"}, {10, 3, 5, "BEN"}});
  const std::string s19 = table({{12, 4, 5, "Z\x89"}, {12, 4, 10, "LEO"}});  // CP437 0x89 is ë
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> rolls;
    const char* child;
  } cases[] = {
      {"the subtraction game of 2 March is the newest on a roll", {{"hallfame.a09", a09}, {"hallfame.s19", s19}}, "Zë"},
      {"without its roll, the addition game of 1 March: of two equal entries the lower, the newer",
       {{"hallfame.a09", a09}},
       "ZOE"},
      {"a roll of another range holds none of these games", {{"hallfame.a19", a09}}, ""},
      {"no rolls", {}, ""},
      {"an entry of no name says nothing",
       {{"hallfame.s19", table({{12, 4, 5, "   "}})}, {"hallfame.a09", a09}},
       "ZOE"},
      {"a damaged roll, cut short", {{"hallfame.a09", a09.substr(0, 30)}}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(report::name_on_rolls(read, c.rolls), c.child) << c.what;
}

}  // namespace
