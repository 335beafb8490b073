// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker's cost on a desktop with a sound server: a PulseAudio server of
// its own (a null sink, in a runtime folder of its own) and the game in a
// terminal (a pseudo-terminal) and in a window (Xvfb). For each host and the
// speaker on and off: CPU of the game (all its threads) and of the sound
// server over the same span at the notice screen (still), during the title
// sequence (its 16 tones and animation) and at the main menu; the most
// sink inputs (streams) the server had while the game was silent. Then, in
// this process, how long a tone takes from the call to the server's sink,
// after a silence (the device opened by the tone) and inside a tune (the
// stream running, as a stream kept open for ever would).
//
//   bench_speaker [--quick] [--binary PATH]   (PATH: another build's shirewise)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/stats.h"
#include "host/posix/clock.h"
#include "host/sdl/speaker.h"
#include "tests/host/support/pty_terminal.h"
#include "tests/host/window/xvfb.h"

namespace {

double now_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// CPU time of a process in ms, to the nanosecond: every thread's time on a
// CPU (/proc/<pid>/task/*/schedstat). A thread that has ended keeps the time
// last seen of it, so the audio thread's share stays counted after the
// device closes (the watcher samples every 100 ms).
class CpuClock {
 public:
  explicit CpuClock(pid_t pid) : pid_(pid) {}
  double ms() {
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", ec)) {
      std::ifstream in(task.path() / "schedstat");
      double ns = 0;
      if (!(in >> ns)) continue;
      const std::string tid = task.path().filename().string();
      bool known = false;
      for (auto& [id, seen_ns] : threads_)
        if (id == tid) {
          seen_ns = std::max(seen_ns, ns);
          known = true;
        }
      if (!known) threads_.emplace_back(tid, ns);
    }
    double total = 0;
    for (const auto& [id, seen_ns] : threads_) total += seen_ns / 1e6;
    return total;
  }

 private:
  pid_t pid_;
  std::vector<std::pair<std::string, double>> threads_;
};

// Runs a command and gives its standard output.
std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r"); p != nullptr) {
    char buf[512];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// A PulseAudio server with a null sink, in a runtime folder of its own.
class SoundServer {
 public:
  bool start() {
    char dir[] = "/tmp/shirewise-pulse-XXXXXX";
    if (mkdtemp(dir) == nullptr) return false;
    dir_ = dir;
    socket_ = dir_ + "/native";
    pid_ = fork();
    if (pid_ == 0) {
      const int null_fd = open("/dev/null", O_RDWR);
      dup2(null_fd, STDIN_FILENO);
      dup2(null_fd, STDOUT_FILENO);
      dup2(null_fd, STDERR_FILENO);
      setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
      setenv("HOME", dir_.c_str(), 1);
      const std::string native = "module-native-protocol-unix socket=" + socket_ + " auth-anonymous=1";
      execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false",
             "--disallow-exit", "--log-target=stderr", "-L", "module-null-sink", "-L", native.c_str(),
             static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid_ < 0) return false;
    setenv("PULSE_SERVER", ("unix:" + socket_).c_str(), 1);
    for (int i = 0; i < 500; ++i) {
      if (output_of("pactl info 2>/dev/null").find("Server Name") != std::string::npos) return true;
      usleep(10000);
    }
    return false;
  }
  ~SoundServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string dir_, socket_;
};

// A program run with its standard output read here, without waiting (its
// stderr to /dev/null); ended with SIGTERM when this goes.
class ChildOutput {
 public:
  ChildOutput() = default;
  ChildOutput(const ChildOutput&) = delete;
  ChildOutput& operator=(const ChildOutput&) = delete;
  ~ChildOutput() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  // Starts argv[0] (found on PATH) with the arguments that follow; false when
  // it could not be started.
  bool start(std::vector<const char*> argv) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      close(fds[1]);
      const int null_fd = open("/dev/null", O_RDWR);
      dup2(null_fd, STDERR_FILENO);
      execvp(argv[0], const_cast<char* const*>(argv.data()));
      _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      return false;
    }
    fd_ = fds[0];
    fcntl(fd_, F_SETFL, O_NONBLOCK);
    return true;
  }
  // The read end of the program's output (non-blocking).
  int fd() const { return fd_; }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
};

