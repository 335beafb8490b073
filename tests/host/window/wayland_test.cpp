// SPDX-License-Identifier: GPL-3.0-or-later
// The window on Wayland: weston (its X11 back end, nested in Xvfb) shows the
// window's picture cell for cell, every change after it and full screen by
// a double click; keys typed on the compositor's seat reach the game as key
// words; the real executable draws its notice screen there, however the
// environment leads SDL to Wayland; and a window that cannot be drawn in is
// said in a message box and an exit status, not left invisible and running.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/headless/headless.h"
#include "host/posix/clock.h"
#include "host/vga/font.h"
#include "host/vga/render.h"
#include "host/window/window.h"
#include "platform/conio.h"
#include "platform/keywords.h"
#include "screens/screens.h"
#include "state/record.h"
#include "tests/host/window/program.h"
#include "tests/host/window/weston.h"
#include "tests/host/window/xvfb.h"
#include "tests/support/fixture.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// SDL's Wayland driver, libdecor and Mesa's OpenGL (unloaded before the leak
// check runs, so that their leaks cannot be told apart by name) leave memory
// behind at exit: under the sanitizers the game runs on Wayland without the
// leak check, and this process's own window is not opened there.
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif

// The X screen, and weston's output inside it: a 1440x800 window (scale 2)
// fits the output with room for its title bar, as on a desktop of that size.
constexpr int kXWidth = 1600, kXHeight = 1000;
constexpr int kOutputWidth = 1500, kOutputHeight = 900;

// The model drawn at a whole scale, 0xRRGGBB.
std::vector<std::uint32_t> picture_at(const con::ScreenModel& model, const vga::Font& font, int scale, bool text_on) {
  std::vector<std::uint32_t> one(vga::kWidth * vga::kHeight);
  vga::render(model, font, text_on, true, one.data());
  const int w = vga::kWidth * scale, h = vga::kHeight * scale;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      out[static_cast<std::size_t>(y) * w + x] =
          one[static_cast<std::size_t>(y / scale) * vga::kWidth + x / scale] & 0xFFFFFF;
  return out;
}

// Waits up to timeout_ms until the compositor's output shows `picture`
// somewhere; its place then.
bool wait_for_picture(
    const wintest::Weston& weston, const std::vector<std::uint32_t>& picture, int pw, int ph, int timeout_ms, int& x,
    int& y, const std::function<void()>& between = [] {}) {
  for (int waited = 0; waited < timeout_ms; waited += 50) {
    between();
    int w = 0, h = 0;
    const std::vector<std::uint32_t> shown = weston.output_image(w, h);
    if (!shown.empty() && wintest::find_picture(shown, w, h, picture, pw, ph, x, y, weston.cursor_corner()))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

class WaylandWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kLeakChecked) GTEST_SKIP() << "under the leak checker (see kLeakChecked)";
    if (!xvfb.start(kXWidth, kXHeight)) GTEST_SKIP() << wintest::kNoXvfb;
    std::string error;
    if (!vga::load_font(vga::kFontPath, font, error)) GTEST_SKIP() << error;
    // The compositor takes the X server's keyboard layout as it starts.
    if (layout() != nullptr) {
      ASSERT_TRUE(wintest::set_layout(layout())) << "the layout did not take";
    }
    if (!weston.start(kOutputWidth, kOutputHeight)) GTEST_SKIP() << wintest::kNoWeston;
    // DISPLAY stays set for the tests' own X tools; SDL is sent to Wayland.
    setenv("SDL_VIDEODRIVER", "wayland", 1);
    con::reset();
    window = std::make_unique<host::WindowHost>();
  }
  void TearDown() override {
    window.reset();
    unsetenv("SDL_VIDEODRIVER");
    con::reset();
  }
  // The X server's keyboard layout for the test (nullptr: as it starts, us).
  virtual const char* layout() const { return nullptr; }
  // Takes the window's events for ms milliseconds.
  void pump(int ms) { window->wait_until(host::monotonic_us() + ms * 1000, false); }
  // The key words in the type-ahead buffer, taken out.
  std::vector<std::uint16_t> take_keys() {
    std::vector<std::uint16_t> words;
    while (con::buffered_keys() > 0) words.push_back(con::bioskey0());
    return words;
  }

  wintest::Xvfb xvfb;
  wintest::Weston weston;
  vga::Font font{};
  test::TempDir dir;
  std::unique_ptr<host::WindowHost> window;
};

// The same under a French keyboard layout.
class WaylandFrenchKeys : public WaylandWindow {
 protected:
  const char* layout() const override { return "fr"; }
};

