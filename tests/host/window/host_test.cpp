// SPDX-License-Identifier: GPL-3.0-or-later
// The window host under an X server in memory: the pixels it shows, read
// back and decoded cell by cell against the screen model, at whole scales,
// after resizes and in both blink phases; the key words of SDL's and the X
// server's key events, Num Lock on and off; the way out by closing it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "host/posix/clock.h"
#include "host/vga/font.h"
#include "host/vga/render.h"
#include "host/window/window.h"
#include "platform/conio.h"
#include "platform/keywords.h"
#include "state/nav.h"
#include "tests/host/window/xvfb.h"
#include "tests/support/fixture.h"

namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!xvfb.start()) GTEST_SKIP() << wintest::kNoXvfb;
    std::string error;
    if (!vga::load_font(vga::kFontPath, font, error)) GTEST_SKIP() << error;
    con::reset();
    window = std::make_unique<host::WindowHost>();
  }
  void TearDown() override {
    window.reset();
    con::reset();
  }
  // Takes the window's events for a moment without waiting for a key.
  void pump(int ms = 0) { window->wait_until(host::monotonic_us() + ms * 1000, false); }
  // The key words in the type-ahead buffer, taken out.
  std::vector<std::uint16_t> take_keys() {
    std::vector<std::uint16_t> words;
    while (con::buffered_keys() > 0) words.push_back(con::bioskey0());
    return words;
  }

  wintest::Xvfb xvfb;
  vga::Font font{};
  test::TempDir dir;
  std::unique_ptr<host::WindowHost> window;
};

// Every glyph and every attribute (blink included) somewhere on the screen,
// and the underline cursor over a cell.
void fill_every_glyph_and_colour() {
  std::vector<unsigned char> cells(con::kCols * con::kRows * 2);
  for (int i = 0; i < con::kCols * con::kRows; ++i) {
    cells[2 * i] = static_cast<unsigned char>(i % 256);
    cells[2 * i + 1] = static_cast<unsigned char>((i * 11 + i / 256) % 256);  // 11 is prime to 256: all attributes
  }
  con::puttext(1, 1, con::kCols, con::kRows, cells.data());
  con::setcursortype(2);
  con::gotoxy(41, 13);
}

// Cells of a capture that differ from the model; the first few named.
std::string mismatches(const host::WindowHost::Capture& c, const vga::Font& font, bool text_on, bool cursor_on) {
  std::string out;
  int bad = 0;
  for (int row = 1; row <= con::kRows; ++row)
    for (int col = 1; col <= con::kCols; ++col)
      if (!vga::cell_matches(c.pixels.data(), c.width, c.x0, c.y0, c.scale, col, row, con::screen(), font, text_on,
                             cursor_on) &&
          ++bad <= 5)
        out += " (" + std::to_string(col) + "," + std::to_string(row) + ")";
  return bad == 0 ? "" : std::to_string(bad) + " cells differ:" + out;
}

// Whether everything of the capture outside the screen's rectangle is black.
bool surround_black(const host::WindowHost::Capture& c) {
  const int w = vga::kWidth * c.scale, h = vga::kHeight * c.scale;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      const bool inside = x >= c.x0 && x < c.x0 + w && y >= c.y0 && y < c.y0 + h;
      if (!inside && (c.pixels[static_cast<std::size_t>(y) * c.width + x] & 0xFFFFFF) != 0) return false;
    }
  return true;
}

struct ScaleCase {
  const char* name;
  int width, height;  // the window resized to this; 0: as it opens
  int scale, x0, y0;
};

