// SPDX-License-Identifier: GPL-3.0-or-later
// The real executable started as from a desktop's menu (program.h).
#include "tests/host/window/program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace wintest {

namespace {
std::atomic<int> started{0};  // programs started by this process, for their stderr files' names
}  // namespace

Program::Program(const std::vector<std::string>& args, const std::vector<std::string>& env,
                 const std::vector<std::string>& runner, const std::string& asan_more) {
  // The process id keeps names apart between test processes, the counter between programs of one
  // process.
  err_path_ = std::filesystem::temp_directory_path() /
              ("shirewise-stderr-" + std::to_string(getpid()) + "-" + std::to_string(started++));
  pid_ = fork();
  // The parent returns here; the child never does: it becomes the program or exits.
  if (pid_ != 0) return;
  const int null_fd = open("/dev/null", O_RDWR);
  const int err_fd = open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(null_fd, STDIN_FILENO);
  dup2(null_fd, STDOUT_FILENO);
  dup2(err_fd, STDERR_FILENO);
  std::vector<std::string> all = runner;
  all.push_back(SW_BINARY_DIR "/app/shirewise");
  all.insert(all.end(), args.begin(), args.end());
  // The pointers are taken once the strings are complete, since a later push_back could move them.
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envs = env;
  // Under the sanitizers: no report of the suppressed leak on stderr.
  envs.push_back("LSAN_OPTIONS=print_suppressions=0");
  // execve replaces the whole environment, so the sanitizers' options are handed on; asan_more
  // brings its own separator, as in ":detect_leaks=0".
  if (const char* asan = std::getenv("ASAN_OPTIONS"); asan != nullptr)
    envs.push_back(std::string("ASAN_OPTIONS=") + asan + asan_more);
  std::vector<char*> envp;
  for (auto& e : envs) envp.push_back(e.data());
  envp.push_back(nullptr);
  // No search of PATH: a runner must be named by its path.
  execve(argv[0], argv.data(), envp.data());
  // _exit skips the exit handlers and stdio buffers copied from the test process.
  _exit(127);
}

Program::~Program() {
  // After a failed fork pid_ is -1, which kill would take as every process; once reaped, the
  // number may belong to another.
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  std::error_code ec;
  std::filesystem::remove(err_path_, ec);
}

int Program::wait_exit(int timeout_ms) {
  for (int waited = 0; waited < timeout_ms; waited += 5) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      ended_ = true;
      // SIGTERM is 15, so a death by it gives 143.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return -1;
}

void Program::signal(int signo) { kill(pid_, signo); }

std::string Program::err() const {
  std::ifstream in(err_path_);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace wintest
