// SPDX-License-Identifier: GPL-3.0-or-later
// Full screen and the maximised window on screens of a laptop and of
// desktops, under Xvfb with a window manager (openbox): the picture fills the
// screen with its proportions kept, centred on black, never cut; at a whole
// scale every cell decodes exactly, at any other it stays sharp: each pixel
// of the screen shows the picture's pixel under it, save along the edges
// between two of its pixels, where at most one pixel of the screen blends them.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/posix/clock.h"
#include "host/vga/font.h"
#include "host/vga/render.h"
#include "host/window/fit.h"
#include "host/window/sharp.h"
#include "host/window/window.h"
#include "platform/conio.h"
#include "tests/host/window/xvfb.h"
#include "tests/support/fixture.h"

namespace {

// A window manager on the test's X server, for as long as the object lives.
class WindowManager {
 public:
  // Starts openbox and waits until it has finished starting: it answers
  // wmctrl before that, and a window mapped in between may never be shown
  // (SDL then waits for ever for it to appear). Only once it has finished
  // does it run its start-up command, which leaves the file `started`.
  bool start(const std::filesystem::path& started) {
    const std::string command = "touch " + started.string();
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);  // it goes with the test process, as the X server does
      execlp("openbox", "openbox", "--sm-disable", "--startup", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 250; ++i) {
      if (std::filesystem::exists(started) && wintest::run_tool("wmctrl -m >/dev/null 2>&1") == 0) return true;
      usleep(20000);
    }
    return false;
  }
  ~WindowManager() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

struct Screen {
  const char* name;
  int width, height;
  int first_width, first_height;  // the window's size as it opens there
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class FillScreen : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    if (!xvfb.start(GetParam().width, GetParam().height)) GTEST_SKIP() << wintest::kNoXvfb;
    if (!wm.start(dir.path() / "openbox-started"))
      GTEST_SKIP() << "openbox and wmctrl are not installed (apt install openbox wmctrl)";
    std::string error;
    if (!vga::load_font(vga::kFontPath, font, error)) GTEST_SKIP() << error;
    con::reset();
    window = std::make_unique<host::WindowHost>();
    // Every glyph in every colour: edges everywhere.
    std::vector<unsigned char> cells(con::kCols * con::kRows * 2);
    for (int i = 0; i < con::kCols * con::kRows; ++i) {
      cells[2 * i] = static_cast<unsigned char>(i % 256);
      cells[2 * i + 1] = static_cast<unsigned char>((i * 11 + i / 256) % 128);
    }
    con::puttext(1, 1, con::kCols, con::kRows, cells.data());
    con::setcursortype(0);  // no blink phase between what is shown and a capture
    con::present();
  }
  void TearDown() override {
    window.reset();
    con::reset();
  }
  // Takes the window's events for ms milliseconds.
  void pump(int ms) { window->wait_until(host::monotonic_us() + ms * 1000, false); }
  // Waits until the window's surface has the size asked, up to 3 s.
  host::WindowHost::Capture capture_at(int width, int height) {
    host::WindowHost::Capture c;
    for (int i = 0; i < 150; ++i) {
      pump(20);
      c = window->capture(true, true);
      if (c.width == width && c.height == height) break;
    }
    return c;
  }

  wintest::Xvfb xvfb;
  WindowManager wm;
  vga::Font font{};
  test::TempDir dir;
  std::unique_ptr<host::WindowHost> window;
};

// The picture's rectangle: centred, its proportions kept, as large as fits.
void expect_fits(const host::WindowHost::Capture& c) {
  const int w = c.picture_width, h = c.picture_height;
  EXPECT_TRUE(w == c.width || h == c.height) << "fills neither width nor height: " << w << "x" << h;
  EXPECT_LE(w, c.width);
  EXPECT_LE(h, c.height);
  EXPECT_NEAR(static_cast<double>(w) / h, 720.0 / 400.0, 2.0 / h) << "proportions";
  EXPECT_NEAR(c.x0, (c.width - w) / 2, 1);
  EXPECT_NEAR(c.y0, (c.height - h) / 2, 1);
  int lit_outside = 0;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      const bool inside = x >= c.x0 && x < c.x0 + w && y >= c.y0 && y < c.y0 + h;
      if (!inside && (c.pixels[static_cast<std::size_t>(y) * c.width + x] & 0xFFFFFF) != 0) ++lit_outside;
    }
  EXPECT_EQ(lit_outside, 0) << "the picture spills out of its rectangle";
}

