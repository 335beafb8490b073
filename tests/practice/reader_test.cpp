// SPDX-License-Identifier: GPL-3.0-or-later
// The practice log reader against what spreadsheets and damage do to a log:
// columns found by name, the forms a spreadsheet saves, lines refused by
// their kind with their line numbers, logs of the earlier mistake labels, and
// a log really opened and saved by LibreOffice.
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

using practice::LineProblem;
using practice::PracticeLog;
using practice::read_practice_log;

// The cards of a log as "upper op lower = typed, tenths" texts, to compare logs by.
std::vector<std::string> cards_of(const PracticeLog& log) {
  std::vector<std::string> out;
  // The text holds the game's start, the card's number, its lock, mistake and carries too, so a
  // difference in one of them shows. The second card below ends in "#2 52-17=45 123 lock 52 borrow
  // forgotten [412]".
  for (const practice::Card& c : log.cards)
    out.push_back(log.games[static_cast<std::size_t>(c.game)] + " #" + std::to_string(c.card) + " " +
                  std::to_string(c.upper) + sign_of(c.op) + std::to_string(c.lower) + "=" + std::to_string(c.typed) +
                  " " + std::to_string(c.tenths) + " lock " + std::to_string(c.lock) + " " +
                  std::string(practice::mistake_name(c.mistake)) + " [" + log.carries_of(c) + "]");
  return out;
}

// The same two cards are written in the game's own form and in four saved forms, and the reader
// must give equal cards for them. The expected texts come from the reader itself, so this test
// shows that the forms agree, while other tests check the values.
TEST(PracticeReader, ReadsTheFormsASpreadsheetSavesAsTheGameWroteThem) {
  const std::vector<std::string> expected = cards_of(
      read_practice_log(std::string(kHeader) +
                        "2027-01-15T13:30:00+05:30,1,+,0-9,,7,8,15,5,0,0,4.0,0,,carry forgotten\r\n"
                        "2027-01-15T13:30:00+05:30,2,-,10-99,52,52,17,35,45,0,0,12.3,2,412,borrow forgotten\r\n"));
  // Without this, a reader that took no line at all would match its own empty result in the cases
  // below.
  ASSERT_EQ(expected.size(), 2u);
  struct Case {
    const char* why;
    std::string text;
  };
  // Seconds are kept as tenths, so 4, 4.00 and 4.0 all give 40, and 12,3 and 12.26 both give 123,
  // the latter by rounding. The decimal comma stands in the semicolon form, where it cannot be
  // taken for a separator. Taking 2 off the header's length removes its CR LF.
  const std::vector<Case> cases = {
      {"a byte-order mark and LF line ends",
       "\xEF\xBB\xBF" + std::string(kHeader).substr(0, std::string(kHeader).size() - 2) +
           "\n2027-01-15T13:30:00+05:30,1,+,0-9,,7,8,15,5,0,0,4.0,0,,carry forgotten\n"
           "2027-01-15T13:30:00+05:30,2,-,10-99,52,52,17,35,45,0,0,12.3,2,412,borrow forgotten\n"},
      {"capitals, quotes and semicolons, whole seconds, a decimal comma",
       "\"Started\";\"CARD\";\"Operation\";\"Range\";\"Lock\";\"First\";\"Second\";\"Answer\";\"Typed\";\"Right\";"
       "\"Bonus\";\"Seconds\";\"Backspaces\";\"Carries\";\"Mistake\"\r\n"
       "\"2027-01-15T13:30:00+05:30\";1;\"+\";\"0-9\";;7;8;15;5;0;0;4;0;;\"carry forgotten\"\r\n"
       "\"2027-01-15T13:30:00+05:30\";2;\"-\";\"10-99\";52;52;17;35;45;0;0;12,3;2;412;\"borrow forgotten\"\r\n"},
      {"columns in another order, two more, 1.0-style seconds",
       "note,mistake,seconds,typed,answer,second,first,lock,range,operation,card,started,right,bonus,backspaces,"
       "carries,extra\r\n"
       "x,carry forgotten,4.00,5,15,8,7,,0-9,+,1,2027-01-15T13:30:00+05:30,0,0,0,,y\r\n"
       "\"a, b\",borrow forgotten,12.26,45,35,17,52,52,10-99,-,2,2027-01-15T13:30:00+05:30,0,0,2,412,\r\n"},
      {"tabs",
       "started\tcard\toperation\trange\tlock\tfirst\tsecond\tanswer\ttyped\tright\tbonus\tseconds\t"
       "backspaces\tcarries\tmistake\r\n"
       "2027-01-15T13:30:00+05:30\t1\t+\t0-9\t\t7\t8\t15\t5\t0\t0\t4.0\t0\t\tcarry forgotten\r\n"
       "2027-01-15T13:30:00+05:30\t2\t-\t10-99\t52\t52\t17\t35\t45\t0\t0\t12.3\t2\t412\tborrow forgotten\r\n"},
  };
  for (const Case& c : cases) {
    const PracticeLog log = read_practice_log(c.text);
    EXPECT_EQ(log.unreadable, 0) << c.why;
    // Comparing the whole lists also catches a card lost, doubled or out of order.
    EXPECT_EQ(cards_of(log), expected) << c.why;
  }
  // Carries a spreadsheet turned into a number still leave the card whole.
  const PracticeLog numbered =
      read_practice_log(std::string(kHeader) +
                        "2027-01-16T09:00:00Z,3,+,10-99,,47,38,85,58,0,0,7,0,4.12121212121212E+019,digits swapped\r\n");
  // The long run of carries has lost digits in the number's short form and cannot be rebuilt, so
  // only the card is checked and not its carries.
  EXPECT_EQ(numbered.unreadable, 0);
  EXPECT_EQ(numbered.cards.size(), 1u);
}

