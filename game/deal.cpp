// SPDX-License-Identifier: GPL-3.0-or-later
// Dealing one problem card onto the cloth: its place, colour and numbers and
// its growth, and laying the tutorial's card.
#include "game/game.h"
#include "platform/colors.h"
#include "platform/conio.h"
#include "services/draw.h"
#include "services/keys.h"
#include "services/pause.h"
#include "state/record.h"

using namespace con;
using namespace std::chrono_literals;

namespace {

// Text colours of each card colour 1-7: digits in a game, digits in the
// tutorial, and carries, borrows and place-holders.
constexpr int kGameText[8] = {0, 15, 1, 4, 1, 0, 15, 4};
constexpr int kTutorText[8] = {0, 15, 5, 4, 1, 0, 14, 4};
constexpr int kCarryText[8] = {0, 4, 15, 1, 2, 1, 0, 1};

// One step of the card's growth: the rectangle becomes the window, cleared in the card colour.
void grow_step(GameRecord& g, int left, int top, int right, int bottom) {
  clear_window(left, top, right, bottom, g.card.color);
  pause(g, 80ms);
}

// Lets the card unroll onto the cloth in one of four directions.
void grow_card(GameRecord& g) {
  const int mode = rnd() % 100;
  if (mode < 25) {
    for (int k = 8; k >= 0; --k) grow_step(g, g.card.left, g.card.top, g.card.right, g.card.bottom - k);
  } else if (mode < 50) {
    for (int k = 8; k >= 0; --k) grow_step(g, g.card.left, g.card.top + k, g.card.right, g.card.bottom);
  } else if (mode < 75) {
    for (int k = 11; k >= 0; --k) grow_step(g, g.card.left, g.card.top, g.card.right - k, g.card.bottom);
  } else {
    for (int k = 11; k >= 0; --k) grow_step(g, g.card.left + k, g.card.top, g.card.right, g.card.bottom);
  }
}

// A new card colour, never the colour of the card before.
void choose_color(GameRecord& g) {
  while (g.card.color == g.card.previous_color) g.card.color = static_cast<std::int16_t>((rnd() % 70) % 7 + 1);
}

// Reseeds the generator from the clock's seconds, as every deal does, with
// this start's value mixed in (con::start_mix: 0 leaves the clock's seed as
// it is), so that two devices started in the same second deal apart.
void reseed_from_clock() { srnd(static_cast<std::uint32_t>(time_now()) ^ start_mix()); }

// Puts the digit fields of the answer back to their start values.
void reset_digits(GameRecord& g) {
  g.card.ones_key = '0';
  g.card.tens_key = '0';
  g.card.hundreds_key = '0';
  g.card.ones_digit = 0;
  g.card.tens_digit = 0;
  g.card.hundreds_digit = 0;
}

// Puts the deck's next card's numbers on the card drawn; a rest card keeps
// the numbers drawn, drawn again while they would ask a weak fact of the game
// (the deck places those) or the fact of the card before.
void take_deck_numbers(GameRecord& g, const DeckTurn& deck) {
  const practice::DeckCard next = practice::next_card(deck.plan, deck.played);
  g.card.chosen = next.chosen;
  if (next.chosen != Chosen::rest) {
    g.card.first = static_cast<std::int16_t>(next.first);
    g.card.second = static_cast<std::int16_t>(next.second);
    return;
  }
  for (int again = 0; again < 20 && !practice::rest_fits(deck.plan, deck.played, g.card.first, g.card.second); ++again)
    draw_range_numbers(g);
}

}  // namespace

// Draws the two numbers of the problem for the range, then applies the lock.
void draw_card_numbers(GameRecord& g) {
  reseed_from_clock();
  draw_range_numbers(g);
  if (g.settings.lock_on == 1) g.card.first = g.settings.lock_value;
}

