// SPDX-License-Identifier: GPL-3.0-or-later
// The window host's figures on X11 (an X server in memory, Xvfb) and on
// Wayland (weston nested in Xvfb, SDL's renderer drawing in software
// there, as on a machine without a graphics driver): start-up of
// shirewise --window to its first frame, CPU while it waits at the notice
// screen and at the main menu and during the title sequence (the
// compositor's beside it on Wayland), the time of one present of a full
// change at scale 2 and in full screen, and peak memory.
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
#include "tests/host/window/weston.h"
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
    if (std::getenv("WAYLAND_DISPLAY") != nullptr) setenv("SDL_VIDEODRIVER", "wayland", 1);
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

// Where the figures are made: X11 alone, or a Wayland compositor in it.
struct Display {
  const char* name;
  const wintest::Weston* weston = nullptr;  // for Wayland
};

// Waits up to timeout_ms for the game's window to show its first frame: the
// X window, or on Wayland the compositor showing more than its background
// in the window's proportions. The X window that takes its keys (the
// compositor's output on Wayland); 0 when none came.
unsigned long wait_for_game(const Display& d, int timeout_ms) {
  if (d.weston == nullptr) return wintest::wait_for_window("SHIRE WISE", timeout_ms);
  for (int waited = 0; waited < timeout_ms; ++waited) {
    int w = 0, h = 0, x = 0, y = 0, bw = 0, bh = 0;
    const std::vector<std::uint32_t> shown = d.weston->output_image(w, h);
    if (!shown.empty() &&
        wintest::bounds_apart_from(shown, w, h, wintest::kWestonBackground, x, y, bw, bh, d.weston->cursor_corner()) &&
        wintest::game_proportions(bw, bh))
      return d.weston->output_window();
    usleep(1000);
  }
  return 0;
}

// The CPU of the compositor, when there is one.
double compositor_ms(const Display& d) { return d.weston == nullptr ? 0 : cpu_ms(d.weston->pid()); }

