// SPDX-License-Identifier: GPL-3.0-or-later
// The log's last column, `chosen`: how a Weak Ones game chose each card. Old
// logs without it, the game's lines with it under an old header, a header
// that names it anywhere, what a spreadsheet makes of it (LibreOffice really
// run), and what is no such column.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "practice/log_reader.h"
#include "tests/practice/known_log.h"
#include "tests/support/fixture.h"

namespace {

using practice::PracticeLog;
using practice::read_practice_log;

// How each card of a log was chosen, as the log's words ("-" for an ordinary card).
std::string chosen_of(const PracticeLog& log) {
  std::string out;
  for (const practice::Card& c : log.cards) {
    const std::string_view word = practice::chosen_name(c.chosen);
    out += (out.empty() ? "" : " ") + (word.empty() ? std::string("-") : std::string(word));
  }
  return out;
}

// The line of card n of a game (a card read twice counts once).
std::string card_line(int n) {
  return "2027-01-15T13:30:00+05:30," + std::to_string(n) + ",+,0-9,,7,8,15,5,0,0,4.0,0,,carry forgotten";
}

TEST(ChosenColumn, ReadWhereverTheGameOrASpreadsheetPutIt) {
  const std::string header15 = std::string(kHeader).substr(0, std::string(kHeader).size() - 2);
  struct Case {
    const char* why;
    std::string text;
    std::string chosen;
    int unreadable;
  } cases[] = {
      {"an old log: no such column", kHeader + card_line(1) + "\r\n" + card_line(2) + "\r\n", "- -", 0},
      {"the game's lines after an old header: ordinary, weak, new, review, rest, step",
       kHeader + card_line(1) + "\r\n" + card_line(2) + ",weak\r\n" + card_line(3) + ",new\r\n" + card_line(4) +
           ",review\r\n" + card_line(5) + ",rest\r\n" + card_line(6) + ",step\r\n",
       "- weak new review rest step", 0},
      {"no header at all", card_line(1) + ",weak\r\n" + card_line(2) + "\r\n", "weak -", 0},
      {"a header naming it", header15 + ",chosen\r\n" + card_line(1) + ",Weak\r\n" + card_line(2) + ",\r\n", "weak -",
       0},
      {"named first, the columns in another order",
       "chosen,mistake,started,card,operation,range,lock,first,second,answer,typed,right,bonus,seconds,backspaces,"
       "carries\r\n"
       "review,carry forgotten,2027-01-15T13:30:00+05:30,1,+,0-9,,7,8,15,5,0,0,4.0,0,\r\n",
       "review", 0},
      {"a spreadsheet's save: the column without a name, every row as long",
       header15 + ",\r\n" + card_line(1) + ",\r\n" + card_line(2) + ",\"rest\"\r\n", "- rest", 0},
      {"semicolons, then the game's own lines after them",
       "started;card;operation;range;lock;first;second;answer;typed;right;bonus;seconds;backspaces;carries;mistake\r\n"
       "2027-01-15T13:30:00+05:30;1;+;0-9;;7;8;15;5;0;0;4;0;;carry forgotten\r\n" +
           card_line(2) + ",weak\r\n",
       "- weak", 0},
      {"a word the game does not write", kHeader + card_line(1) + ",weakest\r\n" + card_line(2) + "\r\n", "-", 1},
      {"a named column after the others is not it", header15 + ",note\r\n" + card_line(1) + ",weak\r\n", "-", 0},
      {"a field beyond it", kHeader + card_line(1) + ",weak,x\r\n", "", 1},
  };
  for (const Case& c : cases) {
    const PracticeLog log = read_practice_log(c.text);
    EXPECT_EQ(chosen_of(log), c.chosen) << c.why;
    EXPECT_EQ(log.unreadable, c.unreadable) << c.why;
  }
}

bool have(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string text_of(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A log begun by an ordinary game and continued by a Weak Ones game, opened
// by LibreOffice, saved as a spreadsheet and back as CSV (commas; semicolons
// with every text quoted): every card comes back with how it was chosen.
TEST(ChosenColumn, ALogSavedByLibreOfficeKeepsHowEachCardWasChosen) {
  if (!have("soffice")) GTEST_SKIP() << "soffice is not installed (Debian package libreoffice-calc-nogui)";
  test::TempDir dir;
  const std::string log = std::string(kHeader) +
                          "2027-01-15T13:30:00+05:30,1,+,0-9,,7,8,15,5,0,0,4.0,0,,carry forgotten\r\n"
                          "2027-01-15T13:30:00+05:30,2,+,0-9,,3,4,7,7,1,1,2.0,0,,\r\n"
                          "2027-01-16T09:00:00+05:30,1,+,0-9,,7,8,15,15,1,0,2.1,0,,,weak\r\n"
                          "2027-01-16T09:00:00+05:30,2,+,0-9,,2,9,11,11,1,0,3.0,0,,,new\r\n"
                          "2027-01-16T09:00:00+05:30,3,+,0-9,,5,6,11,12,0,0,3.0,0,,off by one,review\r\n"
                          "2027-01-16T09:00:00+05:30,4,+,0-9,,1,1,2,2,1,0,1.0,0,,,rest\r\n";
  test::write_file("practice.csv", std::vector<unsigned char>(log.begin(), log.end()));
  const std::string soffice = "HOME=" + dir.path().string() + " timeout 180 soffice --headless ";
  ASSERT_EQ(std::system((soffice + "--convert-to ods practice.csv >lo.txt 2>&1").c_str()), 0) << text_of("lo.txt");
  ASSERT_EQ(std::system((soffice + "--convert-to csv --outdir comma practice.ods >lo.txt 2>&1").c_str()), 0);
  ASSERT_EQ(std::system((soffice + "--convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true' --outdir "
                                   "semicolon practice.ods >lo.txt 2>&1")
                            .c_str()),
            0);
  const PracticeLog original = read_practice_log(log);
  ASSERT_EQ(chosen_of(original), "- - weak new review rest");
  for (const char* saved : {"comma/practice.csv", "semicolon/practice.csv"}) {
    const std::string text = text_of(saved);
    ASSERT_FALSE(text.empty()) << saved << ": " << text_of("lo.txt");
    const PracticeLog back = read_practice_log(text);
    EXPECT_EQ(back.unreadable, 0) << saved << "\n" << text;
    EXPECT_EQ(chosen_of(back), chosen_of(original)) << saved << "\n" << text;
  }
}

}  // namespace
