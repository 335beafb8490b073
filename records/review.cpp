// SPDX-License-Identifier: GPL-3.0-or-later
// The score review of the three addition tables, and the delete menu that
// resets one table or all three of a family.
#include "platform/colors.h"
#include "platform/conio.h"
#include "records/records.h"
#include "services/draw.h"
#include "services/keys.h"
#include "services/menu.h"
#include "setup/setup.h"
#include "state/nav.h"
#include "state/record.h"

using namespace con;

namespace {

// The motto's last two lines, under "'The SUM".
constexpr PlacedText kMottoEnd[] = {{5, 3, "of all our"}, {7, 4, "Efforts !!'"}};

}  // namespace

// Shows the three addition tables, offers the delete menu on 'd' or 'D', and
// goes back to the main menu.
void review_scores(GameRecord& g) {
  const int backdrop = draw_panel_background(PanelBackdrop::review);
  window(1, 1, 80, 25);
  textbackground(backdrop);
  textcolor(backdrop == 1 ? 7 : 0);
  gotoxy(15, 25);
  cprintf("Hit 'D' for menu to start fresh records, else hit Enter");

  g.settings.operation = Operation::add;
  g.settings.range = 10;
  load_hall_of_fame(g);
  draw_fame_table(g, 3, 13, 32, 13, 0, FameForm::review);
  g.settings.range = 20;
  load_hall_of_fame(g);
  draw_fame_table(g, 49, 13, 78, 13, 1, FameForm::review);
  g.settings.range = 100;
  load_hall_of_fame(g);
  draw_fame_table(g, 26, 1, 55, 1, 2, FameForm::review);

  window(4, 4, 21, 8);
  textbackground(kLightGray);
  textcolor(kBlue);
  clrscr();
  gotoxy(2, 2);
  cprintf("'The ");
  textcolor(kRed);
  cprintf("SUM");
  textcolor(kBlue);
  write_texts(kMottoEnd);

  const char key = read_key(g);
  if (key == 'd' || key == 'D') run_reset_menu(g, FameFamily::addition);

  clear_window(1, 1, 80, 25, kBlack);
  go(Screen::main_menu);
}

// Runs the delete menu of one family with its confirmation, and resets the
// chosen table or all three.
int run_reset_menu(GameRecord& g, FameFamily which) {
  const char(*const menus[])[5][15] = {&reset_addition_menu_entries, &reset_subtraction_menu_entries,
                                       &reset_multiplication_menu_entries, &reset_division_menu_entries};
  const char(*const files[])[15] = {addition_fame_files, subtraction_fame_files, multiplication_fame_files,
                                    division_fame_files};
  const int family = static_cast<int>(which);
  const char(&entries)[5][15] = *menus[family];

  char saved[15 * 9 * 2];
  gettext(60, 4, 74, 12, saved);

  int choice = 0;
  for (;;) {
    clear_window(61, 5, 72, 12, kBlack);

    textbackground(kLightGray);
    textcolor(kBlink + kBlue);
    window(63, 4, 74, 4);
    clrscr();
    gotoxy(3, 1);
    cprintf("DELETE ?");

    window(63, 5, 74, 11);
    textbackground(kLightGray);
    textcolor(kBlue);
    clrscr();
    choice = run_menu_table(entries, 2, 7, 1);
    puttext(60, 4, 74, 12, saved);
    if (choice == 0) return 0;

    clear_window(63, 6, 72, 11, kRed);

    window(65, 5, 74, 5);
    textbackground(kLightGray);
    textcolor(kBlink + kRed);
    clrscr();
    gotoxy(3, 1);
    cprintf("Sure ?");

    draw_box(65, 6, 74, 10, 7, 4);
    if (run_menu_table(reset_confirm_menu_entries, 2, 7, 4) == 1) break;
  }

  const int first = choice == 4 ? 0 : choice - 1;
  const int last = choice == 4 ? 2 : choice - 1;
  for (int range = first; range <= last; ++range) {
    write_fresh_hall_of_fame(g, files[family][range]);
  }

  puttext(60, 4, 74, 12, saved);
  read_key(g);
  return 0;
}
