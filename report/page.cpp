// SPDX-License-Identifier: GPL-3.0-or-later
// The report page.
#include "report/page.h"

#include "report/advice_text.h"
#include "report/charts.h"
#include "report/fact_grids.h"
#include "report/style.h"
#include "report/text.h"
#include "report/weak_ones.h"

namespace report {
namespace {

using practice::Card;
using practice::Figures;
using practice::ProblemLines;

// Line numbers as a reader writes them: "lines 3, 9 and 12".
std::string line_numbers(const ProblemLines& p) {
  // The number of problem lines decides the plural, not the length of first_lines, which may hold
  // only the first few of them.
  std::string out = p.count == 1 ? "line " : "lines ";
  for (std::size_t i = 0; i < p.first_lines.size(); ++i) {
    if (i > 0)
      out +=
          i + 1 == p.first_lines.size() && static_cast<std::size_t>(p.count) == p.first_lines.size() ? " and " : ", ";
    out += std::to_string(p.first_lines[i]);
  }
  if (static_cast<std::size_t>(p.count) > p.first_lines.size())
    out += fmt(" and %zu more", static_cast<std::size_t>(p.count) - p.first_lines.size());
  return out;
}

// What is wrong with the lines of each kind of problem, in words.
constexpr const char* kWhatIsWrong[practice::kLineProblemCount] = {
    "cut short (a column is missing)",
    "in a form this report does not know",
    "with numbers that do not add up",
    "longer than any line the game writes",
    "a header without all the game's columns",
    ("with the date written with slashes, whose day and month could stand either way round (a spreadsheet can "
     "save it as 2027-01-15 or 15.01.2027)")};

// The log whose line numbers the note gives, when every kind of problem
// names the same one ("" for practice.csv), or nullptr when they are of
// several logs joined.
const std::string* one_log_of(const Figures& f) {
  // The result points into `f` and is valid only as long as `f` is. A pointer is needed because an
  // empty name already has a meaning of its own; nullptr also comes back when no kind has a line.
  const std::string* one = nullptr;
  for (const ProblemLines& p : f.problems) {
    // A kind without lines has no say, or its file name could make one log look like several.
    if (p.count == 0) continue;
    if (one != nullptr && *one != p.file) return nullptr;
    one = &p.file;
  }
  return one;
}

// The lines of the log that could not be read, by what is wrong with them
// (of logs joined, the line numbers of each kind are those of its first log).
std::string unreadable_note(const Figures& f) {
  if (f.unreadable == 0) return {};
  const auto& what = kWhatIsWrong;
  const std::string* one = one_log_of(f);
  // Three cases: several logs, the one log without a name, and a named log, whose name comes from
  // outside the page and so is escaped.
  const std::string log = one == nullptr ? "the logs" : one->empty() ? "practice.csv" : escape(*one);
  std::string out = fmt("<div class=\"note\"><p>%d %s of %s could not be read and %s left out:</p><ul>", f.unreadable,
                        f.unreadable == 1 ? "line" : "lines", log.c_str(), f.unreadable == 1 ? "is" : "are");
  // The index k ties each kind of problem to its words in kWhatIsWrong, so the order of that table
  // must follow the order of the problems.
  for (std::size_t k = 0; k < practice::kLineProblemCount; ++k) {
    const ProblemLines& p = f.problems[k];
    if (p.count == 0) continue;
    // The file is named per kind only when the heading could not name one log for all of them.
    const std::string of = one == nullptr && !p.file.empty() ? " (of " + escape(p.file) + ")" : "";
    out += fmt("<li>%d %s: %s%s</li>", p.count, escape(what[k]).c_str(), line_numbers(p).c_str(), of.c_str());
  }
  return out + "</ul></div>";
}

// The lines that stood twice and count once, in words ("" for none).
std::string repeated_note(const Figures& f) {
  if (f.repeated == 0) return {};
  // The wording goes by made_from, the text that names the logs: " and " in it is taken as the
  // sign of more than one.
  const bool several = f.made_from.find(" and ") != std::string::npos;
  return fmt(
      "<p class=\"small\">%s %s a card that stood in the %s before and %s once (a log joined with a copy "
      "of itself, or the same games in two files).</p>",
      counted(f.repeated, "line", "lines").c_str(), f.repeated == 1 ? "repeats" : "repeat", several ? "logs" : "log",
      f.repeated == 1 ? "counts" : "count");
}

// The summary: tiles, then one row per operation and range.
std::string summary(const Figures& f) {
  std::string out = "<section><h2>Summary</h2><div class=\"tiles\">";
  // The value goes into the page as it stands, so a caller must pass text that is already fit for
  // HTML.
  auto tile = [&out](const std::string& value, const char* label, bool day = false) {
    out += std::string(day ? "<div class=\"tile day\"><b>" : "<div class=\"tile\"><b>") + value + "</b><span>" + label +
           "</span></div>";
  };
  tile(std::to_string(f.games), f.games == 1 ? "game" : "games");
  tile(std::to_string(f.tally.cards), f.tally.cards == 1 ? "card" : "cards");
  tile(percent(f.tally), "answered right");
  tile(duration(f.total_tenths), "spent answering");
  tile(friendly_day(f.first_day, true), "first day", true);
  tile(friendly_day(f.last_day, true), "last day", true);
  out +=
      "</div><div class=\"scroll\"><table><tr><th>Operation</th><th>Numbers</th><th>Cards</th><th>Right</th>"
      "<th>Right and quick</th><th>Median time</th></tr>";
  // The quick share reuses percent by building a tally whose right answers are the fluent ones: 40
  // cards with 30 fluent give 75%, a share of all cards and not of the right ones.
  for (const auto& [key, k] : f.kinds)
    out += fmt("<tr><td>%s</td><td>%s</td><td>%d</td><td>%s</td><td>%s</td><td>%.1f s</td></tr>", name_of(key.first),
               range_name(key.second), k.tally.cards, percent(k.tally).c_str(),
               percent(practice::Tally{k.tally.cards, k.fluent}).c_str(), k.median_seconds);
  out +=
      "</table></div><p class=\"small\">Right and quick: right and not slow (the rule is under &ldquo;What to "
      "practise next&rdquo;). Median time: the middle time of the cards, half of them answered faster and half "
      "slower, so that one card left open a long while does not move it.</p>";
  // The limit is in tenths of a second, so 600 of them make the minute shown; the division drops
  // any part of a minute.
  if (f.idle_cards > 0)
    out +=
        fmt("<p class=\"small\">%d %s left open longer than %d minutes %s as idle: %s time is left out of the "
            "time figures.</p>",
            f.idle_cards, f.idle_cards == 1 ? "card" : "cards", practice::kIdleTenths / 600,
            f.idle_cards == 1 ? "counts" : "count", f.idle_cards == 1 ? "its" : "their");
  return out + unreadable_note(f) + repeated_note(f) + "</section>";
}

// The last wrong cards, drawn like the game's cards.
std::string wrong_cards(const Figures& f) {
  std::string out = "<section><h2>The last wrong answers</h2>";
  // Returning here closes the section itself, as the end of the function also closes the div of
  // cards, which is not open yet.
  if (f.last_wrong.empty()) return out + "<p>No wrong answers yet. Well done!</p></section>";
  if (f.last_wrong.size() == 1)
    out +=
        "<p>The only one: the child's answer in orange, the right one beside it with a tick.</p><div class=\"cards\">";
  else
    out +=
        fmt("<p>The %zu most recent, newest first: the child's answer in orange, the right one beside it with a "
            "tick.</p><div class=\"cards\">",
            f.last_wrong.size());
  // The figures hold pointers to these cards, not copies, so the cards must still exist when the
  // page is built.
  for (const Card* c : f.last_wrong) {
    // The name is copied into a string because fmt's %s needs text that ends in a null character.
    const std::string name(practice::mistake_name(c->mistake));
    out +=
        fmt("<div class=\"card\"><div class=\"n\"><span class=\"c\">%d</span></div><div class=\"n\">"
            "<span class=\"c\">%c%3d</span></div><div class=\"rule\"></div><div class=\"n\"><span class=\"c "
            "typed\">%d</span><span class=\"ans\">&#x2713;%d</span></div><small>%s</small></div>",
            c->upper, sign_of(c->op), c->lower, c->typed, c->answer, name.c_str());
  }
  return out + "</div></section>";
}

}  // namespace

// This gives only the <main> element, so that a class book can place many of them in one page. It
// leaves out the style and the hatching pattern, which the surrounding page must supply. The
// child's name is taken raw and escaped here.
std::string report_main(const Figures& f, std::string_view child_name) {
  const std::string name = escape(child_name);
  std::string out = "<main><h1>SHIRE WISE practice report";
  if (!name.empty()) out += ": " + name;
  out += "</h1>";
  // With no cards there are no days to name and no shares to work out, so every section is left
  // out except the note on unreadable lines, which may explain why the report is empty.
  if (f.tally.cards == 0) {
    out += "<p class=\"lead\">No cards have been played yet.</p>";
    if (f.unreadable > 0) out += "<section>" + unreadable_note(f) + "</section>";
  } else {
    out += fmt("<p class=\"lead\">Every card played from %s to %s, made from %s on this computer.</p>",
               friendly_day(f.first_day, true).c_str(), friendly_day(f.last_day, true).c_str(),
               f.made_from.empty() ? "practice.csv" : escape(f.made_from).c_str());
    // The order matters to the wording: the summary refers to the rule under "What to practise
    // next", and the grids refer to the kinds of mistakes "below", so mistake_chart must come
    // after fact_grids.
    out += practise_next(f) + weak_ones_section(f) + summary(f) + fact_grids(f) + progress_charts(f) +
           mistake_chart(f) + wrong_cards(f);
  }
  out +=
      "<footer>Made by SHIRE WISE from its practice log. Nothing here has left this computer.</footer>"
      "</main>";
  return out;
}

std::string report_html(const Figures& f, std::string_view child_name) {
  // This escaped name is for the title only. report_main gets the raw name, as it escapes it again
  // and an "&" would otherwise show as "&amp;".
  const std::string name = escape(child_name);
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\"><title>";
  out += name.empty() ? "" : name + " &mdash; ";
  out += "SHIRE WISE practice report</title><style>";
  out += page_style();
  out += "</style></head><body>";
  out += never_asked_pattern();
  out += report_main(f, child_name);
  out += "</body></html>\n";
  return out;
}

// Plain text with the kinds joined by "; ", and "" when no line failed. Nothing is escaped, unlike
// in unreadable_note, so a caller that puts it in a page must do so.
std::string unread_lines_text(const practice::PracticeLog& log) {
  std::string out;
  for (std::size_t k = 0; k < practice::kLineProblemCount; ++k) {
    const ProblemLines& p = log.problems[k];
    if (p.count == 0) continue;
    out += fmt("%s%d %s: %s", out.empty() ? "" : "; ", p.count, kWhatIsWrong[k], line_numbers(p).c_str());
  }
  return out;
}

std::string no_card_read(const practice::PracticeLog& log, std::string_view path) {
  // A reason is given only when lines were there and none became a card. An empty log is no
  // failure: it returns "" and report_main then says that no cards have been played. One readable
  // card is also enough for a report.
  if (!log.cards.empty() || log.unreadable == 0) return {};
  return fmt("no line of %s could be read as a card, so there is no report: %s", std::string(path).c_str(),
             unread_lines_text(log).c_str());
}

std::string page_from_log_text(std::string_view log_text, std::string_view child_name) {
  // The log has a name of its own so that it lives until the page is written, past the figures
  // worked out from it.
  const practice::PracticeLog log = practice::read_practice_log(log_text);
  return report_html(practice::work_out(log), child_name);
}

}  // namespace report