TEST_F(WaylandWindow, TheCompositorShowsThePictureEveryChangeAndFullScreenByADoubleClick) {
  // Every glyph in every colour that does not blink.
  std::vector<unsigned char> cells(con::kCols * con::kRows * 2);
  for (int i = 0; i < con::kCols * con::kRows; ++i) {
    cells[2 * i] = static_cast<unsigned char>(i % 256);
    cells[2 * i + 1] = static_cast<unsigned char>((i * 11 + i / 256) % 128);
  }
  con::puttext(1, 1, con::kCols, con::kRows, cells.data());
  con::setcursortype(0);
  con::present();
  ASSERT_EQ(window->scale(), 2) << "the window opens at the whole scale that leaves room for its title bar";
  int x = 0, y = 0;
  const auto pump_a_little = [&] { pump(20); };
  ASSERT_TRUE(wait_for_picture(weston, picture_at(con::screen(), font, 2, true), 1440, 800, 5000, x, y, pump_a_little))
      << "the compositor never showed the window's picture";

  // A few cells change, in two rows far apart: only they are sent, and the
  // compositor shows the whole new picture.
  con::textattr(0x4E);
  con::gotoxy(30, 12);
  con::cputs("SHIRE WISE");
  con::gotoxy(1, 25);
  con::putch(0xDB);
  con::present();
  int x2 = 0, y2 = 0;
  EXPECT_TRUE(
      wait_for_picture(weston, picture_at(con::screen(), font, 2, true), 1440, 800, 3000, x2, y2, pump_a_little))
      << "the change never showed";
  EXPECT_EQ(x2, x);
  EXPECT_EQ(y2, y);

  // A double click on the picture: full screen, the picture filling the
  // output (1500x833, sharp), exactly what the window drew.
  ASSERT_TRUE(wintest::focus_window(weston.output_window()));
  const std::string click = "xdotool mousemove --window " + std::to_string(weston.output_window()) + " " +
                            std::to_string(x + 400) + " " + std::to_string(y + 300) + " click --repeat 2 --delay 60 1";
  ASSERT_EQ(wintest::run_tool(click), 0);
  host::WindowHost::Capture c;
  for (int i = 0; i < 150 && c.width != kOutputWidth; ++i) {
    pump(20);
    c = window->capture(true, true);
  }
  weston.park_pointer();
  ASSERT_EQ(c.width, kOutputWidth) << "no full screen after the double click";
  ASSERT_EQ(c.height, kOutputHeight);
  EXPECT_EQ(c.picture_width, kOutputWidth);
  EXPECT_EQ(c.picture_height, kOutputWidth * 400 / 720);
  std::vector<std::uint32_t> want(c.pixels.size());
  for (std::size_t i = 0; i < want.size(); ++i) want[i] = c.pixels[i] & 0xFFFFFF;
  int fx = -1, fy = -1;
  EXPECT_TRUE(wait_for_picture(weston, want, c.width, c.height, 3000, fx, fy, pump_a_little))
      << "the compositor does not show the full-screen picture";
  EXPECT_EQ(fx, 0);
  EXPECT_EQ(fy, 0);
}

// Keys pressed on the X server reach weston's seat and, from it, the game,
// under a French layout: by their places, as the layout types them.
TEST_F(WaylandFrenchKeys, KeysTypedOnTheCompositorsSeatReachTheGameAsKeyWords) {
  con::puttext(1, 1, 1, 1, std::vector<unsigned char>{'A', 0x1F}.data());
  con::present();
  int x = 0, y = 0;
  ASSERT_TRUE(
      wait_for_picture(weston, picture_at(con::screen(), font, 2, true), 1440, 800, 5000, x, y, [&] { pump(20); }));
  ASSERT_TRUE(wintest::focus_window(weston.output_window()));
  pump(100);
  take_keys();
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::vector<std::uint16_t> words;
  };
  const Case cases[] = {
      {"a, where US has Q", {"#24"}, {kw::ch('a')}},
      {"a capital Z, where US has W", {"shift+#25"}, {kw::ch('Z')}},
      {"1, with Shift on the main row", {"shift+#10"}, {kw::ch('1')}},
      {"\u00e9, unshifted on the 2", {"#11"}, {kw::word(0x03, 0x82)}},
      {"Enter", {"Return"}, {kw::enter}},
      {"Esc", {"Escape"}, {kw::esc}},
      {"Backspace", {"BackSpace"}, {kw::backspace}},
      {"an arrow", {"Down"}, {kw::down}},
      {"F1", {"F1"}, {kw::f(1)}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_TRUE(wintest::press_keys(k.keys));
    for (int i = 0; i < 100 && con::buffered_keys() < static_cast<int>(k.words.size()); ++i) pump(10);
    pump(30);
    EXPECT_EQ(take_keys(), k.words);
  }
}

// The notice screen as the program shows it at its first key wait.
con::ScreenModel notice_screen() {
  test::TempDir here;
  host::HeadlessHost headless;
  GameRecord g;
  test::start_new_run();
  try {
    run_program(g);
  } catch (const host::ScriptExhausted&) {
  }
  return con::screen();
}