// A game line appended to a saved log keeps the game's commas and column order, whatever the
// header above it says. The reader therefore cannot hold on to one layout for the whole text.
TEST(PracticeReader, LinesTheGameAddsAfterASpreadsheetSavedTheLogItsOwnWayRead) {
  const std::string game_line =
      "2027-01-16T09:00:00+05:30,1,-,10-99,,52,17,35,35,1,0,6.0,2,412,\r\n"
      "2027-01-16T09:00:00+05:30,2,+,0-9,,7,8,15,15,1,0,2.0,0,,\r\n";
  struct Case {
    const char* why;
    std::string saved;
  };
  // The second form swaps the first two columns and adds a note, so its header has 16 columns
  // where the game's lines have 15 fields.
  const std::vector<Case> cases = {
      {"semicolons",
       "started;card;operation;range;lock;first;second;answer;typed;right;bonus;seconds;backspaces;"
       "carries;mistake\n2027-01-15T13:30:00+05:30;1;+;0-9;;7;8;15;5;0;0;4;0;;carry forgotten\n"},
      {"columns moved",
       "card,started,operation,range,lock,first,second,answer,typed,right,bonus,seconds,backspaces,"
       "carries,mistake,note\n1,2027-01-15T13:30:00+05:30,+,0-9,,7,8,15,5,0,0,4,0,,carry forgotten,"
       "x\n"},
  };
  for (const Case& c : cases) {
    const PracticeLog log = read_practice_log(c.saved + game_line);
    EXPECT_EQ(log.unreadable, 0) << c.why;
    // Must stop here on a shortfall, as cards 1 and 2 are read by index below.
    ASSERT_EQ(log.cards.size(), 3u) << c.why;
    EXPECT_EQ(log.cards[1].upper, 52) << c.why;
    EXPECT_EQ(log.cards[2].tenths, 20) << c.why;
    // The two appended lines share one start and so make one game beside the saved one.
    EXPECT_EQ(log.games.size(), 2u) << c.why;
  }
}

