// SPDX-License-Identifier: GPL-3.0-or-later
// The sharp stretch of the VGA picture.
#include "host/window/sharp.h"

#include <algorithm>
#include <cmath>

#include "host/vga/render.h"

namespace host {

std::vector<SharpScale::Tap> SharpScale::taps(int screen, int picture) {
  std::vector<Tap> out(static_cast<std::size_t>(std::max(screen, 1)));
  const double scale = static_cast<double>(screen) / picture;
  for (int i = 0; i < screen; ++i) {
    // The screen pixel's centre in the picture's pixels, from its first
    // pixel's centre; the blend is squeezed into the screen pixel the edge
    // passes through.
    const double u = (i + 0.5) / scale - 0.5;
    int at = static_cast<int>(std::floor(u));
    double f = std::clamp((u - at - 0.5) * scale + 0.5, 0.0, 1.0);
    if (at < 0) {
      at = 0;
      f = 0;
    }
    if (at >= picture - 1) {
      at = picture - 1;
      f = 0;
    }
    out[static_cast<std::size_t>(i)] = {at, static_cast<int>(std::lround(f * 256))};
  }
  return out;
}

SharpScale::SharpScale(int width, int height) : cols_(taps(width, vga::kWidth)), rows_(taps(height, vga::kHeight)) {}

namespace {

// a and b mixed, b weighing w of 256, channel by channel.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, int w) {
  if (w == 0 || a == b) return a;
  if (w == 256) return b;
  const std::uint32_t rb =
      ((a & 0xFF00FF) * static_cast<std::uint32_t>(256 - w) + (b & 0xFF00FF) * static_cast<std::uint32_t>(w)) >> 8;
  const std::uint32_t g =
      ((a & 0x00FF00) * static_cast<std::uint32_t>(256 - w) + (b & 0x00FF00) * static_cast<std::uint32_t>(w)) >> 8;
  return (rb & 0xFF00FF) | (g & 0x00FF00);
}

}  // namespace

void SharpScale::draw(const std::uint32_t* picture, std::uint32_t* out, int pitch, int x0, int x1, int y0,
                      int y1) const {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width());
  y1 = std::min(y1, height());
  if (x0 >= x1 || y0 >= y1) return;
  // The picture's rows stretched across, the last two kept: most screen rows
  // copy one of them, the rows an edge passes through blend the two.
  std::vector<std::uint32_t>& upper = upper_;
  std::vector<std::uint32_t>& lower = lower_;
  upper.resize(static_cast<std::size_t>(width()));
  lower.resize(upper.size());
  int upper_row = -1, lower_row = -1;
  const auto stretch_row = [&](int row, std::vector<std::uint32_t>& into) {
    const std::uint32_t* in = picture + static_cast<std::size_t>(row) * vga::kWidth;
    for (int x = x0; x < x1; ++x) {
      const Tap& c = cols_[static_cast<std::size_t>(x)];
      into[static_cast<std::size_t>(x)] =
          c.next_weight == 0 ? in[c.at] & 0xFFFFFF : mix(in[c.at] & 0xFFFFFF, in[c.at + 1] & 0xFFFFFF, c.next_weight);
    }
  };
  // Makes `upper` hold the picture's row `row` stretched.
  const auto take_upper = [&](int row) {
    if (upper_row == row) return;
    if (lower_row == row) {
      std::swap(upper, lower);
      std::swap(upper_row, lower_row);
      return;
    }
    stretch_row(row, upper);
    upper_row = row;
  };
  for (int y = y0; y < y1; ++y) {
    const Tap& r = rows_[static_cast<std::size_t>(y)];
    take_upper(r.at);
    std::uint32_t* line = out + static_cast<std::size_t>(y) * pitch;
    if (r.next_weight == 0) {
      std::copy(upper.begin() + x0, upper.begin() + x1, line + x0);
      continue;
    }
    if (lower_row != r.at + 1) {
      stretch_row(r.at + 1, lower);
      lower_row = r.at + 1;
    }
    for (int x = x0; x < x1; ++x)
      line[x] = mix(upper[static_cast<std::size_t>(x)], lower[static_cast<std::size_t>(x)], r.next_weight);
  }
}

void SharpScale::span_of(const std::vector<Tap>& taps, int from, int to, int& first, int& last) {
  first = -1;
  last = -1;
  for (int i = 0; i < static_cast<int>(taps.size()); ++i) {
    const Tap& t = taps[static_cast<std::size_t>(i)];
    const int hi = t.next_weight == 0 ? t.at : t.at + 1;
    if (hi < from || t.at >= to) continue;
    if (first < 0) first = i;
    last = i + 1;
  }
  if (first < 0) first = last = 0;
}

void SharpScale::columns_of(int from, int to, int& first, int& last) const { span_of(cols_, from, to, first, last); }

void SharpScale::rows_of(int from, int to, int& first, int& last) const { span_of(rows_, from, to, first, last); }

}  // namespace host