TEST_F(WindowTest, ShowsTheModelCellForCellAtEveryWholeScaleAndBothBlinkPhases) {
  fill_every_glyph_and_colour();
  con::present();
  // Windows whose picture is at a whole scale: as large as fits, centred.
  const ScaleCase cases[] = {
      {"as opened on a 1920x1080 desktop", 0, 0, 2, 0, 0},
      {"resized to 720x400", 720, 400, 1, 0, 0},
      {"resized to 1440x800", 1440, 800, 2, 0, 0},
      {"resized to 1500x800: the height allows 2, centred across", 1500, 800, 2, 30, 0},
      {"resized to 720x700: the width allows 1, centred down", 720, 700, 1, 0, 150},
      {"resized to 2160x1300: 3, its height a hair larger", 2160, 1300, 3, 0, 50},
      // A window a few pixels larger than a whole scale keeps it, pixel-exact.
      {"resized to 1450x810, a hair larger than 2", 1450, 810, 2, 5, 5},
  };
  for (const ScaleCase& sc : cases) {
    SCOPED_TRACE(sc.name);
    if (sc.width != 0) window->resize(sc.width, sc.height);
    // A wrong scale stops here: the captures below would be read past their edges.
    ASSERT_EQ(window->scale(), sc.scale);
    for (const bool text_on : {true, false})
      for (const bool cursor_on : {true, false}) {
        const host::WindowHost::Capture c = window->capture(text_on, cursor_on);
        ASSERT_FALSE(c.pixels.empty());
        ASSERT_EQ(c.scale, sc.scale);
        EXPECT_EQ(c.x0, sc.x0);
        EXPECT_EQ(c.y0, sc.y0);
        EXPECT_EQ(mismatches(c, font, text_on, cursor_on), "") << "text " << text_on << ", cursor " << cursor_on;
        EXPECT_TRUE(surround_black(c));
      }
  }
}

// What the X server shows after each present: only changed cells are sent
// to it, so every kind of change is read back from the server itself.
TEST_F(WindowTest, TheXServerShowsEveryChangeCellForCell) {
  std::vector<unsigned char> cells(con::kCols * con::kRows * 2);
  for (int i = 0; i < con::kCols * con::kRows; ++i) {
    cells[2 * i] = static_cast<unsigned char>(i % 256);
    cells[2 * i + 1] = static_cast<unsigned char>((i * 11) % 128);  // no blinking: the server is read at any moment
  }
  const auto check = [&](const char* what) {
    SCOPED_TRACE(what);
    con::present();
    pump(30);
    int w = 0, h = 0;
    const std::vector<std::uint32_t> image = wintest::window_image(window->x11_window(), w, h);
    ASSERT_EQ(w, 2 * vga::kWidth);
    ASSERT_EQ(h, 2 * vga::kHeight);
    const con::ScreenModel& m = con::screen();
    int bad = 0;
    for (int row = 1; row <= con::kRows; ++row)
      for (int col = 1; col <= con::kCols; ++col) {
        const bool cursor_cell = m.cursor != con::CursorShape::hidden && col == m.cursor_col && row == m.cursor_row;
        // The cursor blinks: its cell shows one of its two phases.
        const bool ok = vga::cell_matches(image.data(), w, 0, 0, 2, col, row, m, font, true, false) ||
                        (cursor_cell && vga::cell_matches(image.data(), w, 0, 0, 2, col, row, m, font, true, true));
        if (!ok && ++bad <= 3) ADD_FAILURE() << "cell " << col << "," << row;
      }
    EXPECT_EQ(bad, 0);
  };
  con::setcursortype(0);
  con::puttext(1, 1, con::kCols, con::kRows, cells.data());
  check("a full screen");
  con::textattr(0x4E);
  con::gotoxy(30, 12);
  con::cputs("SHIRE WISE");
  con::gotoxy(1, 25);
  con::putch(0xDB);
  check("a few cells, in two rows far apart");
  con::movetext(1, 1, 40, 10, 41, 14);
  check("a block moved");
  con::setcursortype(2);
  con::gotoxy(10, 5);
  check("the cursor shown");
  con::gotoxy(70, 20);
  check("the cursor moved");
  con::setcursortype(1);
  check("a block cursor");
  con::setcursortype(0);
  check("the cursor hidden again");
}

TEST_F(WindowTest, AWindowSmallerThanTheScreenShowsAllOfItScaledDown) {
  con::textattr(0x1F);
  con::clrscr();
  con::gotoxy(1, 1);
  con::cputs("top left");
  con::present();
  window->resize(360, 200);
  EXPECT_EQ(window->scale(), 0);
  const host::WindowHost::Capture c = window->capture(true, true);
  ASSERT_EQ(c.width, 360);
  ASSERT_EQ(c.height, 200);
  // The blue screen fills the window to its corners: scaled, not cut.
  for (const int x : {0, 359})
    for (const int y : {0, 199}) {
      const std::uint32_t p = c.pixels[static_cast<std::size_t>(y) * c.width + x] & 0xFFFFFF;
      EXPECT_EQ(p >> 16, 0u) << x << "," << y;
      EXPECT_GT(p & 0xFF, 0x80u) << x << "," << y;
    }
}

