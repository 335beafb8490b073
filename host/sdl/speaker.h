// SPDX-License-Identifier: GPL-3.0-or-later
// The PC speaker: a square wave through SDL2 audio.
//
// ToneState is what sounds from when: the tone changes with their monotonic
// times, played back by a renderer that places each change on its own sample,
// so a 50 ms beep lasts 50 ms whatever the audio buffer size. Speaker owns the
// audio device, and holds it only while there is something to hear: the first
// tone opens it (on a background thread, so no caller ever waits for it), and
// it is closed again once the last tone has sounded and a short tail of
// silence has passed, so that the notes of a tune share one stream while a
// silent game keeps no stream, no audio thread and no sound server busy.
// Without a device the speaker stays silent and says nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace host {

class ToneState {
 public:
  // Sound tone_hz (0 = silence) from t_us on; changes come in time order.
  // A silence while nothing sounds or waits changes nothing and is dropped.
  void set(std::int64_t t_us, double tone_hz);
  // Fills `out` with n samples at rate_hz that cover the time from t0_us on;
  // consecutive calls must cover consecutive stretches.
  void render(std::int64_t t0_us, int rate_hz, std::int16_t* out, int n);
  // True while silent with no change waiting.
  bool idle();
  // The time of the first change waiting; false when none waits.
  bool first_change(std::int64_t& t_us);
  // Forgets every waiting change and falls silent.
  void clear();

  // Peak level of the wave: about a tenth of full scale, gentle in headphones.
  static constexpr std::int16_t kAmplitude = 3000;

 private:
  struct Change {
    std::int64_t t_us;
    double tone_hz;
  };
  std::mutex mutex_;
  std::deque<Change> changes_;
  double tone_hz_ = 0;  // what sounds at the end of the last render
  double phase_ = 0;    // position in the wave's period, 0-1
};

class Speaker {
 public:
  // Opens nothing yet: the device is opened by the first tone.
  Speaker();
  // Stops the sound and closes the device.
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // Sounds tone_hz (0 = silence) from the monotonic time t_us on.
  void tone(std::int64_t t_us, double tone_hz);
  // True while the audio device is open and plays (tests wait for it).
  bool playing() const;
  // How many times an audio device has been opened so far.
  int opens() const;

  // The sample format: signed 16-bit, one channel.
  static constexpr int kRateHz = 44100;
  // How long the device stays open after the last tone has sounded: longer
  // than the pauses inside a tune and than the audio still buffered on its
  // way out, well under a second.
  static constexpr std::int64_t kTailUs = 500000;

  // The device and its stream clock, shared with the keeper thread and the
  // audio callback.
  struct Device;

 private:
  std::shared_ptr<Device> device_;
};

}  // namespace host