using wintest::Program;

class WaylandProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!xvfb.start(kXWidth, kXHeight)) GTEST_SKIP() << wintest::kNoXvfb;
    std::string error;
    if (!vga::load_font(vga::kFontPath, font, error)) GTEST_SKIP() << error;
    if (!weston.start(kOutputWidth, kOutputHeight)) GTEST_SKIP() << wintest::kNoWeston;
    const char* home = std::getenv("HOME");
    wayland_env = {"WAYLAND_DISPLAY=" + weston.socket(), "XDG_RUNTIME_DIR=" + weston.runtime_dir(),
                   std::string("HOME=") + (home != nullptr ? home : "/tmp")};
  }
  wintest::Xvfb xvfb;
  wintest::Weston weston;
  vga::Font font{};
  test::TempDir dir;
  std::vector<std::string> wayland_env;
};

// However SDL is led to Wayland, the game's window shows there with its
// notice screen, cell for cell at scale 2, and the game runs on in it.
TEST_F(WaylandProgram, TheGameDrawsItsNoticeScreenOnWayland) {
  const con::ScreenModel notice = notice_screen();
  const std::vector<std::uint32_t> picture = picture_at(notice, font, 2, true);
  struct Case {
    const char* name;
    std::vector<std::string> env;  // besides the Wayland display's
  };
  const Case cases[] = {
      {"a Wayland session without X", {}},
      {"SDL_VIDEODRIVER=wayland beside an X display", {"DISPLAY=" + xvfb.display(), "SDL_VIDEODRIVER=wayland"}},
      {"DISPLAY naming a display that is gone", {"DISPLAY=:9999"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<std::string> env = wayland_env;
    env.insert(env.end(), k.env.begin(), k.env.end());
    Program p({}, env, {}, ":detect_leaks=0");  // see kLeakChecked
    int x = 0, y = 0;
    EXPECT_TRUE(wait_for_picture(weston, picture, 1440, 800, 10000, x, y)) << "no notice screen: " << p.err();
    EXPECT_EQ(p.wait_exit(0), -1) << "it plays on";
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait_exit(5000), 128 + SIGTERM);
    EXPECT_EQ(p.err(), "") << "nothing on stderr: the window's libraries kept quiet";
    // Gone from the compositor.
    int w = 0, h = 0, bx = 0, by = 0, bw = 0, bh = 0;
    std::vector<std::uint32_t> shown;
    const auto stands = [&] {
      return wintest::bounds_apart_from(shown, w, h, wintest::kWestonBackground, bx, by, bw, bh,
                                        weston.cursor_corner());
    };
    for (int i = 0; i < 100; ++i) {
      shown = weston.output_image(w, h);
      if (!stands()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(stands()) << "the window stayed: " << bw << "x" << bh;
  }
}

// A window that cannot be drawn in (SDL told not to use the 2D renderer
// Wayland needs, or no OpenGL for it): exit status 2 and one line saying so;
// with a display for it, the sentence in a message box that waits to be read.
TEST_F(WaylandProgram, AWindowThatCannotBeDrawnInIsSaidAndEndsWith2) {
  struct Case {
    const char* name;
    std::vector<std::string> env;
    const char* says;  // before the display's name
    bool box;
  };
  const Case cases[] = {
      {"no renderer allowed, an X display for the box",
       {"SDL_FRAMEBUFFER_ACCELERATION=0", "SDL_VIDEODRIVER=wayland", "DISPLAY=" + xvfb.display()},
       "cannot draw in a window",
       true},
      // SDL's Wayland windows need EGL from the start.
      {"no OpenGL library, an X display for the box",
       {"SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so.1", "SDL_VIDEODRIVER=wayland", "DISPLAY=" + xvfb.display()},
       "cannot open a window",
       true},
      {"no renderer allowed, Wayland alone", {"SDL_FRAMEBUFFER_ACCELERATION=0"}, "cannot draw in a window", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<std::string> env = wayland_env;
    env.insert(env.end(), k.env.begin(), k.env.end());
    Program p({}, env, {}, ":detect_leaks=0");  // see kLeakChecked
    if (k.box) {
      const unsigned long box = wintest::wait_for_window("SHIRE WISE", 10000);
      ASSERT_NE(box, 0u) << "no message box came: " << p.err();
      EXPECT_EQ(p.wait_exit(300), -1) << "the box waits to be read";
      ASSERT_TRUE(wintest::close_window(box));
    }
    EXPECT_EQ(p.wait_exit(10000), 2);
    const std::string err = p.err();
    EXPECT_EQ(err.rfind(std::string("shirewise: ") + k.says + " on the Wayland display " + weston.socket() + " (", 0),
              0u)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

}  // namespace
