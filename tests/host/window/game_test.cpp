// SPDX-License-Identifier: GPL-3.0-or-later
// A whole game of five played in the window: every key typed through the X
// server into the window, as a child at the keyboard types it, the cards'
// answers read off the screen; from the notice screen through the honor roll
// to the closing screen and exit 0. The hall of fame then holds the game as
// the terminal's journey writes it. The same under a French and a German
// keyboard layout: the keys are pressed by their place, the layout says
// what they type, and a name typed with its accents (Zoé-François,
// Zoe-Yves-Füß) is kept as the plain letters the child meant.
#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/window/window.h"
#include "platform/conio.h"
#include "platform/keywords.h"
#include "screens/screens.h"
#include "state/nav.h"
#include "state/record.h"
#include "tests/host/window/xvfb.h"
#include "tests/scenarios/program_player.h"
#include "tests/scenarios/records_check.h"
#include "tests/support/fixture.h"

namespace {

// Stands in front of the window host like a child at the keyboard: at every
// wait for a key it presses the next key of the script (or the digit the
// card's answer needs) on the X server's keyboard, then lets the window wait
// for it. Pauses pass untouched, so nothing is typed during an animation.
// The state of the run a window test plays.
GameRecord g;

class KeyboardChild final : public con::Host {
 public:
  explicit KeyboardChild(host::WindowHost& window) : window_(window) { con::attach(this); }
  ~KeyboardChild() override { con::attach(nullptr); }
  KeyboardChild(const KeyboardChild&) = delete;
  KeyboardChild& operator=(const KeyboardChild&) = delete;

  // In a script: the desktop's close button instead of a key.
  static constexpr const char* kCloseWindow = "close the window";
  std::deque<std::string> script;  // X key names
  // The keys pressed for a digit of a card's answer.
  std::function<std::vector<std::string>(int digit)> digit_keys;
  std::string failure;

  void present(const con::ScreenModel& screen) override { window_.present(screen); }
  std::int64_t now_us() override { return window_.now_us(); }
  std::int64_t wall_seconds() override { return window_.wall_seconds(); }
  std::uint32_t start_mix() override { return window_.start_mix(); }
  void tone(double tone_hz) override { window_.tone(tone_hz); }
  void wait_until(std::int64_t deadline_us, bool wake_on_key) override {
    // The final score takes its key at any look at the keyboard, as a child
    // presses it while the board still moves.
    const bool final_board = !final_typed_ && scenario::final_board_up();
    if (con::buffered_keys() == 0 && (final_board || (wake_on_key && deadline_us == con::kForever))) {
      final_typed_ = final_typed_ || final_board;
      const std::vector<std::string> keys = next_keys();
      if (keys.empty()) {
        failure = "the program waits for a key the script does not have";
        throw ExitProgram{99};
      }
      if (keys.front() == kCloseWindow) {
        if (!wintest::close_window(window_.x11_window())) failure = "the window did not take the close";
      } else if (!wintest::press_keys(keys)) {
        failure = "the X server took no key " + keys.front();
      }
      typed.insert(typed.end(), keys.begin(), keys.end());
    }
    window_.wait_until(deadline_us, wake_on_key);
  }
  std::vector<std::string> typed;

