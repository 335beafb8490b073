// SPDX-License-Identifier: GPL-3.0-or-later
// The advice in words.
#include "report/advice_text.h"

#include "report/text.h"

namespace report {
namespace {

using practice::Advice;
using practice::Figures;
using practice::Mistake;
using practice::PracticeItem;
using practice::SharedNumber;
using practice::StepItem;

// A fact as the page writes it: "7 + 8 = 15".
std::string fact_text(Operation op, int upper, int lower) {
  // The answer is worked out here from the two numbers, so callers hand over only the operation
  // and its operands.
  return fmt("%d %s %d = %d", upper, op_sign(op), lower, answer_of(op, upper, lower));
}

// The game's settings that drill something: "Addition · 0–9 · lock 7" (lock -1: none).
std::string play_settings(Operation op, int range, int lock) {
  // The string is finished markup with its entities in place, so callers insert it as it is and
  // must not escape it again.
  std::string out = fmt("<span class=\"play\">Play: %s &middot; numbers %s", name_of(op), range_name(range));
  // Lock 0 is a real lock, so only a negative value means none. practise_next searches the
  // finished page text for " &middot; lock " to decide whether to explain locks, so this wording
  // and that search have to change together.
  if (lock >= 0) out += fmt(" &middot; lock %d", lock);
  return out + "</span>";
}

// The words for the step a mistake kind leaves out, with a capital.
std::string step_words_capital(Mistake m);

// The words for the step a mistake kind leaves out.
const char* step_words(Mistake m) {
  // The words start with a small ASCII letter because fact_line puts them in brackets in
  // mid-sentence and step_words_capital shifts that first letter. Kinds without words of their own
  // give an empty string.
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

std::string step_words_capital(Mistake m) {
  std::string words = step_words(m);
  // The shift is right only for 'a' to 'z': "the carry is forgotten" becomes "The carry is
  // forgotten". The test for empty words keeps it from touching a letter that is not there.
  if (!words.empty()) words[0] = static_cast<char>(words[0] - 'a' + 'A');
  return words;
}

// Where a fact's recent tries were asked, when 10-99 cards asked it: ", in the ones of 10–99 cards".
std::string where_asked(const PracticeItem& item) {
  // The order of the tests matters: from_cards is settled first, so the three lines after it speak
  // only of facts met inside larger cards. With both from_tens and from_ones set, neither of the
  // single-place lines fits and the last one answers.
  if (!item.from_places) return {};
  if (item.from_cards) return ", in the digits of 10&ndash;99 cards too";
  if (!item.from_tens) return ", in the ones of 10&ndash;99 cards";
  if (!item.from_ones) return ", in the tens of 10&ndash;99 cards";
  return ", in the digits of 10&ndash;99 cards";
}

// A fact to drill: "7 + 8 = 15 — wrong 3 of the last 5 tries (the answer is one off). Play: …".
std::string fact_line(const PracticeItem& item) {
  // The reasons are collected in order: wrong, slow, then the step in brackets. Wrong 2 and slow 1
  // in 5 tries with a forgotten carry gives "wrong 2 of the last 5 tries, slow 1 of the last 5
  // (the carry is forgotten)".
  std::string what;
  if (item.wrong > 0)
    what = item.tries == 1 ? std::string("wrong on its one try")
                           : fmt("wrong %d of the last %d tries", item.wrong, item.tries);
  // The brackets around the choice of separator are needed: without them the + would bind first,
  // and the slow part would be joined to the comma alone and lost whenever nothing was wrong.
  if (item.slow > 0) what += (what.empty() ? "" : ", ") + fmt("slow %d of the last %d", item.slow, item.tries);
  if (item.step != Mistake::none) what += std::string(" (") + step_words(item.step) + ")";
  // The temporary strings live until the whole statement ends, so their c_str() pointers hold
  // while fmt reads them. Keeping such a pointer in a variable for later would leave it dangling.
  return fmt("<li><b>%s</b> &mdash; %s%s. %s</li>", fact_text(item.op, item.upper, item.lower).c_str(), what.c_str(),
             where_asked(item).c_str(), play_settings(item.op, item.range, item.lock).c_str());
}

// A step that goes wrong, with the game that drills it and why that game does.
std::string step_line(const StepItem& s) {
  // Every kind but a forgotten carry is worded as a borrow below, so a new kind of step needs its
  // own words here first.
  const bool carry = s.mistake == Mistake::carry_forgotten;
  const std::string words = step_words_capital(s.mistake);
  // With 29 + 4 the ones make 13 and carry; only a lower number ending in 0, as in 29 + 30, does
  // not, hence "nearly every". With 30 - 4 the 0 is too small for the 4 and must borrow.
  const char* why = carry ? "a first number ending in 9 makes nearly every card need a carry, and the game asks "
                            "for it in the carry cell"
                          : "a first number ending in 0 makes every card whose lower number ends in 1 to 9 need a "
                            "borrow, and from 11 up the game asks for it in the borrow cells";
  return fmt("<li><b>%s</b> on %d of the last %s that needed %s. %s <span class=\"small\">(%s)</span></li>",
             words.c_str(), s.missed,
             counted(s.needed, (name_in_text(s.op) + " card").c_str(), (name_in_text(s.op) + " cards").c_str()).c_str(),
             carry ? "a carry" : "a borrow", play_settings(s.op, s.range, s.lock).c_str(), why);
}

// The single slips: facts wrong or slow once lately (listed when there is
// nothing to drill), a number several of them share, and steps missed once.
std::string slips_note(const Advice& a, bool nothing_to_drill) {
  // With nothing to drill the slips are listed in full, facts and steps alike. Otherwise they
  // would distract from the drills, so only a number shared by several of them earns a short
  // paragraph.
  std::string out;
  // A negative number means the slips share none; 0 is a number like the others. The empty string
  // made from it then also serves as the test for the shorter paragraph below.
  const SharedNumber& n = a.shared;
  const std::string shared = n.number < 0 ? std::string()
                                          : fmt(" <b>%d</b> is in %d of them: %s", n.number, n.slips,
                                                play_settings(n.op, n.range, n.lock).c_str());
  if (nothing_to_drill && !a.slips.empty()) {
    // Of 15 slips the first 12 are written out, followed by " and 3 more". The subtraction is done
    // only when there are more than 12, since an unsigned size would wrap round to a huge number.
    constexpr std::size_t kShown = 12;
    out += fmt("<p>%s lately (wrong or slow once in %s last %d tries): ",
               counted(static_cast<long long>(a.slips.size()), "single slip", "single slips").c_str(),
               a.slips.size() == 1 ? "its" : "their", practice::kRecentTries);
    for (std::size_t i = 0; i < a.slips.size() && i < kShown; ++i)
      out += (i > 0 ? ", " : "") + fact_text(a.slips[i].op, a.slips[i].upper, a.slips[i].lower);
    if (a.slips.size() > kShown) out += fmt(" and %zu more", a.slips.size() - kShown);
    // The full stop ends the list first, because the shared number's text is a sentence part of
    // its own that brings its leading blank.
    out += "." + shared + "</p>";
  } else if (!shared.empty()) {
    out += fmt("<p>Besides, %s lately (wrong or slow once in their last %d tries).%s</p>",
               counted(static_cast<long long>(a.slips.size()), "single slip", "single slips").c_str(),
               practice::kRecentTries, shared.c_str());
  }
  if (nothing_to_drill)
    for (const StepItem& s : a.step_slips)
      out += fmt(
          "<p>%s once in the last %s that needed %s.</p>", step_words_capital(s.mistake).c_str(),
          counted(s.needed, (name_in_text(s.op) + " card").c_str(), (name_in_text(s.op) + " cards").c_str()).c_str(),
          s.mistake == Mistake::carry_forgotten ? "a carry" : "a borrow");
  return out;
}

}  // namespace

// What to practise next: the facts, the steps, what was learned lately.
std::string practise_next(const Figures& f) {
  const Advice& a = f.advice;
  std::string out = "<section class=\"next\"><h2>What to practise next</h2>";
  // This early return closes the section itself, as each way out of the function must.
  if (a.too_few_cards) {
    return out + fmt("<p>Too few cards yet to say: %s so far. After %d cards or more this page suggests the facts "
                     "to practise.</p></section>",
                     counted(f.tally.cards, "card", "cards").c_str(), practice::kFewestCardsToSuggest);
  }
  // Slips do not count as something to drill. That leaves three cases: nothing at all, slips only,
  // and facts or steps to drill, where neither opening paragraph below is written.
  const bool nothing_to_drill = a.facts.empty() && a.steps.empty();
  if (nothing_to_drill && a.slips.empty() && a.step_slips.empty()) {
    // Misses that were made good since get different words from a record that had none lately, so
    // the player is not told that nothing went wrong.
    if (a.learned_with_misses > 0)
      out +=
          fmt("<p>Nothing to drill: every fact that went wrong or was slow lately has since been answered right "
              "and quickly %d times in a row.",
              practice::kLearnedTries);
    else
      out += "<p>Nothing stands out: every fact asked lately was answered right and quickly.";
    // The next larger range is proposed only here, where not even a single slip is open. Range 10
    // leads to 0–19 and 20 leads to 10–99; after the largest range nothing is added.
    if (a.last_range == 10) out += " Try the numbers 0&ndash;19 next.";
    if (a.last_range == 20) out += " Try the numbers 10&ndash;99 next.";
    out += "</p>";
  } else if (nothing_to_drill) {
    out += fmt("<p>Nothing to drill yet: no fact went wrong or was slow twice in its last %d tries.</p>",
               practice::kRecentTries);
  }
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
    for (const PracticeItem& item : a.facts) out += fact_line(item);
    out += "</ol>";
    // These facts are only counted, and the words send the reader to the grids "below", so the
    // section has to stand above those grids on the page.
    if (a.facts_left_out > 0)
      out +=
          fmt("<p>And %s went wrong or %s slow at least twice in %s last %d tries (the grids below show all).</p>",
              counted(static_cast<long long>(a.facts_left_out), "more fact", "more facts").c_str(),
              a.facts_left_out == 1 ? "was" : "were", a.facts_left_out == 1 ? "its" : "their", practice::kRecentTries);
  }
  if (!a.steps.empty()) {
    out += a.steps.size() == 1 ? "<p>The step that goes wrong:</p><ol>" : "<p>The steps that go wrong:</p><ol>";
    for (const StepItem& s : a.steps) out += step_line(s);
    out += "</ol>";
  }
  // This is called in all cases that get this far and may return nothing; the flag picks between
  // the full list and the one remark on a shared number.
  out += slips_note(a, nothing_to_drill);
  if (!a.learned_lately.empty()) {
    out += fmt("<p>Learned in the last week of play (since %s): ", friendly_day(a.week_from, f.spans_years).c_str());
    // At most 20 facts are named: 23 learned ones end in " and 3 more". The learned day is kept as
    // a day number and has to be turned into a date before friendly_day can word it.
    for (std::size_t i = 0; i < a.learned_lately.size() && i < 20; ++i) {
      const PracticeItem& item = a.learned_lately[i];
      out += fmt("%s%s (on %s)", i > 0 ? ", " : "", fact_text(item.op, item.upper, item.lower).c_str(),
                 friendly_day(practice::date_from_days(item.learned_day), f.spans_years).c_str());
    }
    if (a.learned_lately.size() > 20) out += fmt(" and %zu more", a.learned_lately.size() - 20);
    out += ".</p>";
  }
  // The search must come after all parts that can hold play settings, slips included, so that the
  // explanation appears once, and only when some lock is really proposed.
  if (out.find(" &middot; lock ") != std::string::npos)
    out +=
        "<p class=\"small\">A lock holds the first number of every card at one value, to drill one table: in the "
        "game's set-up, answer &ldquo;Set Lock?&rdquo; with &ldquo;Lock Value&rdquo; and choose the number with the "
        "arrow keys.</p>";
  // The rules come as plain text and are escaped for the page, unlike the strings written here,
  // which already hold entities.
  out += "<p class=\"small\">" + escape(practice::slow_rule_words()) + " " + escape(practice::weak_rule_words()) + " " +
         escape(practice::learned_rule_words()) + " " + escape(practice::digits_rule_words()) + "</p>";
  return out + "</section>";
}

// The summary falls back step by step: facts and steps to drill, then the number shared by slips,
// then the count of slips, then a fixed phrase. It is plain text without markup and leaves out the
// answers.
std::string practice_in_brief(const Figures& f) {
  const Advice& a = f.advice;
  if (a.too_few_cards) return "too few cards yet";
  std::string out;
  for (std::size_t i = 0; i < a.facts.size() && i < 4; ++i) {
    const PracticeItem& item = a.facts[i];
    out += (i > 0 ? ", " : "") + fmt("%d %s %d", item.upper, op_sign(item.op), item.lower);
  }
  // The semicolon sets steps apart from the facts and from each other, and is dropped when a step
  // comes first.
  for (std::size_t i = 0; i < a.steps.size() && i < 2; ++i)
    out += std::string(out.empty() ? "" : "; ") + std::string(practice::mistake_name(a.steps[i].mistake)) + " (" +
           name_in_text(a.steps[i].op) + " " + range_name(a.steps[i].range) + ")";
  if (!out.empty()) return out;
  if (a.shared.number >= 0) return fmt("%d (in %d single slips)", a.shared.number, a.shared.slips);
  if (!a.slips.empty()) return counted(static_cast<long long>(a.slips.size()), "single slip", "single slips");
  return "nothing stands out";
}

}  // namespace report
