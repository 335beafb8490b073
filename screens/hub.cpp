// SPDX-License-Identifier: GPL-3.0-or-later
// The hubs of the program: the main menu show_main_menu and the end-of-game screen show_end_of_game
// with its menu and the exit path, the only way the program ends.
#include <cstring>

#include "platform/colors.h"
#include "platform/conio.h"
#include "platform/cp437.h"
#include "records/records.h"
#include "screens/screens.h"
#include "services/draw.h"
#include "services/font.h"
#include "services/keys.h"
#include "services/menu.h"
#include "services/pause.h"
#include "state/nav.h"
#include "state/record.h"

using namespace con;
using namespace std::chrono_literals;

namespace {

// The main menu's bottom row, blinking.
constexpr PlacedText kMainMenuHints[] = {
    {3, 25, "Hit <Esc> to exit at Any Time."},
    {38, 25, "Use  ↑ ↓  Keys to Select, Then Hit Enter."_cp},
};
// The instructions question's box.
constexpr PlacedText kInstructionsQuestion[] = {{4, 2, " Do You Need"}, {4, 3, "Instructions?"}};
// The "Where to?" box.
constexpr PlacedText kWhereTo[] = {{3, 2, "Ok,"}, {5, 3, "Where to?"}};
// The end-of-game screen's question.
constexpr PlacedText kWantToQuit[] = {{5, 2, "Want to quit now...."}, {10, 4, "Or are you hungry for more???"}};

// The yellow-on-blue "sw" monogram; the w overlaps the lower right of the s.
void monogram() {
  draw_letter('s', 4, 10, 12, 19, 1, 14);
  draw_letter('w', 8, 15, 18, 24, 1, 14);
}

// Leaves the program: closing screen, a short pause, the screen cleared to
// light grey on black with the cursor shown and the start-up attribute back.
[[noreturn]] void exit_path(GameRecord& g) {
  hide_cursor(g);
  show_closing(g);
  pause_answering_keys(g, 500ms);
  window(1, 1, 80, 25);
  textbackground(kBlack);
  textcolor(kLightGray);
  clrscr();
  show_cursor(g);
  textattr(g.startup_text.normattr);
  exit_program(0);
}

}  // namespace

// The main menu screen: asks about instructions, then "Where to?".
void show_main_menu(GameRecord& g) {
  window(1, 1, 80, 25);
  textbackground(kGreen);
  textcolor(kGreen);
  clrscr();
  textbackground(kBlack);
  fill_rows(kLightShade, 2, 24);

  gotoxy(3, 1);
  textcolor(kBlack);
  textbackground(kGreen);
  cprintf("SHIRE WISE (TM) v. " SHIREWISE_VERSION);
  cprintf("   A free program for children: copy it and share it!");

  textcolor(kBlink);
  write_texts(kMainMenuHints);

  monogram();

  window(1, 1, 80, 25);
  gotoxy(20, 23);
  textcolor(kGreen);
  textbackground(kBlack);
  cprintf("(TM)");

  draw_shadow(35, 8, 58, 11);
  draw_box(29, 7, 47, 10, 2, 0);
  write_texts(kInstructionsQuestion);

  int choice = ask_instructions(51, 9, 2, 0);
  if (choice == 0) go(Screen::instructions);
  if (choice == 2) go(Screen::end_of_game);

  draw_shadow(39, 16, 62, 19);
  clear_window(33, 15, 48, 18, kBrown);
  textcolor(kBlack);
  write_texts(kWhereTo);

  for (;;) {
    choice = ask_where_to(g, 53, 17, 6, 0);
    switch (choice) {
      case 0:
        go(Screen::game);
      case 1:
        go(Screen::tutorial);
      case 2:
        go(Screen::score_review);
      case 3:
        g.settings.speaker_on = 0;
        save_settings(g);
        break;
      case 13:
        g.settings.speaker_on = 1;
        save_settings(g);
        break;
      case 4:
        go(Screen::story);
      default:
        break;
    }
  }
}

// The instructions question's menu: 0 yes, 1 no, 2 quit.
int ask_instructions(int left, int top, int bg, int text) {
  draw_box(left, top, left + 13, top + 4, bg, text);
  const int choice = run_menu_table(instructions_question_entries, 2, bg, text);
  return choice == 1 || choice == 2 ? choice : 0;
}

// The "Where to?" menu; its speaker entry shows the switch's present state
// (code 3 switches it off, code 13 on).
int ask_where_to(GameRecord& g, int left, int top, int bg, int text) {
  draw_box(left, top, left + 14, top + 6, bg, text);
  // The switch holds 0 or 1 (the settings file loads any other byte as 1).
  if (g.settings.speaker_on == 0) {
    const int choice = run_menu_table(main_menu_entries_speaker_off, 2, bg, text);
    return choice == 3 ? 13 : choice;
  }
  return run_menu_table(main_menu_entries_speaker_on, 2, bg, text);
}

// The end-of-game screen: "Want to quit now...." and its menu.
void show_end_of_game(GameRecord& g) {
  hide_cursor(g);
  window(1, 1, 80, 25);
  textbackground(kBrown);
  textcolor(kLightGray);
  clrscr();
  fill_rows(kMediumShade, 2, 24);

  monogram();

  window(1, 1, 80, 25);
  gotoxy(20, 23);
  textcolor(kLightGray);
  textbackground(kBrown);
  cprintf("(TM)");

  draw_shadow(22, 7, 63, 11);
  draw_box(24, 6, 65, 10, 1, 143);
  write_texts(kWantToQuit);

  draw_shadow(35, 16, 49, 21);

  run_end_of_game_menu(g, 37, 15, 4, 7);
}

// The end-of-game menu: another game, the main menu, the tutorial, or the exit path.
void run_end_of_game_menu(GameRecord& g, int left, int top, int bg, int text) {
  draw_box(left, top, left + 14, top + 5, bg, text);
  const int choice = run_menu_table(end_of_game_menu_entries, 2, bg, text);
  switch (choice) {
    case 0:
      go(Screen::game);
    case 1:
      go(Screen::main_menu);
    case 2:
      go(Screen::tutorial);
    default:
      exit_path(g);
  }
}
