// SPDX-License-Identifier: GPL-3.0-or-later
// The eight instruction pages with their try-outs of the set-up menus.
#include <cstdint>
#include <span>

#include "game/game.h"
#include "platform/colors.h"
#include "platform/conio.h"
#include "platform/cp437.h"
#include "services/draw.h"
#include "services/menu.h"
#include "setup/setup.h"
#include "state/nav.h"
#include "state/record.h"
#include "tutor/tutor.h"

using namespace con;

namespace {

// Walks the player through eight text panels laid over one another on the tablecloth, some with a
// live try-out. A table entry describes each panel; the loop in show_instructions draws it, runs
// its try-out, asks whether to go on and then shades it before the next is drawn. The last panel
// is handled after the loop because it ends in a different menu. Screen cells hidden by menus are
// kept in one shared buffer, so a page that continues puts them back before a later page fills it
// again.
struct Rect {
  int l, t, r, b;
};

// One text of a page: its position inside the panel, its colour and the text.
struct Text {
  // Positions count from 1 at the panel's corner, not the screen's. Headings use row 2 and bodies
  // start at row 4 or lower, because draw_page fills row 3 with the dividing line.
  int col, row, colour;
  const char* text;
};

struct Page {
  Rect shadow;
  Rect panel;
  int colour;       // panel background
  int line_colour;  // colour of the dividing line
  int menu_l, menu_t;
  Rect shaded;  // what the page leaves behind once passed (none on the last page)
  std::span<const Text> heading;
  std::span<const Text> body;
};

constexpr int white = kWhite, yellow = kYellow, blinking_yellow = kBlink + kYellow, red = kRed,
              blinking_red = kBlink + kRed, green = kGreen, blue = kBlue, brown = kBrown, black = kBlack;

constexpr Text heading1[] = {{8, 2, white, "1. SOUND"}, {23, 2, yellow, "1A. KEYPAD"}};
constexpr Text body1[] = {
    {6, 4, white, "Shire Wise has sound available"},
    {10, 5, white, "  for your PC Speaker."},
    {5, 6, white, "   If this would be disruptive,"},
    {6, 7, white, "  pick 'No' on 'Instructions',"},
    {6, 8, white, "     then pick 'Speaker'."},
    {14, 9, yellow, "Using the"},
    {24, 9, blinking_yellow, "KEYPAD"},
    {4, 10, yellow, " will make this game MUCH more FUN!"},
    {4, 11, yellow, "   Be sure <Num Lock> key is on."},
};

constexpr Text heading2[] = {{16, 2, yellow, "2. TUTORIAL"}};
constexpr Text body2[] = {
    {12, 5, yellow, "Using the"},
    {22, 5, yellow, "TUTORIAL"},
    {4, 6, yellow, "will help you learn new math Skills."},
    {4, 7, yellow, "        Run it Frequently !"},
};

constexpr Text heading3[] = {{10, 2, yellow, "3. PICK RANGE OF PROBLEM"}};
constexpr Text body3[] = {
    {11, 5, yellow, "Use ARROW KEYS to pick"}, {5, 6, yellow, "RANGE of numbers used in problems"},
    {16, 8, green, "From  0 to  9"},           {16, 9, green, "From  0 to 19"},
    {16, 10, green, "From 10 to 99"},
};

constexpr Text heading4[] = {{7, 2, white, "4. LOCK VALUE OPTION"}};
constexpr Text body4[] = {
    {8, 5, white, "By \"Setting a Lock\""},
    {8, 6, white, "you can learn basic"},
    {6, 7, white, "tables through problems"},
    {9, 8, white, "such as \"3+ 's\" or"},
    {14, 9, white, "\"7- 's\"."},
    {6, 10, red, "Use the ↑ & ↓ Arrow Keys"_cp},
    {5, 11, red, "to create \"Early Learning"},
    {3, 12, red, "Drills\" in any problem range."},
    {4, 13, white, "Try it here, then hit Enter."},
};

constexpr Text heading5[] = {{12, 2, white, "5. SELECT BONUS COLOR"}};
constexpr Text body5[] = {
    {5, 5, white, "Problems will appear on colored cards."},
    {9, 6, white, "When the BONUS color is used,"},
    {5, 7, white, "you will EARN-OR-LOSE Extra Points !!!"},
    {9, 8, yellow, "Try it here, then hit Enter."},
};

constexpr Text heading6[] = {{4, 2, blue, "6. PICK TABLECLOTH"}};
constexpr Text body6[] = {
    {3, 5, black, "You will be able to"}, {4, 6, black, " Run up and down"},
    {4, 7, black, "the menu to select"},  {4, 8, black, "   a tablecloth"},
    {4, 9, black, "on which to spread"},  {4, 10, black, "out the cards for"},
    {4, 11, black, " your next game!"},   {3, 12, blinking_red, "Try it, & hit Enter."},
};

constexpr Text heading7[] = {{4, 2, white, " 7. WHOOPS! MAKE A MISTAKE?"}};
constexpr Text body7[] = {
    {4, 5, yellow, " Hit <Backspace> and overtype"},  {4, 6, yellow, " your correction in its spot."},
    {4, 7, yellow, "If you go back several digits,"}, {4, 8, yellow, "    and some were OK, just "},
    {4, 9, yellow, "  retype those... 'Salright!"},
};

constexpr Text heading8[] = {{9, 2, blue, " 8. REVIEW YOUR PAST SCORES"}};
constexpr Text body8[] = {
    {3, 5, red, "   Wondering who's got the top scores?"},
    {3, 7, red, "  Mom and Dad: want to check up on them?"},
    {3, 9, red, "Just pick \"Review Scores\" to see it all!"},
    {3, 10, red, "Hit 'D' to be able to start new records."},
};

// Every shadow is its panel moved two columns left and one row down, and the shaded area spans
// both: page 1 has panel columns 32-72, shadow 30-70, shaded 30-72. Change the three together, or
// part of a passed page stays unshaded.
constexpr Page pages[8] = {
    {{30, 6, 70, 17}, {32, 5, 72, 16}, 4, white, 5, 8, {30, 5, 72, 17}, heading1, body1},
    {{4, 4, 44, 14}, {6, 3, 46, 13}, 5, yellow, 52, 12, {4, 3, 46, 14}, heading2, body2},
    {{33, 8, 73, 18}, {35, 7, 75, 17}, 6, yellow, 15, 20, {33, 7, 75, 18}, heading3, body3},
    {{12, 11, 44, 24}, {14, 10, 46, 23}, 2, white, 51, 18, {12, 10, 46, 24}, heading4, body4},
    {{27, 15, 71, 23}, {29, 14, 73, 22}, 1, white, 3, 17, {27, 14, 73, 23}, heading5, body5},
    {{15, 6, 39, 18}, {17, 5, 41, 17}, 3, blue, 48, 19, {15, 5, 41, 18}, heading6, body6},
    {{22, 13, 57, 22}, {24, 12, 59, 21}, 4, white, 10, 6, {22, 12, 59, 22}, heading7, body7},
    {{17, 10, 60, 21}, {19, 9, 62, 20}, 7, brown, 50, 4, {0, 0, 0, 0}, heading8, body8},
};

// Screen cells kept while a page's menu or try-out covers them.
char under_menu[28 * 7 * 2];
// A cell takes two bytes, character and attribute; columns 55-75 and rows 4-21 give 21 by 18
// cells.
char under_tryout[21 * 18 * 2];

// Writes the texts of a page inside its panel.
void write_texts(std::span<const Text> texts) {
  for (const Text& t : texts) {
    textcolor(t.colour);
    gotoxy(t.col, t.row);
    cprintf("%s", t.text);
  }
}

// Draws a page: shadow, panel, heading, dividing line and body.
void draw_page(const Page& p, int number) {
  // The shadow goes first so the panel can cover all but its two left columns and bottom row.
  clear_window(p.shadow.l, p.shadow.t, p.shadow.r, p.shadow.b, kBlack);
  clear_window(p.panel.l, p.panel.t, p.panel.r, p.panel.b, p.colour);
  // Pages 5 and 7 keep what their menu will cover, to take the menu away again.
  if (number == 5) gettext(3, 17, 25, 20, under_menu);
  // Taken after the panel is drawn, since this area includes part of the panel's top row, 12. An
  // earlier copy would wipe that part when put back.
  if (number == 7) gettext(10, 6, 35, 12, under_menu);
  write_texts(p.heading);
  textcolor(p.line_colour);
  gotoxy(1, 3);
  // Both edges count: page 1 gives 72 - 32 + 1 = 41 characters.
  const int width = p.panel.r - p.panel.l + 1;
  for (int i = 0; i < width; ++i) cprintf("┬"_cp);
  write_texts(p.body);
}

// Runs the live try-out of pages 4, 5 and 6.
void try_out(GameRecord& g, const Page& p, int number) {
  if (number == 4) {
    // The try-out works on the real settings: the range is not put back afterwards, but the lock
    // is switched off so that a value tried here does not stay active.
    g.settings.range = 20;
    set_lock_value(g, 54, 8);
    g.settings.lock_on = 0;
  } else if (number == 5) {
    choose_bonus_color(g, 21, 4);
    // Selects the panel again after the menu, so that row 8 is the "Try it here" line. The new
    // text spans columns 6-42 and fully covers the old one at 9-36.
    window(p.panel.l, p.panel.t, p.panel.r, p.panel.b);
    textbackground(kBlue);
    textcolor(blinking_yellow);
    gotoxy(6, 8);
    cprintf("Bonus increases each time it appears.");
  } else if (number == 6) {
    gettext(55, 4, 75, 21, under_tryout);
    choose_tablecloth(g, 55, 4);
    puttext(55, 4, 75, 21, under_tryout);
  }
}

// Covers a passed page with light shade in its panel colour on black.
void shade(const Page& p) { cover_rect(p.shaded.l, p.shaded.t, p.shaded.r, p.shaded.b, kLightShade, p.colour); }

}  // namespace

