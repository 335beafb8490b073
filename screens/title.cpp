// SPDX-License-Identifier: GPL-3.0-or-later
// The title sequence: the notice screen, the growing boxes, two rising streaks
// of light with rising tones, and the SHIRE WISE banner changing colour.
#include <cstring>

#include "platform/colors.h"
#include "platform/conio.h"
#include "platform/cp437.h"
#include "screens/screens.h"
#include "services/draw.h"
#include "services/font.h"
#include "services/keys.h"
#include "services/pause.h"
#include "state/nav.h"
#include "state/record.h"

using namespace con;
using namespace std::chrono_literals;

namespace {

// One banner letter and its box.
struct BannerLetter {
  char ltr;
  int l, t, r, b;
};

constexpr BannerLetter kBanner[9] = {
    {'s', 12, 3, 18, 15},  {'h', 21, 3, 27, 15},  {'i', 30, 3, 36, 15},  {'r', 38, 3, 44, 15},  {'e', 47, 3, 53, 15},
    {'w', 27, 13, 37, 25}, {'i', 40, 13, 46, 25}, {'s', 49, 13, 56, 25}, {'e', 59, 13, 65, 25},
};

// The five banner colours of every pass: light magenta, light cyan, light blue, light green, yellow.
constexpr int kBannerColors[5] = {13, 11, 9, 10, 14};

// Grows the green box and the red box from their centre columns, one column each side a step.
void grow_boxes(GameRecord& g) {
  for (int c = 0; c <= 27; ++c) {
    clear_window(36 - c, 5, 36 + c, 10, kGreen);
    clear_window(44 - c, 14, 44 + c, 19, kRed);
    pause(g, 40ms);
  }
}

// Runs one streak up and to the right from (5, bottom_row), each step restoring what it covered.
void streak(GameRecord& g, int bottom_row) {
  for (int k = 0; k <= 6; ++k) {
    const int col = 5 + 10 * k;
    const int row = bottom_row - k;
    char under_streak[8 * 2];
    gettext(col, row, col + 7, row, under_streak);
    gotoxy(col, row);
    textcolor(kRed);
    textbackground(kGreen);
    cprintf("▄▄▄▀▀▀▀"_cp);
    play_tone(g, static_cast<unsigned>(500 * k));
    pause(g, 50ms);
    puttext(col, row, col + 7, row, under_streak);
  }
}

// Draws the nine banner letters in one colour, blue behind the strokes.
void banner(int color) {
  for (const BannerLetter& letter : kBanner) draw_letter(letter.ltr, letter.l, letter.t, letter.r, letter.b, 1, color);
}

// The yellow-on-blue box with the edition's name.
void edition_box() {
  window(60, 4, 76, 8);
  textbackground(kBlue);
  textcolor(kYellow);
  clrscr();
  gotoxy(2, 2);
  cprintf("\"...Bright");
  gotoxy(2, 4);
  cprintf("    Stars... !\"");
}

// The tones of a colour step: a high tone at the start of the first three
// passes, stopped at their fourth step; a low tone from pass 4 to step 4 of pass 6.
void banner_tones(GameRecord& g, int pass, int step) {
  if (pass <= 3 && step == 1) play_tone(g, 3000);
  if (pass <= 3 && step == 4) stop_tone(g);
  if (pass == 4 && step == 1) play_tone(g, 500);
  if (pass == 6 && step == 4) stop_tone(g);
}

// The two credit lines on row 24: the maker's line after pass 4, the dedication after pass 5.
void credits(int pass, int step) {
  if (step != 5) return;
  if (pass == 4) {
    window(2, 24, 79, 24);
    textbackground(kBlue);
    textcolor(kYellow);
    clrscr();
    gotoxy(6, 1);
    cprintf("Made by the SHIRE WISE makers");
  } else if (pass == 5) {
    window(2, 24, 79, 24);
    textbackground(kBlue);
    textcolor(kYellow);
    gotoxy(43, 1);
    cprintf("For our children, and for you!");
  }
}

// The texts of the notice screen's two boxes, in their two colours each.
constexpr PlacedText kNoticeAbout[] = {
    {1, 3, "Edition \"Bright Stars\""},
    {1, 4, "Arithmetic practice for children,"},
    {1, 5, "free for every family and school."},
};
constexpr PlacedText kNoticeFree[] = {
    {1, 6, "Free to use, copy, change, share"},
    {1, 7, "(GNU GPL v3+), with no warranty."},
    {1, 8, "See README.md for the details."},
};
constexpr PlacedText kNoticeTry[] = {
    {1, 2, "Try SHIRE WISE (TM) with your children,"},
    {1, 3, "then copy it and share it freely!"},
};
constexpr PlacedText kNoticeShare[] = {
    {1, 4, "Give copies to friends, neighbours,"},
    {1, 5, "teachers, schools and libraries."},
    {1, 6, "Please pass it on whole, with its source"},
};

}  // namespace

// Paints the title background: plain rows 1 and 23-25 in background, rows
// 2-22 of shade 177 in shade_color on it.
void draw_title_background(int background, int shade_color) {
  window(1, 1, 80, 25);
  textbackground(background);
  textcolor(shade_color);
  clrscr();
  fill_rows(kMediumShade, 2, 22);
}

// Draws the notice screen and waits for one key (echoed; Esc is an ordinary key here).
void show_notice() {
  draw_title_background(5, 7);
  clear_window(4, 6, 38, 15, kBlack);
  clear_window(6, 5, 40, 14, kLightGray);
  textcolor(kBlack);
  gotoxy(1, 2);
  cprintf("SHIRE WISE (TM)  version " SHIREWISE_VERSION);
  write_texts(kNoticeAbout);
  textcolor(kRed);
  write_texts(kNoticeFree);

  clear_window(36, 12, 76, 19, kBlack);
  clear_window(38, 11, 78, 18, kCyan);
  textcolor(kBlack);
  write_texts(kNoticeTry);
  textcolor(kRed);
  write_texts(kNoticeShare);
  gotoxy(1, 7);
  cprintf("and its README.md.  Hit a key: ");
  getche();
}

// Plays the whole title sequence once and goes on to the main menu.
void play_title(GameRecord& g) {
  show_notice();
  draw_title_background(5, 7);
  grow_boxes(g);
  window(1, 1, 80, 25);
  // The tone is not stopped between the streaks: the silent first step of the
  // second streak (0 Hz changes nothing) carries on the first streak's last tone.
  streak(g, 12);
  streak(g, 19);
  nosound();
  pause(g, 350ms);
  for (int pass = 1; pass <= 6; ++pass) {
    for (int step = 1; step <= 5; ++step) {
      banner(kBannerColors[step - 1]);
      window(1, 1, 80, 25);
      gotoxy(67, 21);
      textcolor(kLightGray);
      textbackground(kMagenta);
      cprintf("(TM)");
      pause(g, 60ms);
      if (pass == 1 && step == 1) edition_box();
      banner_tones(g, pass, step);
      credits(pass, step);
    }
  }
  pause_answering_keys(g, 1ms);
  getch();
  go(Screen::main_menu);
}
