// The speaker: tone state, square-wave rendering and the SDL2 audio device.
#include "host/speaker.h"

#include <SDL.h>
#include <dlfcn.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <thread>
#include <type_traits>

#include "host/clock.h"

namespace host {

// ---- ToneState ----

void ToneState::set(std::int64_t t_us, double tone_hz) {
  const std::lock_guard lock(mutex_);
  changes_.push_back({t_us, tone_hz});
}

bool ToneState::idle() {
  const std::lock_guard lock(mutex_);
  return tone_hz_ <= 0 && changes_.empty();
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

  // Opening and closing, shared with the opener thread.
  std::mutex mutex;
  std::condition_variable opened;
  bool opener_done = false;
  bool closing = false;
  bool sdl_up = false;
  SDL_AudioDeviceID id = 0;
  std::atomic<bool> playing{false};
  std::thread opener;

  // The stream clock, touched only by the audio callback: sample `pos`
  // sounds at anchor_us + pos / rate.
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
  // The device's clock and the monotonic one drift apart. The stream follows
  // the monotonic clock again while nothing sounds (so no tone is stretched
  // or cut), or at once when it has run so far ahead that changes would come
  // too late, or far behind.
  const std::int64_t buffer_us = static_cast<std::int64_t>(n) * 1000000 / d->rate_hz;
  const std::int64_t off_us = start_us - wanted_us;
  const bool idle_drift = (off_us > 1000 || off_us < -1000) && d->tones.idle();
  if (!d->anchored || idle_drift || off_us > d->latency_us - buffer_us || off_us < -250000) {
    d->anchored = true;
    d->anchor_us = wanted_us;
    d->pos = 0;
    start_us = wanted_us;
  }
  d->tones.render(start_us, d->rate_hz, reinterpret_cast<std::int16_t*>(stream), n);
  d->pos += n;
}

// The SDL functions the speaker uses. SDL is loaded on the opener thread:
// linking it would make every start wait some milliseconds for the dozens of
// libraries it pulls in, sound or not.
struct Sdl {
  void* lib = nullptr;
  decltype(&SDL_LogSetOutputFunction) log_set_output = nullptr;
  decltype(&SDL_SetHint) set_hint = nullptr;
  decltype(&SDL_InitSubSystem) init_subsystem = nullptr;
  decltype(&SDL_OpenAudioDevice) open_audio_device = nullptr;
  decltype(&SDL_PauseAudioDevice) pause_audio_device = nullptr;
  decltype(&SDL_CloseAudioDevice) close_audio_device = nullptr;
  decltype(&SDL_Quit) quit = nullptr;
  decltype(&SDL_QuitSubSystem) quit_subsystem = nullptr;
  decltype(&SDL_WasInit) was_init = nullptr;
  decltype(&SDL_TLSCleanup) tls_cleanup = nullptr;

  // Loads the library and its functions; false when SDL is not there.
  bool load() {
    lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return false;
    const auto get = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      return fn != nullptr;
    };
    return get(log_set_output, "SDL_LogSetOutputFunction") && get(set_hint, "SDL_SetHint") &&
           get(init_subsystem, "SDL_InitSubSystem") && get(open_audio_device, "SDL_OpenAudioDevice") &&
           get(pause_audio_device, "SDL_PauseAudioDevice") && get(close_audio_device, "SDL_CloseAudioDevice") &&
           get(quit, "SDL_Quit") && get(quit_subsystem, "SDL_QuitSubSystem") && get(was_init, "SDL_WasInit") &&
           get(tls_cleanup, "SDL_TLSCleanup");
  }

  // Stops the audio; all of SDL only when nothing else of it (the window's
  // video) is still in use.
  void quit_audio() {
    quit_subsystem(SDL_INIT_AUDIO);
    if (was_init(0) == 0) quit();
  }
};
Sdl sdl;  // written by the opener thread before it says it is done

// Opens the audio device; runs on the opener thread.
void open_device(const std::shared_ptr<Speaker::Device>& d) {
  // Signals are for the main thread, which turns them into a clean exit.
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);

  SDL_AudioDeviceID id = 0;
  SDL_AudioSpec have{};
  bool up = false;
  if (sdl.load()) {
    sdl.log_set_output(quiet_log, nullptr);
    sdl.set_hint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    up = sdl.init_subsystem(SDL_INIT_AUDIO) == 0;
  }
  if (up) {
    SDL_AudioSpec want{};
    want.freq = Speaker::kRateHz;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = fill_audio;
    want.userdata = d.get();
    id = sdl.open_audio_device(nullptr, 0, &want, &have, 0);
    if (id == 0) {
      sdl.quit_audio();  // no device: nothing of SDL's stays running
      up = false;
    }
  }
  if (sdl.tls_cleanup != nullptr) sdl.tls_cleanup();  // SDL's per-thread error text
  const std::lock_guard lock(d->mutex);
  d->sdl_up = up;
  if (id != 0) {
    d->id = id;
    d->rate_hz = have.freq;
    d->latency_us = static_cast<std::int64_t>(have.samples) * 1000000 / have.freq + 10000;
    if (!d->closing) {
      sdl.pause_audio_device(id, 0);
      d->playing = true;
    }
  }
  d->opener_done = true;
  d->opened.notify_all();
}

// Closes the device and SDL once the opener is done with them.
void close_device(Speaker::Device& d) {
  if (d.id != 0) sdl.close_audio_device(d.id);
  d.id = 0;
  d.playing = false;
  if (d.sdl_up) {
    sdl.quit_audio();
    sdl.tls_cleanup();
  }
  d.sdl_up = false;
}

}  // namespace

Speaker::Speaker() : device_(std::make_shared<Device>()) { device_->opener = std::thread(open_device, device_); }

Speaker::~Speaker() {
  std::unique_lock lock(device_->mutex);
  device_->closing = true;
  // An audio system that hangs while opening must not hold the exit up.
  if (!device_->opened.wait_for(lock, std::chrono::seconds(1), [&] { return device_->opener_done; })) {
    lock.unlock();
    device_->opener.detach();
    return;
  }
  lock.unlock();
  device_->opener.join();
  close_device(*device_);
}

void Speaker::tone(std::int64_t t_us, double tone_hz) { device_->tones.set(t_us, tone_hz); }

bool Speaker::playing() const { return device_->playing; }

}  // namespace host
