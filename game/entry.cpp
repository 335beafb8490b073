// The answer entry: the player types the answer into the card place by place,
// with carries and borrows in their own cells.
#include "console/conio.h"
#include "console/keys.h"
#include "game/game.h"
#include "game/record.h"
#include "records/practice_log.h"

using namespace con;

// Writes the upper number, the sign with the lower number and the rule on rows 2-4 of the card.
void problem_frame(int first, char sign, int second) {
  textcolor(g.tc);
  gotoxy(1, 2);
  cprintf("     %2d\r\n", first);
  if (sign == '+')
    cprintf("    +%2d\r\n", second);
  else
    cprintf("    -%2d\r\n", second);
  cprintf("    \xC4\xC4\xC4");
}

namespace {

// One cell of the card the entry asks for, in the card's own coordinates.
struct Place {
  int col, row;
  bool helper;       // a carry or borrow cell, shown in tcC and not kept
  char* keep;        // where the typed digit character goes (nullptr: not kept)
  bool blank_first;  // blanked before it is read
};

// Asks for the places in order; Backspace goes back to the place before (the
// first place reads itself again). Returns when the last place has been typed.
void run_places(const Place* places, int count) {
  practice_entry_started();
  int i = 0;
  while (i < count) {
    const Place& p = places[i];
    textcolor(p.helper ? g.tcC : g.tc);
    gotoxy(p.col, p.row);
    if (p.blank_first) {
      cprintf(" ");
      gotoxy(p.col, p.row);
    }
    const char key = getesce();
    practice_key_typed(key, p.helper);
    if (key == 8) {
      if (i > 0) --i;
      continue;
    }
    if (p.keep != nullptr) *p.keep = key;
    ++i;
  }
  textcolor(g.tc);
}

// Writes the two numbers, the sign and the rule on the card, and the bonus label on a bonus card.
void draw_problem(int first, char sign, int second) {
  problem_frame(first, sign, second);
  if (g.this_color == g.bonus_color) {
    gotoxy(2, 8);
    textcolor(g.tc + 128);
    cprintf("BONUS HERE");
    textcolor(g.tc);
  }
}

// Splits the two numbers into their ones and tens digits.
void split_digits(int first, int second) {
  g.rdf = static_cast<std::int16_t>(first % 10);
  g.ldf = static_cast<std::int16_t>(first / 10);
  g.rds = static_cast<std::int16_t>(second % 10);
  g.lds = static_cast<std::int16_t>(second / 10);
}

}  // namespace

// Reads one answer key: a digit, echoed at the cursor, or Backspace (8);
// Esc opens the escape prompt and, after Continue, blanks the cell and reads on.
char getesce() {
  for (;;) {
    const int key = getch();
    if (key == 0) {
      getch();  // an extended key: its scan code follows and is dropped too
      continue;
    }
    if (key >= '0' && key <= '9') {
      putch(key);
      return static_cast<char>(key);
    }
    if (key == 8) return 8;
    if (key == 27) {
      escape_prompt_over_screen();
      const int x = wherex();
      const int y = wherey();
      putch(' ');
      gotoxy(x, y);
    }
  }
}

// The addition entry on the current card; returns the typed answer.
std::int16_t a(std::int16_t first, std::int16_t second) {
  split_digits(first, second);
  c_n();
  g.total = static_cast<std::int16_t>(first + second);
  draw_problem(first, '+', second);
  Place places[4];
  int count = 0;
  if (g.size == 10) {
    // Small sums are written left to right: tens first.
    if (g.total > 9) places[count++] = {6, 5, false, &g.tens, true};
    places[count++] = {7, 5, false, &g.ones, false};
  } else {
    places[count++] = {7, 5, false, &g.ones, false};
    if (first > 9 && g.rdf + g.rds >= 10) places[count++] = {6, 1, true, nullptr, false};
    if (g.total > 9) places[count++] = {6, 5, false, &g.tens, false};
    if (g.total > 99) places[count++] = {5, 5, false, &g.hundreds, false};
  }
  run_places(places, count);
  s_d_con();
  c_o();
  return g.ans_num;
}

// The subtraction entry on the current card (larger number on top); returns the typed answer.
std::int16_t s(std::int16_t first, std::int16_t second) {
  c_n();
  if (g.lock_flag == 1) second = static_cast<std::int16_t>(rnd() % (first + 1));
  if (first < second) {
    const std::int16_t t = first;
    first = second;
    second = t;
  }
  split_digits(first, second);
  g.total = static_cast<std::int16_t>(first - second);
  draw_problem(first, '-', second);
  Place places[5];
  int count = 0;
  if (second > 9 && g.rdf < g.rds) {
    places[count++] = {5, 1, true, nullptr, false};
    places[count++] = {8, 1, true, nullptr, false};
    places[count++] = {9, 1, true, nullptr, false};
  }
  places[count++] = {7, 5, false, &g.ones, false};
  if (g.total > 9) places[count++] = {6, 5, false, &g.tens, false};
  run_places(places, count);
  s_d_con();
  c_o();
  return g.ans_num;
}

// Turns the typed digit characters into g.ans_num, as many places as the right answer has.
void s_d_con() {
  g.digit1 = static_cast<std::int16_t>(g.ones - '0');
  g.ans_num = g.digit1;
  if (g.total > 9) {
    g.digit10 = static_cast<std::int16_t>(g.tens - '0');
    g.ans_num = static_cast<std::int16_t>(g.ans_num + 10 * g.digit10);
  }
  if (g.total > 99) {
    g.digit100 = static_cast<std::int16_t>(g.hundreds - '0');
    g.ans_num = static_cast<std::int16_t>(g.ans_num + 100 * g.digit100);
  }
}