// A frame is sent only for a change: a still screen costs no frame over
// several blink phases; blinking text costs one frame at each of its flips,
// a shown cursor one at each of its own (twice as often).
TEST_F(WindowTest, SendsAFrameOnlyWhenTheScreenOrAVisibleBlinkChanges) {
  struct Case {
    const char* name;
    int attr;
    int cursor_type;
    bool cursor_matters;  // step from one cursor flip to the next (else text flips)
    int frames_per_step;
  };
  const Case cases[] = {
      {"still text, no cursor", 0x1F, 0, true, 0},
      {"blinking text, no cursor", 0x9F, 0, false, 1},
      {"still text, the cursor shown", 0x1F, 2, true, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    con::textattr(k.attr);
    con::clrscr();
    con::cputs("SHIRE WISE");
    con::setcursortype(k.cursor_type);
    con::present();
    pump();
    for (int step = 0; step < 4; ++step) {
      const std::uint64_t before = window->frames_drawn();
      // Just past the next flip.
      window->wait_until(vga::next_phase_change_us(host::monotonic_us(), k.cursor_matters) + 5000, false);
      EXPECT_EQ(window->frames_drawn() - before, static_cast<std::uint64_t>(k.frames_per_step)) << "step " << step;
    }
  }
}

// One key press as SDL delivers it: the key, then the text the keyboard's
// layout typed with it (nullptr for none).
void push_key(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod, const char* text = nullptr) {
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.state = SDL_PRESSED;
  ev.key.keysym.scancode = scancode;
  ev.key.keysym.sym = sym;
  ev.key.keysym.mod = mod;
  SDL_PushEvent(&ev);
  if (text == nullptr) return;
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  SDL_strlcpy(t.text.text, text, sizeof t.text.text);
  SDL_PushEvent(&t);
}

TEST_F(WindowTest, KeyEventsBecomeTheTerminalsKeyWords) {
  struct Case {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    Uint16 mod;
    const char* text;  // what the layout typed with the key
    std::vector<std::uint16_t> words;
  };
  const Case cases[] = {
      {"Up", SDL_SCANCODE_UP, SDLK_UP, 0, nullptr, {kw::up}},
      {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0, nullptr, {kw::down}},
      {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, nullptr, {kw::left}},
      {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, nullptr, {kw::right}},
      {"Home", SDL_SCANCODE_HOME, SDLK_HOME, 0, nullptr, {kw::home}},
      {"End", SDL_SCANCODE_END, SDLK_END, 0, nullptr, {kw::end}},
      {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, nullptr, {kw::pgup}},
      {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, nullptr, {kw::pgdn}},
      {"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, 0, nullptr, {kw::ins}},
      {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, 0, nullptr, {kw::del}},
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, nullptr, {kw::enter}},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, nullptr, {kw::enter}},
      {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, nullptr, {kw::esc}},
      {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, nullptr, {kw::backspace}},
      {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, nullptr, {kw::tab}},
      {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, " ", {kw::space}},
      {"digit 7", SDL_SCANCODE_7, SDLK_7, 0, "7", {kw::ch('7')}},
      {"digit 0 with Num Lock", SDL_SCANCODE_0, SDLK_0, KMOD_NUM, "0", {kw::ch('0')}},
      {"a", SDL_SCANCODE_A, SDLK_a, 0, "a", {kw::ch('a')}},
      {"Shift+a", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, "A", {kw::ch('A')}},
      {"Caps Lock a", SDL_SCANCODE_A, SDLK_a, KMOD_CAPS, "A", {kw::ch('A')}},
      {"Shift+1", SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT, "!", {kw::ch('!')}},
      {"Ctrl+a", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, nullptr, {kw::word(0x1E, 1)}},
      {"Alt+x, its text not typed", SDL_SCANCODE_X, SDLK_x, KMOD_LALT, "x", {kw::word(0x2D, 0)}},
      {"F1", SDL_SCANCODE_F1, SDLK_F1, 0, nullptr, {kw::f(1)}},
      {"F10", SDL_SCANCODE_F10, SDLK_F10, 0, nullptr, {kw::f(10)}},
      {"F12", SDL_SCANCODE_F12, SDLK_F12, 0, nullptr, {kw::f(12)}},
      {"keypad 8, Num Lock on, its text not typed", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, "8", {kw::keypad('8')}},
      {"keypad 8, Num Lock off", SDL_SCANCODE_KP_8, SDLK_KP_8, 0, nullptr, {kw::up}},
      {"keypad 2, Num Lock on", SDL_SCANCODE_KP_2, SDLK_KP_2, KMOD_NUM, "2", {kw::keypad('2')}},
      {"keypad 2, Num Lock off", SDL_SCANCODE_KP_2, SDLK_KP_2, 0, nullptr, {kw::down}},
      {"keypad 0, Num Lock on", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM, "0", {kw::keypad('0')}},
      {"keypad 0, Num Lock off", SDL_SCANCODE_KP_0, SDLK_KP_0, 0, nullptr, {kw::ins}},
      {"keypad 5, Num Lock on", SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NUM, "5", {kw::keypad('5')}},
      {"keypad 7, Num Lock off", SDL_SCANCODE_KP_7, SDLK_KP_7, 0, nullptr, {kw::home}},
      {"keypad . , Num Lock off", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, nullptr, {kw::del}},
      {"keypad . , Num Lock on", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, ".", {kw::word(0x53, '.')}},
      {"Shift+keypad 8, Num Lock on, moves", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM | KMOD_LSHIFT, nullptr, {kw::up}},
      {"Shift+keypad 8, Num Lock off, types", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_LSHIFT, "8", {kw::keypad('8')}},
      {"keypad +", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NUM, "+", {kw::word(0x4E, '+')}},
      {"keypad -", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 0, "-", {kw::word(0x4A, '-')}},
      // A French layout: the main row types &é"'( and, with Shift, the digits.
      {"French Shift+& is 1", SDL_SCANCODE_1, '&', KMOD_LSHIFT, "1", {kw::ch('1')}},
      {"French & is no digit", SDL_SCANCODE_1, '&', 0, "&", {kw::ch('&')}},
      {"French \u00E9 in code page 437", SDL_SCANCODE_2, 0xE9, 0, "\u00E9", {kw::word(0x03, 0x82)}},
      {"French AltGr+\u00E0 is @", SDL_SCANCODE_0, 0xE0, KMOD_MODE, "@", {kw::ch('@')}},
      // A German layout: Y and Z change places.
      {"German z", SDL_SCANCODE_Y, 'z', 0, "z", {kw::ch('z')}},
      {"German Shift+7 is /", SDL_SCANCODE_7, '7', KMOD_LSHIFT, "/", {kw::ch('/')}},
      {"German \u00DF in code page 437", SDL_SCANCODE_MINUS, 0xDF, 0, "\u00DF", {kw::word(0x0C, 0xE1)}},
      {"German AltGr+q is @, AltGr as X11 reports it", SDL_SCANCODE_Q, 'q', KMOD_RALT, "@", {kw::ch('@')}},
      {"German AltGr+q is @, AltGr as Windows reports it",
       SDL_SCANCODE_Q,
       'q',
       KMOD_LCTRL | KMOD_RALT,
       "@",
       {kw::ch('@')}},
      {"the right Alt with a key that types nothing", SDL_SCANCODE_Q, 'q', KMOD_RALT, nullptr, {}},
      {"the left Alt stays Alt", SDL_SCANCODE_Q, 'q', KMOD_LALT, "q", {kw::word(0x10, 0)}},
      {"a character code page 437 lacks", SDL_SCANCODE_E, 'e', KMOD_MODE, "\u20AC", {}},
      // Latin letters code page 437 lacks: their plain letters.
      {"Polish AltGr+l, l with a stroke", SDL_SCANCODE_L, 'l', KMOD_RALT, "\u0142", {kw::ch('l')}},
      {"Czech s caron", SDL_SCANCODE_3, 0x161, 0, "\u0161", {kw::ch('s')}},
      {"the oe ligature, two letters", SDL_SCANCODE_O, 'o', KMOD_RALT, "\u0153", {kw::ch('o'), kw::ch('e')}},
  };
  for (const Case& k : cases) {
    push_key(k.scancode, k.sym, k.mod, k.text);
    pump();
    EXPECT_EQ(take_keys(), k.words) << k.name;
  }
  // Modifier keys alone, and keys the PC has no word for, give nothing.
  push_key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT);
  push_key(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, KMOD_NUM);
  push_key(SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, 0);
  pump();
  EXPECT_TRUE(take_keys().empty());
  // Text from an input method, with no key press of its own: each character.
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  SDL_strlcpy(t.text.text, "a\u00FC1", sizeof t.text.text);
  SDL_PushEvent(&t);
  pump();
  EXPECT_EQ(take_keys(), (std::vector<std::uint16_t>{kw::ch('a'), kw::word(0, 0x81), kw::ch('1')}));
}

