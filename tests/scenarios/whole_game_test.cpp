// SPDX-License-Identifier: GPL-3.0-or-later
// One whole run of the program as a child would make it: title, main menu,
// "No, Let's Go", " Start  Game ", the set-up panel, a game of five problems
// read off the cards (right, wrong, corrected with Backspace, right, right),
// the final score, the honor roll with a typed name, the end-of-game menu,
// " Whew! Quit! " and exit code 0. Every step's screen is checked: texts,
// places and colours; then the hall-of-fame file's bytes and setup.dat.
// Built twice, with the calibrated-delay pauses and with the event-wait pauses.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/game.h"
#include "host/headless/headless.h"
#include "platform/conio.h"
#include "platform/keywords.h"
#include "records/records.h"
#include "screens/screens.h"
#include "screens/trace.h"
#include "services/keys.h"
#include "state/cheers.h"
#include "state/menu_tables.h"
#include "state/record.h"
#include "tests/scenarios/program_player.h"
#include "tests/scenarios/records_check.h"
#include "tests/support/fixture.h"

using scenario::Answer;
using scenario::AnswerHost;
using scenario::CardSeen;

namespace {

// The screen and the game record at one moment.
struct Snapshot {
  // Both members are copies made at the moment of the picture, so the checks after the run see the
  // screen and the settings as they stood then, not as the program left them.
  con::ScreenModel screen;
  GameRecord record;
  bool taken = false;

  // The CP437 text of `length` cells from (col, row).
  std::string text(int col, int row, int length) const {
    // Columns and rows count from 1 as on the screen, while the cells count from 0: text(67, 21,
    // 4) reads cells[20][66] to cells[20][69]. No bounds are checked, so the caller keeps the
    // whole stretch inside one row.
    std::string out;
    for (int i = 0; i < length; ++i) out.push_back(static_cast<char>(screen.cells[row - 1][col - 1 + i].ch));
    return out;
  }
  // The attribute and the character byte of one cell.
  std::uint8_t attr(int col, int row) const { return screen.cells[row - 1][col - 1].attr; }
  // The result is unsigned so that codes above 127 compare as written: 0xB1 stays 177, where a
  // signed char would turn it into -79.
  std::uint8_t ch(int col, int row) const { return screen.cells[row - 1][col - 1].ch; }
};

// An attribute byte: foreground (blink bit included) on background.
constexpr std::uint8_t attr(int fg, int bg) { return static_cast<std::uint8_t>((bg << 4) | fg); }

// A text printed with one or two integers.
std::string fmt(const char* format, int value) {
  // The format must hold exactly one integer conversion. The buffer takes 63 characters and a
  // terminator; snprintf would cut a longer text without a word.
  char out[64];
  std::snprintf(out, sizeof out, format, value);
  return out;
}

std::string fmt2(const char* format, int a, int b) {
  char out[64];
  std::snprintf(out, sizeof out, format, a, b);
  return out;
}

// A row of the honor roll: "  %13s  %2d/%2d  %3d".
std::string roll_row(const char* who, int right, int problems, int points) {
  // The widths add up to 27 columns (2+13+2+2+1+2+2+3), the length the honor roll checks read.
  // Names are set flush right in 13, so a name of two blanks and one of four give the same row.
  char out[64];
  std::snprintf(out, sizeof out, "  %13s  %2d/%2d  %3d", who, right, problems, points);
  return out;
}

// Whether a 10-character text is one of the cheers.
bool is_cheer(const std::string& text) {
  // Ten bytes are taken from each cheer whatever they hold, so padding blanks count in the
  // comparison and a text of any other length never matches.
  for (const auto& c : cheers)
    if (text == std::string(c, 10)) return true;
  return false;
}

// Queues the whole script of keys before the program starts and ties a picture of the screen to
// each key that matters. Nothing is judged while the program runs; the test reads the pictures by
// label once it has ended.
class WholeGameTest : public test::ProgramTest {
 protected:
  // Types `key` at the next wait for a key, first taking a snapshot named `label`.
  void step(const std::string& label, std::uint16_t key) {
    // The picture is a side effect of the condition: it is taken just before the condition answers
    // true, so it shows the screen before `key` has acted. The label is captured by value because
    // the lambda runs long after this call has returned.
    host.key_when(
        [this, label] {
          // Waits that are not for a key are passed over, so no picture is taken and no key spent
          // during a pause.
          if (!answers_.key_wait) return false;
          take(label);
          return true;
        },
        key);
  }
  // The same, once `when` holds at any wait.
  void step_when(const std::string& label, std::function<bool()> when, std::uint16_t key) {
    host.key_when(
        [this, label, when] {
          // Here the caller's condition alone decides; key_wait is not consulted, unlike in
          // step().
          if (!when()) return false;
          take(label);
          return true;
        },
        key);
  }
  // Keeps the screen and the record under `label`.
  void take(const std::string& label) { snaps_[label] = {con::screen(), g, true}; }
  // The snapshot `label` (a failure when the run never took it).
  const Snapshot& snap(const std::string& label) {
    // A missing picture is reported without stopping the test, so a reference to something must
    // still be returned. The blank snapshot is static because it has to outlive the call.
    static const Snapshot none{};
    // find() is used rather than [], which would quietly add an empty picture under a label that
    // was never taken.
    const auto it = snaps_.find(label);
    if (it == snaps_.end()) {
      ADD_FAILURE() << "the run never came to " << label;
      return none;
    }
    return it->second;
  }

