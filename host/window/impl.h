// SPDX-License-Identifier: GPL-3.0-or-later
// What the window host's files share: the host's state and the steps each
// file provides (the SDL functions it uses are in host/sdl/sdl.h).
#pragma once

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "host/posix/runtime_library.h"
#include "host/posix/stderr_mute.h"
#include "host/sdl/sdl.h"
#include "host/sdl/speaker.h"
#include "host/vga/font.h"
#include "host/vga/render.h"
#include "host/window/sharp.h"
#include "host/window/window.h"
#include "platform/conio.h"

namespace host {

// Notes an exit asked for (a signal, the window closed): the next wait ends
// the program with 128 + signo (signals.cpp).
void note_window_exit(int signo);
// The exit noted and not yet acted on; 0 for none.
int window_exit_signal();

struct WindowHost::Impl {
  bool open = false;
  SDL_Window* window = nullptr;
  vga::Font font{};
  // The VGA picture, 720x400 of 0xRRGGBB, and a surface over it for blitting.
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(vga::kWidth * vga::kHeight);
  SDL_Surface* frame = nullptr;
  // The stretch of a scale that is not whole, for the picture's size now.
  std::unique_ptr<SharpScale> sharp;

  // What the picture shows, so that a present draws only the cells that changed.
  const con::ScreenModel* model = nullptr;
  con::Cell front[con::kRows][con::kCols] = {};
  int front_cursor_col = 0, front_cursor_row = 0;
  con::CursorShape front_cursor = con::CursorShape::hidden;
  bool front_valid = false;  // the picture holds a model at all
  bool drawn_text_on = true, drawn_cursor_on = true;
  bool needs_full = true;  // the window needs all of its picture again (size, exposure)
  bool blinks = false;     // a cell of the drawn model blinks
  // What the layout's text that follows a key press stands for: the scan
  // code of the typing key pressed (0: not known), or kTextTaken when the
  // press has given its key word already (the keypad, Alt with a key).
  static constexpr int kTextTaken = -1;
  int text_scan = 0;
  std::uint64_t frames = 0;

  sigset_t old_mask{};
  std::thread watcher;
  std::unique_ptr<Speaker> speaker;
  StderrMute quiet_stderr;  // while the window is open

  void open_window(const char* font_path);
  void start_watcher();
  void stop_watcher();
  void set_icon();
  bool cursor_shown() const { return model != nullptr && model->cursor != con::CursorShape::hidden; }
  int mark_dirty(bool text_on, bool cursor_on, bool (&dirty)[con::kRows][con::kCols]);
  void update(bool force_present, const bool* forced_text_on = nullptr, const bool* forced_cursor_on = nullptr);
  void blit(SDL_Surface* surface, const bool (&dirty)[con::kRows][con::kCols], bool full);
  void place(int w, int h, SDL_Rect& dest, int& scale_out) const;
  SDL_Rect draw_sharp(SDL_Surface* surface, const SDL_Rect& dest, int col0, int col1, int row0, int row1);
  void handle(const SDL_Event& ev);
  bool full_screen() const;
  void toggle_fullscreen();
  void check_exit();
};

}  // namespace host
