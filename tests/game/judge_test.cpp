// SPDX-License-Identifier: GPL-3.0-or-later
// Judging a card: the cheer, the tune and the flying copies of a right answer,
// the tones and texts of a wrong one, the score; the scoreboard after a card
// with the bonus; the final score cycling until a key.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/conio.h"
#include "screens/screens.h"
#include "services/keys.h"
#include "state/menu_tables.h"
#include "state/record.h"
#include "tests/game/player.h"
#include "tests/support/fixture.h"

using namespace con;
using host::attr_at;
using host::char_at;
using host::row_text;
using test::RunResult;

namespace {

// The frequency the speaker really sounds for a request.
double pit(double hz) { return 1193182.0 / std::round(1193182.0 / hz); }

struct ToneAt {
  std::int64_t t_us;
  double hz;
};

class JudgeTest : public test::ProgramTest {
 protected:
  // A magenta card with a problem on it at place 1 and three other places, as a deal leaves them.
  void lay_card(int color = 5, int bonus_color = 1) {
    window(1, 1, 80, 25);
    textattr(0x17);
    clrscr();
    g.card.color = static_cast<std::int16_t>(color);
    g.settings.bonus_color = static_cast<std::int16_t>(bonus_color);
    constexpr int text[8] = {0, 15, 1, 4, 1, 0, 15, 4};
    g.card.text_color = static_cast<std::int16_t>(text[color]);
    g.card.left = 5, g.card.top = 3, g.card.right = 16, g.card.bottom = 11;
    g.card.flight[0].left = 30, g.card.flight[0].top = 2, g.card.flight[0].right = 41, g.card.flight[0].bottom = 10;
    g.card.flight[1].left = 50, g.card.flight[1].top = 12, g.card.flight[1].right = 61, g.card.flight[1].bottom = 20;
    g.card.flight[2].left = 66, g.card.flight[2].top = 5;
    window(g.card.left, g.card.top, g.card.right, g.card.bottom);
    textbackground(color);
    textcolor(g.card.text_color);
    clrscr();
    gotoxy(1, 2);
    cprintf("     47\r\n    +38\r\n    \xC4\xC4\xC4\r\n     85");
  }

  std::vector<ToneAt> tones_since(std::size_t from) {
    std::vector<ToneAt> out;
    for (std::size_t i = from; i < host.tones().size(); ++i) out.push_back({host.tones()[i].t_us, host.tones()[i].hz});
    return out;
  }

  // Whether every cell of the 12 x 9 place at (l, t) is a blank on the card colour.
  bool plain_card(int l, int t) {
    for (int row = t; row <= t + 8; ++row)
      for (int col = l; col <= l + 11; ++col)
        if (char_at(col, row) != ' ' || ((attr_at(col, row) >> 4) & 7) != g.card.color) return false;
    return true;
  }

