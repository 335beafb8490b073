// Start-up and the dispatcher that runs one screen after another.
//
// Screens hand over with go(Screen::x), which unwinds to run_program; the loop
// there runs x next, so the stack is as deep for the ten-thousandth screen as
// for the first.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "game/game.h"
#include "platform/conio.h"
#include "records/practice_log.h"
#include "records/records.h"
#include "screens/screens.h"
#include "services/keys.h"
#include "services/menu.h"
#include "services/pause.h"
#include "state/nav.h"
#include "state/record.h"
#include "tutor/tutor.h"

using namespace con;

con::text_info startup_text_info;

namespace {
std::uintptr_t lowest_frame = UINTPTR_MAX;
std::uintptr_t highest_frame = 0;
// Screens started by the dispatcher, by screen, and the one running now.
constexpr std::size_t kScreens = static_cast<std::size_t>(Screen::instructions) + 1;
std::uint64_t screen_runs[kScreens] = {};
Screen running = Screen::title;
}  // namespace

// Lowest stack address seen at a screen's start.
std::uintptr_t lowest_screen_frame() { return lowest_frame; }
// Highest stack address seen at a screen's start.
std::uintptr_t highest_screen_frame() { return highest_frame; }

// How many times the dispatcher has started `screen` since the last reset.
std::uint64_t screens_run(Screen screen) { return screen_runs[static_cast<std::size_t>(screen)]; }
// The screen the dispatcher is running now.
Screen running_screen() { return running; }

// Puts every subsystem's program-wide state back to its start values.
void reset_program_state() {
  con::reset();
  reset_key_state();
  reset_pause_state();
  reset_game_record();
  reset_records_state();
  reset_practice_log_state();
  std::fill(std::begin(under_streak), std::end(under_streak), 0);
  startup_text_info = con::text_info{};
  lowest_frame = UINTPTR_MAX;
  highest_frame = 0;
  std::fill(std::begin(screen_runs), std::end(screen_runs), 0);
  running = Screen::title;
}

// Runs one screen; it ends by navigating or by the exit path.
void run_screen(Screen screen) {
  const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  lowest_frame = std::min(lowest_frame, frame);
  highest_frame = std::max(highest_frame, frame);
  ++screen_runs[static_cast<std::size_t>(screen)];
  running = screen;
  switch (screen) {
    case Screen::title:
      play_title();
      // The title ends in the main menu; should it return, a game starts.
      window(1, 1, 80, 25);
      textbackground(0);
      clrscr();
      go(Screen::game);
    case Screen::main_menu:
      show_main_menu();
      break;
    case Screen::end_of_game:
      show_end_of_game();
      break;
    case Screen::game:
      play_games();
      break;
    case Screen::tutorial:
      show_tutorial();
      break;
    case Screen::score_review:
      review_scores();
      break;
    case Screen::story:
      show_story();
      break;
    case Screen::instructions:
      show_instructions();
      break;
  }
  // No screen returns on a normal path; one that does leads to the end-of-game screen.
  go(Screen::end_of_game);
}

// Start-up, then one screen after another until the exit path.
int run_program() {
  gettextinfo(&startup_text_info);
  clrscr();
  hide_cursor();
  load_or_save_settings(0);
  srnd(static_cast<std::uint32_t>(time_now()));
  Screen next = Screen::title;
  for (;;) {
    try {
      run_screen(next);
    } catch (const Navigate& to) {
      next = to.to;
    } catch (const ExitProgram& end) {
      present();
      return end.code;
    }
  }
}
