// The report page.
#include "report/report_html.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace report {
namespace {

// printf into a std::string.
template <typename... Args>
std::string fmt(const char* format, Args... args) {
  char text[256];
  const int n = std::snprintf(text, sizeof text, format, args...);
  if (n < 0) return {};
  if (static_cast<std::size_t>(n) < sizeof text) return std::string(text, static_cast<std::size_t>(n));
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), format, args...);
  big.resize(static_cast<std::size_t>(n));
  return big;
}

std::string escape(const std::string& text) {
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

// A share as a whole percentage.
std::string percent(const Tally& t) {
  if (t.cards == 0) return "&ndash;";
  return fmt("%d%%", static_cast<int>(std::lround(100.0 * t.right / t.cards)));
}

const char* range_name(int size) {
  if (size == 10) return "0&ndash;9";
  if (size == 20) return "0&ndash;19";
  return "10&ndash;99";
}

// A day as a reader writes it: "2 Nov 2026" (or "2 Nov" without the year).
std::string friendly_day(const std::string& iso_day, bool with_year) {
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (iso_day.size() != 10) return escape(iso_day);
  const int month = std::atoi(iso_day.substr(5, 2).c_str());
  const int day = std::atoi(iso_day.substr(8, 2).c_str());
  if (month < 1 || month > 12) return escape(iso_day);
  std::string out = std::to_string(day) + " " + months[month - 1];
  return with_year ? out + " " + iso_day.substr(0, 4) : out;
}

const char* op_name(char op) { return op == '+' ? "Addition" : "Subtraction"; }

// A duration in words: "45 s", "12 min", "2 h 05 min".
std::string duration(int tenths) {
  const int s = (tenths + 5) / 10;
  if (s < 60) return fmt("%d s", s);
  const int min = (s + 30) / 60;
  if (min < 60) return fmt("%d min", min);
  return fmt("%d h %02d min", min / 60, min % 60);
}

// The colour of a square: red (all wrong) through yellow to green (all right).
std::string share_colour(const Tally& t) {
  const double share = static_cast<double>(t.right) / t.cards;
  return fmt("hsl(%d,80%%,%d%%)", static_cast<int>(std::lround(120 * share)),
             static_cast<int>(std::lround(50 - 8 * share)));
}

const char* kStyle = R"(
*{box-sizing:border-box}
body{margin:0;font:16px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,"DejaVu Sans",sans-serif;color:#1d2433;background:#f4f1ea}
main{max-width:58rem;margin:0 auto;padding:1rem}
h1{font-size:1.6rem;margin:.5rem 0 .2rem;color:#1c3a6e}
h2{font-size:1.2rem;margin:0 0 .5rem;color:#1c3a6e}
h3{font-size:1rem;margin:1rem 0 .3rem}
p{margin:.3rem 0 .6rem}
.lead{color:#4a5266}
section{background:#fff;border-radius:10px;padding:1rem;margin:1rem 0;box-shadow:0 1px 3px rgba(0,0,0,.12)}
.tiles{display:grid;grid-template-columns:repeat(auto-fit,minmax(6.6rem,1fr));gap:.6rem;margin-bottom:.8rem}
.tile{background:#eef3fb;border-radius:8px;padding:.5rem .7rem}
.tile b{display:block;font-size:1.35rem;color:#1c3a6e}
.tile.day b{font-size:1.05rem;line-height:1.75rem}
.tile span{font-size:.85rem;color:#4a5266}
table{border-collapse:collapse;width:100%;font-size:.95rem}
th,td{padding:.3rem .5rem;border-bottom:1px solid #e1e4ea;text-align:right}
th:first-child,td:first-child,th:nth-child(2),td:nth-child(2){text-align:left}
.scroll{overflow-x:auto}
svg{display:block;max-width:100%;height:auto}
svg text{font-family:inherit}
.grids{display:flex;flex-wrap:wrap;gap:1.2rem}
.grid{flex:1 1 18rem}
.grid.wide{flex-basis:100%}
.grid svg{width:100%;max-width:22rem}
.grid.wide svg{max-width:40rem}
svg.chart{width:100%}
.key{display:flex;flex-wrap:wrap;gap:.8rem;font-size:.85rem;color:#4a5266;margin:.3rem 0 .6rem}
.key i{display:inline-block;width:.9rem;height:.9rem;border-radius:2px;vertical-align:-2px;margin-right:.25rem;border:1px solid #bbb}
.note{background:#fff4d6;border-left:4px solid #e0a800;padding:.4rem .7rem;border-radius:4px}
.cards{display:flex;flex-wrap:wrap;gap:.8rem}
.card{width:7.2rem;background:#00a;color:#fff;border-radius:4px;padding:.4rem .5rem;font:1.15rem/1.25 "DejaVu Sans Mono",Consolas,monospace;box-shadow:2px 2px 0 #000}
.card .n{white-space:pre}
.card .c{display:inline-block;width:4ch;text-align:right}
.card .rule{border-top:2px solid #fff;margin:.1rem 0 .2rem;width:4ch}
.card .typed{color:#ff5c5c;font-weight:bold}
.card .ans{color:#7dff7d;font-size:.85em;margin-left:.6ch}
.card small{display:block;font:.7rem/1.2 system-ui,sans-serif;color:#d8dcff;margin-top:.25rem;white-space:normal}
footer{font-size:.8rem;color:#6b7280;text-align:center;margin:1rem 0 2rem}
@media (max-width:30rem){main{padding:.5rem}section{padding:.7rem}.card{width:6.4rem}table{font-size:.8rem}th,td{padding:.25rem .25rem}.tile b{font-size:1.15rem}}
@page{size:A4;margin:14mm}
@media print{body{background:#fff;font-size:11pt}main{max-width:none;padding:0}section{box-shadow:none;border:1px solid #ccc;break-inside:avoid}
.card,.tile,i{-webkit-print-color-adjust:exact;print-color-adjust:exact}}
)";

// The summary: tiles, then one row per operation and range.
std::string summary(const Figures& f) {
  std::string out = "<section><h2>Summary</h2><div class=\"tiles\">";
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
  for (const auto& [key, k] : f.kinds)
    out += fmt("<tr><td>%s</td><td>%s</td><td>%d</td><td>%s</td><td>%.1f s</td></tr>", op_name(key.first),
               range_name(key.second), k.tally.cards, percent(k.tally).c_str(), k.median_seconds);
  out += "</table></div>";
  if (f.unreadable > 0)
    out += fmt("<p class=\"note\">%d %s could not be read (the file may have been damaged) and %s left out.</p>",
               f.unreadable, f.unreadable == 1 ? "line" : "lines", f.unreadable == 1 ? "is" : "are");
  return out + "</section>";
}

// One fact grid: upper numbers down the side, lower numbers across the top.
std::string fact_grid(const Figures& f, char op, int size) {
  const bool ones = size == 100;
  int row_lo = 0, row_hi = size == 20 ? 19 : 9, col_hi = size == 20 ? 19 : 9;
  if (size == 20) {
    // The 0-19 range puts 10-19 on top; other rows only show up with a lock.
    row_lo = 10;
    for (const auto& [key, t] : f.facts)
      if (std::get<0>(key) == op && std::get<1>(key) == size) row_lo = std::min(row_lo, std::get<2>(key));
  }
  const int cell = 24, left = 30, top = 26;
  const int cols = col_hi + 1, rows = row_hi - row_lo + 1;
  const int width = left + cols * cell + 2, height = top + rows * cell + 2;
  std::string out = fmt("<svg viewBox=\"0 0 %d %d\" width=\"%d\" role=\"img\" aria-label=\"%s %s\">", width, height,
                        width, op_name(op), ones ? "ones digits" : "facts");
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
      const auto it = f.facts.find({op, size, upper, c});
      if (it == f.facts.end()) {
        out += fmt("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#fff\" stroke=\"#e3e5ea\"/>", x + 1,
                   y + 1, cell - 2, cell - 2);
        continue;
      }
      const Tally& t = it->second;
      std::string what;
      if (ones)
        what = fmt("ones digits %d %c %d", upper, op, c);
      else
        what = fmt("%d %c %d = %d", upper, op, c, op == '+' ? upper + c : upper - c);
      out +=
          fmt("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" rx=\"3\" fill=\"%s\"><title>%s: %d of %d "
              "right</title></rect>",
              x + 1, y + 1, cell - 2, cell - 2, share_colour(t).c_str(), what.c_str(), t.right, t.cards);
    }
  }
  return out + "</svg>";
}

// The fact grids of every operation and range played.
std::string fact_grids(const Figures& f) {
  std::string out =
      "<section><h2>Which facts go wrong</h2><p>Each square is one problem: the upper number down the side, the "
      "lower number across the top. Point at (or tap) a square to see how often it was asked.</p>"
      "<div class=\"key\"><span><i style=\"background:hsl(120,80%,42%)\"></i>always right</span>"
      "<span><i style=\"background:hsl(60,80%,46%)\"></i>about half right</span>"
      "<span><i style=\"background:hsl(0,80%,50%)\"></i>mostly wrong</span>"
      "<span><i style=\"background:#fff\"></i>not asked yet</span></div><div class=\"grids\">";
  for (const auto& [key, k] : f.kinds) {
    const auto [op, size] = key;
    out += size == 20 ? "<div class=\"grid wide\">" : "<div class=\"grid\">";
    if (size == 100) {
      out += fmt("<h3>%s 10&ndash;99, by the ones digits</h3>", op_name(op));
      const Tally& with = f.regrouped.count(op) ? f.regrouped.at(op) : Tally{};
      const Tally& without = f.plain.count(op) ? f.plain.at(op) : Tally{};
      const char* step = op == '+' ? "carry" : "borrow";
      out += fmt("<p>With a %s: <b>%s</b> right (%d cards). Without a %s: <b>%s</b> right (%d cards).</p>", step,
                 percent(with).c_str(), with.cards, step, percent(without).c_str(), without.cards);
    } else {
      out += fmt("<h3>%s %s</h3>", op_name(op), range_name(size));
    }
    out += fact_grid(f, op, size) + "</div>";
  }
  return out + "</div></section>";
}

// A line chart of one figure over the days played.
std::string day_chart(const Figures& f, const char* title, const char* colour, bool share) {
  const int width = 640, height = 200, left = 44, right = 34, top = 14, bottom = 36;
  const int n = static_cast<int>(f.days.size());
  double top_value = 100;
  if (!share) {
    top_value = 1;
    for (const DayFigures& d : f.days) top_value = std::max(top_value, d.median_seconds);
    top_value = std::ceil(top_value / 4) * 4;
  }
  auto x_of = [&](int i) {
    return n == 1 ? (left + width - right) / 2.0 : left + (width - left - right) * i / (n - 1.0);
  };
  auto y_of = [&](double v) { return top + (height - top - bottom) * (1 - v / top_value); };
  std::string out = fmt("<h3>%s</h3><svg class=\"chart\" viewBox=\"0 0 %d %d\" role=\"img\" aria-label=\"%s\">", title,
                        width, height, title);
  for (int g = 0; g <= 4; ++g) {
    const double v = top_value * g / 4;
    out += fmt("<line x1=\"%d\" x2=\"%d\" y1=\"%.1f\" y2=\"%.1f\" stroke=\"#e1e4ea\"/>", left, width - right, y_of(v),
               y_of(v));
    out += fmt("<text x=\"%d\" y=\"%.1f\" font-size=\"11\" text-anchor=\"end\" fill=\"#4a5266\">%s</text>", left - 6,
               y_of(v) + 4, share ? fmt("%.0f%%", v).c_str() : fmt("%.0f s", v).c_str());
  }
  // Day labels: at most about seven, always the first and the last.
  const int step = std::max(1, (n + 5) / 6);
  for (int i = 0; i < n; ++i) {
    if (i % step != 0 && i != n - 1) continue;
    if (i != n - 1 && n - 1 - i < step / 2 + 1 && i != 0) continue;
    out += fmt("<text x=\"%.1f\" y=\"%d\" font-size=\"11\" text-anchor=\"middle\" fill=\"#4a5266\">%s</text>", x_of(i),
               height - bottom + 18, friendly_day(f.days[static_cast<std::size_t>(i)].day, false).c_str());
  }
  std::string points;
  for (int i = 0; i < n; ++i) {
    const DayFigures& d = f.days[static_cast<std::size_t>(i)];
    const double v = share ? 100.0 * d.tally.right / d.tally.cards : d.median_seconds;
    points += fmt("%.1f,%.1f ", x_of(i), y_of(v));
  }
  if (n > 1)
    out += fmt("<polyline points=\"%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"2.5\" stroke-linejoin=\"round\"/>",
               points.c_str(), colour);
  for (int i = 0; i < n; ++i) {
    const DayFigures& d = f.days[static_cast<std::size_t>(i)];
    const double v = share ? 100.0 * d.tally.right / d.tally.cards : d.median_seconds;
    const std::string label = share ? fmt("%s: %d of %d right", d.day.c_str(), d.tally.right, d.tally.cards)
                                    : fmt("%s: median %.1f s a card", d.day.c_str(), d.median_seconds);
    out += fmt("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%s\" fill=\"%s\"><title>%s</title></circle>", x_of(i), y_of(v),
               n > 60 ? "1.5" : "4", colour, label.c_str());
  }
  return out + "</svg>";
}

std::string progress(const Figures& f) {
  std::string out = "<section><h2>Progress, day by day</h2>";
  out +=
      fmt("<p>%zu %s played. A rising green line means more right answers; a falling blue line means faster "
          "answers.</p>",
          f.days.size(), f.days.size() == 1 ? "day" : "days");
  out += day_chart(f, "Share of cards right", "#1e9e4a", true);
  out += day_chart(f, "Median seconds per card", "#2563c9", false);
  return out + "</section>";
}

// The mistake kinds as bars.
std::string mistakes(const Figures& f) {
  static const char* explain[] = {"",
                                  "the carry into the tens was left out",
                                  "the borrow from the tens was left out",
                                  "the smaller ones digit was taken from the larger",
                                  "the right digits in the wrong order",
                                  "one more or one less than the answer",
                                  "any other wrong answer"};
  int most = 1;
  for (std::size_t k = 1; k < f.mistakes.size(); ++k) most = std::max(most, f.mistakes[k]);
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
      fmt("<p>The %zu most recent, newest first: the child's answer in red, the right one in green beside it.</p>"
          "<div class=\"cards\">",
          f.last_wrong.size());
  for (const Card* c : f.last_wrong) {
    const std::string name(practice::mistake_name(c->mistake));
    out +=
        fmt("<div class=\"card\"><div class=\"n\"><span class=\"c\">%d</span></div><div class=\"n\">"
            "<span class=\"c\">%c%3d</span></div><div class=\"rule\"></div><div class=\"n\"><span class=\"c "
            "typed\">%d</span><span class=\"ans\">&#x2713;%d</span></div><small>%s</small></div>",
            c->upper, c->op, c->lower, c->typed, c->answer, name.c_str());
  }
  return out + "</div></section>";
}

}  // namespace

std::string report_html(const Figures& f) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\"><title>SHIRE WISE practice report"
      "</title><style>";
  out += kStyle;
  out += "</style></head><body><main><h1>SHIRE WISE practice report</h1>";
  if (f.tally.cards == 0) {
    out += "<p class=\"lead\">No cards have been played yet.</p>";
  } else {
    out += fmt("<p class=\"lead\">Every card played from %s to %s, made from practice.csv on this computer.</p>",
               friendly_day(f.first_day, true).c_str(), friendly_day(f.last_day, true).c_str());
  }
  out += summary(f);
  if (f.tally.cards > 0) out += fact_grids(f) + progress(f) + mistakes(f) + wrong_cards(f);
  out +=
      "<footer>Made by SHIRE WISE from its practice log. Nothing here has left this computer.</footer>"
      "</main></body></html>\n";
  return out;
}

int make_report(const std::string& dir, std::string* message) {
  namespace fs = std::filesystem;
  const fs::path log_path = fs::path(dir) / practice::kLogName;
  std::ifstream in(log_path, std::ios::binary);
  std::error_code ec;
  if (!in || fs::is_directory(log_path, ec)) {
    *message = "shirewise: no practice log (practice.csv) here: play a game in this directory first";
    return 1;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const PracticeLog log = read_practice_log(text);
  const std::string page = report_html(work_out(log));
  const fs::path out_path = fs::path(dir) / "report.html";
  const fs::path temp_path = fs::path(dir) / "report.html.tmp";
  {
    std::ofstream out(temp_path, std::ios::binary | std::ios::trunc);
    out.write(page.data(), static_cast<std::streamsize>(page.size()));
    out.close();
    if (!out) {
      fs::remove(temp_path, ec);
      *message = "shirewise: could not write report.html here";
      return 1;
    }
  }
  fs::rename(temp_path, out_path, ec);
  if (ec) {
    fs::remove(temp_path, ec);
    *message = "shirewise: could not write report.html here";
    return 1;
  }
  *message = fs::absolute(out_path, ec).lexically_normal().string();
  return 0;
}

}  // namespace report