  test::WatchingHost watch{host};
};

TEST_F(JudgeTest, ARightAnswerCheersPlaysTheTuneAndFliesTheCard) {
  lay_card();
  g.score.points = 10;
  g.score.right_answers = 2;
  srnd(4321);
  // A key typed ahead waits for the next key read: none of these pauses takes it.
  host.key_now(kw::ch('7'));
  // Another colour than the card's is current; the cheer still comes in the card's text colour.
  textcolor(14);
  // The card as it stands at each pause, and what the places show then.
  std::vector<ScreenModel> at_pause;
  watch.on_wait = [&](std::int64_t, bool) -> std::optional<std::uint16_t> {
    at_pause.push_back(screen());
    return std::nullopt;
  };
  const std::int64_t t0 = host.now_us();
  std::int16_t result = 0;
  ASSERT_EQ(test::run([&] { result = judge_answer(g, 85, 85); }).end, RunResult::End::returned);
  // The cheer stood on row 7 of the card in its text colour during the tune.
  ASSERT_GE(at_pause.size(), 5u);
  std::string cheer_row;
  for (int col = g.card.left + 1; col <= g.card.left + 10; ++col)
    cheer_row.push_back(static_cast<char>(at_pause[0].cells[g.card.top + 5][col - 1].ch));
  EXPECT_EQ(cheer_row, "PERFECT-O!");  // the cheer seed 4321 picks
  EXPECT_EQ(at_pause[0].cells[g.card.top + 5][g.card.left].attr, (g.card.color << 4) | g.card.text_color);
  EXPECT_EQ(at_pause[0].cursor, CursorShape::hidden);
  // What is heard from seed 4321: the tune, then three flight tones of
  // random pitch, each after a random pause of 50-545 ms, then silence.
  const std::vector<ToneAt> want = {{0, pit(440)},      {50000, pit(660)},   {120000, pit(440)},
                                    {170000, pit(660)}, {275000, 0},         {575000, pit(266)},
                                    {825000, pit(311)}, {1180000, pit(877)}, {1515000, 0}};
  const auto got = tones_since(0);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].t_us - t0, want[i].t_us) << "tone " << i;
    EXPECT_DOUBLE_EQ(got[i].hz, want[i].hz) << "tone " << i;
  }
  EXPECT_EQ(host.now_us() - t0, 1515000);
  // During the flight each copy showed the card with its cheer.
  const ScreenModel& flying = at_pause[5];  // the pause after the first copy
  for (int row = 0; row < 9; ++row)
    for (int col = 0; col < 12; ++col)
      EXPECT_EQ(flying.cells[g.card.flight[0].top - 1 + row][g.card.flight[0].left - 1 + col],
                flying.cells[g.card.top - 1 + row][g.card.left - 1 + col]);
  EXPECT_EQ(flying.cells[g.card.flight[0].top + 3][g.card.flight[0].left + 4].ch, '8');
  // Afterwards all four are plain cards, and the record has the points.
  EXPECT_TRUE(plain_card(g.card.left, g.card.top));
  EXPECT_TRUE(plain_card(g.card.flight[0].left, g.card.flight[0].top));
  EXPECT_TRUE(plain_card(g.card.flight[1].left, g.card.flight[1].top));
  EXPECT_TRUE(plain_card(g.card.flight[2].left, g.card.flight[2].top));
  EXPECT_EQ(g.score.right_answers, 3);
  EXPECT_EQ(g.score.points, 15);
  EXPECT_EQ(result, 15);
  EXPECT_EQ(g.score.bonus_total, 0);
  EXPECT_EQ(screen().cursor, CursorShape::underline);
  EXPECT_EQ(g.modes.cursor_on, 1);
  EXPECT_EQ(queued_keys(), 1) << "a pause of the right answer took a key";
}

TEST_F(JudgeTest, TheFlightCopiesEachPlaceFromTheOneBefore) {
  // Place 2 overlaps the card, so the card's own rectangle is no longer the card
  // once the first copy has landed: places 3 and 4 must come from places 2 and 3.
  lay_card();
  g.card.flight[0].left = 10, g.card.flight[0].top = 6, g.card.flight[0].right = 21, g.card.flight[0].bottom = 14;
  g.card.flight[1].left = 40, g.card.flight[1].top = 4, g.card.flight[1].right = 51, g.card.flight[1].bottom = 12;
  g.card.flight[2].left = 60, g.card.flight[2].top = 13;
  std::vector<ScreenModel> at_pause;
  watch.on_wait = [&](std::int64_t, bool) -> std::optional<std::uint16_t> {
    at_pause.push_back(screen());
    return std::nullopt;
  };
  srnd(77);
  ASSERT_EQ(test::run([&] { judge_answer(g, 85, 85); }).end, RunResult::End::returned);
  // Pauses: four of the tune, the one before the flight, then one after each copy.
  ASSERT_EQ(at_pause.size(), 8u);
  auto image = [&](const ScreenModel& m, int l, int t) {
    std::vector<Cell> out;
    for (int row = t; row <= t + 8; ++row)
      for (int col = l; col <= l + 11; ++col) out.push_back(m.cells[row - 1][col - 1]);
    return out;
  };
  const auto card = image(at_pause[0], g.card.left, g.card.top);
  EXPECT_EQ(image(at_pause[5], g.card.flight[0].left, g.card.flight[0].top), card);
  EXPECT_EQ(image(at_pause[6], g.card.flight[1].left, g.card.flight[1].top), card)
      << "place 3 is not a copy of place 2";
  EXPECT_EQ(image(at_pause[7], g.card.flight[2].left, g.card.flight[2].top), card)
      << "place 4 is not a copy of place 3";
  EXPECT_NE(image(at_pause[6], g.card.left, g.card.top), card)
      << "the overlap left the card whole: the case shows nothing";
  EXPECT_TRUE(plain_card(g.card.flight[0].left, g.card.flight[0].top));
  EXPECT_TRUE(plain_card(g.card.flight[1].left, g.card.flight[1].top));
  EXPECT_TRUE(plain_card(g.card.flight[2].left, g.card.flight[2].top));
}

