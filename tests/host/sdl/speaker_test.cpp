// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker: what reaches the audio device (SDL's disk driver writes it to
// a file), placed sample-exactly by the tone state; the device open only
// from a tone to the tail after it; and silence without a device.
#include "host/sdl/speaker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "host/posix/clock.h"
#include "tests/support/fixture.h"

namespace {

constexpr double kPitHz = 1193182.0;

// The PIT-quantised frequency the console hands the host.
double pit(double hz) { return kPitHz / std::round(kPitHz / hz); }

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
  ~ScopedEnv() { unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
};

// What a stretch of samples holds: where the sound starts and ends and the
// frequency its sign changes give.
struct Heard {
  long first = -1, last = -1;  // first and last sample that is not silence
  int peak = 0;
  double hz = 0;
};

Heard listen(const std::vector<std::int16_t>& s, int rate_hz) {
  Heard h;
  long first_flip = -1, last_flip = -1;
  int flips = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == 0) continue;
    if (h.first < 0) h.first = static_cast<long>(i);
    h.last = static_cast<long>(i);
    h.peak = std::max(h.peak, std::abs(static_cast<int>(s[i])));
    if (i > 0 && s[i - 1] != 0 && (s[i - 1] > 0) != (s[i] > 0)) {
      if (first_flip < 0) first_flip = static_cast<long>(i);
      last_flip = static_cast<long>(i);
      ++flips;
    }
  }
  if (flips > 1) h.hz = rate_hz * (flips - 1) / (2.0 * static_cast<double>(last_flip - first_flip));
  return h;
}