TEST_F(WindowTest, KeysTypedAheadWaitInTheFifteenKeyBufferInOrder) {
  const char* typed = "1234567890abcdefghij";  // 20 keys while the program is busy
  for (const char* p = typed; *p != 0; ++p) {
    const char text[2] = {*p, 0};
    push_key(SDL_GetScancodeFromKey(*p), static_cast<SDL_Keycode>(*p), 0, text);
  }
  pump();
  std::vector<std::uint16_t> want;
  for (int i = 0; i < 15; ++i) want.push_back(kw::ch(typed[i]));
  EXPECT_EQ(take_keys(), want);
}

TEST_F(WindowTest, AltEnterAndF11SwitchFullScreenAndTypeNothing) {
  SDL_Window* w = SDL_GetWindowFromID(1);
  ASSERT_NE(w, nullptr);
  push_key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
  pump(100);
  EXPECT_NE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN, 0u);
  push_key(SDL_SCANCODE_F11, SDLK_F11, 0);
  pump(100);
  EXPECT_EQ(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN, 0u);
  EXPECT_TRUE(take_keys().empty());
}

TEST_F(WindowTest, ClosingTheWindowOrCtrlCEndsTheProgramFromTheNextWait) {
  struct Case {
    const char* name;
    std::function<void()> act;
    int code;
  };
  const Case cases[] = {
      {"the desktop's close button", [&] { ASSERT_TRUE(wintest::close_window(window->x11_window())); }, 128 + SIGHUP},
      {"Alt+F4", [] { push_key(SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT); }, 128 + SIGHUP},
      {"Ctrl+C", [] { push_key(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL); }, 128 + SIGINT},
      {"SIGTERM", [] { kill(getpid(), SIGTERM); }, 128 + SIGTERM},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    window.reset();
    window = std::make_unique<host::WindowHost>();
    k.act();
    const test::RunResult r = test::run([&] {
      for (int i = 0; i < 100; ++i) window->wait_until(host::monotonic_us() + 20000, true);
    });
    EXPECT_EQ(r.end, test::RunResult::End::exited);
    EXPECT_EQ(r.exit_code, k.code);
  }
}

