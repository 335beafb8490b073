// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up message box, through SDL2 loaded at run time.
#include "host/window/message.h"

#include <string_view>

#include "host/sdl/sdl.h"
#include "host/window/window.h"

namespace host {
namespace {

// Swallows SDL's log messages: the sentence itself goes to stderr already.
void quiet_log(void*, int, SDL_LogPriority, const char*) {}

// Shows the box of the kind given (SDL_MESSAGEBOX_ERROR or _WARNING).
void show_box(const std::string& text, Uint32 kind) {
  if (!display_available()) return;
  const Sdl& f = sdl();
  if (!f.message_box) return;
  f.SDL_LogSetOutputFunction(quiet_log, nullptr);
  f.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  f.SDL_ShowSimpleMessageBox(kind, "SHIRE WISE", box_sentence(text).c_str(), nullptr);
  f.SDL_Quit();
}

}  // namespace

std::string box_sentence(const std::string& line) {
  constexpr std::string_view prefix = "shirewise: ";
  if (line.rfind(prefix, 0) != 0) return line;
  std::string sentence = line.substr(prefix.size());
  // A sentence with no subject of its own ("cannot open a window") gets the game's name as its subject.
  if (sentence.rfind("cannot ", 0) == 0) return "SHIRE WISE " + sentence;
  if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z') sentence[0] = static_cast<char>(sentence[0] - 32);
  return sentence;
}

void show_error_box(const std::string& text) { show_box(text, SDL_MESSAGEBOX_ERROR); }

void show_warning_box(const std::string& text) { show_box(text, SDL_MESSAGEBOX_WARNING); }

}  // namespace host
