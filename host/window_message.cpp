// The start-up error's message box, through SDL2 loaded at run time.
#include "host/window_message.h"

#include <SDL.h>

#include <cstdlib>

#include "host/runtime_library.h"
#include "host/window.h"

namespace host {
namespace {

// Swallows SDL's log messages: the sentence itself goes to stderr already.
void quiet_log(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

void show_error_box(const std::string& text) {
  if (!display_available()) return;
  static const RuntimeLibrary lib("libSDL2-2.0.so.0");
  decltype(&SDL_LogSetOutputFunction) set_log = nullptr;
  decltype(&SDL_SetHint) set_hint = nullptr;
  decltype(&SDL_ShowSimpleMessageBox) show = nullptr;
  decltype(&SDL_Quit) quit = nullptr;
  if (!lib.find(set_log, "SDL_LogSetOutputFunction") || !lib.find(set_hint, "SDL_SetHint") ||
      !lib.find(show, "SDL_ShowSimpleMessageBox") || !lib.find(quit, "SDL_Quit"))
    return;
  set_log(quiet_log, nullptr);
  set_hint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The line starts "shirewise: "; in the box the title says whose it is
  // and the sentence begins with a capital.
  std::string sentence = text.rfind("shirewise: ", 0) == 0 ? text.substr(11) : text;
  if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z') sentence[0] = static_cast<char>(sentence[0] - 32);
  show(SDL_MESSAGEBOX_ERROR, "SHIRE WISE", sentence.c_str(), nullptr);
  quit();
}

}  // namespace host
