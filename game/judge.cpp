// SPDX-License-Identifier: GPL-3.0-or-later
// Judging the answer: the right answer's cheer, tune and flight, the wrong
// answer's tones and result, and the points they win or lose.
#include "game/game.h"
#include "platform/colors.h"
#include "platform/conio.h"
#include "records/practice_log.h"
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
