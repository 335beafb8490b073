// SPDX-License-Identifier: GPL-3.0-or-later
// The monkey in a real terminal: random keys at random moments through the
// real terminal host in a pseudo-terminal, both executables, the program
// started again after every exit. Between bursts the test checks that the
// program is asleep (its CPU time over a quiet second near zero, read from
// /proc/PID/stat) and still answers (a key changes the screen within a
// second). Every exit is the program's own (status 0) with the terminal given
// back, and every hall-of-fame file stays sound.
//
// SW_TERM_MONKEY_SECONDS (per executable; 20 by default) and
// SW_TERM_MONKEY_SEED make longer runs or replay one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/session.h"
#include "tests/scenarios/records_check.h"
#include "tests/support/fixture.h"

namespace e2e {
namespace {

int env_int(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != 0 ? std::atoi(v) : fallback;
}

// CPU time the process has used, in milliseconds (user and system).
double cpu_ms(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The keys a child bangs on, as xterm sends them.
const std::vector<std::string>& monkey_keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k = {"\x1bOA",   "\x1bOB",   "\x1bOC",   "\x1bOD",    // arrows
                                  "\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",    // F1-F4
                                  "\x1b[15~", "\x1b[17~", "\x1b[21~", "\x1b[24~",  // F5, F6, F10, F12
                                  "\x1b",     "\x1b",     "\r",       "\r",       "\r", "\x7f", "\x7f"};
    for (char c = '0'; c <= '9'; ++c) k.emplace_back(2, c);  // digits count twice: answers need them
    for (const char c : std::string("abcdeknqxyzADQ ")) k.emplace_back(1, c);
    return k;
  }();
  return keys;
}

struct Tally {
  int runs = 0, bursts = 0, keys = 0, asleep_checks = 0, answer_checks = 0;
  double worst_idle_cpu_ms = 0;
};

class TerminalMonkey : public ::testing::TestWithParam<Binary> {};

TEST_P(TerminalMonkey, RandomKeysNeitherWakeNorStopTheProgram) {
  const int seconds = env_int("SW_TERM_MONKEY_SECONDS", 20);
  const unsigned seed =
      static_cast<unsigned>(env_int("SW_TERM_MONKEY_SEED", 1)) + (GetParam() == Binary::shirewise ? 0 : 1000);
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 rng(seed);
  const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  test::TempDir dir;
  Tally tally;
  const double end = ptytest::now_ms() + seconds * 1000.0;
  std::unique_ptr<Session> s;
  termios before{};

  // The program ended on its own: status 0 and the terminal back; a new one starts.
  const auto check_exit = [&](int status) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the program ended with status " << status << s->dump();
    expect_terminal_restored(*s, before);
    s.reset();
  };
  const auto ended = [&] {
    const int status = s->finish(0);
    if (status == -1) return false;
    check_exit(status);
    return true;
  };

  while (ptytest::now_ms() < end && !HasFailure()) {
    if (!s) {
      s = std::make_unique<Session>(GetParam());
      before = s->term().modes();
      s->start();
      ++tally.runs;
    }
    // A burst: up to 40 keys, some typed at once, some a moment apart.
    const int burst = 5 + pick(36);
    for (int i = 0; i < burst && s; ++i) {
      s->keys(monkey_keys()[static_cast<std::size_t>(pick(static_cast<int>(monkey_keys().size())))]);
      ++tally.keys;
      const int gap = pick(3) == 0 ? 0 : pick(150);
      s->term().pump(gap);
      if (ended()) break;
    }
    ++tally.bursts;
    if (!s) continue;

    // Asleep: within 30 s a second with nothing drawn, costing next to no CPU;
    // a second of animation costs little too.
    bool quiet = false;
    for (int window = 0; window < 30 && !quiet && s; ++window) {
      const std::uint64_t bytes = s->term().bytes_out();
      const double cpu0 = cpu_ms(s->term().pid());
      s->term().pump(1000);
      const double used = cpu_ms(s->term().pid()) - cpu0;
      if (ended()) break;
      quiet = s->term().bytes_out() == bytes;
      if (quiet) {
        ++tally.asleep_checks;
        tally.worst_idle_cpu_ms = std::max(tally.worst_idle_cpu_ms, used);
        EXPECT_LE(used, 30.0) << "the program used " << used << " ms of CPU in a second of waiting" << s->dump();
      } else {
        EXPECT_LE(used, 500.0) << "the program used " << used << " ms of CPU in a second of drawing" << s->dump();
      }
    }
    if (!s || !quiet) continue;

    // Answers: ↓ (a menu moves its highlight), else Esc (the prompt or the
    // end-of-game screen), else Enter, else a letter changes the screen within a second.
    const ScreenShot still = s->shot();
    bool answered = false;
    for (const char* probe : {"\x1bOB", "\x1b", "\r", "k"}) {
      s->keys(probe);
      ++tally.keys;
      answered = s->wait([&] { return !(s->shot().cells == still.cells); }, 1000);
      if (answered || ended()) break;
    }
    if (s) {
      ++tally.answer_checks;
      EXPECT_TRUE(answered) << "no key changed the screen within a second" << s->dump();
    }
  }
  if (s) {
    // The last program is ended by a signal, as closing its window would.
    s->term().kill(SIGTERM);
    const int status = s->finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << "status " << status;
    expect_terminal_restored(*s, before);
  }
  for (const std::string& file : scenario::hall_files()) {
    const std::string fault = scenario::hall_bytes_fault(test::read_file(file), true);
    EXPECT_EQ(fault, "") << file;
  }
  std::printf(
      "terminal monkey (%s): %d program runs, %d bursts, %d keys, %d asleep checks (worst %.0f ms CPU in a "
      "quiet second), %d answer checks\n",
      binary_name(GetParam()), tally.runs, tally.bursts, tally.keys, tally.asleep_checks, tally.worst_idle_cpu_ms,
      tally.answer_checks);
}

INSTANTIATE_TEST_SUITE_P(Executables, TerminalMonkey, ::testing::Values(Binary::shirewise, Binary::shirewise_evt),
                         [](const auto& param_info) { return std::string(binary_name(param_info.param)); });

}  // namespace
}  // namespace e2e
