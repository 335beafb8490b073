// The advice in words.
#include "report/advice_text.h"

#include "report/text.h"

namespace report {
namespace {

using practice::Advice;
using practice::Figures;
using practice::Mistake;
using practice::PracticeItem;
using practice::StepItem;

// A fact as the page writes it: "7 + 8 = 15".
std::string fact_text(Operation op, int upper, int lower) {
  return fmt("%d %s %d = %d", upper, op_sign(op), lower, answer_of(op, upper, lower));
}

// The game's settings that drill something: "Addition · 0–9 · lock 7" (lock -1: none).
std::string play_settings(Operation op, int range, int lock) {
  std::string out = fmt("<span class=\"play\">Play: %s &middot; numbers %s", name_of(op), range_name(range));
  if (lock >= 0) out += fmt(" &middot; lock %d", lock);
  return out + "</span>";
}

// The words for the step a mistake kind leaves out.
const char* step_words(Mistake m) {
  switch (m) {
    case Mistake::carry_forgotten:
      return "the carry is forgotten";
    case Mistake::borrow_forgotten:
      return "the borrow is forgotten";
    case Mistake::smaller_from_larger:
      return "the smaller ones digit is taken from the larger";
    case Mistake::digits_swapped:
      return "the digits come out swapped";
    case Mistake::off_by_one:
      return "the answer is one off";
    default:
      return "";
  }
}

}  // namespace

// What to practise next: the facts, the steps, what was learned lately.
std::string practise_next(const Figures& f) {
  const Advice& a = f.advice;
  std::string out = "<section class=\"next\"><h2>What to practise next</h2>";
  if (a.too_few_cards) {
    return out + fmt("<p>Too few cards yet to say: %d %s so far. After %d cards or more this page suggests the facts "
                     "to practise.</p></section>",
                     f.tally.cards, f.tally.cards == 1 ? "card" : "cards", practice::kFewestCardsToSuggest);
  }
  if (a.facts.empty() && a.steps.empty())
    out += "<p>Nothing stands out: every fact asked lately was answered right and quickly. Try a larger range.</p>";
  if (!a.facts.empty()) {
    if (a.facts.size() == 1)
      out +=
          "<p>The fact that went wrong or was slow most often in the recent tries, with the game's settings "
          "that drill it:</p><ol>";
    else
      out +=
          fmt("<p>The %zu facts that went wrong or were slow most often in the recent tries, with the game's "
              "settings that drill each:</p><ol>",
              a.facts.size());
    for (const PracticeItem& item : a.facts) {
      std::string what;
      if (item.wrong > 0)
        what = item.tries == 1 ? std::string("wrong on its one try")
                               : fmt("wrong %d of the last %d tries", item.wrong, item.tries);
      if (item.slow > 0) what += (what.empty() ? "" : ", ") + fmt("slow %d of the last %d", item.slow, item.tries);
      if (item.step != Mistake::none) what += std::string(" (") + step_words(item.step) + ")";
      out += fmt("<li><b>%s</b> &mdash; %s%s. %s</li>", fact_text(item.op, item.upper, item.lower).c_str(),
                 what.c_str(), item.from_places ? ", in the digits of 10&ndash;99 cards too" : "",
                 play_settings(item.op, item.range, item.lock).c_str());
    }
    out += "</ol>";
  }
  if (!a.steps.empty()) {
    out += "<p>The step that goes wrong:</p><ol>";
    for (const StepItem& s : a.steps) {
      const bool carry = s.mistake == Mistake::carry_forgotten;
      std::string words = step_words(s.mistake);
      words[0] = static_cast<char>(words[0] - 'a' + 'A');
      out +=
          fmt("<li><b>%s</b> on %d of the last %d %s cards that needed %s. %s <span class=\"small\">(a first "
              "number ending in %d makes nearly every card need one)</span></li>",
              words.c_str(), s.missed, s.needed, name_in_text(s.op).c_str(), carry ? "a carry" : "a borrow",
              play_settings(s.op, s.range, s.lock).c_str(), s.lock % 10);
    }
    out += "</ol>";
  }
  if (!a.learned_lately.empty()) {
    out += fmt("<p>Learned in the last week of play (since %s): ", friendly_day(a.week_from, f.spans_years).c_str());
    for (std::size_t i = 0; i < a.learned_lately.size() && i < 20; ++i) {
      const PracticeItem& item = a.learned_lately[i];
      out += (i > 0 ? ", " : "") + fact_text(item.op, item.upper, item.lower);
    }
    if (a.learned_lately.size() > 20) out += fmt(" and %zu more", a.learned_lately.size() - 20);
    out += ".</p>";
  }
  out += "<p class=\"small\">" + escape(practice::slow_rule_words()) + " " + escape(practice::weak_rule_words()) + " " +
         escape(practice::learned_rule_words()) + " " + escape(practice::digits_rule_words()) + "</p>";
  return out + "</section>";
}

std::string practice_in_brief(const Figures& f) {
  const Advice& a = f.advice;
  if (a.too_few_cards) return "too few cards yet";
  std::string out;
  for (std::size_t i = 0; i < a.facts.size() && i < 4; ++i) {
    const PracticeItem& item = a.facts[i];
    out += (i > 0 ? ", " : "") + fmt("%d %s %d", item.upper, op_sign(item.op), item.lower);
  }
  for (std::size_t i = 0; i < a.steps.size() && i < 2; ++i)
    out += std::string(out.empty() ? "" : "; ") + std::string(practice::mistake_name(a.steps[i].mistake)) + " (" +
           name_in_text(a.steps[i].op) + " " + range_name(a.steps[i].range) + ")";
  return out.empty() ? "nothing stands out" : out;
}

}  // namespace report
