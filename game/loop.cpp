// The game loop.
#include "game/game.h"
#include "records/practice_log.h"
#include "setup/setup.h"
#include "state/nav.h"
#include "state/record.h"

// Runs games for ever: set-up panel, fresh counters, the cloth, one card per
// problem with its judging and scoreboard, the final score, the end-of-game screen.
void play_games() {
  for (;;) {
    run_setup_panel();
    g.problems_left = g.problem_count;
    g.wrong_answers = 0;
    g.right_answers = 0;
    g.bonus_points = 3;
    g.bonus_total = 0;
    g.score = 0;
    g.card.previous_color = 0;
    g.card.color = 0;
    practice_game_started();
    draw_tablecloth();
    while (g.problems_left > 0) {
      deal_card();
      judge_answer(g.card.typed_answer, g.card.answer);
      g.problems_left = static_cast<std::int16_t>(g.problems_left - 1);
      update_scoreboard();
    }
    show_final_score();
    go(Screen::end_of_game);
  }
}
