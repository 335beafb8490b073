// SPDX-License-Identifier: GPL-3.0-or-later
// The Host contract against the window host, in this process under Xvfb:
// keys are typed on the X server's keyboard (its test extension) into the
// window, and what the screen shows is read back from the X server's picture
// of the window, cell by cell against the VGA font.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/vga/font.h"
#include "host/vga/render.h"
#include "host/window/window.h"
#include "platform/conio.h"
#include "platform/keywords.h"
#include "tests/host/contract/contract_cases.h"
#include "tests/host/window/xvfb.h"

namespace {

// The X key name of the key words the cases type.
std::string key_name(std::uint16_t word) {
  if (word == kw::up) return "Up";
  if (word == kw::f(1)) return "F1";
  return std::string(1, static_cast<char>(word & 0xFF));
}

class WindowRig final : public contract::Rig {
 public:
  WindowRig(host::WindowHost& window, const vga::Font& font) : window_(window), font_(font) {
    wintest::focus_window(window_.x11_window());
  }
  ~WindowRig() override {
    for (std::thread& t : typists_) t.join();
  }
  con::Host& host() override { return window_; }
  void type(std::uint16_t word, int after_ms) override {
    const std::string name = key_name(word);
    if (after_ms == 0) {
      wintest::press_keys({name});
      return;
    }
    typists_.emplace_back([name, after_ms] {
      std::this_thread::sleep_for(std::chrono::milliseconds(after_ms));
      wintest::press_keys({name});
    });
  }
  void busy(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  bool shows(int col, int row, const std::string& text) override {
    for (int attempt = 0; attempt < 50; ++attempt) {
      if (shown(col, row, text)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // A real clock on a busy machine, under the sanitizers too (as the terminal's runner allows).
  std::int64_t late_us() const override { return 250000; }

 private:
  // Whether the X server's picture of the window shows text at (col, row):
  // in each cell, the glyph's lit pixels in one colour, the others in another.
  bool shown(int col, int row, const std::string& text) {
    int w = 0, h = 0;
    const std::vector<std::uint32_t> image = wintest::window_image(window_.x11_window(), w, h);
    const int scale = std::min(w / vga::kWidth, h / vga::kHeight);
    if (image.empty() || scale < 1) return false;
    const int x0 = (w - vga::kWidth * scale) / 2, y0 = (h - vga::kHeight * scale) / 2;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const vga::Glyph& g = font_.glyphs[static_cast<unsigned char>(text[i])];
      const int cx = x0 + (col - 1 + static_cast<int>(i)) * vga::kCellWidth * scale;
      const int cy = y0 + (row - 1) * vga::kCellHeight * scale;
      bool have_on = false, have_off = false;
      std::uint32_t on = 0, off = 0;
      for (int y = 0; y < vga::kCellHeight; ++y)
        for (int x = 0; x < vga::kCellWidth; ++x) {
          const std::uint32_t p = image[static_cast<std::size_t>(cy + y * scale) * w + cx + x * scale];
          std::uint32_t& want = vga::lit(g, x, y) ? on : off;
          bool& have = vga::lit(g, x, y) ? have_on : have_off;
          if (!have) {
            want = p;
            have = true;
          } else if (want != p) {
            return false;
          }
        }
      if (have_on && have_off && on == off) return false;
    }
    return true;
  }

  host::WindowHost& window_;
  const vga::Font& font_;
  std::vector<std::thread> typists_;
};

class WindowHostContract : public ::testing::TestWithParam<contract::Case> {};

TEST_P(WindowHostContract, Keeps) {
  wintest::Xvfb xvfb;
  // A desktop where the window opens at a whole scale (2), which the rig decodes.
  if (!xvfb.start(1920, 1080)) GTEST_SKIP() << wintest::kNoXvfb;
  vga::Font font{};
  std::string error;
  if (!vga::load_font(vga::kFontPath, font, error)) GTEST_SKIP() << error;
  con::reset();
  host::WindowHost window;
  contract::Failures failures;
  {
    WindowRig rig(window, font);
    con::reset();
    GetParam().run(rig, failures);
  }
  for (const std::string& f : failures) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(Contract, WindowHostContract, ::testing::ValuesIn(contract::cases()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
