// What the console needs of a host: a place where the screen is shown, keys
// come from, time passes and tones sound.
//
// The console owns the screen model and the key queue; a host presents the
// model, feeds key words into the queue (con::push_key) and keeps time.
#pragma once

#include <cstdint>
#include <limits>

namespace con {

struct ScreenModel;

// Deadline meaning "no deadline": wait until a key arrives.
inline constexpr std::int64_t kForever = std::numeric_limits<std::int64_t>::max();

class Host {
 public:
  virtual ~Host() = default;

  // Shows the model. Called before every wait; the model may be unchanged.
  virtual void present(const ScreenModel& screen) = 0;

  // Blocks until the monotonic clock reaches deadline_us. Keys that arrive
  // meanwhile are queued with con::push_key. With wake_on_key the wait also
  // ends as soon as the type-ahead buffer is not empty (con::buffered_keys(),
  // at once if it already holds a key). A scan code that getch still owes is
  // not in the buffer: bioskey0 waits for a new key over it. deadline_us may be kForever only with wake_on_key.
  virtual void wait_until(std::int64_t deadline_us, bool wake_on_key) = 0;

  // Monotonic time in microseconds.
  virtual std::int64_t now_us() = 0;

  // Wall-clock time in whole seconds (seeds the random generator).
  virtual std::int64_t wall_seconds() = 0;

  // Starts a continuous square wave of tone_hz (already PIT-quantised);
  // 0 stops the tone.
  virtual void tone(double tone_hz) = 0;
};

}  // namespace con

// Thrown to end the program with exit code `code` once the stack has unwound:
// by the program's exit path, or by a host whose terminal went away or that
// caught a signal. The dispatcher returns `code` from the program.
struct ExitProgram {
  int code;
};