 private:
  std::vector<std::string> next_keys() {
    scenario::EntryPlace at;
    if (scenario::entry_waits(g, &at)) return digit_keys(scenario::place_digit(at, g.card.answer));
    if (script.empty()) return {};
    std::string k = script.front();
    script.pop_front();
    return {k};
  }
  host::WindowHost& window_;
  bool final_typed_ = false;
};

// A keyboard layout and how a child types with it.
struct Layout {
  const char* xkb;  // the layout's name for setxkbmap ("us": as Xvfb starts)
  // The keys of a digit, by X key code: the main row's key for it, with
  // Shift where the layout puts the digits there.
  std::function<std::vector<std::string>(int digit)> digit_keys;
  std::vector<std::string> name_keys;  // the name, key by key
  std::string name;                    // what they type
};

void PrintTo(const Layout& l, std::ostream* os) { *os << l.xkb; }

// The X key code of a digit's key on the main row (evdev: 1 is 10, 0 is 19).
std::string digit_code(int digit) { return "#" + std::to_string(digit == 0 ? 19 : 9 + digit); }

const Layout kLayouts[] = {
    {"us", [](int d) { return std::vector<std::string>{std::to_string(d)}; }, {"shift+k", "shift+i", "shift+m"}, "KIM"},
    // French: the main row types &é"'(-è_çà; the unshifted key comes first
    // and must not count as a digit, the digit follows with Shift. The name
    // has its accents where the layout puts them (é on the 2, ç on the 9),
    // and keeps them as plain letters.
    {"fr",
     [](int d) {
       return std::vector<std::string>{digit_code(d), "shift+" + digit_code(d)};
     },
     {"shift+#25", "#32", "#11", "#15", "shift+#41", "#27", "#24", "#57", "#18", "#32", "#31", "#39"},
     "Zoe-Francois"},  // typed "Zoé-François": Z where US has W, A where US has Q
    // German: Y and Z change places, the minus stands where the US slash is,
    // ü where the US [ is, ß where the US minus is. The name fills the
    // twelve places: ß comes as the twelfth, and only its first s fits.
    {"de",
     [](int d) { return std::vector<std::string>{digit_code(d)}; },
     {"shift+#29", "#32", "#26", "#61", "shift+#52", "#55", "#26", "#39", "#61", "shift+#41", "#34", "#20"},
     "Zoe-Yves-Fus"},  // typed "Zoe-Yves-Füß"
};

class WindowGame : public ::testing::TestWithParam<Layout> {};

TEST_P(WindowGame, AGameOfFiveFromTheNoticeToTheClosingScreenKeepsItsPlaceInTheHallOfFame) {
  const Layout& layout = GetParam();
  wintest::Xvfb xvfb;
  if (!xvfb.start(1280, 1024)) GTEST_SKIP() << wintest::kNoXvfb;
  if (std::string(layout.xkb) != "us") {
    ASSERT_TRUE(wintest::set_layout(layout.xkb)) << "the layout did not take";
  }
  test::TempDir dir;
  g = GameRecord{};
  test::start_new_run();
  std::unique_ptr<host::WindowHost> window;
  try {
    window = std::make_unique<host::WindowHost>();
  } catch (const host::WindowUnavailable& e) {
    GTEST_SKIP() << e.what();
  }
  ASSERT_TRUE(wintest::focus_window(window->x11_window()));
  KeyboardChild child(*window);
  child.digit_keys = layout.digit_keys;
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
  };
  child.script.insert(child.script.end(), layout.name_keys.begin(), layout.name_keys.end());  // the honor roll
  for (const char* key : {"Return",                                                           // the name entered
                          "Return",                                                           // the FAME letters
                          "Down", "Down", "Down", "Return",                                   // " Whew! Quit! "
                          "Return"})                                                          // the closing screen
    child.script.emplace_back(key);
  int code = -1;
  try {
    code = run_program(g);
  } catch (const ExitProgram& e) {
    code = e.code;
  }
  ASSERT_EQ(child.failure, "") << host::screen_utf8();
  EXPECT_EQ(code, 0) << host::screen_utf8();
  EXPECT_TRUE(child.script.empty());
  EXPECT_EQ(g.score.right_answers, 5) << "a digit was not taken, or a key that is none was";
  const int score = g.score.points;
  window.reset();

  // The hall of fame of addition 10-99: the game on the first place, nine fresh places.
  const std::vector<unsigned char> fame = test::read_file("hallfame.a99");
  ASSERT_EQ(fame.size(), 270u);
  EXPECT_EQ(scenario::le16(fame, 0), score);
  EXPECT_EQ(scenario::le16(fame, 20), 5) << "right answers";
  EXPECT_EQ(scenario::le16(fame, 40), 5) << "problems";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&fame[60])), layout.name) << "the name as typed";
  for (std::size_t place = 1; place < 10; ++place) {
    EXPECT_EQ(scenario::le16(fame, 2 * place), 0);
    EXPECT_EQ(scenario::le16(fame, 20 + 2 * place), 0);
    EXPECT_EQ(scenario::le16(fame, 40 + 2 * place), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&fame[60 + 21 * place])), "  ");
  }
  EXPECT_EQ(test::read_file("setup.dat"), std::vector<unsigned char>{1});
}

INSTANTIATE_TEST_SUITE_P(Layouts, WindowGame, ::testing::ValuesIn(kLayouts),
                         [](const auto& param_info) { return std::string(param_info.param.xkb); });

