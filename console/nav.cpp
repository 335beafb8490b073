// Navigation by unwinding to the dispatcher.
#include "console/nav.h"

void go(Screen to) { throw Navigate{to}; }

void exit_program(int code) { throw ExitProgram{code}; }
