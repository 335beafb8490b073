// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: time from exec to the first screen presented and peak memory.
// The test program starts exactly as the game does (terminal host, then a
// present) and reports when its first present is out; the game itself is
// timed to its first byte on the terminal.
//
//   bench_startup [--quick]
#include <signal.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/stats.h"
#include "tests/host/support/pty_terminal.h"

namespace {

struct Figures {
  std::vector<double> ms;
  std::vector<double> rss_kb;
};

// Starts argv in a fresh pty `runs` times; `ready` tells when the moment to
// time has come. Then ends the program and takes its peak memory.
Figures time_runs(const std::vector<std::string>& argv, int runs, bool (*ready)(ptytest::PtyTerminal&)) {
  Figures f;
  for (int i = 0; i < runs; ++i) {
    ptytest::PtyTerminal t(80, 25);
    const double t0 = ptytest::now_ms();
    t.spawn(argv, {"TERM=xterm-256color"});
    if (!ready(t)) continue;
    f.ms.push_back(ptytest::now_ms() - t0);
    t.pump(50);
    t.kill(SIGTERM);
    if (t.wait_exit(2000) == -1) {
      t.kill(SIGTERM);  // a second one ends it at once, even outside a wait
      t.wait_exit(2000);
    }
    f.rss_kb.push_back(static_cast<double>(t.usage().ru_maxrss));
  }
  return f;
}

bool first_present(ptytest::PtyTerminal& t) {
  std::string line;
  return t.report(line, 5000) && line == "frame 0";
}

// The notice screen, the game's first screen, stands on the emulator.
bool notice_shown(ptytest::PtyTerminal& t) {
  return t.pump_until(
      [&] {
        for (int row = 0; row < t.rows(); ++row)
          if (t.text(row).find("Hit a key") != std::string::npos) return true;
        return false;
      },
      5000);
}
bool first_byte(ptytest::PtyTerminal& t) {
  return t.pump_until([&] { return t.bytes_out() > 0; }, 5000);
}

void print(const char* what, const Figures& f) {
  std::printf("  %-44s %8.2f %8.2f %10.0f\n", what, bench::median(f.ms), bench::quantile(f.ms, 0.9),
              bench::quantile(f.rss_kb, 1.0));
}

}  // namespace

int main(int argc, char** argv) {
  // The game writes setup.dat where it starts: run it in a scratch directory.
  char dir[] = "/tmp/shirewise-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) return 1;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  struct Cleanup {
    std::filesystem::path dir, previous;
    ~Cleanup() {
      std::error_code ec;
      std::filesystem::current_path(previous, ec);
      std::filesystem::remove_all(dir, ec);
    }
  } cleanup{dir, previous};
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int runs = quick ? 5 : 30;
  std::printf("start-up (%d runs): ms from fork+exec, peak RSS\n", runs);
  std::printf("  %-44s %8s %8s %10s\n", "", "median", "p90", "max KB");
  print("test program: exec to first present done", time_runs({SW_TERM_PROBE, "screens"}, runs, first_present));
  print("shirewise: exec to first byte on the terminal", time_runs({SW_BINARY_DIR "/app/shirewise"}, runs, first_byte));
  print("shirewise-evt: exec to first byte", time_runs({SW_BINARY_DIR "/app/shirewise-evt"}, runs, first_byte));
  print("shirewise: exec to the notice screen shown", time_runs({SW_BINARY_DIR "/app/shirewise"}, runs, notice_shown));
  return 0;
}