// Real key presses through the X server, Num Lock toggled there.
TEST_F(WindowTest, KeysTypedIntoTheWindowFollowNumLock) {
  const unsigned long id = window->x11_window();
  ASSERT_NE(id, 0u);
  pump(50);
  ASSERT_TRUE(wintest::focus_window(id));
  pump(50);
  take_keys();
  const auto typed = [&](const std::vector<std::string>& keys) {
    EXPECT_TRUE(wintest::press_keys(keys));
    for (int i = 0; i < 50 && con::buffered_keys() == 0; ++i) pump(10);
    pump(50);
    return take_keys();
  };
  using Words = std::vector<std::uint16_t>;
  // Xvfb starts with Num Lock off: the keypad moves.
  EXPECT_EQ(typed({"KP_Up", "KP_Down", "KP_Insert", "Return", "Escape", "4", "2", "BackSpace"}),
            (Words{kw::up, kw::down, kw::ins, kw::enter, kw::esc, kw::ch('4'), kw::ch('2'), kw::backspace}));
  EXPECT_EQ(typed({"Num_Lock", "KP_Up", "KP_Down", "KP_Insert"}),
            (Words{kw::keypad('8'), kw::keypad('2'), kw::keypad('0')}));
  EXPECT_EQ(typed({"Num_Lock", "KP_Up", "KP_Down"}), (Words{kw::up, kw::down}));
  EXPECT_EQ(typed({"shift+a", "b", "F1", "Up"}), (Words{kw::ch('A'), kw::ch('b'), kw::f(1), kw::up}));
}

}  // namespace
