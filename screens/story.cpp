// SPDX-License-Identifier: GPL-3.0-or-later
// The story screen: four pages on why SHIRE WISE was made, laid out on the
// tablecloth; each read page is covered with a faded shade patch.
#include "game/game.h"
#include "platform/colors.h"
#include "platform/conio.h"
#include "screens/screens.h"
#include "services/draw.h"
#include "services/keys.h"
#include "state/nav.h"

using namespace con;

namespace {

const char* const kPage1[] = {
    "I am a parent of four children, from",
    "kindergarten to fifth grade.  I wanted",
    "a way for children of all these ages",
    "to practise arithmetic at home, on",
    "their own and at their own pace, with",
    "a program that guides and teaches by",
    "itself, so that they can raise their",
    "own level of difficulty without a",
    "parent beside them.",
    "Of the many shareware and retail",
    "programs we tried, none was a perfect",
    "fit.",
};

const char* const kPage2[] = {
    "I also wished for good, skill-building",
    "practice that avoids stereotyped",
    "characters and situations, which so",
    "often stress some kind of combat role.",
};

const char* const kPage3[] = {
    "The children wanted variety, colour,", "sound and a score to show off.",
    "Some found arcade-style chasing,",     "shooting and dodging of obstacles",
    "distracting.  Our youngest lost the",  "credit for a hard set of problems by",
    "failing to jump an arcade obstacle.",  "Our oldest found time limits",
    "frustrating on harder problems.",      "The children wanted their scores to",
    "come from their arithmetic.",
};

const char* const kPage4[] = {"So, SHIRE WISE (TM) was", "born to satisfy all of us."};

// Draws a page box of colour bg on its black shadow and writes its lines in
// yellow from (2, 2).
template <int N>
void page(int l, int t, int r, int b, int bg, const char* const (&lines)[N]) {
  clear_window(l - 2, t + 1, r - 2, b + 1, kBlack);
  window(l, t, r, b);
  textbackground(bg);
  textcolor(kYellow);
  clrscr();
  for (int i = 0; i < N; ++i) {
    gotoxy(2, 2 + i);
    cprintf("%s", lines[i]);
  }
}

// Shows a "Hit Enter" box in the page's colours and waits for a key (Esc opens the escape prompt).
void hit_enter(GameRecord& g, int l, int t, int bg) {
  window(l, t, l + 10, t + 2);
  textbackground(bg);
  textcolor(kYellow);
  clrscr();
  gotoxy(2, 2);
  cprintf("Hit Enter");
  read_key(g);
}

// Covers a rectangle with shade 176 in colour fg on black.
void cover(int l, int t, int r, int b, int fg) { cover_rect(l, t, r, b, kLightShade, fg); }

}  // namespace

// Shows the four story pages one after another, then the main menu.
void show_story(GameRecord& g) {
  draw_tablecloth(g);
  movetext(1, 20, 80, 23, 1, 22);

  page(6, 4, 45, 17, 1, kPage1);
  hit_enter(g, 53, 11, 1);
  cover(4, 4, 45, 18, 1);

  page(34, 7, 77, 12, 2, kPage2);
  hit_enter(g, 55, 18, 2);
  cover(32, 7, 77, 13, 2);

  page(28, 10, 69, 23, 6, kPage3);
  hit_enter(g, 10, 7, 6);
  cover(26, 10, 69, 24, 6);
  movetext(70, 23, 71, 23, 70, 24);
  cover(10, 7, 20, 9, 1);

  page(31, 17, 58, 20, 4, kPage4);
  hit_enter(g, 53, 11, 4);

  go(Screen::main_menu);
}
