// SPDX-License-Identifier: GPL-3.0-or-later
// A real pseudo-terminal with a terminal emulator (libvterm) on its far end:
// runs a program on the terminal side, feeds it key bytes, and shows what the
// program drew, cell by cell. Shared by the terminal host's tests and benchmarks.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace ptytest {

// One cell as the emulator shows it.
struct ShownCell {
  char32_t ch = 0;         // first code point (0 for an empty cell)
  bool fg_default = true;  // no foreground colour set
  bool bg_default = true;  // no background colour set
  int fg = -1, bg = -1;    // palette index when indexed, else -1
  bool bold = false, blink = false, reverse = false;
};

// The emulator's cursor.
struct ShownCursor {
  int row = 0, col = 0;  // 0-based
  bool visible = true;
  int shape = 1;  // 1 block, 2 underline, 3 bar
  bool blink = true;
};

class PtyTerminal {
 public:
  // A terminal of cols x rows.
  PtyTerminal(int cols, int rows);
  // Kills a program still running.
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // Starts argv[0] (a path) with the terminal as its controlling terminal on
  // stdin, stdout and stderr, `env` added to the environment, the write
  // end of a report pipe as its file descriptor 3 and the read end of an
  // answer pipe as its file descriptor 4.
  void spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env);
  pid_t pid() const { return pid_; }

  // Types bytes as the terminal's keyboard would send them.
  void send(std::string_view bytes);
  // Reads the program's output into the emulator for ms milliseconds.
  void pump(int ms);
  // Reads output until pred holds or timeout_ms passes; true when it held.
  bool pump_until(const std::function<bool()>& pred, int timeout_ms);
  // The next line the program wrote to its report pipe (without the newline),
  // reading output meanwhile; false on timeout or when the pipe closed.
  bool report(std::string& line, int timeout_ms);
  // Writes one line (a newline added) to the program's answer pipe.
  void answer(std::string_view line);
  // Reads what output is already waiting, without blocking.
  void drain();

  // Changes the terminal's size (the program gets SIGWINCH).
  void resize(int cols, int rows);
  // Sends a signal to the program.
  void kill(int signo);
  // Waits for the program to end, reading its output; the wait status, or -1 on timeout.
  int wait_exit(int timeout_ms);
  // What the ended program used (peak memory in ru_maxrss, CPU time).
  const rusage& usage() const { return usage_; }

  ShownCell cell(int row, int col) const;  // 0-based
  // A row as UTF-8, from column `from` for n cells.
  std::string text(int row, int from = 0, int n = -1) const;
  ShownCursor cursor() const;
  bool altscreen() const { return altscreen_; }
  int cols() const { return cols_; }
  int rows() const { return rows_; }

  // The terminal side, for programs started by other means.
  int slave_fd() const { return slave_; }
  // The terminal modes of the terminal side now.
  termios modes() const;
  // Bytes the program has written to the terminal so far.
  std::uint64_t bytes_out() const { return bytes_out_; }
  // Everything the program has written to the terminal, when kept.
  const std::string& output() const { return output_; }
  void keep_output(bool keep) { keep_output_ = keep; }

 private:
  void take(const char* data, std::size_t n);

  int cols_, rows_;
  int master_ = -1;
  int slave_ = -1;
  int report_fd_ = -1;
  int answer_fd_ = -1;
  std::string report_buf_;
  pid_t pid_ = -1;
  int status_ = -1;
  rusage usage_{};
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  ShownCursor cursor_;
  bool altscreen_ = false;
  std::uint64_t bytes_out_ = 0;
  bool keep_output_ = false;
  std::string output_;
  friend struct Callbacks;
};

// Milliseconds of the monotonic clock.
double now_ms();

}  // namespace ptytest
