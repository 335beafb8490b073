// SPDX-License-Identifier: GPL-3.0-or-later
// Presenting the screen model through ncursesw: the 80x25 screen centred in
// the terminal, only the cells the program changed pushed to curses (which
// writes only what changed on the terminal), the cursor in its shape, and the
// notice while the terminal is too small.
#include <sys/ioctl.h>

#include <algorithm>
#include <string>

#include "host/terminal/impl.h"
#include "host/terminal/terminal.h"
#include "platform/cp437.h"

namespace host {

// Puts one cell into curses' picture at terminal row y, column x.
void TerminalHost::Impl::put_cell(int y, int x, std::uint8_t ch, std::uint8_t attr) {
  attr_t a = A_NORMAL;
  short pair = 0;
  colors.style_of(attr, a, pair);
  const wchar_t glyph[2] = {static_cast<wchar_t>(cp437::to_unicode[ch]), 0};
  cchar_t cc;
  setcchar(&cc, glyph, a, pair, nullptr);
  mvwadd_wch(stdscr, y, x, &cc);
}

// Learns the terminal's size, centres the screen and decides whether the game is held.
void TerminalHost::Impl::layout() {
  getmaxyx(stdscr, lines, cols);
  held = lines < con::kRows || cols < con::kCols;
  top = held ? 0 : (lines - con::kRows) / 2;
  left = held ? 0 : (cols - con::kCols) / 2;
}

// Paints the terminal black around the 80x25 screen.
void TerminalHost::Impl::paint_surround() {
  for (int y = 0; y < lines; ++y)
    for (int x = 0; x < cols; ++x) {
      const bool inside = !held && y >= top && y < top + con::kRows && x >= left && x < left + con::kCols;
      if (!inside) put_cell(y, x, ' ', 0x07);
    }
}

// Shows, centred in a terminal too small for the game, a request for a larger one.
void TerminalHost::Impl::show_notice() {
  paint_surround();
  const std::string size = "(now " + std::to_string(cols) + " x " + std::to_string(lines) + ")";
  const std::string text[] = {"Please make this window larger:", "the game needs 80 x 25.", size};
  const int first = std::max(0, (lines - 3) / 2);
  for (int i = 0; i < 3 && first + i < lines; ++i) {
    const std::string line = text[i].substr(0, static_cast<std::size_t>(std::max(cols, 0)));
    const int x = std::max(0, (cols - static_cast<int>(line.size())) / 2);
    for (std::size_t k = 0; k < line.size(); ++k)
      put_cell(first + i, x + static_cast<int>(k), static_cast<std::uint8_t>(line[k]), 0x0F);
  }
  if (cursor_visible) curs_set(0);
  cursor_visible = false;
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  full_redraw = true;
}

// Shows the cursor where the model has it, in its shape, or hides it. All of
// it goes out with the update, except that showing a hidden cursor is sent
// at once.
void TerminalHost::Impl::place_cursor(const con::ScreenModel& m) {
  if (m.cursor == con::CursorShape::hidden) {
    if (cursor_visible) curs_set(0);
    cursor_visible = false;
    return;
  }
  wmove(stdscr, top + m.cursor_row - 1, left + m.cursor_col - 1);
  if (m.cursor == shown_shape && cursor_visible) return;
  if (set_shape == nullptr) {
    curs_set(m.cursor == con::CursorShape::block ? 2 : 1);
  } else {
    // The normal-cursor string may stop the blinking, so the shape follows it.
    if (!cursor_visible) curs_set(1);
    // DECSCUSR: 1 blinking block, 3 blinking underline, as the PC cursor blinks.
    putp(tiparm(set_shape, m.cursor == con::CursorShape::block ? 1 : 3));
    shape_changed = true;
  }
  cursor_visible = true;
  shown_shape = m.cursor;
}

// Pushes the cells that changed since the last present (all after a resize)
// and updates the terminal once.
void TerminalHost::Impl::draw(const con::ScreenModel& m) {
  const bool full = full_redraw;
  if (full) {
    paint_surround();
    clearok(curscr, TRUE);
  }
  for (int r = 0; r < con::kRows; ++r)
    for (int c = 0; c < con::kCols; ++c) {
      const con::Cell& cell = m.cells[r][c];
      if (!full && cell == front[r][c]) continue;
      front[r][c] = cell;
      put_cell(top + r, left + c, cell.ch, cell.attr);
    }
  place_cursor(m);
  wnoutrefresh(stdscr);
  doupdate();
  fflush(stdout);  // terminfo strings (the cursor shape) go through stdio, after the update
  shown_version = m.version;
  full_redraw = false;
}

void TerminalHost::present(const con::ScreenModel& screen) {
  Impl& d = *impl_;
  if (!d.active) return;
  d.model = &screen;
  if (resize_noted()) d.handle_resize();
  if (d.held) return;
  if (!d.full_redraw && screen.version == d.shown_version) return;
  d.draw(screen);
}

// Follows a new terminal size: the notice when too small, else a full redraw.
void TerminalHost::Impl::handle_resize() {
  forget_resize();
  winsize ws{};
  if (ioctl(tty_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resize_term(ws.ws_row, ws.ws_col);
  layout();
  full_redraw = true;
  if (held) {
    show_notice();
    return;
  }
  if (model != nullptr) {
    draw(*model);
  } else {
    paint_surround();
    clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
  }
}

}  // namespace host
