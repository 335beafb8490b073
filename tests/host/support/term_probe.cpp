// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal host's test program: draws known screens with the console
// services on the real terminal host and reports what it did on file
// descriptor 3, so tests need no other part of the program.
//
//   sw_term_probe screens        each probe screen in turn, the next after a key
//   sw_term_probe keys <ms>      reports every key word, after a first pause of ms
//   sw_term_probe ticks          reports "tick" after every 20 ms pause
//   sw_term_probe crash <how>    crashes after a key (segv, abort)
//   sw_term_probe exit           calls exit(3) after a key, the host still up
//   sw_term_probe bytes          output benchmark: draws the change a key names
//   sw_term_probe noise          writes to stderr while the screen is ours and after
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/terminal/terminal.h"
#include "platform/conio.h"
#include "state/nav.h"
#include "tests/host/support/probe_screens.h"

namespace {

// Writes one line to the report pipe.
void report(const std::string& line) {
  const std::string out = line + "\n";
  [[maybe_unused]] const ssize_t n = write(3, out.data(), out.size());
}

// Shows every probe screen, one per key.
int run_screens() {
  for (int n = 0; n < probe::kScreens; ++n) {
    probe::draw(n);
    con::present();
    report("frame " + std::to_string(n));
    con::bioskey0();
  }
  report("done");
  return 0;
}

// Reports each key word as four hex digits.
int run_keys(int pause_ms) {
  probe::draw(3);
  con::present();
  report("ready");
  if (pause_ms > 0) {
    con::delay(static_cast<unsigned>(pause_ms));
    report("paused");
  }
  for (;;) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04x", con::bioskey0());
    report(hex);
  }
}

// Reports the end of every 20 ms pause.
int run_ticks() {
  probe::draw(2);
  con::present();
  report("ready");
  for (;;) {
    con::delay(20);
    report("tick");
  }
}

// Crashes once a key has come: "segv" by a page fault, "abort" by an
// exception nobody catches.
int run_crash(const std::string& how) {
  probe::draw(2);
  con::present();
  report("ready");
  con::bioskey0();
  if (how == "abort") throw 42;
  // A real fault: a write to a page that may not be written.
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile int*>(page) = 1;
  return 0;
}

// Leaves through exit() once a key has come, without shutting the host
// down: the host's exit handler must give the terminal back.
int run_exit() {
  probe::draw(2);
  con::present();
  report("ready");
  con::bioskey0();
  std::exit(3);
}

// Draws the change each key names ('0' card, '1' row, '2' full screen, 'r'
// a repaint of the whole terminal, 'q' quit) and reports when it is out.
int run_bytes() {
  probe::draw_base();
  con::present();
  report("frame");
  for (;;) {
    const int key = con::bioskey0() & 0xFF;
    if (key == 'q') return 0;
    if (key == 'r') {
      raise(SIGWINCH);  // the host repaints everything on a size change
    } else {
      probe::draw_change(key - '0');
    }
    con::present();
    report("frame");
  }
}

// Writes to stderr while the screen is ours; returns after a key.
int run_noise() {
  std::fputs("NOISE-WHILE-OURS\n", stderr);
  probe::draw(2);
  con::present();
  report("ready");
  con::bioskey0();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "screens";
  try {
    host::TerminalHost terminal;
    int code = 0;
    try {
      if (mode == "screens")
        code = run_screens();
      else if (mode == "keys")
        code = run_keys(argc > 2 ? std::atoi(argv[2]) : 0);
      else if (mode == "ticks")
        code = run_ticks();
      else if (mode == "crash")
        code = run_crash(argc > 2 ? argv[2] : "segv");
      else if (mode == "exit")
        code = run_exit();
      else if (mode == "bytes")
        code = run_bytes();
      else if (mode == "noise")
        code = run_noise();
    } catch (const ExitProgram& end) {
      code = end.code;
    }
    terminal.shut_down();
    if (mode == "noise") std::fputs("BACK-AFTER\n", stderr);
    return code;
  } catch (const host::TerminalUnavailable& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
}
