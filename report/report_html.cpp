// The report page.
#include "report/report_html.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace report {
namespace {

using practice::Mistake;

// printf into a std::string.
template <typename... Args>
std::string fmt(const char* format, Args... args) {
  // Arguments reach snprintf as C varargs, so a std::string has to be passed through c_str().
  // Calling c_str() on a temporary inside the fmt call works, because the temporary lives until
  // the whole statement ends. Text with a % in it, such as a finished percentage, must come in as
  // an argument and not as the format.
  char text[256];
  // snprintf returns the length the whole text needs, without the closing zero, even when the
  // buffer was too small. The comparison below is therefore strict: 255 characters still fit the
  // 256 bytes, 256 do not. A negative result is a formatting error and gives an empty string.
  const int n = std::snprintf(text, sizeof text, format, args...);
  if (n < 0) return {};
  if (static_cast<std::size_t>(n) < sizeof text) return std::string(text, static_cast<std::size_t>(n));
  // The second pass formats the same arguments again into a string of the exact size. The extra
  // byte is for the zero snprintf writes, and the resize takes it off again.
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), format, args...);
  big.resize(static_cast<std::size_t>(n));
  return big;
}

// Text made safe to stand in HTML.
std::string escape(std::string_view text) {
  // Works byte by byte in one pass, so the & of an entity it has just written is not escaped
  // again. Escaping the same text twice does show: "&" becomes "&amp;" and then "&amp;amp;".
  // Single quotes pass unchanged, so in an attribute the result belongs between double quotes.
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A file name beside the page as a relative link: every byte but letters,
// digits and "-._~" percent-encoded, so that a "?", "#", "%" or ":" in the
// name (from the name given to -o) still links to the file.
std::string link_to(std::string_view file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : file) {
    // char may be signed, and a byte of a non-ASCII letter would then be negative and index before
    // kHex. As unsigned, the two UTF-8 bytes of "é" come out as "%C3%A9".
    const auto u = static_cast<unsigned char>(c);
    // The ranges are spelled out because isalnum depends on the locale. A "/" is not among the
    // bytes kept, so the argument has to be a bare file name and not a path.
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += c;
      continue;
    }
    out += '%';
    out += kHex[u >> 4];
    out += kHex[u & 0xF];
  }
  return out;
}

// A share as a whole percentage.
std::string percent(const Tally& t) {
  // No cards means no share, and the division below would be by zero. The dash is an HTML entity,
  // so the result goes into the page as it is and must not pass through escape.
  if (t.cards == 0) return "&ndash;";
  // Rounded to the nearest whole, halves upward: 2 of 3 gives 67%, and 199 of 200 (99.5) already
  // shows as 100%.
  return fmt("%d%%", static_cast<int>(std::lround(100.0 * t.right / t.cards)));
}

// The words for a range, from its size: 10, 20, and every other value taken as the 10-99 range
// that the rest of the page marks with 100. The text holds HTML entities and must not be escaped
// again.
const char* range_name(int size) {
  if (size == 10) return "0&ndash;9";
  if (size == 20) return "0&ndash;19";
  return "10&ndash;99";
}

// A day as a reader writes it: "2 Nov 2026" (or "2 Nov" without the year).
std::string friendly_day(const std::string& iso_day, bool with_year) {
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The length check comes first because substr throws when it starts past the end of the string.
  // A day of another length is shown as it stands, escaped.
  if (iso_day.size() != 10) return escape(iso_day);
  // In "2026-11-02" the month is at positions 5 and 6 and the day at 8 and 9. atoi drops the
  // leading zero, so the day reads "2". Text that is not a number gives month 0, which the next
  // check catches before it can index the array.
  const int month = std::atoi(iso_day.substr(5, 2).c_str());
  const int day = std::atoi(iso_day.substr(8, 2).c_str());
  if (month < 1 || month > 12) return escape(iso_day);
  std::string out = std::to_string(day) + " " + months[month - 1];
  return with_year ? out + " " + iso_day.substr(0, 4) : out;
}

// A month as a reader writes it: "Nov 2026" (or "Nov").
std::string friendly_month(const std::string& iso_day, bool with_year) {
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // A day of the wrong length gives month 0, so both kinds of bad input leave by the same return.
  const int month = iso_day.size() == 10 ? std::atoi(iso_day.substr(5, 2).c_str()) : 0;
  if (month < 1 || month > 12) return escape(iso_day);
  return with_year ? std::string(months[month - 1]) + " " + iso_day.substr(0, 4) : months[month - 1];
}

// Both helpers treat every operation other than '+' as subtraction.
const char* op_name(char op) { return op == '+' ? "Addition" : "Subtraction"; }
// The sign for running text, with a true minus as an HTML entity. The fact grids and the drawn
// cards print the plain op character instead.
const char* op_sign(char op) { return op == '+' ? "+" : "&minus;"; }

// A duration in words: "45 s", "12 min", "2 h 05 min".
std::string duration(long long tenths) {
  // Each unit is rounded before it is compared with 60, so "60 s" and "60 min" cannot appear. 594
  // tenths give 59 s, but 595 round to 60 s and print as "1 min"; 3599 s round to 60 minutes and
  // print as "1 h 00 min".
  const long long s = (tenths + 5) / 10;
  if (s < 60) return fmt("%lld s", s);
  const long long min = (s + 30) / 60;
  if (min < 60) return fmt("%lld min", min);
  return fmt("%lld h %02lld min", min / 60, min % 60);
}

