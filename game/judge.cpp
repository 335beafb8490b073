// Judging the answer, the bonus, the scoreboard row and the final score.
#include <cstdio>
#include <cstring>

#include "game/game.h"
#include "platform/colors.h"
#include "platform/conio.h"
#include "records/practice_log.h"
#include "records/records.h"
#include "services/draw.h"
#include "services/keys.h"
#include "services/pause.h"
#include "state/cheers.h"
#include "state/record.h"

using namespace con;
using namespace std::chrono_literals;

namespace {

// A random pause of 50 to 545 ms between the steps of a right answer.
void random_pause(GameRecord& g) { pause(g, std::chrono::microseconds((rnd() % 100) * 5000 + 50000)); }

// The card's place on the table (0) and the three places it flies to (1-3).
CellRect card_place(const Card& card, int place) {
  if (place == 0) return {card.left, card.top, card.right, card.bottom};
  return card.flight[place - 1];
}

// One step of a right answer's card across the table: the card at place
// `step` is copied onto place step + 1.
void fly_step(const Card& card, int step) {
  const CellRect from = card_place(card, step);
  const CellRect to = card_place(card, step + 1);
  movetext(from.left, from.top, from.right, from.bottom, to.left, to.top);
}

// Makes one scoreboard panel of row 25 the window, cleared in the card colour with black text.
void panel(GameRecord& g, int left, int right) {
  window(left, 25, right, 25);
  textbackground(g.card.color);
  textcolor(kBlack);
  clrscr();
}

// Writes a text into the current one-row panel. A text that reaches the
// panel's last column would wrap and scroll the one-row window blank, so its
// last cell is placed directly.
void panel_text(const char* text) {
  text_info info{};
  gettextinfo(&info);
  const int width = info.winright - info.winleft + 1;
  const int length = static_cast<int>(std::strlen(text));
  if (length < width) {
    cprintf("%s", text);
    return;
  }
  for (int i = 0; i < width - 1; ++i) putch(static_cast<unsigned char>(text[i]));
  const char cell[2] = {text[width - 1], static_cast<char>(info.attribute)};
  puttext(info.winright, 25, info.winright, 25, cell);
}

// Plays the right answer's tune, the cheer and the card's flight across the table.
void right_answer(GameRecord& g) {
  textcolor(g.card.text_color);
  gotoxy(2, 7);
  cprintf("%s", cheers[(rnd() % 90) % 10]);
  ++g.score.right_answers;
  play_tone(g, 440);
  pause(g, 50ms);
  play_tone(g, 660);
  pause(g, 70ms);
  play_tone(g, 440);
  pause(g, 50ms);
  play_tone(g, 660);
  pause(g, 105ms);
  stop_tone(g);
  random_pause(g);
  for (int step = 0; step < 3; ++step) {
    fly_step(g.card, step);
    play_tone(g, static_cast<unsigned>(rnd() % 1000 + 200));
    random_pause(g);
  }
  stop_tone(g);
  clrscr();
  for (int step = 0; step < 3; ++step) fly_step(g.card, step);
  g.score.points = static_cast<std::int16_t>(g.score.points + 5);
  if (g.card.color == g.settings.bonus_color) {
    g.score.points = static_cast<std::int16_t>(g.score.points + g.score.bonus_points);
    g.score.bonus_total = static_cast<std::int16_t>(g.score.bonus_total + g.score.bonus_points);
  }
}

// Sounds the low tones, shows the right answer `correct` and waits for a key.
void wrong_answer(GameRecord& g, int correct) {
  gotoxy(1, 8);
  play_tone(g, 200);
  pause(g, 200ms);
  play_tone(g, 140);
  pause(g, 300ms);
  stop_tone(g);
  cprintf(" It's  %4d \r", correct);
  cprintf(" Hit  Enter");
  ++g.score.wrong_answers;
  g.score.points = static_cast<std::int16_t>(g.score.points - 5);
  if (g.card.color == g.settings.bonus_color) {
    g.score.points = static_cast<std::int16_t>(g.score.points - g.score.bonus_points);
    g.score.bonus_total = static_cast<std::int16_t>(g.score.bonus_total - g.score.bonus_points);
  }
  read_key(g);
  clrscr();
}

}  // namespace

// Writes the decimal text of value into out (size bytes, always terminated).
void decimal_text(char* out, int size, int value) {
  char digits[12];
  std::snprintf(digits, sizeof digits, "%d", value);
  int i = 0;
  for (; i < size - 1 && digits[i] != 0; ++i) out[i] = digits[i];
  out[i] = 0;
}

// Judges the card on the table and changes the counters and the score; returns the score.
std::int16_t judge_answer(GameRecord& g, std::int16_t typed_answer, std::int16_t answer) {
  practice_card_judged(g);
  hide_cursor(g);
  if (typed_answer == answer)
    right_answer(g);
  else
    wrong_answer(g, answer);
  show_cursor(g);
  return g.score.points;
}

// Redraws the scoreboard row after a card and settles the bonus of a bonus card.
void update_scoreboard(GameRecord& g) {
  char left_to_go_text[5];
  decimal_text(left_to_go_text, sizeof left_to_go_text, g.score.problems_left);
  panel(g, 1, 23);
  cprintf("     %2s  Left to Go", left_to_go_text);
  char right_answers_text[5];
  decimal_text(right_answers_text, sizeof right_answers_text, g.score.right_answers);
  panel(g, 25, 48);
  cprintf("  Right: %2s  Wrong: %2d", right_answers_text, g.score.wrong_answers);
  char score_text[10];
  decimal_text(score_text, sizeof score_text, g.score.points);
  panel(g, 50, 80);
  cprintf("   Score: %2s", score_text);
  if (g.card.color == g.settings.bonus_color) {
    gotoxy(16, 1);
    textcolor(kBlink);
    if (g.card.typed_answer == g.card.answer) {
      cprintf("BONUS! of %d", g.score.bonus_points);
      play_tone(g, 440);
    } else {
      cprintf("OW! Lost %d", g.score.bonus_points);
      play_tone(g, 140);
    }
    pause(g, 200ms);
    stop_tone(g);
    g.score.bonus_points = static_cast<std::int16_t>(g.score.bonus_points + 3);
  }
}

// Cycles the final score through the card colours until a key, then runs the hall of fame.
void show_final_score(GameRecord& g) {
  hide_cursor(g);
  char text[40];
  while (!kbhit()) {
    panel(g, 1, 23);
    std::snprintf(text, sizeof text, " Your Final Score: %d", g.score.points);
    panel_text(text);
    panel(g, 25, 48);
    cprintf("  Right: %2d  Wrong: %2d", g.score.right_answers, g.score.wrong_answers);
    panel(g, 50, 80);
    std::snprintf(text, sizeof text, "  including %d BONUS Points", g.score.bonus_total);
    panel_text(text);
    pause(g, 150ms);
    g.card.color = static_cast<std::int16_t>(g.card.color <= 1 ? 7 : g.card.color - 1);
  }
  read_key(g);
  rank_new_score(g, g.score.points);
  clear_window(1, 1, 80, 25, kBlack);
}