// Pixels of the picture that show other than the model's pixel under them
// although no edge between two of the model's pixels passes through them
// (their stretch of the model, widened by a twentieth of a pixel, lies in
// one of its pixels); 0 for a sharp picture.
int blurred_pixels(const host::WindowHost::Capture& c, const std::vector<std::uint32_t>& model) {
  const int w = c.picture_width, h = c.picture_height;
  constexpr double kSlack = 0.05;
  // Whether screen pixel i of n covers a place of the model's m pixels where two meet.
  const auto straddles = [&](int i, int n, int m) {
    const double from = static_cast<double>(i) * m / n - kSlack, to = static_cast<double>(i + 1) * m / n + kSlack;
    return static_cast<int>(std::floor(from)) != static_cast<int>(std::floor(to - 1e-9));
  };
  int blurred = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int sx = std::min(x * vga::kWidth / w, vga::kWidth - 1),
                sy = std::min(y * vga::kHeight / h, vga::kHeight - 1);
      const std::uint32_t want = model[static_cast<std::size_t>(sy) * vga::kWidth + sx] & 0xFFFFFF;
      const std::uint32_t shown = c.pixels[static_cast<std::size_t>(y + c.y0) * c.width + x + c.x0] & 0xFFFFFF;
      if (shown != want && !straddles(x, w, vga::kWidth) && !straddles(y, h, vga::kHeight)) ++blurred;
    }
  return blurred;
}

// Cells of a whole-scale capture that differ from the model.
int wrong_cells(const host::WindowHost::Capture& c, const vga::Font& font) {
  int bad = 0;
  for (int row = 1; row <= con::kRows; ++row)
    for (int col = 1; col <= con::kCols; ++col)
      bad += vga::cell_matches(c.pixels.data(), c.width, c.x0, c.y0, c.scale, col, row, con::screen(), font, true, true)
                 ? 0
                 : 1;
  return bad;
}

// Checks a capture that fills its surface: a whole scale decodes exactly,
// any other is sharp.
void expect_filled(const host::WindowHost::Capture& c, const vga::Font& font) {
  expect_fits(c);
  if (c.scale >= 1) {
    EXPECT_EQ(c.picture_width, 720 * c.scale);
    EXPECT_EQ(wrong_cells(c, font), 0);
    return;
  }
  std::vector<std::uint32_t> model(vga::kWidth * vga::kHeight);
  vga::render(con::screen(), font, true, true, model.data());
  EXPECT_EQ(blurred_pixels(c, model), 0) << "the picture is blurred";
}

TEST_P(FillScreen, FullScreenFillsTheScreenSharp) {
  const Screen& screen = GetParam();
  SDL_Window* w = SDL_GetWindowFromID(1);
  ASSERT_NE(w, nullptr);
  SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
  const host::WindowHost::Capture c = capture_at(screen.width, screen.height);
  ASSERT_EQ(c.width, screen.width);
  ASSERT_EQ(c.height, screen.height);
  expect_filled(c, font);
  // What the X server shows is that picture.
  int xw = 0, xh = 0;
  const std::vector<std::uint32_t> shown = wintest::window_image(window->x11_window(), xw, xh);
  ASSERT_EQ(xw, c.width);
  ASSERT_EQ(xh, c.height);
  int differ = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) differ += (shown[i] & 0xFFFFFF) != (c.pixels[i] & 0xFFFFFF) ? 1 : 0;
  EXPECT_EQ(differ, 0);
  // A few cells change: only they are drawn again, and the screen shows
  // what a whole new picture would.
  con::textattr(0x1E);
  con::gotoxy(30, 12);
  con::cputs("CHANGED");
  con::present();
  pump(50);
  const std::vector<std::uint32_t> partly = wintest::window_image(window->x11_window(), xw, xh);
  const host::WindowHost::Capture whole = window->capture(true, true);
  ASSERT_EQ(partly.size(), whole.pixels.size());
  differ = 0;
  for (std::size_t i = 0; i < partly.size(); ++i)
    differ += (partly[i] & 0xFFFFFF) != (whole.pixels[i] & 0xFFFFFF) ? 1 : 0;
  EXPECT_EQ(differ, 0) << "the cells drawn again differ from the whole picture";
  // Back from full screen: the window as it opened.
  SDL_SetWindowFullscreen(w, 0);
  const host::WindowHost::Capture back = capture_at(screen.first_width, screen.first_height);
  EXPECT_EQ(back.width, screen.first_width);
  EXPECT_EQ(back.height, screen.first_height);
  expect_filled(back, font);
}