// One text holds five kinds of damage among good lines. Line numbers count from 1 and include the
// header and the blank line, so that they match what an editor shows.
TEST(PracticeReader, NamesEachUnreadableLineByItsKindAndNumber) {
  const std::string good = "2027-01-15T13:30:00+05:30,1,+,0-9,,7,8,15,5,0,0,4.0,0,,carry forgotten";
  // Only the card's number differs from the line above. With the same number it would be a repeat,
  // counted once, and the test would find one card instead of two.
  const std::string good2 = "2027-01-15T13:30:00+05:30,2,+,0-9,,7,8,15,5,0,0,4.0,0,,carry forgotten";
  const std::string text = std::string(kHeader) + good + "\r\n" +                                // line 2
                           good.substr(0, 30) + "\r\n" +                                         // 3: cut
                           "2027-01-15T13:30:00+05:30,1,x,0-9,,7,8,56,5,0,0,4.0,0,,other\r\n" +  // 4: unknown form
                           "2027-01-15T13:30:00+05:30,1,+,0-9,,7,8,16,5,0,0,4.0,0,,other\r\n" +  // 5: does not add up
                           std::string(5000, 'x') + "\r\n" +                                     // 6: too long
                           "started,card,operation\r\n" +  // 7: a header without the columns
                           "\r\n" + good2 + "\r\n" +       // 8 blank, 9 good (the next card)
                           good.substr(0, 20) + "\r\n" +   // 10: cut
                           good.substr(0, 50);             // 11: cut, no line end
  const PracticeLog log = read_practice_log(text);
  EXPECT_EQ(log.cards.size(), 2u);
  EXPECT_EQ(log.unreadable, 7);
  struct Case {
    LineProblem problem;
    std::vector<std::size_t> lines;
  };
  for (const Case& c : {Case{LineProblem::cut_short, {3, 10, 11}}, Case{LineProblem::unknown_form, {4}},
                        Case{LineProblem::does_not_add_up, {5}}, Case{LineProblem::too_long, {6}},
                        Case{LineProblem::unknown_header, {7}}}) {
    // The problems are indexed by the value of their kind. Both the line numbers and the count are
    // compared, so the two must agree.
    const practice::ProblemLines& p = log.problems[static_cast<std::size_t>(c.problem)];
    EXPECT_EQ(p.first_lines, c.lines) << static_cast<int>(c.problem);
    EXPECT_EQ(p.count, static_cast<int>(c.lines.size())) << static_cast<int>(c.problem);
  }
}

TEST(PracticeReader, LogsOfTheEarlierMistakeLabelsStillRead) {
  // Labelled by the ones digit alone, or without the hundreds carry, as the
  // game once wrote them; read, and counted under the mended kinds.
  const PracticeLog log =
      read_practice_log(std::string(kHeader) +
                        "2027-01-15T13:30:00+05:30,1,-,10-99,,52,17,35,25,0,0,4.0,0,,smaller from larger\r\n"
                        "2027-01-15T13:30:00+05:30,2,+,10-99,,64,73,137,37,0,0,4.0,0,,other\r\n"
                        "2027-01-15T13:30:00+05:30,3,+,10-99,,64,73,137,37,0,0,4.0,0,,carry forgotten\r\n"
                        "2027-01-15T13:30:00+05:30,4,+,10-99,,64,73,137,37,0,0,4.0,0,,off by one\r\n");
  // The fourth card's label, "off by one", fits neither set of rules for 64 + 73 typed 37, so that
  // card is refused.
  ASSERT_EQ(log.cards.size(), 3u);
  // 52 - 17 typed 25 has 7 - 2 = 5 in the ones, which the first logs called smaller from larger.
  // The card keeps today's kind and not the label it was read with.
  EXPECT_EQ(log.cards[0].mistake, practice::Mistake::other);
  // Typed 37 for 137 lacks the carry into the hundreds, which the first logs labelled "other".
  EXPECT_EQ(log.cards[1].mistake, practice::Mistake::carry_forgotten);
  EXPECT_EQ(log.problems[static_cast<std::size_t>(LineProblem::does_not_add_up)].first_lines,
            std::vector<std::size_t>{5});
}

// 259200 seconds are three days of 86400, or 2592000 tenths. A long time alone must not make a
// line unreadable.
TEST(PracticeReader, ACardOpenForDaysIsACardNotDamage) {
  const PracticeLog log =
      read_practice_log(std::string(kHeader) + "2027-01-15T13:30:00+05:30,1,+,0-9,,7,8,15,15,1,0,259200.0,0,,\r\n");
  ASSERT_EQ(log.cards.size(), 1u);
  EXPECT_EQ(log.cards[0].tenths, 2592000);
}