// Counts the streams playing into the server from its events (one
// "pactl subscribe" connection, so that counting costs the server nothing
// while nothing changes).
class StreamCounter {
 public:
  bool start() {
    if (!child_.start({"pactl", "subscribe"})) return false;
    usleep(200000);
    return true;
  }
  // Reads the events so far; the streams open now.
  int now() {
    char buf[4096];
    ssize_t n = 0;
    while ((n = read(child_.fd(), buf, sizeof buf)) > 0) pending_.append(buf, static_cast<std::size_t>(n));
    for (std::size_t nl = pending_.find('\n'); nl != std::string::npos; nl = pending_.find('\n')) {
      const std::string line = pending_.substr(0, nl);
      pending_.erase(0, nl + 1);
      if (line.find("on sink-input") == std::string::npos) continue;
      if (line.find("'new'") != std::string::npos) ++open_;
      if (line.find("'remove'") != std::string::npos) --open_;
    }
    return open_;
  }

 private:
  ChildOutput child_;
  std::string pending_;
  int open_ = 0;
};

// What one span of a run cost.
struct Span {
  double game_ms = 0, server_ms = 0, seconds = 0;
  int most_streams = 0;
};

// Watches a span of `seconds`: CPU of the game and the server, and the most
// streams open at once; `pump` keeps the game's output read.
template <class Pump>
Span watch(pid_t game, pid_t server, StreamCounter& streams, double seconds, Pump pump) {
  Span s;
  CpuClock game_cpu(game), server_cpu(server);
  const double g0 = game_cpu.ms(), s0 = server_cpu.ms(), t0 = now_ms();
  s.most_streams = streams.now();
  while (now_ms() - t0 < seconds * 1000) {
    pump(100);
    game_cpu.ms();
    s.most_streams = std::max(s.most_streams, streams.now());
  }
  s.seconds = (now_ms() - t0) / 1000;
  s.game_ms = game_cpu.ms() - g0;
  s.server_ms = server_cpu.ms() - s0;
  return s;
}

void print_span(const char* what, const Span& s, bool silent) {
  std::printf("    %-30s game %7.2f ms (%6.3f %%)  server %7.2f ms (%6.3f %%)", what, s.game_ms,
              s.game_ms / (s.seconds * 10), s.server_ms, s.server_ms / (s.seconds * 10));
  if (silent) std::printf("  streams: at most %d", s.most_streams);
  std::printf("\n");
}

// The three spans of one run.
struct Run {
  Span still, title, menu;
};

// A run in a pseudo-terminal: the notice screen, the title sequence from its
// key on, the main menu.
Run run_terminal(const std::string& binary, double seconds, pid_t server, StreamCounter& streams) {
  Run r;
  ptytest::PtyTerminal t(80, 25);
  t.spawn({binary}, {"TERM=xterm-256color"});
  const auto pump = [&](int ms) { t.pump(ms); };
  t.pump(1500);  // the notice screen is up
  r.still = watch(t.pid(), server, streams, seconds, pump);
  t.send("\r");
  r.title = watch(t.pid(), server, streams, seconds, pump);
  t.send("\r");
  t.pump(1500);
  r.menu = watch(t.pid(), server, streams, seconds, pump);
  t.kill(SIGTERM);
  t.wait_exit(5000);
  return r;
}

// The same in a window under Xvfb.
Run run_window(const std::string& binary, double seconds, pid_t server, StreamCounter& streams) {
  Run r;
  const pid_t pid = fork();
  if (pid == 0) {
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, STDIN_FILENO);
    dup2(null_fd, STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
    execl(binary.c_str(), "shirewise", "--window", static_cast<char*>(nullptr));
    _exit(127);
  }
  const unsigned long w = wintest::wait_for_window("SHIRE WISE", 10000);
  const auto pump = [](int ms) { usleep(static_cast<useconds_t>(ms) * 1000); };
  const auto press = [&] {
    wintest::focus_window(w);
    wintest::press_keys({"Return"});
  };
  usleep(1000000);
  r.still = watch(pid, server, streams, seconds, pump);
  press();
  r.title = watch(pid, server, streams, seconds, pump);
  press();
  usleep(1500000);
  r.menu = watch(pid, server, streams, seconds, pump);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  return r;
}