// The window opens as large as fits comfortably (fit.h): at the whole scale
// that leaves room for the title bar, else in nine tenths of that room.
TEST_P(FillScreen, TheWindowOpensAsLargeAsFitsComfortably) {
  const Screen& screen = GetParam();
  const host::WindowHost::Capture c = capture_at(screen.first_width, screen.first_height);
  EXPECT_EQ(c.width, screen.first_width);
  EXPECT_EQ(c.height, screen.first_height);
  expect_filled(c, font);
}

// Full screen chosen by the window manager (its menu, here wmctrl): the
// picture fills the screen as with F11, and F11 leaves it at once.
TEST_P(FillScreen, TheWindowManagersFullScreenFillsTheScreenSharpAndF11LeavesIt) {
  const Screen& screen = GetParam();
  const unsigned long id = window->x11_window();
  ASSERT_NE(id, 0u);
  ASSERT_EQ(wintest::run_tool("wmctrl -i -r " + std::to_string(id) + " -b add,fullscreen"), 0);
  const host::WindowHost::Capture c = capture_at(screen.width, screen.height);
  ASSERT_EQ(c.width, screen.width) << "the window manager did not make it full screen";
  ASSERT_EQ(c.height, screen.height);
  expect_filled(c, font);
  int xw = 0, xh = 0;
  const std::vector<std::uint32_t> shown = wintest::window_image(id, xw, xh);
  ASSERT_EQ(shown.size(), c.pixels.size());
  int differ = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) differ += (shown[i] & 0xFFFFFF) != (c.pixels[i] & 0xFFFFFF) ? 1 : 0;
  EXPECT_EQ(differ, 0) << "the X server shows other than the picture";
  // One press of F11 leaves the window manager's full screen.
  ASSERT_TRUE(wintest::focus_window(id));
  ASSERT_TRUE(wintest::press_keys({"F11"}));
  const host::WindowHost::Capture back = capture_at(screen.first_width, screen.first_height);
  EXPECT_EQ(back.width, screen.first_width) << "F11 did not leave full screen at once";
  EXPECT_EQ(back.height, screen.first_height);
}

// A double click switches full screen on and off, as on the page.
TEST_P(FillScreen, ADoubleClickSwitchesFullScreen) {
  const Screen& screen = GetParam();
  const unsigned long id = window->x11_window();
  ASSERT_NE(id, 0u);
  pump(100);
  const std::string double_click =
      "xdotool mousemove --window " + std::to_string(id) + " 200 150 click --repeat 2 --delay 60 1";
  ASSERT_EQ(wintest::run_tool(double_click), 0);
  const host::WindowHost::Capture full = capture_at(screen.width, screen.height);
  ASSERT_EQ(full.width, screen.width) << "no full screen after a double click";
  expect_filled(full, font);
  ASSERT_EQ(wintest::run_tool(double_click), 0);
  const host::WindowHost::Capture back = capture_at(screen.first_width, screen.first_height);
  EXPECT_EQ(back.width, screen.first_width) << "the second double click did not leave full screen";
  EXPECT_EQ(back.height, screen.first_height);
  // One click alone changes nothing.
  ASSERT_EQ(wintest::run_tool("xdotool mousemove --window " + std::to_string(id) + " 200 150 click 1"), 0);
  pump(300);
  const host::WindowHost::Capture still = window->capture(true, true);
  EXPECT_EQ(still.width, screen.first_width);
}