// The figures of shirewise --window on one display system.
void measure(const Display& d, bool quick) {
  // Start-up to the first frame.
  const int runs = quick ? 5 : 20;
  std::vector<double> start_ms;
  long peak = 0;
  for (int i = 0; i < runs; ++i) {
    const double t0 = now_ms();
    const pid_t pid = spawn_window();
    if (wait_for_game(d, 5000) != 0) start_ms.push_back(now_ms() - t0);
    end(pid);
    // Gone from the compositor before the next start.
    if (d.weston != nullptr) usleep(200000);
  }
  std::printf("window on %s (1920x1080, scale 2)\n", d.name);
  std::printf("  start-up, exec to the first frame shown (%d runs): median %.1f ms, p90 %.1f ms\n", runs,
              bench::median(start_ms), bench::quantile(start_ms, 0.9));

  // CPU at the notice screen, during the title sequence, at the main menu.
  {
    const pid_t pid = spawn_window();
    const unsigned long w = wait_for_game(d, 5000);
    usleep(300000);
    const double idle_s = quick ? 2 : 5;
    double c0 = cpu_ms(pid), k0 = compositor_ms(d);
    usleep(static_cast<useconds_t>(idle_s * 1e6));
    const double notice = cpu_ms(pid) - c0, notice_k = compositor_ms(d) - k0;
    press_return(w);
    c0 = cpu_ms(pid);
    k0 = compositor_ms(d);
    const double t0 = now_ms();
    usleep(5000000);  // the title sequence runs about 5 s
    const double title = cpu_ms(pid) - c0, title_k = compositor_ms(d) - k0;
    const double title_ms = now_ms() - t0;
    press_return(w);
    usleep(1500000);
    c0 = cpu_ms(pid);
    k0 = compositor_ms(d);
    usleep(static_cast<useconds_t>(idle_s * 1e6));
    const double menu = cpu_ms(pid) - c0, menu_k = compositor_ms(d) - k0;
    peak = peak_kb(pid);
    end(pid);
    const auto also = [&](double ms, double span_ms) {
      if (d.weston == nullptr) return std::string();
      char text[64];
      std::snprintf(text, sizeof text, "; the compositor %.3f %%", ms / span_ms * 100);
      return std::string(text);
    };
    std::printf("  CPU at the notice screen: %.2f ms in %.0f s (%.3f %% of one core%s)\n", notice, idle_s,
                notice / (idle_s * 10), also(notice_k, idle_s * 1000).c_str());
    std::printf("  CPU during the title sequence: %.0f ms in %.1f s (%.1f %% of one core%s)\n", title, title_ms / 1000,
                title / title_ms * 100, also(title_k, title_ms).c_str());
    std::printf("  CPU at the main menu (its cursor blinking): %.2f ms in %.0f s (%.3f %% of one core%s)\n", menu,
                idle_s, menu / (idle_s * 10), also(menu_k, idle_s * 1000).c_str());
    std::printf("  peak memory: %.1f MB\n", static_cast<double>(peak) / 1024);
  }

  // One present of a full change, in this process.
  {
    if (d.weston != nullptr) setenv("SDL_VIDEODRIVER", "wayland", 1);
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
    const auto presents = [&] {
      ms.clear();
      for (int i = 0; i < (quick ? 50 : 300); ++i) {
        con::puttext(1, 1, 80, 25, i % 2 == 0 ? a.data() : b.data());
        const double t0 = now_ms();
        con::present();
        ms.push_back(now_ms() - t0);
      }
    };
    const auto one_cell = [&] {
      std::vector<double> cell_ms;
      for (int i = 0; i < (quick ? 50 : 300); ++i) {
        con::gotoxy(40, 12);
        con::putch(i % 2 == 0 ? 'A' : 'B');
        const double t0 = now_ms();
        con::present();
        cell_ms.push_back(now_ms() - t0);
      }
      return cell_ms;
    };
    window.wait_until(host::monotonic_us() + 300000, false);
    presents();
    std::printf("  one present of a full-screen change (render, upload, scale 2, show): median %.2f ms, p90 %.2f ms\n",
                bench::median(ms), bench::quantile(ms, 0.9));
    std::vector<double> cell = one_cell();
    std::printf("  one present of one changed cell (a blink's cost): median %.3f ms, p90 %.3f ms\n",
                bench::median(cell), bench::quantile(cell, 0.9));
    // The same in full screen, 1920x1080 at a scale of 2.67 (the sharp stretch).
    wintest::focus_window(d.weston != nullptr ? d.weston->output_window() : window.x11_window());
    wintest::press_keys({"F11"});
    window.wait_until(host::monotonic_us() + 500000, false);
    presents();
    std::printf("  the same in full screen, 1920x1080 (scale 2.67, drawn sharp): median %.2f ms, p90 %.2f ms\n",
                bench::median(ms), bench::quantile(ms, 0.9));
    cell = one_cell();
    std::printf("  one changed cell in full screen: median %.3f ms, p90 %.3f ms\n", bench::median(cell),
                bench::quantile(cell, 0.9));
    unsetenv("SDL_VIDEODRIVER");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  char dir[] = "/tmp/shirewise-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) return 1;
  std::filesystem::current_path(dir);
  {
    wintest::Xvfb xvfb;
    if (!xvfb.start(1920, 1080)) {
      std::printf("window: skipped (%s)\n", wintest::kNoXvfb);
      return 0;
    }
    measure({"X11, Xvfb, drawn into the window's surface"}, quick);
  }
  {
    // The X screen larger than the compositor's output: its pointer kept out.
    wintest::Xvfb xvfb;
    wintest::Weston weston;
    if (xvfb.start(2000, 1200) && weston.start(1920, 1080)) {
      measure({"Wayland, weston, drawn through SDL's renderer (OpenGL in software)", &weston}, quick);
    } else {
      std::printf("window on Wayland: skipped (%s)\n", wintest::kNoWeston);
    }
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
