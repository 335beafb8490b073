// The class page.
#include "report/class_page.h"

#include "report/advice_text.h"
#include "report/style.h"
#include "report/text.h"
#include "report/weak_ones.h"

namespace report {

using practice::Figures;

std::string class_html(const std::vector<ClassRow>& rows) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\"><title>SHIRE WISE class report"
      "</title><style>";
  out += page_style();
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
    const std::string name =
        row.page.empty() ? escape(row.name) : "<a href=\"" + link_to(row.page) + "\">" + escape(row.name) + "</a>";
    if (!row.problem.empty()) {
      out += fmt("<tr><td>%s</td><td colspan=\"6\" style=\"text-align:left\">%s</td></tr>", name.c_str(),
                 escape(row.problem).c_str());
      continue;
    }
    out += fmt("<tr><td>%s</td><td>%s</td><td>%d</td><td>%d</td><td>%s</td><td>%s</td><td>%s</td></tr>", name.c_str(),
               f.last_day.empty() ? "&ndash;" : friendly_day(f.last_day, true).c_str(), f.games, f.tally.cards,
               percent(f.tally).c_str(), duration(f.total_tenths).c_str(), practice_in_brief(f).c_str());
  }
  out += "</table></div></section>";
  out += weak_ones_class_section(rows);
  out +=
      "<footer>Made by SHIRE WISE from the children's practice logs. Nothing here has left this computer."
      "</footer></main></body></html>\n";
  return out;
}

}  // namespace report
