// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of a child's way through the program, each waiting for its screen,
// checking what it shows and typing what a child would. Every step fails the
// test (fatally) when its screen does not come; call them inside
// ASSERT_NO_FATAL_FAILURE.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/session.h"

namespace e2e {

// The notice screen: checked, then a key.
void pass_notice(Session& s);
// Waits for the title to finish, checks its last picture, then a key.
void pass_title(Session& s, std::string_view key = "k");
// The main menu: checked; "No, Let's Go", then " Start  Game ".
void start_game_from_main_menu(Session& s);
// The main menu's two menus: "No, Let's Go", then entry `where_index` of
// "Where to?" (0 " Start  Game ", 2 "Review Scores", 4 "Why Write It?").
void choose_in_main_menu(Session& s, int where_index);
// From a fresh start to the set-up panel: the notice, the title and the main menu.
void open_game(Session& s);

// The choices of the set-up panel, as menu indexes (0 = the first entry).
struct SetupChoice {
  int operation = 0;   // "Add       +"
  int range = 2;       // "10--99"
  int problems = 0;    // " 5 Problems"
  int bonus = 2;       // "Cyan   "
  int tablecloth = 3;  // " Charleston"
  // The lock question offers "Weak Ones" (the practice log beside the
  // program has cards enough) and it is chosen; otherwise it has its two
  // entries and "No, Thanks" is chosen.
  bool weak_ones = false;
};
// Runs the set-up panel: each menu checked and chosen, "No, Thanks" (or
// "Weak Ones") for the lock, then one more key.
void run_setup_panel(Session& s, const SetupChoice& c);

// A card dealt onto the table, as read from the screen.
struct Card {
  int l = 0, t = 0;  // top-left corner in screen coordinates
  int first = 0, second = 0;
  int colour = 0;  // DOS colour 1-7
  int total() const { return first + second; }
};

// Waits until a card of an addition game waits for its answer, the cursor
// on its ones place, and reads it from the screen.
void find_card(Session& s, Card& card);

// How a card is answered.
enum class Answer {
  right,      // every place typed right
  wrong,      // the ones digit typed wrong
  corrected,  // a wrong ones digit, Backspace at the next place, then right
  escaped,    // Esc at the ones place, " Continue " in the prompt, then right
};

// What the scoreboard and the judging count, as the game goes.
struct Tally {
  int left = 0, right = 0, wrong = 0, score = 0, bonus_points = 3, bonus_total = 0;
};

// Types the answer of an addition card place by place in the order the cursor
// asks for them, checks the judging and the scoreboard row after it, and
// updates the tally. `bonus_colour` is the chosen bonus card colour 1-7.
// With `ones_typed` (a right answer only) the ones digit has been typed already
// and the entry asks for the next place.
void answer_card(Session& s, const Card& card, Answer how, int bonus_colour, Tally& tally, bool ones_typed = false);

// The final score board: checked against the tally, then a key.
void pass_final_score(Session& s, const Tally& tally);

// The honor roll of a game ranked into `place` (0-based) of an addition
// table in the range 10-99: checked, the name typed, Enter, then a key after
// the FAME letters.
void run_honor_roll(Session& s, const Tally& tally, int place, const std::string& name);
// Waits for the honor roll to ask for the name (the table drawn, the cursor on the name field).
void reach_name_entry(Session& s, int place);

// The end-of-game screen: checked, then the entry `choice` (0 " More, more! ",
// 3 " Whew! Quit! ") of its menu.
void choose_on_end_of_game(Session& s, int choice);
// The closing screen: waits for its panels, checks them, then a key.
void pass_closing(Session& s);

// A whole game of five addition problems in the range 10-99 from the set-up
// panel to the final score's key, answered right, wrong, corrected, right
// after Esc and " Continue ", right; `tally` is what it ended with.
void play_five_card_game(Session& s, const SetupChoice& c, Tally& tally);

// Waits for the main menu's first question, drawn whole.
void reach_main_menu(Session& s);

// The cheers the program greets right answers and choices with.
bool is_cheer(const std::string& text);

}  // namespace e2e
