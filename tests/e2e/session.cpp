// SPDX-License-Identifier: GPL-3.0-or-later
// One run of a real executable in a pseudo-terminal, seen in DOS terms.
#include "tests/e2e/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace e2e {

// Starts an executable in an 80x25 pseudo-terminal and turns the emulator's state into what the
// tests ask about: text and cells by 1-based column and row, colours as DOS numbers, whole
// pictures of the screen. A test calls start, then polls with wait or settle, whose predicates
// read the cells through text, shows or bg. The output is kept from the start, because
// expect_terminal_restored searches those raw bytes once the program has ended.
std::string binary_path(Binary b) {
  return std::string(SW_BINARY_DIR) + (b == Binary::shirewise ? "/app/shirewise" : "/app/shirewise-evt");
}

const char* binary_name(Binary b) { return b == Binary::shirewise ? "shirewise" : "shirewise_evt"; }

// The DOS number is the position in the table, so palette index 34 gives 2. An index not in the
// table gives -1, which equals no DOS colour.
int dos_colour(int palette_index) {
  // The xterm colour-cube entries nearest the sixteen VGA colours.
  static constexpr int cube[16] = {16, 19, 34, 37, 124, 127, 130, 145, 59, 63, 83, 87, 203, 207, 227, 231};
  for (int c = 0; c < 16; ++c)
    if (cube[c] == palette_index) return c;
  return -1;
}

Session::Session(Binary b) : binary_(b), t_(80, 25) {}

void Session::start(const std::string& term) {
  t_.keep_output(true);
  // Under AddressSanitizer the crash signals stay with the program's own
  // handlers, which restore the terminal.
  const char* asan = std::getenv("ASAN_OPTIONS");
  // The caller's options stay in front because the sanitizer lets a later setting override an
  // earlier one. An unset variable has to become an empty text, since adding a null pointer to a
  // string is undefined.
  const std::string asan_options = std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") +
                                   ":handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
  t_.spawn({binary_path(binary_)}, {"TERM=" + term, asan_options});
}

