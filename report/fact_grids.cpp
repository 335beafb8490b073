// SPDX-License-Identifier: GPL-3.0-or-later
// The fact grids.
#include "report/fact_grids.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "report/text.h"

namespace report {
namespace {

using practice::Figures;
using practice::StepFigures;
using practice::Tally;

// The colour of a square from the share right: orange (all wrong) through
// sand to blue (all right), a scale colour-blind readers can tell apart.
std::string share_colour(const Tally& t) {
  struct Rgb {
    double r, g, b;
  };
  // These three colours are repeated as hex in the key that fact_grids writes (#d95f02, #decda0,
  // #2166ac), so change both together or the key no longer matches the squares.
  constexpr Rgb wrong{217, 95, 2}, middle{222, 205, 160}, right{33, 102, 172};
  // A tally with no cards would divide by zero here, so fact_grid calls this only for squares
  // found in the map. The cast keeps the division from being cut to a whole number.
  const double share = static_cast<double>(t.right) / t.cards;
  // Two straight blends meet at one half: below it from wrong to middle, from it on from middle to
  // right, with k running 0 to 1 within each. For 3 of 4 the share is 0.75, so k is 0.5 and the
  // colour is #809aa6, halfway between sand and blue.
  const Rgb from = share < 0.5 ? wrong : middle, to = share < 0.5 ? middle : right;
  const double k = share < 0.5 ? share * 2 : share * 2 - 1;
  return fmt("#%02x%02x%02x", static_cast<int>(std::lround(from.r + (to.r - from.r) * k)),
             static_cast<int>(std::lround(from.g + (to.g - from.g) * k)),
             static_cast<int>(std::lround(from.b + (to.b - from.b) * k)));
}

// How strongly a square is coloured: faint for one try, full from five.
double strength(const Tally& t) { return 0.3 + 0.7 * std::min(t.cards, 5) / 5.0; }

// Whether a square of a grid can ever be asked. `grid` is 10 or 20 for the
// facts, 100 for the ones digits and 1000 for the tens digits of 10-99.
bool askable(Operation op, int grid, int upper, int lower) {
  // For the ones digits every pair can come up, in a subtraction too: 52 - 17 has 2 above 7, which
  // the borrow makes possible.
  if (grid == 100) return true;
  // The tens digits: 1-9 on both numbers, in a subtraction the lower no larger.
  if (grid == 1000) return upper > 0 && (op == Operation::subtract ? lower <= upper : lower > 0);
  if (op == Operation::subtract && lower > upper) return false;             // the larger number always stands on top
  if (op == Operation::subtract && grid == 20 && upper == 0) return false;  // the lock starts at 1 for subtraction
  return true;
}

// A count for a square: "3/4", or "76%" over the tries when they are many.
std::string square_counts(const Tally& t, int x, int y, int cell, bool dark) {
  const char* ink = dark ? "#fff" : "#1d2433";
  // Below 100 tries the fraction fits on one line, in smaller type once the tries have two digits.
  // From 100 on, the share and the tries take a line each.
  if (t.cards < 100)
    return fmt("<text x=\"%d\" y=\"%d\" font-size=\"%d\" text-anchor=\"middle\" fill=\"%s\">%d/%d</text>", x + cell / 2,
               y + cell / 2 + 3, t.cards < 10 ? 9 : 8, ink, t.right, t.cards);
  // Thousands are cut, not rounded, to keep the text narrow: 12999 tries show as "12k".
  const std::string tries = t.cards < 10000 ? std::to_string(t.cards) : fmt("%dk", t.cards / 1000);
  return fmt(
      "<text x=\"%d\" y=\"%d\" font-size=\"8\" text-anchor=\"middle\" fill=\"%s\">%d%%</text>"
      "<text x=\"%d\" y=\"%d\" font-size=\"6.5\" text-anchor=\"middle\" fill=\"%s\">of %s</text>",
      x + cell / 2, y + cell / 2 - 1, ink, static_cast<int>(std::lround(100.0 * t.right / t.cards)), x + cell / 2,
      y + cell / 2 + 8, ink, tries.c_str());
}

// One fact grid: upper numbers down the side, lower numbers across the top.
std::string fact_grid(const std::map<std::tuple<Operation, int, int, int>, Tally>& facts, Operation op, int size,
                      int grid) {
  // The tens digits begin at row 1 because a number of 10-99 has no tens digit 0, while column 0
  // is still drawn so that columns match the other grids.
  int row_lo = grid == 1000 ? 1 : 0, row_hi = size == 20 ? 19 : 9, col_hi = size == 20 ? 19 : 9;
  if (size == 20) {
    // The 0-19 range puts 10-19 on top; other rows only show up with a lock.
    row_lo = 10;
    // One played fact with a smaller upper number is enough to extend the grid up to its row: a
    // fact with 7 on top makes the rows 7 to 19. Only facts of this operation and range count, as
    // the map holds them all.
    for (const auto& [key, t] : facts)
      if (std::get<0>(key) == op && std::get<1>(key) == size) row_lo = std::min(row_lo, std::get<2>(key));
  }
  // Pixels: the side of a square, then the margins that hold the row and column numbers. A grid of
  // 20 columns and 10 rows comes out 30 + 520 + 2 = 552 wide and 26 + 260 + 2 = 288 high.
  const int cell = 26, left = 30, top = 26;
  const int cols = col_hi + 1, rows = row_hi - row_lo + 1;
  const int width = left + cols * cell + 2, height = top + rows * cell + 2;
  const char* what = grid == 100 ? "ones digits" : grid == 1000 ? "tens digits" : "facts";
  std::string out = fmt("<svg viewBox=\"0 0 %d %d\" width=\"%d\" role=\"img\" aria-label=\"%s %s\">", width, height,
                        width, name_of(op), what);
  out +=
      fmt("<text x=\"%d\" y=\"%d\" font-size=\"13\" text-anchor=\"middle\">%c</text>", left / 2, top - 8, sign_of(op));
  for (int c = 0; c < cols; ++c)
    out += fmt("<text x=\"%d\" y=\"%d\" font-size=\"11\" text-anchor=\"middle\" fill=\"#4a5266\">%d</text>",
               left + c * cell + cell / 2, top - 8, c);
  for (int r = 0; r < rows; ++r) {
    const int upper = row_lo + r;
    out += fmt("<text x=\"%d\" y=\"%d\" font-size=\"11\" text-anchor=\"end\" fill=\"#4a5266\">%d</text>", left - 6,
               top + r * cell + cell / 2 + 4, upper);
    for (int c = 0; c < cols; ++c) {
      const int x = left + c * cell, y = top + r * cell;
      // The key is operation, range, upper, lower. The ones and tens grids use the same range of
      // 100 and would share keys, so the caller must pass the map that belongs to `grid`.
      const auto it = facts.find({op, size, upper, c});
      if (it == facts.end()) {
        // A square with no tally is either still to come (dashed) or impossible (hatched). The
        // hatching refers to the pattern by its id, so the page must also hold
        // never_asked_pattern.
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
      // The digit grids name no result, since a tens column such as 4 + 3 makes 7 or 8 depending
      // on the carry.
      std::string name;
      if (grid == 100)
        name = fmt("ones digits %d %c %d", upper, sign_of(op), c);
      else if (grid == 1000)
        name = fmt("tens digits %d %c %d", upper, sign_of(op), c);
      else
        name = fmt("%d %c %d = %d", upper, sign_of(op), c, answer_of(op, upper, c));
      const double share = static_cast<double>(t.right) / t.cards;
      const double s = strength(t);
      // White ink needs a background that is both strong and near an end of the scale. Strength is
      // 0.58 at two tries and 0.72 at three, so 2/2 keeps dark ink and 3/3 gets white; 3/4 stays
      // dark because its share is not above 0.75.
      const bool dark = s > 0.6 && (share < 0.2 || share > 0.75);
      out +=
          fmt("<g><title>%s: %d of %d right</title><rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" rx=\"3\" "
              "fill=\"%s\" fill-opacity=\"%.2f\"/>%s</g>",
              name.c_str(), t.right, t.cards, x + 1, y + 1, cell - 2, cell - 2, share_colour(t).c_str(), s,
              square_counts(t, x, y, cell, dark).c_str());
    }
  }
  return out + "</svg>";
}

}  // namespace

// The drawing takes no room and exists only for its definition. The id "never" must stay the one
// fact_grid fills with, and as ids are unique in a page, this goes in once by whoever writes the
// page's body, not by fact_grids, which a class book can hold many times.
const char* never_asked_pattern() {
  return "<svg width=\"0\" height=\"0\" style=\"position:absolute\" aria-hidden=\"true\"><defs>"
         "<pattern id=\"never\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
         "patternTransform=\"rotate(45)\"><rect width=\"6\" height=\"6\" fill=\"#e9e9e9\"/>"
         "<line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"6\" stroke=\"#b8b8b8\" stroke-width=\"2\"/></pattern></defs></svg>";
}

// The fact grids of every operation and range played.
std::string fact_grids(const Figures& f) {
  // The key's samples are written by hand and must follow share_colour and strength: the faint one
  // has opacity .44, which is what strength gives a single try (0.3 + 0.7 / 5).
  std::string out =
      "<section class=\"facts\"><h2>Which facts go wrong</h2><p>Each square is one problem: the upper number down "
      "the side, the lower number across the top. The counts in a square are the tries answered right and the "
      "tries in all; the fainter the colour, the fewer the tries behind it.</p>"
      "<div class=\"key\"><span><i style=\"background:#2166ac\"></i>always right</span>"
      "<span><i style=\"background:#decda0\"></i>about half right</span>"
      "<span><i style=\"background:#d95f02\"></i>mostly wrong</span>"
      "<span><i style=\"background:#2166ac;opacity:.44\"></i>faint: fewer than 5 tries (full colour from 5)</span>"
      "<span><i style=\"background:#fff;border-style:dashed\"></i>not asked yet</span>"
      "<span><i style=\"background:repeating-linear-gradient(45deg,#e9e9e9 0 3px,#b8b8b8 3px 5px)\"></i>"
      "never asked in this range</span></div><div class=\"grids\">";
  // The range 10-99 (size 100) is too large for a square per problem, so it gets a grid for each
  // digit and a paragraph on the carry or borrow; the other ranges get one grid of whole facts.
  for (const auto& [key, k] : f.kinds) {
    const auto [op, size] = key;
    if (size == 100) {
      const char* step = step_name(op);
      // The count comes first because at() throws for a missing operation. Either branch yields a
      // temporary, which the reference keeps alive to the end of the block.
      const Tally& with = f.regrouped.count(op) ? f.regrouped.at(op) : Tally{};
      const Tally& without = f.plain.count(op) ? f.plain.at(op) : Tally{};
      // The examples rest on 47 + 38 = 85 and 52 - 17 = 35, so change the numbers in both
      // paragraphs with care: 84 and 36 have a wrong ones digit, while 75 and 45 have the tens
      // that come from leaving out the step.
      const bool carry = regrouping_of(op) == Regrouping::carry;
      out +=
          fmt("<div class=\"grid\"><h3>%s 10&ndash;99, the ones digits</h3><p class=\"small\">Judged by the ones "
              "digit typed: %s</p>",
              name_of(op),
              carry ? "47 + 38 answered 84 is a wrong 7 + 8."
                    : "52 &minus; 17 answered 36 is a wrong 12 &minus; 7 (after the "
                      "borrow the ones are 12 &minus; 7).");
      out += fact_grid(f.facts, op, size, 100) + "</div>";
      out +=
          fmt("<div class=\"grid\"><h3>%s 10&ndash;99, the tens digits</h3><p class=\"small\">Judged by the tens "
              "digit typed, with or without the %s: %s so a forgotten %s counts below, not here.</p>",
              name_of(op), step, step,
              carry ? "47 + 38 answered 75 has its tens 4 + 3 right and the carry forgotten,"
                    : "52 &minus; 17 answered 45 has its tens 5 &minus; 1 right and the borrow forgotten,");
      // Here 1000 only selects the tens digits in fact_grid and askable; the keys in tens_facts
      // still carry the range 100.
      out += fact_grid(f.tens_facts, op, size, 1000) + "</div>";
      const StepFigures s = f.steps.count(op) ? f.steps.at(op) : StepFigures{};
      std::string labels = fmt("&ldquo;%s forgotten&rdquo; on %s", step, counted(s.forgotten, "card", "cards").c_str());
      // Taking the smaller digit from the larger is a mistake of subtraction only, so an operation
      // that carries leaves it out.
      if (!carry) labels += fmt(", &ldquo;smaller from larger&rdquo; on %d", s.smaller_from_larger);
      out +=
          fmt("<p class=\"grid wide\">With a %s: <b>%s</b> right (%s). Without a %s: <b>%s</b> right (%s). The %s was "
              "made on %d of %s that needed one; %s (as the kinds of mistakes below count them).</p>",
              step, percent(with).c_str(), counted(with.cards, "card", "cards").c_str(), step, percent(without).c_str(),
              counted(without.cards, "card", "cards").c_str(), step, s.made, counted(s.needed, "card", "cards").c_str(),
              labels.c_str());
    } else {
      // Twenty columns need the wide layout; ten fit the ordinary one.
      out += size == 20 ? "<div class=\"grid wide\">" : "<div class=\"grid\">";
      out += fmt("<h3>%s %s</h3>", name_of(op), range_name(size));
      out += fact_grid(f.facts, op, size, size) + "</div>";
    }
  }
  return out + "</div></section>";
}

}  // namespace report