// The samples SDL's disk driver wrote to `file`.
std::vector<std::int16_t> samples_in(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// What a stretch [from, to) of samples holds, positions counted from `from`.
Heard listen_part(const std::vector<std::int16_t>& s, long from, long to) {
  to = std::min<long>(to, static_cast<long>(s.size()));
  if (from >= to) return {};
  return listen(std::vector<std::int16_t>(s.begin() + from, s.begin() + to), host::Speaker::kRateHz);
}

// A speaker writing through SDL's disk driver into a file of a temporary directory.
class DiskSpeaker : public ::testing::Test {
 protected:
  test::TempDir dir;
  const std::string file = (dir.path() / "speaker.raw").string();
  const ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
  const ScopedEnv out{"SDL_DISKAUDIOFILE", file};

  // Waits until the speaker's device is open (true) or closed (false), up to 3 s.
  static bool wait_playing(const host::Speaker& speaker, bool playing) {
    for (int i = 0; i < 600 && speaker.playing() != playing; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return speaker.playing() == playing;
  }
};

// The device's lead: one buffer of 512 samples and 10 ms, in samples.
constexpr long kLeadSamples = 512 + host::Speaker::kRateHz / 100;

TEST_F(DiskSpeaker, A440HzToneOf50msOpensTheDeviceAndReachesItAsItIs) {
  {
    host::Speaker speaker;
    const std::int64_t t0 = host::monotonic_us();
    speaker.tone(t0, pit(440));
    speaker.tone(t0 + 50000, 0);
    ASSERT_TRUE(wait_playing(speaker, true)) << "the disk audio driver did not open";
    std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(250));
    EXPECT_EQ(speaker.opens(), 1);
  }
  const std::vector<std::int16_t> samples = samples_in(file);
  const Heard h = listen(samples, host::Speaker::kRateHz);
  ASSERT_GE(h.first, 0) << "only silence in " << samples.size() << " samples";
  EXPECT_NEAR(h.hz, 440.0, 0.5);
  EXPECT_NEAR((h.last - h.first + 1) * 1000.0 / host::Speaker::kRateHz, 50.0, 0.1) << "tone length in ms";
  EXPECT_GT(h.peak, 1000);
  EXPECT_LE(h.peak, 32767 / 8) << "too loud for headphones";
  // The stream that a tone opens starts it no later than a stream already
  // running would: within the device's lead of the stream's start.
  EXPECT_LE(h.first, kLeadSamples);
}

// Whether SDL2 is loaded into this process.
bool sdl_loaded() {
  std::ifstream maps("/proc/self/maps");
  const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  return text.find("libSDL2") != std::string::npos;
}

TEST_F(DiskSpeaker, SilenceNeverOpensTheDevice) {
  const bool loaded_before = sdl_loaded();  // (by an earlier test of this process)
  {
    host::Speaker speaker;
    for (int i = 0; i < 5; ++i) {
      speaker.tone(host::monotonic_us(), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    EXPECT_FALSE(speaker.playing());
    EXPECT_EQ(speaker.opens(), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(file)) << "the disk driver was opened";
  // Not even the library is opened, from the first tone to the speaker's end.
  if (!loaded_before) {
    EXPECT_FALSE(sdl_loaded()) << "SDL2 was loaded for silence";
  }
}

// The notes of a tune share one stream; after the last one and its tail the
// device closes, and the next tone opens it again and sounds whole.
TEST_F(DiskSpeaker, ATuneIsOneStreamTheDeviceClosesAfterItsTailAndOpensAgain) {
  host::Speaker speaker;
  const std::int64_t t0 = host::monotonic_us();
  speaker.tone(t0, pit(440));
  speaker.tone(t0 + 50000, 0);
  speaker.tone(t0 + 120000, pit(660));
  speaker.tone(t0 + 170000, 0);
  ASSERT_TRUE(wait_playing(speaker, true));
  std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(400));
  EXPECT_TRUE(speaker.playing()) << "closed during the tail";
  EXPECT_EQ(speaker.opens(), 1) << "the tune was cut into streams";
  const std::vector<std::int16_t> tune = samples_in(file);
  const Heard first = listen_part(tune, 0, host::Speaker::kRateHz * 100 / 1000 + kLeadSamples);
  ASSERT_GE(first.first, 0);
  const Heard second = listen_part(tune, first.last + 1, static_cast<long>(tune.size()));
  ASSERT_GE(second.first, 0) << "the second note is missing";
  EXPECT_NEAR(first.hz, pit(440), 0.5);
  EXPECT_NEAR(second.hz, pit(660), 1);
  EXPECT_NEAR(second.first + 1, 0.07 * host::Speaker::kRateHz, 1) << "the pause between the notes";
  EXPECT_NEAR(second.last - second.first + 1, 0.05 * host::Speaker::kRateHz, 1);

  ASSERT_TRUE(wait_playing(speaker, false)) << "the device stayed open after the tail";
  EXPECT_EQ(speaker.opens(), 1);
  const std::int64_t t1 = host::monotonic_us();
  speaker.tone(t1, pit(500));
  speaker.tone(t1 + 50000, 0);
  ASSERT_TRUE(wait_playing(speaker, true));
  std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(250));
  EXPECT_EQ(speaker.opens(), 2);
  const Heard again = listen(samples_in(file), host::Speaker::kRateHz);  // the driver's file starts anew
  ASSERT_GE(again.first, 0);
  EXPECT_NEAR(again.hz, pit(500), 0.5);
  EXPECT_NEAR(again.last - again.first + 1, 0.05 * host::Speaker::kRateHz, 1);
  EXPECT_LE(again.first, kLeadSamples);
}

TEST(ToneState, ChangesLandOnTheirSamplesWhateverTheBufferSize) {
  // A tune rendered in device-sized buffers: each note starts and stops at
  // its own time, and the wave keeps its phase across buffers.
  host::ToneState tones;
  const int rate = 44100;
  tones.set(10000, pit(1000));  // sample 441
  tones.set(30000, pit(2000));  // sample 1323
  tones.set(60000, 0);          // sample 2646
  tones.set(70000, pit(500));   // sample 3087
  tones.set(100000, 0);         // sample 4410
  std::vector<std::int16_t> all;
  std::int64_t pos = 0;
  for (int b = 0; b < 12; ++b) {
    std::vector<std::int16_t> buf(512);
    tones.render(pos * 1000000 / rate, rate, buf.data(), 512);
    all.insert(all.end(), buf.begin(), buf.end());
    pos += 512;
  }
  const auto part = [&](long from, long to) {
    return listen(std::vector<std::int16_t>(all.begin() + from, all.begin() + to), rate);
  };
  const Heard first = part(0, 1323);
  EXPECT_NEAR(first.first, 441, 1);
  EXPECT_NEAR(first.hz, 1000, 2);
  const Heard second = part(1323, 2800);
  EXPECT_NEAR(second.first, 0, 1);
  EXPECT_NEAR(second.last, 2646 - 1323 - 1, 1);
  EXPECT_NEAR(second.hz, 2000, 4);
  const Heard third = part(2800, static_cast<long>(all.size()));
  EXPECT_NEAR(third.first + 2800, 3087, 1);
  EXPECT_NEAR(third.last + 2800, 4409, 1);
  EXPECT_NEAR(third.hz, 500, 1);
  EXPECT_TRUE(tones.idle());
}

TEST(Speaker, WithoutAnAudioDeviceItStaysSilentAndQuiet) {
  const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  host::Speaker speaker;
  speaker.tone(host::monotonic_us(), pit(440));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(speaker.playing());
  speaker.tone(host::monotonic_us(), 0);
  speaker.tone(host::monotonic_us(), pit(660));  // no second try, no pile of changes
  EXPECT_EQ(speaker.opens(), 0);
}

}  // namespace