// Closing the window at "CONGRATULATIONS!", the name just entered: the
// program ends as a hang-up does, and the entry is on disk.
TEST(WindowHonorRoll, ClosingTheWindowAtCongratulationsKeepsTheName) {
  wintest::Xvfb xvfb;
  if (!xvfb.start(1280, 1024)) GTEST_SKIP() << wintest::kNoXvfb;
  test::TempDir dir;
  g = GameRecord{};
  test::start_new_run();
  std::unique_ptr<host::WindowHost> window;
  try {
    window = std::make_unique<host::WindowHost>();
  } catch (const host::WindowUnavailable& e) {
    GTEST_SKIP() << e.what();
  }
  ASSERT_TRUE(wintest::focus_window(window->x11_window()));
  KeyboardChild child(*window);
  child.digit_keys = kLayouts[0].digit_keys;
  child.script = {
      "Return",
      "Return",
      "Down",
      "Return",
      "Return",
      "Return",
      "KP_Down",
      "KP_Down",
      "KP_Enter",
      "Return",
      "Up",
      "Return",
      "Return",
      "Down",
      "Down",
      "Down",
      "Return",
      "Return",
      "Return",
      "shift+b",
      "shift+o",
      "Return",
      KeyboardChild::kCloseWindow,  // at the last key of the honor roll
  };
  int code = -1;
  try {
    code = run_program(g);
  } catch (const ExitProgram& e) {
    code = e.code;
  }
  ASSERT_EQ(child.failure, "") << host::screen_utf8();
  EXPECT_EQ(code, 128 + SIGHUP);
  EXPECT_TRUE(host::screen_contains("CONGRATULATIONS!")) << host::screen_utf8();
  EXPECT_TRUE(child.script.empty());
  window.reset();
  const std::vector<unsigned char> fame = test::read_file("hallfame.a99");
  ASSERT_EQ(fame.size(), 270u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&fame[60])), "BO");
  EXPECT_EQ(scenario::le16(fame, 20), 5) << "right answers";
}

// A whole Weak Ones game in the window: a practice log beside the program in
// which the ones 7 + 8 of 10-99 addition go wrong; the lock question's third
// entry chosen with the keyboard; the cards with the ones 7 and 8 among the
// five, and the log's new lines telling how each card was chosen.
TEST(WindowWeakOnes, AWholeWeakOnesGameDealsTheWeakOnesAndLogsHowEachCardWasChosen) {
  wintest::Xvfb xvfb;
  if (!xvfb.start(1280, 1024)) GTEST_SKIP() << wintest::kNoXvfb;
  test::TempDir dir;
  std::string log =
      "started,card,operation,range,lock,first,second,answer,typed,right,bonus,seconds,backspaces,carries,mistake\r\n";
  for (int i = 0; i < 9; ++i)
    log += "2027-01-10T10:00:00+01:00," + std::to_string(i + 1) + ",+,10-99,," + std::to_string(21 + i) + ",12," +
           std::to_string(33 + i) + "," + std::to_string(33 + i) + ",1,0,4.0,0,,\r\n";
  for (int i = 0; i < 4; ++i)
    log += "2027-01-11T10:00:00+01:00," + std::to_string(i + 1) + ",+,10-99,,47,38,85,84,0,0,5.0,0,1,off by one\r\n";
  test::write_file("practice.csv", {log.begin(), log.end()});
  g = GameRecord{};
  test::start_new_run();
  std::unique_ptr<host::WindowHost> window;
  try {
    window = std::make_unique<host::WindowHost>();
  } catch (const host::WindowUnavailable& e) {
    GTEST_SKIP() << e.what();
  }
  ASSERT_TRUE(wintest::focus_window(window->x11_window()));
  KeyboardChild child(*window);
  child.digit_keys = kLayouts[0].digit_keys;
  child.script = {
      "Return",                                 // the notice screen
      "Return",                                 // the finished title
      "Down",    "Return",                      // "No, Let's Go"
      "Return",                                 // " Start  Game "
      "Return",                                 // "Add       +"
      "Up",      "Return",                      // "10--99"
      "Return",                                 // " 5 Problems"
      "Return",                                 // "Blue   "
      "Down",    "Down",   "Return",            // "Weak Ones"
      "Return",                                 // "Smooth Felt"
      "Return",                                 // the key that starts the game
      "Return",                                 // the final score
      "shift+a", "Return",                      // the honor roll's name
      "Return",                                 // the FAME letters
      "Down",    "Down",   "Down",   "Return",  // " Whew! Quit! "
      "Return",                                 // the closing screen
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
  EXPECT_EQ(g.settings.weak_ones, 1);
  EXPECT_EQ(g.score.right_answers, 5);
  window.reset();
  const std::vector<unsigned char> bytes = test::read_file("practice.csv");
  const std::string text(bytes.begin(), bytes.end());
  ASSERT_EQ(text.substr(0, log.size()), log);
  int lines = 0, weak = 0;
  for (std::size_t at = log.size(); at < text.size(); at = text.find('\n', at) + 1) {
    const std::string line = text.substr(at, text.find('\r', at) - at);
    ++lines;
    const std::string word = line.substr(line.rfind(',') + 1);
    EXPECT_TRUE(word == "weak" || word == "new" || word == "review" || word == "rest") << line;
    if (word != "weak") continue;
    ++weak;
    // first, second: the ones 7 and 8.
    std::vector<std::string> f;
    for (std::size_t from = 0, comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1)
      f.push_back(line.substr(from, comma - from));
    ASSERT_GE(f.size(), 7u) << line;
    EXPECT_EQ(f[5].back(), '7') << line;
    EXPECT_EQ(f[6].back(), '8') << line;
  }
  EXPECT_EQ(lines, 5);
  EXPECT_GE(weak, 2);
}

}  // namespace
