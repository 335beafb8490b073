// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the terminal host's tests.
#include "tests/host/terminal/support.h"

#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"

namespace termtest {

// Starts the probe in a pseudo-terminal and compares what the emulator shows with what the console
// model or the saved modes call for. The checks on screen, cursor and modes take the terminal as
// const and read no output themselves, so a caller must first wait for a report or the program's
// end and have the output pumped in. Console attributes are translated into palette numbers
// separately for each colour strategy, by tables of the tests' own.
void start_probe(ptytest::PtyTerminal& t, const std::vector<std::string>& args, const char* term) {
  std::vector<std::string> argv = {probe_path()};
  argv.insert(argv.end(), args.begin(), args.end());
  t.keep_output(true);
  // Under AddressSanitizer the crash signals stay with the program's own
  // handlers, which are what the tests look at.
  const char* asan = std::getenv("ASAN_OPTIONS");
  // The caller's options are kept and these are added behind them, since a later setting overrides
  // an earlier one.
  const std::string asan_options = std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") +
                                   ":handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
  t.spawn(argv, {std::string("TERM=") + term, asan_options});
}

// A failed ASSERT leaves this helper only; the failure is recorded, but the calling test goes on.
void expect_report(ptytest::PtyTerminal& t, const std::string& want, int timeout_ms) {
  std::string line;
  ASSERT_TRUE(t.report(line, timeout_ms)) << "no report \"" << want << "\" from the test program";
  ASSERT_EQ(line, want);
}

namespace {

// What the terminal must show for one model cell.
struct Expected {
  char32_t ch;
  int fg, bg;
  bool bold, blink;
  bool blank;  // only the background can be seen
};

// The attribute holds the foreground in bits 0-3, the background in bits 4-6 and blink in bit 7.
// For 0x9E that is foreground 14, background 1 and blink: 227 on 19 with 256 colours, 11 on 4 with
// 16, and bold 3 on 4 with 8.
Expected expected_cell(const con::Cell& c, Colours colours) {
  static constexpr int cube[16] = {16, 19, 34, 37, 124, 127, 130, 145, 59, 63, 83, 87, 203, 207, 227, 231};
  // The console has blue in bit 0 and red in bit 2, ANSI the other way round, so 1 and 4 change
  // places, as do 3 and 6.
  static constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const int fg = c.attr & 15;
  const int bg = (c.attr >> 4) & 7;
  Expected e{cp437::to_unicode[c.ch], 0, 0, false, (c.attr & 0x80) != 0, false};
  switch (colours) {
    case Colours::c256:
      e.fg = cube[fg];
      e.bg = cube[bg];
      break;
    case Colours::c16:
      e.fg = ansi[fg & 7] + (fg & 8);
      e.bg = ansi[bg];
      break;
    case Colours::c8:
      e.fg = ansi[fg & 7];
      e.bg = ansi[bg];
      // Eight colours have no bright half, so brightness must show as bold.
      e.bold = (fg & 8) != 0;
      break;
  }
  // A space shows no foreground, so its colour, bold and blink are not compared.
  if (e.ch == U' ') e.blank = true;
  return e;
}

}  // namespace

void expect_shows_model(const ptytest::PtyTerminal& t, const con::ScreenModel& m, Colours colours, int top, int left) {
  // Stops at eight faults, as a wholly wrong screen would otherwise report 2000 cells.
  int faults = 0;
  for (int r = 0; r < con::kRows && faults < 8; ++r)
    for (int c = 0; c < con::kCols && faults < 8; ++c) {
      const Expected e = expected_cell(m.cells[r][c], colours);
      const ptytest::ShownCell s = t.cell(top + r, left + c);
      bool ok = s.bg == e.bg && !s.reverse;
      if (e.blank) {
        ok = ok && (s.ch == 0 || s.ch == U' ');
      } else {
        ok = ok && s.ch == e.ch && s.fg == e.fg && s.bold == e.bold && s.blink == e.blink;
      }
      if (!ok) {
        ++faults;
        ADD_FAILURE() << "cell column " << c + 1 << " row " << r + 1 << " (byte " << int(m.cells[r][c].ch)
                      << ", attribute 0x" << std::hex << int(m.cells[r][c].attr) << std::dec << "): shows U+"
                      << std::hex << std::uint32_t(s.ch) << " fg " << std::dec << s.fg << " bg " << s.bg << " bold "
                      << s.bold << " blink " << s.blink << "; wants U+" << std::hex << std::uint32_t(e.ch) << std::dec
                      << " fg " << e.fg << " bg " << e.bg << " bold " << e.bold << " blink " << e.blink
                      << (e.blank ? " (blank)" : "");
      }
    }
  const ptytest::ShownCursor cur = t.cursor();
  if (m.cursor == con::CursorShape::hidden) {
    EXPECT_FALSE(cur.visible) << "the cursor should be hidden";
    return;
  }
  EXPECT_TRUE(cur.visible) << "the cursor should be shown";
  // The model counts the cursor from 1 and the emulator from 0: row 1 with a top margin of 3 is
  // emulator row 3.
  EXPECT_EQ(cur.row, top + m.cursor_row - 1);
  EXPECT_EQ(cur.col, left + m.cursor_col - 1);
  EXPECT_EQ(cur.shape, m.cursor == con::CursorShape::block ? 1 : 2) << "1 block, 2 underline";
}

bool shows(const ptytest::PtyTerminal& t, const std::string& text) {
  // Each row is searched by itself, so text that runs over a row's end is not found.
  for (int r = 0; r < t.rows(); ++r)
    if (t.text(r).find(text) != std::string::npos) return true;
  return false;
}

void expect_restored(const ptytest::PtyTerminal& t, const termios& before) {
  const termios now = t.modes();
  EXPECT_EQ(now.c_iflag, before.c_iflag);
  EXPECT_EQ(now.c_oflag, before.c_oflag);
  EXPECT_EQ(now.c_cflag, before.c_cflag);
  EXPECT_EQ(now.c_lflag, before.c_lflag);
  // c_cc is a plain byte array without padding, so comparing its memory is exact.
  EXPECT_EQ(std::memcmp(now.c_cc, before.c_cc, sizeof now.c_cc), 0) << "control characters differ";
  EXPECT_FALSE(t.altscreen()) << "the normal screen should be back";
  EXPECT_TRUE(t.cursor().visible) << "the cursor should be visible again";
}

}  // namespace termtest
