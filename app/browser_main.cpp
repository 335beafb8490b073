// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the page (shirewise.html, shirewise-evt.html): runs the
// program on the browser host, then tells the page that the game has ended.
#include <emscripten.h>

#include <exception>

#include "host/browser/browser.h"
#include "screens/screens.h"
#include "state/nav.h"

// Shows the line under the screen that the game has ended (and how it ended).
// The JavaScript inside EM_JS is not C++: clang-format would break its operators.
// clang-format off
EM_JS(void, sw_js_ended, (int code, const char* error), {
  Module.sw.ended(code, error ? UTF8ToString(error) : "");
});
// clang-format on

int main() {
  int code = 0;
  try {
    host::BrowserHost browser;
    try {
      code = run_program();
    } catch (const ExitProgram& end) {
      code = end.code;
    }
    browser.draw_last_frame();
  } catch (const std::exception& e) {
    sw_js_ended(1, e.what());
    return 1;
  }
  sw_js_ended(code, nullptr);
  return code;
}
