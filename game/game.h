// SPDX-License-Identifier: GPL-3.0-or-later
// The practice game: game loop, tablecloth and dealing, answer entry, judging,
// bonus and scoreboard.
#pragma once

#include <cstdint>
#include <vector>

#include "practice/deck.h"
#include "state/record.h"

// The game loop: set-up panel, cloth, one card per problem, final score,
// end-of-game screen; for ever. Run by the dispatcher (go(Screen::game)).
void play_games(GameRecord& g);

// Draws the tablecloth of g.settings.tablecloth over rows 1-24; row 25 stays black.
void draw_tablecloth(GameRecord& g);
// The Weak Ones deck's part in a deal: the game's plan and its cards judged so far.
struct DeckTurn {
  const practice::DeckPlan& plan;
  const std::vector<practice::PlayedCard>& played;
};
// Deals one problem card of a game onto the cloth and runs its answer entry;
// with `deck`, the numbers are the deck's next card's (the game's random
// draws, place, colour and growth, are those of every game).
void deal_card(GameRecord& g, const DeckTurn* deck = nullptr);
// Hands the dealt card to the answer entry of g.settings.operation.
void work_card(GameRecord& g);
// Lays the tutorial's card: a new colour, at its fixed place, shown at once.
void lay_tutorial_card(GameRecord& g);
// Draws the two numbers of the problem for the range, then applies the lock.
void draw_card_numbers(GameRecord& g);
// Draws the two numbers of the range from the generator as it stands.
void draw_range_numbers(GameRecord& g);

// Addition entry on the current card; returns the typed answer.
std::int16_t read_addition_answer(GameRecord& g, std::int16_t first, std::int16_t second);
// Subtraction entry on the current card; returns the typed answer.
std::int16_t read_subtraction_answer(GameRecord& g, std::int16_t first, std::int16_t second);
// Reads one answer key: a digit (echoed) or Backspace (8); Esc opens the escape prompt.
char read_answer_key(GameRecord& g);
// Writes the upper number, the sign with the lower number and the rule on
// rows 2-4 of the card, in the card's text colour (shared with the tutorial).
void write_problem(GameRecord& g, int first, Operation op, int second);
// Splits the card's two numbers into their ones and tens digits (g.card.first_ones ...).
void split_card_numbers(GameRecord& g, int first, int second);
// Turns the typed digit characters into g.card.typed_answer.
void combine_answer_digits(GameRecord& g);

// Judges the card on the table; returns the new score.
std::int16_t judge_answer(GameRecord& g, std::int16_t typed_answer, std::int16_t answer);
// Draws the scoreboard of a game's first card: problems to go, a cheer-up, the score.
void draw_first_scoreboard(GameRecord& g);
// Redraws the scoreboard row after a card and settles the bonus.
void update_scoreboard(GameRecord& g);
// Shows the final score until a key, then the hall of fame; clears the screen.
void show_final_score(GameRecord& g);

// Writes the decimal text of value into out (size bytes, always terminated).
void decimal_text(char* out, int size, int value);
