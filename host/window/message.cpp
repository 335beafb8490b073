// The start-up error's message box, through SDL2 loaded at run time.
#include "host/window/message.h"

#include <cstdlib>

#include "host/sdl/sdl.h"
#include "host/window/window.h"

namespace host {
namespace {

// Swallows SDL's log messages: the sentence itself goes to stderr already.
void quiet_log(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

void show_error_box(const std::string& text) {
  if (!display_available()) return;
  const Sdl& f = sdl();
  if (!f.message_box) return;
  f.SDL_LogSetOutputFunction(quiet_log, nullptr);
  f.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The line starts "shirewise: "; in the box the title says whose it is
  // and the sentence begins with a capital.
  std::string sentence = text.rfind("shirewise: ", 0) == 0 ? text.substr(11) : text;
  if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z') sentence[0] = static_cast<char>(sentence[0] - 32);
  f.SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "SHIRE WISE", sentence.c_str(), nullptr);
  f.SDL_Quit();
}

}  // namespace host