// The colour of a square from the share right: orange (all wrong) through
// sand to blue (all right), a scale colour-blind readers can tell apart.
std::string share_colour(const Tally& t) {
  struct Rgb {
    double r, g, b;
  };
  // The same three colours stand as #d95f02, #decda0 and #2166ac in the key that fact_grids
  // writes. A change here needs the same change there, or the key no longer explains the squares.
  constexpr Rgb wrong{217, 95, 2}, middle{222, 205, 160}, right{33, 102, 172};
  // Needs a tally with at least one card, because it divides by the count. fact_grid calls this
  // just for squares that have an entry in the map.
  const double share = static_cast<double>(t.right) / t.cards;
  const Rgb from = share < 0.5 ? wrong : middle, to = share < 0.5 ? middle : right;
  // Each half of the scale is stretched to run from 0 to 1. One right of four is a share of 0.25,
  // so k is 0.5, halfway from orange to sand: 219.5, 150 and 81, written "#dc9651". A share of
  // exactly 0.5 starts the second half at k = 0 and gives plain sand.
  const double k = share < 0.5 ? share * 2 : share * 2 - 1;
  return fmt("#%02x%02x%02x", static_cast<int>(std::lround(from.r + (to.r - from.r) * k)),
             static_cast<int>(std::lround(from.g + (to.g - from.g) * k)),
             static_cast<int>(std::lround(from.b + (to.b - from.b) * k)));
}

// How strongly a square is coloured: faint for one try, full from five.
double strength(const Tally& t) { return 0.3 + 0.7 * std::min(t.cards, 5) / 5.0; }