namespace {

// Number of code points in a UTF-8 text.
int code_points(std::string_view s) {
  // Bytes of the form 10xxxxxx continue a character and are skipped, so a two-byte letter such as
  // C3 A9 counts once. at() needs this number because text() takes a width in cells, not bytes.
  int n = 0;
  for (const char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

std::string Session::text(int col, int row, int n) const {
  // A negative n means up to the right edge: column 71 of 80 leaves 80 - 70 = 10 cells.
  if (n < 0) n = t_.cols() - (col - 1);
  return t_.text(row - 1, col - 1, n);
}

bool Session::at(int col, int row, std::string_view s) const { return text(col, row, code_points(s)) == s; }

bool Session::shows(std::string_view s) const {
  // Each row is searched by itself, so a text broken across two rows is not found.
  for (int r = 1; r <= t_.rows(); ++r)
    if (text(1, r).find(s) != std::string::npos) return true;
  return false;
}

int Session::fg(int col, int row) const { return dos_colour(t_.cell(row - 1, col - 1).fg); }
int Session::bg(int col, int row) const { return dos_colour(t_.cell(row - 1, col - 1).bg); }
bool Session::blink(int col, int row) const { return t_.cell(row - 1, col - 1).blink; }
char32_t Session::ch(int col, int row) const { return t_.cell(row - 1, col - 1).ch; }

std::string Session::dump() const {
  std::string out = "\nscreen of " + std::string(binary_name(binary_)) + ":\n";
  for (int r = 1; r <= t_.rows(); ++r) {
    out += (r < 10 ? " " : "") + std::to_string(r) + "|" + text(1, r) + "|\n";
  }
  const ptytest::ShownCursor c = t_.cursor();
  out += "cursor at column " + std::to_string(c.col + 1) + " row " + std::to_string(c.row + 1) +
         (c.visible ? " shown" : " hidden") + "\n";
  return out;
}

ScreenShot Session::shot() const {
  ScreenShot s;
  s.cols = t_.cols();
  s.rows = t_.rows();
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c < s.cols; ++c) {
      const ptytest::ShownCell cell = t_.cell(r, c);
      // A cell holding 0 is stored as a space, so both kinds of blank compare equal. Cells go in
      // row by row, the order in which expect_shows indexes them, and colours stay palette
      // indexes.
      s.cells.push_back({cell.ch == 0 ? U' ' : cell.ch, cell.fg, cell.bg, cell.blink, cell.bold, cell.reverse});
    }
  s.cursor = t_.cursor();
  return s;
}

bool Session::wait(const std::function<bool()>& pred, int timeout_ms) { return t_.pump_until(pred, timeout_ms); }

// The predicate is asked only after quiet_ms without new output, counted from the call at the
// earliest, so a half-drawn screen does not pass. New bytes restart the quiet time; a false
// predicate does not, and is asked again at the next round until the timeout.
bool Session::settle(const std::function<bool()>& pred, int quiet_ms, int timeout_ms) {
  const double end = ptytest::now_ms() + timeout_ms;
  std::uint64_t seen = t_.bytes_out();
  double since = ptytest::now_ms();
  for (;;) {
    t_.pump(5);
    const double now = ptytest::now_ms();
    if (t_.bytes_out() != seen) {
      seen = t_.bytes_out();
      since = now;
    } else if (now - since >= quiet_ms && pred()) {
      return true;
    }
    if (now > end) return false;
  }
}

namespace {

// The last bytes the program wrote, control characters made readable.
std::string output_tail(const Session& s, std::size_t n) {
  const std::string& out = s.term().output();
  std::string tail;
  // Without the size test the unsigned subtraction would wrap when fewer than n bytes were
  // written.
  for (std::size_t i = out.size() > n ? out.size() - n : 0; i < out.size(); ++i) {
    // As a signed char, a UTF-8 byte above 0x7F would be negative and be taken for a control
    // character.
    const auto c = static_cast<unsigned char>(out[i]);
    if (c == 0x1b) {
      tail += "\\E";
    } else if (c < 0x20) {
      tail += '^';
      // Adding 0x40 gives the usual caret letter: 0x0D becomes ^M.
      tail += static_cast<char>(c + 0x40);
    } else {
      tail += static_cast<char>(c);
    }
  }
  return tail;
}

}  // namespace

void expect_same_modes(const Session& s, const termios& before) {
  const termios now = s.term().modes();
  EXPECT_EQ(now.c_iflag, before.c_iflag);
  EXPECT_EQ(now.c_oflag, before.c_oflag);
  EXPECT_EQ(now.c_cflag, before.c_cflag);
  EXPECT_EQ(now.c_lflag, before.c_lflag);
  EXPECT_EQ(std::memcmp(now.c_cc, before.c_cc, sizeof now.c_cc), 0) << "control characters differ";
}

void expect_terminal_restored(const Session& s, const termios& before) {
  // On a fault, the bytes that gave the terminal back (or failed to).
  const ::testing::ScopedTrace trace(__FILE__, __LINE__, "the program's last output: " + output_tail(s, 400));
  expect_same_modes(s, before);
  EXPECT_FALSE(s.term().altscreen()) << "the normal screen should be back";
  EXPECT_TRUE(s.term().cursor().visible) << "the cursor should be shown again";
  EXPECT_EQ(s.term().cursor().shape, 1) << "the terminal's own block cursor again";
  // What the emulator does not report, read from the bytes the program wrote:
  // the cursor keys back in normal mode, the colours and attributes reset.
  const std::string& out = s.term().output();
  // A sequence that was never written counts as -1. A reset must therefore appear in the output
  // even if the matching set never did, as -1 is not greater than -1.
  const auto last = [&](const char* seq) {
    const std::size_t at = out.rfind(seq);
    return at == std::string::npos ? -1L : static_cast<long>(at);
  };
  EXPECT_GT(last("\x1b[?1l"), last("\x1b[?1h")) << "the cursor keys were left in application mode";
  // Shown after leaving the alternate screen too: a terminal may restore the
  // cursor it saved on entering it, hidden or not.
  EXPECT_GT(last("\x1b[?25h"), last("\x1b[?1049l")) << "the cursor was not shown on the normal screen";
  const long attributes_reset = std::max(last("\x1b[m"), last("\x1b[0m"));
  for (const char* set : {"\x1b[0;", "\x1b[5m", "\x1b[1m"})
    EXPECT_GT(attributes_reset, last(set)) << "blink or bold were left on";
  // A full attribute reset also clears the colours, but 39;49 leaves blink and bold alone, so it
  // counts only here.
  const long colours_reset = std::max(attributes_reset, last("\x1b[39;49m"));
  EXPECT_GT(colours_reset, last("\x1b[38;5;")) << "a foreground colour was left on";
  EXPECT_GT(colours_reset, last("\x1b[48;5;")) << "a background colour was left on";
}

std::vector<unsigned char> file_bytes(const std::string& name) {
  // A file that cannot be opened gives an empty vector, so callers check the size before reading
  // fields.
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int le16(const std::vector<unsigned char>& bytes, std::size_t offset) {
  // The low byte comes first and the result is signed: 2C 01 is 300, FE FF is -2. An offset past
  // the end throws through at().
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes.at(offset) | (bytes.at(offset + 1) << 8)));
}

}  // namespace e2e
