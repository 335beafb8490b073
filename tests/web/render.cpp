// SPDX-License-Identifier: GPL-3.0-or-later
// The pixels the page must show for a screen model, drawn natively by the
// shared renderer with the glyphs read from the TrueType font itself (not the
// page's generated sheet), so that the page's canvas can be compared with them.
//   sw_web_render < model > pixels
// model: 4000 bytes of cells, then cursor column, row and shape, text phase,
// cursor phase (one byte each); pixels: 720x400 of R, G, B bytes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/vga/font.h"
#include "host/vga/render.h"

int main() {
  static vga::Font font;
  std::string error;
  if (!vga::load_font(vga::kFontPath, font, error)) {
    std::fprintf(stderr, "sw_web_render: %s\n", error.c_str());
    return 1;
  }
  std::uint8_t in[4005];
  if (std::fread(in, 1, sizeof in, stdin) != sizeof in) {
    std::fputs("sw_web_render: a model is 4005 bytes\n", stderr);
    return 2;
  }
  static con::ScreenModel model;
  for (int i = 0; i < 2000; ++i) model.cells[i / 80][i % 80] = {in[2 * i], in[2 * i + 1]};
  model.cursor_col = in[4000];
  model.cursor_row = in[4001];
  model.cursor = static_cast<con::CursorShape>(in[4002]);
  std::vector<std::uint32_t> pixels(vga::kWidth * vga::kHeight);
  vga::render(model, font, in[4003] != 0, in[4004] != 0, pixels.data());
  std::vector<std::uint8_t> rgb;
  rgb.reserve(pixels.size() * 3);
  for (const std::uint32_t p : pixels) {
    rgb.push_back(static_cast<std::uint8_t>(p >> 16));
    rgb.push_back(static_cast<std::uint8_t>(p >> 8));
    rgb.push_back(static_cast<std::uint8_t>(p));
  }
  return std::fwrite(rgb.data(), 1, rgb.size(), stdout) == rgb.size() ? 0 : 1;
}