// The shell's command -v exits with 0 when it finds the program. The name goes into the command
// line unquoted, so pass a plain word.
bool have(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Binary mode keeps CR LF as it stands in the file. A file that cannot be opened gives an empty
// text, which the caller has to check for.
std::string text_of(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The known log opened by LibreOffice, saved as a spreadsheet, and saved
// back as CSV (with commas, and with semicolons and every text quoted):
// every card comes back.
TEST(PracticeReader, ALogSavedByLibreOfficeLosesNoCard) {
  if (!have("soffice")) GTEST_SKIP() << "soffice is not installed (Debian package libreoffice-calc-nogui)";
  test::TempDir dir;
  // The cards cover what a spreadsheet may alter: three forms of offset (+05:30, -05:00 and Z), a
  // lock, a fraction of a second, carries with a leading zero and carries of 20 digits.
  const std::string log =
      std::string(kHeader) +
      "2027-01-15T13:30:00+05:30,1,+,0-9,,7,8,15,5,0,0,4.0,0,,carry forgotten\r\n"
      "2027-01-15T13:30:00+05:30,2,-,0-19,12,12,7,5,5,1,1,12.3,0,01,\r\n"
      "2027-01-16T09:00:00-05:00,1,-,10-99,,52,17,35,45,0,0,6.0,2,412,borrow forgotten\r\n"
      "2027-01-16T09:00:00Z,3,+,10-99,,47,38,85,58,0,0,7.0,0,41212121212121212121,digits swapped\r\n";
  test::write_file("practice.csv", std::vector<unsigned char>(log.begin(), log.end()));
  // HOME is set to the temporary directory to keep the profile soffice makes there out of the
  // user's own. A run that hangs is ended after 180 seconds with a status other than 0, which
  // fails the ASSERT on it.
  const std::string soffice = "HOME=" + dir.path().string() + " timeout 180 soffice --headless ";
  // Going through ods first turns the fields into spreadsheet cells, so the two CSV files below
  // are written from cells and not from the original text.
  ASSERT_EQ(std::system((soffice + "--convert-to ods practice.csv >lo.txt 2>&1").c_str()), 0) << text_of("lo.txt");
  ASSERT_EQ(std::system((soffice + "--convert-to csv --outdir comma practice.ods >lo.txt 2>&1").c_str()), 0);
  // The single quotes keep the filter's name, which has spaces, as one argument. A directory of
  // its own keeps this file from replacing the one saved with commas, which has the same name.
  ASSERT_EQ(std::system((soffice + "--convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true' --outdir "
                                   "semicolon practice.ods >lo.txt 2>&1")
                            .c_str()),
            0);
  const PracticeLog original = read_practice_log(log);
  // Makes sure there are four cards to compare, so the loop below cannot pass on nothing.
  ASSERT_EQ(original.cards.size(), 4u);
  for (const char* saved : {"comma/practice.csv", "semicolon/practice.csv"}) {
    const std::string text = text_of(saved);
    // An output soffice did not write reads as empty; its last messages are shown then.
    ASSERT_FALSE(text.empty()) << saved << ": " << text_of("lo.txt");
    const PracticeLog back = read_practice_log(text);
    EXPECT_EQ(back.unreadable, 0) << saved << "\n" << text;
    // The loop below walks both lists by one index, so their sizes must be equal first.
    ASSERT_EQ(back.cards.size(), original.cards.size()) << saved << "\n" << text;
    for (std::size_t i = 0; i < back.cards.size(); ++i) {
      const practice::Card &a = original.cards[i], &b = back.cards[i];
      // The game member is an index into its own log, so the starts it points to are compared and
      // not the indexes. The carries are left out of the comparison, since a spreadsheet may save
      // them as a number: 01 can come back as 1.
      EXPECT_EQ(back.games[static_cast<std::size_t>(b.game)], original.games[static_cast<std::size_t>(a.game)]);
      EXPECT_EQ(b.upper, a.upper);
      EXPECT_EQ(b.lower, a.lower);
      EXPECT_EQ(b.typed, a.typed);
      EXPECT_EQ(b.tenths, a.tenths);
      EXPECT_EQ(b.lock, a.lock);
      EXPECT_EQ(b.mistake, a.mistake);
    }
  }
}

}  // namespace