// Draws the two numbers of the range from the generator as it stands.
void draw_range_numbers(GameRecord& g) {
  switch (g.settings.range) {
    case 10:
      g.card.first = static_cast<std::int16_t>(rnd() % 10);
      g.card.second = static_cast<std::int16_t>(rnd() % 10);
      break;
    case 20:
      g.card.first = static_cast<std::int16_t>(rnd() % 10 + 10);
      g.card.second = static_cast<std::int16_t>(rnd() % 20);
      break;
    default:
      g.card.first = static_cast<std::int16_t>(rnd() % 90 + 10);
      g.card.second = static_cast<std::int16_t>(rnd() % 90 + 10);
      break;
  }
}

// The tutorial's card: a new colour on a card at a fixed place that appears at once.
void lay_tutorial_card(GameRecord& g) {
  reset_digits(g);
  choose_color(g);
  g.card.text_color = static_cast<std::int16_t>(kTutorText[g.card.color]);
  g.card.carry_color = static_cast<std::int16_t>(kCarryText[g.card.color]);
  textcolor(g.card.text_color);
  g.card.previous_color = g.card.color;
  g.card.left = 35;
  g.card.top = 2;
  g.card.right = 46;
  g.card.bottom = (g.settings.operation == Operation::divide && g.settings.range != 10) ? 10 : 9;
  window(g.card.left, g.card.top, g.card.right, g.card.bottom);
  textbackground(g.card.color);
  textcolor(g.card.text_color);
  clrscr();
}

// Deals one problem card, lets it grow onto the cloth and runs its answer
// entry; the deck, in a Weak Ones game, chooses its numbers.
void deal_card(GameRecord& g, const DeckTurn* deck) {
  reset_digits(g);
  g.card.height = 8;
  reseed_from_clock();
  std::int16_t* corners[4][2] = {{&g.card.left, &g.card.top},
                                 {&g.card.flight[0].left, &g.card.flight[0].top},
                                 {&g.card.flight[1].left, &g.card.flight[1].top},
                                 {&g.card.flight[2].left, &g.card.flight[2].top}};
  for (auto& corner : corners) {
    *corner[0] = static_cast<std::int16_t>(rnd() % (80 - g.card.width) + 1);
    *corner[1] = static_cast<std::int16_t>(rnd() % (23 - g.card.height) + 1);
  }
  g.card.right = static_cast<std::int16_t>(g.card.left + g.card.width);
  g.card.bottom = static_cast<std::int16_t>(g.card.top + g.card.height);
  g.card.flight[0].right = static_cast<std::int16_t>(g.card.flight[0].left + g.card.width);
  g.card.flight[0].bottom = static_cast<std::int16_t>(g.card.flight[0].top + g.card.height);
  g.card.flight[1].right = static_cast<std::int16_t>(g.card.flight[1].left + g.card.width);
  g.card.flight[1].bottom = static_cast<std::int16_t>(g.card.flight[1].top + g.card.height);
  choose_color(g);
  if (g.score.problems_left == g.settings.problem_count && g.card.color == 1 && g.settings.bonus_color == 1)
    g.card.color = 2;
  g.card.text_color = static_cast<std::int16_t>(kGameText[g.card.color]);
  g.card.carry_color = static_cast<std::int16_t>(kCarryText[g.card.color]);
  textcolor(g.card.text_color);
  g.card.previous_color = g.card.color;
  if (g.score.problems_left == g.settings.problem_count) draw_first_scoreboard(g);
  hide_cursor(g);
  grow_card(g);
  show_cursor(g);
  draw_card_numbers(g);
  g.card.chosen = Chosen::ordinary;
  if (deck != nullptr) take_deck_numbers(g, *deck);
  work_card(g);
}

// Hands the dealt card to the answer entry of g.settings.operation.
void work_card(GameRecord& g) {
  switch (g.settings.operation) {
    case Operation::add:
      g.card.typed_answer = read_addition_answer(g, g.card.first, g.card.second);
      break;
    case Operation::subtract:
      g.card.typed_answer = read_subtraction_answer(g, g.card.first, g.card.second);
      break;
    case Operation::multiply:  // worked by the tutorial only
    case Operation::divide:
    case Operation::none:
      break;
  }
  hide_cursor(g);
}
