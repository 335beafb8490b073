// The start-up error's message box, through SDL2 loaded at run time.
#include "host/window_message.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>

#include "host/window.h"

namespace host {
namespace {

// Swallows SDL's log messages: the sentence itself goes to stderr already.
void quiet_log(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

void show_error_box(const std::string& text) {
  if (!display_available()) return;
  void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) return;
  const auto set_log = reinterpret_cast<decltype(&SDL_LogSetOutputFunction)>(dlsym(lib, "SDL_LogSetOutputFunction"));
  const auto set_hint = reinterpret_cast<decltype(&SDL_SetHint)>(dlsym(lib, "SDL_SetHint"));
  const auto show = reinterpret_cast<decltype(&SDL_ShowSimpleMessageBox)>(dlsym(lib, "SDL_ShowSimpleMessageBox"));
  const auto quit = reinterpret_cast<decltype(&SDL_Quit)>(dlsym(lib, "SDL_Quit"));
  if (set_log == nullptr || set_hint == nullptr || show == nullptr || quit == nullptr) return;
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
