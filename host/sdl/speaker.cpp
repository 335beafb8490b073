// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker: tone state, square-wave rendering and the SDL2 audio device.
#include "host/sdl/speaker.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <thread>

#include "host/posix/clock.h"
#include "host/sdl/sdl.h"

namespace host {

// ---- ToneState ----

void ToneState::set(std::int64_t t_us, double tone_hz) {
  const std::lock_guard lock(mutex_);
  if (tone_hz <= 0 && tone_hz_ <= 0 && changes_.empty()) return;
  changes_.push_back({t_us, tone_hz});
}

bool ToneState::idle() {
  const std::lock_guard lock(mutex_);
  return tone_hz_ <= 0 && changes_.empty();
}

bool ToneState::first_change(std::int64_t& t_us) {
  const std::lock_guard lock(mutex_);
  if (changes_.empty()) return false;
  t_us = changes_.front().t_us;
  return true;
}

void ToneState::clear() {
  const std::lock_guard lock(mutex_);
  changes_.clear();
  tone_hz_ = 0;
  phase_ = 0;
}

void ToneState::render(std::int64_t t0_us, int rate_hz, std::int16_t* out, int n) {
  const std::lock_guard lock(mutex_);
  int i = 0;
  for (;;) {
    // Samples up to the next change (or the end) keep the tone now sounding.
    int end = n;
    bool change_here = false;
    if (!changes_.empty()) {
      const double at = std::ceil(static_cast<double>(changes_.front().t_us - t0_us) * rate_hz / 1e6);
      if (at < n) {
        end = std::max(i, static_cast<int>(std::max(at, -1.0)));
        change_here = true;
      }
    }
    for (; i < end; ++i) {
      if (tone_hz_ <= 0) {
        out[i] = 0;
        continue;
      }
      out[i] = phase_ < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
      phase_ += tone_hz_ / rate_hz;
      if (phase_ >= 1) phase_ -= std::floor(phase_);
    }
    if (!change_here) return;
    tone_hz_ = changes_.front().tone_hz;
    changes_.pop_front();
    if (tone_hz_ <= 0) phase_ = 0;  // the next tone starts on a fresh period
  }
}

// ---- Speaker ----

struct Speaker::Device {
  ToneState tones;

  // The keeper thread and what it is asked, under `mutex`.
  std::mutex mutex;
  std::condition_variable wake;  // a tone to sound, or the end
  std::condition_variable done;  // the keeper has closed everything
  bool closing = false;
  bool keeper_started = false;
  bool keeper_done = false;
  std::thread keeper;
  std::atomic<bool> unavailable{false};  // no SDL or no device: silence for good
  std::atomic<bool> playing{false};
  std::atomic<int> opens{0};

  // Touched by the keeper thread only.
  bool sdl_loaded = false;  // SDL was opened for a tone (never while silent)
  bool sdl_up = false;
  SDL_AudioDeviceID id = 0;

  // The stream clock, set by the keeper before it starts the device and then
  // touched only by the audio callback: sample `pos` sounds at
  // anchor_us + pos / rate.
  bool anchored = false;
  std::int64_t anchor_us = 0;
  std::int64_t pos = 0;
  int rate_hz = kRateHz;
  std::int64_t latency_us = 0;
};

namespace {

// Swallows SDL's log messages: nothing may write to the terminal behind the screen.
void quiet_log(void*, int, SDL_LogPriority, const char*) {}

// Fills the device buffer from the tone state. The stream plays the
// monotonic clock latency_us late, so every change in a buffer is known when
// it is rendered.
void fill_audio(void* user, Uint8* stream, int len) {
  auto* d = static_cast<Speaker::Device*>(user);
  const int n = len / static_cast<int>(sizeof(std::int16_t));
  const std::int64_t wanted_us = monotonic_us() - d->latency_us;
  std::int64_t start_us = d->anchor_us + d->pos * 1000000 / d->rate_hz;
  if (!d->anchored) {
    // A new stream starts where the tone that opened it starts, should
    // the opening have taken longer than the stream's lead: the whole tone
    // sounds, none of it cut.
    std::int64_t first_us = 0;
    const bool late = d->tones.first_change(first_us) && first_us < wanted_us;
    d->anchored = true;
    d->anchor_us = late ? first_us : wanted_us;
    d->pos = 0;
    d->tones.render(d->anchor_us, d->rate_hz, reinterpret_cast<std::int16_t*>(stream), n);
    d->pos += n;
    return;
  }
  // The device's clock and the monotonic one drift apart. The stream follows
  // the monotonic clock again while nothing sounds (so no tone is stretched
  // or cut), or at once when it has run so far ahead that changes would come
  // too late, or far behind.
  const std::int64_t buffer_us = static_cast<std::int64_t>(n) * 1000000 / d->rate_hz;
  const std::int64_t off_us = start_us - wanted_us;
  const bool idle_drift = (off_us > 1000 || off_us < -1000) && d->tones.idle();
  if (idle_drift || off_us > d->latency_us - buffer_us || off_us < -250000) {
    d->anchor_us = wanted_us;
    d->pos = 0;
    start_us = wanted_us;
  }
  d->tones.render(start_us, d->rate_hz, reinterpret_cast<std::int16_t*>(stream), n);
  d->pos += n;
}

// Stops the audio; all of SDL only when nothing else of it (the window's
// video) is still in use. (SDL is loaded on the keeper thread, when the
// first tone needs it.)
void quit_audio() {
  sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (sdl().SDL_WasInit(0) == 0) sdl().SDL_Quit();
}

// Starts SDL's audio (once) and opens the default device, playing; false
// when there is no SDL or no device.
bool open_device(Speaker::Device& d) {
  if (!d.sdl_up) {
    d.sdl_loaded = true;
    if (!sdl().audio) return false;
    sdl().SDL_LogSetOutputFunction(quiet_log, nullptr);
    sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    d.sdl_up = sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!d.sdl_up) return false;
  }
  SDL_AudioSpec want{};
  want.freq = Speaker::kRateHz;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = fill_audio;
  want.userdata = &d;
  SDL_AudioSpec have{};
  // The stream clock is set before the callback can run.
  d.anchored = false;
  d.pos = 0;
  d.rate_hz = Speaker::kRateHz;
  d.latency_us = 512 * 1000000LL / Speaker::kRateHz + 10000;
  const SDL_AudioDeviceID id = sdl().SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) return false;
  d.id = id;
  // The callback does not run before the unpause below.
  d.rate_hz = have.freq;
  d.latency_us = static_cast<std::int64_t>(have.samples) * 1000000 / have.freq + 10000;
  sdl().SDL_PauseAudioDevice(id, 0);
  d.playing = true;
  ++d.opens;
  return true;
}

