// Entry point of shirewise and shirewise-evt: takes over the terminal and runs
// the program; arguments are ignored.
#include <unistd.h>

#include <cstdio>
#include <exception>

#include "state/nav.h"
#include "host/terminal.h"
#include "screens/screens.h"

int main() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::fputs(
        "shirewise: this game needs a terminal: run it in a terminal window, not with redirected input or output\n",
        stderr);
    return 2;
  }
  try {
    host::TerminalHost terminal;
    int code = 0;
    try {
      code = run_program();
    } catch (const ExitProgram& end) {
      code = end.code;
    }
    terminal.restore();
    return code;
  } catch (const host::TerminalUnavailable& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    // The terminal has been restored by the host's destructor.
    std::fprintf(stderr, "shirewise: stopped by an internal error: %s\n", e.what());
    return 1;
  }
}
