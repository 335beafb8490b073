// SPDX-License-Identifier: GPL-3.0-or-later
// The practice log and its report: the report made from logs of 100,000
// cards (about three years of daily play) and 1,000,000 (a school's worth),
// its time and peak memory, read from the file as a stream; and
// the time one log line adds to judging a card (the judging hook appending
// to a log on this disk). Prints figures; never passes or fails.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/stats.h"
#include "host/headless/headless.h"
#include "records/practice_log.h"
#include "report/page.h"
#include "report/report_command.h"
#include "state/record.h"

namespace fs = std::filesystem;

namespace {

double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// A log of `cards` cards in games of ten, three or four games a day.
void write_log(const fs::path& path, int cards) {
  std::mt19937 rng(2027);
  std::ofstream out(path, std::ios::binary);
  out << "started,card,operation,range,lock,first,second,answer,typed,right,bonus,seconds,backspaces,carries,"
         "mistake\r\n";
  const int sizes[] = {10, 20, 100};
  for (int game = 0; game * 10 < cards; ++game) {
    const std::int64_t start = 1800000000 + static_cast<std::int64_t>(game / 3) * 86400 + (game % 3) * 1200;
    PracticeLine l;
    l.started = local_iso8601(start);
    l.operation = rng() % 2 ? Operation::add : Operation::subtract;
    l.size = sizes[rng() % 3];
    for (int c = 1; c <= 10 && game * 10 + c <= cards; ++c) {
      l.card = c;
      const int lo = l.size == 100 ? 10 : 0, span = l.size == 100 ? 90 : l.size;
      l.upper = lo + static_cast<int>(rng() % span);
      l.lower = lo + static_cast<int>(rng() % span);
      if (l.operation == Operation::subtract && l.upper < l.lower) std::swap(l.upper, l.lower);
      l.answer = answer_of(l.operation, l.upper, l.lower);
      l.typed = rng() % 4 == 0 ? l.answer + 1 : l.answer;
      l.bonus = rng() % 7 == 0;
      l.typing_us = 1000000 + rng() % 15000000;
      l.backspaces = static_cast<int>(rng() % 3);
      l.carries = rng() % 2 ? "1" : "";
      out << format_practice_line(l) << "\r\n";
    }
  }
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("shirewise-report-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const int cards : {100000, 1000000}) {
    write_log(dir / "practice.csv", cards);
    std::printf("practice log of %d cards: %.1f MB\n", cards, fs::file_size(dir / "practice.csv") / 1e6);
    // The report, five times, each in a child process so that its peak memory is its own.
    std::vector<double> times;
    long peak_kb = 0;
    for (int run = 0; run < 5; ++run) {
      const auto t0 = std::chrono::steady_clock::now();
      const pid_t child = fork();
      if (child == 0) {
        std::string message;
        _exit(report::make_report(dir.string(), &message));
      }
      int status = 0;
      rusage usage{};
      wait4(child, &status, 0, &usage);
      times.push_back(seconds_since(t0));
      peak_kb = std::max(peak_kb, usage.ru_maxrss);
    }
    std::printf("report.html from %d cards: median %.3f s, slowest %.3f s, peak memory %.1f MB, page %.0f KB\n", cards,
                bench::median(times), bench::quantile(times, 1.0), peak_kb / 1024.0,
                fs::file_size(dir / "report.html") / 1024.0);
  }

  // One log line at judging: the hook, with the log growing on this disk.
  host::HeadlessHost host;
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  fs::remove("practice.csv");
  GameRecord g;  // the state of a game in progress
  g.settings.operation = Operation::add;
  g.settings.range = 100;
  g.settings.problem_count = 10;
  g.score.problems_left = 4;
  g.card.first_ones = 7, g.card.first_tens = 4, g.card.second_ones = 8, g.card.second_tens = 3;
  g.card.answer = 85;
  g.card.typed_answer = 75;
  practice_game_started();
  std::vector<double> us;
  for (int i = 0; i < 5000; ++i) {
    practice_entry_started();
    practice_key_typed('5', false);
    practice_key_typed('1', true);
    practice_key_typed('7', false);
    const auto t0 = std::chrono::steady_clock::now();
    practice_card_judged(g);
    us.push_back(seconds_since(t0) * 1e6);
  }
  std::printf("one log line at judging (%zu lines): median %.1f us, p99 %.1f us, max %.1f us\n", us.size(),
              bench::median(us), bench::quantile(us, 0.99), bench::quantile(us, 1.0));
  fs::current_path(previous);
  fs::remove_all(dir);
  return 0;
}
