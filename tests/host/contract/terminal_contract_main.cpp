// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one case of the Host contract on the real terminal host:
//   sw_terminal_contract <case>
// in a pseudo-terminal whose test types keys and reads the screen when asked
// (pipe_rig.h).
#include <cstdio>
#include <string>

#include "host/terminal/terminal.h"
#include "platform/host.h"
#include "tests/host/contract/pipe_rig.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  try {
    host::TerminalHost terminal;
    // A real clock on a busy machine, under the sanitizers too: a wait may end this late.
    contract::PipeRig rig(terminal, 250000);
    int code = 0;
    try {
      code = contract::run_case(argv[1], rig);
    } catch (const ExitProgram& end) {
      code = end.code;
    }
    terminal.shut_down();
    return code;
  } catch (const host::TerminalUnavailable& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
}