  AnswerHost answers_{g, host};
  // Taking a label a second time replaces the first picture, so each step needs a label of its
  // own.
  std::map<std::string, Snapshot> snaps_;
};

TEST_F(WholeGameTest, TitleToExitWithAGameOfFiveAndTheHonorRoll) {
  new_run();
  // One entry for each card, in order. A corrected answer ends up right, so this plan must give
  // four right and one wrong.
  answers_.plan = {Answer::right, Answer::wrong, Answer::corrected, Answer::right, Answer::right};
  // Cheers and "It's" lines on the cards, as they stand while the card is judged.
  std::map<int, std::string> cheer_on_card, its_on_card;
  // The callback holds references to the two maps above, so it may run only while this test body
  // is active.
  answers_.on_wait = [&](bool) {
    // Leaves out waits on other screens, waits before the card has a place, and waits before the
    // player has noted a card; back() on an empty list would be undefined.
    if (running_screen() != Screen::game || g.card.left < 1 || answers_.cards.empty()) return;
    const int index = answers_.cards.back().index;
    const std::string row7 = host::row_text(g.card.top + 6, g.card.left + 1, g.card.left + 10);
    // Several waits may fall on one card; they overwrite the same entry, so the map tells whether
    // a cheer was seen and not how often. Note that row_text and text_at take the row first, while
    // Snapshot takes the column first.
    if (is_cheer(row7)) cheer_on_card[index] = row7;
    // The line with the right total is read only once the prompt stands in the row below it. It
    // covers twelve columns, the width of " It's  %4d ".
    if (scenario::text_at(g.card.top + 8, g.card.left, " Hit  Enter"))
      its_on_card[index] = host::row_text(g.card.top + 7, g.card.left, g.card.left + 11);
  };

  // The order of these lines is the order of the screens. As each picture precedes its key, the
  // effect of a key shows in the next picture: "question" has the first entry highlighted,
  // "question, No" the second.
  step("notice", kw::enter);
  step("title", kw::enter);
  step("question", kw::down);
  step("question, No", kw::enter);
  step("where to", kw::enter);
  step("operation", kw::enter);                                   // "Add       +"
  step("range", kw::down);                                        //
  step("range, 0-19", kw::down);                                  //
  step("range, 10-99", kw::enter);                                // "10--99"
  step("problems", kw::enter);                                    // " 5 Problems"
  // A single up is enough to reach Gray, the last of the seven colours.
  step("bonus", kw::up);                                          //
  step("bonus, gray", kw::enter);                                 // "Gray   "
  step("lock", kw::enter);                                        // "No, Thanks"
  step("cloth", kw::down);                                        //
  // With the key of the step above this makes three downs, from "Smooth Felt" in row 4 to "
  // Charleston" in row 7, stored as tablecloth 3. These two take no picture.
  host.keys({kw::down, kw::down});                                //
  step("cloth, charleston", kw::enter);                           // " Charleston"
  step("panel done", kw::enter);                                  // the key that starts the game
  // Between the last step and this one the cards are answered from `plan`. The condition holds
  // this Enter back until the final board is up.
  step_when("final score", scenario::final_board_up, kw::enter);  //
  // The first letter goes through step() so that the picture shows the new entry while its name is
  // still blank; the rest of "KIM" follows without pictures.
  step("name", kw::ch('K'));
  host.type("IM");
  host.key(kw::enter);
  step("honor roll done", kw::enter);
  step("end of game", kw::down);
  host.keys({kw::down, kw::down});
  step("quit chosen", kw::enter);
  step("closing", kw::enter);

  // Starts at a value other than 0, so the check for exit code 0 cannot pass unless run_program
  // really returned it.
  int code = -1;
  const test::RunResult r = test::run([&] { code = run_program(g); });
  // Stops here with the current screen in the message if the run did not return by itself, since
  // the checks below need a complete run.
  ASSERT_EQ(r.end, test::RunResult::End::returned) << host::screen_utf8();
  EXPECT_EQ(code, 0);
  // A key left over means that some screen never came or asked for fewer keys than the script
  // holds.
  EXPECT_EQ(host.script_left(), 0U);

  {
    SCOPED_TRACE("notice screen");
    const Snapshot& s = snap("notice");
    EXPECT_EQ(s.ch(1, 2), 0xB1);
    EXPECT_EQ(s.attr(1, 2), attr(7, 5));
    // The shift leaves the background with the blink bit on top, so this also requires that the
    // cell does not blink. The foreground is left open.
    EXPECT_EQ(s.attr(1, 1) >> 4, 5);
    EXPECT_EQ(s.attr(6, 5) >> 4, 7) << "box 1";
    EXPECT_EQ(s.attr(4, 15) >> 4, 0) << "box 1 shadow";
    EXPECT_EQ(s.attr(38, 11) >> 4, 3) << "box 2";
    EXPECT_EQ(s.attr(78, 18) >> 4, 3) << "box 2";
  }
  {
    SCOPED_TRACE("finished title");
    const Snapshot& s = snap("title");
    EXPECT_EQ(s.text(67, 21, 4), "(TM)");
    EXPECT_EQ(s.attr(67, 21), attr(7, 5));
    EXPECT_EQ(s.text(61, 5, 10), "\"...Bright");
    EXPECT_EQ(s.text(61, 7, 15), "    Stars... !\"");
    EXPECT_EQ(s.attr(61, 5), attr(14, 1));
    EXPECT_EQ(s.screen.cursor, con::CursorShape::hidden);
  }
  {
    SCOPED_TRACE("main menu");
    const Snapshot& s = snap("question");
    EXPECT_EQ(s.text(3, 1, 23), "SHIRE WISE (TM) v. 1.21");
    EXPECT_EQ(s.attr(3, 1), attr(0, 2));
    EXPECT_EQ(s.ch(1, 2), 0xB0);
    EXPECT_EQ(s.attr(1, 2), attr(2, 0));
    EXPECT_EQ(s.text(3, 25, 30), "Hit <Esc> to exit at Any Time.");
    // Foreground 128 is black with the blink bit set: (2 << 4) | 128 gives 0xA0, blinking black on
    // green.
    EXPECT_EQ(s.attr(3, 25), attr(128, 2));
    // Bytes 0x18 and 0x19 are the up and down arrows of CP437. The blank after each one also ends
    // the hex escape.
    EXPECT_EQ(s.text(38, 25, 41), "Use  \x18 \x19  Keys to Select, Then Hit Enter.");
    EXPECT_EQ(s.text(20, 23, 4), "(TM)");
    EXPECT_EQ(s.text(32, 8, 12), " Do You Need");
    EXPECT_EQ(s.text(32, 9, 13), "Instructions?");
    EXPECT_EQ(s.attr(32, 9), attr(0, 2));
    EXPECT_EQ(s.text(52, 10, 12), "Yes, Please!");
    // A highlight swaps the two colours of an entry: 0x20 becomes 0x02.
    EXPECT_EQ(s.attr(52, 10), attr(2, 0)) << "highlighted";
    EXPECT_EQ(s.text(52, 11, 12), "No, Let's Go");
    EXPECT_EQ(s.attr(52, 11), attr(0, 2));
    EXPECT_EQ(s.text(52, 12, 12), "  Quit Now  ");
    const Snapshot& no = snap("question, No");
    EXPECT_EQ(no.attr(52, 10), attr(0, 2));
    EXPECT_EQ(no.attr(52, 11), attr(2, 0)) << "highlighted";
  }
  {
    SCOPED_TRACE("where to");
    const Snapshot& s = snap("where to");
    EXPECT_EQ(s.text(35, 16, 3), "Ok,");
    EXPECT_EQ(s.text(37, 17, 9), "Where to?");
    EXPECT_EQ(s.attr(37, 17), attr(0, 6));
    const char* entries[] = {" Start  Game ", "  Tutorial   ", "Review Scores", "Speaker is ON", "Why Write It?"};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(s.text(54, 18 + i, 13), entries[i]);
      EXPECT_EQ(s.attr(54, 18 + i), i == 0 ? attr(6, 0) : attr(0, 6)) << entries[i];
    }
  }
  {
    SCOPED_TRACE("set-up panel");
    const Snapshot& op = snap("operation");
    EXPECT_EQ(op.ch(1, 2), 0xB1);
    EXPECT_EQ(op.attr(1, 2), attr(7, 4));
    EXPECT_EQ(op.attr(1, 1) >> 4, 4);
    EXPECT_EQ(op.text(12, 4, 11), "Add       +");
    EXPECT_EQ(op.attr(12, 4), attr(0, 5)) << "highlighted";
    EXPECT_EQ(op.text(12, 5, 11), "Subtract  -");
    EXPECT_EQ(op.attr(12, 5), attr(5, 0));
    const Snapshot& range = snap("range");
    // Any cheer will do, as the test does not fix which one is drawn. The one seen here answers
    // the choice of operation and blinks in that panel's colour, 128 + 5.
    EXPECT_TRUE(is_cheer(range.text(12, 11, 10))) << range.text(12, 11, 10);
    EXPECT_EQ(range.attr(12, 11), attr(128 + 5, 0));
    EXPECT_EQ(range.text(60, 4, 6), "0 -  9");
    EXPECT_EQ(range.attr(60, 4), attr(0, 6));
    const Snapshot& range99 = snap("range, 10-99");
    EXPECT_EQ(range99.text(60, 6, 6), "10--99");
    EXPECT_EQ(range99.attr(60, 6), attr(0, 6)) << "highlighted";
    EXPECT_EQ(range99.attr(60, 4), attr(6, 0));
    const Snapshot& problems = snap("problems");
    EXPECT_TRUE(is_cheer(problems.text(58, 10, 10)));
    EXPECT_EQ(problems.attr(58, 10), attr(128 + 6, 0));
    // The range 10--99 is stored as 100, one above its largest number. It is read from this
    // picture because in "range, 10-99" the Enter had not yet acted.
    EXPECT_EQ(problems.record.settings.range, 100);
    EXPECT_EQ(problems.text(12, 15, 11), " 5 Problems");
    EXPECT_EQ(problems.attr(12, 15), attr(0, 2));
    const Snapshot& bonus = snap("bonus");
    EXPECT_TRUE(is_cheer(bonus.text(12, 22, 10)));
    const char* colours[] = {"Blue   ", "Green  ", "Cyan   ", "Red    ", "Magenta", "Brown  ", "Gray   "};
    // Swatch k lies in row 16 + k and has background k + 1, so Blue is 1 and Gray is 7, the number
    // expected in bonus_color below.
    for (int k = 0; k < 7; ++k) {
      EXPECT_EQ(bonus.text(61, 16 + k, 7), colours[k]);
      EXPECT_EQ(bonus.attr(58, 16 + k) >> 4, k + 1) << "swatch " << colours[k];
    }
    const Snapshot& lock = snap("lock");
    EXPECT_EQ(lock.record.settings.bonus_color, 7);
    EXPECT_EQ(lock.text(35, 19, 10), "Set  Lock?");
    EXPECT_EQ(lock.attr(35, 19), attr(4, 0));
    EXPECT_EQ(lock.text(35, 21, 10), "No, Thanks");
    EXPECT_EQ(lock.attr(35, 21), attr(0, 7)) << "highlighted";
    EXPECT_EQ(lock.text(35, 22, 10), "Lock Value");
    const Snapshot& cloth = snap("cloth, charleston");
    EXPECT_EQ(cloth.text(35, 7, 11), " Charleston");
    EXPECT_EQ(cloth.attr(35, 7), attr(0, 4)) << "highlighted";
    EXPECT_EQ(cloth.text(35, 4, 11), "Smooth Felt");
    EXPECT_EQ(cloth.record.settings.lock_on, 0);
    const Snapshot& done = snap("panel done");
    EXPECT_TRUE(is_cheer(done.text(35, 14, 10)));
    EXPECT_EQ(done.attr(35, 14), attr(128 + 4, 0));
    EXPECT_EQ(done.record.settings.tablecloth, 3);
    EXPECT_EQ(done.record.settings.operation, Operation::add);
    EXPECT_EQ(done.record.settings.problem_count, 5);
  }

