// Whether the set-up menus, the lock selector and the dealing that the
// tutorial and the instruction pages run have been built yet: each is tried
// once and the program state is then put back to its start.
#pragma once

#include <functional>

#include "console/conio.h"
#include "console/keywords.h"
#include "game/game.h"
#include "game/record.h"
#include "host/headless.h"
#include "screens/screens.h"
#include "setup/setup.h"
#include "tests/support/fixture.h"

namespace tutor_test {

// True when every menu takes its key and a tutorial card is dealt and worked.
inline bool menus_and_dealing_landed(host::HeadlessHost& host) {
  const std::function<void()> menus[] = {[] { p_s(60, 4); }, [] { p_h(5, 19); }, [] { p_b(21, 4); },
                                         [] { p_f(55, 4); }, [] { w_l(35, 7, 0, 7); }, [] { s_l(54, 8); }};
  bool landed = true;
  for (const auto& menu : menus) {
    if (!landed) break;
    const std::size_t before = host.script_left();
    host.key(kw::enter);
    test::run(menu);
    landed = host.script_left() == before;
  }
  if (landed) {
    g.size = 10;
    g.type = '+';
    g.demo = 1;
    g.study_pause = 0;
    test::run(s_c_a_v);
    landed = (con::screen().cells[1][45].attr >> 4 & 7) != 0;
  }
  reset_program_state();
  con::attach(&host);
  return landed;
}

}  // namespace tutor_test
