// SPDX-License-Identifier: GPL-3.0-or-later
// The charts.
#include "report/charts.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "report/text.h"

namespace report {
namespace {

using practice::DayFigures;
using practice::Figures;
using practice::Period;

// The colour, dashes and mark of one operation and range in the charts.
struct LineStyle {
  // Used for the line, its marks and its sample in the key. Both fields point to string literals,
  // so a LineStyle can be copied and kept freely.
  const char* colour;
  // An SVG stroke-dasharray: "7 4" draws dashes of 7 units with gaps of 4.
  const char* dashes;
};
// Sizes other than 10 and 20 count as the largest range, and operations other than addition take
// the subtraction colours. The key and the charts both ask here, which keeps them in agreement.
LineStyle line_style(Operation op, int size) {
  // Okabe and Ito's colours, told apart by colour-blind readers; dashes tell the range in print.
  const char* dashes = size == 10 ? "" : size == 20 ? "7 4" : "2 3";
  if (op == Operation::add) return {size == 10 ? "#0072b2" : size == 20 ? "#56b4e9" : "#009e73", dashes};
  return {size == 10 ? "#d55e00" : size == 20 ? "#e69f00" : "#cc79a7", dashes};
}

// A mark at a point: a circle for addition, a square for subtraction.
std::string chart_mark(Operation op, double x, double y, double r, const char* colour, const std::string& label) {
  // The label goes into the markup unescaped, so callers must pass text without "<" or "&".
  if (op == Operation::add)
    return fmt("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"%s\"><title>%s</title></circle>", x, y, r, colour,
               label.c_str());
  // SVG places a rectangle by its corner, so it is moved back by r to centre it: x 100 with r 3.5
  // starts at 96.5 and is 7 wide.
  return fmt("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"%s\"><title>%s</title></rect>", x - r,
             y - r, 2 * r, 2 * r, colour, label.c_str());
}

// The label of a period on the time axis.
std::string period_label(const Figures& f, const std::string& day) {
  // A week is labelled like a day, by the date stored with it.
  return f.period == Period::month ? friendly_month(day, f.spans_years) : friendly_day(day, f.spans_years);
}

// A chart of one figure over time, one line per operation and range.
std::string line_chart(const Figures& f, const char* title, bool share) {
  // These are units of the viewBox, which the browser scales. The margins leave a plot from 44 to
  // 606 across and from 14 to 174 down, with the axis labels outside it.
  const int width = 640, height = 210, left = 44, right = 34, top = 14, bottom = 36;
  int last_period = 0;
  double top_value = 100;
  if (!share) top_value = 1;
  // All lines are looked through before anything is drawn, because they share one time axis and
  // one scale.
  for (const auto& [key, points] : f.lines)
    for (const DayFigures& d : points) {
      last_period = std::max(last_period, d.period);
      if (!share) top_value = std::max(top_value, d.median_seconds);
    }
  // Rounding up to a multiple of 4 makes the four grid steps whole seconds, as the labels show no
  // decimals: 9.3 becomes 12, with lines at 0, 3, 6, 9 and 12. The start value of 1 makes the
  // scale at least 4, never 0.
  if (!share) top_value = std::ceil(top_value / 4) * 4;
  auto x_of = [&](int period) {
    // A single period has no span to divide by and is put in the middle, at 325.
    return last_period == 0 ? (left + width - right) / 2.0
                            : left + (width - left - right) * period / static_cast<double>(last_period);
  };
  // SVG counts y downwards, so the value is turned over: 100% lies at 14, 75% at 54 and 0 at 174.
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
  // The map sorts the periods from left to right, and emplace keeps an entry already there, so a
  // period found on several lines is labelled once.
  for (const auto& [key, points] : f.lines)
    for (const DayFigures& d : points) starts.emplace(d.period, d.day);
  // The division rounds up: 30 as the last period gives a label every 5 periods, 31 one every 6.
  // Starting at -step lets the first period through.
  const int step = std::max(1, (last_period + 5) / 6);
  int labelled = -step;
  for (const auto& [period, day] : starts) {
    const bool last = period == last_period;
    if (period - labelled < step && !last) continue;
    // The last period may stand closer than a full step, but not so close that the labels overlap.
    // With step 6 and a label at 30, period 34 is written and 31 is left out. A negative labelled
    // means there is no earlier label to run into.
    if (last && period != 0 && period - labelled < step / 2 + 1 && labelled >= 0) continue;
    out += fmt("<text x=\"%.1f\" y=\"%d\" font-size=\"11\" text-anchor=\"middle\" fill=\"#4a5266\">%s</text>",
               x_of(period), height - bottom + 18, period_label(f, day).c_str());
    labelled = period;
  }
  std::size_t most_points = 0;
  // The fullest line sets the mark size for all, so that crowded marks do not run together and the
  // lines stay comparable.
  for (const auto& [key, points] : f.lines) most_points = std::max(most_points, points.size());
  const double r = most_points > 60 ? 1.6 : 3.5;
  for (const auto& [key, points] : f.lines) {
    const LineStyle style = line_style(key.first, key.second);
    std::string path;
    for (const DayFigures& d : points) {
      if (!share && d.median_seconds == 0 && d.tally.cards > 0) continue;
      // Starting with 100.0 keeps the division from being cut to whole numbers: 17 of 20 gives 85.
      // A point needs at least one card for its share.
      const double v = share ? 100.0 * d.tally.right / d.tally.cards : d.median_seconds;
      path += fmt("%.1f,%.1f ", x_of(d.period), y_of(v));
    }
    // One point makes no line and is shown by its mark alone.
    if (points.size() > 1)
      out +=
          fmt("<polyline points=\"%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"2.2\" stroke-dasharray=\"%s\" "
              "stroke-linejoin=\"round\"/>",
              path.c_str(), style.colour, style.dashes);
    for (const DayFigures& d : points) {
      const double v = share ? 100.0 * d.tally.right / d.tally.cards : d.median_seconds;
      const std::string label = share ? fmt("%s: %d of %d right", d.day.c_str(), d.tally.right, d.tally.cards)
                                      : fmt("%s: median %.1f s a card", d.day.c_str(), d.median_seconds);
      // The marks come after the line because SVG paints in order, which puts them on top where
      // their titles can be pointed at.
      out += chart_mark(key.first, x_of(d.period), y_of(v), r, style.colour, label);
    }
  }
  return out + "</svg></div>";
}

}  // namespace

std::string progress_charts(const Figures& f) {
  const char* unit = f.period == Period::day ? "day" : f.period == Period::week ? "week" : "month";
  std::string out = fmt("<section><h2>Progress, %s by %s</h2>", unit, unit);
  out +=
      fmt("<p>%zu %s played. One line for each operation and range, so that moving on to larger numbers does "
          "not look like getting worse. A rising line on top means more right answers; a falling line below "
          "means faster answers ",
          f.days.size(), f.days.size() == 1 ? "day" : "days");
  out += std::string("(the median: the middle time of the ") + unit +
         "'s cards, half of them faster, half slower).</p><div class=\"key\">";
  // The samples are drawn with the charts' own line_style and chart_mark, in the same order of
  // lines, so a change of style shows up in both places.
  for (const auto& [key, points] : f.lines) {
    const LineStyle style = line_style(key.first, key.second);
    out +=
        fmt("<span><svg width=\"34\" height=\"12\" style=\"display:inline;vertical-align:-1px\"><line x1=\"1\" "
            "y1=\"6\" x2=\"33\" y2=\"6\" stroke=\"%s\" stroke-width=\"2.5\" stroke-dasharray=\"%s\"/>%s</svg> %s "
            "%s</span>",
            style.colour, style.dashes, chart_mark(key.first, 17, 6, 3.5, style.colour, "").c_str(), name_of(key.first),
            range_name(key.second));
  }
  out += "</div>";
  // Both charts take their periods from the same lines, so the same moment stands at the same x in
  // each.
  out += line_chart(f, "Share of cards right", true);
  out += line_chart(f, "Median seconds per card", false);
  return out + "</section>";
}

std::string mistake_chart(const Figures& f) {
  // The texts are picked by the number of the mistake kind, in step with f.mistakes and
  // practice::kMistakeNames. A new kind needs a text at the same place here, or the loop below
  // reads past the end. Entry 0 is only a filler, as the loops start at 1.
  static const char* explain[] = {"",
                                  "a carry into the tens or the hundreds was left out",
                                  "the borrow from the tens was left out: the answer 10 too large",
                                  "the smaller ones digit was taken from the larger",
                                  "the right digits in the wrong order",
                                  "one more or one less than the answer",
                                  "any other wrong answer"};
  // Starting at 1 avoids a division by zero when no mistakes were made.
  int most = 1;
  for (std::size_t k = 1; k < f.mistakes.size(); ++k) most = std::max(most, f.mistakes[k]);
  // The longest bar gets 640 - 200 - 60 = 380 units; the 60 keep room for the count written behind
  // it.
  const int width = 640, label = 200, row = 30, bar_room = width - label - 60;
  const int rows = static_cast<int>(f.mistakes.size()) - 1;
  std::string out =
      "<section><h2>Kinds of mistakes</h2><p>Every wrong answer is put under the first kind that "
      "fits; the notes under the 10&ndash;99 grids count a forgotten carry or borrow the same way.</p>";
  out += fmt("<svg class=\"chart\" viewBox=\"0 0 %d %d\" role=\"img\" aria-label=\"mistake kinds\">", width,
             rows * row + 4);
  for (int k = 1; k <= rows; ++k) {
    const int count = f.mistakes[static_cast<std::size_t>(k)];
    const int y = (k - 1) * row;
    const std::string name(practice::kMistakeNames[static_cast<std::size_t>(k)]);
    out +=
        fmt("<text x=\"%d\" y=\"%d\" font-size=\"14\" text-anchor=\"end\">%s</text>", label - 10, y + 20, name.c_str());
    // Multiplying first keeps the whole-number division exact enough: 3 of 8 gives 142. A rare
    // kind still gets a visible bar, as 1 of 200 would be 1 unit wide and is raised to 3, while a
    // count of 0 draws none.
    const int w = count == 0 ? 0 : std::max(3, bar_room * count / most);
    out +=
        fmt("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" rx=\"3\" fill=\"#e8833a\"><title>%s: %s</title>"
            "</rect>",
            label, y + 5, w, row - 10, name.c_str(), explain[k]);
    // The count follows the end of its bar, so a kind without mistakes still shows its 0.
    out += fmt("<text x=\"%d\" y=\"%d\" font-size=\"14\" font-weight=\"bold\">%d</text>", label + w + 8, y + 20, count);
  }
  return out + "</svg></section>";
}

}  // namespace report
