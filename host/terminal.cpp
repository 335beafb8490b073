// The terminal host: set-up and restore, presenting the model through
// ncursesw, the wait for keys and time, resizes and signals.
//
// All of the terminal's set-up and every way of giving it back live in this
// file. ncursesw keeps the terminal's picture and writes only what changed; we
// keep a front copy of the cells pushed to it, so a present touches only cells
// the program changed. Input bytes are read here and decoded by KeyDecoder.
#define NCURSES_NOMACROS
#include "host/terminal.h"

#include <curses.h>
#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <termcap.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "host/clock.h"
#include "host/keydecode.h"
#include "host/speaker.h"
#include "host/termcaps.h"
#include "platform/conio.h"
#include "platform/cp437.h"
#include "platform/keywords.h"

namespace host {
namespace {

// ---- Colours ----

// The VGA palette of the sixteen text colours.
constexpr std::array<std::uint32_t, 16> kVga = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The xterm colour-cube entry (16-231) nearest to an RGB colour.
constexpr int nearest_cube(std::uint32_t rgb) {
  constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
  const int want[3] = {static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF)};
  int best = 16;
  long best_d = -1;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) {
        const long dr = levels[r] - want[0], dg = levels[g] - want[1], db = levels[b] - want[2];
        const long d = dr * dr + dg * dg + db * db;
        if (best_d < 0 || d < best_d) {
          best_d = d;
          best = 16 + 36 * r + 6 * g + b;
        }
      }
  return best;
}

constexpr std::array<short, 16> kCube = [] {
  std::array<short, 16> a{};
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<short>(nearest_cube(kVga[i]));
  return a;
}();
static_assert(kCube[1] == 19 && kCube[6] == 130 && kCube[7] == 145 && kCube[8] == 59);

// ANSI colour of each DOS colour 0-7 (DOS 1 blue is ANSI 4, DOS 6 brown is ANSI 3 ...).
constexpr short kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// How the terminal shows colours.
enum class Palette {
  cube256,  // 256 colours: the cube entries nearest the VGA colours
  ansi16,   // 16 colours: ANSI colours, bright ones for 8-15
  ansi8,    // 8 colours and 64 pairs: bright foregrounds through bold
  mono,     // no colours: reverse for a coloured background
};

// ---- State the signal handlers reach (async-signal-safe) ----

volatile sig_atomic_t g_exit_signal = 0;  // exit signal received, not yet acted on
volatile sig_atomic_t g_resized = 0;      // SIGWINCH received
volatile sig_atomic_t g_active = 0;       // the terminal is ours
int g_wake_fd = -1;                       // write end of the self-pipe
int g_tty_fd = -1;                        // the terminal (stdout)
termios g_saved_termios{};                // the terminal modes as found
char g_reset[256];                        // bytes that give the screen back
std::size_t g_reset_len = 0;
int g_saved_stderr = -1;  // the real stderr while ours goes to /dev/null
TerminalHost* g_instance = nullptr;