// The style sheet of both the child's page and the class page, written into each so that a page
// needs no second file. It is appended with += and not through fmt, since its many % signs would
// be read as conversions. The class names are shared with the markup in the functions below. Every
// digit column on a card is 4ch wide to match the sign and three digits that wrong_cards prints.
// The print rules put the fact grids on a new sheet and keep the background colours that carry
// meaning.
const char* kStyle = R"(
*{box-sizing:border-box}
body{margin:0;font:16px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,"DejaVu Sans",sans-serif;color:#1d2433;background:#f4f1ea}
main{max-width:58rem;margin:0 auto;padding:1rem}
h1{font-size:1.6rem;margin:.5rem 0 .2rem;color:#1c3a6e}
h2{font-size:1.2rem;margin:0 0 .5rem;color:#1c3a6e}
h3{font-size:1rem;margin:1rem 0 .3rem}
h2,h3{break-after:avoid;page-break-after:avoid}
p{margin:.3rem 0 .6rem}
a{color:#1c3a6e}
.lead{color:#4a5266}
section{background:#fff;border-radius:10px;padding:1rem;margin:1rem 0;box-shadow:0 1px 3px rgba(0,0,0,.12)}
section.next{border:2px solid #2166ac}
.next ol{margin:.3rem 0 .6rem;padding-left:1.6rem}
.next li{margin:.25rem 0}
.play{display:inline-block;background:#e4eef8;border-radius:4px;padding:0 .4rem;font-size:.9rem;white-space:nowrap}
.small{font-size:.85rem;color:#4a5266}
.tiles{display:grid;grid-template-columns:repeat(auto-fit,minmax(6.6rem,1fr));gap:.6rem;margin-bottom:.8rem}
.tile{background:#eef3fb;border-radius:8px;padding:.5rem .7rem}
.tile b{display:block;font-size:1.35rem;color:#1c3a6e}
.tile.day b{font-size:1.05rem;line-height:1.75rem}
.tile span{font-size:.85rem;color:#4a5266}
table{border-collapse:collapse;width:100%;font-size:.95rem}
th,td{padding:.3rem .5rem;border-bottom:1px solid #e1e4ea;text-align:right}
th:first-child,td:first-child,th:nth-child(2),td:nth-child(2){text-align:left}
table.class td:last-child,table.class th:last-child{text-align:left}
.scroll{overflow-x:auto}
svg{display:block;max-width:100%;height:auto}
svg text{font-family:inherit}
.grids{display:flex;flex-wrap:wrap;gap:1.2rem}
.grid{flex:1 1 18rem;break-inside:avoid;page-break-inside:avoid}
.grid.wide{flex-basis:100%}
.grid svg{width:100%;max-width:24rem}
.grid.wide svg{max-width:44rem}
svg.chart{width:100%}
.chartbox{break-inside:avoid;page-break-inside:avoid}
.key{display:flex;flex-wrap:wrap;gap:.8rem;font-size:.85rem;color:#4a5266;margin:.3rem 0 .6rem}
.key i{display:inline-block;width:.9rem;height:.9rem;border-radius:2px;vertical-align:-2px;margin-right:.25rem;border:1px solid #bbb}
.note{background:#fff4d6;border-left:4px solid #e0a800;padding:.4rem .7rem;border-radius:4px}
.cards{display:flex;flex-wrap:wrap;gap:.8rem}
.card{width:7.2rem;background:#00a;color:#fff;border-radius:4px;padding:.4rem .5rem;font:1.15rem/1.25 "DejaVu Sans Mono",Consolas,monospace;box-shadow:2px 2px 0 #000;break-inside:avoid}
.card .n{white-space:pre}
.card .c{display:inline-block;width:4ch;text-align:right}
.card .rule{border-top:2px solid #fff;margin:.1rem 0 .2rem;width:4ch}
.card .typed{color:#ffb15c;font-weight:bold}
.card .ans{color:#9fd2ff;font-size:.85em;margin-left:.6ch}
.card small{display:block;font:.7rem/1.2 system-ui,sans-serif;color:#d8dcff;margin-top:.25rem;white-space:normal}
footer{font-size:.8rem;color:#4a5266;text-align:center;margin:1rem 0 2rem}
@media (max-width:30rem){main{padding:.5rem}section{padding:.7rem}.card{width:6.4rem}table{font-size:.8rem}th,td{padding:.25rem .25rem}.tile b{font-size:1.15rem}}
@page{size:A4;margin:12mm}
@media print{body{background:#fff;font-size:10.5pt}main{max-width:none;padding:0}section{box-shadow:none;border:1px solid #ccc;margin:.5rem 0}
section.facts{break-before:page;page-break-before:always}
.card,.tile,i,svg,.play,.note{-webkit-print-color-adjust:exact;print-color-adjust:exact}}
)";

// The hatching of squares that can never be asked, for every grid of the page.
const char* kPatterns =
    "<svg width=\"0\" height=\"0\" style=\"position:absolute\" aria-hidden=\"true\"><defs>"
    "<pattern id=\"never\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
    "patternTransform=\"rotate(45)\"><rect width=\"6\" height=\"6\" fill=\"#e9e9e9\"/>"
    "<line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"6\" stroke=\"#b8b8b8\" stroke-width=\"2\"/></pattern></defs></svg>";

// A fact as the page writes it: "7 + 8 = 15".
std::string fact_text(char op, int upper, int lower) {
  // The result is HTML (the minus is an entity), so callers add it to the page without escape. For
  // subtraction it counts on the larger number being the upper one.
  return fmt("%d %s %d = %d", upper, op_sign(op), lower, op == '+' ? upper + lower : upper - lower);
}

// The game's settings that drill something: "Addition · 0–9 · lock 7".
std::string play_settings(char op, int range, int lock) {
  // The lock's bounds: 10-99 from 10, subtraction from 1.
  const bool lock_allowed = !(range == 100 && lock < 10) && !(op == '-' && lock < 1);
  std::string out = fmt("<span class=\"play\">Play: %s &middot; numbers %s", op_name(op), range_name(range));
  // A lock outside those bounds is left out, and the advice falls back to operation and range:
  // range 100 with lock 7 says just "numbers 10–99".
  if (lock_allowed) out += fmt(" &middot; lock %d", lock);
  return out + "</span>";
}

// The words for the step a mistake kind leaves out.
const char* step_words(Mistake m) {
  // Kinds without words give an empty string. practise_next capitalises the first letter of a
  // step's words, so a kind that can appear among the advice's steps needs a text here.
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

// What to practise next: the facts, the steps, what was learned lately.
std::string practise_next(const Figures& f) {
  // All the judging is done before this point and lies in f.advice; this function puts it into
  // words. The branches are separate, so a page may show facts, steps, both or neither, with what
  // was learned lately after them.
  const Advice& a = f.advice;
  std::string out = "<section class=\"next\"><h2>What to practise next</h2>";
  if (a.too_few_cards) {
    // Leaves before the other parts are looked at and closes the section itself, so the note on
    // what counts as learned or slow is not shown either.
    return out + fmt("<p>Too few cards yet to say: %d %s so far. After %d cards or more this page suggests the facts "
                     "to practise.</p></section>",
                     f.tally.cards, f.tally.cards == 1 ? "card" : "cards", kFewestCardsToSuggest);
  }
  // Shown when both lists are empty. One of them filled is enough to leave it out, since its own
  // paragraph follows.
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
    // Builds the reason piece by piece. A fact with 2 wrong and 1 slow in 5 tries reads "wrong 2
    // of the last 5 tries, slow 1 of the last 5"; the comma is added when there is something
    // before it. The step, if one is known, follows in brackets.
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
      // Two wordings exist for what the cards needed: a forgotten carry says "a carry", and any
      // other kind of step says "a borrow".
      const bool carry = s.mistake == Mistake::carry_forgotten;
      std::string words = step_words(s.mistake);
      // Turns the first letter into a capital by its distance from 'a', which holds for a
      // lower-case ASCII letter. step_words must therefore return a text that is not empty and
      // starts with one.
      words[0] = static_cast<char>(words[0] - 'a' + 'A');
      // The hint names the last digit of the suggested lock: lock 29 gives "a first number ending
      // in 9".
      out +=
          fmt("<li><b>%s</b> on %d of the last %d %s cards that needed %s. %s <span class=\"small\">(a first "
              "number ending in %d makes nearly every card need one)</span></li>",
              words.c_str(), s.missed, s.needed, s.op == '+' ? "addition" : "subtraction",
              carry ? "a carry" : "a borrow", play_settings(s.op, s.range, s.lock).c_str(), s.lock % 10);
    }
    out += "</ol>";
  }
  if (!a.learned_lately.empty()) {
    out += fmt("<p>Learned in the last week of play (since %s): ", friendly_day(a.week_from, f.spans_years).c_str());
    // At most 20 facts are listed and the rest are counted: 23 learned facts print 20 of them and
    // "and 3 more". The subtraction below is unsigned, so it stands behind the check that there
    // are more than 20.
    for (std::size_t i = 0; i < a.learned_lately.size() && i < 20; ++i) {
      const PracticeItem& item = a.learned_lately[i];
      out += (i > 0 ? ", " : "") + fact_text(item.op, item.upper, item.lower);
    }
    if (a.learned_lately.size() > 20) out += fmt(" and %zu more", a.learned_lately.size() - 20);
    out += ".</p>";
  }
  // The number of tries comes from kLearnedTries, but "more than twice" and the median are written
  // out in the text. If the rule for slow cards changes, this sentence has to be changed by hand.
  out +=
      fmt("<p class=\"small\">A fact counts as learned when its last %d tries were right and quick. Slow means "
          "more than twice this child's usual (median) time for that operation and range. For 10&ndash;99 "
          "each digit is judged on its own: 36 + 29 answered 55 has the ones (6 + 9) right and the carry "
          "forgotten.</p>",
          kLearnedTries);
  return out + "</section>";
}

// Line numbers as a reader writes them: "lines 3, 9 and 12".
std::string line_numbers(const ProblemLines& p) {
  // p.count is the number of bad lines of one kind, while first_lines may hold just the first few
  // of them.
  std::string out = p.count == 1 ? "line " : "lines ";
  for (std::size_t i = 0; i < p.first_lines.size(); ++i) {
    if (i > 0)
      out +=
          i + 1 == p.first_lines.size() && static_cast<std::size_t>(p.count) == p.first_lines.size() ? " and " : ", ";
    out += std::to_string(p.first_lines[i]);
  }
  // The comparison also guards the unsigned subtraction, which would wrap around if more lines
  // were kept than counted.
  if (static_cast<std::size_t>(p.count) > p.first_lines.size())
    out += fmt(" and %zu more", static_cast<std::size_t>(p.count) - p.first_lines.size());
  return out;
}

// The lines of the log that could not be read, by what is wrong with them.
std::string unreadable_note(const Figures& f) {
  // An empty string when every line could be read, so callers may append the result without asking
  // first.
  if (f.unreadable == 0) return {};
  // Picked by the same index as f.problems, so the order must follow the kinds of line problem,
  // and there must be a text for each index below kLineProblemCount. A new kind needs its text
  // added at the matching place.
  static const char* what[] = {"cut short (a column is missing)", "in a form this report does not know",
                               "with numbers that do not add up", "longer than any line the game writes",
                               "a header without all the game's columns"};
  std::string out = fmt("<div class=\"note\"><p>%d %s of practice.csv could not be read and %s left out:</p><ul>",
                        f.unreadable, f.unreadable == 1 ? "line" : "lines", f.unreadable == 1 ? "is" : "are");
  for (std::size_t k = 0; k < kLineProblemCount; ++k) {
    const ProblemLines& p = f.problems[k];
    // Kinds that did not occur get no line; the numbers in the list keep their own count beside
    // the total above.
    if (p.count == 0) continue;
    out += fmt("<li>%d %s: %s</li>", p.count, what[k], line_numbers(p).c_str());
  }
  return out + "</ul></div>";
}

// The summary: tiles, then one row per operation and range.
std::string summary(const Figures& f) {
  std::string out = "<section><h2>Summary</h2><div class=\"tiles\">";
  // Puts the value into the page unescaped, because percent and friendly_day hand over finished
  // HTML. The day flag picks a smaller type, so that a full date fits the tile.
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
      "<th>Median time</th></tr>";
  // One row for each operation and range size, the two halves of the key. The figures are kept
  // apart this way because a time or share over mixed ranges would change with what was played and
  // not with the child's skill.
  for (const auto& [key, k] : f.kinds)
    out += fmt("<tr><td>%s</td><td>%s</td><td>%d</td><td>%s</td><td>%.1f s</td></tr>", op_name(key.first),
               range_name(key.second), k.tally.cards, percent(k.tally).c_str(), k.median_seconds);
  out += "</table></div>";
  // Explains why the times may cover fewer cards than the count above. kIdleTenths is in tenths of
  // a second and 600 tenths are a minute, so a limit of 3000 would print as 5 minutes; a part of a
  // minute is cut off.
  if (f.idle_cards > 0)
    out +=
        fmt("<p class=\"small\">%d %s left open longer than %d minutes %s as idle: %s time is left out of the "
            "time figures.</p>",
            f.idle_cards, f.idle_cards == 1 ? "card" : "cards", kIdleTenths / 600,
            f.idle_cards == 1 ? "counts" : "count", f.idle_cards == 1 ? "its" : "their");
  return out + unreadable_note(f) + "</section>";
}

// Whether a square of a grid can ever be asked. `grid` is 10 or 20 for the
// facts, 100 for the ones digits and 1000 for the tens digits of 10-99.
bool askable(char op, int grid, int upper, int lower) {
  // Any two ones digits can meet in 10-99, even with the smaller on top in a subtraction, since
  // the tens make the whole number larger.
  if (grid == 100) return true;
  // A number from 10 up has no tens digit 0, so the upper digit starts at 1. In row 3 of
  // subtraction, columns 0 to 3 are open and 4 to 9 are hatched; in addition only column 0 is
  // hatched.
  if (grid == 1000) return upper > 0 && (op == '+' ? lower > 0 : lower <= upper);
  if (op == '-' && lower > upper) return false;             // the larger number always stands on top
  if (op == '-' && grid == 20 && upper == 0) return false;  // the lock starts at 1 for subtraction
  return true;
}

// A count for a square: "3/4", or "76%" over the tries when they are many.
std::string square_counts(const Tally& t, int x, int y, int cell, bool dark) {
  const char* ink = dark ? "#fff" : "#1d2433";
  // Below 100 tries the counts are at most five characters, such as "99/99", and fit on one line,
  // in slightly smaller type from 10 tries on. The y of an SVG text is its baseline, so the 3
  // added to the middle of the square centres the digits by eye height.
  if (t.cards < 100)
    return fmt("<text x=\"%d\" y=\"%d\" font-size=\"%d\" text-anchor=\"middle\" fill=\"%s\">%d/%d</text>", x + cell / 2,
               y + cell / 2 + 3, t.cards < 10 ? 9 : 8, ink, t.right, t.cards);
  // From 10000 tries on, the count is shortened to whole thousands and cut, not rounded: 12900
  // prints as "12k". The percentage stands above it, and the small numbers added to y set the two
  // lines apart.
  const std::string tries = t.cards < 10000 ? std::to_string(t.cards) : fmt("%dk", t.cards / 1000);
  return fmt(
      "<text x=\"%d\" y=\"%d\" font-size=\"8\" text-anchor=\"middle\" fill=\"%s\">%d%%</text>"
      "<text x=\"%d\" y=\"%d\" font-size=\"6.5\" text-anchor=\"middle\" fill=\"%s\">of %s</text>",
      x + cell / 2, y + cell / 2 - 1, ink, static_cast<int>(std::lround(100.0 * t.right / t.cards)), x + cell / 2,
      y + cell / 2 + 8, ink, tries.c_str());
}

// One fact grid: upper numbers down the side, lower numbers across the top.
std::string fact_grid(const std::map<std::tuple<char, int, int, int>, Tally>& facts, char op, int size, int grid) {
  // The tens grid has rows 1 to 9, since the upper number has a tens digit of at least 1; the
  // other small grids have rows 0 to 9. Columns start at 0 in every grid.
  int row_lo = grid == 1000 ? 1 : 0, row_hi = size == 20 ? 19 : 9, col_hi = size == 20 ? 19 : 9;
  if (size == 20) {
    // The 0-19 range puts 10-19 on top; other rows only show up with a lock.
    row_lo = 10;
    // The first row moves up to the smallest upper number found for this operation: one card with
    // 7 on top gives rows 7 to 19. Without this, tallies for the lower rows would be in the map
    // but not on the page.
    for (const auto& [key, t] : facts)
      if (std::get<0>(key) == op && std::get<1>(key) == size) row_lo = std::min(row_lo, std::get<2>(key));
  }
  // A square is 26 units, with room on the left for the row numbers and on top for the column
  // numbers. A grid of 10 by 10 is 30 + 260 + 2 = 292 wide and 26 + 260 + 2 = 288 high. The style
  // sheet scales the drawing through the viewBox, so these are proportions more than pixels.
  const int cell = 26, left = 30, top = 26;
  const int cols = col_hi + 1, rows = row_hi - row_lo + 1;
  const int width = left + cols * cell + 2, height = top + rows * cell + 2;
  const char* what = grid == 100 ? "ones digits" : grid == 1000 ? "tens digits" : "facts";
  std::string out = fmt("<svg viewBox=\"0 0 %d %d\" width=\"%d\" role=\"img\" aria-label=\"%s %s\">", width, height,
                        width, op_name(op), what);
  out += fmt("<text x=\"%d\" y=\"%d\" font-size=\"13\" text-anchor=\"middle\">%c</text>", left / 2, top - 8, op);
  for (int c = 0; c < cols; ++c)
    out += fmt("<text x=\"%d\" y=\"%d\" font-size=\"11\" text-anchor=\"middle\" fill=\"#4a5266\">%d</text>",
               left + c * cell + cell / 2, top - 8, c);
  for (int r = 0; r < rows; ++r) {
    const int upper = row_lo + r;
    out += fmt("<text x=\"%d\" y=\"%d\" font-size=\"11\" text-anchor=\"end\" fill=\"#4a5266\">%d</text>", left - 6,
               top + r * cell + cell / 2 + 4, upper);
    for (int c = 0; c < cols; ++c) {
      const int x = left + c * cell, y = top + r * cell;
      // The key has the same form for both 10-99 grids, with size 100 in each. That is why the
      // ones and the tens digits come in separate maps, and why `grid` is needed beside `size` to
      // tell which of them is being drawn.
      const auto it = facts.find({op, size, upper, c});
      if (it == facts.end()) {
        // A square without tries is either open (white, dashed) or impossible (hatched). askable
        // is consulted only here, so a square that has a tally is always coloured, whatever
        // askable would say. The hatching refers to the pattern "never" in kPatterns, which has to
        // be on the same page.
        if (askable(op, grid, upper, c))
          out +=
              fmt("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#fff\" stroke=\"#c9ccd3\" "
                  "stroke-dasharray=\"2 2\"/>",
                  x + 1, y + 1, cell - 2, cell - 2);
        else
          out += fmt("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"url(#never)\"/>", x + 1, y + 1,
                     cell - 2, cell - 2);
        continue;
      }
      const Tally& t = it->second;
      std::string name;
      if (grid == 100)
        name = fmt("ones digits %d %c %d", upper, op, c);
      else if (grid == 1000)
        name = fmt("tens digits %d %c %d", upper, op, c);
      else
        name = fmt("%d %c %d = %d", upper, op, c, op == '+' ? upper + c : upper - c);
      const double share = static_cast<double>(t.right) / t.cards;
      // One try gives 0.3 + 0.14 = 0.44, two give 0.58 and five or more give 1. The key's faint
      // sample uses the .44 of a single try.
      const double s = strength(t);
      // White ink needs a strong colour from near either end of the scale. Strength passes 0.6
      // from three tries on (0.72). So 4 of 5 right gets white ink, while 3 of 4 is exactly 0.75,
      // does not pass the limit and keeps dark ink, as do the sandy squares in the middle.
      const bool dark = s > 0.6 && (share < 0.2 || share > 0.75);
      // Browsers show the title of an SVG group as a tooltip, which gives the full counts even
      // where the square itself has just a percentage.
      out +=
          fmt("<g><title>%s: %d of %d right</title><rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" rx=\"3\" "
              "fill=\"%s\" fill-opacity=\"%.2f\"/>%s</g>",
              name.c_str(), t.right, t.cards, x + 1, y + 1, cell - 2, cell - 2, share_colour(t).c_str(), s,
              square_counts(t, x, y, cell, dark).c_str());
    }
  }
  return out + "</svg>";
}

// The fact grids of every operation and range played.
std::string fact_grids(const Figures& f) {
  std::string out =
      "<section class=\"facts\"><h2>Which facts go wrong</h2><p>Each square is one problem: the upper number down "
      "the side, the lower number across the top. The counts in a square are the tries answered right and the "
      "tries in all; the fainter the colour, the fewer the tries behind it.</p>"
      "<div class=\"key\"><span><i style=\"background:#2166ac\"></i>always right</span>"
      "<span><i style=\"background:#decda0\"></i>about half right</span>"
      "<span><i style=\"background:#d95f02\"></i>mostly wrong</span>"
      "<span><i style=\"background:#2166ac;opacity:.44\"></i>faint: one or two tries</span>"
      "<span><i style=\"background:#fff;border-style:dashed\"></i>not asked yet</span>"
      "<span><i style=\"background:repeating-linear-gradient(45deg,#e9e9e9 0 3px,#b8b8b8 3px 5px)\"></i>"
      "never asked in this range</span></div><div class=\"grids\">";
  // Each 10-99 operation gets two grids and a sentence on carrying or borrowing; the smaller
  // ranges get one grid of whole facts. A grid of hundred by hundred problems would be too large
  // and mostly empty.
  for (const auto& [key, k] : f.kinds) {
    const auto [op, size] = key;
    if (size == 100) {
      const char* step = op == '+' ? "carry" : "borrow";
      // The map is const, so it has no operator[], and at() would throw for an operation without
      // an entry; count is asked first. The conditional yields a temporary copy, which the
      // reference keeps alive to the end of the block. An empty Tally then prints as a dash
      // through percent.
      const Tally& with = f.regrouped.count(op) ? f.regrouped.at(op) : Tally{};
      const Tally& without = f.plain.count(op) ? f.plain.at(op) : Tally{};
      out +=
          fmt("<div class=\"grid\"><h3>%s 10&ndash;99, the ones digits</h3><p class=\"small\">Judged by the ones "
              "digit typed.</p>",
              op_name(op));
      // 100 and 1000 are not ranges here but the codes by which fact_grid and askable tell ones
      // digits from tens digits; `size` stays 100 because it is part of the map key.
      out += fact_grid(f.facts, op, size, 100) + "</div>";
      out +=
          fmt("<div class=\"grid\"><h3>%s 10&ndash;99, the tens digits</h3><p class=\"small\">Judged by the tens "
              "typed; a forgotten %s counts below, not here.</p>",
              op_name(op), step);
      out += fact_grid(f.tens_facts, op, size, 1000) + "</div>";
      const StepFigures s = f.steps.count(op) ? f.steps.at(op) : StepFigures{};
      out +=
          fmt("<p class=\"grid wide\">With a %s: <b>%s</b> right (%d cards). Without a %s: <b>%s</b> right (%d "
              "cards). The %s was made on %d of %d cards that needed one and forgotten on %d.</p>",
              step, percent(with).c_str(), with.cards, step, percent(without).c_str(), without.cards, step, s.made,
              s.needed, s.forgotten);
    } else {
      // The 0-19 grid has twenty columns, so it takes a full row of the layout while the
      // ten-column grids may stand side by side.
      out += size == 20 ? "<div class=\"grid wide\">" : "<div class=\"grid\">";
      out += fmt("<h3>%s %s</h3>", op_name(op), range_name(size));
      out += fact_grid(f.facts, op, size, size) + "</div>";
    }
  }
  return out + "</div></section>";
}

// The colour, dashes and mark of one operation and range in the charts.
struct LineStyle {
  const char* colour;
  const char* dashes;
};
// The one place that gives an operation and range its look. Both charts and the key above them ask
// here, so they agree. Size 10 has an empty dash list, which SVG draws as a solid line; sizes
// other than 10 and 20 get the look of 10-99.
LineStyle line_style(char op, int size) {
  // Okabe and Ito's colours, told apart by colour-blind readers; dashes tell the range in print.
  const char* dashes = size == 10 ? "" : size == 20 ? "7 4" : "2 3";
  if (op == '+') return {size == 10 ? "#0072b2" : size == 20 ? "#56b4e9" : "#009e73", dashes};
  return {size == 10 ? "#d55e00" : size == 20 ? "#e69f00" : "#cc79a7", dashes};
}

// A mark at a point: a circle for addition, a square for subtraction.
std::string chart_mark(char op, double x, double y, double r, const char* colour, const std::string& label) {
  if (op == '+')
    return fmt("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"%s\"><title>%s</title></circle>", x, y, r, colour,
               label.c_str());
  // SVG places a rectangle by its corner and a circle by its centre, so the square is moved back
  // by r to sit on the point. With r = 3.5 it is 7 units wide, as wide as the circle.
  return fmt("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"%s\"><title>%s</title></rect>", x - r,
             y - r, 2 * r, 2 * r, colour, label.c_str());
}

// The label of a period on the time axis.
std::string period_label(const Figures& f, const std::string& day) {
  return f.period == Period::month ? friendly_month(day, f.spans_years) : friendly_day(day, f.spans_years);
}

// A chart of one figure over time, one line per operation and range.
std::string line_chart(const Figures& f, const char* title, bool share) {
  const int width = 640, height = 210, left = 44, right = 34, top = 14, bottom = 36;
  int last_period = 0;
  // The share chart has a fixed scale up to 100, so that pages can be compared. The seconds chart
  // starts from 1 and grows to the largest median, which also keeps y_of from dividing by zero.
  double top_value = 100;
  if (!share) top_value = 1;
  for (const auto& [key, points] : f.lines)
    for (const DayFigures& d : points) {
      last_period = std::max(last_period, d.period);
      if (!share) top_value = std::max(top_value, d.median_seconds);
    }
  // Rounded up to a multiple of 4, because the four steps between grid lines are labelled without
  // decimals: a largest median of 9.3 s gives a top of 12 and labels 0, 3, 6, 9 and 12.
  if (!share) top_value = std::ceil(top_value / 4) * 4;
  // Periods are spread evenly from 44 to 606. With a single period there is nothing to divide by,
  // and its points stand in the middle, at 325.
  auto x_of = [&](int period) {
    return last_period == 0 ? (left + width - right) / 2.0
                            : left + (width - left - right) * period / static_cast<double>(last_period);
  };
  // SVG counts y downward, hence 1 minus the share of the height: the top value lies at 14 and
  // zero at 174.
  auto y_of = [&](double v) { return top + (height - top - bottom) * (1 - v / top_value); };
  std::string out =
      fmt("<div class=\"chartbox\"><h3>%s</h3><svg class=\"chart\" viewBox=\"0 0 %d %d\" role=\"img\" "
          "aria-label=\"%s\">",
          title, width, height, title);
  for (int g = 0; g <= 4; ++g) {
    const double v = top_value * g / 4;
    out += fmt("<line x1=\"%d\" x2=\"%d\" y1=\"%.1f\" y2=\"%.1f\" stroke=\"#e1e4ea\"/>", left, width - right, y_of(v),
               y_of(v));
    out += fmt("<text x=\"%d\" y=\"%.1f\" font-size=\"11\" text-anchor=\"end\" fill=\"#4a5266\">%s</text>", left - 6,
               y_of(v) + 4, share ? fmt("%.0f%%", v).c_str() : fmt("%.0f s", v).c_str());
  }
  // Time labels: about six, the first and the last always.
  std::map<int, std::string> starts;
  // Several lines may have points in the same period. The map keeps the first day given for each
  // and sorts by period, so each period is offered one label, from left to right.
  for (const auto& [key, points] : f.lines)
    for (const DayFigures& d : points) starts.emplace(d.period, d.day);
  // A sixth of the span, rounded up, and at least 1: a last period of 13 gives 18 / 6 = 3.
  // Starting `labelled` one step below zero lets period 0 pass the distance test.
  const int step = std::max(1, (last_period + 5) / 6);
  int labelled = -step;
  for (const auto& [period, day] : starts) {
    const bool last = period == last_period;
    if (period - labelled < step && !last) continue;
    // The last period may come sooner than a full step after the label before it, but not so close
    // that the two would overlap. With a step of 3 the limit is 2: after a label at 12, a last
    // period of 14 gets one and 13 does not.
    if (last && period != 0 && period - labelled < step / 2 + 1 && labelled >= 0) continue;
    out += fmt("<text x=\"%.1f\" y=\"%d\" font-size=\"11\" text-anchor=\"middle\" fill=\"#4a5266\">%s</text>",
               x_of(period), height - bottom + 18, period_label(f, day).c_str());
    labelled = period;
  }
  std::size_t most_points = 0;
  for (const auto& [key, points] : f.lines) most_points = std::max(most_points, points.size());
  // With more than 60 points on a line the larger marks would run into each other and hide it, so
  // they shrink.
  const double r = most_points > 60 ? 1.6 : 3.5;
  for (const auto& [key, points] : f.lines) {
    const LineStyle style = line_style(key.first, key.second);
    std::string path;
    for (const DayFigures& d : points) {
      if (!share && d.median_seconds == 0 && d.tally.cards > 0) continue;
      const double v = share ? 100.0 * d.tally.right / d.tally.cards : d.median_seconds;
      path += fmt("%.1f,%.1f ", x_of(d.period), y_of(v));
    }
    // A line needs two points. A range played in just one period shows as a single mark, drawn by
    // the loop below.
    if (points.size() > 1)
      out +=
          fmt("<polyline points=\"%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"2.2\" stroke-dasharray=\"%s\" "
              "stroke-linejoin=\"round\"/>",
              path.c_str(), style.colour, style.dashes);
    // The marks come after the line because SVG paints in document order, so they lie on top of
    // it. Each has a title with the exact figures, which the axis gives only roughly.
    for (const DayFigures& d : points) {
      const double v = share ? 100.0 * d.tally.right / d.tally.cards : d.median_seconds;
      const std::string label = share ? fmt("%s: %d of %d right", d.day.c_str(), d.tally.right, d.tally.cards)
                                      : fmt("%s: median %.1f s a card", d.day.c_str(), d.median_seconds);
      out += chart_mark(key.first, x_of(d.period), y_of(v), r, style.colour, label);
    }
  }
  return out + "</svg></div>";
}

// The two charts over time under one shared key. The length of a period is already chosen in
// f.period; here it sets the heading and, through period_label, the words on the time axis. The
// number of days played is counted from f.days and stays in days even when the charts go by week
// or month.
std::string progress(const Figures& f) {
  const char* unit = f.period == Period::day ? "day" : f.period == Period::week ? "week" : "month";
  std::string out = fmt("<section><h2>Progress, %s by %s</h2>", unit, unit);
  out +=
      fmt("<p>%zu %s played. One line for each operation and range, so that moving on to larger numbers does "
          "not look like getting worse. A rising line on top means more right answers; a falling line below "
          "means faster answers.</p><div class=\"key\">",
          f.days.size(), f.days.size() == 1 ? "day" : "days");
  for (const auto& [key, points] : f.lines) {
    const LineStyle style = line_style(key.first, key.second);
    // A small drawing of line and mark for each entry, made with the same calls as the charts. The
    // mark gets an empty label, as there is no single figure to show on hovering.
    out +=
        fmt("<span><svg width=\"34\" height=\"12\" style=\"display:inline;vertical-align:-1px\"><line x1=\"1\" "
            "y1=\"6\" x2=\"33\" y2=\"6\" stroke=\"%s\" stroke-width=\"2.5\" stroke-dasharray=\"%s\"/>%s</svg> %s "
            "%s</span>",
            style.colour, style.dashes, chart_mark(key.first, 17, 6, 3.5, style.colour, "").c_str(), op_name(key.first),
            range_name(key.second));
  }
  out += "</div>";
  out += line_chart(f, "Share of cards right", true);
  out += line_chart(f, "Median seconds per card", false);
  return out + "</section>";
}
// The mistake kinds as bars.
std::string mistakes(const Figures& f) {
  // Picked by the same index as f.mistakes and practice::kMistakeNames, so all three must keep one
  // order, and a new kind needs its text here. Index 0 stands for no mistake and is not drawn, so
  // its text is empty.
  static const char* explain[] = {"",
                                  "the carry into the tens was left out",
                                  "the borrow from the tens was left out",
                                  "the smaller ones digit was taken from the larger",
                                  "the right digits in the wrong order",
                                  "one more or one less than the answer",
                                  "any other wrong answer"};
  // Starts at 1 so that the bar widths below do not divide by zero when there are no mistakes at
  // all.
  int most = 1;
  for (std::size_t k = 1; k < f.mistakes.size(); ++k) most = std::max(most, f.mistakes[k]);
  // Of the 640 units, 200 hold the names and 60 are kept free for the count behind the longest
  // bar, which leaves 380 for the bars.
  const int width = 640, label = 200, row = 30, bar_room = width - label - 60;
  const int rows = static_cast<int>(f.mistakes.size()) - 1;
  std::string out =
      "<section><h2>Kinds of mistakes</h2><p>Every wrong answer is put under the first kind that "
      "fits.</p>";
  out += fmt("<svg class=\"chart\" viewBox=\"0 0 %d %d\" role=\"img\" aria-label=\"mistake kinds\">", width,
             rows * row + 4);
  for (int k = 1; k <= rows; ++k) {
    const int count = f.mistakes[static_cast<std::size_t>(k)];
    const int y = (k - 1) * row;
    const std::string name(practice::kMistakeNames[static_cast<std::size_t>(k)]);
    out +=
        fmt("<text x=\"%d\" y=\"%d\" font-size=\"14\" text-anchor=\"end\">%s</text>", label - 10, y + 20, name.c_str());
    // Bars are in proportion to the most frequent kind: 2 against 8 gives 380 * 2 / 8 = 95. A
    // count above zero gets at least 3 units, since 1 against 200 would come out as 1 and hardly
    // be seen; zero gets no bar.
    const int w = count == 0 ? 0 : std::max(3, bar_room * count / most);
    out +=
        fmt("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" rx=\"3\" fill=\"#e8833a\"><title>%s: %s</title>"
            "</rect>",
            label, y + 5, w, row - 10, name.c_str(), explain[k]);
    out += fmt("<text x=\"%d\" y=\"%d\" font-size=\"14\" font-weight=\"bold\">%d</text>", label + w + 8, y + 20, count);
  }
  return out + "</svg></section>";
}

// The last wrong cards, drawn like the game's cards.
std::string wrong_cards(const Figures& f) {
  std::string out = "<section><h2>The last wrong answers</h2>";
  if (f.last_wrong.empty()) return out + "<p>No wrong answers yet. Well done!</p></section>";
  out +=
      fmt("<p>The %zu most recent, newest first: the child's answer in orange, the right one beside it with a tick.</p>"
          "<div class=\"cards\">",
          f.last_wrong.size());
  // The list holds pointers, so the cards they point to must still exist while the page is being
  // made.
  for (const Card* c : f.last_wrong) {
    const std::string name(practice::mistake_name(c->mistake));
    // The sign and the lower number padded to three places make four characters, as wide as the
    // 4ch column in the style sheet. The digits therefore stand under each other as in a written
    // sum, with the rule just as wide.
    out +=
        fmt("<div class=\"card\"><div class=\"n\"><span class=\"c\">%d</span></div><div class=\"n\">"
            "<span class=\"c\">%c%3d</span></div><div class=\"rule\"></div><div class=\"n\"><span class=\"c "
            "typed\">%d</span><span class=\"ans\">&#x2713;%d</span></div><small>%s</small></div>",
            c->upper, c->op, c->lower, c->typed, c->answer, name.c_str());
  }
  return out + "</div></section>";
}

}  // namespace

// Puts a child's whole page together from figures already worked out. The name is escaped once
// here and used in the title and the heading; without a name, the dash and the colon that would
// join it are left out as well.
std::string report_html(const Figures& f, std::string_view child_name) {
  const std::string name = escape(child_name);
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\"><title>";
  out += name.empty() ? "" : name + " &mdash; ";
  out += "SHIRE WISE practice report</title><style>";
  out += kStyle;
  out += "</style></head><body>";
  out += kPatterns;
  out += "<main><h1>SHIRE WISE practice report";
  if (!name.empty()) out += ": " + name;
  out += "</h1>";
  // Without cards there are no days, shares or medians to show, so the sections are skipped. The
  // note on unreadable lines still appears, since a log whose every line was bad would otherwise
  // look like one never played.
  if (f.tally.cards == 0) {
    out += "<p class=\"lead\">No cards have been played yet.</p>";
    if (f.unreadable > 0) out += "<section>" + unreadable_note(f) + "</section>";
  } else {
    out += fmt("<p class=\"lead\">Every card played from %s to %s, made from practice.csv on this computer.</p>",
               friendly_day(f.first_day, true).c_str(), friendly_day(f.last_day, true).c_str());
    out += practise_next(f) + summary(f) + fact_grids(f) + progress(f) + mistakes(f) + wrong_cards(f);
  }
  out +=
      "<footer>Made by SHIRE WISE from its practice log. Nothing here has left this computer.</footer>"
      "</main></body></html>\n";
  return out;
}

// Goes from the text of a log to the finished page in one call. The figures carry pointers to
// cards, so the log is held in a local that lasts until report_html has returned.
std::string page_from_log_text(std::string_view log_text, std::string_view child_name) {
  const PracticeLog log = read_practice_log(log_text);
  return report_html(work_out(log), child_name);
}

// The advice of practise_next cut down to one table cell: up to four facts parted by commas, then
// up to two steps with their operation and range, each after a semicolon if something stands
// before it. The result is HTML with entities, so class_html adds it without escape.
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
           (a.steps[i].op == '+' ? "addition " : "subtraction ") + range_name(a.steps[i].range) + ")";
  return out.empty() ? "nothing stands out" : out;
}

// The class page: one table row for each child, in the order given, with the same style sheet as
// the children's pages. It draws no fact grids and so leaves out the hatching patterns.
std::string class_html(const std::vector<ClassRow>& rows) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\"><title>SHIRE WISE class report"
      "</title><style>";
  out += kStyle;
  out += "</style></head><body><main><h1>SHIRE WISE class report</h1>";
  out +=
      fmt("<p class=\"lead\">%zu %s, each from the practice log in %s own folder. A child's name opens that "
          "child's page.</p>",
          rows.size(), rows.size() == 1 ? "child" : "children", rows.size() == 1 ? "its" : "their");
  out +=
      "<section><div class=\"scroll\"><table class=\"class\"><tr><th>Child</th><th>Last day</th><th>Games</th>"
      "<th>Cards</th><th>Right</th><th>Time</th><th>What to practise next</th></tr>";
  for (const ClassRow& row : rows) {
    const Figures& f = row.figures;
    // The file name is percent-encoded for the link and the child's name is escaped for the text;
    // the two are not interchangeable. The link is relative, so the child's page must lie beside
    // the class page. A child without a page is listed by name alone.
    const std::string name =
        row.page.empty() ? escape(row.name) : "<a href=\"" + link_to(row.page) + "\">" + escape(row.name) + "</a>";
    // A child whose log could not be used keeps a row with the reason in place of figures. The
    // reason spans six columns, which with the name makes the seven of the header; a new column
    // means changing this number too.
    if (!row.problem.empty()) {
      out += fmt("<tr><td>%s</td><td colspan=\"6\" style=\"text-align:left\">%s</td></tr>", name.c_str(),
                 escape(row.problem).c_str());
      continue;
    }
    // A child who has not played yet comes through here as well: the last day and the share show a
    // dash, and the time reads "0 s".
    out += fmt("<tr><td>%s</td><td>%s</td><td>%d</td><td>%d</td><td>%s</td><td>%s</td><td>%s</td></tr>", name.c_str(),
               f.last_day.empty() ? "&ndash;" : friendly_day(f.last_day, true).c_str(), f.games, f.tally.cards,
               percent(f.tally).c_str(), duration(f.total_tenths).c_str(), practice_in_brief(f).c_str());
  }
  out += "</table></div></section>";
  out +=
      "<footer>Made by SHIRE WISE from the children's practice logs. Nothing here has left this computer."
      "</footer></main></body></html>\n";
  return out;
}

}  // namespace report
