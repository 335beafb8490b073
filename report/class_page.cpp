// SPDX-License-Identifier: GPL-3.0-or-later
// The class page.
#include "report/class_page.h"

#include "report/advice_text.h"
#include "report/fact_grids.h"
#include "report/style.h"
#include "report/text.h"
#include "report/weak_ones.h"

namespace report {
namespace {

using practice::Figures;

// The head of a page of the class: its title and the page's style, and `more` style.
std::string class_head(const char* more) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\"><title>SHIRE WISE class report"
      "</title><style>";
  out += page_style();
  out += more;
  return out + "</style></head><body>";
}

// The link of a row's name: a file beside the page, or a place in it ("#...").
std::string link_of(const std::string& page) { return page[0] == '#' ? page : link_to(page); }

// The class book's own style: a child's page shows alone when its name is
// chosen, the class without it (marked by the book's script, or, where no
// script runs, the page's target); print holds the class and then every
// child, a page each.
constexpr const char* kBookStyle =
    ".child{display:none}.child:target,.child.shown{display:block}"
    "body:has(.child:target) #class,body.one-child #class{display:none}"
    ".back{font:14px sans-serif;margin:.6em 1em}"
    "@media print{#class,.child{display:block!important}.child{break-before:page}.back{display:none}}";

// The class book's script: a link to a place in the book shows that child's
// page (or the class) in place of the rest. A page the game's page opens
// from a file (a blob of no origin) may not go to a place in itself, so the
// links cannot rely on the address alone.
constexpr const char* kBookScript =
    "<script>document.addEventListener('click',function(e){"
    "var a=e.target.closest&&e.target.closest('a[href^=\"#\"]');if(!a)return;"
    "var shown=document.getElementById(a.getAttribute('href').slice(1));if(!shown)return;"
    "e.preventDefault();var c=document.querySelectorAll('.child');"
    "for(var i=0;i<c.length;i++)c[i].classList.toggle('shown',c[i]===shown);"
    "document.body.classList.toggle('one-child',shown.classList.contains('child'));window.scrollTo(0,0);});"
    "</script>";

}  // namespace

std::string class_main(const std::vector<ClassRow>& rows) {
  std::string out = "<main><h1>SHIRE WISE class report</h1>";
  out += fmt("<p class=\"lead\">%zu %s, each from %s own practice %s. A child's name opens that child's page.</p>",
             rows.size(), rows.size() == 1 ? "child" : "children", rows.size() == 1 ? "its" : "their",
             rows.size() == 1 ? "log" : "logs");
  out +=
      "<section><div class=\"scroll\"><table class=\"class\"><tr><th>Child</th><th>Last day</th><th>Games</th>"
      "<th>Cards</th><th>Right</th><th>Time</th><th>What to practise next</th></tr>";
  for (const ClassRow& row : rows) {
    const Figures& f = row.figures;
    const std::string name =
        row.page.empty() ? escape(row.name) : "<a href=\"" + link_of(row.page) + "\">" + escape(row.name) + "</a>";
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
      "</footer></main>";
  return out;
}

std::string class_html(const std::vector<ClassRow>& rows) {
  return class_head("") + class_main(rows) + "</body></html>\n";
}

std::string class_book_html(std::vector<ClassRow> rows, const std::vector<std::string>& child_mains) {
  std::string children;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (k >= child_mains.size() || child_mains[k].empty()) continue;
    const std::string id = "child-" + std::to_string(k + 1);
    rows[k].page = "#" + id;
    children += "<article class=\"child\" id=\"" + id +
                "\"><p class=\"back\"><a href=\"#class\">&larr; The class</a></p>" + child_mains[k] + "</article>";
  }
  return class_head(kBookStyle) + never_asked_pattern() + "<div id=\"class\">" + class_main(rows) + "</div>" +
         children + kBookScript + "</body></html>\n";
}

}  // namespace report
