// SPDX-License-Identifier: GPL-3.0-or-later
// The Rig that asks the test outside over two pipes.
#include "tests/host/contract/pipe_rig.h"

#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/conio.h"

namespace contract {
namespace {

void write_line(const std::string& line) {
  const std::string out = line + "\n";
  std::size_t done = 0;
  // write may take only part of the line, so the loop goes on from done; a signal just repeats the
  // call, and other errors drop the rest.
  while (done < out.size()) {
    const ssize_t n = write(3, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::string read_line() {
  std::string line;
  char c = 0;
  for (;;) {
    // One byte at a time, so nothing after the newline is taken from the next answer.
    const ssize_t n = read(4, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || c == '\n') return line;
    line.push_back(c);
  }
}

}  // namespace

void tell(const std::string& line) { write_line(line); }

std::string PipeRig::ask(const std::string& request) {
  write_line(request);
  return read_line();
}

void PipeRig::type(std::uint16_t word, int after_ms) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "type %04x %d", word, after_ms);
  // Waiting for the answer keeps requests and answers in step, and means a key with after_ms 0 is
  // typed before this returns.
  ask(buf);
}

void PipeRig::busy(int ms) {
  timespec ts{ms / 1000, (ms % 1000) * 1000000L};
  // A signal leaves the remaining time in ts, so the sleep resumes without starting over.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

bool PipeRig::shows(int col, int row, const std::string& text) {
  return ask("shows " + std::to_string(col) + " " + std::to_string(row) + " " + text) == "yes";
}

int run_case(const std::string& name, Rig& rig) {
  const Case* c = find(name);
  if (c == nullptr) return 2;
  // Clears the console's state before the case runs.
  con::reset();
  Failures failures;
  c->run(rig, failures);
  for (const std::string& f : failures) tell("fail " + f);
  tell("done");
  return 0;
}

}  // namespace contract
