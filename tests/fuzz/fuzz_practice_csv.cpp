// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the practice log reader: any bytes are read, worked
// out and written as a child's page and a class page without a crash, a leak
// or undefined behaviour, and the page from the log's text is the same page;
// the Weak Ones deck plans a game of every operation and range from them and
// deals it to its end, every card within its range.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "practice/deck.h"
#include "practice/figures.h"
#include "practice/log_merge.h"
#include "practice/log_reader.h"
#include "report/class_page.h"
#include "report/page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const practice::PracticeLog log = practice::read_practice_log(text);
  std::size_t lines = 0;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  if (log.cards.size() + static_cast<std::size_t>(log.unreadable) > lines + 1) __builtin_trap();
  const practice::Figures figures = practice::work_out(log);
  const std::string page = report::report_html(figures, "Kim");
  if (page.empty() || page != report::page_from_log_text(text, "Kim")) __builtin_trap();
  std::vector<report::ClassRow> rows(1);
  rows[0].name = "Kim";
  rows[0].figures = figures;
  rows[0].figures.last_wrong.clear();
  if (report::class_html(rows).empty()) __builtin_trap();
  const std::vector<practice::FactTries> facts = practice::fact_tries(log);
  for (const Operation op : kGameOperations)
    for (const int range : {10, 20, 100}) {
      practice::DeckRequest request;
      request.op = op;
      request.range = range;
      request.problems = 5 + static_cast<int>(size % 4) * 5;
      request.today = figures.days.empty() ? 0 : practice::days_from_date(figures.last_day) + 1;
      request.seed = size;
      const practice::DeckPlan plan =
          practice::plan_deck(facts, practice::step_forgotten(log, op) && range != 10, request);
      std::vector<practice::PlayedCard> played;
      for (int i = 0; i < request.problems; ++i) {
        const practice::DeckCard card = practice::next_card(plan, played);
        int upper = card.chosen == Chosen::rest ? (range == 100 ? 50 : range == 20 ? 15 : 5) : card.first;
        int lower = card.chosen == Chosen::rest ? (range == 100 ? 21 : 3) : card.second;
        if (op == Operation::subtract && upper < lower) __builtin_trap();  // the larger on top
        const int lo = range == 100 ? 10 : 0, hi = range == 100 ? 99 : range - 1;
        if (upper < (range == 20 ? 10 : lo) || upper > hi || lower < lo || lower > hi) __builtin_trap();
        played.push_back({card.chosen, upper, lower, (i + static_cast<int>(size)) % 3 != 0});
      }
    }
  // A log joined with itself, as text and as logs: the second brings no card
  // the first did not have, and the logs joined hold the cards once.
  const practice::JoinedText joined = practice::join_log_texts({text, text});
  if (joined.new_cards.size() != 2 || joined.new_cards[1] != 0) __builtin_trap();
  std::string made_from;
  const practice::PracticeLog twice =
      practice::one_childs_log({log, log}, {"practice-Kim.csv", "practice-Kim (1).csv"}, &made_from);
  if (twice.cards.size() != log.cards.size()) __builtin_trap();
  return 0;
}
