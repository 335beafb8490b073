// SPDX-License-Identifier: GPL-3.0-or-later
// The pseudo-terminal and its emulator.
#include "tests/host/support/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "host/posix/utf8.h"

// Runs a program on a pseudo-terminal and feeds what it writes to a libvterm emulator, so that a
// test can type keys, wait and read the screen. The constructor sets up terminal and emulator, and
// spawn() then starts the program on them with two extra pipes, one for its reports and one for
// answers to it. Output reaches the emulator only when a call drains the master side, so the
// waiting calls drain on every turn. What cell(), text() and cursor() show is therefore the state
// at the last drain.
extern char** environ;

namespace ptytest {

double now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

namespace {

// Sends the emulator's answers (to queries of the program) back to it.
void vterm_output(const char* s, size_t len, void* user) {
  const int fd = *static_cast<int*>(user);
  while (len > 0) {
    const ssize_t n = write(fd, s, len);
    if (n <= 0) return;
    s += n;
    len -= static_cast<size_t>(n);
  }
}

}  // namespace

// The emulator's property changes: cursor and alternate screen.
struct Callbacks {
  // The emulator calls this while take() feeds it; user is the PtyTerminal registered in the
  // constructor. The cursor's position is not kept here, cursor() asks for it.
  static int termprop(VTermProp prop, VTermValue* val, void* user) {
    auto* t = static_cast<PtyTerminal*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE:
        t->cursor_.visible = val->boolean != 0;
        break;
      case VTERM_PROP_CURSORBLINK:
        t->cursor_.blink = val->boolean != 0;
        break;
      case VTERM_PROP_CURSORSHAPE:
        t->cursor_.shape = val->number;
        break;
      case VTERM_PROP_ALTSCREEN:
        t->altscreen_ = val->boolean != 0;
        break;
      default:
        break;
    }
    return 1;
  }
};

PtyTerminal::PtyTerminal(int cols, int rows) : cols_(cols), rows_(rows) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pty");
  // The parent keeps this side open as well, so the terminal outlives the child: its last output
  // stays readable and modes() works after it has ended.
  slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) throw std::runtime_error("no pty slave");
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_, TIOCSWINSZ, &ws);
  // drain() reads until nothing is left, which would block for good on a blocking descriptor;
  // send() has to cope with EAGAIN in return.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);

  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, vterm_output, &master_);
  screen_ = vterm_obtain_screen(vt_);
  // Static because the emulator keeps the pointer, not a copy of the table.
  static VTermScreenCallbacks callbacks = {};
  callbacks.settermprop = Callbacks::termprop;
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

PtyTerminal::~PtyTerminal() {
  // Once wait_exit() has reaped the child, its number may belong to another process and must not
  // be signalled.
  if (pid_ > 0 && status_ == -1) {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (report_fd_ >= 0) close(report_fd_);
  if (answer_fd_ >= 0) close(answer_fd_);
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
  if (vt_ != nullptr) vterm_free(vt_);
}

void PtyTerminal::spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  int answer_fds[2];
  if (pipe2(answer_fds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  // Everything the child needs is prepared before fork.
  std::vector<std::string> env_strings;
  // An entry in env replaces the inherited one of the same name: TERM=xterm drops whatever TERM
  // the test itself runs with.
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& add : env) replaced = replaced || add.substr(0, add.find('=')) == name;
    if (!replaced) env_strings.push_back(entry);
  }
  for (const auto& add : env) env_strings.push_back(add);
  std::vector<char*> envp, args;
  // These pointers lead into the strings, so env_strings must not grow from here on.
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_copy = argv;
  for (auto& s : argv_copy) args.push_back(s.data());
  args.push_back(nullptr);
  const std::string slave_name = ptsname(master_);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // Only a session leader without a controlling terminal can take one with TIOCSCTTY.
    setsid();
    const int tty = open(slave_name.c_str(), O_RDWR);
    if (tty < 0) _exit(120);
    ioctl(tty, TIOCSCTTY, 0);
    dup2(tty, 0);
    dup2(tty, 1);
    dup2(tty, 2);
    // Moved to 10 or above first, since the next dup2 would overwrite the read end if it were
    // descriptor 3. The copies also lose close-on-exec and so survive execve.
    const int answers = fcntl(answer_fds[0], F_DUPFD, 10);
    dup2(pipe_fds[1], 3);
    dup2(answers, 4);
    if (tty > 4) close(tty);
    // An ignored signal would stay ignored across execve.
    signal(SIGPIPE, SIG_DFL);
    execve(args[0], args.data(), envp.data());
    _exit(121);
  }
  // With this write end left open here, the pipe would never hang up, and report() would wait out
  // its timeout after the child's end.
  close(pipe_fds[1]);
  close(answer_fds[0]);
  if (answer_fd_ >= 0) close(answer_fd_);
  answer_fd_ = answer_fds[1];
  report_fd_ = pipe_fds[0];
  fcntl(report_fd_, F_SETFL, fcntl(report_fd_, F_GETFL) | O_NONBLOCK);
  status_ = -1;
}

