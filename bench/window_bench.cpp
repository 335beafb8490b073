// The window host's figures under an X server in memory (Xvfb): start-up of
// shirewise --window to its first frame, CPU while it waits at the notice
// screen and at the main menu and during the title sequence, the time of one
// present of a full change, and peak memory.
//
//   bench_window [--quick]
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/stats.h"
#include "host/posix/clock.h"
#include "host/window/window.h"
#include "platform/conio.h"
#include "tests/host/window/xvfb.h"

namespace {

double now_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// CPU time of a process in ms, to the nanosecond (the scheduler's count of
// its main thread's time on a CPU plus the other threads', /proc/<pid>/task/*/schedstat).
double cpu_ms(pid_t pid) {
  double total = 0;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream in(task.path() / "schedstat");
    double ns = 0;
    if (in >> ns) total += ns / 1e6;
  }
  return total;
}

// Peak resident memory of a process in KB.
long peak_kb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

pid_t spawn_window() {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, STDIN_FILENO);
    dup2(null_fd, STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
    execl(SW_BINARY_DIR "/app/shirewise", "shirewise", "--window", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

void end(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

// Presses Return in the window through the X server.
void press_return(unsigned long w) {
  wintest::focus_window(w);
  wintest::press_keys({"Return"});
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  wintest::Xvfb xvfb;
  if (!xvfb.start(1920, 1080)) {
    std::printf("window: skipped (%s)\n", wintest::kNoXvfb);
    return 0;
  }
  char dir[] = "/tmp/shirewise-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) return 1;
  std::filesystem::current_path(dir);

  // Start-up to the first frame.
  const int runs = quick ? 5 : 20;
  std::vector<double> start_ms;
  long peak = 0;
  for (int i = 0; i < runs; ++i) {
    const double t0 = now_ms();
    const pid_t pid = spawn_window();
    if (wintest::wait_for_window("SHIRE WISE", 5000) != 0) start_ms.push_back(now_ms() - t0);
    end(pid);
  }
  std::printf("window (Xvfb 1920x1080, scale 2, drawn into the window's surface)\n");
  std::printf("  start-up, exec to the first frame shown (%d runs): median %.1f ms, p90 %.1f ms\n", runs,
              bench::median(start_ms), bench::quantile(start_ms, 0.9));

  // CPU at the notice screen, during the title sequence, at the main menu.
  {
    const pid_t pid = spawn_window();
    const unsigned long w = wintest::wait_for_window("SHIRE WISE", 5000);
    usleep(300000);
    const double idle_s = quick ? 2 : 5;
    double c0 = cpu_ms(pid);
    usleep(static_cast<useconds_t>(idle_s * 1e6));
    const double notice = cpu_ms(pid) - c0;
    press_return(w);
    c0 = cpu_ms(pid);
    const double t0 = now_ms();
    usleep(5000000);  // the title sequence runs about 5 s
    const double title = cpu_ms(pid) - c0;
    const double title_ms = now_ms() - t0;
    press_return(w);
    usleep(1500000);
    c0 = cpu_ms(pid);
    usleep(static_cast<useconds_t>(idle_s * 1e6));
    const double menu = cpu_ms(pid) - c0;
    peak = peak_kb(pid);
    end(pid);
    std::printf("  CPU at the notice screen: %.2f ms in %.0f s (%.3f %% of one core)\n", notice, idle_s,
                notice / (idle_s * 10));
    std::printf("  CPU during the title sequence: %.0f ms in %.1f s (%.1f %% of one core)\n", title, title_ms / 1000,
                title / title_ms * 100);
    std::printf("  CPU at the main menu (its cursor blinking): %.2f ms in %.0f s (%.3f %% of one core)\n", menu, idle_s,
                menu / (idle_s * 10));
    std::printf("  peak memory: %.1f MB\n", static_cast<double>(peak) / 1024);
  }

  // One present of a full change, in this process.
  {
    con::reset();
    host::WindowHost window;
    std::vector<double> ms;
    std::vector<unsigned char> a(4000), b(4000);
    for (int i = 0; i < 2000; ++i) {
      a[2 * i] = static_cast<unsigned char>(i);
      a[2 * i + 1] = static_cast<unsigned char>(i * 7 & 0x7F);
      b[2 * i] = static_cast<unsigned char>(255 - (i & 0xFF));
      b[2 * i + 1] = static_cast<unsigned char>((i * 7 + 0x11) & 0x7F);
    }
    for (int i = 0; i < (quick ? 50 : 300); ++i) {
      con::puttext(1, 1, 80, 25, i % 2 == 0 ? a.data() : b.data());
      const double t0 = now_ms();
      con::present();
      ms.push_back(now_ms() - t0);
    }
    std::printf("  one present of a full-screen change (render, upload, scale 2, show): median %.2f ms, p90 %.2f ms\n",
                bench::median(ms), bench::quantile(ms, 0.9));
    // The same in full screen, 1920x1080 at a scale of 2.67 (the sharp stretch).
    wintest::focus_window(window.x11_window());
    wintest::press_keys({"F11"});
    window.wait_until(host::monotonic_us() + 500000, false);
    ms.clear();
    for (int i = 0; i < (quick ? 50 : 300); ++i) {
      con::puttext(1, 1, 80, 25, i % 2 == 0 ? a.data() : b.data());
      const double t0 = now_ms();
      con::present();
      ms.push_back(now_ms() - t0);
    }
    std::printf("  the same in full screen, 1920x1080 (scale 2.67, drawn sharp): median %.2f ms, p90 %.2f ms\n",
                bench::median(ms), bench::quantile(ms, 0.9));
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
