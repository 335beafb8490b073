// SPDX-License-Identifier: GPL-3.0-or-later
// Pause accuracy and the CPU a wait costs, on the terminal host in a real
// pseudo-terminal: how late each pause variant's pause returns for 1, 40, 80 and
// 150 ms, and the CPU time of 5 s pauses and a 5 s key wait.
//
//   bench_pause [--quick]
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/stats.h"
#include "host/terminal/terminal.h"
#include "platform/conio.h"
#include "services/pause.h"
#include "state/nav.h"
#include "tests/host/support/pty_terminal.h"

namespace {

// Writes one line of figures to the parent through the report pipe.
void say(const std::string& line) {
  // The newline goes out in the same write as the text, because the parent reads the report line
  // by line. Standard output can't carry the figures: in the child it is the pseudo-terminal the
  // host draws on.
  const std::string out = line + "\n";
  [[maybe_unused]] const ssize_t n = write(3, out.data(), out.size());
}

// CPU time (user + system) of this process in microseconds.
double cpu_us() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e6 +
         static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
}

struct Variant {
  const char* name;
  void (*pause)(GameRecord&, std::chrono::microseconds);
  char (*pause_answering_keys)(GameRecord&, std::chrono::microseconds);
};
const Variant kVariants[] = {{"delay (shirewise)", pause_delay::pause, pause_delay::pause_answering_keys},
                             {"event (shirewise-evt)", pause_event::pause, pause_event::pause_answering_keys}};

// Measures the pauses and waits on the terminal host; runs in the pty.
int measure(bool quick) {
  host::TerminalHost terminal;
  GameRecord g;  // a run's state for the pauses
  con::textattr(0x1F);
  con::clrscr();
  con::cputs("measuring pauses ...");
  con::present();
  char line[160];
  say("pause overshoot: how late pause returns, in microseconds (terminal host, real clock)");
  say("  variant                 pause     n    median       p99       max");
  const struct { int ms, n; } pauses[] = {{1, 200}, {40, 50}, {80, 30}, {150, 20}};
  for (const auto& v : kVariants)
    for (const auto& p : pauses) {
      const int n = quick ? std::max(3, p.n / 10) : p.n;
      std::vector<double> late;
      for (int i = 0; i < n; ++i) {
        const std::int64_t t0 = con::now_us();
        v.pause(g, std::chrono::milliseconds(p.ms));
        late.push_back(static_cast<double>(con::now_us() - t0 - p.ms * 1000));
      }
      std::snprintf(line, sizeof line, "  %-22s %4d ms %5d %9.1f %9.1f %9.1f", v.name, p.ms, n, bench::median(late),
                    bench::quantile(late, 0.99), bench::quantile(late, 1.0));
      say(line);
    }

  const std::uint32_t wait_us = quick ? 1000000 : 5000000;
  say("");
  std::snprintf(line, sizeof line, "CPU while waiting %.0f s (user + system)", wait_us / 1e6);
  say(line);
  const auto cpu_of = [&](const char* what, const auto& wait) {
    const double c0 = cpu_us();
    const std::int64_t t0 = con::now_us();
    wait();
    const double used = cpu_us() - c0;
    const double wall = static_cast<double>(con::now_us() - t0);
    std::snprintf(line, sizeof line, "  %-34s %8.2f ms CPU  %7.4f %% of one core", what, used / 1000,
                  100.0 * used / wall);
    say(line);
  };
  for (const auto& v : kVariants) {
    cpu_of((std::string("pause_answering_keys, ") + v.name).c_str(),
           [&] { v.pause_answering_keys(g, std::chrono::microseconds(wait_us)); });
    cpu_of((std::string("pause, ") + v.name).c_str(), [&] { v.pause(g, std::chrono::microseconds(wait_us)); });
  }
  cpu_of("key wait (no key comes)", [&] { con::wait_key_until(con::now_us() + wait_us); });
  terminal.shut_down();
  return 0;
}

}  // namespace

// Without --in-pty the program starts itself again inside a pseudo-terminal and prints the lines
// that child reports; with it, it is the child and measures.
int main(int argc, char** argv) {
  bool quick = false;
  bool child = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) quick = true;
    if (std::strcmp(argv[i], "--in-pty") == 0) child = true;
  }
  if (child) {
    try {
      return measure(quick);
    } catch (const ExitProgram& e) {
      return e.code;
    }
  }
  char self[4096] = {};
  // readlink adds no terminating zero; the zeroed buffer and the byte held back supply it.
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return 1;
  ptytest::PtyTerminal t(80, 25);
  std::vector<std::string> args = {self, "--in-pty"};
  if (quick) args.emplace_back("--quick");
  t.spawn(args, {"TERM=xterm-256color"});
  std::string line;
  // The limit of 120 s applies to each line, and the longest planned gap between lines is a 5 s
  // wait.
  while (t.report(line, 120000)) {
    std::puts(line.c_str());
    std::fflush(stdout);
  }
  t.wait_exit(5000);
  return 0;
}
