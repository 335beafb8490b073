// SPDX-License-Identifier: GPL-3.0-or-later
// The real executable started as from a desktop's menu: stdin and stdout on
// /dev/null (no terminal), stderr kept in a file, in the current directory,
// with only the environment given.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace wintest {

class Program {
 public:
  // Starts shirewise with `args` and `env`; through `runner` (a program and
  // its arguments, such as setpriv) when one is given; `asan_more` is added
  // to the sanitizers' options when they are set.
  Program(const std::vector<std::string>& args, const std::vector<std::string>& env,
          const std::vector<std::string>& runner = {}, const std::string& asan_more = "");
  // Kills the program if it still runs, and removes its stderr file.
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The exit status (128 + signal for a signal death), or -1 after timeout_ms.
  int wait_exit(int timeout_ms = 5000);
  // Sends it a signal.
  void signal(int signo);
  // What it wrote on stderr so far.
  std::string err() const;

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  std::filesystem::path err_path_;
};

}  // namespace wintest
