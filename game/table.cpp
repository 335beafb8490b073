// The tablecloths and the dealing of one problem card onto them.
#include <cstdio>

#include "game/game.h"
#include "platform/conio.h"
#include "services/keys.h"
#include "services/pause.h"
#include "state/record.h"
#include "tutor/tutor.h"

using namespace con;
using namespace std::chrono_literals;

namespace {

constexpr unsigned char kLight = 0xB0;   // ░
constexpr unsigned char kMedium = 0xB1;  // ▒
constexpr unsigned char kDark = 0xB2;    // ▓

// Text colours of each card colour 1-7: digits in a game, digits in the
// tutorial, and carries, borrows and place-holders.
constexpr int kGameText[8] = {0, 15, 1, 4, 1, 0, 15, 4};
constexpr int kTutorText[8] = {0, 15, 5, 4, 1, 0, 14, 4};
constexpr int kCarryText[8] = {0, 4, 15, 1, 2, 1, 0, 1};

// The attribute byte of a foreground on a background.
int attr_of(int fg, int bg) { return ((bg & 0x07) << 4) | (fg & 0x0F); }

// Writes one cell of the full-screen window.
void put_cell(int col, int row, unsigned char ch, int attr) {
  gotoxy(col, row);
  textattr(attr);
  putch(ch);
}

// A fresh colour 1-6 of the form r mod 7, drawn again while it comes out 0.
int draw_nonzero_7() {
  int c = rnd() % 7;
  while (c == 0) c = rnd() % 7;
  return c;
}

// "Smooth Felt": every cell a medium shade in a new colour on black.
void felt() {
  g.backdrop_color = 0;
  g.backdrop_color = static_cast<std::int16_t>((rnd() % 70) % 7 + 1);
  const int attr = attr_of(g.backdrop_color, 0);
  for (int row = 1; row <= 24; ++row)
    for (int col = 1; col <= 80; ++col) put_cell(col, row, kMedium, attr);
}

// Background and pattern colour of "Draped" and "Corduroy", never the same.
int shade_attr() {
  int bg = rnd() % 7;
  const int fg = rnd() % 6 + 1;
  while (bg == fg) bg = rnd() % 6 + 1;
  return attr_of(fg, bg);
}

// "Draped": each row one shade, in the order light, medium, dark, medium.
void draped() {
  const int attr = shade_attr();
  constexpr unsigned char seq[4] = {kLight, kMedium, kDark, kMedium};
  for (int row = 1; row <= 24; ++row)
    for (int col = 1; col <= 80; ++col) put_cell(col, row, seq[(row - 1) % 4], attr);
}

// "Corduroy": every row the group light, medium, dark, medium twenty times.
void corduroy() {
  const int attr = shade_attr();
  constexpr unsigned char seq[4] = {kLight, kMedium, kDark, kMedium};
  for (int row = 1; row <= 24; ++row)
    for (int col = 1; col <= 80; ++col) put_cell(col, row, seq[(col - 1) % 4], attr);
}

// The two-colour zigzag of "Charleston" and "Light Knit", with `up` where the
// pattern has its first character and `down` where it has its second.
void zigzag(unsigned char up, unsigned char down, int a, int b) {
  const int attr_a = attr_of(a, 0);
  const int attr_b = attr_of(b, 0);
  for (int row = 1; row <= 24; ++row) {
    const bool odd = row % 2 == 1;
    // Columns 1-3.
    if (odd) {
      put_cell(1, row, up, attr_a);
      put_cell(2, row, down, attr_a);
      put_cell(3, row, down, attr_b);
    } else {
      put_cell(1, row, up, attr_b);
      put_cell(2, row, up, attr_a);
      put_cell(3, row, down, attr_a);
    }
    // Columns 4-79: nineteen groups of four.
    for (int n = 0; n < 19; ++n) {
      const int col = 4 + 4 * n;
      if (odd) {
        put_cell(col, row, up, attr_a);
        put_cell(col + 1, row, down, attr_a);
        put_cell(col + 2, row, down, attr_b);
        put_cell(col + 3, row, up, attr_b);
      } else {
        put_cell(col, row, down, attr_b);
        put_cell(col + 1, row, up, attr_b);
        put_cell(col + 2, row, up, attr_a);
        put_cell(col + 3, row, down, attr_a);
      }
    }
    put_cell(80, row, down, attr_b);
  }
}

// "Charleston": double-line corners in two colours on black.
void charleston() {
  const int a = draw_nonzero_7();
  int b = rnd() % 7 + 1;
  while (b == a) b = rnd() % 6 + 1;
  zigzag(0xC9, 0xBC, a, b);
}

// "Light Knit": the Charleston zigzag in backslashes and slashes.
void light_knit() {
  const int a = draw_nonzero_7();
  int b = rnd() % 6 + 1;
  while (b == a) b = rnd() % 6 + 1;
  zigzag(0x5C, 0x2F, a, b);
}

// "Wild Weaver": the same patchwork of runs on every row, in four colour pairs.
void wild_weaver() {
  int c[9] = {};
  for (int pair = 0; pair < 4; ++pair) {
    c[2 * pair + 1] = rnd() % 7;
    c[2 * pair + 2] = rnd() % 7;
    while (c[2 * pair + 2] == c[2 * pair + 1]) c[2 * pair + 2] = rnd() % 7;
  }
  static const unsigned char w1[] = {kLight, kMedium, kMedium, 0x91, kLight, kLight, 0x15, 0};
  static const unsigned char w2[] = {0xDD, 0xDD, 0};
  static const unsigned char w3[] = {kMedium, kMedium, kLight, kMedium, kLight, 0x0E, kDark, kDark, kMedium, 0};
  static const unsigned char w4[] = {kLight, 0x0E, kDark, kDark, kMedium, 0x91, kMedium, 0};
  // One run: first column, its characters, and its (background, foreground) pair.
  struct Run {
    int col;
    const unsigned char* chars;
    int bg, fg;
  };
  const Run runs[] = {
      {1, w1, c[1], c[2]},  {8, w2, c[3], c[4]},  {10, w3, c[5], c[6]}, {21, w1, c[7], c[8]}, {28, w2, c[1], c[2]},
      {30, w3, c[6], c[5]}, {41, w2, c[3], c[4]}, {43, w1, c[2], c[1]}, {50, w2, c[8], c[7]}, {52, w3, c[4], c[3]},
      {63, w1, c[2], c[1]}, {70, w2, c[5], c[6]}, {72, w4, c[7], c[8]},
  };
  for (int row = 1; row <= 24; ++row)
    for (const Run& run : runs)
      for (int i = 0; run.chars[i] != 0; ++i) put_cell(run.col + i, row, run.chars[i], attr_of(run.fg, run.bg));
}

// The first scoreboard of a game: problems to go, a cheer-up, the score.
void first_scoreboard() {
  textcolor(0);
  decimal_text(g.left_to_go_text, sizeof g.left_to_go_text, g.problems_left);
  window(1, 25, 23, 25);
  textbackground(g.card.color);
  clrscr();
  cprintf("     %s  Left to Go", g.left_to_go_text);
  window(25, 25, 48, 25);
  textbackground(g.card.color);
  clrscr();
  cprintf("   You Can DO It !!");
  decimal_text(g.score_text, sizeof g.score_text, g.score);
  window(50, 25, 80, 25);
  textbackground(g.card.color);
  clrscr();
  cprintf("   Score: %2s", g.score_text);
}

// One step of the card's growth: the rectangle becomes the window, cleared in the card colour.
void grow_step(int left, int top, int right, int bottom) {
  window(left, top, right, bottom);
  textbackground(g.card.color);
  clrscr();
  pause(80ms);
}

// Lets the card unroll onto the cloth in one of four directions.
void grow_card() {
  const int mode = rnd() % 100;
  if (mode < 25) {
    for (int k = 8; k >= 0; --k) grow_step(g.card.left, g.card.top, g.card.right, g.card.bottom - k);
  } else if (mode < 50) {
    for (int k = 8; k >= 0; --k) grow_step(g.card.left, g.card.top + k, g.card.right, g.card.bottom);
  } else if (mode < 75) {
    for (int k = 11; k >= 0; --k) grow_step(g.card.left, g.card.top, g.card.right - k, g.card.bottom);
  } else {
    for (int k = 11; k >= 0; --k) grow_step(g.card.left + k, g.card.top, g.card.right, g.card.bottom);
  }
}

// A new card colour, never the colour of the card before.
void choose_color() {
  while (g.card.color == g.card.previous_color) g.card.color = static_cast<std::int16_t>((rnd() % 70) % 7 + 1);
}

// Draws the two numbers of the problem for the range, then applies the lock.
void draw_numbers() {
  srnd(static_cast<std::uint32_t>(time_now()));
  switch (g.range) {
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
  if (g.lock_on == 1) g.card.first = g.lock_value;
}

// Puts the digit fields of the answer back to their start values.
void reset_digits() {
  g.card.ones_key = '0';
  g.card.tens_key = '0';
  g.card.hundreds_key = '0';
  g.card.ones_digit = 0;
  g.card.tens_digit = 0;
  g.card.hundreds_digit = 0;
}

// The tutorial's deal: a new colour on a card at a fixed place that appears at once.
void deal_tutorial_card() {
  reset_digits();
  choose_color();
  g.card.text_color = static_cast<std::int16_t>(kTutorText[g.card.color]);
  g.card.carry_color = static_cast<std::int16_t>(kCarryText[g.card.color]);
  textcolor(g.card.text_color);
  g.card.previous_color = g.card.color;
  g.card.left = 35;
  g.card.top = 2;
  g.card.right = 46;
  g.card.bottom = (g.operation == '/' && g.range != 10) ? 10 : 9;
  window(g.card.left, g.card.top, g.card.right, g.card.bottom);
  textbackground(g.card.color);
  textcolor(g.card.text_color);
  clrscr();
}

}  // namespace

// Draws the tablecloth of g.tablecloth over rows 1-24, leaving row 25 black.
void draw_tablecloth() {
  window(1, 1, 80, 25);
  textbackground(0);
  clrscr();
  switch (g.tablecloth) {
    case 0:
      felt();
      break;
    case 1:
      draped();
      break;
    case 2:
      corduroy();
      break;
    case 3:
      charleston();
      break;
    case 4:
      light_knit();
      break;
    case 5:
      wild_weaver();
      break;
    default:
      break;
  }
}

// Deals one problem card, lets it grow onto the cloth and runs its answer entry.
void deal_card() {
  if (g.demonstrating == 1) {
    deal_tutorial_card();
  } else {
    reset_digits();
    g.card.height = 8;
    srnd(static_cast<std::uint32_t>(time_now()));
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
    choose_color();
    if (g.problems_left == g.problem_count && g.card.color == 1 && g.bonus_color == 1) g.card.color = 2;
    g.card.text_color = static_cast<std::int16_t>(kGameText[g.card.color]);
    g.card.carry_color = static_cast<std::int16_t>(kCarryText[g.card.color]);
    textcolor(g.card.text_color);
    g.card.previous_color = g.card.color;
    if (g.problems_left == g.problem_count) first_scoreboard();
    hide_cursor();
    grow_card();
  }
  show_cursor();
  draw_numbers();
  work_card();
}

// Hands the dealt card to the demonstration (tutorial) or the answer entry of g.operation.
void work_card() {
  if (g.demonstrating == 1) {
    switch (g.operation) {
      case '+':
        demonstrate_addition(g.card.first, g.card.second);
        break;
      case '-':
        demonstrate_subtraction(g.card.first, g.card.second);
        break;
      case 'x':
        demonstrate_multiplication(g.card.first, g.card.second);
        break;
      case '/':
        demonstrate_division(g.card.first, g.card.second);
        break;
      default:
        break;
    }
  } else if (g.operation == '+') {
    g.card.typed_answer = read_addition_answer(g.card.first, g.card.second);
  } else if (g.operation == '-') {
    g.card.typed_answer = read_subtraction_answer(g.card.first, g.card.second);
  }
  hide_cursor();
}
