// SPDX-License-Identifier: GPL-3.0-or-later
// The Rig of a host that runs in a program of its own: the test outside types
// the keys and reads the screen, asked over two pipes.
//
// Requests, one line each on file descriptor 3, each answered by one line on
// file descriptor 4:
//   type <word in hex> <after ms>   the key is typed after that long ("ok")
//   shows <col> <row> <text>        whether the screen shows text there ("yes" or "no")
// and, unanswered, the outcome of the case: "fail <message>" lines, then "done".
#pragma once

#include <cstdint>
#include <string>

#include "tests/host/contract/contract_cases.h"

namespace contract {

class PipeRig final : public Rig {
 public:
  PipeRig(con::Host& host, std::int64_t late_us) : host_(host), late_us_(late_us) {}
  con::Host& host() override { return host_; }
  void type(std::uint16_t word, int after_ms) override;
  void busy(int ms) override;
  bool shows(int col, int row, const std::string& text) override;
  std::int64_t late_us() const override { return late_us_; }

 private:
  std::string ask(const std::string& request);
  con::Host& host_;
  std::int64_t late_us_;
};

// Writes one unanswered line (a failure, "done").
void tell(const std::string& line);

// Runs the case called name with the rig and tells its outcome; 0 when it
// ran (passed or failed), 2 when there is no such case.
int run_case(const std::string& name, Rig& rig);

}  // namespace contract