// A window resized by hand (the window manager sets its size): the picture
// as large as fits, its proportions kept, sharp; smoothed down below 720x400.
TEST_P(FillScreen, AWindowResizedByHandShowsThePictureAsLargeAsFits) {
  const unsigned long id = window->x11_window();
  ASSERT_NE(id, 0u);
  struct Size {
    const char* name;
    int width, height;
  };
  const Size sizes[] = {
      {"1000x600", 1000, 600},
      {"wide, 1300x500: as high as the window", 1300, 500},
      {"tall, 760x700: as wide as the window", 760, 700},
      {"smaller than the screen, 600x300", 600, 300},
  };
  for (const Size& size : sizes) {
    SCOPED_TRACE(size.name);
    ASSERT_EQ(wintest::run_tool("wmctrl -i -r " + std::to_string(id) + " -e 0,-1,-1," + std::to_string(size.width) +
                                "," + std::to_string(size.height)),
              0);
    const host::WindowHost::Capture c = capture_at(size.width, size.height);
    ASSERT_EQ(c.width, size.width);
    ASSERT_EQ(c.height, size.height);
    if (size.width >= 720 && size.height >= 400) {
      expect_filled(c, font);
    } else {
      expect_fits(c);
    }
  }
}

TEST_P(FillScreen, AMaximisedWindowFillsItsSpaceSharp) {
  const unsigned long id = window->x11_window();
  ASSERT_NE(id, 0u);
  ASSERT_EQ(wintest::run_tool("wmctrl -i -r " + std::to_string(id) + " -b add,maximized_vert,maximized_horz"), 0);
  SDL_Window* w = SDL_GetWindowFromID(1);
  ASSERT_NE(w, nullptr);
  for (int i = 0; i < 150 && (SDL_GetWindowFlags(w) & SDL_WINDOW_MAXIMIZED) == 0; ++i) pump(20);
  ASSERT_NE(SDL_GetWindowFlags(w) & SDL_WINDOW_MAXIMIZED, 0u) << "the window manager did not maximise it";
  pump(300);
  int sw = 0, sh = 0;
  SDL_GetWindowSize(w, &sw, &sh);
  const host::WindowHost::Capture c = capture_at(sw, sh);
  EXPECT_GT(c.width, GetParam().width * 9 / 10) << "maximised across the screen";
  expect_filled(c, font);
}

// The stretch itself, with no X server: a whole scale copies each pixel into
// its square; at any scale a rectangle drawn alone comes out as it does in
// the whole picture, and the picture's edges land where they belong.
TEST(SharpScale, WholeScalesCopyAndAnyRectangleDrawsAsInTheWhole) {
  std::vector<std::uint32_t> picture(vga::kWidth * vga::kHeight);
  for (std::size_t i = 0; i < picture.size(); ++i)
    picture[i] = static_cast<std::uint32_t>((i * 2654435761u) >> 8) & 0xFFFFFF;  // no two neighbours alike
  struct Case {
    const char* name;
    int width, height;
  };
  const Case cases[] = {{"2", 1440, 800}, {"1.9", 1366, 759}, {"2.67", 1920, 1067}, {"3 by 2.5", 2160, 1000}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const host::SharpScale scale(k.width, k.height);
    std::vector<std::uint32_t> whole(static_cast<std::size_t>(k.width) * k.height);
    scale.draw(picture.data(), whole.data(), k.width, 0, k.width, 0, k.height);
    if (k.width % vga::kWidth == 0 && k.height % vga::kHeight == 0) {
      const int s = k.width / vga::kWidth;
      int wrong = 0;
      for (int y = 0; y < k.height; ++y)
        for (int x = 0; x < k.width; ++x)
          wrong += whole[static_cast<std::size_t>(y) * k.width + x] !=
                           picture[static_cast<std::size_t>(y / s) * vga::kWidth + x / s]
                       ? 1
                       : 0;
      EXPECT_EQ(wrong, 0);
    }
    // A few cells change and only the screen's span of them is drawn again:
    // the result is the whole changed picture, nothing stale left around them.
    const int rects[][4] = {{0, 9, 0, 16}, {9 * 37, 9 * 45, 16 * 11, 16 * 12}, {711, 720, 384, 400}};
    for (const auto& r : rects) {
      std::vector<std::uint32_t> changed = picture;
      for (int y = r[2]; y < r[3]; ++y)
        for (int x = r[0]; x < r[1]; ++x) changed[static_cast<std::size_t>(y) * vga::kWidth + x] ^= 0x808080;
      int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
      scale.columns_of(r[0], r[1], x0, x1);
      scale.rows_of(r[2], r[3], y0, y1);
      std::vector<std::uint32_t> part = whole;
      scale.draw(changed.data(), part.data(), k.width, x0, x1, y0, y1);
      std::vector<std::uint32_t> fresh(whole.size());
      scale.draw(changed.data(), fresh.data(), k.width, 0, k.width, 0, k.height);
      int differ = 0;
      for (std::size_t i = 0; i < part.size(); ++i) differ += part[i] != fresh[i] ? 1 : 0;
      EXPECT_EQ(differ, 0) << "cells " << r[0] << "-" << r[1] << " x " << r[2] << "-" << r[3];
    }
  }
}

