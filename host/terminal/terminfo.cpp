// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes from the terminal description, through curses' terminfo functions.
#include "host/terminal/terminfo.h"

#include <termcap.h>

#include <cstdint>
#include <cstring>

#include "host/terminal/curses.h"
#include "platform/keywords.h"

namespace host {
namespace {

// What tputs produces for a capability, collected by collect_cap_byte
// (tputs takes a plain function, so the bytes go through this).
std::string g_cap_bytes;

// Collects one byte of a capability for g_cap_bytes.
int collect_cap_byte(int c) {
  g_cap_bytes.push_back(static_cast<char>(c));
  return c;
}

}  // namespace

const char* string_cap(const char* name) {
  const char* s = tigetstr(name);
  return s == reinterpret_cast<const char*>(-1) ? nullptr : s;
}

std::string emergency_reset_bytes(bool with_reset_shape, std::size_t max_len) {
  std::string bytes;
  const auto add = [&](const char* cap_name) {
    const char* s = string_cap(cap_name);
    if (s == nullptr) return;
    const std::size_t len = std::strlen(s);
    if (bytes.size() + len > max_len) return;
    bytes.append(s, len);
  };
  add("sgr0");
  add("cnorm");
  if (with_reset_shape) add("Se");
  add("rmkx");
  add("rmcup");
  // Some terminals (libvterm's, as in vim's and neovim's terminal windows)
  // keep the cursor's visibility and shape with the saved cursor and put them
  // back on leaving the alternate screen: show the cursor again after it.
  add("cnorm");
  if (with_reset_shape) add("Se");
  return bytes;
}

std::string cursor_back_bytes(const char* reset_shape) {
  g_cap_bytes.clear();
  if (const char* cnorm = string_cap("cnorm"); cnorm != nullptr) tputs(cnorm, 1, collect_cap_byte);
  if (reset_shape != nullptr) tputs(reset_shape, 1, collect_cap_byte);
  return g_cap_bytes;
}

void learn_key_sequences(KeyDecoder& keys) {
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

}  // namespace host
