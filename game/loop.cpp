// The game loop.
#include "console/nav.h"
#include "game/game.h"
#include "game/record.h"
#include "records/practice_log.h"
#include "setup/setup.h"

// Runs games for ever: set-up panel, fresh counters, the cloth, one card per
// problem with its judging and scoreboard, the final score, the end-of-game screen.
void p_a_p() {
  for (;;) {
    m_t();
    g.problems = g.max_problems;
    g.wrong = 0;
    g.right = 0;
    g.bonus_value = 3;
    g.bonus_total = 0;
    g.score = 0;
    g.last_color = 0;
    g.this_color = 0;
    practice_game_started();
    c_t();
    while (g.problems > 0) {
      s_c_a_v();
      ch_b(g.ans_num, g.total);
      g.problems = static_cast<std::int16_t>(g.problems - 1);
      sb_ud();
    }
    f_sb();
    go(Screen::p_ag);
  }
}
