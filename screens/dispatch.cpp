// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and the dispatcher that runs one screen after another.
//
// Screens hand over with go(Screen::x), which unwinds to run_program; the loop
// there runs x next, so the stack is as deep for the ten-thousandth screen as
// for the first.
#include <cstdint>

#include "game/game.h"
#include "platform/colors.h"
#include "platform/conio.h"
#include "records/records.h"
#include "screens/screens.h"
#include "screens/trace.h"
#include "services/draw.h"
#include "services/keys.h"
#include "state/nav.h"
#include "state/record.h"
#include "tutor/tutor.h"

using namespace con;

// Runs one screen; it ends by navigating or by the exit path.
void run_screen(GameRecord& g, Screen screen) {
  trace_screen_start(screen, reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
  switch (screen) {
    case Screen::title:
      play_title(g);
      // The title ends in the main menu; should it return, a game starts.
      clear_window(1, 1, 80, 25, kBlack);
      go(Screen::game);
    case Screen::main_menu:
      show_main_menu(g);
      break;
    case Screen::end_of_game:
      show_end_of_game(g);
      break;
    case Screen::game:
      play_games(g);
      break;
    case Screen::tutorial:
      show_tutorial(g);
      break;
    case Screen::score_review:
      review_scores(g);
      break;
    case Screen::story:
      show_story(g);
      break;
    case Screen::instructions:
      show_instructions(g);
      break;
  }
  // No screen returns on a normal path; one that does leads to the end-of-game screen.
  go(Screen::end_of_game);
}

// Start-up, then one screen after another until the exit path.
int run_program(GameRecord& g) {
  trace_run_start();
  gettextinfo(&g.startup_text);
  clrscr();
  hide_cursor(g);
  load_settings(g);
  srnd(static_cast<std::uint32_t>(time_now()));
  Screen next = Screen::title;
  for (;;) {
    try {
      run_screen(g, next);
    } catch (const Navigate& to) {
      next = to.to;
    } catch (const ExitProgram& end) {
      present();
      return end.code;
    }
  }
}

// A run on a state of its own.
int run_program() {
  GameRecord g;
  return run_program(g);
}