// The continue-or-return menu of a page: 0 continues, 1 returns to the main menu.
int ask_continue_instructions(int left, int top, int bg, int text) {
  return run_two_entry_menu(left, top, bg, text, instruction_page_menu_entries);
}

// Shows the eight pages one over another, then the tutorial-or-return menu.
void show_instructions(GameRecord& g) {
  g.modes.showing_instructions = 1;
  draw_tablecloth(g);
  // Copies rows 20-23 onto rows 22-25, so the cloth reaches the bottom row.
  movetext(1, 20, 80, 23, 1, 22);

  for (int number = 1; number <= 7; ++number) {
    const Page& p = pages[number - 1];
    draw_page(p, number);
    try_out(g, p, number);
    window(1, 1, 80, 25);
    // This area shares columns 55-75 of rows 19-21 with the tablecloth try-out, so it is saved
    // only after try_out has put its own cells back.
    if (number == 6) gettext(48, 19, 75, 24, under_menu);
    const int choice = ask_continue_instructions(p.menu_l, p.menu_t, p.colour, 0);
    if (number == 5) puttext(3, 17, 25, 20, under_menu);
    if (choice == 1) {
      // Cleared before go, which is relied on not to return; otherwise the loop would carry on to
      // the next page.
      g.modes.showing_instructions = 0;
      go(Screen::main_menu);
    }
    if (number == 6) puttext(48, 19, 75, 24, under_menu);
    if (number == 7) puttext(10, 6, 35, 12, under_menu);
    // Must follow the puttext calls: page 7's saved cells include unshaded panel cells that would
    // overwrite the shade.
    shade(p);
  }

  draw_page(pages[7], 8);
  window(1, 1, 80, 25);
  g.modes.showing_instructions = 0;
  // The position and colour repeat page 8's table entry, so a change there must be made here too.
  if (ask_tutorial_or_return(50, 4, 7, 0) == 0) go(Screen::tutorial);
  go(Screen::main_menu);
}