// Closes the device; SDL's audio stays up for the next tone.
void close_device(Speaker::Device& d) {
  if (d.id != 0) sdl().SDL_CloseAudioDevice(d.id);
  d.id = 0;
  d.playing = false;
}

// The keeper thread: opens the device when a tone waits, closes it once the
// tail of silence after the last tone has passed, and closes everything at
// the end. It sleeps without waking while the device is closed.
void keep_device(const std::shared_ptr<Speaker::Device>& dp) {
  // Signals are for the main thread, which turns them into a clean exit.
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  Speaker::Device& d = *dp;
  constexpr auto kLook = std::chrono::milliseconds(100);
  std::unique_lock lock(d.mutex);
  while (!d.closing) {
    d.wake.wait(lock, [&] { return d.closing || !d.tones.idle(); });
    if (d.closing) break;
    lock.unlock();
    const bool opened = open_device(d);
    if (sdl().SDL_TLSCleanup != nullptr) sdl().SDL_TLSCleanup();  // SDL's per-thread error text
    lock.lock();
    if (!opened) {
      d.unavailable = true;
      d.tones.clear();
      break;
    }
    // Open while something sounds or waits, and for the tail after it.
    std::int64_t silent_since_us = -1;
    while (!d.closing) {
      d.wake.wait_for(lock, kLook, [&] { return d.closing; });
      const std::int64_t now_us = monotonic_us();
      if (!d.tones.idle()) {
        silent_since_us = -1;
      } else if (silent_since_us < 0) {
        silent_since_us = now_us;
      } else if (now_us - silent_since_us >= Speaker::kTailUs) {
        break;
      }
    }
    lock.unlock();
    close_device(d);
    lock.lock();
  }
  lock.unlock();
  if (d.sdl_up) {
    quit_audio();
    d.sdl_up = false;
  }
  if (d.sdl_loaded && sdl().SDL_TLSCleanup != nullptr) sdl().SDL_TLSCleanup();
  lock.lock();
  d.keeper_done = true;
  d.done.notify_all();
}

}  // namespace

Speaker::Speaker() : device_(std::make_shared<Device>()) {}

Speaker::~Speaker() {
  std::unique_lock lock(device_->mutex);
  if (!device_->keeper_started) return;
  device_->closing = true;
  device_->wake.notify_all();
  // An audio system that hangs must not hold the exit up.
  if (!device_->done.wait_for(lock, std::chrono::seconds(1), [&] { return device_->keeper_done; })) {
    lock.unlock();
    device_->keeper.detach();
    return;
  }
  lock.unlock();
  device_->keeper.join();
}

void Speaker::tone(std::int64_t t_us, double tone_hz) {
  Device& d = *device_;
  if (d.unavailable) return;
  d.tones.set(t_us, tone_hz);
  if (tone_hz <= 0) return;
  const std::lock_guard lock(d.mutex);
  if (!d.keeper_started) {
    d.keeper_started = true;
    d.keeper = std::thread(keep_device, device_);
  }
  d.wake.notify_all();
}

bool Speaker::playing() const { return device_->playing; }

int Speaker::opens() const { return device_->opens; }

}  // namespace host
