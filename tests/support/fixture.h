// SPDX-License-Identifier: GPL-3.0-or-later
// The test fixture: clean program state, a headless host, and a fresh
// temporary directory as the current directory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "platform/keywords.h"
#include "state/nav.h"
#include "state/record.h"

namespace test {

// A fresh temporary directory that is the current directory while it lives.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// Bytes of a file in the current directory (empty when it does not exist).
std::vector<unsigned char> read_file(const std::string& name);
// Writes bytes to a file in the current directory.
void write_file(const std::string& name, const std::vector<unsigned char>& bytes);
bool file_exists(const std::string& name);
// How many files this process has open (a record operation leaves none behind).
int open_files();

// What became of a run.
struct RunResult {
  enum class End { returned, navigated, exited, script_exhausted } end;
  Screen navigated_to{};  // for navigated
  int exit_code = 0;      // for exited
};

// Runs `body` and reports how it ended: by returning, by go() to a screen, by
// the exit path, or by running out of scripted keys.
RunResult run(const std::function<void()>& body);

// Starts a new run as the program does: a fresh screen model, no practice
// game in progress, the dispatcher's notes forgotten. The caller makes the
// fresh state (g = GameRecord{}).
void start_new_run();

// A test of the program: a fresh temporary directory as the current
// directory, a headless host attached, and a fresh state g for the run.
class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest();
  ~ProgramTest() override;
  // Starts a new run within the test: a fresh state and what start_new_run resets.
  void new_run() {
    g = GameRecord{};
    start_new_run();
  }
  TempDir dir;
  host::HeadlessHost host;
  GameRecord g;
  const int files_at_start = open_files();
};

}  // namespace test
