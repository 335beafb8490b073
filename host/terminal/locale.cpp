// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing a UTF-8 character type.
#include "host/terminal/locale.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <initializer_list>

namespace host {

void use_utf8_locale() {
  std::setlocale(LC_CTYPE, "");
  // Asks about the locale in force at each call, so it sees the latest setlocale.
  const auto utf8 = [] {
    const char* cs = nl_langinfo(CODESET);
    return cs != nullptr && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
  };
  // Tested before each try, so a UTF-8 locale is kept; a name the system lacks leaves LC_CTYPE
  // unchanged.
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (utf8()) return;
    std::setlocale(LC_CTYPE, name);
  }
}

}  // namespace host