TEST_F(JudgeTest, AWrongAnswerSoundsLowShowsTheResultAndWaits) {
  lay_card();
  g.score.points = 10;
  g.score.wrong_answers = 1;
  ScreenModel waiting{};
  std::vector<std::string> row8_at_pauses;
  watch.on_wait = [&](std::int64_t deadline, bool) -> std::optional<std::uint16_t> {
    if (deadline == kForever) waiting = screen();
    if (deadline != kForever) row8_at_pauses.push_back(row_text(g.card.top + 7, g.card.left, g.card.right));
    return std::nullopt;
  };
  host.key(kw::enter);
  const ScreenModel before = screen();
  const std::int64_t t0 = host.now_us();
  ASSERT_EQ(test::run([&] { judge_answer(g, 96, 85); }).end, RunResult::End::returned);
  // Rows 1-7 of the card keep the problem and the typed answer.
  for (int row = g.card.top; row <= g.card.top + 6; ++row)
    for (int col = g.card.left; col <= g.card.right; ++col)
      EXPECT_EQ(waiting.cells[row - 1][col - 1], before.cells[row - 1][col - 1]) << "column " << col << " row " << row;
  const auto got = tones_since(0);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].t_us - t0, 0);
  EXPECT_DOUBLE_EQ(got[0].hz, pit(200));
  EXPECT_EQ(got[1].t_us - t0, 200000);
  EXPECT_DOUBLE_EQ(got[1].hz, pit(140));
  EXPECT_EQ(got[2].t_us - t0, 500000);
  EXPECT_EQ(got[2].hz, 0);
  // The result comes after the tones.
  EXPECT_EQ(row8_at_pauses, (std::vector<std::string>(2, std::string(12, ' '))));
  // " It's    85 " fills row 8; the digits stand in its columns 10 and 11.
  std::string row8, row9;
  for (int col = 0; col < 12; ++col) {
    row8.push_back(static_cast<char>(waiting.cells[g.card.top + 6][g.card.left - 1 + col].ch));
    row9.push_back(static_cast<char>(waiting.cells[g.card.top + 7][g.card.left - 1 + col].ch));
  }
  EXPECT_EQ(row8, " It's    85 ");
  EXPECT_EQ(row9, " Hit  Enter ");
  EXPECT_EQ(waiting.cells[g.card.top + 6][g.card.left + 8].ch, '8');
  EXPECT_EQ(waiting.cells[g.card.top + 6][g.card.left + 9].ch, '5');
  EXPECT_EQ(waiting.cells[g.card.top + 6][g.card.left].attr, (g.card.color << 4) | g.card.text_color);
  EXPECT_EQ(waiting.cursor, CursorShape::hidden);
  EXPECT_EQ(g.score.wrong_answers, 2);
  EXPECT_EQ(g.score.points, 5);
  EXPECT_TRUE(plain_card(g.card.left, g.card.top)) << "the card is not cleared after the key";
  EXPECT_EQ(row_text(g.card.flight[0].top, g.card.flight[0].left, g.card.flight[0].right), std::string(12, ' '));
  EXPECT_EQ(attr_at(g.card.flight[0].left, g.card.flight[0].top), 0x17) << "a wrong answer copied the card";
}

