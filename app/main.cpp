// Entry point of shirewise and shirewise-evt: takes over the terminal and runs
// the program; arguments are ignored.
#include <unistd.h>

#include <cstdio>

#include "host/terminal.h"
#include "screens/screens.h"

int main() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::fputs("shirewise: this game needs a terminal: run it in a terminal window, not with redirected input or output\n",
               stderr);
    return 2;
  }
  host::TerminalHost terminal;
  const int code = run_program();
  terminal.restore();
  return code;
}