constexpr int kExitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Writes all of `len` bytes, as far as the terminal takes them.
void write_all(int fd, const char* p, std::size_t len) {
  while (len > 0) {
    const ssize_t n = write(fd, p, len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    len -= static_cast<std::size_t>(n);
  }
}

// Wakes the main thread's wait through the self-pipe.
void wake_main() {
  const int saved = errno;
  if (g_wake_fd >= 0) {
    const char b = 1;
    [[maybe_unused]] const ssize_t n = write(g_wake_fd, &b, 1);
  }
  errno = saved;
}

// Gives the terminal back from a signal handler: modes, screen and stderr.
void emergency_restore() {
  if (g_active == 0) return;
  g_active = 0;
  tcsetattr(g_tty_fd, TCSANOW, &g_saved_termios);
  write_all(g_tty_fd, g_reset, g_reset_len);
  if (g_saved_stderr >= 0) dup2(g_saved_stderr, STDERR_FILENO);
}

// Notes an exit signal for the next wait; a second one before that wait ends
// the program at once.
void on_exit_signal(int signo) {
  if (g_exit_signal != 0) {
    emergency_restore();
    _exit(128 + signo);
  }
  g_exit_signal = signo;
  wake_main();
}

// Notes a change of the terminal's size.
void on_resize(int) {
  g_resized = 1;
  wake_main();
}

// Restores the terminal after a crash, then lets the signal do what it does
// by default (the handler was reset to the default on entry).
void on_crash(int signo) {
  emergency_restore();
  raise(signo);
}

// Restores the terminal when the program leaves through exit().
void restore_at_exit() {
  if (g_instance != nullptr) g_instance->restore();
}

// Appends a terminfo string capability to the reset bytes.
void add_reset(const char* cap_name) {
  const char* s = tigetstr(cap_name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return;
  const std::size_t len = std::strlen(s);
  if (g_reset_len + len > sizeof g_reset) return;
  std::memcpy(g_reset + g_reset_len, s, len);
  g_reset_len += len;
}

// A terminfo string capability, or nullptr when the terminal lacks it.
const char* string_cap(const char* name) {
  const char* s = tigetstr(name);
  return s == reinterpret_cast<const char*>(-1) ? nullptr : s;
}

// What tputs produces for a capability, padding handled.
std::string g_cap_bytes;

// Collects one byte of a capability for g_cap_bytes.
int collect_cap_byte(int c) {
  g_cap_bytes.push_back(static_cast<char>(c));
  return c;
}

// After leaving the alternate screen, shows the cursor again in the
// terminal's own shape (reset_shape, when the shape was changed): a terminal
// that restores the cursor saved on entering the alternate screen may have
// put back a hidden cursor or another shape.
void show_cursor_on_normal_screen(const char* reset_shape) {
  g_cap_bytes.clear();
  if (const char* cnorm = string_cap("cnorm"); cnorm != nullptr) tputs(cnorm, 1, collect_cap_byte);
  if (reset_shape != nullptr) tputs(reset_shape, 1, collect_cap_byte);
  write_all(g_tty_fd, g_cap_bytes.data(), g_cap_bytes.size());
}

// Makes the character type UTF-8 so that every glyph reaches the terminal.
void use_utf8_locale() {
  std::setlocale(LC_CTYPE, "");
  const auto utf8 = [] {
    const char* cs = nl_langinfo(CODESET);
    return cs != nullptr && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
  };
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (utf8()) return;
    std::setlocale(LC_CTYPE, name);
  }
}

}  // namespace

struct TerminalHost::Impl {
  SCREEN* screen = nullptr;
  bool active = false;
  int in_fd = STDIN_FILENO;
  int wake_read_fd = -1;
  int timer_fd = -1;          // absolute monotonic deadlines of the waits
  std::int64_t armed_ns = 0;  // the deadline the timer is set to (0: none)
  struct sigaction old_exit[std::size(kExitSignals)] = {};
  struct sigaction old_crash[std::size(kCrashSignals)] = {};
  struct sigaction old_winch = {};
  bool have_termios = false;

  // Colours: pairs are made when first needed (-1: not yet).
  Palette palette = Palette::mono;
  short pairs[16][8];
  int next_pair = 1;

  // What has been pushed to ncurses.
  con::Cell front[con::kRows][con::kCols] = {};
  const con::ScreenModel* model = nullptr;
  std::uint64_t shown_version = 0;
  bool full_redraw = true;
  bool cursor_visible = true;  // as the terminal was found
  con::CursorShape shown_shape = con::CursorShape::hidden;
  const char* set_shape = nullptr;    // DECSCUSR (terminfo Ss)
  const char* reset_shape = nullptr;  // terminfo Se
  bool shape_changed = false;

  // Layout: the 80x25 screen centred; held while the terminal is too small.
  int lines = 0, cols = 0;
  int top = 0, left = 0;
  bool held = false;

  KeyDecoder keys;
  std::unique_ptr<Speaker> speaker;

  void take_signals();
  void give_back_signals();
  void start_curses();
  void choose_palette();
  void learn_keys();
  short pair_for(int fg, int bg);
  void style_of(std::uint8_t attr, attr_t& a, short& pair);
  void put_cell(int y, int x, std::uint8_t ch, std::uint8_t attr);
  void layout();
  void paint_surround();
  void show_notice();
  void draw(const con::ScreenModel& m);
  void place_cursor(const con::ScreenModel& m);
  void handle_resize();
  void check_signals();
  void read_input();
  void deliver_keys();
  void arm_timer(std::int64_t until_ns);
  void poll_once(std::int64_t until_us);
};

// ---- Set-up and restore ----

// Installs the handlers of the exit, resize and crash signals.
void TerminalHost::Impl::take_signals() {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    wake_read_fd = pipe_fds[0];
    g_wake_fd = pipe_fds[1];
  }
  struct sigaction sa = {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = on_exit_signal;
  for (std::size_t i = 0; i < std::size(kExitSignals); ++i) sigaction(kExitSignals[i], &sa, &old_exit[i]);
  sa.sa_handler = on_resize;
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, &old_winch);

  // Crash handlers run on their own stack, so a stack overflow is caught too.
  static char alt_stack[64 * 1024];
  stack_t ss = {};
  ss.ss_sp = alt_stack;
  ss.ss_size = sizeof alt_stack;
  sigaltstack(&ss, nullptr);
  sa.sa_handler = on_crash;
  sa.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &sa, &old_crash[i]);
}