TEST_F(JudgeTest, EscapeAtHitEnterOpensThePrompt) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> prompt_keys;
    bool quit;
  } cases[] = {{"Continue", {kw::enter}, false}, {"Quit", {kw::down, kw::enter}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    new_run();
    con::attach(&watch);
    lay_card();
    g.settings.lock_on = 1;
    std::vector<ScreenModel> waits;
    watch.on_wait = [&](std::int64_t deadline, bool) -> std::optional<std::uint16_t> {
      if (deadline == kForever) waits.push_back(screen());
      return std::nullopt;
    };
    host.key(kw::esc);
    for (auto k : c.prompt_keys) host.key(k);
    const RunResult r = test::run([&] { judge_answer(g, 12, 85); });
    ASSERT_GE(waits.size(), 2u);
    std::string prompt;
    for (int col = 35; col <= 46; ++col) prompt.push_back(static_cast<char>(waits[1].cells[9][col - 1].ch));
    EXPECT_EQ(prompt, "   SURE ?   ") << "Esc at Hit Enter did not open the prompt";
    if (c.quit) {
      EXPECT_EQ(r.end, RunResult::End::navigated);
      EXPECT_EQ(r.navigated_to, Screen::end_of_game);
      EXPECT_EQ(g.settings.lock_on, 0);
    } else {
      // Continue ends the wait like any key: the card is cleared, the rest of the screen is back.
      EXPECT_EQ(r.end, RunResult::End::returned);
      EXPECT_FALSE(host::screen_contains("SURE ?"));
      EXPECT_TRUE(plain_card(g.card.left, g.card.top));
      for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
          if (col >= g.card.left && col <= g.card.right && row >= g.card.top && row <= g.card.bottom) continue;
          ASSERT_EQ(screen().cells[row - 1][col - 1], waits[0].cells[row - 1][col - 1])
              << "column " << col << " row " << row;
        }
      EXPECT_EQ(g.score.wrong_answers, 1);
    }
  }
}

TEST_F(JudgeTest, BonusCardsWinAndLoseTheBonusAtStake) {
  struct Case {
    bool right;
    int bonus_points;
    int score_change, bonus_total_change;
  } cases[] = {{true, 3, 8, 3}, {false, 6, -11, -6}, {true, 9, 14, 9}, {false, 3, -8, -3}};
  for (const auto& c : cases) {
    new_run();
    con::attach(&watch);
    lay_card(6, 6);
    g.score.points = 20;
    g.score.bonus_total = 4;
    g.score.bonus_points = static_cast<std::int16_t>(c.bonus_points);
    if (!c.right) host.key(kw::enter);
    ASSERT_EQ(test::run([&] { judge_answer(g, c.right ? 85 : 84, 85); }).end, RunResult::End::returned);
    EXPECT_EQ(g.score.points, 20 + c.score_change);
    EXPECT_EQ(g.score.bonus_total, 4 + c.bonus_total_change);
    EXPECT_EQ(g.score.bonus_points, c.bonus_points) << "judging raised the bonus; the scoreboard does that";
  }
}

TEST_F(JudgeTest, TheSpeakerSwitchedOffChangesNoTiming) {
  std::int64_t took[2];
  for (int on = 0; on <= 1; ++on) {
    for (bool right : {true, false}) {
      new_run();
      con::attach(&watch);
      host.clear_tones();
      g.settings.speaker_on = static_cast<char>(on);
      lay_card(3, 3);
      g.score.problems_left = 0;
      g.card.typed_answer = right ? 85 : 80;
      g.card.answer = 85;
      srnd(99);
      if (!right) host.key(kw::enter);
      const std::int64_t t0 = host.now_us();
      ASSERT_EQ(test::run([&] {
                  judge_answer(g, g.card.typed_answer, g.card.answer);
                  update_scoreboard(g);
                }).end,
                RunResult::End::returned);
      if (right) took[on] = host.now_us() - t0;
      if (on == 0) {
        EXPECT_TRUE(host.tones().empty()) << "a tone with the speaker off";
      } else {
        EXPECT_FALSE(host.tones().empty());
      }
    }
  }
  EXPECT_EQ(took[0], took[1]);
}

