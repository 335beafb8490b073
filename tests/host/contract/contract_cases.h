// SPDX-License-Identifier: GPL-3.0-or-later
// The Host contract as one table of cases that runs against every host.
//
// A case drives the host through the console and the con::Host interface and
// checks one promise of console/host.h. The world outside the host (a key
// typed, time passing elsewhere, what the screen shows) comes through a Rig,
// which each host's runner provides. Adding a host is one small adapter:
//
//   1. Implement Rig for it: host(), type(), busy(), shows(), late_us().
//   2. A runner: one parameterised test over contract::cases() that, for each
//      case, sets the host up, attaches it (con::attach), calls con::reset(),
//      runs the case and fails with the messages it collected.
//
// In-process hosts (headless) do both in the test itself
// (tests/host/headless/contract_test.cpp). A host that runs in a program of
// its own (the terminal, in a pseudo-terminal) runs the cases there with a
// PipeRig (pipe_rig.h), which asks the test outside over two pipes to type
// keys and read the screen (tests/host/terminal/contract_test.cpp).
//
// The cases type only 'a' to 'd', the up arrow and F1.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "platform/host.h"

namespace contract {

class Rig {
 public:
  virtual ~Rig() = default;
  // The host under test, attached to the console.
  virtual con::Host& host() = 0;
  // Has `word` typed on the host's own input (the keyboard of a terminal or a
  // window) after_ms milliseconds from now, of the host's clock, whatever the
  // program is doing then. Returns at once; with after_ms 0 the key has been
  // typed when it returns.
  virtual void type(std::uint16_t word, int after_ms) = 0;
  // Lets ms milliseconds pass without asking the host anything, as when the
  // program is busy computing (a virtual clock stands still).
  virtual void busy(int ms) = 0;
  // True when the host's screen shows `text` (ASCII) from column col of row
  // row (1-based); a real screen is given a moment to catch up.
  virtual bool shows(int col, int row, const std::string& text) = 0;
  // How late a real clock may end a wait past its deadline or its key (0 for
  // a virtual clock, which is exact).
  virtual std::int64_t late_us() const = 0;
};

// Failure messages of one case run; empty when it passed.
using Failures = std::vector<std::string>;

struct Case {
  const char* name;  // a test name
  void (*run)(Rig&, Failures&);
};
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Every case of the contract.
std::span<const Case> cases();
// The case called name, or nullptr.
const Case* find(const std::string& name);

}  // namespace contract
