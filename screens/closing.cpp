// SPDX-License-Identifier: GPL-3.0-or-later
// The closing screen: five panels grow one after another on a shaded blue
// background, with how the program is shared, where to learn more, a thank-you
// with the edition's name, and a pointer to the tutorial.
#include <cstring>

#include "platform/colors.h"
#include "platform/conio.h"
#include "screens/screens.h"
#include "services/draw.h"
#include "services/keys.h"
#include "services/pause.h"

using namespace con;
using namespace std::chrono_literals;

namespace {

// Grows a panel over rows top..bottom, from columns left..right outwards by
// one column a side per step, clearing it in the current colours each step.
void grow_panel(GameRecord& g, int left, int right, int top, int bottom, int steps) {
  for (int k = 0; k < steps; ++k) {
    window(left - k, top, right + k, bottom);
    clrscr();
    pause_answering_keys(g, 20ms);
  }
}

// The texts of the five panels, at their places in each panel.
constexpr PlacedText kSharing[] = {
    {4, 2, "SHIRE WISE (TM) is free.  Try it, enjoy it,"},
    {4, 3, "and pass copies on to your friends,"},
    {2, 4, "co-workers, teachers, neighbours and clubs;"},
    {4, 5, "put it in libraries and on download sites."},
};
constexpr PlacedText kNoFee[] = {
    {2, 2, "No fee is asked for SHIRE WISE (TM): it is made for children."},
    {2, 3, "Your ideas and fixes (see README.md) shape the next edition."},
    {2, 4, "Please copy it and share it:"},
};
constexpr PlacedText kPassItOn[] = {
    {40, 4, "Pass it on today!"},
};
constexpr PlacedText kDetails[] = {
    {2, 2, "For full details, read the file README.md."},
    {2, 4, "Questions, ideas and fixes:"},
    {2, 5, "see README.md, which tells"},
    {2, 6, "where to write and how to"},
    {2, 7, "take part."},
    {2, 8, "SHIRE WISE (TM) is free of charge.  If anyone asked you"},
    {2, 9, "for money for it, that money did not reach its makers:"},
    {2, 10, "its makers give every copy away."},
};
constexpr PlacedText kThanks[] = {
    {4, 2, " Thanks for Trying:"},
    {4, 3, "   'Bright Stars'"},
};
constexpr PlacedText kTutorialHint[] = {
    {3, 2, "This edition is"}, {3, 3, "free to share."},  {3, 4, "For more math"},   {3, 5, "challenges, try"},
    {3, 6, "multiplying and"}, {3, 7, "dividing in the"}, {3, 8, "SHIRE WISE (TM)"}, {3, 9, "   Tutorial!"},
};

}  // namespace

// Draws the background: blue, rows 2-23 of light grey shade 177.
void draw_closing_background(GameRecord& g) {
  clear_window(1, 1, 80, 25, kBlack);
  hide_cursor(g);
  window(1, 1, 80, 25);
  textbackground(kBlue);
  textcolor(kLightGray);
  clrscr();
  fill_rows(kMediumShade, 2, 23);
}

// Shows the closing screen and waits for any key (Esc included, not echoed).
void show_closing(GameRecord& g) {
  draw_closing_background(g);

  textbackground(kGreen);
  textcolor(kBlack);
  grow_panel(g, 27, 27, 2, 8, 26);
  write_texts(kSharing);

  textbackground(kRed);
  textcolor(kBlack);
  grow_panel(g, 40, 40, 8, 14, 33);
  write_texts(kNoFee);
  textcolor(kBlink);
  write_texts(kPassItOn);

  textbackground(kMagenta);
  textcolor(kBlack);
  grow_panel(g, 51, 51, 13, 23, 29);
  write_texts(kDetails);

  textbackground(kCyan);
  textcolor(kBlack);
  grow_panel(g, 67, 67, 3, 6, 13);
  write_texts(kThanks);

  textbackground(kCyan);
  textcolor(kBlink);
  grow_panel(g, 11, 12, 14, 23, 10);
  write_texts(kTutorialHint);

  getch();
}