TEST_F(JudgeTest, TheScoreboardRightAlignsItsCountsAndSettlesTheBonus) {
  struct Case {
    int problems, right, wrong, score;
    int color, bonus_color;
    bool answer_right;
    int bonus_points;
    const char* board;
    double tone_hz;
  } cases[] = {
      {7, 3, 2, 5, 2, 5, true, 3, "      7  Left to Go       Right:  3  Wrong:  2      Score:  5                   ",
       0},
      {12, 10, 11, -10, 2, 2, true, 6,
       "     12  Left to Go       Right: 10  Wrong: 11      Score: -10  BONUS! of 6     ", 440},
      {0, 4, 1, 26, 7, 7, false, 9, "      0  Left to Go       Right:  4  Wrong:  1      Score: 26   OW! Lost 9      ",
       140},
      {1, 19, 0, 630, 1, 1, true, 57,
       "      1  Left to Go       Right: 19  Wrong:  0      Score: 630  BONUS! of 57    ", 440},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.board);
    new_run();
    con::attach(&watch);
    host.clear_tones();
    window(1, 1, 80, 25);
    textattr(0x3B);
    clrscr();
    g.score.problems_left = static_cast<std::int16_t>(c.problems);
    g.score.right_answers = static_cast<std::int16_t>(c.right);
    g.score.wrong_answers = static_cast<std::int16_t>(c.wrong);
    g.score.points = static_cast<std::int16_t>(c.score);
    g.card.color = static_cast<std::int16_t>(c.color);
    g.settings.bonus_color = static_cast<std::int16_t>(c.bonus_color);
    g.card.answer = 40;
    g.card.typed_answer = c.answer_right ? 40 : 41;
    g.score.bonus_points = static_cast<std::int16_t>(c.bonus_points);
    host.key_now(kw::ch('3'));  // typed ahead: the bonus tone's pause must leave it
    const std::int64_t t0 = host.now_us();
    ASSERT_EQ(test::run([&] { update_scoreboard(g); }).end, RunResult::End::returned);
    EXPECT_EQ(queued_keys(), 1) << "the scoreboard took a key";
    std::string board = row_text(25);
    board[23] = board[48] = ' ';
    EXPECT_EQ(board, c.board);
    std::string message = std::string(c.board).substr(64);
    message.erase(message.find_last_not_of(' ') + 1);
    for (int col = 1; col <= 80; ++col) {
      if (col == 24 || col == 49) {
        EXPECT_EQ(attr_at(col, 25), 0x3B) << "column " << col << " was drawn on";
      } else if (col >= 65 && col < 65 + static_cast<int>(message.size())) {
        EXPECT_EQ(attr_at(col, 25), 0x80 | (c.color << 4)) << "the bonus message does not blink black";
      } else {
        EXPECT_EQ(attr_at(col, 25), c.color << 4) << "column " << col;
      }
    }
    const bool bonus = c.color == c.bonus_color;
    EXPECT_EQ(g.score.bonus_points, c.bonus_points + (bonus ? 3 : 0));
    const auto got = tones_since(0);
    if (bonus) {
      ASSERT_EQ(got.size(), 2u);
      EXPECT_DOUBLE_EQ(got[0].hz, pit(c.tone_hz));
      EXPECT_EQ(got[1].t_us - got[0].t_us, 200000);
      EXPECT_EQ(got[1].hz, 0);
      EXPECT_EQ(host.now_us() - t0, 200000);
    } else {
      EXPECT_TRUE(got.empty());
      EXPECT_EQ(host.now_us(), t0);
    }
    // The three numbers as the board shows them.
    EXPECT_EQ(std::stoi(host::row_text(25, 6, 7)), c.problems);
    EXPECT_EQ(std::stoi(host::row_text(25, 34, 36)), c.right);
    EXPECT_EQ(std::stoi(host::row_text(25, 60, 66)), c.score);
  }
}

