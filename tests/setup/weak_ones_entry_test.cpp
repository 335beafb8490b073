// SPDX-License-Identifier: GPL-3.0-or-later
// The lock question's third entry, "Weak Ones": offered by the set-up panel
// only when the practice log in the folder holds ten judged cards of the
// operation and range chosen, in the question's box on its fourth row, run by
// the menu runner like the other two (highlight, wrap-around); the question
// without it exactly as ever.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/conio.h"
#include "practice/log_reader.h"
#include "setup/setup.h"
#include "state/record.h"
#include "tests/game/player.h"
#include "tests/practice/log_text.h"
#include "tests/support/fixture.h"

using namespace con;
using test::RunResult;

namespace {

// `cards` cards of `op` in `range`, all right.
std::string log_of(int cards, char op, const char* range) {
  LogText log;
  for (int i = 0; i < cards; ++i) {
    const int upper = range[0] == '1' ? 50 + i % 40 : range[2] == '1' ? 10 + i % 10 : i % 10;
    const int lower = range[0] == '1' ? 12 : i % 3;
    log.add("2027-03-01", op, range, upper, lower, op == '+' ? upper + lower : upper - lower, 2.0);
  }
  return log.text;
}

class WeakOnesEntryTest : public test::ProgramTest {
 protected:
  // Runs the panel with the log read from the folder, the lock question
  // answered by `lock_keys`; keeps the screen at the question's first wait.
  RunResult panel(const test::SetupChoice& choice, const std::vector<std::uint16_t>& lock_keys) {
    question.reset();
    watch.on_wait = [&](std::int64_t deadline, bool) -> std::optional<std::uint16_t> {
      if (deadline == kForever && !question && host::row_text(19, 35, 44) == "Set  Lock?") question = screen();
      return std::nullopt;
    };
    auto menu = [&](int downs) {
      for (int i = 0; i < downs; ++i) host.key(kw::down);
      host.key(kw::enter);
    };
    menu(choice.op);
    menu(choice.range);
    menu(choice.problems);
    menu(choice.bonus);
    for (const std::uint16_t k : lock_keys) host.key(k);
    menu(choice.tablecloth);
    host.key(kw::enter);
    return test::run([&] { run_setup_panel(g, &log); });
  }
  std::string text(int row, int from, int to) const {
    std::string out;
    for (int col = from; col <= to; ++col) out.push_back(static_cast<char>(question->cells[row - 1][col - 1].ch));
    return out;
  }
  std::uint8_t attr(int col, int row) const { return question->cells[row - 1][col - 1].attr; }