// Reads the null sink's monitor (parec) and gives the time in ms from
// `sounded_at_ms` to the first sample that is not silence; -1 when none came
// within a second.
class SinkListener {
 public:
  bool start() {
    return child_.start(
        {"parec", "-d", "null.monitor", "--raw", "--format=s16le", "--channels=1", "--rate=44100", "--latency-msec=2"});
  }
  // Drops what has been recorded so far.
  void drain() {
    char buf[4096];
    while (read(child_.fd(), buf, sizeof buf) > 0) {
    }
  }
  // Ms from t0_ms until a sample that is not silence arrives; -1 after 1 s.
  double until_sound(double t0_ms) {
    std::int16_t buf[2048];
    while (now_ms() - t0_ms < 1000) {
      pollfd p{child_.fd(), POLLIN, 0};
      poll(&p, 1, 10);
      const ssize_t n = read(child_.fd(), buf, sizeof buf);
      if (n <= 0) continue;
      for (ssize_t i = 0; i < n / 2; ++i)
        if (std::abs(buf[i]) > 100) return now_ms() - t0_ms;
    }
    return -1;
  }

 private:
  ChildOutput child_;
};

// Tone start, from the call to the sink, after a silence and inside a tune.
void tone_start(int runs) {
  setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
  SinkListener ear;
  if (!ear.start()) {
    std::printf("  tone start: skipped (no parec)\n");
    return;
  }
  usleep(300000);
  host::Speaker speaker;
  std::vector<double> after_silence, in_tune;
  for (int i = 0; i < runs; ++i) {
    // A silence longer than the tail: the device is closed.
    usleep(static_cast<useconds_t>(host::Speaker::kTailUs + 400000));
    ear.drain();
    double t0 = now_ms();
    std::int64_t t = host::monotonic_us();
    speaker.tone(t, 500);
    speaker.tone(t + 50000, 0);
    if (const double ms = ear.until_sound(t0); ms >= 0) after_silence.push_back(ms);
    // 150 ms later, inside the tail: the stream runs.
    usleep(150000);
    ear.drain();
    t0 = now_ms();
    t = host::monotonic_us();
    speaker.tone(t, 500);
    speaker.tone(t + 50000, 0);
    if (const double ms = ear.until_sound(t0); ms >= 0) in_tune.push_back(ms);
  }
  std::printf("  tone start, from the call to the server's sink (%d runs; the recording's own delay included):\n",
              runs);
  std::printf("    after a silence (the tone opens the device): median %.1f ms, p90 %.1f ms, heard %zu\n",
              bench::median(after_silence), bench::quantile(after_silence, 0.9), after_silence.size());
  std::printf(
      "    inside a tune (the stream running, as when it stayed open): median %.1f ms, p90 %.1f ms, heard %zu\n",
      bench::median(in_tune), bench::quantile(in_tune, 0.9), in_tune.size());
  std::printf("    device opened %d times\n", speaker.opens());
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  std::string binary = SW_BINARY_DIR "/app/shirewise";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) quick = true;
    if (std::strcmp(argv[i], "--binary") == 0 && i + 1 < argc) binary = argv[++i];
  }
  SoundServer server;
  if (!server.start()) {
    std::printf("speaker: skipped (PulseAudio did not start: apt install pulseaudio pulseaudio-utils)\n");
    return 0;
  }
  const double seconds = quick ? 2 : 10;
  char dir[] = "/tmp/shirewise-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) return 1;
  std::filesystem::current_path(dir);
  StreamCounter streams;
  if (!streams.start()) {
    std::printf("speaker: skipped (no pactl: apt install pulseaudio-utils)\n");
    return 0;
  }
  wintest::Xvfb xvfb;
  const bool have_x = xvfb.start(1280, 1024);
  std::printf("speaker (PulseAudio null sink; CPU of all threads over %.0f s per span, %% of one core)\n", seconds);
  std::printf("  server alone, idle: %.2f ms in 2 s\n", [&] {
    CpuClock cpu(server.pid());
    const double c0 = cpu.ms();
    usleep(2000000);
    return cpu.ms() - c0;
  }());
  for (const bool window : {false, true}) {
    if (window && !have_x) {
      std::printf("  window: skipped (%s)\n", wintest::kNoXvfb);
      continue;
    }
    for (const bool on : {true, false}) {
      std::ofstream(std::string(dir) + "/setup.dat", std::ios::binary).put(on ? 1 : 0);
      std::printf("  %s, speaker %s:\n", window ? "window" : "terminal", on ? "on" : "off");
      const Run r = window ? run_window(binary, seconds, server.pid(), streams)
                           : run_terminal(binary, seconds, server.pid(), streams);
      print_span("notice screen (still)", r.still, true);
      print_span("title sequence (from its key)", r.title, true);
      print_span("main menu", r.menu, true);
    }
  }
  tone_start(quick ? 5 : 20);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