TEST_F(JudgeTest, TheFinalScoreCyclesTheCardColoursUntilAKey) {
  g.card.color = 3;
  g.score.points = 42;
  g.score.right_answers = 9;
  g.score.wrong_answers = 1;
  g.score.bonus_total = -3;
  std::vector<int> colors;
  std::vector<std::string> boards;
  watch.on_wait = [&](std::int64_t deadline, bool wake) -> std::optional<std::uint16_t> {
    if (!wake && deadline - host.now_us() == 150000) {
      colors.push_back((attr_at(1, 25) >> 4) & 7);
      boards.push_back(row_text(25));
      EXPECT_EQ(screen().cursor, CursorShape::hidden);
    }
    return std::nullopt;
  };
  host.key_at(host.now_us() + 9 * 150000 + 1, kw::ch('x'));
  ASSERT_EQ(test::run([&] { show_final_score(g); }).end, RunResult::End::returned);
  EXPECT_EQ(colors, (std::vector<int>{3, 2, 1, 7, 6, 5, 4, 3, 2, 1}));
  ASSERT_FALSE(boards.empty());
  std::string board = boards[0];
  board[23] = board[48] = ' ';
  EXPECT_EQ(board, " Your Final Score: 42     Right:  9  Wrong:  1     including -3 BONUS Points    ");
  EXPECT_EQ(queued_keys(), 0) << "the key that ended the board was not read";
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(row_text(row), std::string(80, ' '));
  EXPECT_EQ(attr_at(40, 12) & 0x70, 0);
}

TEST_F(JudgeTest, AKeyAlreadyWaitingSkipsTheFinalScore) {
  window(1, 1, 80, 25);
  textattr(0x4F);
  clrscr();
  g.card.color = 3;
  host.key_now(kw::ch('7'));
  bool drawn = false;
  watch.on_wait = [&](std::int64_t, bool) -> std::optional<std::uint16_t> {
    drawn = drawn || host::screen_contains("Your Final Score");
    return std::nullopt;
  };
  const std::int64_t t0 = host.now_us();
  ASSERT_EQ(test::run([&] { show_final_score(g); }).end, RunResult::End::returned);
  EXPECT_FALSE(drawn);
  EXPECT_EQ(host.now_us(), t0);
  EXPECT_EQ(queued_keys(), 0);
  EXPECT_EQ(row_text(25), std::string(80, ' '));
  EXPECT_EQ(attr_at(1, 25) & 0x70, 0);
}

TEST_F(JudgeTest, EscapeAtTheFinalScoreOpensThePrompt) {
  g.card.color = 5;
  g.score.points = 10;
  g.settings.operation = Operation::add;
  g.settings.range = 10;  // the score earns the first place of an empty hall of fame
  // Continue: the hall of fame follows and the screen is cleared.
  host.key_at(host.now_us() + 400000, kw::esc);
  bool prompt = false;
  watch.on_wait = [&](std::int64_t deadline, bool) -> std::optional<std::uint16_t> {
    if (deadline == kForever && host::screen_contains("SURE ?") && !prompt) {
      prompt = true;
      // Over the final board, before the hall of fame.
      EXPECT_EQ(row_text(25, 1, 19), " Your Final Score: ");
      EXPECT_FALSE(host::screen_contains("HONOR * ROLL"));
    }
    return std::nullopt;
  };
  host.keys({kw::enter, kw::enter, kw::enter});  // Continue; an empty name and the honor roll's last key
  ASSERT_EQ(test::run([&] { show_final_score(g); }).end, RunResult::End::returned);
  EXPECT_TRUE(prompt);
  EXPECT_EQ(host.script_left(), 0u);
  EXPECT_EQ(test::read_file("hallfame.a09").at(0), 10) << "the hall of fame did not follow";
  EXPECT_EQ(row_text(12), std::string(80, ' '));
  // Quit: the end-of-game screen.
  new_run();
  con::attach(&watch);
  g.card.color = 5;
  g.settings.lock_on = 1;
  host.key_at(host.now_us() + 400000, kw::esc);
  host.keys({kw::down, kw::enter});
  const RunResult r = test::run([&] { show_final_score(g); });
  EXPECT_EQ(r.end, RunResult::End::navigated);
  EXPECT_EQ(r.navigated_to, Screen::end_of_game);
  EXPECT_EQ(g.settings.lock_on, 0);
}

