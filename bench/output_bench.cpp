// SPDX-License-Identifier: GPL-3.0-or-later
// Terminal output: bytes the terminal host writes for a 12x9 card, an 80-cell
// scoreboard row and a full-screen change, against a full repaint of the same
// frame and against writing every changed cell naively (position, colours,
// glyph). Counted through a real pseudo-terminal.
//
//   bench_output [--quick]
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/stats.h"
#include "host/headless/headless.h"
#include "platform/conio.h"
#include "platform/cp437.h"
#include "tests/host/support/probe_screens.h"
#include "tests/host/support/pty_terminal.h"

namespace {

// Bytes of one cell written naively: cursor position, full colour SGR, glyph.
std::size_t naive_cell_bytes(int row, int col, const con::Cell& c) {
  static constexpr int cube[16] = {16, 19, 34, 37, 124, 127, 130, 145, 59, 63, 83, 87, 203, 207, 227, 231};
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "\x1b[%d;%dH\x1b[0;%s38;5;%d;48;5;%dm", row, col,
                              (c.attr & 0x80) != 0 ? "5;" : "", cube[c.attr & 15], cube[(c.attr >> 4) & 7]);
  const char32_t u = cp437::to_unicode[c.ch];
  return static_cast<std::size_t>(n) + (u < 0x80 ? 1 : u < 0x800 ? 2 : 3);
}

// Naive bytes for the cells of `now` that differ from `before` (all when full).
std::size_t naive_bytes(const con::ScreenModel& before, const con::ScreenModel& now, bool full) {
  std::size_t bytes = 0;
  for (int r = 0; r < con::kRows; ++r)
    for (int c = 0; c < con::kCols; ++c)
      if (full || !(before.cells[r][c] == now.cells[r][c])) bytes += naive_cell_bytes(r + 1, c + 1, now.cells[r][c]);
  return bytes;
}

// Sends one command key to the test program and counts the bytes of the present it causes.
double bytes_for(ptytest::PtyTerminal& t, char key) {
  t.drain();
  const auto before = t.bytes_out();
  t.send(std::string(1, key));
  std::string line;
  if (!t.report(line, 10000)) return -1;
  t.drain();
  return static_cast<double>(t.bytes_out() - before);
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int rounds = quick ? 3 : 20;
  const char* names[] = {"12x9 card", "80-cell row", "full screen"};

  // The naive figures come from the same frames drawn on the headless host.
  std::vector<double> naive_change[3], naive_full[3];
  {
    host::HeadlessHost headless;
    probe::draw_base();
    for (int i = 0; i < rounds; ++i)
      for (int k = 0; k < 3; ++k) {
        const con::ScreenModel before = con::screen();
        probe::draw_change(k);
        naive_change[k].push_back(static_cast<double>(naive_bytes(before, con::screen(), false)));
        naive_full[k].push_back(static_cast<double>(naive_bytes(before, con::screen(), true)));
      }
  }

  for (const char* term : {"xterm-256color", "tmux-256color", "xterm"}) {
    ptytest::PtyTerminal t(80, 25);
    t.spawn({SW_TERM_PROBE, "bytes"}, {std::string("TERM=") + term});
    std::string line;
    if (!t.report(line, 10000)) {
      std::printf("%s: the test program did not start\n", term);
      continue;
    }
    std::vector<double> diffed[3], repaint[3];
    for (int i = 0; i < rounds; ++i)
      for (int k = 0; k < 3; ++k) {
        diffed[k].push_back(bytes_for(t, static_cast<char>('0' + k)));
        repaint[k].push_back(bytes_for(t, 'r'));
      }
    t.send("q");
    t.wait_exit(5000);
    std::printf("terminal output in bytes, TERM=%s (median of %d)\n", term, rounds);
    std::printf("  %-12s %10s %14s %14s %14s\n", "change", "presented", "full repaint", "naive change", "naive full");
    for (int k = 0; k < 3; ++k)
      std::printf("  %-12s %10.0f %14.0f %14.0f %14.0f\n", names[k], bench::median(diffed[k]),
                  bench::median(repaint[k]), bench::median(naive_change[k]), bench::median(naive_full[k]));
    std::printf("\n");
  }
  return 0;
}
