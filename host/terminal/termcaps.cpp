// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal description's check, apart from the host: term.h defines a
// macro for every capability name.
#include "host/terminal/termcaps.h"

#include <curses.h>
#include <term.h>

namespace host {

std::string missing_capabilities(int fd) {
  TERMINAL* const before = set_curterm(nullptr);
  int err = 0;
  if (setupterm(nullptr, fd, &err) != OK) {
    set_curterm(before);
    return {};
  }
  TERMINAL* const found = cur_term;
  const auto have = [](const char* name) {
    const char* s = tigetstr(name);
    return s != nullptr && s != reinterpret_cast<const char*>(-1);
  };
  std::string missing;
  const auto need = [&](bool ok, const char* what) {
    if (ok) return;
    if (!missing.empty()) missing += ", ";
    missing += what;
  };
  need(have("cup"), "cursor addressing (cup)");
  need(have("clear"), "clearing the screen (clear)");
  need(have("rev") || (tigetnum("colors") >= 8 && (have("setaf") || have("setf"))), "reverse video or colours (rev)");
  set_curterm(before);
  del_curterm(found);
  return missing;
}

}  // namespace host