// Puts the signal handlers back as they were found.
void TerminalHost::Impl::give_back_signals() {
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &old_crash[i], nullptr);
  sigaction(SIGWINCH, &old_winch, nullptr);
  for (std::size_t i = 0; i < std::size(kExitSignals); ++i) sigaction(kExitSignals[i], &old_exit[i], nullptr);
  if (g_wake_fd >= 0) close(g_wake_fd);
  if (wake_read_fd >= 0) close(wake_read_fd);
  g_wake_fd = -1;
  wake_read_fd = -1;
}

// Starts ncursesw on stdout and stdin with the modes the program needs.
void TerminalHost::Impl::start_curses() {
  const char* term = std::getenv("TERM");
  const std::string term_name = std::string("TERM=") + (term != nullptr ? term : "");
  if (const std::string missing = missing_capabilities(g_tty_fd); !missing.empty())
    throw TerminalUnavailable("shirewise: this terminal (" + term_name + ") lacks " + missing +
                              ": run the game in a terminal such as xterm");
  screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr)
    throw TerminalUnavailable("shirewise: this terminal (" + term_name +
                              ") is unknown: run the game in a terminal such as xterm");
  set_term(screen);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  typeahead(-1);  // never cut an update short because a key is waiting
  keypad(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  // Ctrl+S and Ctrl+Q are keys, not flow control that would freeze the screen.
  termios t{};
  if (tcgetattr(g_tty_fd, &t) == 0) {
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    t.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
    tcsetattr(g_tty_fd, TCSANOW, &t);
    def_prog_mode();
  }
  set_shape = string_cap("Ss");
  reset_shape = string_cap("Se");

  // What a crash handler writes: normal attributes and cursor, keypad off,
  // the normal screen back.
  g_reset_len = 0;
  add_reset("sgr0");
  add_reset("cnorm");
  if (reset_shape != nullptr) add_reset("Se");
  add_reset("rmkx");
  add_reset("rmcup");
  // Some terminals (libvterm's, as in vim's and neovim's terminal windows)
  // keep the cursor's visibility and shape with the saved cursor and put them
  // back on leaving the alternate screen: show the cursor again after it.
  add_reset("cnorm");
  if (reset_shape != nullptr) add_reset("Se");
}

// Picks the palette from what the terminal offers.
void TerminalHost::Impl::choose_palette() {
  palette = Palette::mono;
  for (auto& row : pairs)
    for (auto& p : row) p = -1;
  if (!has_colors() || start_color() != OK) return;
  if (COLORS >= 256 && COLOR_PAIRS >= 129) {
    palette = Palette::cube256;
  } else if (COLORS >= 16 && COLOR_PAIRS >= 129) {
    palette = Palette::ansi16;
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    // All 64 pairs are needed (a bright colour on its own dark one is bold
    // on the same pair), and pair 0 is one of them: light grey on black.
    palette = Palette::ansi8;
    if (assume_default_colors(kAnsi[7], kAnsi[0]) == OK) pairs[7][0] = 0;
  }
}

// Teaches the decoder the key sequences of the terminal description. The
// keypad corners (ka1 ...) are left out: their sequences are the keypad
// digits, which the decoder knows as such.
void TerminalHost::Impl::learn_keys() {
  static constexpr struct {
    const char* cap;
    std::uint16_t word;
  } caps[] = {
      {"kcuu1", kw::up},   {"kcud1", kw::down}, {"kcub1", kw::left}, {"kcuf1", kw::right}, {"khome", kw::home},
      {"kend", kw::end},   {"kpp", kw::pgup},   {"knp", kw::pgdn},   {"kich1", kw::ins},   {"kdch1", kw::del},
      {"kent", kw::enter}, {"kf1", kw::f(1)},   {"kf2", kw::f(2)},   {"kf3", kw::f(3)},    {"kf4", kw::f(4)},
      {"kf5", kw::f(5)},   {"kf6", kw::f(6)},   {"kf7", kw::f(7)},   {"kf8", kw::f(8)},    {"kf9", kw::f(9)},
      {"kf10", kw::f(10)}, {"kf11", kw::f(11)}, {"kf12", kw::f(12)},
  };
  for (const auto& c : caps)
    if (const char* s = string_cap(c.cap); s != nullptr) keys.add_sequence(s, c.word);
}