  // The five cards, each as the player found it when its first place was asked.
  ASSERT_EQ(answers_.cards.size(), 5U);
  // These tallies are worked out anew from the answers, apart from the program's own counters.
  // Each card is first compared with the tallies of the cards before it and only then added to
  // them. The colour starts at 0, so the first card may not have colour 0 either.
  int right = 0, wrong = 0, score = 0, bonus_points = 3, bonus_total = 0, previous_color = 0;
  std::string bonus_message;
  for (const CardSeen& c : answers_.cards) {
    SCOPED_TRACE("card " + std::to_string(c.index));
    EXPECT_GE(c.upper, 10);
    EXPECT_LE(c.upper, 99);
    EXPECT_GE(c.lower, 10);
    EXPECT_LE(c.lower, 99);
    EXPECT_EQ(c.sign, '+');
    EXPECT_EQ(c.total, c.upper + c.lower);
    EXPECT_NE(c.color, previous_color) << "two cards in a row of one colour";
    previous_color = c.color;
    EXPECT_EQ(c.score, score);
    EXPECT_EQ(c.right, right);
    EXPECT_EQ(c.wrong, wrong);
    // Splits the bottom row into columns 1-23, 25-48 and from 50 on; columns 24 and 49 are the
    // gaps between them.
    const std::string left = c.board.substr(0, 23), middle = c.board.substr(24, 24), panel = c.board.substr(49);
    if (c.index == 0) {
      EXPECT_EQ(left.substr(0, 18), "     5  Left to Go");
      EXPECT_EQ(middle.substr(0, 19), "   You Can DO It !!");
      EXPECT_EQ(panel.substr(0, 12), "   Score:  0");
    } else {
      // The number is now two wide, so this text has 19 characters, against 18 on the first card,
      // which has a wording of its own. Card index 1 expects " 4".
      EXPECT_EQ(left.substr(0, 19), fmt("     %2d  Left to Go", 5 - c.index));
      EXPECT_EQ(middle.substr(0, 22), fmt2("  Right: %2d  Wrong: %2d", right, wrong));
      EXPECT_EQ(panel.substr(0, 12), fmt("   Score: %2d", score));
      // The message speaks of the previous card's bonus, since it is set at the end of the loop.
      // When that card had none, this part of the panel is not checked.
      if (!bonus_message.empty()) {
        EXPECT_EQ(panel.substr(15, bonus_message.size()), bonus_message);
      }
    }
    EXPECT_NE(c.board[23], 0) << "column 24";
    const bool typed_right = c.answer != Answer::wrong;
    if (typed_right) {
      EXPECT_EQ(cheer_on_card.count(c.index), 1U) << "a cheer on a right answer";
      EXPECT_EQ(its_on_card.count(c.index), 0U);
    } else {
      // If the line was never seen, [] yields an empty text and the comparison fails with both
      // texts shown. A total of 57 expects " It's    57 ".
      EXPECT_EQ(its_on_card[c.index], fmt(" It's  %4d ", c.total));
      EXPECT_EQ(cheer_on_card.count(c.index), 0U);
    }
    if (c.answer == Answer::corrected) {
      // A correction takes at least a first key, Backspace and another key. The assertion also
      // guards the index below.
      ASSERT_GE(c.keys.size(), 3U);
      EXPECT_EQ(c.keys[1], kw::backspace);
    }
    // What this card does to the counters.
    bonus_message.clear();
    right += typed_right ? 1 : 0;
    wrong += typed_right ? 0 : 1;
    score += typed_right ? 5 : -5;
    // The stake goes up by 3 after each bonus card, won or lost. If the first two cards both carry
    // a bonus, the right one gives 5 + 3 = 8 and the wrong one takes 5 + 6, leaving -3; the next
    // stake is 9. The message and the total must use the stake before it is raised.
    if (c.bonus) {
      score += typed_right ? bonus_points : -bonus_points;
      bonus_total += typed_right ? bonus_points : -bonus_points;
      bonus_message = typed_right ? fmt("BONUS! of %d", bonus_points) : fmt("OW! Lost %d", bonus_points);
      bonus_points += 3;
    }
  }
  EXPECT_EQ(right, 4);
  EXPECT_EQ(wrong, 1);
  {
    SCOPED_TRACE("final score");
    const Snapshot& s = snap("final score");
    // Compares the 19 characters of the label and the digits of the score; what follows them up to
    // column 23 is left open.
    EXPECT_EQ(s.text(1, 25, 23).substr(0, 19 + fmt("%d", score).size()), " Your Final Score: " + fmt("%d", score));
    EXPECT_EQ(s.text(25, 25, 22), fmt2("  Right: %2d  Wrong: %2d", right, wrong));
    // The sentence is expected even when no card carried a bonus, with 0 as its number. The total
    // can also be negative, as when only the wrong card had one.
    const std::string including = "  including " + fmt("%d", bonus_total) + " BONUS Points";
    EXPECT_EQ(s.text(50, 25, static_cast<int>(including.size())), including);
    // The final board keeps the colour of the last card, which is taken from the record because it
    // differs from run to run.
    EXPECT_EQ(s.attr(1, 25), attr(0, s.record.card.color));
    EXPECT_EQ(s.attr(50, 25), attr(0, s.record.card.color));
    EXPECT_EQ(s.record.score.points, score);
    EXPECT_EQ(s.record.score.bonus_total, bonus_total);
    EXPECT_EQ(s.record.score.problems_left, 0);
  }
  {
    SCOPED_TRACE("honor roll");
    const Snapshot& s = snap("name");
    EXPECT_EQ(s.text(35, 2, 12), "HONOR * ROLL");
    EXPECT_EQ(s.attr(35, 2), attr(0, 5));
    EXPECT_EQ(s.text(26, 4, 24), "      ADDITION--10 to 99");
    EXPECT_EQ(s.attr(26, 4), attr(4, 7));
    EXPECT_EQ(s.text(26, 6, 27), roll_row("    ", right, 5, score)) << "the new entry, first place";
    EXPECT_EQ(s.attr(26, 6), attr(132, 3)) << "highlighted";
    // Nine fresh places fill rows 7 to 15 below the new entry, in the colours of an entry that is
    // not highlighted.
    for (int place = 1; place < 10; ++place) {
      EXPECT_EQ(s.text(26, 6 + place, 27), roll_row("  ", 0, 0, 0)) << "place " << place;
      EXPECT_EQ(s.attr(26, 6 + place), attr(1, 7));
    }
    EXPECT_EQ(s.text(31, 16, 20), "# Right / # Problems");
    EXPECT_EQ(s.attr(31, 16), attr(5, 7));
    EXPECT_EQ(s.text(36, 20, 10), "YOUR NAME:");
    EXPECT_EQ(s.attr(36, 20), attr(128, 5));
    EXPECT_EQ(s.screen.cursor, con::CursorShape::block);
    EXPECT_EQ(s.screen.cursor_col, 35);
    EXPECT_EQ(s.screen.cursor_row, 22);
    const Snapshot& after = snap("honor roll done");
    EXPECT_EQ(after.text(26, 6, 27), roll_row("KIM", right, 5, score));
    EXPECT_EQ(after.attr(26, 6), attr(132, 3));
    EXPECT_EQ(after.text(33, 21, 16), "CONGRATULATIONS!");
    EXPECT_EQ(after.attr(33, 21), attr(142, 4));
    // The mask drops the blink bit, so the background must be green whether the cell blinks or
    // not.
    EXPECT_EQ((after.attr(5, 3) >> 4) & 7, 2) << "FAME ends green";
    EXPECT_EQ(after.screen.cursor, con::CursorShape::hidden);
  }
  {
    SCOPED_TRACE("end-of-game screen");
    const Snapshot& s = snap("end of game");
    EXPECT_EQ(s.text(28, 7, 20), "Want to quit now....");
    EXPECT_EQ(s.attr(28, 7), attr(143, 1));
    EXPECT_EQ(s.text(33, 9, 29), "Or are you hungry for more???");
    EXPECT_EQ(s.ch(1, 2), 0xB1);
    EXPECT_EQ(s.attr(1, 2), attr(7, 6));
    const char* entries[] = {" More, more! ", "  Main Menu! ", "  Tutorial!  ", " Whew! Quit! "};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(s.text(38, 16 + i, 13), entries[i]);
      EXPECT_EQ(s.attr(38, 16 + i), i == 0 ? attr(4, 7) : attr(7, 4)) << entries[i];
    }
    const Snapshot& quit = snap("quit chosen");
    EXPECT_EQ(quit.attr(38, 19), attr(4, 7)) << "\" Whew! Quit! \" highlighted";
    EXPECT_EQ(quit.attr(38, 16), attr(7, 4));
  }
  {
    SCOPED_TRACE("closing screen");
    const Snapshot& s = snap("closing");
    EXPECT_EQ(s.text(58, 4, 19), " Thanks for Trying:");
    EXPECT_EQ(s.text(58, 5, 17), "   'Bright Stars'");
    EXPECT_EQ(s.attr(58, 4), attr(0, 3));
    EXPECT_EQ(s.ch(1, 23), 0xB1);
    EXPECT_EQ(s.attr(1, 23), attr(7, 1));
  }
  {
    SCOPED_TRACE("after the exit");
    // From here on the live screen is read, not a picture: the program must leave it blank, in
    // gray on black, with the ordinary cursor back.
    EXPECT_EQ(host::row_text(1), std::string(80, ' '));
    EXPECT_EQ(host::attr_at(1, 1), attr(7, 0));
    EXPECT_EQ(host::attr_at(80, 25), attr(7, 0));
    EXPECT_EQ(con::screen().cursor, con::CursorShape::underline);
  }

  // The files: the speaker switch as it was, the new entry in the table of
  // addition 10-99, nine fresh places below it.
  EXPECT_EQ(test::read_file("setup.dat"), std::vector<unsigned char>{1});
  const std::vector<unsigned char> bytes = test::read_file("hallfame.a99");
  // The loop below reads as far as the last name slot, 249 to 269, so a file of another length has
  // to stop the test first.
  ASSERT_EQ(bytes.size(), 270U);
  std::vector<std::int16_t> points(10, 0), rights(10, 0), problems(10, 0);
  points[0] = static_cast<std::int16_t>(score);
  rights[0] = static_cast<std::int16_t>(right);
  problems[0] = 5;
  // Three columns of ten 16-bit numbers start at bytes 0, 20 and 40; the names follow at 60 in
  // slots of 21 bytes. Place 1 thus has its points at byte 2 and its name at byte 81.
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(scenario::le16(bytes, 2 * i), points[i]) << "points " << i;
    EXPECT_EQ(scenario::le16(bytes, 20 + 2 * i), rights[i]) << "rights " << i;
    EXPECT_EQ(scenario::le16(bytes, 40 + 2 * i), problems[i]) << "problems " << i;
    const std::string want = i == 0 ? std::string("KIM") : std::string("  ");
    const std::size_t slot = 60 + 21 * i;
    // The terminator is compared along with the name, so "KIM" covers bytes 60 to 63. The rest of
    // the slot after the terminator is left open.
    EXPECT_EQ(
        std::string(bytes.begin() + static_cast<long>(slot), bytes.begin() + static_cast<long>(slot + want.size() + 1)),
        want + std::string(1, '\0'))
        << "name " << i;
  }
  for (const std::string& file : scenario::hall_files())
    if (file != "hallfame.a99") {
      // One game may create only the table it was played for; the other eleven must not appear,
      // not even as empty files.
      EXPECT_FALSE(test::file_exists(file)) << file;
    }
}

}  // namespace