  test::WatchingHost watch{host};
  std::optional<ScreenModel> question;
  practice::PracticeLog log;
};

TEST_F(WeakOnesEntryTest, OfferedOnlyWithTenCardsOfTheOperationAndRangeChosen) {
  struct Case {
    std::string log;
    test::SetupChoice choice;
    bool offered;
    const char* why;
  } cases[] = {
      {"", {0, 0, 0, 0, 0, std::nullopt}, false, "no log: a new player"},
      {log_of(9, '+', "0-9"), {0, 0, 0, 0, 0, std::nullopt}, false, "nine cards"},
      {log_of(10, '+', "0-9"), {0, 0, 0, 0, 0, std::nullopt}, true, "ten cards"},
      {log_of(10, '+', "0-9"), {1, 0, 0, 0, 0, std::nullopt}, false, "ten of addition, subtraction chosen"},
      {log_of(10, '+', "0-9"), {0, 1, 0, 0, 0, std::nullopt}, false, "ten of 0-9, 0-19 chosen"},
      {log_of(30, '-', "10-99"), {1, 2, 3, 6, 5, std::nullopt}, true, "subtraction 10-99"},
      {log_of(12, '+', "0-19"), {0, 1, 1, 2, 3, std::nullopt}, true, "addition 0-19"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    new_run();
    con::attach(&watch);
    if (!c.log.empty()) test::write_file("practice.csv", {c.log.begin(), c.log.end()});
    ASSERT_EQ(panel(c.choice, {kw::enter}).end, RunResult::End::returned);
    ASSERT_TRUE(question.has_value());
    // The box (34, 20)-(45, 23): a blank row, the two entries, and the third or a blank row.
    EXPECT_EQ(text(20, 34, 45), std::string(12, ' '));
    EXPECT_EQ(text(21, 34, 45), " No, Thanks ");
    EXPECT_EQ(text(22, 34, 45), " Lock Value ");
    EXPECT_EQ(text(23, 34, 45), c.offered ? " Weak Ones  " : std::string(12, ' '));
    for (int col = 34; col <= 45; ++col) EXPECT_EQ(attr(col, 23), 0x07) << col;
    EXPECT_EQ(attr(35, 21), 0x70) << "the first entry is highlighted";
    EXPECT_EQ(g.settings.weak_ones, 0) << "\"No, Thanks\" chose the ordinary game";
    EXPECT_EQ(g.settings.lock_on, 0);
    std::remove("practice.csv");
  }
}

TEST_F(WeakOnesEntryTest, TheThirdEntryIsChosenHighlightedAndWrappedLikeTheOthers) {
  struct Case {
    std::vector<std::uint16_t> keys;
    int weak_ones, lock_on;
    const char* why;
  } cases[] = {
      {{kw::down, kw::down, kw::enter}, 1, 0, "Down twice"},
      {{kw::up, kw::enter}, 1, 0, "Up from the first entry wraps to the third"},
      {{kw::down, kw::down, kw::down, kw::enter}, 0, 0, "Down from the third wraps to the first"},
      {{kw::up, kw::up, kw::enter, kw::enter}, 1, 1, "Up twice: Lock Value, then the padlock"},
      {{kw::down, kw::down, kw::up, kw::enter, kw::enter}, 1, 1, "and back up"},
  };
  const std::string text_log = log_of(10, '+', "0-9");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    new_run();
    con::attach(&watch);
    test::write_file("practice.csv", {text_log.begin(), text_log.end()});
    // Sees the highlight at the last key wait before the question goes.
    std::vector<ScreenModel> waits;
    watch.on_wait = [&](std::int64_t deadline, bool) -> std::optional<std::uint16_t> {
      if (deadline == kForever && host::row_text(19, 35, 44) == "Set  Lock?") waits.push_back(screen());
      return std::nullopt;
    };
    auto menu = [&](int downs) {
      for (int i = 0; i < downs; ++i) host.key(kw::down);
      host.key(kw::enter);
    };
    for (int i = 0; i < 4; ++i) menu(0);
    for (const std::uint16_t k : c.keys) host.key(k);
    menu(0);
    host.key(kw::enter);
    ASSERT_EQ(test::run([&] { run_setup_panel(g, &log); }).end, RunResult::End::returned);
    // Lock Value then padlock: Enter in the padlock locks the start value.
    EXPECT_EQ(g.settings.lock_on, c.lock_on);
    EXPECT_EQ(g.settings.weak_ones, c.lock_on == 1 ? 0 : c.weak_ones);
    ASSERT_FALSE(waits.empty());
    // The entry highlighted when Enter came: reverse colours over its ten cells.
    const ScreenModel& last = waits.back();
    const int row = c.lock_on == 1 ? 22 : c.weak_ones == 1 ? 23 : 21;
    for (int col = 35; col <= 44; ++col) EXPECT_EQ(last.cells[row - 1][col - 1].attr, 0x70) << col;
    for (const int other : {21, 22, 23}) {
      if (other != row) {
        EXPECT_EQ(last.cells[other - 1][35].attr, 0x07) << "row " << other;
      }
    }
    std::remove("practice.csv");
  }
}

TEST_F(WeakOnesEntryTest, WithoutTheLogTheQuestionIsAsEverAndChoosingItClearsTheLastGamesMode) {
  // The panel called without a log to read (as the tutorial's and every
  // older caller's) offers two entries even beside a log that would offer three.
  const std::string text_log = log_of(20, '+', "0-9");
  test::write_file("practice.csv", {text_log.begin(), text_log.end()});
  g.settings.weak_ones = 1;  // the game before was a Weak Ones game
  std::optional<ScreenModel> asked;
  watch.on_wait = [&](std::int64_t deadline, bool) -> std::optional<std::uint16_t> {
    if (deadline == kForever && !asked && host::row_text(19, 35, 44) == "Set  Lock?") asked = screen();
    return std::nullopt;
  };
  host.keys({kw::enter, kw::enter, kw::enter, kw::enter, kw::up, kw::enter, kw::enter, kw::enter, kw::enter});
  ASSERT_EQ(test::run([&] { run_setup_panel(g); }).end, RunResult::End::returned);
  ASSERT_TRUE(asked.has_value());
  std::string row23;
  for (int col = 34; col <= 45; ++col) row23.push_back(static_cast<char>(asked->cells[22][col - 1].ch));
  EXPECT_EQ(row23, std::string(12, ' '));
  EXPECT_EQ(g.settings.weak_ones, 0);
  EXPECT_EQ(g.settings.lock_on, 1) << "Up wrapped to the second of two entries";
}

}  // namespace