void PtyTerminal::answer(std::string_view line) {
  std::string out(line);
  out.push_back('\n');
  std::string_view rest = out;
  while (!rest.empty()) {
    const ssize_t n = write(answer_fd_, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
}

void PtyTerminal::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      // The child may itself be stuck writing to a full terminal; taking its output lets it go on
      // and read its input.
      drain();
      continue;
    }
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void PtyTerminal::take(const char* data, std::size_t n) {
  bytes_out_ += n;
  if (keep_output_) output_.append(data, n);
  vterm_input_write(vt_, data, n);
}

void PtyTerminal::drain() {
  char buf[65536];
  for (;;) {
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return;
    take(buf, static_cast<std::size_t>(n));
  }
}

bool PtyTerminal::pump_until(const std::function<bool()>& pred, int timeout_ms) {
  const double end = now_ms() + timeout_ms;
  for (;;) {
    drain();
    // Tested before the time, so a condition that already holds succeeds even with a timeout of 0.
    if (pred && pred()) return true;
    const double left = end - now_ms();
    if (left <= 0) return false;
    pollfd p = {master_, POLLIN, 0};
    // Waits at most 10 ms, so that pred is asked again even without output; 3.4 ms left becomes 4,
    // not a busy loop of zero waits.
    poll(&p, 1, static_cast<int>(left < 10 ? left + 1 : 10));
  }
}

void PtyTerminal::pump(int ms) { pump_until(nullptr, ms); }

bool PtyTerminal::report(std::string& line, int timeout_ms) {
  const double end = now_ms() + timeout_ms;
  for (;;) {
    // A child blocked on a full terminal would never get to its report.
    drain();
    if (const auto nl = report_buf_.find('\n'); nl != std::string::npos) {
      line = report_buf_.substr(0, nl);
      // Later lines stay for the next call: "a\nb\n" gives "a", then "b".
      report_buf_.erase(0, nl + 1);
      return true;
    }
    const double left = end - now_ms();
    if (left <= 0) return false;
    pollfd p[2] = {{master_, POLLIN, 0}, {report_fd_, POLLIN, 0}};
    poll(p, 2, static_cast<int>(left) + 1);
    // Waiting data is read before a hang-up counts, so reports written just before the end still
    // arrive.
    if ((p[1].revents & POLLIN) != 0) {
      char buf[4096];
      const ssize_t n = read(report_fd_, buf, sizeof buf);
      if (n > 0) report_buf_.append(buf, static_cast<std::size_t>(n));
    } else if ((p[1].revents & POLLHUP) != 0 && (p[0].revents & POLLIN) == 0) {
      drain();
      return false;
    }
  }
}

void PtyTerminal::resize(int cols, int rows) {
  // Output written for the old size must be laid out at that size.
  drain();
  cols_ = cols;
  rows_ = rows;
  vterm_set_size(vt_, rows, cols);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_, TIOCSWINSZ, &ws);
}

void PtyTerminal::kill(int signo) {
  if (pid_ > 0) ::kill(pid_, signo);
}

// Gives the raw wait status, not the exit code: exit code 2 comes back as 512 on Linux. -1 means
// still running at the timeout.
int PtyTerminal::wait_exit(int timeout_ms) {
  if (status_ != -1) return status_;
  const double end = now_ms() + timeout_ms;
  for (;;) {
    drain();
    int st = 0;
    if (wait4(pid_, &st, WNOHANG, &usage_) == pid_) {
      // Takes what the child wrote between the last drain and its end.
      drain();
      status_ = st;
      return st;
    }
    if (now_ms() > end) return -1;
    pollfd p = {master_, POLLIN, 0};
    poll(&p, 1, 5);
  }
}

ShownCell PtyTerminal::cell(int row, int col) const {
  VTermScreenCell c{};
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
  ShownCell s;
  s.ch = c.chars[0];
  s.fg_default = VTERM_COLOR_IS_DEFAULT_FG(&c.fg);
  s.bg_default = VTERM_COLOR_IS_DEFAULT_BG(&c.bg);
  // -1 stands for a colour that is not a palette index.
  s.fg = VTERM_COLOR_IS_INDEXED(&c.fg) ? c.fg.indexed.idx : -1;
  s.bg = VTERM_COLOR_IS_INDEXED(&c.bg) ? c.bg.indexed.idx : -1;
  s.bold = c.attrs.bold != 0;
  s.blink = c.attrs.blink != 0;
  s.reverse = c.attrs.reverse != 0;
  return s;
}

std::string PtyTerminal::text(int row, int from, int n) const {
  // A negative n reaches to the right edge: from 70 of 80 columns, 10 cells.
  if (n < 0) n = cols_ - from;
  std::string out;
  for (int col = from; col < from + n; ++col) {
    const char32_t ch = cell(row, col).ch;
    utf8::append(out, ch == 0 ? U' ' : ch);
  }
  return out;
}

ShownCursor PtyTerminal::cursor() const {
  ShownCursor c = cursor_;
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  c.row = pos.row;
  c.col = pos.col;
  return c;
}

termios PtyTerminal::modes() const {
  termios t{};
  tcgetattr(slave_, &t);
  return t;
}

}  // namespace ptytest
