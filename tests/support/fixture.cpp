// SPDX-License-Identifier: GPL-3.0-or-later
// The test fixture.
#include "tests/support/fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "records/practice_log.h"
#include "screens/trace.h"
#include "state/nav.h"

namespace test {

// Gives a test a scratch directory, small file helpers and a way to run program code and learn how
// it ended. The directory becomes the current one on construction and the earlier one comes back
// on destruction, so relative names given to the file helpers land inside it. The exceptions that
// end program code become a value a test can compare.
TempDir::TempDir() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "shirewise-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  // Adds the owner's rights back first, since a test may have taken them away and remove_all needs
  // them to delete entries.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::vector<unsigned char> read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& name, const std::vector<unsigned char>& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool file_exists(const std::string& name) { return std::filesystem::exists(name); }

int open_files() {
  int count = 0;
  // The count includes the descriptor the iterator itself holds, so results mean something only
  // when compared with each other.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

RunResult run(const std::function<void()>& body) {
  try {
    body();
    return {RunResult::End::returned};
  } catch (const Navigate& n) {
    return {RunResult::End::navigated, n.to};
  } catch (const ExitProgram& e) {
    return {RunResult::End::exited, {}, e.code};
  } catch (const host::ScriptExhausted&) {
    return {RunResult::End::script_exhausted};
  }
}

void start_new_run() {
  con::reset();
  reset_practice_log_state();
  trace_run_start();
}

ProgramTest::ProgramTest() {
  start_new_run();
  con::attach(&host);
}

// Runs before the host member is destroyed, so con is not left attached to it.
ProgramTest::~ProgramTest() { con::attach(nullptr); }

}  // namespace test
