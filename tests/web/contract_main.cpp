// SPDX-License-Identifier: GPL-3.0-or-later
// The Host contract's cases (tests/host/contract) run on the page's host, in
// a page of their own (build/web/contract.html, web/build.sh --tests) that
// tests/web/contract_test.mjs opens in headless Chromium. Keys are typed as
// the browser's keydown events, the screen is read back off the canvas.
#include <emscripten.h>

#include <string>
#include <vector>

#include "host/browser/browser.h"
#include "host/vga/render.h"
#include "platform/conio.h"
#include "platform/keywords.h"
#include "state/nav.h"
#include "tests/host/contract/contract_cases.h"

// Fires a keydown of code/key on the page after after_ms (at once for 0).
// The JavaScript inside EM_JS is not C++: clang-format would break its operators.
// clang-format off
EM_JS(void, sw_js_contract_type, (const char* code, const char* key, int after_ms), {
  const c = UTF8ToString(code), k = UTF8ToString(key);
  const fire = () => window.dispatchEvent(
      new KeyboardEvent('keydown', {code : c, key : k, bubbles : true, cancelable : true}));
  if (after_ms <= 0) fire(); else setTimeout(fire, after_ms);
});

// Copies the canvas's pixels (RGBA bytes) of the rectangle into out.
EM_JS(void, sw_js_contract_read, (int x, int y, int w, int h, unsigned char* out), {
  HEAPU8.set(Module.sw.readPixels(x, y, w, h), out);
});

// Tells the page's test how many cases there are.
EM_JS(void, sw_js_contract_count, (int count), { window.swContractCount = count; });

// Hands one case's result to the page's test.
EM_JS(void, sw_js_contract_result, (const char* name, const char* failures), {
  (window.swContract = window.swContract || [])
      .push({name : UTF8ToString(name), failures : UTF8ToString(failures)});
});
// clang-format on

namespace {

class BrowserRig final : public contract::Rig {
 public:
  explicit BrowserRig(host::BrowserHost& host) : host_(host) {}
  con::Host& host() override { return host_; }

  // The cases type letters, the up arrow and F1.
  void type(std::uint16_t word, int after_ms) override {
    std::string code, key;
    if (word == kw::up) {
      code = key = "ArrowUp";
    } else if (word == kw::f(1)) {
      code = key = "F1";
    } else {
      const char c = static_cast<char>(word & 0xFF);
      code = std::string("Key") + static_cast<char>(c - 'a' + 'A');
      key = std::string(1, c);
    }
    sw_js_contract_type(code.c_str(), key.c_str(), after_ms);
  }

  // The program computing: the page's events wait until it yields.
  void busy(int ms) override {
    const double until = emscripten_get_now() + ms;
    while (emscripten_get_now() < until) {
    }
  }

  // The canvas shows text at (col, row) as the renderer draws those cells
  // with the model's colours, in one of the blink and cursor phases.
  bool shows(int col, int row, const std::string& text) override {
    const int x0 = (col - 1) * vga::kCellWidth, y0 = (row - 1) * vga::kCellHeight;
    const int w = static_cast<int>(text.size()) * vga::kCellWidth;
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * vga::kCellHeight * 4);
    sw_js_contract_read(x0, y0, w, vga::kCellHeight, rgba.data());
    std::vector<std::uint32_t> image(rgba.size() / 4);
    for (std::size_t i = 0; i < image.size(); ++i)
      image[i] = static_cast<std::uint32_t>(rgba[4 * i]) << 16 | rgba[4 * i + 1] << 8 | rgba[4 * i + 2];
    static con::ScreenModel expected;
    expected = con::screen();
    for (std::size_t i = 0; i < text.size(); ++i)
      expected.cells[row - 1][col - 1 + static_cast<int>(i)].ch = static_cast<std::uint8_t>(text[i]);
    for (const bool text_on : {true, false})
      for (const bool cursor_on : {true, false}) {
        bool all = true;
        for (std::size_t i = 0; i < text.size() && all; ++i)
          all = vga::cell_matches(image.data(), w, -x0, -y0, 1, col + static_cast<int>(i), row, expected,
                                  host::glyph_sheet(), text_on, cursor_on);
        if (all) return true;
      }
    return false;
  }

  // A browser's timers on a busy machine: a wait may end this late.
  std::int64_t late_us() const override { return 250000; }

 private:
  host::BrowserHost& host_;
};

}  // namespace

int main() {
  sw_js_contract_count(static_cast<int>(contract::cases().size()));
  for (const contract::Case& c : contract::cases()) {
    contract::Failures failures;
    {
      host::BrowserHost browser;
      con::reset();
      BrowserRig rig(browser);
      try {
        c.run(rig, failures);
      } catch (const ExitProgram& end) {
        failures.push_back("the case ended the program with " + std::to_string(end.code));
      }
    }
    std::string text;
    for (const std::string& f : failures) text += f + "\n";
    sw_js_contract_result(c.name, text.c_str());
  }
  return 0;
}
