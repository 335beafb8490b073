// SPDX-License-Identifier: GPL-3.0-or-later
// The Weak Ones games in the report.
#include "report/weak_ones.h"

#include "report/text.h"

namespace report {
namespace {

using practice::PractisedFact;
using practice::PractisedStep;
using practice::WeakOnesFigures;

// A fact as the section names it: "7 + 8", and in 10-99 "7 + 8 in the ones"
// (after a borrow, "12 &minus; 7 in the ones").
std::string fact_name(const PractisedFact& p) {
  // op_sign gives an HTML entity for all signs but the plus, so the result is already markup:
  // passing it through escape would show "&amp;minus;" as text.
  std::string out = fmt("%d %s %d", p.fact.upper, op_sign(p.op), p.fact.lower);
  // Range 100 means the operands here are only the ones column of a larger sum, so the name says
  // so; the other ranges stand as they are.
  if (p.range == 100) out += " in the ones of 10&ndash;99";
  return out;
}

// "3 of 5", or "not tried" for none.
std::string tries_text(int right, int tries) {
  // Keeps a fact with no tries apart from one tried and missed: 0 of 0 gives "not tried", 0 right
  // in 5 gives "0 of 5".
  if (tries == 0) return "not tried";
  return fmt("%d of %d", right, tries);
}

// A day counted from 1970 as the page writes it.
std::string day_text(long day, bool with_year) { return friendly_day(practice::date_from_days(day), with_year); }

// "3 games from 12 Mar to 15 Mar 2027" (or "on 12 Mar 2027").
std::string games_text(const WeakOnesFigures& w) {
  const std::string games = fmt("%d %s", w.games, w.games == 1 ? "game" : "games");
  // Games all on one day need a single date; otherwise only the last day carries the year, as in
  // "from 12 Mar to 15 Mar 2027".
  if (w.first_day == w.last_day) return games + " on " + day_text(w.first_day, true);
  return games + " from " + day_text(w.first_day, false) + " to " + day_text(w.last_day, true);
}

// The facts learned through the games, "7 + 8 (since 14 Mar)", joined.
std::string learned_text(const WeakOnesFigures& w, bool with_days) {
  std::string out;
  for (const PractisedFact& p : w.facts) {
    // A negative day marks a fact not learned yet. Day 0 is a real date, the first of 1970, so the
    // test must not be for zero.
    if (p.learned_day < 0) continue;
    // Tests the text so far rather than the position in the list, because skipped facts add
    // nothing: if the first fact is not learned, the second still starts without a comma.
    if (!out.empty()) out += ", ";
    out += "<b>" + fact_name(p) + "</b>";
    if (with_days) out += " (since " + day_text(p.learned_day, false) + ")";
  }
  return out;
}

}  // namespace

std::string weak_ones_section(const practice::Figures& f) {
  const WeakOnesFigures& w = f.weak_ones;
  // Leaves before the first and last day are read, as they describe games that were played.
  if (w.games == 0) return "";
  std::string out = "<section class=\"weak\"><h2>Weak Ones games</h2>";
  // The paragraph stays open here, since the step cards may add to the sentence before it is
  // closed. The arguments must keep the order and types of the format; the count of weak cards is
  // passed twice, once to pick "card" or "cards".
  out += fmt(
      "<p>%s dealt the facts this log showed weak (wrong or slow in at least %d of their last %d tries), each coming "
      "back a few cards after a miss: %d %s of weak facts, %d of facts never tried, %d of learned facts due for "
      "review",
      games_text(w).c_str(), practice::kMissesToDrill, practice::kRecentTries, w.weak_cards,
      w.weak_cards == 1 ? "card" : "cards", w.untried_cards, w.review_cards);
  if (w.step_cards > 0) out += fmt(", %d that needed the carry or borrow", w.step_cards);
  out += fmt("; the other %d as in any game.</p>", w.rest_cards);
  if (!w.facts.empty()) {
    out +=
        "<div class=\"scroll\"><table><tr><th>Fact practised</th><th>Cards</th><th>Right before</th>"
        "<th>Right since</th></tr>";
    // One row per fact, for example "7 + 8", 6 cards, "0 of 5", then an arrow and "3 of 3".
    for (const PractisedFact& p : w.facts)
      out += fmt("<tr><td>%s</td><td>%d</td><td>%s</td><td>&rarr; %s</td></tr>", fact_name(p).c_str(), p.cards,
                 tries_text(p.before_right, p.before_tries).c_str(), tries_text(p.since_right, p.since_tries).c_str());
    out += "</table></div>";
    out +=
        fmt("<p class=\"small\">Right before: of its last tries (%d at most) before the first Weak Ones game; right "
            "since: of its last tries since then, in any game.</p>",
            practice::kRecentTries);
  }
  // Stands outside the facts table's condition, so games that drilled a carry or borrow still
  // report it when no single fact was practised.
  for (const PractisedStep& s : w.steps)
    out += fmt("<p>The %s in %s: made on %s of the last cards that needed it before, %s since.</p>", step_name(s.op),
               name_in_text(s.op).c_str(), tries_text(s.before_made, s.before_needed).c_str(),
               tries_text(s.since_made, s.since_needed).c_str());
  const std::string learned = learned_text(w, true);
  // Three outcomes: the learned facts, a line saying what learning takes when facts were practised
  // but none is learned, or nothing when there were no facts at all.
  if (!learned.empty())
    out += "<p>Learned through them: " + learned + ".</p>";
  else if (!w.facts.empty())
    out += fmt("<p>None of them learned yet: a fact counts as learned once its last %d tries are right and quick.</p>",
               practice::kLearnedTries);
  return out + "</section>";
}

// Gathers the rows first and wraps them in the heading and table only at the end, so a class with
// no such games gets no empty table.
std::string weak_ones_class_section(const std::vector<ClassRow>& rows) {
  std::string body;
  for (const ClassRow& row : rows) {
    const WeakOnesFigures& w = row.figures.weak_ones;
    // A row with a problem text has no figures from a log, so it is left out along with children
    // who never played these games.
    if (!row.problem.empty() || w.games == 0) continue;
    std::string practised;
    for (const PractisedFact& p : w.facts) {
      if (!practised.empty()) practised += ", ";
      practised += fact_name(p) + ": " + tries_text(p.before_right, p.before_tries) + " &rarr; " +
                   tries_text(p.since_right, p.since_tries);
    }
    // Without the days, to keep the class table's last column short.
    const std::string learned = learned_text(w, false);
    // The child's name is free text and is escaped; the two lists already hold markup such as
    // entities and bold tags, so they go in unchanged. An empty list shows as a dash.
    body += fmt("<tr><td>%s</td><td>%d</td><td>%s</td><td>%s</td></tr>", escape(row.name).c_str(), w.games,
                practised.empty() ? "&ndash;" : practised.c_str(), learned.empty() ? "&ndash;" : learned.c_str());
  }
  if (body.empty()) return "";
  // The table carries both classes: "class" keeps names on one line and sets the last column left,
  // "facts" sets the games count right and the practised facts left. Adding or moving a column
  // upsets this alignment, which goes by position.
  return "<section class=\"weak\"><h2>Weak Ones games</h2><p>The children who played the game that deals the facts "
         "their log shows weak: the facts it practised, right of their last tries before the first such game "
         "&rarr; since, and the facts learned through it.</p><div class=\"scroll\"><table class=\"class facts\"><tr>"
         "<th>Child</th><th>Games</th><th>Facts practised</th><th>Learned</th></tr>" +
         body + "</table></div></section>";
}

}  // namespace report