// The picture's place in windows of every kind of size, and the window's
// first size on desktops from a netbook's to a 4K screen's.
TEST(PicturePlace, AsLargeAsFitsWholeWhereAScaleNearlyFillsIt) {
  struct Case {
    const char* name;
    int width, height;
    host::PicturePlace want;
  };
  const Case cases[] = {
      {"720x400", 720, 400, {0, 0, 720, 400, 1}},
      {"1440x800", 1440, 800, {0, 0, 1440, 800, 2}},
      {"1000x600: sharp, black above and below", 1000, 600, {0, 22, 1000, 555, 0}},
      {"a laptop's full screen", 1366, 768, {0, 5, 1366, 758, 0}},
      {"wide: as high as the window", 1600, 500, {350, 0, 900, 500, 0}},
      {"tall: as wide as the window", 800, 900, {0, 228, 800, 444, 0}},
      {"a hair larger than 2: whole", 1450, 810, {5, 5, 1440, 800, 2}},
      {"2% larger than 2: still whole", 1469, 820, {14, 10, 1440, 800, 2}},
      {"just over 2% larger: sharp", 1470, 820, {0, 2, 1470, 816, 0}},
      {"smaller than the screen: smoothed down", 360, 200, {0, 0, 360, 200, 0}},
      {"one pixel", 1, 1, {0, 0, 1, 1, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const host::PicturePlace p = host::place_picture(k.width, k.height);
    EXPECT_EQ(p.x, k.want.x);
    EXPECT_EQ(p.y, k.want.y);
    EXPECT_EQ(p.width, k.want.width);
    EXPECT_EQ(p.height, k.want.height);
    EXPECT_EQ(p.scale, k.want.scale);
  }
  struct Desktop {
    const char* name;
    int usable_width, usable_height, width, height;
  };
  const Desktop desktops[] = {
      {"a laptop, 1366x768", 1366, 768, 1161, 645},
      {"the same under a top bar", 1366, 741, 1116, 620},
      {"a netbook, 1024x600", 1024, 600, 891, 495},
      {"1024x768", 1024, 768, 918, 510},
      {"1280x1024", 1280, 1024, 1152, 640},
      {"1440x900: 2 leaves room for the title bar", 1440, 900, 1440, 800},
      {"1920x1080", 1920, 1080, 1440, 800},
      {"4K", 3840, 2160, 3600, 2000},
      {"smaller than the screen", 640, 480, 720, 400},
  };
  for (const Desktop& d : desktops) {
    SCOPED_TRACE(d.name);
    int w = 0, h = 0;
    host::first_window_size(d.usable_width, d.usable_height, w, h);
    EXPECT_EQ(w, d.width);
    EXPECT_EQ(h, d.height);
  }
}

const Screen kScreens[] = {
    {"laptop_1366x768", 1366, 768, 1161, 645},     // a scale of 1.9; the window opens at 1.6
    {"square_1280x1024", 1280, 1024, 1152, 640},   // 1.78, black above and below; the window 1.6
    {"full_hd_1920x1080", 1920, 1080, 1440, 800},  // 2.67; the window at 2
    {"whole_1440x900", 1440, 900, 1440, 800},      // full screen at exactly 2, the window too
};

INSTANTIATE_TEST_SUITE_P(Screens, FillScreen, ::testing::ValuesIn(kScreens),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
