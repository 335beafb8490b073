// A whole game of five played in the window: every key typed through the X
// server into the window, as a child at the keyboard types it, the cards'
// answers read off the screen; from the notice screen through the honor roll
// to the closing screen and exit 0. The hall of fame then holds the game as
// the terminal's journey writes it.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "host/window.h"
#include "platform/conio.h"
#include "platform/keywords.h"
#include "screens/screens.h"
#include "state/nav.h"
#include "state/record.h"
#include "tests/scenarios/program_player.h"
#include "tests/scenarios/records_check.h"
#include "tests/support/fixture.h"
#include "tests/window/xvfb.h"

namespace {

// Stands in front of the window host like a child at the keyboard: at every
// wait for a key it presses the next key of the script (or the digit the
// card's answer needs) on the X server's keyboard, then lets the window wait
// for it. Pauses pass untouched, so nothing is typed during an animation.
// The state of the run the window game plays.
GameRecord g;

class KeyboardChild final : public con::Host {
 public:
  explicit KeyboardChild(host::WindowHost& window) : window_(window) { con::attach(this); }
  ~KeyboardChild() override { con::attach(nullptr); }
  KeyboardChild(const KeyboardChild&) = delete;
  KeyboardChild& operator=(const KeyboardChild&) = delete;

  std::deque<std::string> script;  // X key names
  std::string failure;

  void present(const con::ScreenModel& screen) override { window_.present(screen); }
  std::int64_t now_us() override { return window_.now_us(); }
  std::int64_t wall_seconds() override { return window_.wall_seconds(); }
  void tone(double tone_hz) override { window_.tone(tone_hz); }
  void wait_until(std::int64_t deadline_us, bool wake_on_key) override {
    // The final score takes its key at any look at the keyboard, as a child
    // presses it while the board still moves.
    const bool final_board = !final_typed_ && scenario::final_board_up();
    if (con::buffered_keys() == 0 && (final_board || (wake_on_key && deadline_us == con::kForever))) {
      final_typed_ = final_typed_ || final_board;
      const std::string key = next_key();
      if (key.empty()) {
        failure = "the program waits for a key the script does not have";
        throw ExitProgram{99};
      }
      if (!wintest::press_keys({key})) failure = "the X server took no key " + key;
      typed.push_back(key);
    }
    window_.wait_until(deadline_us, wake_on_key);
  }
  std::vector<std::string> typed;

 private:
  std::string next_key() {
    scenario::EntryPlace at;
    if (scenario::entry_waits(g, &at)) return std::to_string(scenario::place_digit(at, g.card.answer));
    if (script.empty()) return {};
    std::string k = script.front();
    script.pop_front();
    return k;
  }
  host::WindowHost& window_;
  bool final_typed_ = false;
};

TEST(WindowGame, AGameOfFiveFromTheNoticeToTheClosingScreenKeepsItsPlaceInTheHallOfFame) {
  wintest::Xvfb xvfb;
  if (!xvfb.start(1280, 1024)) GTEST_SKIP() << wintest::kNoXvfb;
  test::TempDir dir;
  test::start_new_run();
  std::unique_ptr<host::WindowHost> window;
  try {
    window = std::make_unique<host::WindowHost>();
  } catch (const host::WindowUnavailable& e) {
    GTEST_SKIP() << e.what();
  }
  ASSERT_TRUE(wintest::focus_window(window->x11_window()));
  KeyboardChild child(*window);
  child.script = {
      "Return",                                    // the notice screen
      "Return",                                    // the finished title
      "Down",    "Return",                         // "No, Let's Go"
      "Return",                                    // " Start  Game "
      "Return",                                    // "Add       +"
      "KP_Down", "KP_Down", "KP_Enter",            // "10--99" (the keypad moves: Num Lock is off)
      "Return",                                    // " 5 Problems"
      "Up",      "Return",                         // "Gray   "
      "Return",                                    // "No, Thanks"
      "Down",    "Down",    "Down",     "Return",  // " Charleston"
      "Return",                                    // the key that starts the game
      "Return",                                    // the final score (see wait_until)
      "shift+k", "shift+i", "shift+m",  "Return",  // the honor roll: "KIM"
      "Return",                                    // the FAME letters
      "Down",    "Down",    "Down",     "Return",  // " Whew! Quit! "
      "Return",                                    // the closing screen
  };
  int code = -1;
  try {
    code = run_program(g);
  } catch (const ExitProgram& e) {
    code = e.code;
  }
  ASSERT_EQ(child.failure, "") << host::screen_utf8();
  EXPECT_EQ(code, 0) << host::screen_utf8();
  EXPECT_TRUE(child.script.empty());
  EXPECT_EQ(g.score.right_answers, 5);
  const int score = g.score.points;
  window.reset();

  // The hall of fame of addition 10-99: the game on the first place, nine fresh places.
  const std::vector<unsigned char> fame = test::read_file("hallfame.a99");
  ASSERT_EQ(fame.size(), 270u);
  EXPECT_EQ(scenario::le16(fame, 0), score);
  EXPECT_EQ(scenario::le16(fame, 20), 5) << "right answers";
  EXPECT_EQ(scenario::le16(fame, 40), 5) << "problems";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&fame[60])), "KIM");
  for (std::size_t place = 1; place < 10; ++place) {
    EXPECT_EQ(scenario::le16(fame, 2 * place), 0);
    EXPECT_EQ(scenario::le16(fame, 20 + 2 * place), 0);
    EXPECT_EQ(scenario::le16(fame, 40 + 2 * place), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&fame[60 + 21 * place])), "  ");
  }
  EXPECT_EQ(test::read_file("setup.dat"), std::vector<unsigned char>{1});
}

}  // namespace