TerminalHost::TerminalHost() : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);  // wake-ups on time, not up to 50 us late
  use_utf8_locale();
  g_tty_fd = STDOUT_FILENO;
  d.have_termios = tcgetattr(g_tty_fd, &g_saved_termios) == 0;
  g_exit_signal = 0;
  g_resized = 0;
  // Our handlers go in before ncurses starts, so it leaves the signals to us.
  d.take_signals();
  // Nothing may write to the terminal behind the screen's back: stderr goes
  // to /dev/null while the screen is ours.
  g_saved_stderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC); null_fd >= 0) {
    dup2(null_fd, STDERR_FILENO);
    close(null_fd);
  }
  try {
    d.start_curses();
  } catch (...) {
    if (g_saved_stderr >= 0) {
      dup2(g_saved_stderr, STDERR_FILENO);
      close(g_saved_stderr);
      g_saved_stderr = -1;
    }
    d.give_back_signals();
    throw;
  }
  d.timer_fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  d.active = true;
  g_active = d.have_termios ? 1 : 0;
  g_instance = this;
  static bool at_exit_registered = false;
  if (!at_exit_registered) at_exit_registered = std::atexit(restore_at_exit) == 0;

  d.choose_palette();
  d.learn_keys();
  d.layout();
  if (d.held) d.show_notice();
  d.speaker = std::make_unique<Speaker>();
  con::attach(this);
}

TerminalHost::~TerminalHost() { restore(); }

void TerminalHost::restore() {
  if (con::host() == this) con::attach(nullptr);
  Impl& d = *impl_;
  if (!d.active) return;
  d.active = false;
  if (g_instance == this) g_instance = nullptr;
  if (d.shape_changed && d.reset_shape != nullptr) {
    putp(d.reset_shape);
    fflush(stdout);
  }
  curs_set(1);
  wattrset(stdscr, A_NORMAL);
  endwin();
  show_cursor_on_normal_screen(d.shape_changed ? d.reset_shape : nullptr);
  delscreen(d.screen);
  d.screen = nullptr;
  if (d.have_termios) tcsetattr(g_tty_fd, TCSANOW, &g_saved_termios);
  g_active = 0;
  if (g_saved_stderr >= 0) {
    dup2(g_saved_stderr, STDERR_FILENO);
    close(g_saved_stderr);
    g_saved_stderr = -1;
  }
  d.give_back_signals();
  if (d.timer_fd >= 0) close(d.timer_fd);
  d.timer_fd = -1;
  d.speaker.reset();
}

// ---- Presenting ----

// The colour pair of a foreground and background, made on first use.
short TerminalHost::Impl::pair_for(int fg, int bg) {
  short& p = pairs[fg][bg];
  if (p >= 0) return p;
  if (next_pair >= COLOR_PAIRS) return 0;  // no pair left: the terminal's own colours
  short f = 0, b = 0;
  switch (palette) {
    case Palette::cube256:
      f = kCube[fg];
      b = kCube[bg];
      break;
    case Palette::ansi16:
      f = static_cast<short>(kAnsi[fg & 7] + (fg & 8));
      b = kAnsi[bg];
      break;
    default:
      f = kAnsi[fg & 7];
      b = kAnsi[bg];
      break;
  }
  if (init_pair(static_cast<short>(next_pair), f, b) != OK) return 0;
  p = static_cast<short>(next_pair++);
  return p;
}

// The curses attributes and colour pair that show an attribute byte.
void TerminalHost::Impl::style_of(std::uint8_t attr, attr_t& a, short& pair) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  a = (attr & 0x80) != 0 ? A_BLINK : A_NORMAL;
  pair = 0;
  switch (palette) {
    case Palette::cube256:
    case Palette::ansi16:
      pair = pair_for(fg, bg);
      break;
    case Palette::ansi8:
      // Bold gives the bright foregrounds.
      if ((fg & 8) != 0) a |= A_BOLD;
      pair = pair_for(fg & 7, bg);
      break;
    case Palette::mono:
      if ((fg & 8) != 0) a |= A_BOLD;
      if (bg != 0) a |= A_REVERSE;
      break;
  }
}

// Puts one cell into curses' picture at terminal row y, column x.
void TerminalHost::Impl::put_cell(int y, int x, std::uint8_t ch, std::uint8_t attr) {
  attr_t a = A_NORMAL;
  short pair = 0;
  style_of(attr, a, pair);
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
  if (g_resized != 0) d.handle_resize();
  if (d.held) return;
  if (!d.full_redraw && screen.version == d.shown_version) return;
  d.draw(screen);
}

