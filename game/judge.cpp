// Judging the answer, the bonus, the scoreboard row and the final score.
#include <cstdio>
#include <cstring>

#include "console/conio.h"
#include "console/draw.h"
#include "console/keys.h"
#include "console/pause.h"
#include "game/game.h"
#include "game/record.h"
#include "records/practice_log.h"
#include "records/records.h"

using namespace con;

const char cheers[10][13] = {"WAY TO GO!", "AW RIGHT !", "   OK !!  ", "EXCELLENT!", "YAAAAAY !!",
                             "  YEP !!  ", "PERFECT-O!", "  COOL !  ", "AWESOME ! ", "  GREAT ! "};

namespace {

// A random pause of 50 to 545 ms between the steps of a right answer.
void random_pause() { j_w(static_cast<std::uint32_t>((rnd() % 100) * 5000 + 50000)); }

// Copies one card place onto another.
void copy_place(int left, int top, int right, int bottom, int to_left, int to_top) {
  movetext(left, top, right, bottom, to_left, to_top);
}

// Makes one scoreboard panel of row 25 the window, cleared in the card colour with black text.
void panel(int left, int right) {
  window(left, 25, right, 25);
  textbackground(g.this_color);
  textcolor(0);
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
void right_answer() {
  textcolor(g.tc);
  gotoxy(2, 7);
  cprintf("%s", cheers[(rnd() % 90) % 10]);
  ++g.right;
  speaker_sound(440);
  j_w(50000);
  speaker_sound(660);
  j_w(70000);
  speaker_sound(440);
  j_w(50000);
  speaker_sound(660);
  j_w(105000);
  speaker_quiet();
  random_pause();
  copy_place(g.l1, g.t1, g.r1, g.b1, g.l2, g.t2);
  speaker_sound(static_cast<unsigned>(rnd() % 1000 + 200));
  random_pause();
  copy_place(g.l2, g.t2, g.r2, g.b2, g.l3, g.t3);
  speaker_sound(static_cast<unsigned>(rnd() % 1000 + 200));
  random_pause();
  copy_place(g.l3, g.t3, g.r3, g.b3, g.l4, g.t4);
  speaker_sound(static_cast<unsigned>(rnd() % 1000 + 200));
  random_pause();
  speaker_quiet();
  clrscr();
  copy_place(g.l1, g.t1, g.r1, g.b1, g.l2, g.t2);
  copy_place(g.l2, g.t2, g.r2, g.b2, g.l3, g.t3);
  copy_place(g.l3, g.t3, g.r3, g.b3, g.l4, g.t4);
  g.score = static_cast<std::int16_t>(g.score + 5);
  if (g.this_color == g.bonus_color) {
    g.score = static_cast<std::int16_t>(g.score + g.bonus_value);
    g.bonus_total = static_cast<std::int16_t>(g.bonus_total + g.bonus_value);
  }
}

// Sounds the low tones, shows the right result and waits for a key.
void wrong_answer(int total) {
  gotoxy(1, 8);
  speaker_sound(200);
  j_w(200000);
  speaker_sound(140);
  j_w(300000);
  speaker_quiet();
  cprintf(" It's  %4d \r", total);
  cprintf(" Hit  Enter");
  ++g.wrong;
  g.score = static_cast<std::int16_t>(g.score - 5);
  if (g.this_color == g.bonus_color) {
    g.score = static_cast<std::int16_t>(g.score - g.bonus_value);
    g.bonus_total = static_cast<std::int16_t>(g.bonus_total - g.bonus_value);
  }
  getesc();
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
std::int16_t ch_b(std::int16_t ans_num, std::int16_t total) {
  practice_card_judged();
  c_o();
  if (ans_num == total)
    right_answer();
  else
    wrong_answer(total);
  c_n();
  return g.score;
}

// Redraws the scoreboard row after a card and settles the bonus of a bonus card.
void sb_ud() {
  decimal_text(g.tried_str, sizeof g.tried_str, g.problems);
  panel(1, 23);
  cprintf("     %2s  Left to Go", g.tried_str);
  decimal_text(g.right_str, sizeof g.right_str, g.right);
  panel(25, 48);
  cprintf("  Right: %2s  Wrong: %2d", g.right_str, g.wrong);
  decimal_text(g.score_str, sizeof g.score_str, g.score);
  panel(50, 80);
  cprintf("   Score: %2s", g.score_str);
  if (g.this_color == g.bonus_color) {
    gotoxy(16, 1);
    textcolor(128);
    if (g.ans_num == g.total) {
      cprintf("BONUS! of %d", g.bonus_value);
      speaker_sound(440);
    } else {
      cprintf("OW! Lost %d", g.bonus_value);
      speaker_sound(140);
    }
    j_w(200000);
    speaker_quiet();
    g.bonus_value = static_cast<std::int16_t>(g.bonus_value + 3);
  }
}

// Cycles the final score through the card colours until a key, then runs the hall of fame.
void f_sb() {
  c_o();
  char text[40];
  while (!kbhit()) {
    panel(1, 23);
    std::snprintf(text, sizeof text, " Your Final Score: %d", g.score);
    panel_text(text);
    panel(25, 48);
    cprintf("  Right: %2d  Wrong: %2d", g.right, g.wrong);
    panel(50, 80);
    std::snprintf(text, sizeof text, "  including %d BONUS Points", g.bonus_total);
    panel_text(text);
    j_w(150000);
    g.this_color = static_cast<std::int16_t>(g.this_color <= 1 ? 7 : g.this_color - 1);
  }
  getesc();
  h_r(g.score);
  window(1, 1, 80, 25);
  textbackground(0);
  clrscr();
}
