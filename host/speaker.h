// The PC speaker: a square wave through SDL2 audio.
//
// ToneState is what sounds from when: the tone changes with their monotonic
// times, played back by a renderer that places each change on its own sample,
// so a 50 ms beep lasts 50 ms whatever the audio buffer size. Speaker owns the
// audio device, opened on a background thread so that start-up never waits for
// it; without a device the speaker stays silent and says nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace host {

class ToneState {
 public:
  // Sound tone_hz (0 = silence) from t_us on; changes come in time order.
  void set(std::int64_t t_us, double tone_hz);
  // Fills `out` with n samples at rate_hz that cover the time from t0_us on;
  // consecutive calls must cover consecutive stretches.
  void render(std::int64_t t0_us, int rate_hz, std::int16_t* out, int n);
  // True while silent with no change waiting.
  bool idle();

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
  // Starts opening the default audio device in the background.
  Speaker();
  // Stops the sound and closes the device.
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // Sounds tone_hz (0 = silence) from the monotonic time t_us on.
  void tone(std::int64_t t_us, double tone_hz);
  // True once the audio device plays (tests wait for it).
  bool playing() const;

  // The sample format: signed 16-bit, one channel.
  static constexpr int kRateHz = 44100;

  // The device and its stream clock, shared with the opener thread and the
  // audio callback.
  struct Device;

 private:
  std::shared_ptr<Device> device_;
};

}  // namespace host
