// The game loop.
#include "game/game.h"
#include "records/practice_log.h"
#include "setup/setup.h"
#include "state/nav.h"
#include "state/record.h"

// Runs games for ever: set-up panel, fresh counters, the cloth, one card per
// problem with its judging and scoreboard, the final score, the end-of-game screen.
void play_games(GameRecord& g) {
  for (;;) {
    run_setup_panel(g);
    g.score.problems_left = g.settings.problem_count;
    g.score.wrong_answers = 0;
    g.score.right_answers = 0;
    g.score.bonus_points = 3;
    g.score.bonus_total = 0;
    g.score.points = 0;
    g.card.previous_color = 0;
    g.card.color = 0;
    practice_game_started();
    draw_tablecloth(g);
    while (g.score.problems_left > 0) {
      deal_card(g);
      judge_answer(g, g.card.typed_answer, g.card.answer);
      g.score.problems_left = static_cast<std::int16_t>(g.score.problems_left - 1);
      update_scoreboard(g);
    }
    show_final_score(g);
    go(Screen::end_of_game);
  }
}
