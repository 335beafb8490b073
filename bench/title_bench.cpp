// SPDX-License-Identifier: GPL-3.0-or-later
// Terminal output of the whole title sequence: the bytes shirewise writes from
// the key that leaves the notice screen until the main menu stands, against
// repainting every cell of every frame the sequence presents.
//
//   bench_title [--quick]
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include "bench/stats.h"
#include "host/headless/headless.h"
#include "platform/keywords.h"
#include "screens/screens.h"
#include "tests/host/support/pty_terminal.h"

namespace {

// Frames the title presents, counted on the headless host (one present per
// pause of the animation).
std::uint64_t title_frames() {
  GameRecord g;  // a fresh run
  con::reset();
  host::HeadlessHost h;
  h.key(kw::enter);  // leaves the notice screen; the run stops at the title's last key wait
  try {
    play_title(g);
  } catch (const host::ScriptExhausted&) {
  }
  return h.frames();
}

// Whether the main menu's question stands on the emulator's screen.
bool main_menu_up(const ptytest::PtyTerminal& t) {
  for (int row = 0; row < t.rows(); ++row)
    if (t.text(row).find("Instructions?") != std::string::npos) return true;
  return false;
}

// Bytes written during one title sequence in a fresh directory; -1 on failure.
double title_bytes(const char* term) {
  char dir[] = "/tmp/shirewise-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) return -1;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  double bytes = -1;
  {
    ptytest::PtyTerminal t(80, 25);
    t.spawn({SW_BINARY_DIR "/app/shirewise"}, {std::string("TERM=") + term});
    const bool notice = t.pump_until(
        [&] {
          for (int row = 0; row < 25; ++row)
            if (t.text(row).find("Hit a key") != std::string::npos) return true;
          return false;
        },
        5000);
    if (notice) {
      t.pump(50);
      const auto before = t.bytes_out();
      t.send("\r");
      t.pump(5200);  // the animation runs about 4 s; keys wait for its end
      t.send("\r");
      if (t.pump_until([&] { return main_menu_up(t); }, 5000)) bytes = static_cast<double>(t.bytes_out() - before);
    }
    t.kill(SIGTERM);
    t.wait_exit(2000);
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int rounds = quick ? 1 : 3;
  const std::uint64_t frames = title_frames();
  std::printf("title sequence: %llu frames presented\n", static_cast<unsigned long long>(frames));
  std::printf("  %-16s %12s %22s\n", "TERM", "bytes", "full repaint per frame");
  for (const char* term : {"xterm-256color", "tmux-256color"}) {
    std::vector<double> b;
    for (int i = 0; i < rounds; ++i) {
      const double v = title_bytes(term);
      if (v >= 0) b.push_back(v);
    }
    if (b.empty()) {
      std::printf("  %-16s %12s\n", term, "failed");
      continue;
    }
    // A full repaint of an 80x25 screen costs about 2,240 bytes (bench_output).
    std::printf("  %-16s %12.0f %22.0f\n", term, bench::median(b), 2240.0 * static_cast<double>(frames));
  }
  return 0;
}