TEST_F(JudgeTest, AVeryLowFinalScoreStillShowsInItsPanel) {
  // " Your Final Score: -100" is exactly as wide as the panel.
  g.card.color = 4;
  g.score.points = -100;
  g.score.wrong_answers = 20;
  g.score.bonus_total = -630;
  std::string board;
  watch.on_wait = [&](std::int64_t deadline, bool wake) -> std::optional<std::uint16_t> {
    if (!wake && deadline - host.now_us() == 150000 && board.empty()) board = row_text(25);
    return std::nullopt;
  };
  host.key_at(host.now_us() + 150001, kw::enter);
  ASSERT_EQ(test::run([&] { show_final_score(g); }).end, RunResult::End::returned);
  EXPECT_EQ(board.substr(0, 23), " Your Final Score: -100");
  EXPECT_EQ(board.substr(49, 31), "  including -630 BONUS Points  ");
}

// A game of 5 where Esc is typed while a card flies: the next key read answers it.
class FlyingEscapeTest : public JudgeTest {
 protected:
  RunResult play(int escape_on_card, std::vector<test::Player::Card>& cards, bool& prompt_seen) {
    test::Player player(g, watch);
    auto answer = watch.on_wait;
    watch.on_wait = [&, answer](std::int64_t deadline, bool wake) -> std::optional<std::uint16_t> {
      // The first flight tone of the card: the card has just been copied once.
      const int index = g.settings.problem_count - g.score.problems_left;
      if (!wake && index == escape_on_card && host.tones().size() == tones_at_card + 6 && !escaped) {
        escaped = true;
        push_key(kw::esc);
      }
      if (deadline == kForever && host::screen_contains("SURE ?") && !prompt_seen) {
        prompt_seen = true;
        problems_at_prompt = g.score.problems_left;
        final_board_before_prompt = host::row_text(25, 1, 19) == " Your Final Score: ";
      }
      return answer(deadline, wake);
    };
    player.on_card = [&](test::Player::Card&) { tones_at_card = host.tones().size(); };
    test::script_setup(host, {0, 1, 0, 3, 2, std::nullopt});
    host.key(kw::enter);  // Continue in the prompt
    const RunResult r = test::run([&] { play_games(g); });
    cards = player.cards;
    return r;
  }
  std::size_t tones_at_card = 0;
  bool escaped = false;
  int problems_at_prompt = -1;
  bool final_board_before_prompt = false;
};

TEST_F(FlyingEscapeTest, EscapeDuringTheFlightOpensThePromptAtTheNextCard) {
  host.set_wall_base(1800000000);
  std::vector<test::Player::Card> cards;
  bool prompt = false;
  const RunResult r = play(1, cards, prompt);
  ASSERT_TRUE(escaped);
  EXPECT_TRUE(prompt);
  // Not during the flight (the second card, 4 to go while it flies) but at the third card's entry.
  EXPECT_EQ(problems_at_prompt, 3) << "the Esc was answered during the flight";
  EXPECT_EQ(r.end, RunResult::End::navigated);
  ASSERT_EQ(cards.size(), 5u);
  // The third card was answered after Continue; every answer counted.
  EXPECT_EQ(g.score.right_answers, 5);
  EXPECT_EQ(g.score.points, 5 * 5 + g.score.bonus_total);
  EXPECT_EQ(host.script_left(), 0u);
}

TEST_F(FlyingEscapeTest, EscapeDuringTheLastFlightOpensThePromptBeforeTheHallOfFame) {
  host.set_wall_base(1800000000);
  std::vector<test::Player::Card> cards;
  bool prompt = false;
  const RunResult r = play(4, cards, prompt);
  ASSERT_TRUE(escaped);
  EXPECT_TRUE(prompt);
  // At the final score's key read, which the waiting Esc reaches before any board is drawn.
  EXPECT_EQ(problems_at_prompt, 0);
  EXPECT_FALSE(final_board_before_prompt) << "the final board was drawn although a key was waiting";
  EXPECT_EQ(r.end, RunResult::End::navigated);
  EXPECT_EQ(r.navigated_to, Screen::end_of_game);
  EXPECT_EQ(host.script_left(), 0u);
  EXPECT_EQ(g.score.right_answers, 5);
}

}  // namespace