// Follows a new terminal size: the notice when too small, else a full redraw.
void TerminalHost::Impl::handle_resize() {
  g_resized = 0;
  winsize ws{};
  if (ioctl(g_tty_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resize_term(ws.ws_row, ws.ws_col);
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

// ---- Waiting ----

// Acts on the signals noted since the last look: an exit signal ends the
// program through the dispatcher, a resize redraws.
void TerminalHost::Impl::check_signals() {
  if (g_exit_signal != 0) throw ExitProgram{128 + g_exit_signal};
  if (g_resized != 0) handle_resize();
}

// Reads the bytes the terminal has sent; a terminal that has gone away ends
// the program as a hang-up does.
void TerminalHost::Impl::read_input() {
  char buf[512];
  const ssize_t n = read(in_fd, buf, sizeof buf);
  if (n > 0) {
    keys.feed(std::string_view(buf, static_cast<std::size_t>(n)), monotonic_us());
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  throw ExitProgram{128 + SIGHUP};
}

// Queues the decoded key words in the console, in the order typed.
void TerminalHost::Impl::deliver_keys() {
  std::uint16_t w = 0;
  while (keys.pop(w)) con::push_key(w);
}

// Sets the wait timer to the absolute monotonic time until_ns.
void TerminalHost::Impl::arm_timer(std::int64_t until_ns) {
  if (armed_ns == until_ns) return;
  itimerspec its{};
  its.it_value.tv_sec = static_cast<time_t>(until_ns / 1000000000);
  its.it_value.tv_nsec = static_cast<long>(until_ns % 1000000000);
  timerfd_settime(timer_fd, TFD_TIMER_ABSTIME, &its, nullptr);
  armed_ns = until_ns;
}

// Sleeps until until_us (con::kForever: no limit), a key byte or a signal.
// The deadline is an absolute timer: a poll timeout would be allowed to fire
// late by a thousandth of its length (0.15 ms on a 150 ms pause).
void TerminalHost::Impl::poll_once(std::int64_t until_us) {
  pollfd fds[3] = {{in_fd, POLLIN, 0}, {wake_read_fd, POLLIN, 0}, {timer_fd, POLLIN, 0}};
  nfds_t count = wake_read_fd >= 0 ? 2 : 1;
  timespec ts{};
  timespec* timeout = nullptr;
  if (until_us != con::kForever) {
    const std::int64_t until_ns = until_us * 1000;
    const std::int64_t rel_ns = until_ns - monotonic_ns();
    if (rel_ns <= 0 || timer_fd < 0 || count < 2) {
      ts.tv_sec = static_cast<time_t>(std::max<std::int64_t>(0, rel_ns) / 1000000000);
      ts.tv_nsec = static_cast<long>(std::max<std::int64_t>(0, rel_ns) % 1000000000);
      timeout = &ts;
    } else {
      arm_timer(until_ns);
      count = 3;
    }
  }
  const int n = ppoll(fds, count, timeout, nullptr);
  if (n <= 0) return;
  if (count == 3 && (fds[2].revents & POLLIN) != 0) {
    std::uint64_t expirations = 0;
    [[maybe_unused]] const ssize_t got = read(timer_fd, &expirations, sizeof expirations);
    armed_ns = 0;
  }
  if ((fds[1].revents & POLLIN) != 0) {
    char drain[64];
    while (read(wake_read_fd, drain, sizeof drain) > 0) {
    }
  }
  if ((fds[0].revents & POLLIN) != 0) {
    read_input();
  } else if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    throw ExitProgram{128 + SIGHUP};
  }
}

void TerminalHost::wait_until(std::int64_t deadline_us, bool wake_on_key) {
  Impl& d = *impl_;
  bool looked = false;  // the terminal has been asked for keys at least once
  for (;;) {
    d.check_signals();
    d.keys.expire(monotonic_us());
    d.deliver_keys();
    if (!d.held) {
      // Only key words in the buffer end a key wait: a scan code getch still
      // owes is no new key, and bioskey0 waits on over it.
      if (wake_on_key && con::buffered_keys() > 0) return;
      if (looked && monotonic_us() >= deadline_us) return;
    }
    // A held game waits for the terminal to grow, whatever the deadline.
    std::int64_t until = d.held ? con::kForever : deadline_us;
    until = std::min(until, d.keys.deadline_us());
    d.poll_once(until);
    looked = true;
  }
}

std::int64_t TerminalHost::now_us() { return monotonic_us(); }

std::int64_t TerminalHost::wall_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

void TerminalHost::tone(double tone_hz) {
  if (impl_->speaker) impl_->speaker->tone(monotonic_us(), tone_hz);
}

}  // namespace host
