// SPDX-License-Identifier: GPL-3.0-or-later
// The game loop.
#include <vector>

#include "game/game.h"
#include "platform/conio.h"
#include "practice/deck.h"
#include "practice/figures.h"
#include "records/practice_log.h"
#include "setup/setup.h"
#include "state/nav.h"
#include "state/record.h"

namespace {

// What a Weak Ones game asks of the deck: this game's settings, today's
// local day and a seed from the clock.
practice::DeckRequest deck_request(const GameRecord& g) {
  const std::int64_t now = con::time_now();
  practice::DeckRequest request;
  request.op = g.settings.operation;
  request.range = g.settings.range;
  request.problems = g.settings.problem_count;
  request.today = practice::days_from_date(local_iso8601(now));
  request.seed = static_cast<std::uint64_t>(now);
  return request;
}

// The card just judged, as the deck hears of it.
practice::PlayedCard card_played(const GameRecord& g) {
  return practice::PlayedCard{g.card.chosen, g.card.first_tens * 10 + g.card.first_ones,
                              g.card.second_tens * 10 + g.card.second_ones, g.card.typed_answer == g.card.answer};
}

}  // namespace

// Runs games for ever: set-up panel, fresh counters, the cloth, one card per
// problem with its judging and scoreboard, the final score, the end-of-game
// screen. The set-up panel reads the practice log; a Weak Ones game plans its
// deck from it and asks the deck for each card once the one before is judged.
void play_games(GameRecord& g) {
  for (;;) {
    practice::PracticeLog log;
    run_setup_panel(g, &log);
    const bool weak_ones = g.settings.weak_ones == 1;
    practice::DeckPlan plan;
    if (weak_ones) plan = practice::plan_deck(log, deck_request(g));
    log = practice::PracticeLog{};  // read once a game, and not kept
    std::vector<practice::PlayedCard> played;
    const DeckTurn turn{plan, played};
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
      deal_card(g, weak_ones ? &turn : nullptr);
      judge_answer(g, g.card.typed_answer, g.card.answer);
      if (weak_ones) played.push_back(card_played(g));
      g.score.problems_left = static_cast<std::int16_t>(g.score.problems_left - 1);
      update_scoreboard(g);
    }
    show_final_score(g);
    go(Screen::end_of_game);
  }
}
