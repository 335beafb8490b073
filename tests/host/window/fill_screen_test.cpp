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
  // Back from full screen: a window at a whole scale again.
  SDL_SetWindowFullscreen(w, 0);
  pump(200);
  const host::WindowHost::Capture back = window->capture(true, true);
  EXPECT_GE(back.scale, 1);
  EXPECT_EQ(wrong_cells(back, font), 0);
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

const Screen kScreens[] = {
    {"laptop_1366x768", 1366, 768},     // a scale of 1.9
    {"square_1280x1024", 1280, 1024},   // 1.78, black above and below
    {"full_hd_1920x1080", 1920, 1080},  // 2.67
    {"whole_1440x900", 1440, 900},      // full screen at exactly 2
};

INSTANTIATE_TEST_SUITE_P(Screens, FillScreen, ::testing::ValuesIn(kScreens),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
