// SPDX-License-Identifier: GPL-3.0-or-later
// The Weak Ones deck: the time the set-up panel spends reading the practice
// log before the lock question (read_log_for_deck and offers_weak_ones), the
// time the game spends planning the deck once the panel is over (plan_deck),
// and the peak memory of both against the report's, for logs of 10,000,
// 100,000 (about three years of daily play) and 1,000,000 cards. Each run in
// a child process so that its peak memory is its own. Prints figures; never
// passes or fails.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/stats.h"
#include "practice/deck.h"
#include "practice/figures.h"
#include "practice/log_file.h"
#include "records/practice_log.h"

namespace fs = std::filesystem;

namespace {

double ms_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// A log of `cards` cards in games of ten, three a day: every operation and
// range, a quarter of the answers wrong, one game in four a Weak Ones game.
void write_log(const fs::path& path, int cards) {
  std::mt19937 rng(2027);
  std::ofstream out(path, std::ios::binary);
  out << "started,card,operation,range,lock,first,second,answer,typed,right,bonus,seconds,backspaces,carries,"
         "mistake\r\n";
  const int sizes[] = {10, 20, 100};
  const Chosen kinds[] = {Chosen::weak, Chosen::rest, Chosen::weak, Chosen::untried, Chosen::review};
  for (int game = 0; game * 10 < cards; ++game) {
    const std::int64_t start = 1800000000 + static_cast<std::int64_t>(game / 3) * 86400 + (game % 3) * 1200;
    PracticeLine l;
    l.started = local_iso8601(start);
    l.operation = rng() % 2 ? Operation::add : Operation::subtract;
    l.size = sizes[rng() % 3];
    const bool weak_ones = game % 4 == 3;
    for (int c = 1; c <= 10 && game * 10 + c <= cards; ++c) {
      l.card = c;
      const int lo = l.size == 100 ? 10 : 0, span = l.size == 100 ? 90 : l.size;
      l.upper = lo + static_cast<int>(rng() % span);
      l.lower = lo + static_cast<int>(rng() % span);
      if (l.operation == Operation::subtract && l.upper < l.lower) std::swap(l.upper, l.lower);
      l.answer = answer_of(l.operation, l.upper, l.lower);
      l.typed = rng() % 4 == 0 ? l.answer + 1 : l.answer;
      l.bonus = rng() % 7 == 0;
      l.typing_us = 1000000 + rng() % 6000000;
      l.backspaces = static_cast<int>(rng() % 3);
      l.carries = rng() % 2 ? "1" : "";
      l.chosen = weak_ones ? kinds[rng() % 5] : Chosen::ordinary;
      out << format_practice_line(l) << "\r\n";
    }
  }
}

// Runs `work` in a child process; returns its peak memory in KB.
long peak_kb_of(const std::function<void()>& work) {
  const pid_t child = fork();
  if (child == 0) {
    work();
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int runs = quick ? 3 : 11;
  const fs::path dir = fs::temp_directory_path() / ("shirewise-deck-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string log_path = (dir / "practice.csv").string();
  std::printf(
      "the Weak Ones deck: the log read before the lock question (at most its last %zu MB), the deck "
      "planned at the start of the game; median of %d runs\n",
      practice::kDeckLogBytes >> 20, runs);
  const long baseline_kb = peak_kb_of([] {});
  for (const int cards : {10000, 100000, 1000000}) {
    write_log(log_path, cards);
    std::vector<double> read_ms, plan_ms, total_ms;
    std::size_t cards_read = 0;
    bool offered = false;
    practice::DeckPlan plan;
    for (int run = 0; run < runs; ++run) {
      const auto t0 = std::chrono::steady_clock::now();
      const practice::PracticeLog log = practice::read_log_for_deck(log_path);
      offered = practice::offers_weak_ones(log, Operation::add, 20);
      read_ms.push_back(ms_since(t0));
      const auto t1 = std::chrono::steady_clock::now();
      practice::DeckRequest request;
      request.op = Operation::add;
      request.range = 20;
      request.problems = 20;
      request.today = practice::days_from_date(local_iso8601(1800000000 + std::int64_t{cards} / 30 * 86400));
      request.seed = static_cast<std::uint64_t>(run);
      plan = practice::plan_deck(log, request);
      plan_ms.push_back(ms_since(t1));
      total_ms.push_back(ms_since(t0));
      cards_read = log.cards.size();
    }
    const long deck_kb = peak_kb_of([&] {
      practice::PracticeLog log = practice::read_log_for_deck(log_path);
      practice::DeckRequest request;
      request.op = Operation::add;
      request.range = 20;
      request.problems = 20;
      const practice::DeckPlan p = practice::plan_deck(log, request);
      std::printf("%s", p.kinds.empty() ? "?" : "");
    });
    const long report_kb = peak_kb_of([&] {
      practice::PracticeLog log;
      practice::read_log_file(log_path, &log);
      const practice::Figures f = practice::work_out(log);
      std::printf("%s", f.tally.cards == 0 ? "?" : "");
    });
    // For comparison, the deck planned from the whole log read.
    std::vector<double> whole_ms;
    for (int run = 0; run < runs; ++run) {
      const auto t0 = std::chrono::steady_clock::now();
      practice::PracticeLog log;
      practice::read_log_file(log_path, &log);
      practice::DeckRequest request;
      request.op = Operation::add;
      request.range = 20;
      request.problems = 20;
      plan = practice::plan_deck(log, request);
      whole_ms.push_back(ms_since(t0));
    }
    std::printf("%8d cards: the deck from the whole log read (not what the game does) %6.2f ms\n", cards,
                bench::median(whole_ms));
    std::printf(
        "%8d cards (%5.1f MB, %6zu read): panel's read %6.2f ms (slowest %6.2f), plan %5.2f ms, both %6.2f ms "
        "(slowest %6.2f); offered %s, %zu weak facts; peak memory %.1f MB, the report's %.1f MB (a process "
        "alone %.1f MB)\n",
        cards, static_cast<double>(fs::file_size(log_path)) / 1e6, cards_read, bench::median(read_ms),
        bench::quantile(read_ms, 1.0), bench::median(plan_ms), bench::median(total_ms), bench::quantile(total_ms, 1.0),
        offered ? "yes" : "no", plan.weak.size(), deck_kb / 1024.0, report_kb / 1024.0, baseline_kb / 1024.0);
  }
  fs::remove_all(dir);
  return 0;
}
