// SPDX-License-Identifier: GPL-3.0-or-later
// The Host contract against the terminal host: each case runs inside
// sw_terminal_contract in a real pseudo-terminal, which this test serves: it
// types the keys the case asks for, as xterm sends them, at the moments asked,
// and answers what the screen shows.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/keywords.h"
#include "tests/host/contract/contract_cases.h"
#include "tests/host/terminal/support.h"

namespace {

// The bytes xterm sends for a key word of the cases.
std::string bytes_of(std::uint16_t word) {
  if (word == kw::up) return "\x1bOA";
  if (word == kw::f(1)) return "\x1bOP";
  if ((word & 0xFF) != 0) return std::string(1, static_cast<char>(word & 0xFF));
  ADD_FAILURE() << "the case types a key this runner does not know: " << std::hex << word;
  return "";
}

// Runs one case in the terminal and serves its requests; the failures it told.
void run_in_terminal(const contract::Case& c, std::vector<std::string>& failures) {
  signal(SIGPIPE, SIG_IGN);  // a program that died is reported by its status, not by killing the test
  ptytest::PtyTerminal t(80, 25);
  t.keep_output(true);
  t.spawn({SW_TERMINAL_CONTRACT, c.name}, {"TERM=xterm-256color"});
  struct Due {
    double at_ms;
    std::string bytes;
  };
  std::vector<Due> due;
  bool done = false;
  const double give_up = ptytest::now_ms() + 20000;
  while (!done && ptytest::now_ms() < give_up) {
    const double now = ptytest::now_ms();
    for (auto it = due.begin(); it != due.end();) {
      if (it->at_ms <= now) {
        t.send(it->bytes);
        it = due.erase(it);
      } else {
        ++it;
      }
    }
    std::string line;
    if (!t.report(line, 1)) {
      if (t.wait_exit(0) != -1) break;
      continue;
    }
    std::istringstream in(line);
    std::string what;
    in >> what;
    if (what == "type") {
      unsigned word = 0;
      int after_ms = 0;
      in >> std::hex >> word >> std::dec >> after_ms;
      const std::string bytes = bytes_of(static_cast<std::uint16_t>(word));
      if (after_ms <= 0)
        t.send(bytes);
      else
        due.push_back({ptytest::now_ms() + after_ms, bytes});
      t.answer("ok");
    } else if (what == "shows") {
      int col = 0, row = 0;
      in >> col >> row;
      std::string text;
      std::getline(in, text);
      if (!text.empty() && text[0] == ' ') text.erase(0, 1);
      const bool seen =
          t.pump_until([&] { return t.text(row - 1, col - 1, static_cast<int>(text.size())) == text; }, 2000);
      t.answer(seen ? "yes" : "no");
    } else if (what == "fail") {
      failures.push_back(line.substr(5));
    } else if (what == "done") {
      done = true;
    }
  }
  EXPECT_TRUE(done) << "the case did not finish";
  const int status = t.wait_exit(5000);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

class TerminalHostContract : public ::testing::TestWithParam<contract::Case> {};

TEST_P(TerminalHostContract, Keeps) {
  std::vector<std::string> failures;
  run_in_terminal(GetParam(), failures);
  for (const std::string& f : failures) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(Contract, TerminalHostContract, ::testing::ValuesIn(contract::cases()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
