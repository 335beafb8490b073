// SPDX-License-Identifier: GPL-3.0-or-later
// The window host's exit signals: a watcher thread takes them and wakes the
// event wait.
//
// SIGINT, SIGTERM, SIGHUP and SIGQUIT are blocked in every thread and taken
// by a watcher thread, which notes the signal and wakes the event wait with
// an SDL event (SDL_PushEvent may be called from any thread, not from a
// signal handler). A second signal before the program has acted on the
// first ends it at once.
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

#include "host/posix/exit_signals.h"
#include "host/window/impl.h"

namespace host {
namespace {

std::atomic<int> g_exit_signal{0};
std::atomic<bool> g_watcher_stopping{false};
Uint32 g_wake_event = 0;  // SDL_USEREVENT, pushed to wake the wait

// The watcher thread's loop.
void watch_signals() {
  const sigset_t set = exit_signal_set();
  for (;;) {
    int signo = 0;
    if (sigwait(&set, &signo) != 0) continue;
    if (g_watcher_stopping) return;
    if (g_exit_signal.exchange(signo) != 0) _exit(128 + signo);
    SDL_Event ev{};
    ev.type = g_wake_event;
    sdl().SDL_PushEvent(&ev);
  }
}

}  // namespace

void note_window_exit(int signo) { g_exit_signal = signo; }

int window_exit_signal() { return g_exit_signal.load(); }

void WindowHost::Impl::start_watcher() {
  g_wake_event = SDL_USEREVENT;
  g_exit_signal = 0;
  g_watcher_stopping = false;
  const sigset_t set = exit_signal_set();
  pthread_sigmask(SIG_BLOCK, &set, &old_mask);
  watcher = std::thread(watch_signals);
}

void WindowHost::Impl::stop_watcher() {
  if (!watcher.joinable()) return;
  g_watcher_stopping = true;
  pthread_kill(watcher.native_handle(), SIGQUIT);
  watcher.join();
  // A signal that came meanwhile is dropped rather than killing the
  // program on its way out: the exit is under way already.
  const sigset_t set = exit_signal_set();
  const timespec zero{};
  while (sigtimedwait(&set, nullptr, &zero) > 0) {
  }
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
}

}  // namespace host
