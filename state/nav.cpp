// Navigation by unwinding to the dispatcher.
#include "state/nav.h"

#include "state/record.h"

// Unwinds to the dispatcher, which runs `to` next.
void go(Screen to) { throw Navigate{to}; }

// Unwinds to the dispatcher, which ends the program.
void exit_program(int code) { throw ExitProgram{code}; }

// Ends the tutorial's demonstration mode, then leaves for the end-of-game screen.
void leave_for_end_of_game(GameRecord& g) {
  g.modes.demonstrating = 0;
  go(Screen::end_of_game);
}
