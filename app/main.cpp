// Entry point of shirewise and shirewise-evt: takes over the terminal and runs
// the program. The one argument it knows is --report, which writes the
// practice report from practice.csv and needs no terminal; others are ignored.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "state/nav.h"
#include "host/terminal.h"
#include "report/report_html.h"
#include "screens/screens.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--report") != 0) continue;
    std::string message;
    const int code = report::make_report(".", &message);
    std::fprintf(code == 0 ? stdout : stderr, "%s\n", message.c_str());
    return code;
  }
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
