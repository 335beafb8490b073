// SPDX-License-Identifier: GPL-3.0-or-later
// The scoreboard on row 25: the first board of a game, the board after each
// card with the bonus settled, and the final score.
#include <cstdio>
#include <cstring>

#include "game/game.h"
#include "platform/colors.h"
#include "platform/conio.h"
#include "records/records.h"
#include "services/draw.h"
#include "services/keys.h"
#include "services/pause.h"
#include "state/record.h"

using namespace con;
using namespace std::chrono_literals;

namespace {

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

}  // namespace

// The first scoreboard of a game: problems to go, a cheer-up, the score.
void draw_first_scoreboard(GameRecord& g) {
  textcolor(kBlack);
  char left_to_go_text[5];
  decimal_text(left_to_go_text, sizeof left_to_go_text, g.score.problems_left);
  clear_window(1, 25, 23, 25, g.card.color);
  cprintf("     %s  Left to Go", left_to_go_text);
  clear_window(25, 25, 48, 25, g.card.color);
  cprintf("   You Can DO It !!");
  char score_text[10];
  decimal_text(score_text, sizeof score_text, g.score.points);
  clear_window(50, 25, 80, 25, g.card.color);
  cprintf("   Score: %2s", score_text);
}

// Writes the decimal text of value into out (size bytes, always terminated).
void decimal_text(char* out, int size, int value) {
  char digits[12];
  std::snprintf(digits, sizeof digits, "%d", value);
  int i = 0;
  for (; i < size - 1 && digits[i] != 0; ++i) out[i] = digits[i];
  out[i] = 0;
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
